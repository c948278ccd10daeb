"""Keys that must not move the fish, a swim that ends whatever Shift did, Tab held through a tap of i,
and a start view that does not depend on where the pointer was when the game started."""
import time

from harness import Game, fail, run
from test_world import CENTRE, STATUS_COLUMN, silhouette, wait_until_running, white_pixels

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


# The start view: the fish at the centre and the free bubble at (-2, 0, 0), five units ahead of the
# eye. Its centre projects to column 390; the sphere's few facets put the middle of its outline at
# column 388, with its top edge at row 297, against open water.
FISH_BOX = (600, 320, 90, 80)
BUBBLE_CENTRE_COLUMN = 388
BUBBLE_TOP_ROW = 297


def golden(pixel):
    return pixel[0] > pixel[2] + 40 and pixel[1] > pixel[2]


def expect_start_view(shot, step):
    x, y, w, h = FISH_BOX
    fish = [(col, row) for row in range(y, y + h) for col in range(x, x + w) if golden(shot.pixel(col, row))]
    if len(fish) < 80:
        fail(step, f"no fish at the centre: {len(fish)} golden pixels around it")
    spans = (min(c for c, _ in fish), max(c for c, _ in fish), min(r for _, r in fish), max(r for _, r in fish))
    if not (spans[0] < CENTRE[0] < spans[1] and spans[2] < CENTRE[1] < spans[3]):
        fail(step, f"the fish spans columns {spans[:2]} and rows {spans[2:]}, not the screen centre {CENTRE}")
    # The bubble's outline is a circle standing above the hills: the middle of its chord at a few
    # rows below its top is its centre column. A turn of 0.05 radian moves it by five to six pixels.
    columns = list(range(BUBBLE_CENTRE_COLUMN - 90, BUBBLE_CENTRE_COLUMN + 91))
    outline = silhouette(shot, columns)
    top = min(outline)
    if abs(top - BUBBLE_TOP_ROW) > 3:
        fail(step, f"the free bubble's top is at row {top}, expected {BUBBLE_TOP_ROW}")
    middles = []
    for level in range(top + 4, top + 20, 3):
        chord = [col for col, row in zip(columns, outline) if row <= level]
        middles.append((chord[0] + chord[-1]) / 2)
    column = sum(middles) / len(middles)
    if abs(column - BUBBLE_CENTRE_COLUMN) > 2:
        fail(step, f"the free bubble stands at column {column:.1f}, expected {BUBBLE_CENTRE_COLUMN}")


def test_tab_held_outlasts_a_tap_of_i(binary):
    # Tab held turns transparency off, which the overlay shows; i shares Tab's code only with Ctrl.
    with Game(binary, faketime=START) as game:
        wait_until_running(game)
        shot = game.screenshot()
        game.key_down("Tab")
        shot = game.wait_for_change(shot, region=STATUS_COLUMN, step="Tab held")
        game.tap("i")
        time.sleep(1.5)
        if not white_pixels(game.screenshot(), STATUS_COLUMN):
            fail("i tapped", "a tap of i ended the hold of Tab")
        game.key_up("Tab")
        game.wait_for_shot(lambda now: not white_pixels(now, STATUS_COLUMN), timeout=30, pause=0.2,
                           step="Tab released", what="transparency still off after Tab was let go")
        # Ctrl+I is the letter's control form: letting go of i under Ctrl or after it ends it.
        # Waited for as the lasting state it gives: a picture taken after the keys went down may
        # already show it.
        game.key_down("Control_L")
        game.key_down("i")
        game.wait_for_shot(lambda now: white_pixels(now, STATUS_COLUMN), timeout=30, pause=0.2,
                           step="Ctrl+I held", what="transparency still on with Ctrl+I held")
        game.key_up("Control_L")
        game.key_up("i")
        game.wait_for_shot(lambda now: not white_pixels(now, STATUS_COLUMN), timeout=30, pause=0.2,
                           step="Ctrl+I released", what="Ctrl+I let go as i left transparency off")


def start_view(binary, pointer_at):
    with Game(binary, faketime=START, pointer_at=pointer_at) as game:
        wait_until_running(game)
        return game.screenshot()


def test_the_start_view_does_not_depend_on_the_pointer(binary):
    centred = start_view(binary, (640, 360))
    expect_start_view(centred, "start view with the pointer centred")
    for corner in ((5, 5), (1270, 710)):
        shot = start_view(binary, corner)
        expect_start_view(shot, f"start view with the pointer at {corner}")
        moved = moved_columns(centred, shot)
        if moved > 10:
            fail("start view", f"with the pointer at {corner} at launch the outline differs in {moved} "
                               f"columns from the start with the pointer centred")


if __name__ == "__main__":
    run([test_modifier_keys_do_not_swim, test_a_swim_ends_when_w_is_released_under_shift,
         test_tab_held_outlasts_a_tap_of_i, test_the_start_view_does_not_depend_on_the_pointer])
