"""The effects in the running game: caustics moving on the sea floor, the glow fountain, the smoke
column at the second volcano, and bubbles rising above the player fish."""
import time

from harness import Game, fail, run

# Regions (x, y, w, h) of the 1280x720 screen in the starting view: the eye at (0, 0, 5) looking at
# the fish at the origin.
SEA_FLOOR = (0, 470, 430, 180)        # open sand left of the mirror frame
OPEN_WATER = (0, 0, 400, 250)         # background only: no surface, no particle
ABOVE_FISH = (540, 0, 200, 290)       # the fish stands at the screen centre
LEFT_OF_FISH = (100, 0, 200, 290)
RIGHT_OF_FISH = (980, 0, 200, 290)
ABOVE_FIRST_VOLCANO = (540, 300, 90, 150)  # the volcano's crater is near (578, 453)


def mean_brightness(image, region):
    return sum(image.mean(*region)) / 3


def start(game):
    game.wait_for_output("Loading Animations...", timeout=120, step="loading")
    game.wait_for_picture(timeout=60)


def look_for(game, step, what, region, predicate, wanted, timeout=60):
    """Counts the pixels in region that satisfy predicate, picture after picture, until wanted
    have been seen. An emitter emits at most once a frame, so how densely it fills one picture
    depends on the frame rate; how long it keeps showing does not."""
    seen = pictures = 0
    deadline = time.time() + timeout
    while seen < wanted:
        if time.time() > deadline:
            fail(step, f"only {seen} {what} pixels in {pictures} pictures over {timeout} s")
        seen += game.screenshot().count_matching(region, predicate)
        pictures += 1


def turn(game, pixels):
    """Turns the view by pushing the pointer off the centre; each push is used up by one frame,
    which warps the pointer back."""
    centre = (640, 360)
    game.move_pointer(centre[0] + pixels, centre[1])
    deadline = time.time() + 30
    # The window may sit one pixel in from the screen corner (an X border), and so its centre.
    while abs(game.pointer_location()[0] - centre[0]) > 2:
        if time.time() > deadline:
            fail("turn", "the game never took up the pointer offset")
        time.sleep(0.1)


def test_caustics_glow_and_bubbles_in_the_starting_view(binary):
    with Game(binary) as game:
        start(game)
        first = game.screenshot()
        # The caustics pattern moves over the sand, while its overall light stays the same and the
        # open water, which has no surface to carry caustics, does not change at all.
        second = game.wait_for_change(first, SEA_FLOOR, threshold=2.0, step="caustics")
        before, after = mean_brightness(first, SEA_FLOOR), mean_brightness(second, SEA_FLOOR)
        if abs(before - after) > 0.15 * before:
            fail("caustics", f"sea floor brightness jumped from {before:.1f} to {after:.1f}")
        if first.difference(second, OPEN_WATER) > 0.1:
            fail("caustics", "the open water changed as well")

        # The glow fountain: near-white sprites above the first volcano.
        look_for(game, "glow", "glowing", ABOVE_FIRST_VOLCANO, lambda p: min(p) > 200, 300)

        # Bubbles: light rings in the water above the fish, and nowhere else at that height.
        # They come in random bursts (each lives 7 s and counts against a limit drawn anew every
        # frame, so a burst can wait for several seconds) and rise out of the picture within about
        # a second: keep looking for a while.
        bright = lambda p: p[0] > 100
        above = beside = pictures = 0
        deadline = time.time() + 30
        picture = second
        while True:
            pictures += 1
            above += picture.count_matching(ABOVE_FISH, bright)
            beside += picture.count_matching(LEFT_OF_FISH, bright) + picture.count_matching(RIGHT_OF_FISH, bright)
            if above > 200 or time.time() > deadline:
                break
            picture = game.screenshot()
        if above <= 200:
            fail("bubbles", f"only {above} bubble pixels above the fish in {pictures} pictures over 30 s")
        if beside > 0:
            fail("bubbles", f"{beside} bright pixels in the water beside the fish")


def test_smoke_rises_from_the_second_volcano(binary):
    with Game(binary) as game:
        start(game)
        # A quarter turn to the right: the view looks along +x past the pyramid, with the second
        # volcano (22, -3.4, 15) to the right of it.
        for _ in range(3):
            turn(game, 524)
        # The smoke darkens the water where its sprites are bright: a dark column above the
        # pyramid, where otherwise only the plain water colour shows.
        column = (930, 0, 110, 150)
        look_for(game, "smoke", "dark smoke", column, lambda p: sum(p) < 200, 150)
        water = game.screenshot().pixel(200, 60)
        if sum(water) < 250:
            fail("smoke", f"the open water itself is dark: {water}")


if __name__ == "__main__":
    run([test_caustics_glow_and_bubbles_in_the_starting_view, test_smoke_rises_from_the_second_volcano])
