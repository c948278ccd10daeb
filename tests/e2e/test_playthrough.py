"""One whole game of the real binary: take the free bubble, carry it over the pyramid, drop it on a
column it clears, empty the pyramid, watch the caged fish go free, quit with Escape."""
import math
import os
import subprocess
import time

from harness import Game, bubble_line_pixels, fail, is_fish_orange, run
from test_startup import check_loading_lines, escape_ends_with_status_zero

# The calendar second the game starts in. The pyramid seeds its colours from the clock, so the
# start second fixes the pyramid and the first bubble. For this second and the next two (a slow
# start-up seeds a little later) some point near the top has every drop within a unit of it remove
# a group; the start view tells which of the seconds it was.
START_SECOND = 1797249668
WIDTH, HEIGHT = 1280, 720
FOCAL = (HEIGHT / 2) / math.tan(math.radians(30))  # pixels per unit at unit depth (60 degree fov)
OUT_DIR = "out"

# Colour types as (red, green, blue) switched on.
COLOUR_CHANNELS = {1: (1, 0, 0), 2: (0, 1, 0), 3: (0, 0, 1), 4: (1, 0, 1), 5: (1, 1, 0), 6: (0, 1, 1)}
COLOUR_NAMES = {1: "red", 2: "green", 3: "blue", 4: "magenta", 5: "yellow", 6: "cyan"}


# -- the game's rules, re-done here to plan the play ------------------------------------------
def draw_sequence(seed, count):
    """The game's generator: a 32-bit linear congruential generator giving 0..32767."""
    state, out = seed, []
    for _ in range(count):
        state = (state * 1103515245 + 12345) & 0xFFFFFFFF
        out.append((state >> 16) % 32768)
    return out


def game_for_seed(seed):
    """The pyramid's 385 bubbles (colour, x, y, z in pyramid coordinates) and the first free bubble's colour."""
    draws = [d % 6 + 1 for d in draw_sequence(seed, 386)]
    bubbles = []
    for level in range(10):
        n, h = 10 - level, level * 0.5
        for row in range(n):
            for column in range(n):
                bubbles.append((draws[len(bubbles)], row + h, h, column + h))
    return bubbles, draws[385]


def column_top(bubbles, scene_x, scene_z):
    """Index of the highest bubble whose centre lies within the open unit square around the drop point."""
    px = scene_x - 5
    best = None
    for i, (_, x, y, z) in enumerate(bubbles):
        if px - 0.5 < x < px + 0.5 and scene_z - 0.5 < z < scene_z + 0.5:
            if best is None or y > bubbles[best][2]:
                best = i
    return best


def placement_removes(bubbles, colour, top):
    """A bubble put on top of `top` removes a group when a bubble of its colour touches it."""
    _, tx, ty, tz = bubbles[top]
    return any(c == colour and math.dist((x, y, z), (tx, ty + 1, tz)) <= 1.0 for c, x, y, z in bubbles)


def drop_target(bubbles, colour):
    """The bubble centre (scene x, z) around which every drop removes a group within the widest radius."""
    removes = {}

    def good(sx, sz):
        top = column_top(bubbles, sx, sz)
        if top is None:
            return False
        if top not in removes:
            removes[top] = placement_removes(bubbles, colour, top)
        return removes[top]

    best = (0.0, None)
    for _, x, y, z in bubbles:
        if y < 3.0:  # the upper levels: every route to them passes over the lower ones
            continue
        sx, sz = x + 5, z
        radius = 0.0
        for r in (0.4, 0.6, 0.8, 1.0):
            # Sample points stay off the exact half-unit lines, where the open squares leave gaps no
            # real drop ever hits.
            ring = [(sx + r * math.cos(a * math.pi / 12 + 0.01), sz + r * math.sin(a * math.pi / 12 + 0.01))
                    for a in range(24)]
            inner = [(sx + dx / 10 + 0.013, sz + dz / 10 + 0.017) for dx in range(-10, 11) for dz in range(-10, 11)
                     if math.hypot(dx / 10, dz / 10) <= r]
            if all(good(*p) for p in ring + inner):
                radius = r
            else:
                break
        if radius > best[0]:
            best = (radius, (sx, sz))
    return best


def inside_level_box(p):
    """The probe test against the boxes of the pyramid's ten levels."""
    for level in range(10):
        h, n = level // 2, 10 - level
        if h - 0.5 <= p[1] <= h + 0.5 and h + 4.5 <= p[0] <= h + 4.5 + n and h - 0.5 <= p[2] <= h - 0.5 + n:
            return True
    return False


