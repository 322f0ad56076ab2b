#!/usr/bin/env python3
"""Configures a fresh BBS tree for scripted callers on 127.0.0.1.

configure_tree.py TREE PORT [--logon-sees-new-day] [--time-bank]
    edit ctrl/sbbs.ini and ctrl/xtrn.ini (and ctrl/main.ini for the time bank)
configure_tree.py --port TREE  print the telnet port the tree listens on
"""
import pathlib
import re
import sys

# (section, key, value): the terminal server alone, on loopback, no waits between
# login attempts, and a hack threshold a short run can pass (a temporary ban never).
SBBS_INI = [
    ("Global", "Interface", "127.0.0.1"),
    ("Global", "LoginAttemptDelay", "0"),
    ("Global", "LoginAttemptThrottle", "0"),
    ("Global", "LoginAttemptHackThreshold", "3"),
    ("Global", "LoginAttemptTempBanThreshold", "0"),
    ("BBS", "TelnetInterface", "127.0.0.1"),
    ("BBS", "RLoginInterface", "127.0.0.1"),
    ("BBS", "SSHInterface", "127.0.0.1"),
    ("BBS", "Pet40Port", "0"),
    ("BBS", "Pet80Port", "0"),
    ("BBS", "Options", "XTRN_MINIMIZED | NO_HOST_LOOKUP"),
    ("BBS", "MaxDumbTermInactivity", "10m"),
    ("Mail", "AutoStart", "false"),
    ("FTP", "AutoStart", "false"),
    ("Web", "AutoStart", "false"),
    ("Services", "AutoStart", "false"),
]
EVENT_DISABLED = 1 << 3  # src/sbbs3/sbbsdefs.h
SM_TIMEBANK = 1 << 19  # src/sbbs3/sbbsdefs.h: users may deposit free minutes ("M")


def set_key(text: str, section: str, key: str, value: str) -> str:
    head = re.search(rf"^\[{re.escape(section)}\][^\n]*\n", text, re.M)
    assert head, section
    end = re.search(r"^\[", text[head.end():], re.M)
    stop = head.end() + (end.start() if end else len(text[head.end():]))
    body = text[head.end():stop]
    line = re.compile(rf"^(\s*){re.escape(key)}\s*=.*$", re.M)
    if line.search(body):
        body = line.sub(lambda m: f"{m.group(1)}{key} = {value}", body, count=1)
    else:
        body = f"\t{key} = {value}\n" + body
    return text[:head.end()] + body + text[stop:]


def allow_time_bank(tree: pathlib.Path) -> None:
    """Sets SCFG's "Allow Time Banking": the system's settings, before main.ini's first section."""
    ini = tree / "ctrl" / "main.ini"
    text = ini.read_text()
    head = text[:text.index("[")]
    line = re.search(r"^settings=(\w+)$", head, re.M)
    assert line, "no system settings in main.ini"
    ini.write_text(text[:line.start(1)] + hex(int(line.group(1), 0) | SM_TIMEBANK) + text[line.end(1):])


def configure(tree: pathlib.Path, port: int, logon_sees_new_day: bool, time_bank: bool = False) -> None:
    ini = tree / "ctrl" / "sbbs.ini"
    text = ini.read_text()
    settings = SBBS_INI + [("BBS", "TelnetPort", str(port))]
    if logon_sees_new_day:  # the event thread leaves the new day to the first logon ("!=")
        settings.append(("BBS", "Options", "XTRN_MINIMIZED | NO_HOST_LOOKUP | NO_NEWDAY_EVENTS"))
    for section, key, value in settings:
        text = set_key(text, section, key, value)
    ini.write_text(text)
    xtrn = tree / "ctrl" / "xtrn.ini"
    xtrn.write_text(re.sub(
        r"(^\[event:[^\]]+\][^\[]*?^\s*settings=)(\w+)",
        lambda m: m.group(1) + hex(int(m.group(2), 0) | EVENT_DISABLED),
        xtrn.read_text(), flags=re.M | re.S))
    if time_bank:
        allow_time_bank(tree)


def port_of(tree: pathlib.Path) -> int:
    text = (tree / "ctrl" / "sbbs.ini").read_text()
    bbs = text[text.index("[BBS]"):]
    return int(re.search(r"^\s*TelnetPort\s*=\s*(\d+)", bbs, re.M).group(1))


if __name__ == "__main__":
    if sys.argv[1] == "--port":
        print(port_of(pathlib.Path(sys.argv[2])))
    else:
        configure(pathlib.Path(sys.argv[1]), int(sys.argv[2]), "--logon-sees-new-day" in sys.argv[3:],
                  "--time-bank" in sys.argv[3:])
