"""What the game costs while nothing moves: paused with P, without the focus and minimised it draws
no frames nobody sees and takes almost no processor time beside a playing game; --max-fps=10
holds about ten frames a second and costs less than no cap. Costs are compared as ratios of the
game's own processor time over the same wall time, so a loaded machine slows both sides alike."""
import contextlib
import subprocess
import time

from harness import Game, fail, run
from test_desktop import WINDOW_MANAGER, minimise, viewable, wait_for_focus, wait_until
from test_world import wait_until_running

MEASURED_SECONDS = 5.0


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


if __name__ == "__main__":
    run([test_still_and_hidden_games_cost_almost_nothing, test_a_frame_cap_holds_its_rate_and_costs_less])
