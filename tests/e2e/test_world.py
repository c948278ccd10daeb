"""The world under Xvfb: the start view, swimming with W, turning with the mouse, the F8 and F9 lines."""
import time

from harness import Game, fail, run

FOG = (26, 140, 153)  # the fog and clear colour (0.1, 0.55, 0.6) in 8 bits
CENTRE = (640, 360)
FREE_BUBBLE_COLUMNS = range(330, 450)   # the free bubble at (-2, 0, 0), seen from the start
PYRAMID_REGION = (1190, 300, 90, 120)   # the pyramid's nearest bubble at the right edge
# The status column's title and three lines at 720 rows: baselines 33 rows down, then every 31.
STATUS_COLUMN = (5, 0, 520, 140)
STATUS_BASELINES = [33 + 31 * i for i in range(5)]


def near_fog(pixel, tolerance=8):
    return sum(abs(a - b) for a, b in zip(pixel, FOG)) <= tolerance


def silhouette(shot, columns, top=150, bottom=470):
    """Per column, the first row below `top` that is not open water: the outline of whatever stands
    against the fogged background. The background is one flat colour, so this is steady from frame
    to frame while the caustics keep every lit surface flickering."""
    rows = []
    for x in columns:
        row = bottom
        for y in range(top, bottom):
            if not near_fog(shot.pixel(x, y)):
                row = y
                break
        rows.append(row)
    return rows


def mean_shift(before, after):
    return sum(abs(a - b) for a, b in zip(before, after)) / len(before)


def horizontal_offset(before, after, widest=300):
    """The sideways shift s that best lines the outline up again: after[x] ~ before[x + s]."""
    best = None
    for s in range(-widest, widest + 1):
        pairs = [(before[x + s], after[x]) for x in range(len(after)) if 0 <= x + s < len(before)]
        if len(pairs) < len(after) // 2:
            continue
        cost = sum(abs(a - b) for a, b in pairs) / len(pairs)
        if best is None or cost < best[1]:
            best = (s, cost)
    return best[0]


def white_pixels(shot, region):
    return shot.count_matching(region, lambda p: min(p) > 230)


def white_per_line(shot, lines):
    """White pixels of each line of the status column, between its capitals' top and its baseline."""
    return [white_pixels(shot, (5, baseline - 18, 520, 17)) for baseline in STATUS_BASELINES[:lines]]


def wait_until_running(game):
    game.wait_for_output("Loading Animations...", timeout=120, step="loading")
    game.wait_for_picture(timeout=60)
    time.sleep(2)  # a few frames, so the first long frame time has passed


def test_start_view_shows_floor_fog_and_pyramid(binary):
    with Game(binary, faketime="2026-12-14 12:00:00") as game:
        wait_until_running(game)
        shot = game.screenshot()
        sky = shot.mean(40, 80, 1200, 120)
        if any(abs(a - b) > 4 for a, b in zip(sky, FOG)):
            fail("fog", f"open water above the horizon is {sky}, expected the fog colour {FOG}")
        floor = shot.mean(100, 560, 300, 100)
        if sum(abs(a - b) for a, b in zip(floor, FOG)) < 60 or floor[0] < FOG[0] + 20:
            fail("sea floor", f"the ground in front of the fish is {floor}, not sand under fog {FOG}")
        if near_fog(shot.pixel(*CENTRE), 30):
            fail("fish", f"nothing drawn at the screen centre where the fish swims: {shot.pixel(*CENTRE)}")

        # The right edge shows the pyramid's nearest bubble. Clearing the pyramid with X must take it
        # away and leave water and hills there, which then hold still; the far left does not change.
        # X is held across a few frames: the key table is read once per frame.
        left_before = silhouette(shot, range(0, 300))
        game.hold("x", 1.0)
        time.sleep(1)
        cleared = game.screenshot()
        time.sleep(1)
        cleared_again = game.screenshot()
        if cleared.difference(cleared_again, PYRAMID_REGION) > 3:
            fail("pyramid", "the right edge keeps changing after the pyramid was cleared")
        if shot.difference(cleared, PYRAMID_REGION) < 20:
            fail("pyramid", f"clearing the pyramid hardly changed the right edge "
                            f"({shot.mean(*PYRAMID_REGION)} -> {cleared.mean(*PYRAMID_REGION)})")
        if mean_shift(left_before, silhouette(cleared, range(0, 300))) > 2:
            fail("pyramid", "clearing the pyramid changed the far left of the horizon as well")


