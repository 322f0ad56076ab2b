#!/usr/bin/env python3
"""Writes a small Synchronet BBS tree for trying Lomvik out.

    make-demo-tree.py FOLDER [--date YYYY-MM-DD]

The tree holds node1/, the daily logs and logon lists of the given day
(today by default) and the nine days before it, the error, guru and hang-up
logs, logon.lst, the QWK hub's HELLO and NEWFILES.DAT (hub VERT), a Telix
log, exec/lomvik.hlp and text/menu/. Every file is CP437 text with CR LF
line ends, in the BBS's own line formats. The same date gives the same
tree, byte for byte.
"""

import argparse
import datetime
import pathlib
import random
import shutil
import sys

HUB = "VERT"
DAYS = 10

USERS = [  # number, name, location
    (1, "SYSOP", "Harrow, UK"),
    (12, "JOHN DOE", "Anytown, CA"),
    (57, "JANE ROE", "Springfield, IL"),
    (23, "MARK TWAIN", "Hannibal, MO"),
    (34, "ADA LOVELACE", "London, UK"),
    (41, "RED BARON", "Berlin, DE"),
    (66, "ZED SHAW", "Portland, OR"),
    (78, "MODEM MAVEN", "Austin, TX"),
]
CONNECTIONS = [  # rate in bps, the connection as the BBS names it
    (1200, "1200"), (2400, "2400"), (9600, "9600/ARQ"), (14400, "14.4/ARQ"),
    (28800, "28.8/ARQ"), (14400, "14.4/V42"),
]
SUBS = ["MAIN General Chat", "MAIN Sysop Corner", "FIDO Synchronet", "FUN Jokes"]
FILES = [("DOOM19S.ZIP", "GAMES Shareware", 2345678), ("PKZ204G.EXE", "UTILS Archivers", 202574),
         ("TWDOCS.ZIP", "GAMES Door Docs", 58210), ("QWKRR.ZIP", "COMM Offline", 412999),
         ("ANSIART.ZIP", "ART ANSI Screens", 98304)]
DOORS = ["Trade Wars 2002", "Legend of the Red Dragon", "Barren Realms Elite", "Usurper"]
TEXTS = ["RULES.TXT", "NEWUSER.TXT", "BBSLIST.TXT"]
KEYS = ["E", "ER", "F", "FD", "M", "R", "P", "Q", "X", "T", "*", "S"]


def dos(lines):
    """The lines as CP437 bytes with CR LF line ends."""
    return "".join(line + "\r\n" for line in lines).encode("cp437")


def write(root, rel, data):
    path = root / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def clock12(minutes):
    h, m = divmod(minutes % (24 * 60), 60)
    return "%02d:%02d%s" % ((h % 12) or 12, m, "a" if h < 12 else "p")


def clock24(minutes):
    h, m = divmod(minutes % (24 * 60), 60)
    return "%02d:%02d" % (h, m)


def long_date(day):
    return day.strftime("%a %b %d %Y")


def key_lines(rng):
    """Key presses as the BBS logs them: a comma before each key but the first."""
    keys = ",".join(rng.choice(KEYS) for _ in range(rng.randint(4, 30)))
    return ["   " + keys[i:i + 75] for i in range(0, len(keys), 75)]


