"""Runs the frame-for-frame replay on a display of its own under llvmpipe and compares traces.

  replay.py check REPLAY SCRIPT     two runs of one build: identical traces, and the script's milestones
  replay.py compare BASE_REPLAY BASE_TREE WORK_REPLAY WORK_TREE SCRIPT
                                    one run of each build: identical traces

Each build runs in its own source tree, where it finds its models/.
Exits 1 on a difference or a missed milestone, naming the first differing frame."""
import os
import re
import subprocess
import sys
import tempfile

SCREEN = "1280x720x24"


def start_xvfb():
    """A fresh Xvfb on a free display number; returns (process, display name)."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp"],
                            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as announced:
        number = announced.readline().strip()
    if not number:
        xvfb.kill()
        sys.exit("replay: Xvfb did not start")
    return xvfb, f":{number}"


def run_replay(replay, source_tree, script, trace, state=None):
    """One run of the replay at source_tree on its own display, on llvmpipe, writing trace (and state)."""
    xvfb, display = start_xvfb()
    try:
        env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1", GALLIUM_DRIVER="llvmpipe",
                   ALSOFT_DRIVERS="null")
        command = [os.path.abspath(replay), os.path.abspath(script), os.path.abspath(trace)]
        if state:
            command += ["--state", os.path.abspath(state)]
        done = subprocess.run(command, cwd=source_tree, env=env, timeout=900)
        if done.returncode != 0:
            sys.exit(f"replay: {replay} ended with status {done.returncode}")
    finally:
        xvfb.terminate()
        xvfb.wait()


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        return f.read().splitlines()


def first_difference(trace_a, trace_b):
    """The first frame whose line differs, as (frame, line a, line b); None when the traces agree."""
    a, b = read_lines(trace_a), read_lines(trace_b)
    for line_a, line_b in zip(a, b):
        if line_a != line_b:
            return line_a.split(" ", 1)[0], line_a, line_b
    if len(a) != len(b):
        shorter = min(len(a), len(b))
        return str(shorter), (a[shorter] if shorter < len(a) else "(none)"), (b[shorter] if shorter < len(b) else "(none)")
    return None


LINE = re.compile(r'^(\d+) colour=(\S+) depth=(\S+) stencil=(\S+) draws=(\S+) out="(.*)" err="(.*)"$')
FIELDS = ("colour", "depth", "stencil", "draws", "out", "err")


def field_differences(line_a, line_b):
    """Which of a frame's fields differ."""
    a, b = LINE.match(line_a), LINE.match(line_b)
    if not a or not b:
        return []
    return [name for index, name in enumerate(FIELDS, 2) if a.group(index) != b.group(index)]


def report_difference(label_a, label_b, difference):
    frame, line_a, line_b = difference
    print(f"frame-check: frame {frame} differs in {', '.join(field_differences(line_a, line_b)) or 'its line'}")
    print(f"  {label_a}: {line_a[:2000]}")
    print(f"  {label_b}: {line_b[:2000]}")


def parse_state(line):
    frame, *pairs = line.split()
    values = dict(pair.split("=", 1) for pair in pairs)
    return int(frame), values


def milestones(state_path):
    """The frame each milestone of a whole game was first reached at, read from the game's state."""
    reached = {}
    previous = None
    for line in read_lines(state_path):
        frame, now = parse_state(line)
        if previous is not None:
            if previous["carried"] == "0" and now["carried"] == "1":
                reached.setdefault("bubble taken", frame)
            if int(now["drops"]) > int(previous["drops"]) and now["carried"] == "0":
                reached.setdefault("drop accepted", frame)
            if int(now["door"]) > 90:
                reached.setdefault("door open", frame)
            if now["freed"] == "1":
                reached.setdefault("fish freed", frame)
            if now["won"] == "1":
                reached.setdefault("won", frame)
            if previous["won"] == "1" and now["won"] == "0" and now["drops"] == "0" and now["bubbles"] == "385" \
                    and now["door"] == "0":
                reached.setdefault("new game", frame)
        previous = now
    return reached


def check(replay, script):
    source_tree = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    with tempfile.TemporaryDirectory(prefix="reefward-replay-check-") as folder:
        traces = [os.path.join(folder, f"trace-{run}") for run in (1, 2)]
        state = os.path.join(folder, "state")
        run_replay(replay, source_tree, script, traces[0], state)
        run_replay(replay, source_tree, script, traces[1])
        failed = False
        difference = first_difference(*traces)
        if difference:
            report_difference("first run", "second run", difference)
            failed = True
        reached = milestones(state)
        wanted = ["bubble taken", "drop accepted", "door open", "fish freed", "won", "new game"]
        for name in wanted:
            print(f"{name}: {'frame ' + str(reached[name]) if name in reached else 'NOT REACHED'}")
        order = [reached.get(name) for name in wanted]
        if None in order:
            failed = True
        elif order != sorted(order):
            print("the milestones came out of order")
            failed = True
        frames = len(read_lines(traces[0])) - 1
        print(f"{frames} frames, " + ("the two runs differ" if difference else "the two runs agree"))
        return 1 if failed else 0


def compare(base_replay, base_tree, work_replay, work_tree, script):
    """One run of each build, each in its own source tree."""
    with tempfile.TemporaryDirectory(prefix="reefward-frame-check-") as folder:
        base_trace, work_trace = os.path.join(folder, "base"), os.path.join(folder, "work")
        run_replay(base_replay, base_tree, script, base_trace)
        run_replay(work_replay, work_tree, script, work_trace)
        difference = first_difference(base_trace, work_trace)
        frames = len(read_lines(work_trace)) - 1
        if difference:
            report_difference("base", "work", difference)
            return 1
        print(f"frame-check: start-up and {frames} frames, no difference")
        return 0


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "check":
        sys.exit(check(sys.argv[2], sys.argv[3]))
    if len(sys.argv) == 7 and sys.argv[1] == "compare":
        sys.exit(compare(*sys.argv[2:]))
    sys.exit(__doc__)