def test_w_swims_and_the_mouse_turns(binary):
    with Game(binary, faketime="2026-12-14 12:00:00") as game:
        wait_until_running(game)
        # Keeping still changes no outline (only particles rise near the middle).
        first = game.screenshot()
        time.sleep(1.5)
        still = game.screenshot()
        if mean_shift(silhouette(first, FREE_BUBBLE_COLUMNS), silhouette(still, FREE_BUBBLE_COLUMNS)) > 1:
            fail("at rest", "the view moved without input")

        # Two units a second straight ahead: after three seconds the free bubble is behind the eye.
        game.hold("w", 3.0)
        game.wait_for_shot(lambda now: mean_shift(silhouette(still, FREE_BUBBLE_COLUMNS),
                                                  silhouette(now, FREE_BUBBLE_COLUMNS)) >= 10,
                           timeout=30, pause=0.2, step="w",
                           what="holding W did not move the view past the free bubble")
        time.sleep(1)  # the frames drawn while W was still down are on screen

        # The pointer 200 pixels right of the centre: 0.2 radian to the right, so the horizon
        # slides left; back 200 to the left and it slides right again.
        for dx, direction in ((200, 1), (-200, -1)):
            before = silhouette(game.screenshot(), range(0, 1280))
            game.move_pointer(CENTRE[0] + dx, CENTRE[1])
            offsets = []

            def turned(now):
                offsets.append(horizontal_offset(before, silhouette(now, range(0, 1280))))
                return offsets[-1] * direction >= 60

            turned_shot = game.wait_for_shot(
                turned, timeout=30, pause=0.2, step="mouse",
                what=lambda: f"moving the pointer by {dx} slid the horizon by {offsets[-1]} pixels")
            time.sleep(1)  # one turn per move: the next frames must not turn further
            # Against the turned view itself: a fit across the whole turn varies by tens of pixels
            # with the particles near the middle, the same view a second later hardly at all.
            drift = horizontal_offset(silhouette(turned_shot, range(0, 1280)),
                                      silhouette(game.screenshot(), range(0, 1280)))
            if abs(drift) > 3:
                fail("mouse", f"the horizon went on sliding after the turn, by {drift} pixels")


def test_f8_and_f9_add_their_overlay_lines(binary):
    with Game(binary, faketime="2026-12-14 12:00:00") as game:
        wait_until_running(game)
        shot = game.screenshot()
        if white_pixels(shot, STATUS_COLUMN):
            fail("overlay", "status column shown with every toggle off")

        game.tap("F8")
        shot = game.wait_for_change(shot, region=STATUS_COLUMN, timeout=30, step="F8")
        time.sleep(1)
        culling = game.screenshot()
        # Title on the first row, "-> View Frustum Culling an" on the second.
        rows = white_per_line(culling, 3)
        if not (rows[0] and rows[1]) or rows[2]:
            fail("F8", f"white pixels per row {rows}, expected the title and one line")
        if rows[1] <= rows[0]:
            fail("F8", "the second line is not longer than the title")

        game.tap("F9")
        game.wait_for_change(culling, region=STATUS_COLUMN, timeout=30, step="F9")
        time.sleep(1)
        both = game.screenshot()
        rows = white_per_line(both, 4)
        if not all(rows[:3]) or rows[3]:
            fail("F9", f"white pixels per row {rows}, expected the title and two lines")

        game.tap("F8")
        game.tap("F9")
        game.wait_for_change(both, region=STATUS_COLUMN, timeout=30, step="toggles off")
        time.sleep(1)
        if white_pixels(game.screenshot(), STATUS_COLUMN):
            fail("toggles off", "status column still shown with every toggle off again")


if __name__ == "__main__":
    run([test_start_view_shows_floor_fog_and_pyramid, test_w_swims_and_the_mouse_turns,
         test_f8_and_f9_add_their_overlay_lines])