class Day:
    """One day of calls: the daily log's lines and the logon list's lines."""

    def __init__(self, day, rng):
        self.day, self.rng = day, rng
        self.log, self.lol = [], []
        self.logons = 1200 + day.toordinal() % 1000 * 3

    def event(self):
        self.log += ["!: Node  1  %s 03:00 am" % long_date(self.day), "   Ran system daily event"]
        self.log += ["!= Node  1  %s 03:00 am New Day - Prev: %s" %
                     (long_date(self.day), long_date(self.day - datetime.timedelta(days=1)))]

    def call(self, start, node, user, today_count):
        rng = self.rng
        rate, conn = rng.choice(CONNECTIONS)
        number, name, _ = user
        self.logons += 1
        self.log.append("@  %s  %s            Node %3d  %dbps (%s)" %
                        (clock12(start), long_date(self.day), node, rate, conn))
        if rng.random() < 0.08:
            self.log.append("@R RIPSCRIP015400")
        self.log.append("++ (%04d)  %-25s  Logon %d - %d" % (number, name, self.logons, today_count))
        counts = {"R": 0, "P": 0, "E": 0, "F": 0, "U": 0, "Uk": 0, "D": 0, "Dk": 0}
        for _ in range(rng.randint(2, 7)):
            self.activity(rng.choice(ACTIVITIES), counts)
        self.log += key_lines(rng)
        minutes = rng.randint(3, 59)
        ending = rng.choice(["", "", "", "   Hung up", "   Inactive", "   Ran out of time"])
        if ending:
            self.log.append(ending)
        self.log.append("@- %s  T:%3d   R:%3d   P:%3d   E:%3d   F:%3d   U:%3dk %d   D:%3dk %d" %
                        (clock12(start + minutes), minutes, counts["R"], counts["P"], counts["E"],
                         counts["F"], counts["Uk"], counts["U"], counts["Dk"], counts["D"]))
        self.log.append("")
        self.lol.append("%-25.25s%2d  %-8.8s %s %s %3d%3d%3d%3d%3d%3d%3d" %
                        (name, node, conn, clock24(start), clock24(start + minutes), minutes,
                         counts["R"], counts["P"], counts["E"], counts["F"], counts["U"], counts["D"]))
        return minutes

    def activity(self, kind, counts):
        rng, log = self.rng, self.log
        sub = rng.choice(SUBS)
        name, size, where = rng.choice(FILES)[0], rng.choice(FILES)[2], rng.choice(FILES)[1]
        other = rng.choice(USERS)
        if kind == "read":
            log.append("E  Read mail")
            counts["R"] += rng.randint(1, 20)
        elif kind == "post":
            log.append("P+ Posted on %s" % sub)
            counts["P"] += 1
        elif kind == "mail":
            log.append("E+ E-mailed %s #%d" % (other[1], other[0]))
            counts["E"] += 1
        elif kind == "feedback":
            log.append("E+ E-mailed SYSOP #1")
            counts["F"] += 1
        elif kind == "upload":
            log.append("U+ Uploaded %s to %s" % (name, where))
            log.append("   Estimated Time: 00:01:12  Transfer Time: 00:01:30")
            counts["U"] += 1
            counts["Uk"] += size // 1024
        elif kind == "download":
            log.append("D- Downloaded %s from %s" % (name, where))
            counts["D"] += 1
            counts["Dk"] += size // 1024
        elif kind == "door":
            log.append("X- Ran external: %s" % rng.choice(DOORS))
        elif kind == "text":
            log.append("T- Read Text File: %s" % rng.choice(TEXTS))
        elif kind == "chat":
            log.append("C  Paged SYSOP on node 1 to private chat")
        elif kind == "trouble":
            log.append(rng.choice([
                "P! Duplicate message", "E! Duplicate message", "P- Removed post from %s" % sub,
                "U- Removed %s from %s" % (name, where),
                "U! Attempted to upload %s to %s (Not received)" % (name, where),
                "D! Attempted to download %s (%s) from %s" % (name, format(size, ","), where),
                "E- Deleted mail from %s #%d?" % (other[1], other[0])]))
        elif kind == "credits":
            log.append(rng.choice(["$+ Credit Adjustment: 1,000", "$- Credit Adjustment: -102400",
                                   "*+ Minute Adjustment: 30"]))

    def sysop(self, start):
        self.log.append("@  %s  %s            Node   1  Local" % (clock12(start), long_date(self.day)))
        self.log.append("++ (0001)  %-25s  Logon %d - 1" % ("SYSOP", self.logons))
        self.log += ["S! SYSOP #1 System password attempt: 'guess'", "S+ Changed into JANE ROE #57",
                     "S- Removed Node Lock", "$+ Credit Adjustment: 1,000", "*+ Minute Adjustment: 30"]
        self.log.append("@- %s  T:  4   R:  0   P:  0   E:  0   F:  0   U:  0k 0   D:  0k 0" %
                        clock12(start + 4))
        self.log.append("")

    def newuser(self, start, node):
        self.log.append("@  %s  %s            Node %3d  2400bps (2400)" %
                        (clock12(start), long_date(self.day), node))
        self.log += ["N  New user: NEW KID", "N! Failed magic word: 'xyzzy'", "N  New user: NEW KID",
                     "N+ Successful new user logon", "T- Read Text File: NEWUSER.TXT",
                     "@- %s  T:  9   R:  0   P:  0   E:  0   F:  1   U:  0k 0   D:  0k 0" %
                     clock12(start + 9), ""]
        self.lol.append("%-25.25s%2d  %-8.8s %s %s %3d%3d%3d%3d%3d%3d%3d" %
                        ("NEW KID", node, "2400", clock24(start), clock24(start + 9), 9, 0, 0, 0, 1, 0, 0))

    def failures(self, start, node):
        self.log.append("@  %s  %s            Node %3d  9600bps (9600/ARQ)" %
                        (clock12(start), long_date(self.day), node))
        self.log += ["+! (0041)  %-25s  Unsuccessful logon" % "RED BARON", "+! Unknown User 'BOB'",
                     "@! Dropping DTR Failed", "@! DCD high after hang up",
                     "@- %s  T:  1   R:  0   P:  0   E:  0   F:  0   U:  0k 0   D:  0k 0" %
                     clock12(start + 1), ""]

    def crash(self, start):
        self.log += ["!! NODE.DAB COLLISION - Count: 3", "      file: LOGON.C", "      line: 123",
                     "    action: opening", "    object: /SBBS/NODE1/PROTOCOL.LOG", "    access: 1",
                     "  doserrno: 2", "!* Node  1  %s 04:10 am" % long_date(self.day),
                     "   Auto-Deleted ZED SHAW #66", "   ",
                     "L! %s  %s  End of preexisting log entry (possible crash)" %
                     (clock12(start), long_date(self.day)), "   "]