class CameraModel:
    """The camera as the game moves it: orbit and tilt exactly, swimming in small steps."""

    def __init__(self):
        self.eye = [0.0, 0.0, 5.0]
        self.centre = [0.0, 0.0, 0.0]

    def copy(self):
        twin = CameraModel()
        twin.eye, twin.centre = list(self.eye), list(self.centre)
        return twin

    def offset(self):
        return [e - c for e, c in zip(self.eye, self.centre)]

    def heading(self):
        vx, _, vz = self.offset()
        return math.atan2(vz, vx)

    def orbit(self, a):
        vx, _, vz = self.offset()
        self.eye[0] = math.cos(a) * vx + self.centre[0] - math.sin(a) * vz
        self.eye[2] = math.sin(a) * vx + self.centre[2] + math.cos(a) * vz

    def tilt(self, a):
        """In the vertical plane through eye and fish: the eye's horizontal distance takes the z
        offset's place in the rotation about the x axis, so every heading tilts alike."""
        vx, vy, vz = self.offset()
        self.eye[1] = self.centre[1] + math.cos(a) * vy - math.sin(a) * math.hypot(vx, vz)

    def pointer_offset(self, px, py):
        """The turn one frame makes from a pointer px, py pixels away from the window centre."""
        self.tilt(py / 1000)
        self.orbit(px / 1000)
        height = self.centre[1] - self.eye[1]
        if height > 2.5 or height < -2.5:
            self.tilt(-py / 1000)

    def swim(self, sign, horizontal, step=0.05):
        """Swims up to `horizontal` units forwards (+1) or back (-1); returns False when a level box stops it."""
        moved = 0.0
        while moved < horizontal - 1e-9:
            d = [c - e for c, e in zip(self.centre, self.eye)]
            length = math.sqrt(sum(v * v for v in d))
            probe = [c + sign * v / length for c, v in zip(self.centre, d)]
            if inside_level_box(probe):
                return False
            k = sign * min(step, horizontal - moved) / 5.0
            for axis in (0, 2):
                self.eye[axis] += k * d[axis]
                self.centre[axis] += k * d[axis]
            if probe[1] >= 0:
                self.eye[1] += k * d[1]
                self.centre[1] += k * d[1]
            moved += abs(k) * 5.0
        return True

    def project(self, point):
        """Window pixel (x, y from the top) of a scene point, or None behind the eye."""
        forward = [c - e for c, e in zip(self.centre, self.eye)]
        norm = math.sqrt(sum(v * v for v in forward))
        forward = [v / norm for v in forward]
        right = [-forward[2], 0.0, forward[0]]
        rn = math.hypot(right[0], right[2])
        right = [v / rn for v in right]
        up = [right[1] * forward[2] - right[2] * forward[1], right[2] * forward[0] - right[0] * forward[2],
              right[0] * forward[1] - right[1] * forward[0]]
        rel = [p - e for p, e in zip(point, self.eye)]
        depth = sum(a * b for a, b in zip(rel, forward))
        if depth <= 0.1:
            return None
        x = sum(a * b for a, b in zip(rel, right)) / depth * FOCAL + WIDTH / 2
        y = HEIGHT / 2 - sum(a * b for a, b in zip(rel, up)) / depth * FOCAL
        return x, y


# -- looking at screenshots ----------------------------------------------------------------------
def colour_type(rgb):
    """The bubble colour type whose channels are the bright ones of this pixel, or None."""
    peak = max(rgb)
    if peak < 40:
        return None
    channels = tuple(1 if v > 0.55 * peak else 0 for v in rgb)
    return next((t for t, c in COLOUR_CHANNELS.items() if c == channels), None)


