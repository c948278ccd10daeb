"""Aiming and moving on any keyboard, with real X input: the key in W's place swims under a French and a
Russian layout, W swims with Caps Lock on, a carried bubble shows no slot and a click says why where no
column is below, and a drop made where the slot marker shows lands in that slot."""
import math
import time

from harness import Game, fail, is_wine, run
from test_input_and_start import START, moved_columns
from test_playthrough import (COLOUR_NAMES, FOCAL, HEIGHT, START_SECOND, WIDTH, Play, climb_route, climb_to,
                              colour_change, colour_type, column_top, game_for_seed, heading_towards,
                              identify_seed, placement_removes, ring_share)
from test_startup import check_loading_lines
from test_world import wait_until_running


def swims_with(binary, key, step, layout=None, before_press=()):
    """Holding `key` (an X key name in the active layout) for a second and a half moves the view."""
    with Game(binary, faketime=START, keyboard_layout=layout) as game:
        wait_until_running(game)
        for tap in before_press:
            game.tap(tap)
        before = game.screenshot()
        game.hold(key, 1.5)
        time.sleep(0.5)
        moved = moved_columns(before, game.screenshot())
        if moved < 50:
            fail(step, f"holding {key} moved the outline in only {moved} columns")


def test_the_key_in_ws_place_swims_on_a_french_keyboard(binary):
    # AZERTY has Z where QWERTY has W: the game gets the character z, and the key's place.
    swims_with(binary, "z", "fr: z", layout="fr")


def test_the_key_in_ws_place_swims_on_a_russian_keyboard(binary):
    # The Cyrillic letter there gives the game no character it reads: only its place. Wine gives the
    # keys of an X layout it does not recognise, Russian alone among them, invented scan codes; with a
    # Latin layout as the second group, as Russian keyboards mostly have it, they keep their Latin
    # letters' virtual keys, which the game goes by where the scan code is unknown.
    layout = "ru,us" if is_wine(binary) else "ru"
    swims_with(binary, "Cyrillic_tse", "ru: tse", layout=layout)


def test_w_swims_with_caps_lock_on(binary):
    swims_with(binary, "w", "Caps Lock: W", before_press=("Caps_Lock",))