ACTIVITIES = ["read", "read", "post", "mail", "feedback", "upload", "download", "download", "door",
              "text", "chat", "trouble", "credits"]


def make_day(day, rng):
    d = Day(day, rng)
    d.event()
    d.crash(4 * 60 + 12)
    minute = 6 * 60 + rng.randint(0, 50)
    calls_today = {}
    special = {3: "sysop", 6: "newuser", 9: "failures"}
    for index in range(rng.randint(12, 22)):
        node = rng.randint(1, 4)
        what = special.get(index)
        if what == "sysop":
            d.sysop(minute)
        elif what == "newuser":
            d.newuser(minute, node)
        elif what == "failures":
            d.failures(minute, node)
        else:
            user = rng.choice(USERS[1:])
            calls_today[user] = calls_today.get(user, 0) + 1
            minute += d.call(minute, node, user, calls_today[user])
        minute += rng.randint(5, 50)
        if minute > 23 * 60 + 30:
            break
    return d


def logon_lst(rng):
    text = ""
    for i in range(20):
        number, name, place = rng.choice(USERS)
        rate, conn = rng.choice(CONNECTIONS)
        text += "\r\n%d  %-6d %-25.25s%-25.25s%s %-8.8s %d  " % (
            rng.randint(1, 4), 1000 + i * 7, name, place, clock24(rng.randint(0, 1439)), conn,
            rng.randint(1, 3))
    return text.encode("cp437")  # each record starts with its line end


def error_log(today):
    stamp = long_date(today)
    return dos(["%s 07:15 pm Node  1: JOHN DOE #12" % stamp, "", "      file: XFER_MID.C",
                "      line: 123", "    action: opening", "    object: /SBBS/DATA/FILE/UPLOADS.DAT",
                "    access: 1", "    doserr: 2", "",
                "Unknown modem result code: 'NO CARRIER'",
                "%s 11:02 pm Node  2: JANE ROE #57" % stamp, "", "      file: MAIN_SUB.C",
                "      line: 88", "    action: locking", "    object: /SBBS/DATA/SUBS/MAIN.SHD",
                "    access: 2", "    doserr: 36", ""])


def guru_log():
    return dos(["ALIAS: JOHN DOE", "What is the meaning of life?", "GURU: Ask the sysop after midnight.",
                "ALIAS: JANE ROE", "[Multi] hello guru", "GURU: [Multi] Hello to you all.",
                "ALIAS: ZED SHAW", "tell me a joke", "GURU: Why did the modem cross the road"])


