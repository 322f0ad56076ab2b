#!/usr/bin/env python3
"""Writes one day of a Synchronet BBS 3.x tree, as the BBS writes it on Linux.

    make-v3-day.py TREE [--seed N] [--date YYYY-MM-DD] [--calls 200] [--nodes 10]
                        [--clock 12|24] [--history-days 60]

The day is today unless --date names another, so the viewer opens on it.

The tree holds data/logs/MMDDYY.log and MMDDYY.lol, data/logon.lst,
data/error.log, ctrl/dsts.ini and ctrl/csts.tab (the BBS's counters of the day and a row
at each roll-over of the --history-days days before it, the same two of each node in its
folder node1/ ...), exec/ and text/menu/, and expected.json:
what happened that day, counted from the simulated events themselves (never
from the text written). Each node's lines go through a copy of the BBS's own
node-log writer (logline, log, logch and the error line), so the column
tracking, the 78-column wrap of key trails and the embedded line ends come out
as the BBS makes them. Every call's lines reach the day's log in one piece at
log-off, so the blocks follow the log-off times, and the day's first block is
a call that began before midnight.

Every text is one the BBS's source writes (SynchronetBBS/sbbs at 9e7bbc3092,
3.22a; release sbbs321e writes the same texts): its template below names the
file and line that writes it, in src/sbbs3 unless the path says otherwise.
The BBS is a stock one but for three settings: the event thread leaves the
new day to the first logon (sbbs.ini NO_NEWDAY_EVENTS, so that logon writes
the "!=" line), the logon module asks guests their name, e-mail and location
(modopts.ini guest_name, guest_email, guest_location), and accounts expire
when their time is up (SM_TIME_EXP). The same seed, date and options give the
same tree, byte for byte.

The clock is the sysop's 12/24-hour setting: 12 for even seeds and 24 for odd
ones unless --clock says otherwise. It changes the "@ " and "@-" times and the
long date-time strings; the logon lists always use 24-hour times.
"""

import argparse
import datetime
import json
import pathlib
import random
import struct
import sys

CRLF = "\r\n"
DAY_SECONDS = 24 * 60 * 60
WDAY = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]
MON = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
HOST = "vert"
GIT_BRANCH, GIT_HASH = "master", "4e1c7b9d2"
SYS_ID = "HARROW"

# --- What the BBS writes: each template and the line of the source that writes it. ---
# A call's first lines.
CONNECT = "%-6s  %s %s %02d %u            Node %3u"  # answer.cpp:117
CLIENT = "%s  %s [%s]"  # answer.cpp:122
IDENTITY = "Identity: %s"  # answer.cpp:125
RIP_REPLY = "RIPSCRIP%06u"  # answer.cpp:642: the terminal's reply from "RIPSCRIP" on
SEXPOTS = "%s connection detected at %u bps"  # answer.cpp:716
CALLER_ID = "CID: %s"  # answer.cpp:722
SFTP_LOGON = "(%04u)  %-25s  %s Logon"  # answer.cpp:452; the protocol is "SFTP" (answer.cpp:432)
RLOGIN_SIGNUP_CANCELED = "%s !New user registration canceled"  # answer.cpp:790
# Logging on.
UNKNOWN_USER = "Unknown User '%s'"  # login.cpp:77
FAILED_LOGIN_ID = "(%04u)  %-25s  FAILED Login-ID attempt"  # login.cpp:72
FAILED_PASSWORD = "(%04u)  %-25s  FAILED Password attempt"  # login.cpp:109
NODE_LOCK_REMOVED = "Removed Node Lock"  # logon.cpp:125
QWK_LOGON = "(%04u)  %-25s  QWK Network Connection"  # logon.cpp:347
LOGON = "(%04u)  %-25s  %sLogon %u - %u"  # logon.cpp:356
NEW_DAY = "New Day%s%s - Prev: %s "  # logon.cpp:546, from logonstats() (logon.cpp:355)
GUEST_NAME = "Guest: %s"  # exec/logon.js:89 (bbs.log_str: a line of three blanks)
GUEST_MORE = "  %s"  # exec/logon.js:103 (e-mail), exec/logon.js:118 (location)
USER_EVENT = "user event"  # xtrn_sec.cpp:1390
LOGON_EVENT_DOOR = "BullsEye! Bulletins"  # ctrl/xtrn.ini:26-32 (event=1), run by exec/logon.js:206
# Registering.
NU_BEGUN = "New user registration begun"  # newuser.cpp:41
NU_LOCKED = "New user locked node logon attempt"  # newuser.cpp:45
NU_CLOSED = "System is closed to new users"  # newuser.cpp:52
NUP_ATTEMPT = "NUP Attempted: '%s'"  # newuser.cpp:70
NUP_FAILED = "Failed all New User Password attempts"  # newuser.cpp:73
SAME_IP = "Warning: same IP address as user #%d %s"  # newuser.cpp:86-88
BAD_ALIAS = "Invalid or duplicate user real name or alias: '%s'"  # exec/load/user_info_prompts.js:299
BAD_BACKSPACE = "Unsupported backspace key received: %02Xh"  # exec/load/user_info_prompts.js:208
NU_NAMES = "New user: %s (real name: %s, handle: %s)"  # newuser.cpp:147
MAGIC_WORD = "failed magic word: '%s'"  # newuser.cpp:233
PW_VERIFICATION = "FAILED Password verification"  # newuser.cpp:215
PW_GIVEN_UP = "Couldn't figure out password."  # newuser.cpp:217
USER_CREATED = "Created user record #%u: %s"  # newuser.cpp:248
FEEDBACK_ABORTED = "Aborted feedback"  # newuser.cpp:278
NU_DETAILS = "%s <%s> %u %s from %s using %ux%u %s/%s via %s"  # exec/newuser.js:112, :123
NU_COMPLETED = "New user registration completed"  # newuser.cpp:302
NU_CANCELED = "New user registration canceled"  # exec/login.js:68, whenever newuser() fails
# The sysop.
SYSPASS_ECHOED = "%s #%u System password attempt: '%s'"  # con_hi.cpp:165
SYSPASS_FAILED = "System password verification failure"  # con_hi.cpp:168
READ_ALL_MAIL = "read all mail"  # readmail.cpp:187
CHANGED_INTO = "Changed into %s #%u"  # str.cpp:1426
PURGED = "Purged %s #%u"  # useredit.cpp:762, written by logentry("!*") (useredit.cpp:763)
LOGENTRY = "Node %2d  %s\r\n   %s"  # logfile.cpp:170
# Messages and mail.
POSTED = "posted to %s on %s %s"  # postmsg.cpp:342
POST_DUPE = "duplicate message post attempt in %s"  # postmsg.cpp:332
POST_REMOVED = "removed post from %s %s"  # readmsgs.cpp:937
MSG_MOVED = "moved message from %s %s to %s %s"  # writemsg.cpp:1942
READ_MAIL = "read %smail"  # readmail.cpp:189 ("un-read " for the logon's unread mail)
READ_SENT_MAIL = "read sent mail"  # readmail.cpp:185
EMAILED = "sent e-mail to %s #%d"  # email.cpp:313
FORWARDED = "forwarded mail to %s"  # writemsg.cpp:1653
NETMAIL = "sent NetMail to %s (%s)"  # netmail.cpp:356
NETMAIL_FILE = "sent NetMail file attachment to %s (%s)"  # netmail.cpp:353
INTERNET_MAIL = "sent Internet Mail to %s"  # netmail.cpp:1266
QWK_NETMAIL = "sent QWK NetMail to %s (%s)"  # netmail.cpp:1480
# Chat and node messages. The stock private-message module (ctrl/main.ini
# privatemsg, exec/privatemsg.js:158) sends a node message through
# bbs.put_node_message(), which logs the message as it is shown, Ctrl-A codes,
# bell and line ends included, on a line of three blanks; its telegrams go
# through system.put_telegram(), which logs nothing (exec/privatemsg.js:140).
PAGED_SYSOP = "paged sysop for chat"  # chat.cpp:638
PAGED_USER = "paged %s on node %d to private chat"  # chat.cpp:766
NODE_MSG = "%s message to %s on node %d:"  # js_bbs.cpp:3643-3646 ("sent")
ALL_NODES_MSG = "sent message to all nodes"  # js_bbs.cpp:3635-3636
NODE_MSG_FMT = ("\x07\x01_\x01w\x01hNode %2d: \x01U%s\x01u sent you a message:\r\n"
                "\x01w\x01h\x014%s\x01n\r\n")  # ctrl/text.dat:665 NodeMsgFmt, js_bbs.cpp:3610
ALL_NODES_MSG_FMT = ("\x07\x01_\x01w\x01hNode %2d: \x01U%s\x01u sent all nodes a message:\r\n"
                     "\x01w\x01h\x014%s\x01n\r\n")  # ctrl/text.dat:667 AllNodeMsgFmt
