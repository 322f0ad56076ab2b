#!/usr/bin/env python3
"""Writes one day of a Synchronet BBS 3.x tree, as the BBS writes it on Linux.

    make-v3-day.py TREE [--seed N] [--date YYYY-MM-DD] [--calls 200] [--nodes 10]
                        [--clock 12|24]

The tree holds data/logs/MMDDYY.log and MMDDYY.lol, data/logon.lst,
data/error.log, an empty node1/, exec/ and text/menu/, and expected.json:
what happened that day, counted from the simulated events themselves (never
from the text written). Each node's lines go through a copy of the BBS's own
node-log writer (logline, log, logch and the error line), so the column
tracking, the 78-column wrap of key trails and the embedded line ends come out
as the BBS makes them. Every call's lines reach the day's log in one piece at
log-off, so the blocks follow the log-off times. The same seed, date and
options give the same tree, byte for byte.

The clock is the sysop's 12/24-hour setting: 12 for even seeds and 24 for odd
ones unless --clock says otherwise. It changes the "@ " and "@-" times and the
long date-time strings; the logon lists always use 24-hour times.
"""

import argparse
import datetime
import json
import pathlib
import random
import sys

CRLF = "\r\n"
DAY_SECONDS = 24 * 60 * 60
WDAY = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]
MON = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
HOST = "vert"
GIT = "master/4e1c7b9d2"

FIGURES = [
    "connection_14400_to_28800", "connection_14400", "connection_9600", "connection_2400",
    "modem_connection_established", "modem_connection_terminated", "modem_connection_ripscript",
    "modem_error", "user_logons", "logon_errors", "new_user_begins", "new_user_finishes",
    "new_user_fails", "sysop_enabling", "sysop_disabling", "sysop_security_error",
    "posted_message", "posting_error", "chat_function", "read_email", "deleted_email",
    "sent_email", "email_error", "upload", "removed_upload", "attempted_upload", "download",
    "attempted_download", "external_program", "gained_credits", "lost_credits", "gained_minutes",
    "lost_minutes", "read_text_file", "node_error", "auto_deleted_user", "user_hang_up",
    "user_inactive",
]
UNTOLD = ["modem_connection_ripscript", "modem_error"]  # 3.x writes no "@R" or "@!" lines

SYSOP = (1, "Nightowl", "Pat Mallory", "Harrow, UK")
USERS = [  # number, alias, real name, location
    (7, "Skywalker", "Luke Barnes", "Portland, OR"),
    (12, "John Doe", "John Doe", "Anytown, CA"),
    (19, "Jane Roe", "Jane Roe", "Springfield, IL"),
    (23, "Mark Twain", "Sam Clemens", "Hannibal, MO"),
    (34, "Ada", "Ada King", "London"),
    (41, "Red Baron", "Manfred Richter", "Berlin, DE"),
    (58, "Zed", "Zed Shawcross", "Portland, OR"),
    (66, "Modem Maven", "Mavis Green", "Austin, TX"),
    (71, "Björn", "Björn Ekström", "Malmö, SE"),
    (88, "Cyber Dude", "Kevin Flynn", "Encom City, CA"),
    (93, "Quiet Storm", "Olivia Hart", "Toronto, ON"),
    (104, "Phreak Show", "Lee Nakamura", "Seattle, WA"),
    (117, "Grendel", "Harald Moe", "Bergen, NO"),
    (125, "Moondog", "Dana Fox", "Montréal, QC"),
    (129, "Habitant", "Luc Gagnon", "Saint-Jean-sur-Richelieu, QC"),
    (131, "Wizard of the North Lakes", "Wes Kowalski", "Duluth, MN"),
    (142, "Turbo Pascal", "Tina Pascoe", "Zürich, CH"),
    (156, "Dial Tone", "Dale Tonkin", "Cardiff"),
    (163, "Ansi Annie", "Ann Sims", "Tulsa, OK"),
    (178, "Lurker", "Lou Kerr", "Dublin, IE"),
    (190, "Netrunner", "Nina Runge", "Hamburg, DE"),
]
NEW_ALIASES = ["Night Rider", "Pixel Pusher", "Carrier Lost", "Frosty", "Bit Bucket", "Zmodem Kid",
               "Amber Glow", "Sector Seven", "Blue Box", "Wanderer", "Cold Fusion", "Echo Base"]
NEW_NAMES = ["Rita Holm", "Paul Ng", "Chris Lund", "Sam Ortiz", "Ivy Park", "Tom Reyes",
             "Kim Dahl", "Ole Berg", "Mia Rossi", "Ben Carter", "Eva Novak", "Dan Price"]
NEW_PLACES = ["Reno, NV", "Oslo, NO", "Leeds", "Madrid, ES", "Boise, ID", "Perth, AU"]