def hungup_log(today):
    stamp = long_date(today)
    return dos(["\x01hJOHN DOE\x01n hung up on \x01hTrade Wars 2002\x01n %s 07:15 pm" % stamp,
                "\x01hZED SHAW\x01n hung up on \x01hUsurper\x01n %s 09:40 pm" % stamp])


def hello():
    return dos(["", "  ╔══════════════════════════════════════════════╗",
                "  ║   Welcome to the VERT hub of the demo net    ║",
                "  ╚══════════════════════════════════════════════╝", "",
                "  Packets are built at 02:00 every night.", "  Mail the hub operator with questions.", ""])


def newfiles(today):
    lines = ["New files since: %s" % long_date(today - datetime.timedelta(days=7))]
    areas = [("(1) MAIN (3) Uploads", [("CHESS11.ZIP", "+", "   FREE", "Chess for the PC, version 1.1"),
                                       ("FIXLOG.ZIP", " ", "     12", "Mends broken daily logs")]),
             ("(2) GAMES (1) Shareware", [("DOOM19S.ZIP", " ", "   2290", "Doom 1.9 shareware"),
                                          ("TW2002.ZIP", "+", "    410", "Trade Wars 2002 door"),
                                          ("LORD404.ZIP", " ", "    380", "Legend of the Red Dragon")])]
    count = 0
    for heading, files in areas:
        lines += ["", heading, "─" * len(heading)]
        for name, mark, credits, text in files:
            lines.append("%-12s%s%7s %s" % (name, mark, credits, text))
            count += 1
    lines.append("%d Files Listed." % count)
    return dos(lines)


def telix_log(today):
    stamp = lambda d: d.strftime("%y-%m-%d")
    lines = []
    for back in range(3, 0, -1):
        d = stamp(today - datetime.timedelta(days=back))
        lines += ["%s  02:00:01  Telix Usage Log Opened." % d,
                  "%s  02:00:12  Connected with : VERT hub" % d,
                  "%s  02:00:14  Calling VERT hub" % d,
                  "%s  02:01:40  Upload using Zmodem protocol." % d,
                  "%s  02:03:02  ++ DEMO.QWK" % d,
                  "%s  02:03:10  Download using Zmodem protocol." % d,
                  "%s  02:05:55  Elapsed time 00:05:43" % d,
                  "%s  02:06:00  Hangup." % d,
                  "%s  02:06:01  Telix Usage Log Closed." % d]
    lines.insert(5, "%s  02:04:20  Transfer aborted" % stamp(today - datetime.timedelta(days=2)))
    return dos(lines)


def main(argv):
    parser = argparse.ArgumentParser(description="Write a demo Synchronet tree for Lomvik.")
    parser.add_argument("folder")
    parser.add_argument("--date", help="the tree's today, YYYY-MM-DD (default: today)")
    args = parser.parse_args(argv)
    today = datetime.date.fromisoformat(args.date) if args.date else datetime.date.today()
    root = pathlib.Path(args.folder)
    for folder in ("node1", "data/logs", "exec", "text/menu"):
        (root / folder).mkdir(parents=True, exist_ok=True)

    for back in range(DAYS):
        day = today - datetime.timedelta(days=back)
        d = make_day(day, random.Random(day.toordinal()))
        stem = day.strftime("%m%d%y")
        write(root, "data/logs/%s.log" % stem, dos(d.log))
        write(root, "data/logs/%s.lol" % stem, dos(d.lol))

    rng = random.Random(today.toordinal())
    write(root, "data/logon.lst", logon_lst(rng))
    write(root, "data/error.log", error_log(today))
    write(root, "data/guru.log", guru_log())
    write(root, "data/hungup.log", hungup_log(today))
    write(root, "data/qnet/%s.in/HELLO" % HUB, hello())
    write(root, "data/qnet/%s.in/NEWFILES.DAT" % HUB, newfiles(today))
    write(root, "data/%s.log" % HUB.lower(), telix_log(today))
    help_file = pathlib.Path(__file__).resolve().parent.parent / "assets" / "lomvik.hlp"
    shutil.copyfile(help_file, root / "exec" / "lomvik.hlp")
    print("wrote a demo BBS tree for %s in %s" % (today.isoformat(), root))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