def ring_share(image, colour, radius_low, radius_high, centre=(WIDTH // 2, HEIGHT // 2)):
    """Share of pixels of a colour on a ring around a screen point (the player fish sits at the centre)."""
    hits = total = 0
    for a in range(0, 360, 10):
        for r in range(radius_low, radius_high + 1, 4):
            x = int(centre[0] + r * math.cos(math.radians(a)))
            y = int(centre[1] + r * math.sin(math.radians(a)))
            if 0 <= x < WIDTH and 0 <= y < HEIGHT:
                total += 1
                hits += colour_type(image.pixel(x, y)) == colour
    return hits / total


def overlay_text_right_edge(image):
    return max((x for x, _ in bubble_line_pixels(image)), default=None)


def inside(boxes, x, y):
    return any(b[0] <= x < b[0] + b[2] and b[1] <= y < b[1] + b[3] for b in boxes)


def colour_change(a, b, region, skip=()):
    """Share of sampled pixels (outside the boxes `skip`) whose colour type differs between two
    screenshots. The animated caustics brighten and darken whole surfaces without changing their
    colour type, so this sees things move and not the light play on them."""
    x0, y0, w, h = region
    sampled = changed = 0
    for y in range(y0, y0 + h, 4):
        for x in range(x0, x0 + w, 4):
            if not inside(skip, x, y):
                sampled += 1
                changed += colour_type(a.pixel(x, y)) != colour_type(b.pixel(x, y))
    return changed / max(sampled, 1)


# -- driving the game ------------------------------------------------------------------------------
class Play:
    """The game driven from outside: a model of its camera kept in step with every turn, quick
    screenshots, and failures that keep the screenshot they refer to."""

    def __init__(self, game):
        self.game = game
        self.camera = CameraModel()
        self.x = game.x_connection()
        self.rest = None
        self.sync_direction = 1
        self.last_shot = None

    def shot(self):
        self.last_shot = self.x.grab(WIDTH, HEIGHT)
        return self.last_shot

    def save_png(self, image, path):
        os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
        image.write_ppm(os.path.join(self.game.workdir, "kept.ppm"))
        subprocess.run(["convert", image.path, path], check=True)
        return path

    def wait_for_overlay_change(self, before, step, timeout=30):
        """Waits until the "Bubbles left" line reads differently (one digit is enough)."""
        text = bubble_line_pixels(before)
        deadline = time.time() + timeout
        while True:
            now = self.shot()
            if len(text ^ bubble_line_pixels(now)) >= 8:
                return now
            if time.time() > deadline:
                self.fail(step, f"the 'Bubbles left' line did not change within {timeout} s")
            time.sleep(0.1)

    def fail(self, step, message, image=None):
        image = image or self.last_shot
        if image is not None:
            kept = self.save_png(image, os.path.join(OUT_DIR, f"playthrough-{step.replace(' ', '-')}.png"))
            message += f" (screenshot: {kept})"
        fail(step, message)

    def wait_for_pointer_rest(self, step):
        """Frames warp the pointer back to the window centre; wait until it stays there."""
        deadline = time.time() + 60
        previous = None
        while True:
            now = self.x.location()
            if now == previous and abs(now[0] - WIDTH // 2) <= 1 and abs(now[1] - HEIGHT // 2) <= 1:
                self.rest = now
                return
            previous = now
            if time.time() > deadline:
                self.fail(step, f"the pointer did not settle at the window centre (last at {now})")
            time.sleep(0.3)

    def move_pointer_by(self, px, py, step):
        """Turns by a pointer offset from the centre. Each frame reads the pointer and then warps it
        back, so a move landing between the two would be lost: moves are made right after a warp has
        been seen, long before the next frame reads. A one-pixel move finds that moment."""
        self.sync_direction = -self.sync_direction
        self.send_and_wait(self.sync_direction, 0, step)
        self.send_and_wait(px, py, step)

    def send_and_wait(self, px, py, step):
        self.x.warp(self.rest[0] + px, self.rest[1] + py)
        self.camera.pointer_offset(px, py)
        deadline = time.time() + 30
        while self.x.location() != self.rest:
            if time.time() > deadline:
                self.fail(step, f"no frame took the pointer offset ({px}, {py}) within 30 s")
            time.sleep(0.0005)

    def turn_to(self, heading, step):
        """Orbits the eye until the eye's offset from the fish points along `heading` (radians, atan2(z, x))."""
        angle = math.remainder(heading - self.camera.heading(), 2 * math.pi)
        pixels = round(angle * 1000)
        chunks = max(1, math.ceil(abs(pixels) / 560))
        for i in range(chunks):
            part = pixels * (i + 1) // chunks - pixels * i // chunks
            self.move_pointer_by(part, 0, step)

    def tilt_to(self, height, step):
        """Tilts until the eye stands `height` units above the fish (negative: below), pointer moves of at most 320 px."""
        for _ in range(20):
            now = self.camera.offset()[1]
            if abs(now - height) < 0.03:
                return
            best = min(range(-320, 321), key=lambda p: abs(self.predicted_tilt(p) - height))
            if best == 0:
                break
            self.move_pointer_by(0, best, step)
        self.fail(step, f"could not tilt the eye to {height:+.2f} (model at {self.camera.offset()[1]:+.2f})")

    def predicted_tilt(self, py):
        trial = self.camera.copy()
        trial.pointer_offset(0, py)
        return trial.offset()[1]

    def settle(self, step):
        """Waits until two more frames have started, so a screenshot shows the latest camera."""
        for _ in range(2):
            self.sync_direction = -self.sync_direction
            self.send_and_wait(self.sync_direction, 0, step)
        time.sleep(0.3)

    def settled_shot(self, step):
        self.settle(step)
        return self.shot()

    def hold(self, key, seconds):
        """Holds a swim key; the fish covers two units per second horizontally unless a level box stops it."""
        self.game.key_down(key)
        time.sleep(seconds)
        self.game.key_up(key)
        return self.camera.swim(1 if key == "w" else -1, 2.0 * seconds)


def identify_seed(image):
    """The pyramid's seed among the seconds around the start, from the free bubble's colour and the
    colour of the pyramid's nearest bubble as the start view shows them."""
    bubble = colour_type(image.mean(380, 340, 20, 20))
    corner = colour_type(image.mean(1240, 345, 20, 20))
    for seed in range(START_SECOND, START_SECOND + 8):
        bubbles, first = game_for_seed(seed)
        if (bubbles[0][0], first) == (corner, bubble):
            return seed, bubble
    return None, (corner, bubble)


def climb_route(camera, target, height, ceiling=math.inf, eye_heights=(-2.4,)):
    """How to climb from the pyramid's foot to target, ending higher than `height` and not above
    `ceiling`: the eye's height under the fish (the first of eye_heights that serves) and how far to
    back off first, so that the climb clears every level box even when the fish backs off a unit less
    than planned (the keys are held for a time, not a distance). None when no such climb exists."""
    for eye in eye_heights:
        for back in range(3, 20):
            trial = camera.copy()
            trial.eye[1] = trial.centre[1] + eye
            trial.swim(-1, back - 1.0)
            distance = math.hypot(target[0] - trial.centre[0], target[1] - trial.centre[2])
            if trial.swim(1, distance) and height < trial.centre[1] <= ceiling:
                return eye, back
    return None


def climb_to(play, target, height=4.8, ceiling=math.inf, eye_heights=(-2.4,)):
    """From the pyramid's foot: the eye below the fish so that swimming forward climbs, back off as far
    as the climb needs, then climb over the levels to target."""
    route = climb_route(play.camera, target, height, ceiling, eye_heights)
    if route is None:
        play.fail("route", f"no climbing route over the pyramid to {target} ending between {height:.1f} "
                           f"and {ceiling:.1f}")
    eye, back = route
    play.tilt_to(eye, "tilt up")
    play.hold("s", back / 2.0)
    play.turn_to(heading_towards(play.camera, target), "climb")
    distance = math.hypot(target[0] - play.camera.centre[0], target[1] - play.camera.centre[2])
    if not play.hold("w", distance / 2.0):
        play.fail("climb", "the planned climb runs into a level box", play.shot())


def heading_towards(camera, target):
    """The heading whose view runs from the fish towards target (scene x, z)."""
    return math.atan2(camera.centre[2] - target[1], camera.centre[0] - target[0])


def screen_box(camera, points):
    """The screen rectangle (x, y, w, h) around projected scene points, clipped to the window."""
    projected = [camera.project(p) for p in points]
    if None in projected:
        return None
    xs = [min(max(int(p[0]), 0), WIDTH - 16) for p in projected]
    ys = [min(max(int(p[1]), 0), HEIGHT - 16) for p in projected]
    return min(xs), min(ys), max(16, max(xs) - min(xs)), max(16, max(ys) - min(ys))


def orange_centroid(image, region, skip):
    """Where the caged fish is in the screen box `region`, outside the boxes `skip` (the sparks of
    the second volcano glow orange, the player's fish has yellow fins): the centre of the densest
    patch of its orange. The wood of the crates and the seams where bubbles meet hold a little of
    that orange here and there, never a patch."""
    x0, y0, w, h = region
    cells = {}
    for y in range(y0 - y0 % 2, y0 + h, 2):
        row = image.data[y * WIDTH * 3:(y + 1) * WIDTH * 3]
        for x in range(x0 - x0 % 2, x0 + w, 2):
            if is_fish_orange(row[x * 3:x * 3 + 3]) and not inside(skip, x, y):
                cells.setdefault((x // FISH_CELL, y // FISH_CELL), []).append((x, y))
    if not cells:
        return None
    cx, cy = max(cells, key=lambda cell: len(cells[cell]))
    if len(cells[cx, cy]) < FISH_CELL_PIXELS:
        return None
    patch = [p for dx in (-1, 0, 1) for dy in (-1, 0, 1) for p in cells.get((cx + dx, cy + dy), [])]
    return sum(x for x, _ in patch) / len(patch), sum(y for _, y in patch) / len(patch)


def distance_to_segment(point, a, b):
    """Screen distance from a point to the segment from a to b."""
    ab = (b[0] - a[0], b[1] - a[1])
    t = ((point[0] - a[0]) * ab[0] + (point[1] - a[1]) * ab[1]) / max(ab[0] ** 2 + ab[1] ** 2, 1e-9)
    t = min(max(t, 0.0), 1.0)
    return math.dist(point, (a[0] + t * ab[0], a[1] + t * ab[1]))


def way_over_the_opening(camera, risen):
    """The screen segment along which the fish, told risen at `risen`, comes up out of the cage and
    swims through the door's opening: from a unit under the floor to where it passes over the
    opening's far edge at z 0.5, rising a unit for every unit it swims towards -z."""
    x, y, z = risen
    return camera.project((x, FLOOR_Y - 1.0, z)), camera.project((x, y + (z - 0.5), 0.5))


def emitter_boxes(camera):
    """Screen boxes around the two volcanoes' fountains, whose flicker says nothing about the game."""
    boxes = []
    for volcano in ((-2.0, -3.4, -15.0), (22.0, -3.4, 15.0)):
        at = camera.project(volcano)
        if at is not None and -150 < at[0] < WIDTH + 150 and at[1] > -150:
            boxes.append((int(at[0]) - 130, 0, 260, max(0, int(at[1]) + 80)))
    return boxes


# The fish's orange is looked for in cells of this many pixels a side, of which it fills at least
# FISH_CELL_PIXELS of the pixels sampled (every other one each way).
FISH_CELL, FISH_CELL_PIXELS = 32, 20
# How far from its way the centre of the fish's orange may lie: about half the fish's length here.
FISH_OFF_ITS_WAY = 40
# The player's fish and its fins at the middle of the view.
PLAYER_FISH = (WIDTH // 2 - 80, HEIGHT // 2 - 40, 160, 120)
TRAPDOOR_CORNERS = ((5.5, -0.5, 0.5), (13.5, -0.5, 0.5), (5.5, -0.5, 7.5), (13.5, -0.5, 7.5), (9.5, 7.0, 7.5))
# The door's opening in the floor: x from 5.5 to 13.5, z from 0.5 to 7.5, at this height.
FLOOR_Y = -0.5
# All of the freed fish's way: up out of the opening and on to where it has swum off.
FISH_WAY = tuple((x, y, z) for x in (5.5, 13.5) for y in (-0.5, 7.0) for z in (-3.0, 7.5))
WHOLE_SCREEN = (0, 0, WIDTH, HEIGHT)


def play_through(game, still=lambda name, image: None):
    """The whole game, checked step by step; `still` receives the pictures worth keeping."""
    play = Play(game)
    try:
        play_steps(game, play, still)
    finally:
        play.x.close()


def play_steps(game, play, still):
    check_loading_lines(game, "loading")
    game.wait_for_picture(timeout=90)
    play.wait_for_pointer_rest("start")

    # 1. The start view: eye at (0, 0, 5) behind the fish, the free bubble at (-2, 0, 0) on the
    # left, the pyramid's corner bubble on the right. Their colours tell the second the pyramid
    # was seeded in, and so every colour of it.
    start = play.settled_shot("start")
    seed, colour = identify_seed(start)
    if seed is None:
        play.fail("seed", f"start view shows pyramid corner / free bubble colours {colour}, "
                          f"which no second from {START_SECOND} to {START_SECOND + 7} gives")
    bubbles, _ = game_for_seed(seed)
    radius, target = drop_target(bubbles, colour)
    if target is None or radius < 0.6:
        play.fail("seed", f"seed {seed}: no drop point near the top with a safe radius (best {radius})")
    start_overlay_edge = overlay_text_right_edge(start)
    if start_overlay_edge is None:
        play.fail("overlay", "no 'Bubbles left' text at the bottom right", start)

    # 2. A quarter turn left with the mouse: the eye moves to (5, 0, 0), the bubble lies straight
    # ahead behind the fish, 7 units from the eye, within reach of a pick.
    play.turn_to(0.0, "turn to the bubble")
    if ring_share(play.settled_shot("turn to the bubble"), colour, 18, 36) < 0.3:
        play.fail("turn to the bubble", f"the {COLOUR_NAMES[colour]} bubble is not in the middle of the view")

    # 3. Click: the pick takes it.
    printed = len(game.output())
    game.click(1)
    game.wait_for_output("----> TAKE IT ! \n", timeout=30, step="take")
    if " hits\n" not in game.output()[printed:]:
        play.fail("take", "the take came without the pick's hit lines")

    # 4. Carried: after another quarter turn the bubble is still drawn around the fish.
    play.turn_to(-math.pi / 2, "carry")
    carrying = play.settled_shot("carry")
    if ring_share(carrying, colour, 40, 56) < 0.5:
        play.fail("carry", "after turning, the bubble is not drawn around the fish at the centre")
    still("carrying", carrying)

    # 5. Level with the floor, swimming at the pyramid ends at its bottom level box.
    play.turn_to(heading_towards(play.camera, target), "swim at the pyramid")
    quiet_a = play.settled_shot("swim at the pyramid")
    time.sleep(1.5)
    noise = colour_change(quiet_a, play.shot(), WHOLE_SCREEN, emitter_boxes(play.camera))
    game.key_down("w")
    distance = math.hypot(target[0] - play.camera.centre[0], target[1] - play.camera.centre[2]) + 4.0
    time.sleep(distance / 2.0)
    blocked_a = play.settled_shot("blocked")
    time.sleep(1.5)
    blocked_b = play.shot()
    game.key_up("w")
    if play.camera.swim(1, distance):
        play.fail("blocked", "the planned swim did not meet the pyramid's bottom level")
    still_limit = max(3 * noise, 0.03)
    if colour_change(quiet_a, blocked_a, WHOLE_SCREEN) <= still_limit:
        play.fail("blocked", "the view did not change while swimming at the pyramid", blocked_a)
    moving = colour_change(blocked_a, blocked_b, WHOLE_SCREEN, emitter_boxes(play.camera))
    if moving > still_limit:
        play.fail("blocked", f"still moving with W held at the pyramid's foot (change {moving:.3f}, "
                             f"noise {noise:.3f})", blocked_b)

    # 6. Eye below the fish so that swimming forward climbs; back off, then climb over the levels.
    climb_to(play, target)
    above = play.settled_shot("climb")
    if ring_share(above, colour, 40, 56) < 0.5:
        play.fail("climb", "the bubble is no longer drawn at the fish above the pyramid")
    still("above-the-pyramid", above)

    # 7. Drop: no pick, a changed bubble count, the bubble gone from the fish.
    printed = len(game.output())
    game.click(1)
    # The group's burst shows for a moment after the drop.
    time.sleep(0.25)
    still("burst", play.shot())
    play.wait_for_overlay_change(above, "drop")
    if " hits\n" in game.output()[printed:] or "TAKE" in game.output()[printed:]:
        play.fail("drop", f"the drop click printed pick lines: {game.output()[printed:]!r}")
    if ring_share(play.settled_shot("drop"), colour, 40, 56) > 0.2:
        play.fail("drop", "the bubble is still drawn at the fish after the drop")
    # The bubble is free again, off the pyramid: the next click is a pick, and out of reach.
    printed = len(game.output())
    game.click(1)
    # A pick prints its count, its records and any take together, with one flush.
    game.wait_for_output(" hits\n", timeout=30, step="pick after drop", since=printed)
    if "TAKE" in game.output()[printed:]:
        play.fail("pick after drop", "the new free bubble was taken from above the pyramid")

    # 8. Back off and down, then look down at the pyramid from outside it.
    from_centre = math.hypot(9.5 - play.camera.centre[0], 4.0 - play.camera.centre[2])
    play.hold("s", max(0.0, 10.0 - from_centre) / 2.0)
    play.tilt_to(2.4, "look down")
    door = screen_box(play.camera, TRAPDOOR_CORNERS)
    if door is None:
        play.fail("look down", "the trapdoor is behind the eye in the planned view", play.shot())
    sparks = emitter_boxes(play.camera)
    quiet_a = play.settled_shot("look down")
    time.sleep(1.5)
    quiet_b = play.shot()
    noise = colour_change(quiet_a, quiet_b, door, sparks)
    way = screen_box(play.camera, FISH_WAY)
    if way is None:
        play.fail("look down", "the freed fish's way is behind the eye in the planned view", quiet_b)
    skip = sparks + [PLAYER_FISH]
    if orange_centroid(quiet_b, way, skip) is not None:
        play.fail("look down", "the caged fish is visible before the trapdoor opens", quiet_b)
    still("pyramid", quiet_b)

    # 9. Hold X: the pyramid empties and the count reads 0.
    game.key_down("x")
    deadline = time.time() + 30
    while True:
        cleared = play.shot()
        edge = overlay_text_right_edge(cleared)
        if edge is not None and edge <= start_overlay_edge - 14:
            break
        if time.time() > deadline:
            play.fail("clear", "the bubble count did not drop to one digit while X was held")
        time.sleep(0.05)
    game.key_up("x")
    threshold = max(3 * noise, 0.03)
    if colour_change(quiet_b, cleared, door, sparks) <= threshold:
        play.fail("clear", "the pyramid's region did not change when it was cleared", cleared)
    still("cleared", cleared)

    # 10. The trapdoor swings open, the caged fish rises out through its opening and swims off
    # upwards. At three steps a frame all of it can pass between two screenshots on a fast renderer,
    # so the world goes on in short runs between pauses and only paused pictures, which last, are
    # looked at; the game tells on its test channel how far the end has got.
    door_moved = False
    first_seen = None
    previous = cleared
    after_swum_off = 0
    deadline = time.time() + 240
    for now in game.paused_steps("trapdoor", shoot=play.shot):
        seen = orange_centroid(now, way, skip)
        if first_seen is None:
            door_moved = door_moved or colour_change(previous, now, door, sparks) > threshold
            if seen:
                if not door_moved:
                    play.fail("trapdoor", "the caged fish came out but the trapdoor was never seen moving", now)
                if not game.told("trapdoor upright"):
                    play.fail("trapdoor", "the caged fish was seen before the game told that the door stood upright", now)
                first_seen = seen
                still("trapdoor-open", now)
        elif seen and first_seen[1] - seen[1] > 100 and math.dist(first_seen, seen) > 150:
            still("fish-free", now)
            break
        # Swum off, the fish only wanders where it is: a few pictures more show all it will do.
        after_swum_off += game.told("fish swum off")
        if after_swum_off > 10 or time.time() > deadline:
            where = f"first seen at {first_seen}, last at {seen}" if first_seen else "never seen"
            play.fail("fish leaves", f"the caged fish did not rise and leave ({where}); the game told "
                                     f"{[line for line in game.events() if not line.startswith('world')]}", now)
        previous = now

    # The fish came out through the door's opening: the game tells it risen there, and where it was
    # first seen lies on its way up out of the opening as the camera sees that way.
    risen = [float(v) for v in game.wait_for_event("fish risen", 30, "fish leaves").split()[2:5]]
    if not (5.5 < risen[0] < 13.5 and 0.5 < risen[2] < 7.5):
        play.fail("fish leaves", f"the game told the fish risen at {risen}, not over the door's opening")
    way_out = way_over_the_opening(play.camera, risen)
    off = None if None in way_out else distance_to_segment(first_seen, *way_out)
    if off is None or off > FISH_OFF_ITS_WAY:
        play.fail("fish leaves", f"the caged fish was first seen at {first_seen}, {off} pixels off its way out "
                                 f"of the door's opening from {way_out[0]} to {way_out[1]}")

    # 11. Escape ends the game at once with status 0.
    escape_ends_with_status_zero(game)


def test_play_through_to_the_freed_fish(binary):
    # With MESA_DEBUG set the GL library reports every GL error on standard error: no pass, mode or
    # toggle of the whole game may raise one.
    with Game(binary, faketime=f"@{START_SECOND}", env={"MESA_DEBUG": "1"}) as game:
        play_through(game)
        game.fail_on_gl_errors()


if __name__ == "__main__":
    run([test_play_through_to_the_freed_fish])
