"""The table of calls: for each run, waves of calls made at once (one node each).

A call is a caller, a few words on what it does, and its steps: a method of
caller.Call and its arguments. "@node:NAME" stands for the node NAME's call of
the same wave sits on.
"""

USERS = {
    "ada": {"alias": "Ada Lind", "handle": "Ada", "location": "Uppsala, Sweden", "gender": "F",
            "birthday": "01021980", "email": "ada@example.org", "password": "KVARN7TOR", "sysop": True},
    "bo": {"alias": "Bo Ek", "handle": "Bo", "location": "Lund, Sweden", "gender": "M",
           "birthday": "03041975", "email": "bo@example.org", "password": "TALLBARR9"},
    "cia": {"alias": "Cia Holm", "handle": "Cia", "location": "Visby, Sweden", "gender": "F",
            "birthday": "05061990", "email": "cia@example.org", "password": "SJOGRAS44"},
    "dag": {"alias": "Dag Nord", "handle": "Dag", "location": "Kiruna, Sweden", "gender": "M",
            "birthday": "07081985", "email": "dag@example.org", "password": "FJALLRAV3"},
}


def logon(user: str, wrong: list | None = None, give_up: bool = False) -> tuple:
    u = USERS[user]
    return ("logon", u["alias"], "" if give_up else u["password"], wrong, bool(u.get("sysop")))


DAY = [
    [{"caller": "Ada Lind", "what": "the sysop registers with the system password",
      "steps": [("connect",), ("register", USERS["ada"]), ("logoff",)]}],
    [{"caller": "Bo Ek", "what": "a new user registers",
      "steps": [("connect",), ("register", USERS["bo"]), ("logoff",)]}],
    [{"caller": "Cia Holm", "what": "a new user registers",
      "steps": [("connect",), ("register", USERS["cia"]), ("logoff",)]},
     {"caller": "", "what": "a registration given up at the first prompt",
      "steps": [("connect",), ("register", USERS["dag"], "given up", "alias"), ("hangup",)]},
     {"caller": "", "what": "a registration refused: a taken name four times, then given up",
      "steps": [("connect",), ("register", dict(USERS["dag"], alias="Bo Ek"), "refused"), ("hangup",)]}],
    [{"caller": "Bo Ek", "what": "logs on, gets a node message, reads mail, logs off",
      "steps": [("connect",), logon("bo"), ("set_event", "bo_on"), ("wait_event", "messaged"),
                ("read_mail",), ("logoff",)]},
     {"caller": "Ada Lind", "what": "the sysop messages Bo's node, pages, runs a program",
      "steps": [("connect",), logon("ada"), ("wait_event", "bo_on"), ("node_message", "@node:Bo Ek", "Hello Bo"),
                ("set_event", "messaged"), ("page_sysop",), ("external", 1, 1), ("logoff",)]},
     {"caller": "Cia Holm", "what": "one wrong password, then posts and mails Bo",
      "steps": [("connect",), logon("cia", ["WRONGPASS"]),
                ("post", 2, "Hello everyone", ["First post from Visby."]),
                ("email", "Bo Ek", "Hi Bo", ["Greetings from Visby."]), ("logoff",)]},
     {"caller": "Bo Ek", "what": "three wrong passwords: past the hack threshold, no logon",
      "steps": [("connect",), logon("bo", ["NOPE1", "NOPE2", "NOPE3"], give_up=True), ("hangup",)]}],
    [{"caller": "Bo Ek", "what": "reads his mail and hangs up at the main menu",
      "steps": [("connect",), logon("bo"), ("read_mail",), ("hangup",)]},
     {"caller": "Cia Holm", "what": "sends the sysop feedback",
      "steps": [("connect",), logon("cia"), ("feedback", "A question", ["Is there a files area?"]),
                ("logoff",)]}],
    [{"caller": "Ada Lind", "what": "the sysop uploads a small file by XMODEM",
      "steps": [("connect",), logon("ada"), ("upload", "greeting.txt", "A greeting from Uppsala",
                                              "Hello from Uppsala.\n"), ("logoff",)]}],
    [{"caller": "Bo Ek", "what": "downloads it by XMODEM",
      "steps": [("connect",), logon("bo"), ("download", "greeting.txt"), ("logoff",)]}],
]

# On a clock that starts at 23:58:20 (bbs.sh start TREE "@2027-01-03 23:58:20"),
# with the new day left to the first logon: Bo's call spans midnight; Cia's
# logon, the first of the new day, writes its "!=" line.
MIDNIGHT = [
    [{"caller": "Ada Lind", "what": "the sysop registers with the system password",
      "steps": [("connect",), ("register", USERS["ada"]), ("logoff",)]}],
    [{"caller": "Bo Ek", "what": "a new user registers",
      "steps": [("connect",), ("register", USERS["bo"]), ("logoff",)]},
     {"caller": "Cia Holm", "what": "a new user registers",
      "steps": [("connect",), ("register", USERS["cia"]), ("logoff",)]}],
    [{"caller": "Bo Ek", "what": "logs on before midnight, posts, logs off after it",
      "steps": [("connect",), logon("bo"), ("post", 2, "Late night", ["Still up."]), ("pause", 110),
                ("read_mail",), ("logoff",)]},
     {"caller": "Cia Holm", "what": "the first logon of the new day; mails Bo",
      "steps": [("pause_before", 95), ("connect",), logon("cia"),
                ("email", "Bo Ek", "Happy new day", ["It is past midnight."]), ("logoff",)]},
     {"caller": "", "what": "a registration of the new day given up at the first prompt",
      "steps": [("pause_before", 100), ("connect",), ("register", USERS["dag"], "given up", "alias"),
                ("hangup",)]}],
]

# On a tree with the time bank allowed (bbs.sh tree ... --time-bank): the sysop's user
# editor gives Bo credits and minutes and sets his level to 2 (two minutes a call, two
# calls a day); Bo banks a free minute, converts credits to minutes, and stays past his
# two minutes, so that his log-off draws on the bank.
ADJUST = [
    [{"caller": "Ada Lind", "what": "the sysop registers with the system password",
      "steps": [("connect",), ("register", USERS["ada"]), ("logoff",)]}],
    [{"caller": "Bo Ek", "what": "a new user registers",
      "steps": [("connect",), ("register", USERS["bo"]), ("logoff",)]}],
    [{"caller": "Ada Lind", "what": "the sysop cancels an upload, then edits Bo's credits, minutes, level",
      "steps": [("connect",), logon("ada"), ("upload_cancelled", "notsent.txt", "Never sent"),
                ("edit_user", "Bo Ek", "500K", 30, 2), ("logoff",)]}],
    [{"caller": "Bo Ek", "what": "banks a minute, converts credits, stays past his time",
      "steps": [("connect",), logon("bo"), ("time_bank", 1, 2), ("sit_into_bank", 185), ("logoff",)]}],
]

RUNS = {"day": DAY, "midnight": MIDNIGHT, "adjust": ADJUST}
