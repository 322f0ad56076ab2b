# The counting of `lomvik --stats` done by mawk, for the benchmark beside it:
# over each log given, the lines, the events by a line's first two characters,
# the speeds written before "bps" in "@" lines, "Hung up" and "Inactive" in
# the other lines, and calls, logons, downloads, uploads and errors per hour
# (a call's events in the hour of its "@ " line). One table row per log.
BEGIN {
  prefixes = "!$*+@CDENPSTUX"
  split("14400 9600 2400 22000 24000 28800", speeds, " ")
}
FNR == 1 {
  if (NR > 1) report()
  name = FILENAME
}
{
  lines++
  c1 = substr($0, 1, 1)
  if (index(prefixes, c1) == 0) {
    if (index($0, "Hung up")) hungUp++
    if (index($0, "Inactive")) inactive++
    next
  }
  two = substr($0, 1, 2)
  events[two]++
  if (c1 == "@") {
    if (two == "@ ") {
      if (substr($0, 6, 1) == ":") hour = substr($0, 4, 2) + 0
      calls[hour]++
    }
    rest = $0
    while ((at = index(rest, "bps")) > 0) {
      before = substr(rest, 1, at - 1)
      for (s in speeds) {
        n = length(speeds[s])
        if (substr(before, length(before) - n + 1) == speeds[s]) held[s] = 1
      }
      rest = substr(rest, at + 1)
    }
    for (s in held) { speed[s]++; delete held[s] }
  }
  if (two == "++") logons[hour]++
  else if (two == "D-") downloads[hour]++
  else if (two == "U+") uploads[hour]++
  if (substr($0, 2, 1) == "!") errors[hour]++
}
END { report() }
function report(   k, row, h) {
  row = name " " lines " " hungUp + 0 " " inactive + 0
  for (k in events) row = row " " k ":" events[k]
  for (k in speed) row = row " " speeds[k] ":" speed[k]
  for (h = 0; h < 24; h++) row = row " " calls[h] + 0 "/" logons[h] + 0 "/" downloads[h] + 0 "/" uploads[h] + 0 "/" errors[h] + 0
  print row
  lines = hungUp = inactive = 0
  for (k in events) delete events[k]
  for (k in speed) delete speed[k]
  for (h = 0; h < 24; h++) calls[h] = logons[h] = downloads[h] = uploads[h] = errors[h] = 0
}
