# The Quick Stats figures of `lomvik --stats`, counted by awk over the daily
# logs named on the command line (one column a file), by the rules of a log
# in the DOS dialect: a line whose first character is a prefix character
# counts by its first two characters, an "@" line also by each speed written
# right before "bps"; any other line by "Hung up" and "Inactive" anywhere in
# its first 78 characters. For comparing the counting's speed with Lomvik's:
#
#   mawk -f scripts/quick-stats.awk LOG...
BEGIN {
  RS = "\r?\n"
  prefix = "!$*+@CDENPSTUX"
  # Rows in the order --stats prints them: label, then what counts for it
  # (a two-character code, or one of the speed and text names below).
  nrows = split("14.4+ to 28800 Connection=s28800;14400 Connection=s14400;" \
    "9600  Connection=s9600;2400  Connection=s2400;Modem Connection Established=@ ;" \
    "Modem Connection Terminated=@-;Modem Connection RipScript=@R;Modem Error=@!;" \
    "User Logons=++;Logon Errors=+!;New user Begins application=N ;" \
    "New user Finishes application=N+;New user Fails application=N!;" \
    "Sysop Enabling function=S+;Sysop Disabling function=S-;Sysop Security error=S!;" \
    "Posted Message=P+;Posting error=P!;Chat Function=C!;Read E-Mail=E ;" \
    "Deleted E-Mail=E-;Sent E-Mail=E+;E-Mail error=E!;Upload=U+;Removed Upload=U-;" \
    "Attempted Upload=U!;Download=D-;Attempted Download=D!;" \
    "External program execution=X-;Gained credits=$+;Lost credits=$-;" \
    "Gained minutes=*+;Lost minutes=*-;Read file in Text section=T-;Node ERROR=!!;" \
    "Auto deleted user=!*;User Hang up=tHung;User Inactive=tInactive", row, ";")
  for (i = 1; i <= nrows; i++) {
    eq = index(row[i], "=")
    label[i] = substr(row[i], 1, eq - 1)
    key[i] = substr(row[i], eq + 1)
  }
}
FNR == 1 { day++; name[day] = FILENAME }
{
  lines[day]++
  c1 = substr($0, 1, 1)
  if (c1 == "") next
  if (index(prefix, c1)) {
    n[day, substr($0, 1, 2)]++
    if (c1 == "@") speeds(substr($0, 1, 78))
  } else {
    v = substr($0, 1, 78)
    if (index(v, "Hung up")) n[day, "tHung"]++
    if (index(v, "Inactive")) n[day, "tInactive"]++
  }
}
# Each speed counts once in a line that holds it; 22000, 24000 and 28800 are
# three rules of one row.
function speeds(v,    s, head, at, h14, h96, h24, h22, h240, h288) {
  s = v
  head = ""
  while ((at = index(s, "bps")) > 0) {
    head = head substr(s, 1, at - 1)
    if (head ~ /14400$/) h14 = 1
    if (head ~ /9600$/) h96 = 1
    if (head ~ /2400$/) h24 = 1
    if (head ~ /22000$/) h22 = 1
    if (head ~ /24000$/) h240 = 1
    if (head ~ /28800$/) h288 = 1
    head = head "b"
    s = substr(s, at + 1)
  }
  n[day, "s14400"] += h14
  n[day, "s9600"] += h96
  n[day, "s2400"] += h24
  n[day, "s28800"] += h22 + h240 + h288
}
END {
  printf "%-30s", "Log"
  for (d = 1; d <= day; d++) printf "  %8s", substr(name[d], length(name[d]) - 9, 6)
  printf "\n%-30s", "Total Lines"
  for (d = 1; d <= day; d++) printf "  %8d", lines[d]
  printf "\n"
  for (i = 1; i <= nrows; i++) {
    printf "%-30s", label[i]
    for (d = 1; d <= day; d++) printf "  %8d", n[d, key[i]]
    printf "\n"
  }
}