GROUPS = ["Main", "DOVE-Net", "FidoNet"]
SUBS = [  # group short name, sub short name, sub long name
    ("Main", "General", "General Discussion"),
    ("Main", "Sysop", "Sysop Corner"),
    ("Main", "Games", "Door Games Talk"),
    ("DOVE-Net", "General", "General Discussion"),
    ("DOVE-Net", "Sysops", "Synchronet Sysops"),
    ("DOVE-Net", "Programming", "Programming and Scripting"),
    ("FidoNet", "FIDO-BBS", "BBS Discussion Echo"),
]
FILES = [  # name, bytes
    ("lord409.zip", 412876), ("tw2002v3.zip", 1843221), ("pkz204g.exe", 202574),
    ("qwke-1.5.zip", 98304), ("ansiart-winter-pack-2026.zip", 3145728),
    ("Synchronet_BBS_Software_v3.21d_Linux_x86-64_Installer_and_Docs.tgz", 18734592),
    ("doom19s.zip", 2345678), ("syncterm-1.6-linux-x86_64.tar.gz", 2210113),
    ("The_Complete_Collection_of_FidoNet_Policy_Documents_1986-2026.zip", 775421),
    ("nodelist.z51", 531002),
]
DIRS = [("Main", "Uploads"), ("Main", "Games"), ("Main", "Utils"), ("Archive", "Sysop-Tools"),
        ("Archive", "ANSI-Art"), ("FidoNet", "Nodelist")]
DOORS = ["Legend of the Red Dragon", "Trade Wars 2002", "Barren Realms Elite", "Usurper",
         "Synchronet Blackjack", "Global War", "Solar Realms Elite", "DoorMUD"]
TEXTS = ["rules.txt", "history.txt", "bbslist.txt", "sysop/hardware.txt", "newuser/faq.txt"]
NODE_TALK = ["hi, anybody up for a game of BRE?", "brb, coffee", "who broke the LORD door again",
             "happy holidays everyone!", "is the FidoNet feed back?", "thanks for the file",
             "see you in the teleconference", "anyone know a good QWK reader for Linux?"]
ALL_TALK = ["Hello", "System going down for backup at 23:30", "Merry Christmas all!",
            "New files in Main Uploads", "Who wants a rematch in Global War?"]
NETMAIL_TO = [("Bob Moore", "1:218/700"), ("Sue Lee", "2:250/1"), ("Rick Ames", "3:633/280.3"),
              ("Tim Hart", "1:103/705")]
INET_TO = ["friend@example.com", "jdoe@example.net", "sysop@example.org"]
QWK_TO = [("Wally", "VERT/CYBERDUNG"), ("Gus", "VERT/SPARKS")]
MENU_KEYS = "MRQENFDTXSUIGLP?*/;&1234567890"
SMB_DUPES = ["duplicate message text (hash 3)", "duplicate message body CRC found",
             "duplicate message hash (msg #%d)"]
ERRORS = [  # source, line, function, action, object, access, errno, info
    ("download.cpp", 151, "downloadedfile", "opening", "/sbbs/data/file/main_uploads.ixb", 0x42, 2,
     None),
    ("logon.cpp", 412, "logon", "opening", "/sbbs/data/logon.lst", 1090, 13, None),
    ("readmail.cpp", 296, "readmail", "reading", "/sbbs/data/mail.shd", 0, 0,
     "smb_getmsghdr returned -101"),
    ("postmsg.cpp", 388, "postmsg", "saving", "/sbbs/data/subs/dove-gen.sdt", 2, 28, None),
    ("xtrn.cpp", 1523, "external", "checking", "/sbbs/xtrn/lord/lord.sh", 0, 0, None),
    ("getmsg.cpp", 73, "loadmsg", "locking", "/sbbs/data/subs/main-general.shd", 1, 11, None),
]
ERRNO = {2: "No such file or directory", 11: "Resource temporarily unavailable",
         13: "Permission denied", 28: "No space left on device"}


def clock_hhmm(seconds, clock):
    """tm_as_hhmm(): "22:05" in 24-hour mode, "10:05p" in 12-hour mode."""
    h, m = seconds // 3600 % 24, seconds // 60 % 60
    if clock == 24:
        return "%02d:%02d" % (h, m)
    return "%02d:%02d%c" % (h - 12 if h > 12 else 12 if h == 0 else h, m, "p" if h >= 12 else "a")