# Files. A transfer by protocol copies the protocol's DSZLOG lines into the
# log, each as a line of three blanks (download.cpp:175-183), before its result.
DSZLOG_SENT = "%c %7d %5u bps %6u cps %3u errors %5u %4u %s -1"  # sexyz.c:1115
DSZLOG_RECEIVED = "%c %6d %5u bps %4d cps %3u errors %5u %4u %s %d"  # sexyz.c:1467
UPLOADED = "uploaded %s (%d bytes) to %s %s"  # upload.cpp:178
NOT_RECEIVED = "attempted to upload %s to %s %s (Not received)"  # upload.cpp:49
FILE_REMOVED = "removed %s from %s %s"  # file.cpp:223
DOWNLOADED = "downloaded %s (%d bytes) from %s %s"  # download.cpp:42 (file list, batch, SFTP)
DOWNLOADED_PATH = "downloaded %s: %s (%s bytes)"  # download.cpp:434
FROM_DIR = "from %s %s"  # download.cpp:450: the description of a queued file sent alone
DOWNLOAD_ATTEMPT = "attempted to download %s (%s) from %s %s"  # download.cpp:333, logged at :344
NOT_DOWNLOADED = "Estimated Time: %s  Transfer Time: %s"  # download.cpp:77
ATTACHMENT_DOWNLOADED = "downloaded attached file: %s"  # getmsg.cpp:488-490
QWK_DOWNLOADED = "downloaded QWK packet"  # qwk.cpp:298
QWK_BAD_CONFERENCE = "Invalid conference number %u"  # qwk.cpp:743
REP_UPLOADED = "Uploaded REP packet"  # un_rep.cpp:177
REP_ATTEMPT = "Attempted to upload REP packet"  # un_rep.cpp:57, logged at :169
REP_WRONG_ID = "Incorrect QWK BBS ID"  # un_rep.cpp:170
QWK_POSTED = "posted QWK message on %s %s"  # un_rep.cpp:498
QWK_EMAILED = "sent QWK e-mail to %s #%d"  # un_rep.cpp:342
QWK_POST_DUPE = "duplicate message attempt in %s %s (%s)"  # qwktomsg.cpp:513
QWK_MAIL_DUPE = "duplicate e-mail attempt (%s)"  # qwktomsg.cpp:511
SMB_DUPE_HASH = "smb_addmsg duplicate TEXT_BODY: hash found in message #%u"  # src/smblib/smbadd.c:80
SMB_DUPE_CRC = "smb_addcrc duplicate message text CRC detected"  # src/smblib/smblib.c:1591
# Doors, credits and minutes.
EXECUTING = "Executing external %s: %s"  # xtrn_sec.cpp:1389
XTRN_HUNG_UP = "hung-up in external program"  # xtrn.cpp:1955
MODUSER_CREDITS = "Credit Adjustment: %s"  # xtrn_sec.cpp:1138-1147 ("$+" or "$-", with commas)
MODUSER_MINUTES = "Minute Adjustment: %s"  # xtrn_sec.cpp:1199 (with commas)
BANK_DEPOSIT = "Minute Bank Deposit"  # str.cpp:1340
CONVERSION = "Credit to Minute Conversion"  # str.cpp:1369
CREDITS_CONVERTED = "Credit Adjustment: %d"  # str.cpp:1372
MINUTES_ADDED = "Minute Adjustment: %u"  # str.cpp:1343, :1374
MINUTES_TAKEN = "Minute Adjustment: %d"  # logout.cpp:114
EXPIRED = "%s #%u Expired"  # data.cpp:248, written by logentry("!%") (data.cpp:249)
# How a call ends.
INACTIVE = "Maximum user input inactivity exceeded"  # getkey.cpp:153
INTERRUPTED = "Interrupted"  # getnode.cpp:163
OUT_OF_TIME = "Ran out of time"  # data.cpp:224
LOGOFF_HEAD = "%-6s  "  # logout.cpp:138
LOGOFF_FIELDS = ("T:%3u   R:%3u   P:%3u   E:%3u   F:%3u   U:%4s %u   D:%4s %u")  # logout.cpp:142-149
LOGOFF_SECONDS = "T:%3u sec"  # logout.cpp:151; logout.cpp:41 for a call that never logged on
CRASHED = "End of preexisting log entry (possible crash on %s)"  # main.cpp:3799-3801
# Errors: the node log's line and error.log's entry of errormsg().
NODE_ERROR = "%s!! ERROR%s %s %s%s"  # logfile.cpp:350
NODE_DAB_COLLISION = "NODE.DAB (node %d) COLLISION - Count: %d"  # getnode.cpp:82
ERROR_HEADER = "%.24s %s/%s %s"  # logfile.cpp:144
ERROR_DETAIL = ("%-4s " "Node %d <%s> " "!ERROR%s %s" "in %s line %u (%s) %s \"%s\" access=%d %s%s")
# main.cpp:250 ("term"), main.cpp:358 and :362 (the node and user), logfile.cpp:323-329
LOL = "%-25.25s %-2u %-8.8s %02u:%02u %02u:%02u %3u %2u %2u %2u %2u %2u %2u\r\n"  # logout.cpp:202
LAST_FEW_CALLERS = ("\r\n\x01n\x01h\x01m%-2d \x01n\x01m%-6u \x01w\x01h%-25.25s \x01m%-25.25s"
                    "\x01n\x01m%02u:%02u \x01h%-8.8s \x01n\x01m%3d")  # ctrl/text.dat LastFewCallersFmt

FIGURES = [
    "connection_14400_to_28800", "connection_14400", "connection_9600", "connection_2400",
    "modem_connection_established", "modem_connection_terminated", "modem_connection_ripscript",
    "modem_error", "user_logons", "logon_errors", "new_user_begins", "new_user_finishes",
    "new_user_fails", "sysop_enabling", "sysop_disabling", "sysop_security_error",
    "posted_message", "posting_error", "chat_function", "read_email", "deleted_email",
    "sent_email", "email_error", "upload", "removed_upload", "attempted_upload", "download",
    "attempted_download", "external_program", "gained_credits", "lost_credits", "gained_minutes",
    "lost_minutes", "read_text_file", "node_error", "auto_deleted_user", "user_hang_up",
    "user_inactive", "removed_message",
]
# No "@!", "E-", "*-" or "T-" line is written by 3.x.
UNTOLD = ["modem_error", "deleted_email", "read_text_file"]

SYSOP = (1, "Nightowl", "Pat Mallory", "Harrow, UK")
GUEST = (2, "Guest", "Guest", "")
QWK_NODE = (250, "CYBERDUN", "CYBERDUN", "QWK hub")  # a QWK network node calling in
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
TERMINALS = [(80, 24, "CP437", "ANSI"), (80, 25, "CP437", "ANSI"), (132, 37, "UTF-8", "ANSI"),
             (80, 24, "US-ASCII", "DUMB"), (40, 25, "CBM-ASCII", "PETSCII")]
GUESTS = [("Dave Lister", "dave@example.net", "Liverpool"), ("Kim Ode", "kim@example.org", "Reno, Nv"),
          ("Arne Holt", "arne@example.com", "Göteborg")]

SUBS = [  # group short name, sub short name, sub long name, internal code
    ("Local", "General", "General Chat", "local-general"),
    ("Local", "Debate", "Debate Club", "local-debate"),
    ("Local", "Games", "Door Games Talk", "local-games"),
    ("DOVE-Net", "General", "General Discussion", "dove-general"),
    ("DOVE-Net", "Sysops", "Synchronet Sysops", "dove-sysops"),
    ("DOVE-Net", "Programming", "Programming and Scripting", "dove-programming"),
    ("FidoNet", "FIDO-BBS", "BBS Discussion Echo", "fido-fido_bbs"),
]
FILES = [  # name, bytes
    ("lord409.zip", 412876), ("tw2002v3.zip", 1843221), ("pkz204g.exe", 202574),
    ("qwke-1.5.zip", 98304), ("ansiart-winter-pack-2026.zip", 3145728),
    ("Synchronet_BBS_Software_v3.22a_Linux_x86-64_Installer_and_Docs.tgz", 18734592),
    ("doom19s.zip", 2345678), ("syncterm-1.7-linux-x86_64.tar.gz", 2210113),
    ("The_Complete_Collection_of_FidoNet_Policy_Documents_1986-2026.zip", 775421),
    ("nodelist.z51", 531002),
]
DIRS = [  # library short name, directory short name, folder (ctrl/file.ini: ../data/dirs/<path>)
    ("Main", "BBS Related", "bbs"), ("Main", "Games", "games"), ("Main", "Utils", "util"),
    ("Main", "Graphics", "graphics"), ("Main", "Uploads", "uploads"),
    ("Main", "Communications", "comm"),
]
DOORS = ["Legend of the Red Dragon", "Trade Wars 2002", "Barren Realms Elite", "Usurper",
         "Synchronet Blackjack", "Global War", "Solar Realms Elite", "DoorMUD"]
NODE_TALK = ["hi, anybody up for a game of BRE?", "brb, coffee", "who broke the LORD door again",
             "happy holidays everyone!", "is the FidoNet feed back?", "thanks for the file",
             "see you in the teleconference", "anyone know a good QWK reader for Linux?"]
ALL_TALK = ["Hello", "System going down for backup at 23:30", "Merry Christmas all!",
            "New files in Main Uploads", "Who wants a rematch in Global War?"]
NETMAIL_TO = [("Bob Moore", "1:218/700"), ("Sue Lee", "2:250/1"), ("Rick Ames", "3:633/280.3"),
              ("Tim Hart", "1:103/705")]
INET_TO = ["friend@example.com", "jdoe@example.net", "sysop@example.org"]
QWK_TO = [("Wally", "VERT/CYBERDUN"), ("Gus", "VERT/SPARKS")]
MENU_KEYS = "MRQENFDXSUIGLP?*/;&1234567890"
# The errors a call can meet: source, line, function, action, object (None:
# the file's name), access (None: the record's length), errno, info.
LOADMSG_ERROR, LOGON_LST_ERROR, DOWNLOAD_ERROR = ERRORS = [
    ("getmsg.cpp", 64, "loadmsg", "locking", "/sbbs/data/subs/dove-general", -205, 11,
     "smb_lockmsghdr timeout locking header"),  # smblib.c:445
    ("logon.cpp", 384, "logon_process", "writing", "/sbbs/data/logon.lst", None, 28, None),
    ("download.cpp", 49, "downloadedfile", "updating file", None, 0, 0, None),
]
ERRNO = {11: "Resource temporarily unavailable", 28: "No space left on device"}


