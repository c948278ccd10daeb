"""Keys that must not move the fish, a swim that ends whatever Shift did, and a start view that does
not depend on where the pointer was when the game started."""
import time

from harness import Game, fail, run
from test_world import silhouette, wait_until_running

START = "2026-12-14 12:00:00"
# The outline of the scene against open water left and right of the middle, where the fish's rising
# bubbles and the glow fountain come and go: the free bubble, the hills, the pyramid's edge.
SIDE_COLUMNS = list(range(0, 520)) + list(range(760, 1280))


def moved_columns(before, after):
    """How many of the side columns' outlines moved by more than a few rows."""
    return sum(abs(a - b) > 3 for a, b in zip(silhouette(before, SIDE_COLUMNS), silhouette(after, SIDE_COLUMNS)))


def still_for(game, seconds, step):
    """Fails unless the view holds still over `seconds`."""
    before = game.screenshot()
    time.sleep(seconds)
    moved = moved_columns(before, game.screenshot())
    if moved > 10:
        fail(step, f"the outline moved in {moved} columns with no key held")


def test_modifier_keys_do_not_swim(binary):
    with Game(binary, faketime=START) as game:
        wait_until_running(game)
        # The window system reports modifiers as special keys; Right-Super's code is the entry of 'w',
        # Right-Ctrl's that of 's'. One at a time, since a swim forwards and one back would cancel.
        for key in ("Super_R", "Control_R"):
            game.tap(key)
            still_for(game, 2.5, key)
            game.tap(key)


def test_a_swim_ends_when_w_is_released_under_shift(binary):
    with Game(binary, faketime=START) as game:
        wait_until_running(game)
        before = game.screenshot()
        game.key_down("w")
        time.sleep(1.5)
        game.key_down("Shift_L")
        game.key_up("w")  # arrives as 'W'
        game.key_up("Shift_L")
        time.sleep(0.5)
        if moved_columns(before, game.screenshot()) < 50:
            fail("swim", "holding w did not move the view")
        still_for(game, 3.0, "released under Shift")


def start_view(binary, pointer_at):
    with Game(binary, faketime=START, pointer_at=pointer_at) as game:
        wait_until_running(game)
        return game.screenshot()


def test_the_start_view_does_not_depend_on_the_pointer(binary):
    centred = start_view(binary, (640, 360))
    for corner in ((5, 5), (1270, 710)):
        shot = start_view(binary, corner)
        moved = moved_columns(centred, shot)
        if moved > 10:
            fail("start view", f"with the pointer at {corner} at launch the outline differs in {moved} "
                               f"columns from the start with the pointer centred")


if __name__ == "__main__":
    run([test_modifier_keys_do_not_swim, test_a_swim_ends_when_w_is_released_under_shift,
         test_the_start_view_does_not_depend_on_the_pointer])
