"""Processor time of the real game per state: playing, paused with P, without the focus and
minimised, each over the same wall time, with a window manager on an Xvfb of its own; the figures
docs/performance.md gives before and after the game stopped drawing still pictures.
    python3 bench/still_cost.py GAME [SECONDS]   (from the repository root; GAME may be a .exe)"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from harness import Game  # noqa: E402
from test_desktop import WINDOW_MANAGER, minimise, wait_for_focus  # noqa: E402
from test_frame_cost import another_window_focused, processor_seconds_over  # noqa: E402
from test_world import wait_until_running  # noqa: E402


def main():
    binary = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 5.0
    costs = {}
    with Game(binary, window_manager=WINDOW_MANAGER) as game:
        wait_until_running(game)
        window = game.window_id()
        wait_for_focus(game, window, "start")
        costs["playing"] = processor_seconds_over(game, seconds)
        game.toggle_pause("world stopped", "pause")
        costs["paused (P)"] = processor_seconds_over(game, seconds)
        game.toggle_pause("world goes on", "pause over")
        with another_window_focused(game):
            costs["unfocused"] = processor_seconds_over(game, seconds)
        wait_for_focus(game, window, "focus back")
        minimise(game, window, "minimise")
        costs["minimised"] = processor_seconds_over(game, seconds)
    playing = costs["playing"][0]
    print("| State | Processor s per wall s | Against playing |")
    print("|---|---|---|")
    for state, (cost, wall) in costs.items():
        print(f"| {state} | {cost / wall:.3f} | {cost / playing:.3f} |")


if __name__ == "__main__":
    main()