def clock_hhmm(seconds, clock):
    """tm_as_hhmm(): "22:05" in 24-hour mode, "10:05p" in 12-hour mode."""
    h, m = seconds // 3600 % 24, seconds // 60 % 60
    if clock == 24:
        return "%02d:%02d" % (h, m)
    return "%02d:%02d%c" % (h - 12 if h > 12 else 12 if h == 0 else h, m, "p" if h >= 12 else "a")


def hhmm24(seconds):
    return "%02d:%02d" % (seconds // 3600 % 24, seconds // 60 % 60)


def day_of(day, seconds):
    """The date of a moment given in seconds from the day's midnight."""
    return day + datetime.timedelta(days=seconds // DAY_SECONDS)


def weekday(day):
    return WDAY[(day.weekday() + 1) % 7]


def timestr(day, seconds, clock):
    """timestr() (date_str.c:352): the long date-time string."""
    day = day_of(day, seconds)
    h, m, s = seconds // 3600 % 24, seconds // 60 % 60, seconds % 60
    date = "%s %s %02d %4d" % (weekday(day), MON[day.month - 1], day.day, day.year)
    if clock == 24:
        return "%s %02d:%02d:%02d" % (date, h, m, s)
    return "%s %02d:%02d %s" % (date, h % 12 or 12, m, "pm" if h >= 12 else "am")


def ctime24(day, seconds):
    """The first 24 characters of ctime()."""
    day = day_of(day, seconds)
    return "%s %s %2d %02d:%02d:%02d %d" % (weekday(day), MON[day.month - 1], day.day,
                                            seconds // 3600 % 24, seconds // 60 % 60, seconds % 60,
                                            day.year)


def sectostr(seconds):
    """sectostr() (date_str.c:200)."""
    return "%02d:%02d:%02d" % (seconds // 3600, seconds % 3600 // 60, seconds % 60)


def commas(n):
    """ultoac() and u64toac(): a number with thousands separators."""
    return format(n, ",")


def byte_estimate(n, precision):
    """byte_estimate_to_str(n, ..., 1024, precision) (src/xpdev/genwrap.c:392)."""
    for limit, suffix in ((1 << 50, "P"), (1 << 40, "T"), (1 << 30, "G"), (1 << 20, "M")):
        if n >= limit:
            return "%1.*f%s" % (precision, n / limit, suffix)
    return "%1.*fK" % (precision, n / 1024)  # the unit, 1024, is the smallest divisor


class NodeLog:
    """A node's node.log, written the way logfile.cpp writes it."""

    def __init__(self):
        self.text, self.col = [], 1

    def logline(self, code, line):
        """logline() (logfile.cpp:209)."""
        if self.col != 1:
            self.text.append(CRLF)
        self.text.append("%-2.2s %s%s" % (code, line, CRLF))
        self.col = 1

    def log(self, line):
        """log() (logfile.cpp:177), which bbs.log_str() calls."""
        if self.col >= 78 or (self.col > 1 and 78 - self.col < len(line)):
            self.text.append(CRLF)
            self.col = 1
        if self.col == 1:
            self.text.append("   ")
            self.col = 4
        self.text.append(line)
        self.col = 1 if line.endswith("\n") else self.col + len(line)

    def logch(self, ch, comma):
        """logch() (logfile.cpp:255)."""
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

    def error(self, action, obj):
        """errormsg()'s line (logfile.cpp:349-357). Its repeat mark is known only once
        every node's errors are in time order: the line is left to fill in, and its
        place returned."""
        self.text.append(("" if self.col == 1 else CRLF, action, obj))
        self.col = 1
        return len(self.text) - 1

    def contents(self):
        return "".join(self.text)


class Call:
    """One connection: its node, its times and what was done in it."""

    def __init__(self, node, start, end):
        self.node, self.start, self.end = node, start, end
        self.logon = min(start + 15, end)
        self.answer = start  # answertime: reset in a registration (newuser.cpp:160, :287)
        self.kind = "user"
        self.user = None
        self.sexpots = None  # bps of a dial-up call through the SEXPOTS gateway
        self.rip = False
        self.crash = False
        self.forced = []
        self.outcome = None  # how a new user's registration ends
        self.logon_number = 0
        self.ltoday = 0
        self.lol_alias = None  # the alias of its logon-list line, if it has one
        self.in_logon_lst = False
        self.fast = False
        self.write_at = end
        self.log = None
        self.errors = []  # (when, site, object, access, place in the node log)
        self.ending = None
        self.clock = None  # the time of its last event told with a time
        self.counted_logon = False  # a logon dsts.ini's Logons counts
        self.registered = False  # a registration completed


class Day:
    def __init__(self, args):
        self.rng = random.Random(args.seed)
        self.day, self.clock, self.nodes = args.date, args.clock, args.nodes
        self.counts = {name: 0 for name in FIGURES}
        self.errors = []  # (seconds, error.log entry)
        self.next_user = 201 + self.rng.randint(0, 40)
        self.created = []  # (number, alias) of the users who registered
        self.new_index = 0
        self.online = {}  # alias: when that user's current call ends
        self.sysop_seen = False
        self.new_day_told = False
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
            if node == 1:  # node 1's first call began before midnight
                t = -rng.randint(240, 1500)
                spans[0] = -t + rng.randint(60, 1500)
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
        overnight = self.calls[0]
        for call in self.calls[1:]:
            roll = rng.random()
            call.kind = ("sysop" if roll < 0.04 else "newuser" if roll < 0.11 else "user")
            if call.kind != "sysop" and rng.random() < 0.10:
                call.sexpots = rng.choice([300, 1200, 2400, 4800, 9600, 12000, 14400, 16800,
                                           19200, 28800, 33600])
        users = [c for c in self.calls[1:] if c.kind == "user"]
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
        for kind in ("guest", "qwknet", "sftp"):  # calls of their own kinds, one a day each
            if len(users) > 8:
                call = rng.choice(users)
                call.kind, call.sexpots = kind, None
                users.remove(call)
        if len(users) > 4:
            rng.choice(users).rip = True
        rare = ["post_err", "removed_post", "move", "netmail", "forward", "removed_upload",
                "attempted_upload", "attempted_download", "transfer_hangup", "credits", "bank",
                "door_credits", "node_error", "node_error", "collision", "qwk", "qwk_bad",
                "inactive", "interrupted", "logon_fail", "all_nodes", "lost_minutes", "expired"]
        for what in rare:
            if users:
                rng.choice(users).forced.append(what)
        for rate in (2400, 9600, 14400, 28800):  # a dial-up call in every speed row
            if len(users) > 20:
                rng.choice(users).sexpots = rate
        overnight.kind, overnight.sexpots, overnight.crash = "user", None, False

    # --- one call --------------------------------------------------------------------------

    def run(self):
        self.plan()
        self.totallogons = 48000 + self.rng.randint(0, 9000)
        self.ltoday = {}
        for call in self.calls:  # in connect order: logon numbers follow it
            self.one_call(call)
        for call in self.calls:
            if call.crash:
                later = [c.start for c in self.calls if c.node == call.node and c.start > call.end]
                call.write_at = later[0] if later else min(call.end + 900, DAY_SECONDS - 1)
        self.settle_errors()

    def take_logon(self, call, alias):
        if call.logon < 0:  # the day before: yesterday's numbers
            call.logon_number, call.ltoday = self.totallogons, self.rng.randint(1, 3)
            return
        self.totallogons += 1
        self.ltoday[alias] = self.ltoday.get(alias, 0) + 1
        call.logon_number, call.ltoday = self.totallogons, self.ltoday[alias]

    def connect(self, log, call):
        rng = self.rng
        when = day_of(self.day, call.start)
        log.logline("@", CONNECT % (clock_hhmm(call.start, self.clock), weekday(when),
                                    MON[when.month - 1], when.day, when.year, call.node))
        self.counts["modem_connection_established"] += 1
        if call.sexpots:
            call.protocol = "Telnet"
            log.logline("@+", CLIENT % ("Telnet", "localhost", "127.0.0.1"))
            self.rip_reply(log, call)
            log.logline("@S", SEXPOTS % ("sexpots", call.sexpots))
            if rng.random() < 0.6:
                log.logline("@*", CALLER_ID % ("555%07d %s" % (rng.randint(0, 9999999),
                                                              rng.choice(["P", "O", "JOHN SMITH"]))))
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
        if call.kind == "sftp":
            call.protocol = "SSH"
        if call.rip:  # a RIP terminal answers the terminal detection
            call.protocol = "Telnet"
        call.connection = "SFTP" if call.kind == "sftp" else call.protocol
        if rng.random() < 0.15:
            ip = "2001:db8:%x:%x::%x" % (rng.randint(1, 0xffff), rng.randint(0, 0xffff),
                                         rng.randint(1, 0xfff))
            host = "host-%s.ipv6.example.net" % ip.replace(":", "-")
        else:
            net = rng.choice(["203.0.113", "198.51.100", "192.0.2"])
            ip = "%s.%d" % (net, rng.randint(1, 254))
            host = rng.choice(["c-%s.hsd1.example.net", "%s.dyn.example.com",
                               "pool-%s.fios.example.org", "<no name>"])
            host = host % ip.replace(".", "-") if "%s" in host else host
        log.logline("@+", CLIENT % (call.protocol, host, ip))
        if call.protocol == "Telnet" and rng.random() < 0.08:
            log.logline("@*", IDENTITY % rng.choice(["jdoe", "luser", "pi", "root"]))
        self.rip_reply(log, call)

    def rip_reply(self, log, call):
        """A RIP terminal's answer to the terminal detection."""
        if call.rip:
            log.logline("@R", RIP_REPLY % 15400)
            self.counts["modem_connection_ripscript"] += 1

    def keys(self, log, low=1, high=14):
        rng = self.rng
        for _ in range(rng.randint(low, high)):
            ch = rng.choice(MENU_KEYS)
            if rng.random() < 0.02:
                ch = chr(rng.choice([0xD8, 0xC4, 0xB0, 0xE1, 0x9A]))  # a high-bit key
            log.logch(ch, True)

    def new_day_line(self, log, call):
        """The first logon of the day finds yesterday's stats (logon.cpp:527-549)."""
        if self.new_day_told or call.logon < 0:
            return
        self.new_day_told = True
        today = self.day
        week = " and Week" if weekday(today) == "Sun" else ""
        month = " and Month" if today.day == 1 else ""
        log.logline("!=", NEW_DAY % (week, month, timestr(self.day, self.calls[0].logon, self.clock)))

    def logon_line(self, log, call, number, alias):
        call.fast = self.rng.random() < 0.05
        self.new_day_line(log, call)
        self.take_logon(call, alias)
        log.logline("++", LOGON % (number, alias, "Fast-" if call.fast else "", call.logon_number,
                                   call.ltoday))
        self.counts["user_logons"] += 1
        call.user_alias, call.user_number = alias, number
        call.in_logon_lst = call.logon >= 0 and number != SYSOP[0]
        # logonstats() counts the logon, but not the sysop's (logon.cpp:566, SM_SYSSTAT off)
        call.counted_logon = number != SYSOP[0]

    def logon_event(self, log, call):
        """logon.js runs the logon event but for a fast logon (exec/logon.js:176, :206)."""
        if call.fast:
            return
        log.logline("X-", EXECUTING % (USER_EVENT, LOGON_EVENT_DOOR))
        self.counts["external_program"] += 1

    def logon_failures(self, log, user):
        rng = self.rng
        number, alias = user[0], user[1]
        for _ in range(rng.choice([1, 1, 1, 2, 3])):
            log.logline("+!", rng.choice([
                FAILED_PASSWORD % (number, alias), FAILED_PASSWORD % (number, alias),
                UNKNOWN_USER % rng.choice([alias.lower(), alias[:4], "sysop"]),
                FAILED_LOGIN_ID % (0, rng.choice([alias.lower(), alias[:4], "sysop"]))]))
            self.counts["logon_errors"] += 1

    def one_call(self, call):
        log = call.log = NodeLog()
        stats = {"R": 0, "P": 0, "E": 0, "F": 0, "U": 0, "Ub": 0, "D": 0, "Db": 0}
        call.stats = stats
        if call.kind == "sysop" and self.online.get(SYSOP[1], -1) >= call.logon:
            call.kind = "user"  # the sysop is already on another node
        self.connect(log, call)
        if call.kind == "newuser":
            if not self.registration(log, call, stats):
                self.logoff(log, call, stats, logged_on=False)
                return
        elif call.kind == "sysop":
            if self.rng.random() < 0.3:
                self.logon_failures(log, SYSOP)
            self.logon_line(log, call, SYSOP[0], SYSOP[1])
            self.logon_event(log, call)
            self.online[SYSOP[1]] = call.end
            self.sysop_session(log, call, stats)
            self.logoff(log, call, stats, logged_on=True)
            return
        elif call.kind == "qwknet":
            self.qwk_network_call(log, call, stats)
            return
        elif call.kind == "sftp":
            self.sftp_call(log, call, stats)
            return
        elif call.kind == "guest":
            self.logon_line(log, call, GUEST[0], GUEST[1])
            name, email, place = self.rng.choice(GUESTS)
            log.log(GUEST_NAME % name)
            log.log(GUEST_MORE % email)
            log.log(GUEST_MORE % place)
            call.lol_alias, call.location = GUEST[1], place
            self.logon_event(log, call)
        else:
            call.user = self.pick_user(call)
            call.location = call.user[3]
            if "logon_fail" in call.forced or self.rng.random() < 0.05:
                self.logon_failures(log, call.user)
            self.logon_line(log, call, call.user[0], call.user[1])
            call.lol_alias = call.user[1]
            self.logon_event(log, call)
            if "node_error" in call.forced and self.rng.random() < 0.3:  # no logon.lst record
                call.forced.remove("node_error")
                self.node_error(log, call, LOGON_LST_ERROR, access=len(self.logon_record(call)))
                call.in_logon_lst = False
            if self.rng.random() < 0.2:
                log.logline("E", READ_MAIL % "un-read ")  # the logon's "read your mail now?"
                self.counts["read_email"] += 1
        self.session(log, call, stats)
        if call.crash:
            self.crash_tail(log, call)
        else:
            self.logoff(log, call, stats, logged_on=True)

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
        call.outcome = outcome
        if rng.random() < 0.15:
            log.logline("+!", UNKNOWN_USER % rng.choice(["newuser", "register"]))
            self.counts["logon_errors"] += 1
        alias = NEW_ALIASES[self.new_index % len(NEW_ALIASES)]
        name = NEW_NAMES[self.new_index % len(NEW_NAMES)]
        if self.new_index >= len(NEW_ALIASES):
            alias = "%s %d" % (alias, self.new_index // len(NEW_ALIASES) + 1)
        self.new_index += 1
        log.logline("N", NU_BEGUN)
        self.counts["new_user_begins"] += 1
        failing = None
        if outcome == "fail":
            failing = rng.choice(["nup", "closed", "locked", "magic", "password", "feedback",
                                  "prompts"])
        if failing == "locked":
            return self.registration_failed(log, call, [(("N!", NU_LOCKED))])
        if failing == "closed":
            return self.registration_failed(log, call, [(("N!", NU_CLOSED))])
        if failing == "nup":
            tries = [("N!", NUP_ATTEMPT % w) for w in ("letmein", "password", "newuser")]
            return self.registration_failed(log, call, tries + [("N!", NUP_FAILED)])
        if rng.random() < 0.2:
            other = rng.choice(USERS)
            log.logline("N!", SAME_IP % (other[0], other[1]))
        if outcome == "cancel":  # gave up at the first prompt
            return self.registration_failed(log, call, [])
        if failing == "prompts" or rng.random() < 0.15:  # the prompts module's warnings
            log.logline("N!", rng.choice([BAD_ALIAS % rng.choice(["Sysop", "Guest", alias]),
                                          BAD_BACKSPACE % rng.choice([0, 0x7F])]))
        if failing == "prompts":  # gave up at the prompts
            return self.registration_failed(log, call, [])
        terminal = rng.choice(TERMINALS)
        log.logline("N", NU_NAMES % (alias, name, alias.split()[0][:8]))
        call.answer = min(call.logon + rng.randint(60, 300), call.end)  # newuser.cpp:160
        if failing == "magic":
            word = rng.choice(["xyzzy", "plugh", "swordfish"])
            return self.registration_failed(log, call, [("N!", MAGIC_WORD % word)])
        if failing == "password":
            lines = [("N!", PW_VERIFICATION)] * 3 + [("N!", PW_GIVEN_UP)]
            return self.registration_failed(log, call, lines)
        number = self.next_user
        log.logline("", USER_CREATED % (number, alias))
        if failing == "feedback":  # gave up at the feedback to the sysop
            self.keys(log, 1, 5)
            return self.registration_failed(log, call, [("N!", FEEDBACK_ABORTED)])
        self.next_user += 1
        self.created.append((number, alias))
        if rng.random() < 0.8:  # the feedback to the sysop (newuser.cpp:270)
            log.logline("E+", EMAILED % (SYSOP[1], SYSOP[0]))
            self.counts["sent_email"] += 1
            stats["F"] += 1
        place = rng.choice(NEW_PLACES)
        log.log(NU_DETAILS % (name, "%s@example.net" % name.split()[0].lower(), rng.randint(16, 70),
                              rng.choice("MF"), place, terminal[0], terminal[1], terminal[2],
                              terminal[3], call.connection))
        log.logline("N+", NU_COMPLETED)
        self.counts["new_user_finishes"] += 1
        call.registered = True
        call.logon = min(max(call.logon, call.answer), call.end)
        self.logon_line(log, call, number, alias)
        call.lol_alias = alias
        call.location = place
        self.logon_event(log, call)
        return True

    def registration_failed(self, log, call, lines):
        for code, line in lines:
            log.logline(code, line)
        if call.outcome == "cancel":  # an unknown RLogin or SSH name's sign-up
            log.logline("N-", RLOGIN_SIGNUP_CANCELED % call.protocol)
        else:
            log.logline("N-", NU_CANCELED)
        self.counts["new_user_fails"] += 1
        return False

    def sysop_session(self, log, call, stats):
        rng = self.rng
        first = not self.sysop_seen
        self.sysop_seen = True
        if first or rng.random() < 0.5:
            log.logline("S-", NODE_LOCK_REMOVED)
            self.counts["sysop_disabling"] += 1
        self.keys(log)
        if first or rng.random() < 0.4:
            log.logline("S!", rng.choice([
                SYSPASS_FAILED, SYSPASS_ECHOED % (SYSOP[1], SYSOP[0], "hunter2")]))
            self.counts["sysop_security_error"] += 1
        self.keys(log)
        log.logline("S+", READ_ALL_MAIL)
        self.counts["sysop_enabling"] += 1
        self.keys(log)
        if rng.random() < 0.5:
            a, b = rng.sample(SUBS, 2)
            log.logline("M+", MSG_MOVED % (a[0], a[1], b[0], b[1]))
            self.keys(log)
        if first or rng.random() < 0.3:
            self.do_removed_post(log, call, stats)
            self.keys(log)
        if first or rng.random() < 0.3:  # the user editor's purge
            user = rng.choice(USERS)
            log.logline("!*", LOGENTRY % (call.node, timestr(self.day, self.moment(call),
                                                             self.clock), PURGED % (user[1], user[0])))
            self.counts["auto_deleted_user"] += 1
            self.keys(log)
        if rng.random() < 0.3:
            user = rng.choice(USERS)
            log.logline("S+", CHANGED_INTO % (user[1], user[0]))
            self.counts["sysop_enabling"] += 1
            call.lol_alias, call.location = user[1], user[3]
            self.keys(log)

    def moment(self, call):
        """A moment of the call after its logon and after the one given before."""
        first = call.logon if call.clock is None else call.clock
        call.clock = self.rng.randint(first, max(first, (first + call.end - 1) // 2))
        return call.clock

    def qwk_network_call(self, log, call, stats):
        """A QWK network node's call: its packets, and no logon event or logon.lst record."""
        rng = self.rng
        log.logline("++", QWK_LOGON % (QWK_NODE[0], QWK_NODE[1]))
        self.counts["user_logons"] += 1
        call.user_alias, call.user_number = QWK_NODE[1], QWK_NODE[0]
        call.lol_alias, call.location = QWK_NODE[1], QWK_NODE[3]
        self.dszlog_received(log, "%s.rep" % SYS_ID.lower(), rng.randint(2000, 60000))
        log.logline("U+", REP_UPLOADED)
        self.counts["upload"] += 1
        for _ in range(rng.randint(1, 6)):  # on the subs it is networked in (un_rep.cpp:403)
            sub = rng.choice([s for s in SUBS if s[0] == "DOVE-Net"])
            log.logline("P+", QWK_POSTED % (sub[0], sub[2]))
            self.counts["posted_message"] += 1
            stats["P"] += 1
        size = rng.randint(20000, 900000)
        self.dszlog_sent(log, "%s.qwk" % SYS_ID, size)
        log.logline("D-", QWK_DOWNLOADED)
        self.counts["download"] += 1
        stats["R"] += rng.randint(10, 400)
        self.logoff(log, call, stats, logged_on=True)

    def sftp_call(self, log, call, stats):
        """An SFTP session: its logon, the files it moved, its log-off."""
        rng = self.rng
        call.user = self.pick_user(call)
        number, alias = call.user[0], call.user[1]
        log.logline("++", SFTP_LOGON % (number, alias, "SFTP"))
        self.counts["user_logons"] += 1
        call.user_alias, call.user_number = alias, number
        call.lol_alias, call.location = alias, call.user[3]
        for _ in range(rng.randint(1, 3)):  # sftp.cpp:1331-1333
            name, size, lib, folder, _ = self.pick_file()
            if rng.random() < 0.25:
                log.logline("U+", UPLOADED % (name, size, lib, folder))
                self.counts["upload"] += 1
                stats["U"] += 1
                stats["Ub"] += size
            else:
                log.logline("D-", DOWNLOADED % (name, size, lib, folder))
                self.counts["download"] += 1
                stats["D"] += 1
                stats["Db"] += size
        self.logoff(log, call, stats, logged_on=True)

    def session(self, log, call, stats):
        rng = self.rng
        kinds = list(call.forced)
        for _ in range(rng.choice([0, 1, 1, 2, 2, 3, 3, 4, 5, 6, 8])):
            kinds.append(rng.choices(ACTIVITY_NAMES, ACTIVITY_WEIGHTS)[0])
        rng.shuffle(kinds)
        ending = None
        for kind in ("transfer_hangup", "inactive", "interrupted", "lost_minutes", "expired",
                     "door_hangup"):
            if kind in kinds:
                kinds.remove(kind)
                ending = ending or kind
        if call.crash:
            ending = "normal"
        elif ending is None:
            ending = rng.choices(["normal", "inactive", "interrupted", "out_of_time",
                                  "lost_minutes", "door_hangup"], [80, 8, 1, 3, 4, 4])[0]
        while "logon_fail" in kinds:
            kinds.remove("logon_fail")
        self.keys(log)
        for kind in kinds:
            getattr(self, "do_" + kind)(log, call, stats)
            self.keys(log, 0, 25 if rng.random() < 0.85 else 90)
        call.ending = ending
        if ending == "transfer_hangup":  # the caller hangs up in a download
            name, size, lib, folder, _ = self.pick_file()
            log.logline("X!", XTRN_HUNG_UP)
            self.counts["user_hang_up"] += 1
            sent = rng.randint(0, size // 2)
            self.dszlog_sent(log, name, sent, failed=True)
            log.logline("D!", DOWNLOAD_ATTEMPT % (name, commas(size), lib, folder))
            self.counts["attempted_download"] += 1
            seconds = rng.randint(10, 400)
            log.logline("", NOT_DOWNLOADED % (sectostr(size // 5000), sectostr(seconds)))
        elif ending == "door_hangup":  # a door's hang-up goes to hungup.log only
            log.logline("X-", EXECUTING % ("program", rng.choice(DOORS)))
            self.counts["external_program"] += 1
        elif ending == "inactive":
            log.logline("", INACTIVE)
            self.counts["user_inactive"] += 1
        elif ending == "interrupted":
            log.logline("", INTERRUPTED)
        elif ending in ("out_of_time", "expired"):
            log.logline("", OUT_OF_TIME)
            if ending == "expired":
                log.logline("!%", LOGENTRY % (call.node, timestr(self.day, call.end, self.clock),
                                              EXPIRED % (call.user_alias, call.user_number)))
                self.counts["auto_deleted_user"] += 1

    # --- activities: each writes its lines and counts what it did ---------------------------

    def do_read_msgs(self, log, call, stats):
        stats["R"] += self.rng.randint(1, 40)
        self.keys(log, 3, 30)
        if "node_error" in call.forced and self.rng.random() < 0.5:
            call.forced.remove("node_error")
            self.node_error(log, call, LOADMSG_ERROR)

    def do_read_mail(self, log, call, stats):
        log.logline("E", self.rng.choice([READ_MAIL % "", READ_MAIL % "", READ_SENT_MAIL]))
        self.counts["read_email"] += 1
        stats["R"] += self.rng.randint(0, 5)

    def do_post(self, log, call, stats):
        sub = self.rng.choice(SUBS)
        to = "All" if self.rng.random() < 0.75 else self.rng.choice(USERS)[1]
        log.logline("P+", POSTED % (to, sub[0], sub[2]))
        self.counts["posted_message"] += 1
        stats["P"] += 1

    def do_post_err(self, log, call, stats):
        log.logline("P!", POST_DUPE % self.rng.choice(SUBS)[3])
        self.counts["posting_error"] += 1

    def do_removed_post(self, log, call, stats):
        sub = self.rng.choice(SUBS)
        log.logline("P-", POST_REMOVED % (sub[0], sub[2]))
        self.counts["removed_message"] += 1

    def do_move(self, log, call, stats):
        a, b = self.rng.sample(SUBS, 2)
        log.logline("M+", MSG_MOVED % (a[0], a[1], b[0], b[1]))

    def do_send_mail(self, log, call, stats):
        if self.rng.random() < 0.3:
            to = SYSOP
            stats["F"] += 1
        else:
            to = self.rng.choice(USERS)
            stats["E"] += 1
        log.logline("E+", EMAILED % (to[1], to[0]))
        self.counts["sent_email"] += 1

    def do_forward(self, log, call, stats):
        log.logline("E+", FORWARDED % self.rng.choice(USERS)[1])
        self.counts["sent_email"] += 1

    def do_netmail(self, log, call, stats):
        rng = self.rng
        form = rng.randint(0, 3)
        if form == 0:
            log.logline("EN", NETMAIL % rng.choice(NETMAIL_TO))
        elif form == 1:
            log.logline("EN", NETMAIL_FILE % rng.choice(NETMAIL_TO))
        elif form == 2:
            log.logline("EN", INTERNET_MAIL % rng.choice(INET_TO))
        else:
            log.logline("EN", QWK_NETMAIL % rng.choice(QWK_TO))
        self.counts["sent_email"] += 1
        stats["E"] += 1

    def do_chat(self, log, call, stats):
        rng = self.rng
        other = rng.choice(USERS)
        node = rng.randint(1, max(1, self.nodes))
        form = rng.randint(0, 3)
        if form == 0:
            log.logline("C", PAGED_SYSOP)
        elif form == 1:
            log.logline("C", PAGED_USER % (other[1], node))
        elif form == 2:
            log.logline("C", NODE_MSG % ("sent", other[1], node))
            log.logline("", NODE_MSG_FMT % (call.node, call.user_alias, rng.choice(NODE_TALK)))
        else:
            self.do_all_nodes(log, call, stats)
            return
        self.counts["chat_function"] += 1

    def do_all_nodes(self, log, call, stats):
        log.logline("C", ALL_NODES_MSG)
        log.logline("", ALL_NODES_MSG_FMT % (call.node, call.user_alias, self.rng.choice(ALL_TALK)))
        self.counts["chat_function"] += 1

    def pick_file(self):
        name, size = self.rng.choice(FILES)
        lib, folder, path = self.rng.choice(DIRS)
        return name, size, lib, folder, "/sbbs/data/dirs/%s/%s" % (path, name)

    def dszlog_sent(self, log, name, size, failed=False):
        """The protocol's line for a file sent (sexyz.c:1115), copied by download.cpp:180."""
        rng = self.rng
        seconds = max(1, size // rng.randint(3000, 110000))
        log.logline("", DSZLOG_SENT % ("E" if failed else "z", size, 115200, max(1, size // seconds),
                                       rng.choice([0, 0, 0, 1, 3]) if not failed else 0, 0,
                                       rng.choice([1024, 8192]), name))

    def dszlog_received(self, log, name, size, failed=False):
        """The protocol's line for a file received (sexyz.c:1467)."""
        rng = self.rng
        seconds = max(1, size // rng.randint(3000, 110000))
        log.logline("", DSZLOG_RECEIVED % ("E" if failed else "Z", size, 115200, size // seconds,
                                           0, 0, 1024, name, -1))

    def do_upload(self, log, call, stats):
        name, size, lib, folder, _ = self.pick_file()
        self.dszlog_received(log, name, size)
        log.logline("U+", UPLOADED % (name, size, lib, folder))
        self.counts["upload"] += 1
        stats["U"] += 1
        stats["Ub"] += size

    def do_removed_upload(self, log, call, stats):
        name, _, lib, folder, _ = self.pick_file()
        log.logline("U-", FILE_REMOVED % (name, lib, folder))
        self.counts["removed_upload"] += 1

    def do_attempted_upload(self, log, call, stats):
        name, size, lib, folder, _ = self.pick_file()
        self.dszlog_received(log, name, self.rng.randint(0, size), failed=True)
        log.logline("U!", NOT_RECEIVED % (name, lib, folder))
        self.counts["attempted_upload"] += 1

    def do_download(self, log, call, stats):
        rng = self.rng
        name, size, lib, folder, path = self.pick_file()
        self.dszlog_sent(log, name, size)
        form = rng.random()
        if form < 0.12:  # a file attached to a message
            log.logline("D-", ATTACHMENT_DOWNLOADED % name)
        elif form < 0.35:  # a queue of one file: sent as a path with a description
            log.logline("D-", DOWNLOADED_PATH % (FROM_DIR % (lib, folder), path, commas(size)))
        else:
            log.logline("D-", DOWNLOADED % (name, size, lib, folder))
            if "node_error" in call.forced:
                call.forced.remove("node_error")
                self.node_error(log, call, DOWNLOAD_ERROR, obj=name)
        self.counts["download"] += 1
        stats["D"] += 1
        stats["Db"] += size

    def do_attempted_download(self, log, call, stats):
        name, size, lib, folder, _ = self.pick_file()
        self.dszlog_sent(log, name, self.rng.randint(0, size // 2), failed=True)
        log.logline("D!", DOWNLOAD_ATTEMPT % (name, commas(size), lib, folder))
        self.counts["attempted_download"] += 1
        log.logline("", NOT_DOWNLOADED % (sectostr(size // 5000), sectostr(self.rng.randint(5, 90))))

    def do_external(self, log, call, stats):
        rng = self.rng
        log.logline("X-", EXECUTING % ("program", rng.choice(DOORS)))
        self.counts["external_program"] += 1
        if rng.random() < 0.1:
            self.moduser(log)

    def do_door_credits(self, log, call, stats):
        log.logline("X-", EXECUTING % ("program", self.rng.choice(DOORS)))
        self.counts["external_program"] += 1
        self.moduser(log, credits=True)

    def moduser(self, log, credits=False):
        """A door's MODUSER.DAT read after it ends (xtrn_sec.cpp:1133-1202)."""
        rng = self.rng
        if credits or rng.random() < 0.5:
            mod = rng.choice([1000, 25000, 102400, -5000])
            sign = "-" if mod < 0 else ""
            log.logline("$-" if mod < 0 else "$+", MODUSER_CREDITS % (sign + commas(abs(mod))))
            self.counts["lost_credits" if mod < 0 else "gained_credits"] += 1
        if not credits or rng.random() < 0.3:
            log.logline("*+", MODUSER_MINUTES % commas(rng.choice([15, 60, 1000, 2500])))
            self.counts["gained_minutes"] += 1

    def do_credits(self, log, call, stats):
        """Credits for minutes at the minute bank (str.cpp:1363-1376)."""
        n = self.rng.randint(1, 3)
        log.logline("  ", CONVERSION)
        log.logline("$-", CREDITS_CONVERTED % -(n * 102400))
        self.counts["lost_credits"] += 1
        log.logline("*+", MINUTES_ADDED % (n * 10))
        self.counts["gained_minutes"] += 1

    def do_bank(self, log, call, stats):
        log.logline("  ", BANK_DEPOSIT)
        log.logline("*+", MINUTES_ADDED % (self.rng.randint(1, 6) * 10))
        self.counts["gained_minutes"] += 1

    def do_qwk(self, log, call, stats):
        rng = self.rng
        size = rng.randint(8000, 400000)
        self.dszlog_sent(log, "%s.qwk" % SYS_ID, size)
        log.logline("D-", QWK_DOWNLOADED)
        self.counts["download"] += 1
        if rng.random() < 0.4:
            log.logline("Q!", QWK_BAD_CONFERENCE % rng.randint(2000, 9999))
        if rng.random() < 0.6:
            self.keys(log, 1, 4)
            self.dszlog_received(log, "%s.rep" % SYS_ID.lower(), rng.randint(800, 9000))
            log.logline("U+", REP_UPLOADED)
            self.counts["upload"] += 1
            for _ in range(rng.randint(1, 3)):
                sub = rng.choice(SUBS)
                log.logline("P+", QWK_POSTED % (sub[0], sub[2]))
                self.counts["posted_message"] += 1
                stats["P"] += 1
            if rng.random() < 0.3:
                to = rng.choice(USERS)
                log.logline("E+", QWK_EMAILED % (to[1], to[0]))
                self.counts["sent_email"] += 1
                stats["E"] += 1

    def do_qwk_bad(self, log, call, stats):
        """A REP packet that goes wrong: another BBS's, or messages already there."""
        rng = self.rng
        self.dszlog_received(log, "%s.rep" % SYS_ID.lower(), rng.randint(800, 9000))
        if rng.random() < 0.5:
            log.logline("U!", REP_ATTEMPT)
            log.logline("", REP_WRONG_ID)
            self.counts["attempted_upload"] += 1
            return
        log.logline("U+", REP_UPLOADED)
        self.counts["upload"] += 1
        sub = rng.choice(SUBS)
        log.logline("P!", QWK_POST_DUPE % (sub[0], sub[2], SMB_DUPE_HASH % rng.randint(100, 9999)))
        self.counts["posting_error"] += 1
        log.logline("E!", QWK_MAIL_DUPE % SMB_DUPE_CRC)
        self.counts["email_error"] += 1

    def do_collision(self, log, call, stats):
        log.logline("!!", NODE_DAB_COLLISION % (self.rng.randint(1, self.nodes), self.rng.randint(2, 9)))
        self.counts["node_error"] += 1

    def do_node_error(self, log, call, stats):
        if "node_error" in call.forced:  # not yet written where it belongs: reading messages
            call.forced.remove("node_error")
            self.do_read_msgs(log, call, stats)
            self.node_error(log, call, LOADMSG_ERROR)

    def node_error(self, log, call, site, obj=None, access=None):
        """errormsg(): the node log's line now, the repeat mark and error.log later."""
        what = site[4] if site[4] is not None else obj
        when = self.moment(call)
        for i in range(2 if self.rng.random() < 0.3 else 1):  # tried again at once
            at = log.error(site[3], what)
            call.errors.append((when + i, site, what, site[5] if access is None else access, at))
            self.counts["node_error"] += 1

    def settle_errors(self):
        """The repeat marks of every node's errors, in time order: an error of the same
        line and function as the one before is a repeat (main.cpp:300-312), and a
        repeat within 12 hours of the error before it is only a warning, which
        error.log does not get (logfile.cpp:316-321, main.cpp:248)."""
        events = sorted(((when, call.node, at), site, what, access, call)
                        for call in self.calls for when, site, what, access, at in call.errors)
        last, repeat, lasttime = None, 0, None
        for (when, node, at), site, what, access, call in events:
            repeat = repeat + 1 if last == (site[1], site[2]) else 0
            last = (site[1], site[2])
            mark = "[x%u]" % (repeat + 1) if repeat else ""
            lead, action, _ = call.log.text[at]
            call.log.text[at] = NODE_ERROR % (lead, mark, action, what, CRLF)
            warning = repeat and lasttime is not None and when - lasttime < 12 * 60 * 60
            lasttime = when
            if warning:
                continue
            src, line, func, action, _, _, errno, info = site
            errno_info = "%d (%s) " % (errno, ERRNO[errno]) if errno and action != "checking" else ""
            detail = ERROR_DETAIL % ("term", node, call.user_alias, mark, errno_info, src, line, func,
                                     action, what, access, "info=" if info else "", info or "")
            self.errors.append((when, ERROR_HEADER % (ctime24(self.day, when), GIT_BRANCH, GIT_HASH,
                                                      HOST)
                                + CRLF + detail + CRLF + CRLF))

    # --- the end of a call ---------------------------------------------------------------

    def logoff(self, log, call, stats, logged_on):
        now = call.end
        if logged_on and call.ending == "lost_minutes":
            log.logline(">>", MINUTES_TAKEN % -self.rng.randint(5, 45))
            self.counts["lost_minutes"] += 1
        head = LOGOFF_HEAD % clock_hhmm(now, self.clock)
        if logged_on:
            tail = LOGOFF_FIELDS % (
                (now - call.logon) // 60, stats["R"], stats["P"], stats["E"], stats["F"],
                byte_estimate(stats["Ub"], 1 if stats["Ub"] > 1024 * 1024 else 0), stats["U"],
                byte_estimate(stats["Db"], 1 if stats["Db"] > 1024 * 1204 else 0), stats["D"])
        else:
            tail = LOGOFF_SECONDS % (now - call.answer)
        log.logline("@-", head + tail + CRLF)
        self.counts["modem_connection_terminated"] += 1

    def crash_tail(self, log, call):
        """What the next start of the node adds to a node.log left by a crash."""
        log.logline("X-", EXECUTING % ("program", self.rng.choice(DOORS)))
        self.counts["external_program"] += 1  # the node went down in the door
        log.log(CRLF)
        log.logline("L!", CRASHED % timestr(self.day, call.end, self.clock))
        log.log(CRLF)
        call.stats = None

    def logon_record(self, call):
        """logon.lst's record of a logon (logon.cpp:376-380)."""
        return LAST_FEW_CALLERS % (call.node, call.logon_number, call.user_alias, call.location,
                                   call.logon // 3600 % 24, call.logon // 60 % 60, call.connection,
                                   min(call.ltoday, 999))


ACTIVITIES = [  # activity, weight
    ("read_msgs", 22), ("read_mail", 9), ("post", 8), ("post_err", 0.5), ("removed_post", 0.6),
    ("move", 0.3), ("send_mail", 6), ("forward", 0.4), ("netmail", 1.5), ("chat", 5),
    ("all_nodes", 0.7), ("upload", 3), ("removed_upload", 0.4), ("attempted_upload", 0.7),
    ("download", 9), ("attempted_download", 1.2), ("external", 8), ("door_credits", 0.3),
    ("credits", 0.6), ("bank", 0.6), ("qwk", 2), ("qwk_bad", 0.3), ("collision", 0.2),
]
ACTIVITY_NAMES = [a for a, _ in ACTIVITIES]
ACTIVITY_WEIGHTS = [w for _, w in ACTIVITIES]


# --- the nodes as the day ends: ctrl/node.dab, data/user/name.dat -------------------------

NODE_T = struct.Struct("<BBBHHHHI")  # nodedefs.h node_t: status, errors, action, useron, connection,
#                                      misc, aux, extaux; packed, 15 bytes (SIZEOF_NODE_T)
NODE_WFC, NODE_LOGON, NODE_INUSE, NODE_QUIET, NODE_OFFLINE = 0, 1, 3, 4, 5  # enum node_status
NODE_LOCK, NODE_DOWN = 1 << 1, 1 << 9  # nodedefs.h, node.misc
STATUS_TEXT = {  # userdat.c node_vstatus, the default texts (:1660-1686)
    NODE_WFC: "Waiting for connection", NODE_LOGON: "At login prompt", NODE_INUSE: "In use",
    NODE_QUIET: "In use (quietly)", NODE_OFFLINE: "Offline"}
CONNECTION = {  # nodedefs.h NODE_CONNECTION_*, userdat.c node_connection_desc (:1610-1637)
    "Telnet": (0xFFFF, "via telnet"), "SSH": (0xFFFD, "via ssh"), "RLogin": (0xFFFE, "via rlogin")}
NODE_MAIN, NODE_RMSG, NODE_RMAL, NODE_XTRN, NODE_DLNG, NODE_LFIL, NODE_CHAT = 0, 1, 2, 8, 11, 14, 19
ACTION_TEXT = {  # userdat.c node_activity, the default texts (:1692-1822)
    NODE_MAIN: "at main menu", NODE_RMSG: "reading messages", NODE_RMAL: "reading mail",
    NODE_DLNG: "downloading", NODE_LFIL: "listing files", NODE_CHAT: "in chat section"}
RUNNING = "running %s"  # userdat.c:1757, NodeActivityRunningXtrn's default and the program's name
DOWNLOAD_ETA = " ETA %02d:%02d %s"  # userdat.c:1861-1876 (nodestatus), aux: minutes after midnight
XTRN_CODES = ["LORD", "TW2002", "BRE", "USURPER", "SBJ", "GLOBALW", "SRE", "DOORMUD"]  # DOORS' codes
NAME_RECORD = 25  # LEN_ALIAS, padded with ETX, then CR LF (userdat.c putusername, dat_rec.c putrec)


def download_eta(minutes):
    hours = minutes // 60
    hour = 12 if hours == 0 else hours - 12 if hours > 12 else hours
    return DOWNLOAD_ETA % (hour, minutes % 60, "pm" if hours >= 12 else "am")


def name_dat(day):
    """Every user's alias by number; a number no user of the day's has is a member
    seen on other days ("Member N"), every ninth of them deleted (all ETX)."""
    known = {n: a for n, a, *_ in [SYSOP, GUEST, QWK_NODE] + USERS}
    known.update({n: a for n, a in day.created if n not in known})
    out = bytearray()
    for number in range(1, max(known) + 1):
        alias = known.get(number, "" if number % 9 == 0 else "Member %d" % number)
        field = alias.encode("cp437")[:NAME_RECORD]
        out += field + b"\x03" * (NAME_RECORD - len(field)) + b"\r\n"
    return bytes(out)


def end_of_day_nodes(day, seed):
    """Each node as node.dab holds it at 23:59:59: a few calls in progress (begun after
    the node's last call of the day ended, not yet in the log), one node at the logon
    prompt, one locked waiting node and one taken offline; every other node waits for a
    call, its useron left as its last caller's (the BBS does not clear it)."""
    rng = random.Random(seed * 7919 + 41)  # apart from the day's, so the log is as before
    last = {}
    for call in day.calls:
        if call.end >= last.get(call.node, (-DAY_SECONDS, None))[0]:
            last[call.node] = (call.end, call)
    free = [n for n in range(1, day.nodes + 1) if last.get(n, (0,))[0] <= DAY_SECONDS - 600]
    rng.shuffle(free)
    busy = sorted(free[:min(3, max(1, day.nodes // 3))])
    rest = [n for n in range(1, day.nodes + 1) if n not in busy]
    users = rng.sample(USERS, len(busy))
    records, expected, status_ini = [], [], {}
    for node in range(1, day.nodes + 1):
        stale = last[node][1].user_number if node in last and getattr(last[node][1], "user_number", None) else 0
        status, action, useron, conn, misc, aux = NODE_WFC, NODE_MAIN, stale, 0, 0, 0
        view = {"user": None, "action": None, "connection": None}
        if node in busy:
            number, alias = users[busy.index(node)][:2]
            status = NODE_QUIET if rng.random() < 0.2 else NODE_INUSE
            action = rng.choice([NODE_MAIN, NODE_RMSG, NODE_RMAL, NODE_XTRN, NODE_DLNG, NODE_LFIL, NODE_CHAT])
            protocol = rng.choice(["Telnet", "Telnet", "Telnet", "SSH", "RLogin"])
            useron, conn = number, CONNECTION[protocol][0]
            text = ACTION_TEXT.get(action)
            if action == NODE_XTRN:
                door = rng.randrange(len(DOORS))
                aux = door + 1  # the program's number (putnode.cpp:100-101: aux - 1 is its index)
                status_ini[node] = XTRN_CODES[door]
                text = RUNNING % DOORS[door]
            elif action == NODE_DLNG:
                aux = rng.randint(1, 45)  # the ETA, just past midnight
                text += download_eta(aux)
            if node == busy[-1] and len(busy) > 1:
                misc |= NODE_DOWN  # the sysop takes it down when the caller leaves
            view = {"user": alias, "action": text, "connection": CONNECTION[protocol][1]}
        elif len(rest) > 1 and node == rest[0]:
            status, conn = NODE_LOGON, CONNECTION["Telnet"][0]
            view["connection"] = CONNECTION["Telnet"][1]
        elif len(rest) > 3 and node == rest[-1]:
            status = NODE_OFFLINE
        elif len(rest) > 3 and node == rest[-2]:
            misc |= NODE_LOCK
        records.append(NODE_T.pack(status, 0, action, useron, conn, misc, aux, 0))
        flags = [name for bit, name in ((NODE_LOCK, "locked"), (NODE_DOWN, "down")) if misc & bit]
        expected.append({"node": node, "status_code": status, "status": STATUS_TEXT[status],
                         "action_code": action, "action": view["action"], "user_number": useron,
                         "user": view["user"], "connection": view["connection"], "errors": 0,
                         "flags": flags, "problem": None})
    return b"".join(records), expected, status_ini


def status_ini(node, code, record):
    """A node's status.ini as putnode.cpp:88-117 writes it (iniSetUInteger, iniSetHexInt)."""
    status, errors, action, useron, conn, misc, aux, extaux = NODE_T.unpack(record)
    hexint = lambda v: "0" if v == 0 else "%u" % v if v < 10 else "0x%x" % v  # ini_file.c:779-790
    keys = [("status", status), ("errors", errors), ("action", action), ("useron", useron),
            ("conn", hexint(conn)), ("misc", hexint(misc)), ("aux", aux), ("extaux", extaux),
            ("xtrn", code)]
    return "".join("%s=%s\n" % kv for kv in keys)


def xtrn_ini():
    """ctrl/xtrn.ini's programs, in the order cfg->xtrn holds them (scfglib2.c:455)."""
    return "".join("[prog:GAMES:%s]\n\tname=%s\n\tars=\n\ttype=0\n\n" % (code, name)
                   for code, name in zip(XTRN_CODES, DOORS))


def write_nodes(root, day, args):
    dab, expected, in_xtrn = end_of_day_nodes(day, args.seed)
    write(root, "ctrl/node.dab", dab)
    write(root, "ctrl/xtrn.ini", xtrn_ini().encode("cp437"))
    write(root, "data/user/name.dat", name_dat(day))
    for node, code in in_xtrn.items():
        record = dab[(node - 1) * NODE_T.size:node * NODE_T.size]
        write(root, "node%d/status.ini" % node, status_ini(node, code, record).encode("ascii"))
    return expected


def lol_line(call):
    s = call.stats
    return LOL % (call.lol_alias, call.node, call.connection, call.logon // 3600 % 24,
                  call.logon // 60 % 60, call.end // 3600 % 24, call.end // 60 % 60,
                  (call.end - call.logon) // 60, s["R"], s["P"], s["E"], s["F"], s["U"], s["D"])


# --- The BBS's counters: ctrl/dsts.ini and ctrl/csts.tab (src/sbbs3/getstats.c). ---
STATS_KEYS = ["Logons", "Timeon", "Uploads", "UploadB", "Dnloads", "DnloadB", "Posts", "Email",
              "Feedback", "NewUsers"]  # getstats.c:31-43, csts.tab's columns (sbbsdefs.h:1058)
STATS_JSON = ["logons", "timeon", "uploads", "upload_bytes", "downloads", "download_bytes",
              "posts", "email", "feedback", "new_users"]
BYTE_KEYS = ("UploadB", "DnloadB")
CSTATS_RECORD = 128  # LEN_CSTATS_RECORD, sbbsdefs.h:1057


def byte_count(n):
    """byte_count_to_str() (src/xpdev/genwrap.c:370): exact, a suffix where it divides."""
    for power, suffix in ((5, "P"), (4, "T"), (3, "G"), (2, "M"), (1, "K")):
        if n and n % (1024 ** power) == 0:
            return "%g%s" % (n / 1024 ** power, suffix)
    return "%d" % n


def stats_date(day):
    """iniSetDateTime() without the time (src/xpdev/ini_file.c:883): "Jan  3 2027"."""
    return "%s %2d %4d" % (MON[day.month - 1], day.day, day.year)


def dsts_ini(day, today, total, written):
    """fwrite_dstats() (getstats.c): the root's Date and LastWrite, [Today] and [Total] with
    tab-indented keys (ini_style: key_prefix "\t"), byte counts by iniSetBytes, LF line ends."""
    lines = ["Date=%s" % stats_date(day), "LastWrite=%s by logonstats" % written,
             "PrevLastWrite=%s by logonstats" % written, ""]
    for section, figures in (("Today", today), ("Total", total)):
        lines.append("[%s]" % section)
        for key in STATS_KEYS:
            value = figures[key]
            lines.append("\t%s=%s" % (key, byte_count(value) if key in BYTE_KEYS and value else value))
        lines.append("")
    return "\n".join(lines[:-1]) + "\n"


def csts_record(fields):
    """fwrite_cstats() (getstats.c): the fields each followed by a tab, padded with tabs to
    LEN_CSTATS_RECORD - 1 bytes, then a line feed."""
    text = "".join("%s\t" % f for f in fields)
    return text + "\t" * (CSTATS_RECORD - 1 - len(text)) + "\n"


def bbs_today(day, calls, node=None):
    """dsts.ini's Today as the BBS leaves it at the day's end. The first logon of the day rolls
    over (NO_NEWDAY_EVENTS: logonstats(), logon.cpp:520-590); a call that ended before that is
    in the day before's row. Logons are counted at the logon (the sysop's not); time on,
    posts, e-mail, feedback and transfers by the call (exact bytes, inc_*_stats)."""
    logons = [c for c in calls if c.counted_logon and c.logon >= 0]
    rollover = min((c.logon for c in logons), default=0)
    f = dict.fromkeys(STATS_KEYS, 0)
    for c in calls:
        if node is not None and c.node != node:
            continue
        if c.counted_logon and c.logon >= rollover:
            f["Logons"] += 1
        if c.registered and c.logon >= rollover:
            f["NewUsers"] += 1
        if c.stats is None or c.end < rollover or not getattr(c, "user_alias", None):
            continue
        s = c.stats
        f["Timeon"] += (c.end - c.logon) // 60
        for key, stat in (("Posts", "P"), ("Email", "E"), ("Feedback", "F"), ("Uploads", "U"),
                          ("UploadB", "Ub"), ("Dnloads", "D"), ("DnloadB", "Db")):
            f[key] += s[stat]
    return f


def history_rows(day, days, rng):
    """csts.tab's rows of the `days` days before `day`: a row at each roll-over, dated the day
    it rolled over, holding the figures since the roll-over before (the day before it, or
    several where the BBS was down). The first is the row of zeros of the BBS's first start."""
    rows = []
    start = day - datetime.timedelta(days=days)
    rows.append((start, dict.fromkeys(STATS_KEYS, 0)))
    pending = dict.fromkeys(STATS_KEYS, 0)
    for k in range(days):
        of = start + datetime.timedelta(days=k)
        growth = 1 + 2 * k / max(days, 1)
        busy = 1.5 if of.weekday() >= 5 else 1.0
        logons = max(0, int(rng.gauss(40 * growth * busy, 8)))
        fig = {"Logons": logons, "Timeon": logons * rng.randint(12, 30),
               "Uploads": rng.randint(0, logons // 8 + 1), "Dnloads": rng.randint(0, logons // 2 + 1),
               "Posts": rng.randint(0, logons // 3 + 1), "Email": rng.randint(0, logons // 5 + 1),
               "Feedback": rng.randint(0, 2), "NewUsers": rng.randint(0, 3)}
        fig["UploadB"] = fig["Uploads"] * rng.randint(20000, 900000)
        fig["DnloadB"] = fig["Dnloads"] * rng.randint(20000, 2000000)
        for key in STATS_KEYS:
            pending[key] += fig[key]
        down = k + 1 < days and rng.random() < 0.01  # the BBS down: no roll-over that night
        if not down:
            rows.append((of + datetime.timedelta(days=1), pending))
            pending = dict.fromkeys(STATS_KEYS, 0)
    return rows


def csts_tab(rows):
    text = csts_record(["Date"] + STATS_KEYS)
    for date, fig in rows:
        text += csts_record([date.strftime("%Y%m%d")] + [fig[key] for key in STATS_KEYS])
    return text


def split_rows(rows, nodes, rng):
    """Each node's share of the BBS's rows, for the node folders' own csts.tab."""
    shares = [[] for _ in range(nodes)]
    for date, fig in rows:
        parts = [dict.fromkeys(STATS_KEYS, 0) for _ in range(nodes)]
        for key in STATS_KEYS:
            left = fig[key]
            for n in range(nodes - 1):
                take = rng.randint(0, left // max(1, nodes - n - 1)) if left else 0
                parts[n][key], left = take, left - take
            parts[-1][key] = left
        for n in range(nodes):
            shares[n].append((date, parts[n]))
    return shares


def write_bbs_stats(root, day, calls, nodes, days, seed):
    """ctrl/dsts.ini and ctrl/csts.tab, and each node folder's own; what they hold for
    expected.json: today's counters and the history's rows by the day they are of."""
    rng = random.Random(seed * 7919 + 17)
    rows = history_rows(day, days, rng) if days else []
    today = bbs_today(day, calls)
    written = ctime24(day, 23 * 3600 + 59 * 60)
    total = dict.fromkeys(STATS_KEYS, 0)
    for _, fig in rows:
        for key in STATS_KEYS:
            total[key] += fig[key]
    for key in STATS_KEYS:
        total[key] += today[key]
    write(root, "ctrl/dsts.ini", dsts_ini(day, today, total, written).encode("ascii"))
    write(root, "ctrl/csts.tab", csts_tab(rows).encode("ascii"))
    for node, share in enumerate(split_rows(rows, nodes, rng), start=1):
        node_today = bbs_today(day, calls, node)
        node_total = dict.fromkeys(STATS_KEYS, 0)
        for _, fig in share:
            for key in STATS_KEYS:
                node_total[key] += fig[key]
        write(root, "node%d/dsts.ini" % node, dsts_ini(day, node_today, node_total, written).encode("ascii"))
        write(root, "node%d/csts.tab" % node, csts_tab(share).encode("ascii"))
    as_json = lambda fig: {j: fig[k] for k, j in zip(STATS_KEYS, STATS_JSON)}
    history = [dict(date=(d - datetime.timedelta(days=1)).isoformat(), **as_json(f)) for d, f in rows]
    return as_json(today), history


def write(root, rel, data):
    path = root / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def parse(argv):
    parser = argparse.ArgumentParser(description="Write one day of a Synchronet 3.x tree.")
    parser.add_argument("tree")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--date", help="the day, YYYY-MM-DD (default: today)")
    parser.add_argument("--calls", type=int, default=200)
    parser.add_argument("--nodes", type=int, default=10)
    parser.add_argument("--clock", type=int, choices=[12, 24])
    parser.add_argument("--history-days", type=int, default=60,
                        help="the days of ctrl/csts.tab before the day (0: the file has its header only)")
    args = parser.parse_args(argv)
    try:
        args.date = datetime.date.fromisoformat(args.date) if args.date else datetime.date.today()
    except ValueError:
        parser.error("--date must be YYYY-MM-DD, not %r" % args.date)
    if args.calls < 1:
        parser.error("--calls must be 1 or more")
    if not 1 <= args.nodes <= 250:
        parser.error("--nodes must be from 1 to 250")
    if args.history_days < 0:
        parser.error("--history-days must be 0 or more")
    if args.clock is None:
        args.clock = 12 if args.seed % 2 == 0 else 24
    return args


def main(argv):
    args = parse(argv)
    day = Day(args)
    day.run()
    # catsyslog() appends a call to the log of its log-off's day (main.cpp:4440-4443);
    # logofflist() writes its line to the logon list of its logon's day (logout.cpp:194-197).
    in_file = sorted(day.calls, key=lambda c: (c.write_at, c.node))
    text = "".join(c.log.contents() for c in in_file)
    lol = "".join(lol_line(c) for c in in_file if c.lol_alias and c.stats and c.logon >= 0)
    logged_on = [c for c in day.calls if c.in_logon_lst]
    logon_lst = "".join(day.logon_record(c) for c in sorted(logged_on, key=lambda c: c.logon))
    errors = "".join(entry for _, entry in sorted(day.errors, key=lambda e: e[0]))

    root = pathlib.Path(args.tree)
    stem = args.date.strftime("%m%d%y")
    for folder in ("node1", "exec", "text/menu", "data/logs"):
        (root / folder).mkdir(parents=True, exist_ok=True)
    write(root, "data/logs/%s.log" % stem, text.encode("cp437"))
    write(root, "data/logs/%s.lol" % stem, lol.encode("cp437"))
    write(root, "data/logon.lst", logon_lst.encode("cp437"))
    write(root, "data/error.log", errors.encode("cp437"))
    bbs_counters, history = write_bbs_stats(root, args.date, day.calls, args.nodes, args.history_days,
                                            args.seed)
    nodes = write_nodes(root, day, args)
    expected = {"seed": args.seed, "date": args.date.isoformat(), "calls": len(day.calls),
                "log": "data/logs/%s.log" % stem, "counts": day.counts, "untold": UNTOLD,
                "bbs_counters": bbs_counters, "history": history, "nodes": nodes}
    write(root, "expected.json", (json.dumps(expected, indent=2) + "\n").encode("ascii"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
