"""A whole game with real X input: X clears the pyramid, the freed fish brings the win's message,
Enter starts a new game with the pyramid standing again; P stands the world still and P again lets it
move; F1 shows and hides the controls; the overlay's line is a fortieth of the screen high or more,
at 800x600 and at 3840x2160."""
import os
import subprocess
import time

from harness import Game, bubble_line_pixels, fail, run
from test_world import PYRAMID_REGION, wait_until_running

START = "2026-12-14 12:00:00"
OUT_DIR = "out"
# The win, the question and the pause stand centred low in the picture, in pale yellow; the controls'
# title and inputs take the same colour down the left.
MESSAGE_COLOUR = (255, 242, 153)


def is_message(p):
    return all(abs(a - b) < 30 for a, b in zip(p, MESSAGE_COLOUR))


def message_region(shot):
    return (shot.width // 5, shot.height * 6 // 10, shot.width * 3 // 5, shot.height * 26 // 100)


def message_pixels(shot):
    return shot.count_matching(message_region(shot), is_message)


def controls_rows(shot):
    """Bands of rows with message-coloured pixels in the left third: the controls' title and inputs."""
    x0, w = 0, shot.width // 3
    bands, inside = 0, False
    for y in range(0, shot.height, 2):
        any_here = any(is_message(shot.pixel(x, y)) for x in range(x0, x0 + w, 2))
        bands += any_here and not inside
        inside = any_here
    return bands


def keep(game, shot, name):
    """A screenshot kept under out/, for a look or for the docs."""
    os.makedirs(OUT_DIR, exist_ok=True)
    path = os.path.join(OUT_DIR, name)
    shot.write_ppm(os.path.join(game.workdir, "kept.ppm"))
    subprocess.run(["convert", shot.path, path], check=True)
    return path


def test_clear_win_and_play_again(binary):
    with Game(binary, faketime=START) as game:
        wait_until_running(game)
        start = game.screenshot()
        count_at_start = bubble_line_pixels(start)
        if not count_at_start:
            fail("start", "no bubble count at the bottom right")
        if message_pixels(start):
            fail("start", "a message shows before the game is won")

        game.key_down("x")
        cleared = game.wait_for_shot(lambda now: bubble_line_pixels(now) != count_at_start, 30, 0.2,
                                     "clear", "the count did not change while X was held")
        game.key_up("x")
        # The pyramid's nearest bubble, at the right edge of the start view, is gone.
        if start.difference(cleared, PYRAMID_REGION) < 20:
            fail("clear", f"the pyramid still stands after X ({keep(game, cleared, 'whole-game-clear.png')})")

        # The trapdoor opens, the fish rises and swims off; then the message region changes.
        won = game.wait_for_shot(lambda now: message_pixels(now) > 1500, 240, 0.5, "win",
                                 "no win message after the pyramid was cleared")
        keep(game, won, "whole-game-won.png")

        game.tap("Return")
        shots = []

        def reads_as_at_start(now):
            shots.append(now)
            return bubble_line_pixels(now) == count_at_start
        again = game.wait_for_shot(reads_as_at_start, 60, 0.3, "new game",
                                   lambda: "the count did not read as at the start after Enter "
                                           f"({keep(game, shots[-1], 'whole-game-again.png')})")
        time.sleep(1)
        again = game.screenshot()
        if message_pixels(again):
            fail("new game", f"the win's message outlived the new game ({keep(game, again, 'whole-game-again.png')})")
        # Back at the start view, a bubble of the new pyramid stands where the old one's stood.
        if cleared.difference(again, PYRAMID_REGION) < 20:
            fail("new game", f"the pyramid does not stand again ({keep(game, again, 'whole-game-again.png')})")

        # During a game Enter only asks; N goes on playing.
        game.tap("Return")
        asked = game.wait_for_shot(lambda now: message_pixels(now) > 300, 30, 0.3, "question",
                                   "Enter during a game asked nothing")
        game.tap("n")
        game.wait_for_shot(lambda now: message_pixels(now) == 0, 30, 0.3, "question",
                           "N did not take the question away")
        if bubble_line_pixels(asked) != count_at_start:
            fail("question", "the question started a new game without an answer")


def test_p_stands_the_world_still(binary):
    with Game(binary, faketime=START) as game:
        wait_until_running(game)
        moving = game.screenshot()
        game.tap("p")
        game.wait_for_shot(lambda now: message_pixels(now) > 300, 30, 0.2, "pause", "P showed no pause line")
        # Past the frame that may still have been on the screen when the world stopped: a picture
        # that stood still for a moment, however slowly frames come; it must then last.
        game.wait_for_event("world stopped", 30, "pause")
        first = game.wait_for_still_picture("pause")
        time.sleep(1)
        second = game.screenshot()
        if first.data != second.data:
            fail("pause", f"the picture changed while paused by {first.difference(second):.3f} "
                          f"({keep(game, second, 'pause-changed.png')})")
        game.tap("p")
        game.wait_for_shot(lambda now: message_pixels(now) == 0, 30, 0.2, "go on", "the pause line stayed after P")
        first = game.screenshot()
        # The caustics and the particles move again: waited for, as frames come slowly on a busy machine.
        game.wait_for_shot(lambda now: first.difference(now) >= 0.2, 30, 0.2, "go on",
                           "the picture stood still after the second P")
        if moving.difference(first) == 0:
            fail("go on", "the picture is the one from before the pause")


def test_f1_shows_and_hides_the_controls(binary):
    with Game(binary, faketime=START) as game:
        wait_until_running(game)
        start = game.screenshot()
        # The game's first seconds say where the controls are, in white at the bottom left.
        hint_region = (0, start.height * 9 // 10, start.width // 3, start.height // 10)
        if not start.count_matching(hint_region, lambda p: min(p) > 230):
            fail("hint", "no line at the bottom left in the game's first seconds")
        game.tap("F1")
        shown = game.wait_for_shot(lambda now: controls_rows(now) >= 15, 30, 0.3, "F1",
                                   "F1 showed no controls")
        keep(game, shown, "controls.png")
        game.tap("F1")
        game.wait_for_shot(lambda now: controls_rows(now) == 0, 30, 0.3, "F1 again", "F1 again left the controls")
        game.wait_for_shot(lambda now: not now.count_matching(hint_region, lambda p: min(p) > 230), 60, 1,
                           "hint", "the controls' hint stayed past the first seconds")


def line_height_on(binary, size):
    with Game(binary, faketime=START, size=size) as game:
        game.wait_for_output("Loading Animations...", timeout=180, step="loading")
        shot = game.wait_for_picture(timeout=180)
        time.sleep(2)
        shot = game.screenshot()
        rows = [y for _, y in bubble_line_pixels(shot)]
        if not rows:
            fail(f"{size}", f"no bubble count at the bottom right ({keep(game, shot, 'overlay-no-count.png')})")
        height = max(rows) - min(rows) + 1
        if height < 0.025 * size[1]:
            fail(f"{size}", f"the bubble line is {height} rows high, under 2.5 % of {size[1]} "
                            f"({keep(game, shot, 'overlay-too-small.png')})")
        # For the docs: the line, the controls' hint and the pause's message.
        game.tap("p")
        paused = game.wait_for_shot(lambda now: message_pixels(now) > 100, 60, 0.5, "pause", "no pause line")
        keep(game, paused, f"overlay-{size[0]}x{size[1]}.png")
        return height


def test_the_overlay_line_is_a_fortieth_of_the_screen(binary):
    for size in ((800, 600), (3840, 2160)):
        height = line_height_on(binary, size)
        print(f"{size[0]}x{size[1]}: the bubble line is {height} rows, {100 * height / size[1]:.2f} % of the height",
              flush=True)


if __name__ == "__main__":
    tests = [test_clear_win_and_play_again, test_p_stands_the_world_still, test_f1_shows_and_hides_the_controls,
             test_the_overlay_line_is_a_fortieth_of_the_screen]
    # A wine prefix keeps the screen size it recorded for an earlier display, so a full-screen window
    # there does not fill a screen of another size (and later games of the prefix inherit the size
    # recorded here): the sizes are measured on the native build only.
    run(tests, native_only={test_the_overlay_line_is_a_fortieth_of_the_screen: "other screen sizes"})
