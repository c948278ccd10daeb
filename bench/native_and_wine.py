"""The native build and the Windows build under wine, in turns on one virtual display so both see the
same load. By default frame_bench's views: medians per view and the ratio wine / native. With
--intervals SECONDS the game itself runs that long in each (two turns each) and Mesa's frame-time
dump gives the intervals between its frames, to see whether the Windows build paces its frames as
the Linux one does.
Usage: python3 bench/native_and_wine.py BUILD_DIR WINDOWS_BUILD_DIR [--rounds N] [--intervals SECONDS]
       [--screen WIDTHxHEIGHT] [frame_bench options]
Run from the repository root (both read models/ there); the wine prefix is made and booted in a
temporary folder unless REEFWARD_WINEPREFIX names one. A named prefix whose server runs already (a
test run's) is used as it is: only a server the benchmark started is stopped at the end."""
import glob
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from harness import wineservers  # noqa: E402

# One view's line: its name, then the game's median and its spread.
VIEW_LINE = re.compile(r"^(\S.*?)\s+(\d+\.\d+) \[\s*\d+\.\d+\.\.\s*\d+\.\d+\]")


def medians(output):
    return {m.group(1): float(m.group(2)) for m in map(VIEW_LINE.match, output.splitlines()) if m}


def compare_views(commands, env, rounds):
    runs = {name: [] for name in commands}
    for round_number in range(rounds):
        for name, command in commands.items():
            result = subprocess.run(command, env=env, capture_output=True, text=True, check=True)
            runs[name].append(medians(result.stdout))
            header = [line for line in result.stdout.splitlines() if line.startswith("frame_bench:")]
            print(f"round {round_number + 1} {name}: {header[0] if header else '?'}", flush=True)
    print(f"\n{'view':40} {'native ms':>10} {'wine ms':>10} {'wine/native':>12}")
    for view in runs["native"][0]:
        native = statistics.median(run[view] for run in runs["native"])
        wine = statistics.median(run[view] for run in runs["wine"])
        print(f"{view:40} {native:10.1f} {wine:10.1f} {wine / native:12.2f}")


def frame_intervals(command, env, seconds, work):
    """The milliseconds between the game's frames over `seconds`, the loading and first frames left out."""
    dump = tempfile.mkdtemp(dir=work)
    hud = dict(env, GALLIUM_HUD="frametime", GALLIUM_HUD_PERIOD="0", GALLIUM_HUD_VISIBLE="false",
               GALLIUM_HUD_DUMP_DIR=dump)
    subprocess.run(["timeout", "-s", "KILL", str(seconds + 10)] + command, env=hud,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    values = []
    for path in glob.glob(os.path.join(dump, "frametime*")):
        with open(path) as f:
            values += [float(line) for line in f if line.strip()]
    return values[20:]


def compare_intervals(commands, env, rounds, seconds, work):
    intervals = {name: [] for name in commands}
    for _ in range(rounds):
        for name, command in commands.items():
            intervals[name] += frame_intervals(command, env, seconds, work)
    print(f"{'build':8} {'frames':>7} {'median ms':>10} {'10th':>7} {'90th':>7} {'shortest':>9}")
    for name, values in intervals.items():
        if not values:
            print(f"{name:8} no frames")
            continue
        deciles = statistics.quantiles(values, n=10)
        print(f"{name:8} {len(values):7d} {statistics.median(values):10.1f} {deciles[0]:7.1f} {deciles[-1]:7.1f} "
              f"{min(values):9.1f}")


def main():
    build, windows_build = sys.argv[1], sys.argv[2]
    rest = sys.argv[3:]
    rounds, seconds, screen = 3, None, "1920x1080"
    while rest[:1] in (["--rounds"], ["--intervals"], ["--screen"]):
        if rest[0] == "--rounds":
            rounds = int(rest[1])
        elif rest[0] == "--intervals":
            seconds = int(rest[1])
        else:
            screen = rest[1]
        rest = rest[2:]
    work = tempfile.mkdtemp(prefix="reefward-bench-")
    # By default larger than the bench's 1280x720 window, so a window frame costs it no rows; a small
    # screen makes the full-screen game's frames short enough to show the timer's granularity.
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{screen}x24", "-nolisten", "tcp"],
                            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as reported:
        display = ":" + reported.readline().strip()
    prefix = os.path.realpath(os.environ.get("REEFWARD_WINEPREFIX", os.path.join(work, "prefix")))
    env = dict(os.environ, DISPLAY=display, WINEDEBUG="-all", WINEDLLOVERRIDES="winemenubuilder.exe=d",
               WINEPREFIX=prefix, MESA_SHADER_CACHE_DIR=os.path.join(work, "shader-cache"), LC_ALL="C.UTF-8")
    prefix_script = os.path.join(os.path.dirname(__file__), "..", "tests", "windows", "wine-prefix")
    # Starting a prefix ends whatever server already runs for it.
    start_server = not wineservers(prefix)
    try:
        if start_server:
            subprocess.run(["bash", prefix_script, "start", prefix], check=True)
        if seconds:
            commands = {"native": [os.path.join(build, "reefward")],
                        "wine": ["wine", os.path.join(windows_build, "reefward.exe")]}
            compare_intervals(commands, env, rounds, seconds, work)
        else:
            commands = {"native": [os.path.join(build, "bench", "frame_bench")] + rest,
                        "wine": ["wine", os.path.join(windows_build, "bench", "frame_bench.exe")] + rest}
            compare_views(commands, env, rounds)
    finally:
        if start_server:
            subprocess.run(["bash", prefix_script, "stop", prefix])
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)  # a prefix of its own is some hundreds of megabytes


if __name__ == "__main__":
    main()
