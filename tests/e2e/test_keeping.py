"""A take you can see and a game you keep, with real X input: the reticle at the centre, the cue of a
click beside the bubble and the ring of one that takes; a game taken, dropped once and quit with
Escape, continued with --continue (the same pyramid, count and drops) or not (a fresh pyramid and the
offer of C); a kept file of junk refused in one line, moved aside, and a fresh game."""
import os
import re
import shutil
import tempfile

from harness import Game, bubble_line_pixels, fail, is_wine, run
from test_game import QUARTER_TURN, carry_over_the_pyramid, look, rest_position, swim

WIDTH, HEIGHT = 1280, 720
START = "2026-12-14 12:00:00"
CENTRE = (WIDTH // 2 - 22, HEIGHT // 2 - 22, 44, 44)
# Where docs/ keeps the pictures of the take aid, when REEFWARD_DOC_PICTURES names a folder.
DOC_PICTURES = os.environ.get("REEFWARD_DOC_PICTURES")


def is_reticle(p):
    return min(p) > 215


def is_take_colour(p):
    r, g, b = p
    return g > 200 and r < 140 and b < 160


def is_cue_colour(p):
    r, g, b = p
    return r > 200 and 160 < g < 235 and b < 110


# The line below the centre where the miss cue shows.
CUE_LINE = (WIDTH // 2 - 320, int(HEIGHT * 0.64) - 40, 640, 60)


def cue_pixels(image):
    return image.count_matching(CUE_LINE, is_cue_colour)


def reticle_pixels(image):
    return image.count_matching(CENTRE, is_reticle)


def take_pixels(image):
    return image.count_matching(CENTRE, is_take_colour)


def same_line(a, b):
    """The same bubble line, up to the edge pixels the water behind it blends."""
    a, b = bubble_line_pixels(a), bubble_line_pixels(b)
    print(f"bubble line {len(a)} and {len(b)} pixels, {len(a ^ b)} apart", flush=True)
    return bool(a) and len(a ^ b) <= 0.04 * max(len(a), len(b))


def started(game):
    game.wait_for_output("Loading Animations...", timeout=120, step="loading")
    return game.wait_for_picture(timeout=90)


def keep_picture(game, name):
    if DOC_PICTURES:
        game.screenshot(keep_as=os.path.join(DOC_PICTURES, name))


def take_the_bubble(game):
    """A quarter turn to the left puts the free bubble straight ahead, within reach: the reticle rings."""
    look(game, -QUARTER_TURN, 0, "turn to the bubble")
    rest_position(game, "take")
    game.wait_for_shot(lambda shot: take_pixels(shot) > 40, timeout=60, pause=0.3, step="take ring",
                       what="no take ring on the reticle with the bubble straight ahead")
    game.click(1)
    game.wait_for_output("----> TAKE IT ! \n", timeout=60, step="take")


def test_the_reticle_a_miss_says_why_and_a_click_on_the_bubble_takes_it(binary):
    with Game(binary, faketime=START) as game:
        start = started(game)
        if reticle_pixels(start) < 20 or take_pixels(start) > 0:
            fail("reticle", f"{reticle_pixels(start)} reticle and {take_pixels(start)} take pixels at the centre")
        # Turned past the bubble: in view, beside the centre.
        look(game, -QUARTER_TURN - 500, 0, "turn beside the bubble")
        rest_position(game, "beside")
        seen = len(game.events())
        game.click(1)
        game.wait_for_event("take missed: Aim the centre at the bubble to take it", 60, "aim cue", after=seen)
        keep_picture(game, "take-aid-miss.png")
        if "TAKE IT" in game.output():
            fail("aim cue", "a click beside the bubble took it")
        # Backed off three units: in line, but too far.
        look(game, 500, 0, "turn to the bubble")
        swim(game, "s", 1.5)
        rest_position(game, "far")
        far = game.stand_still("far")
        if take_pixels(far) > 0 or reticle_pixels(far) < 20:
            fail("far", "the reticle rings with the bubble out of reach, or is not there")
        game.toggle_pause("world goes on", "far")
        rest_position(game, "far")
        seen = len(game.events())
        game.click(1)
        game.wait_for_event("take missed: Swim closer to take the bubble", 60, "closer cue", after=seen)
        swim(game, "w", 1.5)
        rest_position(game, "near")
        ring = game.wait_for_shot(lambda shot: take_pixels(shot) > 40, timeout=60, pause=0.3, step="take ring",
                                  what="no take ring on the reticle with the bubble straight ahead")
        # The cue of the click from afar times out; the ring stays.
        ring = game.wait_for_shot(lambda shot: take_pixels(shot) > 40 and cue_pixels(shot) == 0, timeout=60,
                                  pause=0.3, step="cue gone", what="the miss cue stays, or the ring went with it")
        keep_picture(game, "take-aid-ring.png")
        game.click(1)
        game.wait_for_output("----> TAKE IT ! \n", timeout=60, step="take")
        del ring


def kept_file(folder):
    path = os.path.join(folder, "kept-game.txt")
    if not os.path.exists(path):
        fail("kept file", f"no kept game in {folder}: {os.listdir(folder) if os.path.isdir(folder) else 'no folder'}")
    with open(path) as f:
        return f.read()


def kept_bubbles_and_drops(text):
    """The pyramid's entry lines and the drops of a kept game's text."""
    bubbles = [line for line in text.splitlines() if line.startswith("b ")]
    drops = re.search(r"^session (\d+) ", text, re.M)
    if not bubbles or not drops:
        fail("kept file", f"no bubbles or drops in the kept game: {text[:400]!r}")
    return bubbles, int(drops.group(1))


def quit_with_escape(game, step):
    game.tap("Escape")
    game.wait_exit(60)


def test_a_game_kept_on_quitting_continues_and_a_fresh_start_offers_it(binary):
    data = tempfile.mkdtemp(prefix="reefward-kept-")
    try:
        with Game(binary, faketime=START, data_folder=data) as game:
            fresh = started(game)
            folder = game.data_folder
            take_the_bubble(game)
            carry_over_the_pyramid(game)
            rest_position(game, "drop")
            over = game.screenshot()
            seen = len(game.events())
            game.click(1)
            game.wait_for_shot(lambda shot: bubble_line_pixels(shot) != bubble_line_pixels(over), timeout=60,
                               pause=0.3, step="drop", what="the bubble count did not change after the drop")
            # Kept at once, before any pause or quit: a crash now would lose nothing.
            game.wait_for_event("game kept", 60, "kept after the drop", after=seen)
            if kept_bubbles_and_drops(kept_file(folder))[1] != 1:
                fail("kept after the drop", "the game kept after the drop does not have its drop")
            before_quit = game.screenshot()
            quit_with_escape(game, "quit")
        bubbles, drops = kept_bubbles_and_drops(kept_file(folder))
        if drops != 1:
            fail("kept file", f"the kept game says {drops} drops after one")
        live = sum(1 for line in bubbles if not line.split()[1] == "0")

        with Game(binary, faketime=START, data_folder=data, args=["--continue"]) as game:
            game.wait_for_output(f"Continuing the kept game: 1 drops, {live} bubbles left\n", timeout=120,
                                 step="continue")
            shown = game.wait_for_picture(timeout=90)
            if not same_line(shown, before_quit):
                fail("continue", "the bubble count shown is not the one shown before Escape")
            quit_with_escape(game, "quit continued")
        again, drops_again = kept_bubbles_and_drops(kept_file(folder))
        if again != bubbles or drops_again != 1:
            fail("continue", "the continued game, kept again, is not the pyramid that was kept")

        with Game(binary, faketime=START, data_folder=data) as game:
            game.wait_for_output(f"A kept game has {live} bubbles left: press C to continue it\n", timeout=120,
                                 step="offer")
            shown = game.wait_for_picture(timeout=90)
            if not same_line(shown, fresh):
                fail("fresh", "the game without --continue does not show a fresh pyramid's count")
            keep_picture(game, "kept-game-offer.png")
            quit_with_escape(game, "quit fresh")
        # Quitting a fresh game that made no drop leaves the kept game alone.
        if kept_bubbles_and_drops(kept_file(folder)) != (bubbles, 1):
            fail("fresh", "quitting the fresh game replaced the kept one")
    finally:
        if is_wine(binary):
            for name in ("kept-game.txt", "bests.txt"):
                path = os.path.join(folder, name)
                if os.path.exists(path):
                    os.remove(path)
        shutil.rmtree(data, ignore_errors=True)


def test_a_kept_file_of_junk_is_refused_moved_aside_and_the_game_starts_fresh(binary):
    data = tempfile.mkdtemp(prefix="reefward-junk-")
    junk = bytes(range(256)) * 40
    folder = None
    try:
        with Game(binary, faketime=START, data_folder=data) as reference:
            fresh = started(reference)
            folder = reference.data_folder
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "kept-game.txt"), "wb") as f:
            f.write(junk)
        with Game(binary, faketime=START, data_folder=data) as game:
            shown = started(game)
            game.wait_for_event("kept file refused", 60, "refused")
            lines = [line for line in game.stderr().splitlines() if "kept-game.txt" in line]
            if len(lines) != 1 or "refused" not in lines[0] or "moved aside" not in lines[0]:
                fail("refused", f"stderr does not say it in one line: {game.stderr()!r}")
            if not same_line(shown, fresh):
                fail("fresh", "the game after the refusal does not show a fresh pyramid's count")
            if "A kept game has" in game.output():
                fail("fresh", "a refused kept game is offered")
        aside = os.path.join(folder, "kept-game.txt.refused")
        if not os.path.exists(aside):
            fail("aside", f"the refused file is not beside: {os.listdir(folder)}")
        with open(aside, "rb") as f:
            if f.read() != junk:
                fail("aside", "the file moved aside is not the refused one")
    finally:
        if folder and is_wine(binary):
            for name in ("kept-game.txt", "kept-game.txt.refused", "bests.txt"):
                if os.path.exists(os.path.join(folder, name)):
                    os.remove(os.path.join(folder, name))
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    run([test_the_reticle_a_miss_says_why_and_a_click_on_the_bubble_takes_it,
         test_a_game_kept_on_quitting_continues_and_a_fresh_start_offers_it,
         test_a_kept_file_of_junk_is_refused_moved_aside_and_the_game_starts_fresh])
