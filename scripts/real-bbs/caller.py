"""One scripted call: the steps a caller takes, and the record of what it did.

Each step waits for the BBS's prompt, types, and notes in the call's record what
the caller saw happen (never what the BBS's logs say).
"""
import datetime
import re
import threading
import time

import xmodem
from telnet import Caller, Hangup, Timeout, until

SYSTEM_PASSWORD = "SYSPASS"  # ctrl/main.ini's password of a fresh tree
MAIN = r"\* Main \* [\d:]+ \[\d+\] [^\n]*?: "
FILES = r"\* File \* [\d:]+ \([\d]+\) [^\n]*?: "
LOGIN = r"Login: "
# The prompts a caller answers the same way wherever they come.
ANSWERS = {
    r"\[Hit a key\] ": "x",
    r"bulletin or \[\(Q\)uit\]: ": "Q",
    r"for new messages\? \[Yes\] No ": "N",
    r"messages to you\? \[Yes\] No ": "N",
    r"Read your (?:unread )?mail now\? \[(?:Yes\] No|No\] Yes) ": "N",
    r"Email your password to you\? \[No\] Yes ": "N",
}

# Events between concurrent calls: one waits at its menu until another has
# sent it a message, say.
_events: dict = {}
_events_lock = threading.Lock()


def event(name: str) -> threading.Event:
    with _events_lock:
        return _events.setdefault(name, threading.Event())


def now() -> str:
    return datetime.datetime.now().strftime("%H:%M:%S")


