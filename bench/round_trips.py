"""X round trips per playing frame of the real game, with and without a window manager: the game
runs with the counting library (bench/round_trips.so of the game's build) preloaded on an Xvfb of its own,
plays for a few seconds (W held, the mouse turning), and the frames drawn meanwhile are summed up:
how many frames waited for how many replies between two swaps, which calls asked, and the swap's
own waits apart. The figures docs/performance.md gives before and after the focus came by events.
    python3 bench/round_trips.py GAME BUILD_DIR [SECONDS]   (from the repository root)"""
import collections
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from harness import Game  # noqa: E402
from test_desktop import WINDOW_MANAGER, wait_for_focus  # noqa: E402
from test_world import wait_until_running  # noqa: E402
from x_replies import counting_env, logged_frames, own_waits  # noqa: E402


def play_and_count(binary, build, seconds, window_manager):
    log_dir = os.path.abspath(os.path.join(build, "round_trips_logs"))
    os.makedirs(log_dir, exist_ok=True)
    log = os.path.join(log_dir, "with_wm.txt" if window_manager else "without_wm.txt")
    with Game(binary, window_manager=window_manager, env=counting_env(os.path.join(build, "bench", "round_trips.so"), log)) as game:
        wait_until_running(game)
        if window_manager:
            wait_for_focus(game, game.window_id(), "start")
        first = len(logged_frames(log))
        game.key_down("w")
        started = time.time()
        step = 0
        while time.time() - started < seconds:
            step += 1
            game.move_pointer(640 + 40 * (step % 3 - 1), 360 + 20 * (step % 2))
            time.sleep(0.05)
        game.key_up("w")
        frames = logged_frames(log)[first:]
    return frames


def histogram(counts):
    return ", ".join(f"{count}: {n} frames" for count, n in sorted(collections.Counter(counts).items()))


def report(title, frames, binary):
    print(f"## {title}: {len(frames)} playing frames")
    print("the game's own waits: " + histogram(own_waits(named, binary) for _, _, named in frames))
    print("all waits between swaps: " + histogram(between for between, _, _ in frames))
    askers = collections.Counter()
    for _, _, named in frames:
        askers.update(named)
    per_frame = len(frames) or 1
    print("asked by (per frame): " + ", ".join(f"{name} {n / per_frame:.2f}" for name, n in askers.most_common()))
    print("waits in the swap: " + histogram(swap for _, swap, _ in frames))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    binary, build = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 5.0
    report("with a window manager", play_and_count(binary, build, seconds, WINDOW_MANAGER), binary)
    report("without a window manager", play_and_count(binary, build, seconds, None), binary)


if __name__ == "__main__":
    main()
