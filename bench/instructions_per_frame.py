"""The game's own instructions per frame, per view of frame_bench, counted by callgrind: only inside
frame_bench's countedGameFrame, dumped after each view. The game's own are those of the frame_bench
executable, which holds the game's code; the rest (the GL library and its software renderer, the C
and C++ libraries) is given beside. Instructions do not move with the machine's load as times do.
Usage: python3 bench/instructions_per_frame.py BUILD_DIR [--frames N] [--single-sample]
Run from the repository root on a display (DISPLAY set), as frame_bench."""
import glob
import os
import re
import subprocess
import sys
import tempfile


def self_costs_by_object(path, names):
    """Instructions per object file from one callgrind dump: every cost line but the inclusive one
    that follows each call. names: the compressed object names seen so far, which a later dump of
    the same run may use without naming them again."""
    costs = {}
    current = None
    after_call = False
    with open(path) as dump:
        for line in dump:
            if line.startswith("ob=") or line.startswith("cob="):
                # A name is given in full once, where it first appears (a call's object too), and
                # by its number after.
                field = line.rstrip("\n").split("=", 1)[1]
                match = re.match(r"\((\d+)\)(?: (.*))?", field)
                if match:
                    if match.group(2):
                        names[match.group(1)] = match.group(2)
                    name = names.get(match.group(1), match.group(1))
                else:
                    name = field.strip()
                if line.startswith("ob="):
                    current = name
            elif line.startswith("calls="):
                after_call = True
            elif line[:1].isdigit() or line[:1] in "+-*":
                if after_call:
                    after_call = False
                    continue
                fields = line.split()
                if len(fields) >= 2:
                    costs[current] = costs.get(current, 0) + int(fields[1])
    return costs


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    options = sys.argv[2:]
    frames = 3
    if "--frames" in options:
        frames = int(options[options.index("--frames") + 1])
    bench = os.path.abspath(os.path.join(build, "bench", "frame_bench"))
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "callgrind.out")
        environment = dict(os.environ, LP_NUM_THREADS="0")
        run = subprocess.run(
            ["valgrind", "--tool=callgrind", "--collect-atstart=no", "--toggle-collect=*countedGameFrame*",
             "--dump-after=*endOfCountedView*", "--callgrind-out-file=" + out, bench, "--counted", "--frames",
             str(frames)] + [o for o in options if o == "--single-sample"],
            env=environment, capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit("frame_bench under callgrind ended with %d:\n%s" % (run.returncode, run.stderr[-2000:]))
        views = [line.split(": ", 1)[1] for line in run.stdout.splitlines() if line.startswith("counted view: ")]
        dumps = sorted(glob.glob(out + ".*"), key=lambda p: int(p.rsplit(".", 1)[1]))
        print("%d counted frames per view; instructions per frame, millions: the game's own (frame_bench's "
              "code) and all (GL and the libraries too)" % frames)
        print("%-26s %10s %10s" % ("view", "game", "all"))
        names = {}
        for view, dump in zip(views, dumps):
            costs = self_costs_by_object(dump, names)
            game = sum(c for name, c in costs.items() if name and os.path.basename(name) == "frame_bench")
            total = sum(costs.values())
            print("%-26s %10.2f %10.2f" % (view, game / frames / 1e6, total / frames / 1e6))


if __name__ == "__main__":
    main()