class Call:
    """A call in progress: its telnet session and its record."""

    def __init__(self, number: int, plan: dict, port: int, transcript_dir):
        self.plan = plan
        self.record = {"call": number, "caller": plan.get("caller", ""), "what": plan["what"],
                       "began": now(), "node": None, "did": {}, "ended": None, "end": None}
        self.transcript = open(transcript_dir / f"call{number:02d}.txt", "wb")
        self.port = port
        self.c = None

    def note(self, what: str, n: int = 1) -> None:
        self.record["did"][what] = self.record["did"].get(what, 0) + n

    def until(self, target: str, extra: dict | None = None, timeout: float = 40.0) -> str:
        answers = dict(ANSWERS)
        answers.update(extra or {})
        return until(self.c, target, answers, timeout)

    # -- connecting and logging on ---------------------------------------------------
    def connect(self) -> None:
        self.c = Caller(self.port, transcript=self.transcript)
        node = self.until(r"NODE: \d+")
        self.record["node"] = int(node.split()[-1])
        # The BBS's own clock, as its greeting shows it: "TIME: Sun Jan 03 2027 11:59 pm".
        shown = self.until(r"TIME: \w+ \w+ \d+ \d+ [\d:]+ [ap]m")
        when = datetime.datetime.strptime(shown[10:], "%b %d %Y %I:%M %p")
        self.record["bbs_began"] = when.strftime("%Y-%m-%d %H:%M")
        self.record["bbs_day"] = when.strftime("%Y-%m-%d")
        self.until(LOGIN)

    def logon(self, name: str, password: str, wrong: list | None = None, sysop: bool = False) -> bool:
        """Logs on after the wrong passwords given; with no right password, only tries those."""
        for bad in wrong or []:
            self.c.line(name)
            self.until(r"Password: ")
            self.c.line(bad)
            self.note("wrong_password")
            try:
                self.until(LOGIN, timeout=15)
            except Hangup:
                return False
        if not password:
            return True
        self.c.line(name)
        self.until(r"Password: ")
        self.c.line(password)
        if sysop:
            self.until(r"SY: ")
            self.c.line(SYSTEM_PASSWORD)
        self.await_main(logon=True)
        return True

    def await_main(self, logon: bool = False) -> None:
        """Answers the prompts on the way to the main menu; notes a logon's bulletins."""
        seen = {"bulletins": False}

        def bulletins(_text=None):
            seen["bulletins"] = True
            return "Q"

        answers = dict(ANSWERS)
        answers[r"bulletin or \[\(Q\)uit\]: "] = "Q"
        answers[r"Synchronet BullsEye!"] = ""
        text = None
        while True:
            # BullsEye's banner shows that the logon event ran.
            got = until(self.c, MAIN + r"|Synchronet BullsEye!", dict(ANSWERS), 60)
            if got.startswith("Synchronet BullsEye"):
                seen["bulletins"] = True
                continue
            text = got
            break
        if logon:
            self.note("logon")
            if seen["bulletins"]:
                self.note("logon_event_shown")
        return text

    # -- registering -----------------------------------------------------------------
    def register(self, user: dict, outcome: str = "completed", at: str = "") -> None:
        """Signs up; `outcome` "given up" leaves at prompt `at`, "refused" tries a taken name."""
        self.c.line("new")
        self.note("registration_begun")
        if user.get("sysop"):
            self.until(r"SY: ")
            self.c.line(SYSTEM_PASSWORD)
        self.until(r"detection\? ")
        self.c.line()
        self.until(r"BACKSPACE or DELETE-LEFT key: ")
        self.c.type("\x08")
        self.until(r"\(CP437\)\? ")
        self.c.line()
        if outcome == "given up" and at == "alias":
            self.until(r"alias: ")
            self.c.line()  # nothing typed: the BBS asks whether to go on
            self.until(r"Continue new user registration\? ")
            self.c.type("N")
            self.until(LOGIN)
            self.note("registration_given_up")
            return
        if outcome == "refused":
            for _ in range(3):
                self.until(r"alias: ")
                self.c.line(user["alias"])
                self.until(r"Continue new user registration\? ")
                self.c.type("Y")
            self.until(r"alias: ")
            self.c.line(user["alias"])
            self.until(r"Continue new user registration\? ")
            self.c.type("N")
            self.until(LOGIN)
            self.note("registration_refused")
            self.note("name_refused", 4)
            return
        self.until(r"alias: ")
        self.c.line(user["alias"])
        self.until(r"real name: ")
        self.c.line(user["alias"])
        self.until(r"call-sign: ")
        self.c.line(user["handle"])
        self.until(r"location \(e\.g\. city, state\): ")
        self.c.line(user["location"])
        self.until(r"\(MFX\): ")
        self.c.type(user["gender"])
        self.until(r"birthday \(MM/DD/YYYY\):")
        self.c.line(user["birthday"])
        self.until(r"user@domain\)\s*: ")
        self.c.line(user["email"])
        self.until(r"network mail address\? ")
        self.c.line()
        if outcome == "given up" and at == "correct":
            self.until(r"information correct\? ")
            self.c.type("N")
            self.until(r"Continue new user registration\? |alias: ")
            self.drop()
            self.note("registration_given_up")
            return
        self.until(r"information correct\? ")
        self.c.line()
        self.until(r"different password\? ", {r"Which, \(Q\)uit or \[1\]: ": "\r"})
        self.c.line()
        self.until(r"characters\): ")
        self.c.line(user["password"])
        self.until(r"for verification: ")
        self.c.line(user["password"])
        # A new user who is not the sysop writes feedback to the sysop before the
        # registration ends.
        answers = {r"Create Guest/Anonymous user account \(highly recommended\)\? ": "\r",
                   r"Which or \[Q\] to Quit: ": "Q",
                   r"Where did you hear about this BBS\?\r\n": "A friend\r"}
        got = self.until(MAIN + r"|Synchronet BullsEye!|Subject: |Guest account", answers, 90)
        while not re.match(MAIN, got):
            if got.startswith("Subject"):
                self.c.line("Hello from a new user")
                self.write_lines(["Hello, I just signed up."])
                self.note("feedback")
            elif got.startswith("Guest account"):
                self.note("guest_account_created")
            else:
                self.note("logon_event_shown")
            got = self.until(MAIN + r"|Synchronet BullsEye!|Subject: |Guest account", answers, 90)
        self.note("registration_completed")
        self.note("logon")

    # -- at the main menu ------------------------------------------------------------
    def write_lines(self, lines: list) -> None:
        self.until(r"Type /\? on a new line for menu\.")
        for text in lines:
            self.c.line(text)
        self.c.line("/s")

    def post(self, sub: int, subject: str, lines: list) -> None:
        self.c.line(str(sub))
        self.until(MAIN)
        self.c.type("P")
        self.until(r"Subject: ")
        self.c.line(subject)
        self.write_lines(lines)
        self.until(MAIN, {r"Post anonymously\? ": "N"})
        self.note("post")

    def email(self, to: str, subject: str, lines: list) -> None:
        self.c.type("E")
        self.until(r"E-mail: ")
        self.c.type("S")
        self.until(r"E-mail \(User name or number\): ")
        self.c.line(to)
        self.until(r"Subject: ", {r"\? \[Yes\] No ": "Y"})
        self.c.line(subject)
        self.write_lines(lines)
        self.until(r"E-mail: ")
        self.c.type("Q")
        self.until(MAIN)
        self.note("email_sent")

    def feedback(self, subject: str, lines: list) -> None:
        self.c.type("E")
        self.until(r"E-mail: ")
        self.c.type("F")
        self.until(r"Subject: ", {r"\? \[Yes\] No ": "Y"})
        self.c.line(subject)
        self.write_lines(lines)
        self.until(r"E-mail: ")
        self.c.type("Q")
        self.until(MAIN)
        self.note("feedback")

    def read_mail(self) -> None:
        self.c.type("E")
        self.until(r"E-mail: ")
        self.c.type("R")
        got = self.until(r"You have no mail waiting|Read mail[^\n]*: |E-mail: |\(\?=Menu\)[^\n]*: ")
        if "no mail" not in got:
            self.c.type("Q")
            self.until(r"E-mail: ", {r"\(\?=Menu\)[^\n]*: ": "Q"})
        else:
            self.until(r"E-mail: ")
        self.c.type("Q")
        self.until(MAIN)
        self.note("mail_read")

    def page_sysop(self) -> None:
        self.c.type("C")
        self.until(r"Chat: ")
        self.c.type("C")
        got = self.until(r"Paging|not available|Chat: ", timeout=30)
        self.note("page_sysop" if got.startswith("Paging") else "page_sysop_unavailable")
        self.c.type("\x03")
        if not re.match(MAIN, self.until(r"Chat: |" + MAIN, timeout=60)):
            self.c.type("Q")
            self.until(MAIN)

    def node_message(self, to_node: int, text: str) -> None:
        self.c.type("\x10")  # Ctrl-P
        self.until(r"\(V\)iew, or \[\(Q\)uit\]: ")
        self.c.type("M")
        self.until(r"User list, or All: ")
        self.c.line(str(to_node))
        self.until(r"Message: ")
        self.c.line(text)
        self.until(r"\(V\)iew, or \[\(Q\)uit\]: ")
        self.c.type("Q")
        self.until(MAIN)
        self.note("node_message")

    def external(self, section: int, program: int) -> None:
        """Runs program `program` of section `section`; notes it once its screen shows."""
        self.c.type("X")
        self.until(r"Which, \(Q\)uit or \[1\]: ")
        self.c.type(str(section))
        self.until(r"Which or \(Q\)uit: ")
        self.c.type(str(program))
        self.until(r"Synchronet BullsEye!", timeout=60)
        self.note("external_program")
        self.until(r"Which or \(Q\)uit: ", timeout=60)
        self.c.type("Q")
        self.until(r"Which, \(Q\)uit or \[1\]: ")
        self.c.type("Q")
        self.until(MAIN)

    def pause(self, seconds: float) -> None:
        """Sits at the prompt it is at, reading what the BBS sends (telnet's go-aheads too)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.c._receive(deadline)

    def begin_upload(self, name: str, description: str) -> None:
        """Asks to upload `name` by XMODEM to the file section's first directory; the
        BBS then waits for the blocks, the caller's screen in raw mode."""
        self.c.type("T")
        self.until(FILES)
        self.c.type("U")
        self.until(r"Filename: ")
        self.c.line(name)
        self.until(r"Upload '[^']*' to [^\n]*\? \[Yes\] No ")
        self.c.line()
        self.until(r"part of a set \(multiple files\)\? \[No\] Yes ")
        self.c.type("N")
        self.until(r"Enter a description now\.\r\n: ")
        self.c.line(description)
        self.until(r"Protocol, \(B\)atch or \(Q\)uit: ")
        self.c.type("X")
        self.until(r"Hang up after transfer\? \[Yes\] No ")
        self.c.type("N")
        self.until(r"transfer now \(Ctrl-X to abort\):\r\n")
        self.c.raw_mode, self.c.raw = True, bytearray(self.c.screen)
        self.c.screen = b""

    def end_transfer(self) -> None:
        self.c.raw_mode = False
        self.c.screen = bytes(self.c.raw)
        self.until(FILES, timeout=60)
        self.c.type("Q")
        self.until(MAIN)

    def upload(self, name: str, description: str, text: str) -> None:
        """Uploads a small file by XMODEM to the file section's first directory."""
        self.begin_upload(name, description)
        if xmodem.send(self.c, text.encode()):
            self.note("upload")
        self.end_transfer()

    def upload_cancelled(self, name: str, description: str) -> None:
        """Asks to upload a file, then cancels before its first block (XMODEM's CANs)."""
        self.begin_upload(name, description)
        if xmodem.cancel(self.c):
            self.note("upload_cancelled")
        self.end_transfer()

    # -- the sysop's user editor and the time bank -----------------------------------
    def edit_user(self, name: str, credits: str, minutes: int, level: int) -> None:
        """The sysop's ";UEDIT NAME": adds credits ("500K") and minutes, sets the level."""
        self.c.line(";UEDIT " + name)
        prompt = r"User edit \(\?=Menu\) \(\d+ of \d+\): "
        self.until(prompt, {r"SY: ": SYSTEM_PASSWORD + "\r"})
        self.c.type("+")
        self.until(r"Mega/Kilobytes, or \$\): ")
        self.c.line(credits)
        self.until(prompt)
        self.c.type("*")
        self.until(r"H = Hours\): ")
        self.c.line(str(minutes))
        shown = self.until(r"Minutes   : +\d+")
        self.until(prompt)
        self.c.type("M")
        self.until(r"Level: ")
        self.c.line(str(level))
        self.until(prompt)
        self.c.type("Q")
        self.until(MAIN)
        self.note("user_edited")
        self.record["user_edit"] = {"user": name, "credits_added": credits, "minutes_added": minutes,
                                    "bank_minutes_shown": int(shown.split()[-1]), "level": level}

    def time_bank(self, deposit: int, blocks: int) -> None:
        """The main menu's "M": deposits free minutes (where the system allows it), then
        converts 100k credit blocks at the rate the screen shows."""
        self.c.type("M")
        got = self.until(r"deposit in minute bank[^\n]*: |rate is \d+ minutes for 100k credits\.")
        bank = {}
        if got.startswith("deposit"):
            self.answer_number(deposit, got)
            self.note("minutes_deposited", deposit)
            bank["deposited"] = deposit
            got = self.until(r"rate is \d+ minutes for 100k credits\.")
        bank["rate"] = int(re.search(r"(\d+) minutes", got).group(1))
        bank["minutes_before"] = int(self.until(r"Minutes   : +\d+").split()[-1])
        self.answer_number(blocks, self.until(r"to convert to minutes \(\d+ Max\): "))
        self.until(MAIN)
        self.note("credits_converted", blocks)
        bank.update(blocks=blocks, credits=blocks * 102400, minutes=blocks * bank["rate"])
        self.record["time_bank"] = bank

    def answer_number(self, n: int, prompt: str) -> None:
        """Types `n` at a prompt that ends "(MAX Max): ": the BBS takes the number without
        Enter once another digit would pass MAX."""
        most = int(re.search(r"\((\d+) Max\)", prompt).group(1))
        assert 0 < n <= most, prompt
        self.c.type(str(n) if n * 10 > most else f"{n}\r")

    def sit_into_bank(self, seconds: float) -> None:
        """Stays at the main menu, then shows its prompt again: when the time left it shows
        is less than the minutes in the bank, the call is drawing on them."""
        self.pause(seconds)
        self.c.screen = b""
        self.c.line()
        left = re.search(r"(\d+):(\d+):(\d+)", self.until(MAIN)).groups()
        bank = self.record["time_bank"]
        in_bank = bank["minutes_before"] + bank["minutes"]  # "before" the conversion, after a deposit
        minutes_left = int(left[0]) * 60 + int(left[1])
        self.record["time_left_shown"] = ":".join(left)
        self.record["bank_minutes"] = in_bank
        if minutes_left < in_bank:
            self.note("drew_on_bank")

    def download(self, name: str) -> None:
        """Downloads a file of the file section's first directory by XMODEM."""
        self.c.type("T")
        self.until(FILES)
        self.c.type("D")
        self.until(r"Filespec[^\n]*: |File[^\n]*: ")
        self.c.line(name)
        self.until(r"Protocol[^\n]*: |\? \[Yes\] No ", {r"\(Q\)uit, \(N\)ext[^\n]*: ": "D"})
        self.c.type("X")
        self.until(r"Hang up after transfer\? \[Yes\] No ")
        self.c.type("N")
        self.until(r"transfer now \(Ctrl-X to abort\):\r\n")
        self.c.raw_mode, self.c.raw = True, bytearray(self.c.screen)
        self.c.screen = b""
        got = xmodem.receive(self.c)
        self.c.raw_mode = False
        self.c.screen = bytes(self.c.raw)
        if got is not None:
            self.note("download")
            self.record["downloaded_bytes"] = len(got.rstrip(b"\x1a"))
        self.until(FILES, timeout=60)
        self.c.type("Q")
        self.until(MAIN)

    def pause_before(self, seconds: float) -> None:
        """Waits before calling."""
        threading.Event().wait(seconds)

    def wait_event(self, name: str, timeout: float = 120) -> None:
        if not event(name).wait(timeout):
            raise Timeout(f"event {name} never came")

    def set_event(self, name: str) -> None:
        event(name).set()

    # -- ending ------------------------------------------------------------------------
    def logoff(self) -> None:
        self.c.type("O")
        self.until(r"Log ?off\? \[No\] Yes ")
        self.c.type("Y")
        # "Log off requested on Jan03'27 at 12:01 pm": the day the call ends on.
        shown = self.until(r"Log off requested on \w+'\d\d at [\d:]+ [ap]m")
        when = datetime.datetime.strptime(shown[21:], "%b%d'%y at %I:%M %p")
        self.record["bbs_day"] = when.strftime("%Y-%m-%d")
        self.record["bbs_ended"] = when.strftime("%Y-%m-%d %H:%M")
        try:  # the prompts of a log-off answered until the BBS hangs up
            self.until(r"(?!)", timeout=30)
        except Hangup:
            pass
        self.record["ended"], self.record["end"] = now(), "logoff"

    def hangup(self) -> None:
        self.drop()
        self.record["end"] = "hangup"

    def drop(self) -> None:
        self.c.drop()
        self.record["ended"] = self.record["ended"] or now()
        self.record["end"] = self.record["end"] or "hangup"

    def close(self) -> None:
        if self.c and not self.c.closed:
            self.c.drop()
        self.record["ended"] = self.record["ended"] or now()
        self.transcript.close()