def hhmm24(seconds):
    return "%02d:%02d" % (seconds // 3600 % 24, seconds // 60 % 60)


def weekday(day):
    return WDAY[(day.weekday() + 1) % 7]


def timestr(day, seconds, clock):
    """timestr(): the long date-time string, 24 characters at most."""
    h, m, s = seconds // 3600 % 24, seconds // 60 % 60, seconds % 60
    date = "%s %s %02d %4d" % (weekday(day), MON[day.month - 1], day.day, day.year)
    if clock == 24:
        return "%s %02d:%02d:%02d" % (date, h, m, s)
    return "%s %02d:%02d %s" % (date, h % 12 or 12, m, "pm" if h >= 12 else "am")


def ctime24(day, seconds):
    """The first 24 characters of ctime()."""
    return "%s %s %2d %02d:%02d:%02d %d" % (weekday(day), MON[day.month - 1], day.day,
                                            seconds // 3600, seconds // 60 % 60, seconds % 60,
                                            day.year)


def byte_estimate(n):
    """byte_estimate_to_str(n, ..., 1024, 1)."""
    for limit, suffix in ((1 << 40, "T"), (1 << 30, "G"), (1 << 20, "M")):
        if n >= limit:
            return "%1.1f%s" % (n / limit, suffix)
    return "%1.1fK" % (n / 1024)


class NodeLog:
    """A node's node.log, written the way logfile.cpp writes it."""

    def __init__(self):
        self.text, self.col = [], 1

    def logline(self, code, line):
        if self.col != 1:
            self.text.append(CRLF)
        self.text.append("%-2.2s %s%s" % (code, line, CRLF))
        self.col = 1

    def log(self, line):
        if self.col >= 78 or (self.col > 1 and 78 - self.col < len(line)):
            self.text.append(CRLF)
            self.col = 1
        if self.col == 1:
            self.text.append("   ")
            self.col = 4
        self.text.append(line)
        self.col = 1 if line.endswith("\n") else self.col + len(line)

    def logch(self, ch, comma):
        code = ord(ch)
        if code < 0x20:
            return
        if self.col == 1:
            self.col = 4
            self.text.append("   ")
        elif self.col >= 78:
            self.col = 4
            self.text.append(CRLF + "   ")
        if comma and self.col != 4:
            self.text.append(",")
            self.col += 1
        if code & 0x80:
            code &= 0x7F
            if code < 0x20:
                return
            self.text.append("/")  # the BBS does not count the slash's column
        self.text.append(chr(code))
        self.col += 1

    def error(self, repeat, action, obj):
        self.text.append("%s!! ERROR%s %s %s%s" % ("" if self.col == 1 else CRLF, repeat, action,
                                                   obj, CRLF))
        self.col = 1

    def contents(self):
        return "".join(self.text)


class Call:
    """One connection: its node, its times and what was done in it."""

    def __init__(self, node, start, end):
        self.node, self.start, self.end = node, start, end
        self.logon = min(start + 15, end)
        self.kind = "user"
        self.user = None
        self.sexpots = None  # bps of a dial-up call through the SEXPOTS gateway
        self.crash = False
        self.forced = []
        self.outcome = None  # how a new user's registration ends
        self.logon_number = 0
        self.ltoday = 0
        self.lol_alias = None
        self.write_at = end
        self.block = ""


class Day:
    def __init__(self, args):
        self.rng = random.Random(args.seed)
        self.day, self.clock, self.nodes = args.date, args.clock, args.nodes
        self.counts = {name: 0 for name in FIGURES}
        self.errors = []  # (seconds, error.log entry)
        self.next_user = 201 + self.rng.randint(0, 40)
        self.new_index = 0
        self.online = {}  # alias: when that user's current call ends
        self.sysop_seen = False
        self.calls = self.schedule(args.calls)

    # --- the day's timetable -------------------------------------------------------------

    def schedule(self, count):
        rng = self.rng
        per_node = [0] * self.nodes
        for i in range(count):  # the lowest free node answers most often
            per_node[min(int(rng.expovariate(1.0) * self.nodes / 2.5), self.nodes - 1)
                     if i >= self.nodes else i] += 1
        calls = []
        for node, n in enumerate(per_node, start=1):
            if not n:
                continue
            spans = [max(40, int(rng.lognormvariate(6.6, 0.8))) for _ in range(n)]
            gaps = [rng.randint(20, 3600) for _ in range(n + 1)]
            room = DAY_SECONDS - 120
            total = sum(spans) + sum(gaps)
            if total > room:
                spans = [max(2, s * room // total) for s in spans]
                gaps = [max(1, g * room // total) for g in gaps]
            t = 60 + gaps[0]
            for span, gap in zip(spans, gaps[1:]):
                if t + span >= DAY_SECONDS - 1:
                    span = max(1, DAY_SECONDS - 2 - t)
                calls.append(Call(node, t, min(t + span, DAY_SECONDS - 1)))
                t = min(t + span + gap, DAY_SECONDS - 3)
        calls.sort(key=lambda c: (c.start, c.node))
        for call in calls:
            call.logon = min(call.start + rng.randint(8, 70), call.end)
        return calls

    def plan(self):
        rng = self.rng
        for call in self.calls:
            roll = rng.random()
            call.kind = ("sysop" if roll < 0.04 else "newuser" if roll < 0.11 else "user")
            if call.kind != "sysop" and rng.random() < 0.10:
                call.sexpots = rng.choice([300, 1200, 2400, 4800, 9600, 12000, 14400, 16800,
                                           19200, 28800, 33600])
        users = [c for c in self.calls if c.kind == "user"]
        if len(self.calls) > 3:
            crashed = rng.choice(self.calls[1:-1])
            crashed.kind, crashed.crash, crashed.sexpots = "user", True, None
            users = [c for c in users if not c.crash]
        if not any(c.kind == "sysop" for c in self.calls) and len(users) > 1:
            call = rng.choice(users)
            call.kind, call.sexpots = "sysop", None
            users.remove(call)
        newusers = [c for c in self.calls if c.kind == "newuser"]
        if len(newusers) < 3 and len(users) > 6:
            for call in rng.sample(users, 3 - len(newusers)):
                call.kind = "newuser"
                users.remove(call)
        newusers = [c for c in self.calls if c.kind == "newuser"]
        for call, outcome in zip(newusers, ["complete", "fail", "cancel"]):
            call.outcome = outcome
        rare = ["post_err", "move", "netmail", "mail_err", "removed_upload", "attempted_upload",
                "attempted_download", "credits", "bank", "text", "node_error", "node_error",
                "hangup_xtrn", "qwk", "inactive", "interrupted", "billed", "logon_fail",
                "all_nodes", "lost_minutes"]
        for what in rare:
            if users:
                rng.choice(users).forced.append(what)
        for rate in (2400, 9600, 14400, 28800):  # a dial-up call in every speed row
            if len(users) > 20:
                rng.choice(users).sexpots = rate

    # --- one call --------------------------------------------------------------------------

    def run(self):
        self.plan()
        logons, totallogons = {}, 48000 + self.rng.randint(0, 9000)
        self.totallogons = totallogons
        self.ltoday = logons
        for call in self.calls:  # in connect order: logon numbers follow it
            self.one_call(call)
        for call in self.calls:
            if call.crash:
                later = [c.start for c in self.calls if c.node == call.node and c.start > call.end]
                call.write_at = later[0] if later else min(call.end + 900, DAY_SECONDS - 1)

    def take_logon(self, call, alias):
        self.totallogons += 1
        self.ltoday[alias] = self.ltoday.get(alias, 0) + 1
        call.logon_number, call.ltoday = self.totallogons, self.ltoday[alias]

    def connect(self, log, call):
        rng = self.rng
        log.logline("@", "%-6s  %s %s %02d %u            Node %3u" % (
            clock_hhmm(call.start, self.clock), weekday(self.day), MON[self.day.month - 1],
            self.day.day, self.day.year, call.node))
        self.counts["modem_connection_established"] += 1
        if call.sexpots:
            call.protocol = "Telnet"
            log.logline("@+", "Telnet  localhost [127.0.0.1]")
            log.logline("@S", "sexpots connection detected at %u bps" % call.sexpots)
            if rng.random() < 0.6:
                log.logline("@*", "CID: 555%07d %s" % (rng.randint(0, 9999999),
                                                      rng.choice(["P", "O", "JOHN SMITH"])))
            rate = call.sexpots
            if rate >= 19200:
                self.counts["connection_14400_to_28800"] += 1
            elif rate >= 14400:
                self.counts["connection_14400"] += 1
            elif rate >= 9600:
                self.counts["connection_9600"] += 1
            elif rate >= 2400:
                self.counts["connection_2400"] += 1
            call.connection = "%u" % rate
            return
        call.protocol = rng.choice(["Telnet"] * 6 + ["SSH"] * 3 + ["RLogin"])
        if call.kind == "newuser" and call.outcome == "cancel":
            call.protocol = rng.choice(["RLogin", "SSH"])
        call.connection = call.protocol
        if rng.random() < 0.15:
            ip = "2001:db8:%x:%x::%x" % (rng.randint(1, 0xffff), rng.randint(0, 0xffff),
                                         rng.randint(1, 0xfff))
            host = "host-%s.ipv6.example.net" % ip.replace(":", "-")
        else:
            net = rng.choice(["203.0.113", "198.51.100", "192.0.2"])
            ip = "%s.%d" % (net, rng.randint(1, 254))
            host = rng.choice(["c-%s.hsd1.example.net", "%s.dyn.example.com",
                               "pool-%s.fios.example.org"]) % ip.replace(".", "-")
        log.logline("@+", "%s  %s [%s]" % (call.protocol, host, ip))
        if call.protocol == "Telnet" and rng.random() < 0.08:
            log.logline("@*", "Identity: %s" % rng.choice(["jdoe", "luser", "pi", "root"]))

    def keys(self, log, low=1, high=14):
        rng = self.rng
        for _ in range(rng.randint(low, high)):
            ch = rng.choice(MENU_KEYS)
            if rng.random() < 0.02:
                ch = chr(rng.choice([0xD8, 0xC4, 0xB0, 0xE1, 0x9A]))  # a high-bit key
            log.logch(ch, True)

    def logon_line(self, log, call, number, alias):
        fast = "Fast-" if self.rng.random() < 0.05 else ""
        self.take_logon(call, alias)
        log.logline("++", "(%04u)  %-25s  %sLogon %u - %u" % (number, alias, fast,
                                                            call.logon_number, call.ltoday))
        self.counts["user_logons"] += 1
        call.user_alias, call.user_number = alias, number

    def logon_failures(self, log, user):
        rng = self.rng
        number, alias = user[0], user[1]
        for _ in range(rng.choice([1, 1, 1, 2, 3])):
            log.logline("+!", rng.choice([
                "(%04u)  %-25s  FAILED Password attempt" % (number, alias),
                "Unknown User '%s'" % rng.choice([alias.lower(), alias[:4], "guest", "sysop"]),
                "(%04u)  %-25s  FAILED Password attempt" % (number, alias)]))
            self.counts["logon_errors"] += 1

    def one_call(self, call):
        log = NodeLog()
        stats = {"R": 0, "P": 0, "E": 0, "F": 0, "U": 0, "Ub": 0, "D": 0, "Db": 0}
        if call.kind == "sysop" and self.online.get(SYSOP[1], -1) >= call.logon:
            call.kind = "user"  # the sysop is already on another node
        self.connect(log, call)
        if call.kind == "newuser":
            finished = self.registration(log, call, stats)
            if not finished:
                self.logoff(log, call, stats, logged_on=False)
                call.block = log.contents()
                return
        elif call.kind == "sysop":
            if self.rng.random() < 0.3:
                self.logon_failures(log, SYSOP)
            self.logon_line(log, call, SYSOP[0], SYSOP[1])
            self.online[SYSOP[1]] = call.end
            self.sysop_session(log, call, stats)
            self.logoff(log, call, stats, logged_on=True)
            call.block = log.contents()
            return
        else:
            call.user = self.pick_user(call)
            call.location = call.user[3]
            if "logon_fail" in call.forced or self.rng.random() < 0.05:
                self.logon_failures(log, call.user)
            self.logon_line(log, call, call.user[0], call.user[1])
            call.lol_alias = call.user[1]
        if "billed" in call.forced:
            log.logline("$+", "%s #%u was billed $%d T: %u seconds" % (
                call.user_alias, call.user_number, self.rng.choice([1, 2, 5]),
                call.logon - call.start))
            self.counts["gained_credits"] += 1
            self.logoff(log, call, stats, logged_on=True)
            call.block = log.contents()
            return
        self.session(log, call, stats)
        if call.crash:
            self.crash_tail(log, call)
        else:
            self.logoff(log, call, stats, logged_on=True)
        call.block = log.contents()

    def pick_user(self, call):
        """A user who is not on another node at the time (the BBS refuses that)."""
        free = [u for u in USERS if self.online.get(u[1], -1) < call.logon] or USERS
        user = self.rng.choice(free)
        self.online[user[1]] = call.end
        return user

    def registration(self, log, call, stats):
        """A new-user registration; True when it completed and the user logged on."""
        rng = self.rng
        outcome = call.outcome or rng.choice(["complete"] * 6 + ["fail"] * 3 + ["cancel"])
        if outcome == "cancel" and call.protocol not in ("RLogin", "SSH"):
            outcome = "fail"
        if rng.random() < 0.15:
            guess = rng.choice(["new", "newuser", "guest"])
            log.logline("+!", "Unknown User '%s'" % guess)
            self.counts["logon_errors"] += 1
        alias = NEW_ALIASES[self.new_index % len(NEW_ALIASES)]
        name = NEW_NAMES[self.new_index % len(NEW_NAMES)]
        if self.new_index >= len(NEW_ALIASES):
            alias = "%s %d" % (alias, self.new_index // len(NEW_ALIASES) + 1)
        self.new_index += 1
        log.logline("N", "New user registration begun")
        self.counts["new_user_begins"] += 1
        if rng.random() < 0.2:
            other = rng.choice(USERS)
            log.logline("N!", "Warning: same IP address as user #%d %s" % (other[0], other[1]))
        if outcome == "cancel":
            log.logline("N-", "%s !New user registration canceled" % call.protocol)
            self.counts["new_user_fails"] += 1
            return False
        if outcome == "fail":
            failing = rng.choice([
                ["NUP Attempted: 'letmein'", "NUP Attempted: 'password'",
                 "Failed all New User Password attempts"],
                ["failed magic word: '%s'" % rng.choice(["xyzzy", "plugh", "swordfish"])],
                ["System is closed to new users"],
                ["FAILED Password verification", "FAILED Password verification",
                 "Couldn't figure out password."],
                ["New user locked node logon attempt"],
                None])
            if failing is None:  # gave up at the feedback to the sysop
                self.new_user_lines(log, alias, name)
                self.keys(log, 1, 5)
                failing = ["Aborted feedback"]
            for line in failing:
                log.logline("N!", line)
            self.counts["new_user_fails"] += 1
            return False
        self.new_user_lines(log, alias, name)
        log.logline("N+", "New user registration completed")
        self.counts["new_user_finishes"] += 1
        number = self.next_user
        self.next_user += 1
        self.logon_line(log, call, number, alias)
        call.lol_alias = alias
        call.location = rng.choice(NEW_PLACES)
        if rng.random() < 0.8:
            log.logline("E+", "sent e-mail to %s #%d" % (SYSOP[1], SYSOP[0]))
            self.counts["sent_email"] += 1
            stats["F"] += 1
        return True

    def new_user_lines(self, log, alias, name):
        number = self.next_user
        log.logline("N", "New user: %s (real name: %s, handle: %s)" % (alias, name,
                                                                       alias.split()[0][:8]))
        log.logline("", "Created user record #%u: %s" % (number, alias))

    def sysop_session(self, log, call, stats):
        rng = self.rng
        first = not self.sysop_seen
        self.sysop_seen = True
        if first or rng.random() < 0.5:
            log.logline("S-", "Removed Node Lock")
            self.counts["sysop_disabling"] += 1
        self.keys(log)
        if first or rng.random() < 0.4:
            log.logline("S!", rng.choice([
                "System password verification failure",
                "%s #%u System password attempt: '%s'" % (SYSOP[1], SYSOP[0], "hunter2")]))
            self.counts["sysop_security_error"] += 1
        self.keys(log)
        log.logline("S+", "read all mail")
        self.counts["sysop_enabling"] += 1
        self.keys(log)
        if rng.random() < 0.5:
            a, b = rng.sample(SUBS, 2)
            log.logline("M+", "moved message from %s %s to %s %s" % (a[0], a[1], b[0], b[1]))
            self.keys(log)
        if rng.random() < 0.3:
            user = rng.choice(USERS)
            log.logline("S+", "Changed into %s #%u" % (user[1], user[0]))
            self.counts["sysop_enabling"] += 1
            call.lol_alias, call.location = user[1], user[3]
            self.keys(log)

    def session(self, log, call, stats):
        rng = self.rng
        kinds = list(call.forced)
        for _ in range(rng.choice([0, 1, 1, 2, 2, 3, 3, 4, 5, 6, 8])):
            kinds.append(rng.choices(ACTIVITY_NAMES, ACTIVITY_WEIGHTS)[0])
        rng.shuffle(kinds)
        ending = None
        for kind in ("hangup_xtrn", "inactive", "interrupted", "lost_minutes"):
            if kind in kinds:
                kinds.remove(kind)
                ending = ending or kind
        if call.crash:
            ending = "normal"
        elif ending is None:
            ending = rng.choices(["normal", "inactive", "interrupted", "out_of_time",
                                  "lost_minutes"], [84, 8, 1, 3, 4])[0]
        for kind in ("logon_fail", "billed"):
            while kind in kinds:
                kinds.remove(kind)
        self.keys(log)
        for kind in kinds:
            getattr(self, "do_" + kind)(log, call, stats)
            self.keys(log, 0, 25 if rng.random() < 0.85 else 90)
        call.ending = ending
        if ending == "hangup_xtrn":
            door = rng.choice(DOORS)
            log.logline("X-", "running external program: %s" % door)
            self.counts["external_program"] += 1
            log.logline("X!", "hung up in external program: %s" % door)
            self.counts["user_hang_up"] += 1
        elif ending == "inactive":
            log.logline("", "Maximum user input inactivity exceeded")
            self.counts["user_inactive"] += 1
        elif ending == "interrupted":
            log.logline("", "Interrupted")
        elif ending == "out_of_time":
            log.logline("", "Ran out of time")

    # --- activities: each writes its lines and counts what it did ---------------------------

    def do_read_msgs(self, log, call, stats):
        stats["R"] += self.rng.randint(1, 40)
        self.keys(log, 3, 30)

    def do_read_mail(self, log, call, stats):
        log.logline("E", self.rng.choice(["read mail", "read mail", "read sent mail"]))
        self.counts["read_email"] += 1
        stats["R"] += self.rng.randint(0, 5)

    def do_post(self, log, call, stats):
        sub = self.rng.choice(SUBS)
        log.logline("P+", "posted on %s %s" % (sub[0], sub[2]))
        self.counts["posted_message"] += 1
        stats["P"] += 1

    def do_post_err(self, log, call, stats):
        sub = self.rng.choice(SUBS)
        log.logline("P!", "duplicate message attempt in %s %s (%s)" % (sub[0], sub[2],
                                                                       self.dupe_reason()))
        self.counts["posting_error"] += 1

    def dupe_reason(self):
        reason = self.rng.choice(SMB_DUPES)
        return reason % self.rng.randint(100, 9999) if "%d" in reason else reason

    def do_move(self, log, call, stats):
        a, b = self.rng.sample(SUBS, 2)
        log.logline("M+", "moved message from %s %s to %s %s" % (a[0], a[1], b[0], b[1]))

    def do_send_mail(self, log, call, stats):
        if self.rng.random() < 0.3:
            to = SYSOP
            stats["F"] += 1
        else:
            to = self.rng.choice(USERS)
            stats["E"] += 1
        log.logline("E+", "sent e-mail to %s #%d" % (to[1], to[0]))
        self.counts["sent_email"] += 1

    def do_netmail(self, log, call, stats):
        rng = self.rng
        form = rng.randint(0, 3)
        if form == 0:
            log.logline("EN", "sent NetMail to %s (%s)" % rng.choice(NETMAIL_TO))
        elif form == 1:
            log.logline("EN", "sent NetMail file attachment to %s (%s)" % rng.choice(NETMAIL_TO))
        elif form == 2:
            log.logline("EN", "sent Internet Mail to %s" % rng.choice(INET_TO))
        else:
            log.logline("EN", "sent QWK NetMail to %s (%s)" % rng.choice(QWK_TO))
        self.counts["sent_email"] += 1
        stats["E"] += 1

    def do_mail_err(self, log, call, stats):
        log.logline("E!", "duplicate e-mail attempt (%s)" % self.dupe_reason())
        self.counts["email_error"] += 1

    def do_chat(self, log, call, stats):
        rng = self.rng
        other = rng.choice(USERS)
        node = rng.randint(1, max(1, self.nodes))
        form = rng.randint(0, 4)
        if form == 0:
            log.logline("C", "paged sysop for chat")
        elif form == 1:
            log.logline("C", "paged %s on node %d to private chat" % (other[1], node))
        elif form == 2:
            log.logline("C", "sent telegram to %s #%u" % (other[1], other[0]))
            log.logline("", "   ".join(rng.sample(NODE_TALK, rng.randint(1, 2))))
        elif form == 3:
            log.logline("C", "sent message to %s on node %d:" % (other[1], node))
            log.logline("", rng.choice(NODE_TALK))
        else:
            self.do_all_nodes(log, call, stats)
            return
        self.counts["chat_function"] += 1

    def do_all_nodes(self, log, call, stats):
        """A node message from a script: BEL, Ctrl-A codes and a line end inside."""
        log.logline("C", "sent message to all nodes")
        log.logline("", "\x07\x01_\x01w\x01hNode %2d: \x01U%s\x01u sent all nodes a message:"
                    "\r\n\x01w\x01h\x014%s\x01n" % (call.node, call.user_alias,
                                                    self.rng.choice(ALL_TALK)))
        self.counts["chat_function"] += 1

    def pick_file(self):
        name, size = self.rng.choice(FILES)
        lib, folder = self.rng.choice(DIRS)
        return name, size, lib, folder

    def do_upload(self, log, call, stats):
        name, size, lib, folder = self.pick_file()
        log.logline("U+", "uploaded %s to %s %s" % (name, lib, folder))
        self.counts["upload"] += 1
        stats["U"] += 1
        stats["Ub"] += size

    def do_removed_upload(self, log, call, stats):
        name, _, lib, folder = self.pick_file()
        log.logline("U-", "removed %s from %s %s" % (name, lib, folder))
        self.counts["removed_upload"] += 1

    def do_attempted_upload(self, log, call, stats):
        log.logline("U!", "Attempted to upload REP packet")
        log.logline("", "Incorrect QWK BBS ID")
        self.counts["attempted_upload"] += 1

    def do_download(self, log, call, stats):
        rng = self.rng
        name, size, lib, folder = self.pick_file()
        if rng.random() < 0.15:
            log.logline("D-", "downloaded attached file: /sbbs/data/file/%04u.in/%s" % (
                call.user_number, name))
        else:
            log.logline("D-", "downloaded %s (%d bytes) from %s %s" % (name, size, lib, folder))
        self.counts["download"] += 1
        stats["D"] += 1
        stats["Db"] += size

    def do_attempted_download(self, log, call, stats):
        name = self.rng.choice(FILES)[0]
        log.logline("D!", self.rng.choice([
            "attempted to download QWK packet",
            "attempted to download attached file: /sbbs/data/file/%04u.in/%s" % (
                call.user_number, name)]))
        self.counts["attempted_download"] += 1

    def do_external(self, log, call, stats):
        rng = self.rng
        user_event = rng.random() < 0.1
        log.logline("X-", "running external %s: %s" % ("user event" if user_event else "program",
                                                       rng.choice(DOORS)))
        self.counts["external_program"] += 1
        if rng.random() < 0.1:
            log.logline("*+", "Minute Adjustment: %s" % format(rng.choice([15, 60, 1000, 2500]),
                                                                ","))
            self.counts["gained_minutes"] += 1

    def do_credits(self, log, call, stats):
        log.logline("$-", "Credit Adjustment: %d" % -102400)
        self.counts["lost_credits"] += 1
        log.logline("*+", "Minute Adjustment: %u" % self.rng.choice([10, 20, 30]))
        self.counts["gained_minutes"] += 1

    def do_bank(self, log, call, stats):
        log.logline("  ", "Minute Bank Deposit")
        log.logline("*+", "Minute Adjustment: %u" % (self.rng.randint(1, 6) * 10))
        self.counts["gained_minutes"] += 1

    def do_text(self, log, call, stats):
        log.logline("T-", "read text file: %s" % self.rng.choice(TEXTS))
        self.counts["read_text_file"] += 1

    def do_qwk(self, log, call, stats):
        rng = self.rng
        log.logline("D-", "downloaded QWK packet")
        self.counts["download"] += 1
        if rng.random() < 0.6:
            self.keys(log, 1, 4)
            log.logline("U+", "Uploaded REP packet")
            self.counts["upload"] += 1
            for _ in range(rng.randint(1, 3)):
                sub = rng.choice(SUBS)
                log.logline("P+", "posted QWK message on %s %s" % (sub[0], sub[2]))
                self.counts["posted_message"] += 1
                stats["P"] += 1
            if rng.random() < 0.4:
                log.logline("Q!", "Invalid conference number %u" % rng.randint(2000, 9999))

    def do_node_error(self, log, call, stats):
        rng = self.rng
        src, line, func, action, obj, access, errno, info = rng.choice(ERRORS)
        repeats = 2 if rng.random() < 0.3 else 1
        when = rng.randint(call.logon, max(call.logon, call.end - 60))
        for i in range(repeats):
            repeat = "[x%u]" % (i + 1) if i else ""
            log.error(repeat, action, obj)
            self.counts["node_error"] += 1
            errno_info = ""
            if errno and action != "checking":  # ERR_CHK carries no errno
                errno_info = "%d (%s) " % (errno, ERRNO[errno])
            detail = "term Node %d <%s> !ERROR%s %sin %s line %u (%s) %s \"%s\" access=%d %s%s" % (
                call.node, call.user_alias, repeat, errno_info, src, line, func, action, obj,
                access, "info=" if info else "", info or "")
            when = min(when + rng.randint(0, 59) * i, max(call.logon, call.end - 1))
            self.errors.append((when, "%s %s %s%s%s%s%s" % (ctime24(self.day, when), GIT, HOST,
                                                            CRLF, detail, CRLF, CRLF)))

    # --- the end of a call ---------------------------------------------------------------

    def logoff(self, log, call, stats, logged_on):
        now = call.end
        if logged_on and getattr(call, "ending", None) == "lost_minutes":
            log.logline(">>", "Minute Adjustment: %d" % -self.rng.randint(5, 45))
            self.counts["lost_minutes"] += 1
        head = "%-6s  " % clock_hhmm(now, self.clock)
        if logged_on:
            tail = ("T:%3u   R:%3u   P:%3u   E:%3u   F:%3u   U:%4s %u   D:%4s %u" % (
                (now - call.logon) // 60, stats["R"], stats["P"], stats["E"], stats["F"],
                byte_estimate(stats["Ub"]), stats["U"], byte_estimate(stats["Db"]), stats["D"]))
        else:
            tail = "T:%3u sec" % (now - call.start)
        log.logline("@-", head + tail + CRLF)
        self.counts["modem_connection_terminated"] += 1
        call.stats = stats

    def crash_tail(self, log, call):
        """What the next start of the node adds to a node.log left by a crash."""
        log.logline("X-", "running external program: %s" % self.rng.choice(DOORS))
        self.counts["external_program"] += 1  # the node went down in the door
        log.log(CRLF)
        log.logline("L!", "End of preexisting log entry (possible crash on %s)" %
                    timestr(self.day, call.end, self.clock))
        log.log(CRLF)
        call.stats = None


ACTIVITIES = [  # activity, weight
    ("read_msgs", 22), ("read_mail", 9), ("post", 8), ("post_err", 1), ("move", 0.5),
    ("send_mail", 6), ("netmail", 1.5), ("mail_err", 0.7), ("chat", 5), ("all_nodes", 0.7),
    ("upload", 3), ("removed_upload", 0.4), ("attempted_upload", 0.7), ("download", 9),
    ("attempted_download", 1.2), ("external", 8), ("credits", 0.6), ("bank", 0.6), ("text", 3),
    ("qwk", 2), ("node_error", 0.6),
]
ACTIVITY_NAMES = [a for a, _ in ACTIVITIES]
ACTIVITY_WEIGHTS = [w for _, w in ACTIVITIES]


def lol_line(call):
    s = call.stats
    return "%-25.25s %-2u %-8.8s %s %s %3u %2u %2u %2u %2u %2u %2u\r\n" % (
        call.lol_alias, call.node, call.connection, hhmm24(call.logon), hhmm24(call.end),
        (call.end - call.logon) // 60, s["R"], s["P"], s["E"], s["F"], s["U"], s["D"])


def logon_record(call):
    return ("\r\n\x01n\x01h\x01m%-2d \x01n\x01m%-6u \x01w\x01h%-25.25s \x01m%-25.25s"
            "\x01n\x01m%s \x01h%-8.8s \x01n\x01m%3d" % (
                call.node, call.logon_number, call.user_alias, call.location,
                hhmm24(call.logon), call.connection, min(call.ltoday, 999)))


def write(root, rel, data):
    path = root / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def parse(argv):
    parser = argparse.ArgumentParser(description="Write one day of a Synchronet 3.x tree.")
    parser.add_argument("tree")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--date", default="2026-12-24", help="YYYY-MM-DD")
    parser.add_argument("--calls", type=int, default=200)
    parser.add_argument("--nodes", type=int, default=10)
    parser.add_argument("--clock", type=int, choices=[12, 24])
    args = parser.parse_args(argv)
    try:
        args.date = datetime.date.fromisoformat(args.date)
    except ValueError:
        parser.error("--date must be YYYY-MM-DD, not %r" % args.date)
    if args.calls < 1:
        parser.error("--calls must be 1 or more")
    if not 1 <= args.nodes <= 250:
        parser.error("--nodes must be from 1 to 250")
    if args.clock is None:
        args.clock = 12 if args.seed % 2 == 0 else 24
    return args


def main(argv):
    args = parse(argv)
    day = Day(args)
    day.run()
    first = day.calls[0]
    event = NodeLog()
    event.logline("!:", "Node %2d  %s%s   %s" % (1, timestr(args.date, max(0, first.start - 50),
                                                          args.clock), CRLF,
                                              "Ran system daily event"))
    in_file = sorted(day.calls, key=lambda c: (c.write_at, c.node))
    text = event.contents() + "".join(c.block for c in in_file)
    lol = "".join(lol_line(c) for c in in_file if c.lol_alias and c.stats)
    logged_on = [c for c in day.calls if c.logon_number and c.kind != "sysop"]
    logon_lst = "".join(logon_record(c) for c in sorted(logged_on, key=lambda c: c.logon))
    errors = "".join(entry for _, entry in sorted(day.errors, key=lambda e: e[0]))

    root = pathlib.Path(args.tree)
    stem = args.date.strftime("%m%d%y")
    for folder in ("node1", "exec", "text/menu", "data/logs"):
        (root / folder).mkdir(parents=True, exist_ok=True)
    write(root, "data/logs/%s.log" % stem, text.encode("cp437"))
    write(root, "data/logs/%s.lol" % stem, lol.encode("cp437"))
    write(root, "data/logon.lst", logon_lst.encode("cp437"))
    write(root, "data/error.log", errors.encode("cp437"))
    expected = {"seed": args.seed, "date": args.date.isoformat(), "calls": len(day.calls),
                "log": "data/logs/%s.log" % stem, "counts": day.counts, "untold": UNTOLD}
    write(root, "expected.json", (json.dumps(expected, indent=2) + "\n").encode("ascii"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
