"""The game from the first click to the freed fish, with real X input: take the free bubble, carry it
over the pyramid, drop it, then clear the pyramid with X and watch the trapdoor open and the fish leave."""
import os
import shutil
import tempfile
import time

from harness import Game, bubble_line_pixels, fail, is_fish_orange, run

WIDTH, HEIGHT = 1280, 720
# Seen from in front of the pyramid, looking down at it: where the upright door stands and the
# freed fish rises and swims off.
DOOR_REGION = (470, 40, 280, 120)
# Open water beside the door, at the same rows: the upright door's grey slab is much redder.
WATER_BESIDE_DOOR = (830, 40, 120, 120)
FISH_REGION = (380, 0, 520, 330)
QUARTER_TURN = 1571  # pointer pixels: mouse look turns 0.001 radians per pixel


def kept(image, step):
    """Copies a screenshot out of the harness's folder, which goes when the game stops."""
    path = os.path.join(tempfile.gettempdir(), f"reefward-test-game-{step}.ppm")
    shutil.copyfile(image.path, path)
    return path


def fish_pixels(image):
    x0, y0, w, h = FISH_REGION
    return [(x, y) for y in range(y0, y0 + h, 2) for x in range(x0, x0 + w, 2) if is_fish_orange(image.pixel(x, y))]


def door_stands(image):
    return image.mean(*DOOR_REGION)[0] >= image.mean(*WATER_BESIDE_DOOR)[0] + 25


def rest_position(game, step):
    """Every frame warps the pointer back to the window centre; wait until it stays there."""
    deadline = time.time() + 60
    previous = None
    while True:
        now = game.pointer_location()
        if now == previous and abs(now[0] - WIDTH // 2) <= 1 and abs(now[1] - HEIGHT // 2) <= 1:
            return now
        if time.time() > deadline:
            fail(step, f"the pointer did not settle at the window centre (last at {now})")
        previous = now
        time.sleep(0.3)


def look(game, dx, dy, step):
    """Turns (dx) or tilts (dy) by pointer offsets of at most 400 pixels, each taken by one frame."""
    rest = rest_position(game, step)
    left = [dx, dy]
    while left != [0, 0]:
        move = [max(-400, min(400, v)) for v in left]
        left = [v - m for v, m in zip(left, move)]
        game.move_pointer(rest[0] + move[0], rest[1] + move[1])
        deadline = time.time() + 30
        while game.pointer_location() != rest:
            if time.time() > deadline:
                fail(step, f"no frame took the pointer offset {move} within 30 s")
            time.sleep(0.05)


def swim(game, key, seconds):
    """The fish swims two units per second while W or S is held."""
    game.key_down(key)
    time.sleep(seconds)
    game.key_up(key)


def carry_over_the_pyramid(game):
    """From the bubble taken a quarter turn left of the start view, over the pyramid's front rows."""
    # Round the pyramid's front: 8 units towards -z, 10 towards +x, then face +z with the eye
    # below the fish, so that swimming climbs over the pyramid's front rows.
    look(game, QUARTER_TURN, 0, "carry")
    swim(game, "w", 4.0)
    look(game, QUARTER_TURN, 0, "carry")
    swim(game, "w", 5.0)
    look(game, QUARTER_TURN, 0, "carry")
    # Mouse down lowers the eye at every heading.
    look(game, 0, 300, "tilt up")
    look(game, 0, 200, "tilt up")
    swim(game, "w", 6.0)


def test_take_carry_drop_and_free_the_fish(binary):
    with Game(binary, faketime="2026-12-14 12:00:00") as game:
        game.wait_for_output("Loading Animations...", timeout=120, step="loading")
        start = game.wait_for_picture(timeout=90)
        start_count = bubble_line_pixels(start)
        if not start_count:
            fail("overlay", f"no bubble count at the bottom right ({kept(start, 'overlay')})")

        # The eye starts at (0, 0, 5) behind the fish and the bubble lies at (-2, 0, 0): a quarter turn
        # to the left puts it straight ahead; swimming stops about 1.5 units short of it.
        look(game, -QUARTER_TURN, 0, "turn to the bubble")
        swim(game, "w", 1.0)
        rest_position(game, "take")
        printed = len(game.output())
        game.click(1)
        game.wait_for_output("----> TAKE IT ! \n", timeout=60, step="take")
        if "hits\nNumber: 1, Min Z: " not in game.output()[printed:]:
            fail("take", f"the take came without the hit records: {game.output()[printed:]!r}")

        carry_over_the_pyramid(game)
        rest_position(game, "drop")
        over = game.screenshot()

        # The drop hands the bubble to the pyramid: the count changes whether a group goes or not.
        printed = len(game.output())
        game.click(1)
        deadline = time.time() + 60
        while bubble_line_pixels(game.screenshot()) == bubble_line_pixels(over):
            if time.time() > deadline:
                fail("drop", f"the bubble count did not change after the drop ({kept(over, 'drop')})")
            time.sleep(0.3)
        if "hits" in game.output()[printed:]:
            fail("drop", f"the drop click picked instead: {game.output()[printed:]!r}")

        # Back off and look down at the pyramid from in front of it.
        swim(game, "s", 4.0)
        for _ in range(3):
            look(game, 0, -300, "look down")
        time.sleep(0.5)
        standing = game.screenshot()

        # X clears the pyramid at once; the door swings up and the freed fish rises and swims off.
        # Held until the count reads one digit: the line is two digits narrower.
        def line_width(image):
            columns = [x for x, _ in bubble_line_pixels(image)]
            return max(columns) - min(columns) if columns else 0

        game.key_down("x")
        game.wait_for_shot(lambda shot: 0 < line_width(shot) <= line_width(start) - 14, timeout=30,
                                   pause=0.1, step="clear", what="the count still shows three digits while X is held")
        game.key_up("x")
        if door_stands(standing):
            fail("look down", f"the door's place already looks like the upright door ({kept(standing, 'standing')})")

        # The door opens and the fish rises and swims off at three steps a frame: on a fast renderer
        # all of it passes between two screenshots. So the world goes on in short runs between
        # pauses, and each picture is a paused one; the game tells on its test channel where the
        # end has got to.
        door_checked = False
        heights = []
        deadline = time.time() + 240
        for shot in game.paused_steps("trapdoor"):
            if not door_checked and game.told("trapdoor upright"):
                if not door_stands(shot):
                    fail("trapdoor", f"the door did not stand up in view ({kept(shot, 'trapdoor')})")
                door_checked = True
            fish = fish_pixels(shot)
            if len(fish) >= 3:
                heights.append(sum(y for _, y in fish) / len(fish))
            if len(heights) >= 2 and heights[0] - heights[-1] >= 60:
                break
            # Swum off, the fish has left the view for good.
            if game.told("fish swum off") or time.time() > deadline:
                fail("fish", f"the freed fish did not rise across the door: centres {heights} "
                             f"({kept(shot, 'fish')})")
        if not door_checked:
            fail("trapdoor", "the fish rose before the game told that the door stood upright")

if __name__ == "__main__":
    run([test_take_carry_drop_and_free_the_fish])
