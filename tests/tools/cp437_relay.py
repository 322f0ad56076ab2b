#!/usr/bin/env python3
"""Runs a command on a pseudo-terminal of its own, the size of this one, and
shows its output read as CP437 in UTF-8: a PC terminal's view on a UTF-8
terminal (tmux), for the end-to-end tests of the CP437 encoding.

    cp437_relay.py COMMAND [ARG...]
"""
import fcntl
import os
import pty
import select
import struct
import sys
import termios
import tty

size = struct.pack("HHHH", *os.get_terminal_size(0)[::-1], 0, 0)
pid, fd = pty.fork()
if pid == 0:
    fcntl.ioctl(0, termios.TIOCSWINSZ, size)
    os.execvp(sys.argv[1], sys.argv[1:])
tty.setraw(0)
while True:
    ready, _, _ = select.select([0, fd], [], [])
    if fd in ready:
        try:
            data = os.read(fd, 65536)
        except OSError:
            break
        if not data:
            break
        os.write(1, data.decode("cp437").encode())
    if 0 in ready:
        os.write(fd, os.read(0, 1024))
_, status = os.waitpid(pid, 0)
sys.exit(os.waitstatus_to_exitcode(status))
