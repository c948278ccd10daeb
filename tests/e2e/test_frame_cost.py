"""What the game costs while nothing moves: paused with P, without the focus and minimised it draws
no frames nobody sees and takes almost no processor time beside a playing game; --max-fps=10
holds about ten frames a second and costs less than no cap. Costs are compared as ratios of the
game's own processor time over the same wall time, so a loaded machine slows both sides alike. A
playing frame of the native build waits for at most two X replies of its own (the keys and the
pointer; the focus comes by events), with and without a window manager."""
import contextlib
import os
import subprocess
import tempfile
import time

from harness import Game, fail, run
from test_desktop import WINDOW_MANAGER, minimise, viewable, wait_for_focus, wait_until
from test_world import wait_until_running
from x_replies import counting_env, library_beside, logged_frames, own_waits

MEASURED_SECONDS = 5.0
# Playing frames counted for their X replies: at the old focus pace (a question every 100 ms) dozens
# of them ask it, however slowly a loaded machine draws.
COUNTED_FRAMES = 60


def processor_seconds_over(game, seconds):
    """The game's processor time (its process group: under wine the program's own wine processes)
    over `seconds` of wall time, and that wall time."""
    before, started = game.processor_seconds(), time.time()
    time.sleep(seconds)
    return game.processor_seconds() - before, time.time() - started


@contextlib.contextmanager
def another_window_focused(game):
    """Another window has the focus until the block ends, and the game has told that its world stopped."""
    seen = len(game.events())
    other = subprocess.Popen(["xmessage", "-geometry", "+100+100", "another window"], env=game.env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for_focus(game, game.window_id("xmessage"), "another window")
        game.wait_for_event("world stopped", 20, "without the focus", after=seen)
        yield
    finally:
        other.terminate()
        other.wait()


def swap_rates(game, after):
    """The swaps a second the game told after its first `after` test lines."""
    rates = []
    for line in game.events()[after:]:
        if line.startswith("swaps "):
            _, swaps, _, ms, _ = line.split()
            rates.append(1000.0 * int(swaps) / int(ms))
    return rates


def test_still_and_hidden_games_cost_almost_nothing(binary):
    with Game(binary, window_manager=WINDOW_MANAGER) as game:
        wait_until_running(game)
        window = game.window_id()
        wait_for_focus(game, window, "start")
        playing, wall = processor_seconds_over(game, MEASURED_SECONDS)
        if playing < 0.2 * wall:
            fail("playing", f"a playing game took only {playing:.2f} s of processor time in {wall:.1f} s: "
                            "nothing to compare with")

        game.stand_still("pause")
        paused, _ = processor_seconds_over(game, MEASURED_SECONDS)
        game.toggle_pause("world goes on", "pause over")

        with another_window_focused(game):
            game.wait_for_still_picture("without the focus")
            unfocused, _ = processor_seconds_over(game, MEASURED_SECONDS)

        wait_for_focus(game, window, "focus back")
        minimise(game, window, "minimise")
        minimised, minimised_wall = processor_seconds_over(game, MEASURED_SECONDS)
        print(f"processor time in {MEASURED_SECONDS:.0f} s: playing {playing:.3f}, paused {paused:.3f}, "
              f"unfocused {unfocused:.3f}, minimised {minimised:.3f}", flush=True)
        for state, cost in (("paused", paused), ("unfocused", unfocused)):
            if cost > 0.05 * playing:  # "a tenth" at most, aiming at a few percent
                fail(state, f"{state} the game took {cost:.3f} s of processor time against {playing:.3f} s playing")
        if minimised > 0.01 * minimised_wall:
            fail("minimised", f"minimised the game took {minimised:.3f} s of processor time in {minimised_wall:.1f} s")
        game.xdotool("windowactivate", window)
        wait_until(lambda: viewable(game, window), "restore", lambda: "the game's window did not come back")
        game.wait_for_picture(step="restore")


def test_a_frame_cap_holds_its_rate_and_costs_less(binary):
    costs = {}
    for args in ((), ("--max-fps=10",)):
        with Game(binary, size=(640, 360), args=args) as game:
            wait_until_running(game)
            seen = len(game.events())
            cost, wall = processor_seconds_over(game, MEASURED_SECONDS)
            rates = swap_rates(game, seen)
            if len(rates) < 3:
                fail(f"rate {args}", f"the game told {len(rates)} whole seconds of swaps in {wall:.1f} s: {rates}")
            costs[args] = (cost, rates)
    uncapped, capped = costs[()], costs[("--max-fps=10",)]
    print(f"processor time and swaps a second: no cap {uncapped}, capped at 10 {capped}", flush=True)
    # A loaded machine may draw fewer frames than the cap, never more.
    if not all(rate <= 11.0 for rate in capped[1]) or max(capped[1]) < 7.0:
        fail("cap", f"capped at 10 the game swapped {capped[1]} times a second")
    if min(uncapped[1]) <= 12.0:
        fail("no cap", f"without a cap the game swapped only {uncapped[1]} times a second: nothing to compare")
    if capped[0] > 0.75 * uncapped[0]:
        fail("cap cost", f"capped at 10 the game took {capped[0]:.2f} s of processor time against {uncapped[0]:.2f} s")


def world_going_on(game):
    """Whether the game's last word on its world is not that it stopped."""
    said = [line for line in game.events() if line in ("world stopped", "world goes on")]
    return not said or said[-1] == "world goes on"


def test_a_playing_frame_waits_for_two_x_replies_at_most(binary):
    for window_manager in (WINDOW_MANAGER, None):
        where = "with a window manager" if window_manager else "without a window manager"
        folder = tempfile.TemporaryDirectory(prefix="reefward-replies-")
        log = os.path.join(folder.name, "replies.txt")
        with folder, Game(binary, window_manager=window_manager, env=counting_env(library_beside(binary), log)) as game:
            wait_until_running(game)
            if window_manager:
                wait_for_focus(game, game.window_id(), f"focus {where}")
            wait_until(lambda: world_going_on(game), f"playing {where}", lambda: "the world stays stopped")
            first = len(logged_frames(log))
            # Swimming and turning: keys held and the pointer moved, as a player does.
            game.key_down("w")
            deadline = time.time() + 120
            step = 0
            while len(logged_frames(log)) < first + COUNTED_FRAMES:
                if time.time() > deadline:
                    fail(f"frames {where}", f"{len(logged_frames(log)) - first} frames in 120 s")
                step += 1
                game.move_pointer(640 + 30 * (step % 3 - 1), 360 + 20 * (step % 2))
                time.sleep(0.05)
            game.key_up("w")
            frames = logged_frames(log)[first:]
        for _, _, named in frames:
            own = own_waits(named, binary)
            # The keys are asked every playing frame: a frame without them is one the count did not see.
            if own == 0:
                fail(f"count {where}", f"a playing frame waited for no reply of the game's own: {named}")
            if own > 2:
                fail(f"replies {where}", f"a playing frame waited for {own} replies of its own: {named}")
        print(f"{where}: {len(frames)} playing frames, each waiting for at most 2 replies of its own", flush=True)


if __name__ == "__main__":
    tests = [test_still_and_hidden_games_cost_almost_nothing, test_a_frame_cap_holds_its_rate_and_costs_less,
             test_a_playing_frame_waits_for_two_x_replies_at_most]
    # Under wine the X connection is wine's: the game's own code asks Windows, not X.
    run(tests, native_only={test_a_playing_frame_waits_for_two_x_replies_at_most: "no X calls of the game's"})
