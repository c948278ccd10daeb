"""A gamepad in play, through SDL's own virtual pad that the game plugs in, moves and pulls out as
the test writes to the file REEFWARD_TEST_PAD names: the left stick turns the fish to the free bubble
and swims to it, A takes it where a click at the screen centre would, Start pauses and goes on, and a
pad pulled out and plugged in again mid-game is let go and taken up."""
import os
import time

from harness import Game, fail, game_path, run

# SDL's game-controller numbers.
LEFT_X, LEFT_Y = 0, 1
BUTTON_A, BUTTON_START = 0, 6
# A quarter of the turn keys' speed, 0.1 radian a second: past the dead zone of a quarter, a quarter
# of the rest of the way. Slow, so that a late frame misses the bubble by far less than its size.
QUARTER_SHARE = 14336
TURN_RATE = 0.1


class Pad:
    """The test's side of the virtual pad: one line a command, each told back once applied."""

    def __init__(self, game):
        self.game = game
        self.path = os.path.join(game.workdir, "pad.txt")
        game.extra_env["REEFWARD_TEST_PAD"] = game_path(self.path, game.wine)

    def send(self, command, step, timeout=60):
        seen = len(self.game.events())
        with open(self.path, "a") as f:
            f.write(command + "\n")
        self.game.wait_for_event("test pad " + command, timeout, step, after=seen)

    def tap(self, button, told, step):
        """Presses and lets go of a button, then waits for what the game tells of it."""
        seen = len(self.game.events())
        self.send(f"button {button} 1", step)
        self.send(f"button {button} 0", step)
        self.game.wait_for_event(told, 60, step, after=seen)


def test_the_pad_turns_swims_takes_pauses_and_comes_and_goes(binary):
    game = Game(binary, faketime="2026-12-14 12:00:00")
    pad = Pad(game)
    with game:
        game.wait_for_output("Loading Animations...", timeout=120, step="loading")
        game.wait_for_picture(timeout=90)
        pad.send("attach", "plug in")
        game.wait_for_event("gamepad taken up", 60, "plug in")

        # The bubble lies at (-2, 0, 0), a quarter turn to the left of the fish: the stick pushed a
        # little left turns there, then pushed up swims until the bubble stops the fish.
        pad.send(f"axis {LEFT_X} -{QUARTER_SHARE}", "turn")
        time.sleep(1.5708 / TURN_RATE)
        pad.send(f"axis {LEFT_X} 0", "turn")
        pad.send(f"axis {LEFT_Y} -32768", "swim")
        time.sleep(2.0)
        pad.send(f"axis {LEFT_Y} 0", "swim")

        printed = len(game.output())
        pad.tap(BUTTON_A, "test pad button 0 0", "take")
        game.wait_for_output("----> TAKE IT ! \n", timeout=60, step="take")
        if "hits\nNumber: 1, Min Z: " not in game.output()[printed:]:
            fail("take", f"the take came without the hit records: {game.output()[printed:]!r}")

        pad.tap(BUTTON_START, "world stopped", "pause")
        pad.tap(BUTTON_START, "world goes on", "go on")

        # Pulled out and plugged in again, the pad is let go and taken up, and its buttons still act.
        seen = len(game.events())
        pad.send("detach", "pull out")
        game.wait_for_event("gamepad let go", 60, "pull out", after=seen)
        seen = len(game.events())
        pad.send("attach", "plug in again")
        game.wait_for_event("gamepad taken up", 60, "plug in again", after=seen)
        pad.tap(BUTTON_START, "world stopped", "pause after plugging in again")


if __name__ == "__main__":
    run([test_the_pad_turns_swims_takes_pauses_and_comes_and_goes])
