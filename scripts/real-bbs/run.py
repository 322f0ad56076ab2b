#!/usr/bin/env python3
"""Makes the calls of one run of calls.py against a running BBS tree.

run.py RUN PORT OUT   writes OUT/calls.json as each call ends, and OUT/transcripts/
"""
import json
import pathlib
import sys
import threading
import traceback

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import calls as table  # noqa: E402
from caller import Call  # noqa: E402
from telnet import Hangup, Timeout  # noqa: E402

_lock = threading.Lock()


def save(out: pathlib.Path, records: list) -> None:
    with _lock:
        done = sorted((r for r in records if r["ended"]), key=lambda r: r["call"])
        lines = ",\n".join(json.dumps(r, sort_keys=True) for r in done)
        (out / "calls.json").write_text('{"calls": [\n' + lines + "\n]}\n")


def make_call(call: Call, nodes: dict, records: list, out: pathlib.Path) -> None:
    try:
        for step in call.plan["steps"]:
            name, args = step[0], list(step[1:])
            args = [nodes[a[6:]] if isinstance(a, str) and a.startswith("@node:") else a for a in args]
            if name == "logon":
                ok = call.logon(*args)
                if not ok:
                    call.record["end"] = "hung up by the BBS"
                    break
            else:
                getattr(call, name)(*args)
            if name == "connect" and call.plan.get("caller"):
                nodes.setdefault(call.plan["caller"], call.record["node"])  # the first call of that name
    except (Timeout, Hangup) as err:
        call.record["error"] = f"{type(err).__name__}: {err}"
        traceback.print_exc()
    finally:
        call.close()
        records.append(call.record)
        save(out, records)
        print(f"call {call.record['call']}: node {call.record['node']} {call.record['what']}: "
              f"{call.record['did']} {call.record.get('error', '')}", flush=True)


def main() -> None:
    run, port, out = sys.argv[1], int(sys.argv[2]), pathlib.Path(sys.argv[3])
    (out / "transcripts").mkdir(parents=True, exist_ok=True)
    records: list = []
    number = 0
    for wave in table.RUNS[run]:
        nodes: dict = {}
        threads = []
        for plan in wave:
            number += 1
            call = Call(number, plan, port, out / "transcripts")
            t = threading.Thread(target=make_call, args=(call, nodes, records, out))
            t.start()
            threads.append(t)
            t.join(0.7)  # a moment between connections, so nodes are taken in order
        for t in threads:
            t.join()
    save(out, records)


if __name__ == "__main__":
    main()
