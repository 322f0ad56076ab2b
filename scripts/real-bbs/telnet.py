"""A telnet caller for the BBS: answers TTYPE and NAWS, waits for texts, types keys."""
import re
import socket
import time

IAC, DONT, DO, WONT, WILL, SB, SE = 255, 254, 253, 252, 251, 250, 240
ECHO, SGA, TTYPE, NAWS, BINARY = 1, 3, 24, 31, 0
ANSI_CODE = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]|\x1b[()][0-9A-Za-z]|\x1b.")


class Hangup(Exception):
    """The BBS closed the connection."""


class Timeout(Exception):
    """A text the caller waited for did not come."""


class Caller:
    def __init__(self, port: int, terminal: str = "ansi", cols: int = 80, rows: int = 24,
                 transcript=None):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=10)
        self.terminal, self.cols, self.rows = terminal, cols, rows
        self.screen = b""  # what arrived since the last wait matched, codes stripped
        self.transcript = transcript
        self.closed = False
        self.raw_mode = False  # during a file transfer: bytes kept as they came, in `raw`
        self.raw = bytearray()

    def _answer(self, cmd: int, opt: int) -> None:
        if cmd == DO:
            reply = WILL if opt in (TTYPE, NAWS, SGA, BINARY) else WONT
            self.sock.sendall(bytes([IAC, reply, opt]))
            if opt == NAWS:
                self.sock.sendall(bytes([IAC, SB, NAWS, 0, self.cols, 0, self.rows, IAC, SE]))
        elif cmd == WILL:
            self.sock.sendall(bytes([IAC, DO if opt in (ECHO, SGA, BINARY) else DONT, opt]))

    def _feed(self, data: bytes) -> None:
        out, i = bytearray(), 0
        while i < len(data):
            b = data[i]
            if b != IAC:
                out.append(b)
                i += 1
                continue
            if i + 1 >= len(data):
                break
            cmd = data[i + 1]
            if cmd in (DO, DONT, WILL, WONT) and i + 2 < len(data):
                self._answer(cmd, data[i + 2])
                i += 3
            elif cmd == SB:
                end = data.find(bytes([IAC, SE]), i)
                end = len(data) if end < 0 else end
                if data[i + 2:i + 4] == bytes([TTYPE, 1]):
                    self.sock.sendall(bytes([IAC, SB, TTYPE, 0]) + self.terminal.encode() +
                                      bytes([IAC, SE]))
                i = end + 2
            elif cmd == IAC:
                out.append(IAC)
                i += 2
            else:
                i += 2
        if self.raw_mode:
            self.raw += out
            return
        if self.transcript:
            self.transcript.write(bytes(out))
        self.screen += ANSI_CODE.sub(b"", bytes(out))

    def _receive(self, deadline: float) -> None:
        self.sock.settimeout(max(0.05, deadline - time.monotonic()))
        try:
            data = self.sock.recv(65536)
        except socket.timeout:
            return
        except OSError as err:
            self.closed = True
            raise Hangup(str(err)) from err
        if not data:
            self.closed = True
            raise Hangup("closed by the BBS")
        self._feed(data)

    def wait(self, pattern: str, timeout: float = 20.0) -> str:
        """Waits for a text (a regular expression) and returns what matched."""
        rx = re.compile(pattern.encode(), re.I | re.S)
        deadline = time.monotonic() + timeout
        while True:
            m = rx.search(self.screen)
            if m:
                self.screen = self.screen[m.end():]
                return m.group(0).decode("latin-1")
            if time.monotonic() > deadline:
                tail = self.screen[-300:].decode("latin-1")
                raise Timeout(f"waited for {pattern!r}; last text: {tail!r}")
            self._receive(deadline)

    def settle(self, quiet: float = 0.6, limit: float = 8.0) -> None:
        """Reads until the BBS has been quiet for a moment."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            before = len(self.screen)
            try:
                self._receive(min(deadline, time.monotonic() + quiet))
            except Hangup:
                return
            if len(self.screen) == before:
                return

    def send_bytes(self, data: bytes) -> None:
        self.sock.sendall(data.replace(b"\xff", b"\xff\xff"))

    def raw_byte(self, timeout: float = 20.0) -> int:
        """The next byte of a transfer."""
        deadline = time.monotonic() + timeout
        while not self.raw:
            if time.monotonic() > deadline:
                raise Timeout("the transfer stalled")
            self._receive(deadline)
        b = self.raw[0]
        del self.raw[0]
        return b

    def type(self, text: str) -> None:
        self.sock.sendall(text.replace("\n", "\r").encode("latin-1"))

    def line(self, text: str = "") -> None:
        self.type(text + "\r")

    def drop(self) -> None:
        """Hangs up without a word."""
        if not self.closed:
            try:
                self.sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
        self.sock.close()
        self.closed = True

    def wait_hangup(self, timeout: float = 20.0) -> None:
        deadline = time.monotonic() + timeout
        try:
            while time.monotonic() < deadline:
                self._receive(deadline)
        except Hangup:
            return
        raise Timeout("the BBS did not hang up")


def until(caller: Caller, target: str, answers: dict, timeout: float = 40.0) -> str:
    """Answers the prompts of `answers` (pattern: keys) until `target` shows; returns it."""
    patterns = [(re.compile(p.encode(), re.I | re.S), keys) for p, keys in answers.items()]
    rx = re.compile(target.encode(), re.I | re.S)
    deadline = time.monotonic() + timeout
    while True:
        hits = [(m.start(), m, keys) for r, keys in patterns for m in [r.search(caller.screen)] if m]
        goal = rx.search(caller.screen)
        if goal and all(goal.start() <= start for start, _, _ in hits):
            caller.screen = caller.screen[goal.end():]
            return goal.group(0).decode("latin-1")
        if hits:
            _, m, keys = min(hits, key=lambda h: h[0])
            caller.screen = caller.screen[m.end():]
            caller.type(keys)
            continue
        if time.monotonic() > deadline:
            tail = caller.screen[-300:].decode("latin-1")
            raise Timeout(f"waited for {target!r}; last text: {tail!r}")
        caller._receive(deadline)