# Below the fish at the screen's centre, where the slot of the column under it would show; above
# the bubble line and the overlay's lines.
BELOW_FISH = (WIDTH // 2 - 250, HEIGHT // 2 + 75, 500, HEIGHT // 2 - 140)
# The line a click with no column below brings up: centred, a hundred rows below the middle.
CUE_REGION = (WIDTH // 2 - 220, HEIGHT // 2 + 80, 440, 28)


def cue_pixels(image):
    return image.count_matching(CUE_REGION, lambda p: p[0] > 200 and p[1] > 160 and p[2] < 110)


def centre_box(radius):
    return (WIDTH // 2 - radius, HEIGHT // 2 - radius, 2 * radius, 2 * radius)


def quiet_places(bubbles, colour):
    """Where over the pyramid every drop of `colour` within 0.6 units of a point goes on top of a
    column and removes nothing, with no bubble of that colour near the slot, so that the colour shows
    there only as the slot's marker or the bubble dropped into it (the keys are held for a time, not a
    distance: on a slow machine the fish ends a few tenths from where the model has it). Each as the
    point (scene x, z) and the slots (scene x, y, z) the drops around it may fill; the widest first,
    then the higher, as a climb to the rim grazes the level boxes, where the model of the swim and the
    game may part."""
    quiet = {}

    def slot_of(point):
        top = column_top(bubbles, *point)
        if top is None:
            return None
        if top not in quiet:
            _, tx, ty, tz = bubbles[top]
            slot = (tx, ty + 1.0, tz)
            quiet[top] = None if placement_removes(bubbles, colour, top) or any(
                c == colour and math.dist((x, y, z), slot) <= 1.3 for c, x, y, z in bubbles) else (tx + 5, ty + 1.0, tz)
        return quiet[top]

    places = []
    for _, x, y, z in bubbles:
        point = (x + 5, z)
        radius, slots = 0.0, set()
        for r in (0.2, 0.4, 0.6, 0.8, 1.0, 1.2):
            # Off the exact half-unit lines, where the open squares leave gaps no real drop hits.
            around = [(point[0] + d * math.cos(a * math.pi / 12 + 0.01), point[1] + d * math.sin(a * math.pi / 12 + 0.01))
                      for d in (0.0, r / 2, r) for a in range(24)]
            found = [slot_of(p) for p in around]
            if None in found:
                break
            radius, slots = r, set(found)
        if radius >= 0.6:
            places.append((radius, y, point, slots))
    places.sort(key=lambda place: (-place[0], -place[1]))
    return [(point, slots) for _, _, point, slots in places]


def approach(camera, target):
    """The model's camera after turning towards target and swimming until the pyramid's bottom level
    stops it; None when nothing stops it. The swim's length with it."""
    trial = camera.copy()
    heading = heading_towards(trial, target)
    offset = math.hypot(trial.offset()[0], trial.offset()[2])
    trial.eye = [trial.centre[0] + offset * math.cos(heading), trial.eye[1], trial.centre[2] + offset * math.sin(heading)]
    distance = math.hypot(target[0] - trial.centre[0], target[1] - trial.centre[2]) + 4.0
    return (None if trial.swim(1, distance) else trial), distance


# A climb that ends high enough for the slot to show below the bubble at the fish, and low enough for it
# to stay in view when the eye looks down from above the fish; a shallower climb where a steep one
# would end too high.
ABOVE_THE_SLOT = (1.2, 4.0)
CLIMB_EYE_HEIGHTS = (-2.4, -2.0, -1.6, -1.2, -0.8)


def drop_plan(camera, bubbles, colour):
    """The first quiet place that the fish reaches from where the camera is: swim at the pyramid,
    back off, climb. The point, its slots and the climb's floor and ceiling; None when there is none."""
    for point, slots in quiet_places(bubbles, colour):
        at_foot, _ = approach(camera, point)
        if at_foot is None:
            continue
        floor = max(slot[1] for slot in slots) + ABOVE_THE_SLOT[0]
        ceiling = min(slot[1] for slot in slots) + ABOVE_THE_SLOT[1]
        if climb_route(at_foot, point, floor, ceiling, CLIMB_EYE_HEIGHTS):
            return point, slots, floor, ceiling
    return None


def colour_blob(image, colour, start, reach, skip):
    """The patch of a colour type nearest `start`: the pixels within `reach` of it (outside the box
    `skip`), then twice those within half that of their middle. Its sampled pixels and middle."""
    middle, count = start, 0
    for distance in (reach, reach / 2, reach / 2):
        xs, ys = [], []
        for y in range(max(0, int(middle[1] - distance)), min(HEIGHT, int(middle[1] + distance)), 2):
            for x in range(max(0, int(middle[0] - distance)), min(WIDTH, int(middle[0] + distance)), 2):
                inside_skip = skip[0] <= x < skip[0] + skip[2] and skip[1] <= y < skip[1] + skip[3]
                if not inside_skip and math.hypot(x - middle[0], y - middle[1]) <= distance \
                        and colour_type(image.pixel(x, y)) == colour:
                    xs.append(x)
                    ys.append(y)
        if not xs:
            return 0, None
        middle, count = (sum(xs) / len(xs), sum(ys) / len(ys)), len(xs)
    return count, middle


def disc_share(image, colour, centre, radius):
    hits = total = 0
    for dy in range(-radius, radius + 1, 2):
        for dx in range(-radius, radius + 1, 2):
            if dx * dx + dy * dy <= radius * radius:
                total += 1
                hits += colour_type(image.pixel(int(centre[0]) + dx, int(centre[1]) + dy)) == colour
    return hits / total


def aim_and_drop(game, still=lambda name, image: None):
    play = Play(game)
    try:
        check_loading_lines(game, "loading")
        game.wait_for_picture(timeout=90)
        play.wait_for_pointer_rest("start")
        seed, colour = identify_seed(play.settled_shot("start"))
        if seed is None:
            play.fail("seed", f"the start view shows colours {colour}, which no second from {START_SECOND} gives")
        bubbles, _ = game_for_seed(seed)

        # Take the bubble lying ahead; the fish stays where it started, beside the pyramid.
        play.turn_to(0.0, "turn to the bubble")
        lying = play.settled_shot("turn to the bubble")
        # The caustics' play on the sand alone, over a second and a half.
        time.sleep(1.5)
        noise = colour_change(lying, play.shot(), BELOW_FISH, skip=[centre_box(80)])
        printed = len(game.output())
        game.click(1)
        game.wait_for_output("----> TAKE IT ! \n", timeout=30, step="take")
        carried = play.settled_shot("carried beside the pyramid")
        if ring_share(carried, colour, 40, 56) < 0.5:
            play.fail("take", "the taken bubble is not drawn at the fish")

        # No column below: below the fish nothing new shows, only the bubble that came to it.
        changed = colour_change(lying, carried, BELOW_FISH, skip=[centre_box(80)])
        if changed > max(3 * noise, 0.03):
            play.fail("no column below", f"{changed:.3f} of the view below the fish changed when the bubble "
                                         f"was taken where no column is below (noise {noise:.3f})", carried)
        if cue_pixels(carried):
            play.fail("no column below", "the miss line shows before any click", carried)

        # A click there drops nothing: the bubble stays at the fish and a line says why.
        printed = len(game.output())
        game.click(1)
        missed = game.wait_for_shot(lambda shot: cue_pixels(shot) >= 40, timeout=30, pause=0.1, step="miss cue",
                                    what="no line saying why the click dropped nothing")
        still("miss-cue", missed)
        if " hits\n" in game.output()[printed:]:
            play.fail("miss cue", "the click beside the pyramid picked")
        if ring_share(play.settled_shot("miss cue"), colour, 40, 56) < 0.5:
            play.fail("miss cue", "the bubble left the fish on a click with no column below")

        # Over the pyramid as the play-through climbs, to a place where the slot shows below the fish.
        plan = drop_plan(play.camera, bubbles, colour)
        if plan is None:
            play.fail("seed", f"seed {seed}: no quiet place for {COLOUR_NAMES[colour]} that a climb reaches")
        target, slots, floor, ceiling = plan
        play.turn_to(heading_towards(play.camera, target), "swim at the pyramid")
        _, distance = approach(play.camera, target)
        game.key_down("w")
        time.sleep(distance / 2.0)
        game.key_up("w")
        if play.camera.swim(1, distance):
            play.fail("blocked", "the planned swim did not meet the pyramid's bottom level")
        climb_to(play, target, floor, ceiling, CLIMB_EYE_HEIGHTS)
        # The eye above the fish, looking down past it at the column.
        play.tilt_to(2.4, "look down")
        marked = play.settled_shot("slot marker")
        still("slot-marker", marked)

        # The slot shows in the carried colour where the model of the game puts the slot of the column
        # below the fish (the fish is within a unit of where the model has it); no bubble of that
        # colour stands near it.
        slot = min(slots, key=lambda s: math.hypot(s[0] - play.camera.centre[0], s[2] - play.camera.centre[2]))
        expected = play.camera.project(slot)
        if expected is None:
            play.fail("slot marker", f"the slot {slot} lies behind the eye in the planned view", marked)
        reach = max(60.0, 1.2 * FOCAL / math.dist(play.camera.eye, slot))
        count, seen = colour_blob(marked, colour, expected, reach, centre_box(75))
        if count < 60:
            play.fail("slot marker", f"no {COLOUR_NAMES[colour]} slot around {expected} ({count} samples)", marked)

        # The drop: no pick, and the bubble lands in the marked slot.
        printed = len(game.output())
        game.click(1)
        play.wait_for_overlay_change(marked, "drop")
        landed = play.settled_shot("drop")
        still("edge-marker", landed)
        if " hits\n" in game.output()[printed:]:
            play.fail("drop", "the drop click picked")
        if ring_share(landed, colour, 40, 56) > 0.2:
            play.fail("drop", "the bubble is still drawn at the fish after the drop", landed)
        share = disc_share(landed, colour, seen, 8)
        if share < 0.6:
            play.fail("drop", f"where the marker stood, only {share:.2f} of the pixels show the dropped "
                              f"{COLOUR_NAMES[colour]} bubble", landed)
    finally:
        play.x.close()


def test_no_slot_and_a_cue_off_the_pyramid_and_a_drop_lands_in_the_marked_slot(binary):
    with Game(binary, faketime=f"@{START_SECOND}") as game:
        aim_and_drop(game)


if __name__ == "__main__":
    run([test_the_key_in_ws_place_swims_on_a_french_keyboard, test_the_key_in_ws_place_swims_on_a_russian_keyboard,
         test_w_swims_with_caps_lock_on, test_no_slot_and_a_cue_off_the_pyramid_and_a_drop_lands_in_the_marked_slot])
