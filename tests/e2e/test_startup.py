"""The real game under Xvfb: loading lines in order, a full-screen window whose first frame is open
water, Escape ends it with status 0; started where there is no models folder, one line says so."""
import os
import re
import shutil
import subprocess
import tempfile
import time

from harness import Game, fail, is_wine, run

WATER = (26, 140, 153)  # the clear colour (0.1, 0.55, 0.6), the same as the fog's, in 8 bits
FIRST_FRAME_COLUMN = 100  # inside the window at its created size as well as full screen

LOADING_LINES = [
    "Loading Reefward. Please Wait...\n",
    "Loading Caustics...\n",
    "Loading Particles...\n",
    "Loading Textures...\n",
    "Loading Animations...\n",
]


def is_water(pixel):
    return sum(abs(a - b) for a, b in zip(pixel, WATER)) <= 8


def check_loading_lines(game, step):
    game.wait_for_output(LOADING_LINES[-1], timeout=120, step=step)
    out = game.output()
    positions = [out.find(line) for line in LOADING_LINES]
    if -1 in positions or positions != sorted(positions):
        fail(step, f"loading lines out of order: {out!r}")
    if not out.startswith(LOADING_LINES[0]):
        fail(step, f"output does not open with the first loading line: {out[:200]!r}")


def window_geometry(game):
    ids = subprocess.run(["xdotool", "search", "--name", "^Reefward$"], env=game.env,
                         capture_output=True, text=True).stdout.split()
    if not ids:
        fail("window", "no window titled Reefward")
    info = subprocess.run(["xwininfo", "-id", ids[0]], env=game.env, capture_output=True, text=True).stdout
    values = {k: int(v) for k, v in re.findall(r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", info)}
    return values


def escape_ends_with_status_zero(game):
    game.tap("Escape")
    started = time.time()
    status = game.wait_exit(timeout=10)
    if status is None:
        fail("escape", "the game is still running 10 s after Escape")
    if status != 0:
        fail("escape", f"exit status {status}, expected 0")
    if time.time() - started > 2.0:
        fail("escape", f"took {time.time() - started:.1f} s to exit, expected under 2 s")


def test_loads_fills_the_screen_and_quits_on_escape(binary):
    with Game(binary) as game:
        check_loading_lines(game, "loading")
        game.wait_for_picture(timeout=60)
        geometry = window_geometry(game)
        covers = (geometry["Width"], geometry["Height"]) == (1280, 720) and \
            geometry["Absolute upper-left X"] == 0 and geometry["Absolute upper-left Y"] == 0
        if not covers:
            fail("full screen", f"window geometry {geometry} does not cover the 1280x720 screen")
        # Open water above the horizon reaches the top row and the left column: no dark strip.
        shot = game.screenshot()
        for pixel in ((640, 0), (0, 100), (0, 0)):
            if not is_water(shot.pixel(*pixel)):
                fail("edges", f"pixel {pixel} is {shot.pixel(*pixel)}, not the water's colour {WATER}")
        escape_ends_with_status_zero(game)


def test_the_first_frame_is_the_waters_colour(binary):
    with Game(binary) as game:
        screen = game.x_connection()
        try:
            # A column of the window, read every few milliseconds: far quicker than a frame, so the
            # first picture that is not the black of the empty screen is the game's first frame.
            deadline = time.time() + 120
            while True:
                column = screen.grab(1, 720, x=FIRST_FRAME_COLUMN)
                if any(column.pixel(0, y) != (0, 0, 0) for y in range(720)):
                    break
                if game.process.poll() is not None or time.time() > deadline:
                    fail("first frame", "the game drew nothing")
                time.sleep(0.002)
        finally:
            screen.close()
        top = [column.pixel(0, y) for y in range(0, 40)]
        if not all(is_water(pixel) for pixel in top):
            fail("first frame", f"open water in the first frame is {set(top)}, not the water's colour {WATER}")


def test_a_start_without_the_models_folder_says_so_once_and_goes_on(binary):
    if is_wine(binary):
        return  # the Windows game reads models from its own folder, wherever it is started
    empty = tempfile.mkdtemp(prefix="reefward-no-models-")
    try:
        with Game(binary, cwd=empty) as game:
            check_loading_lines(game, "loading without models")
            # The first picture comes after the sounds were loaded, the last files the start reads.
            game.wait_for_picture(timeout=60, step="playing on without models")
            expected = os.path.join(os.path.realpath(empty), "models") + \
                ": no such folder; the game goes on without its meshes, images and sounds\n"
            if game.stderr() != expected:
                fail("one line", f"stderr is {game.stderr()[:2000]!r}, expected {expected!r}")
            escape_ends_with_status_zero(game)
    finally:
        shutil.rmtree(empty, ignore_errors=True)


if __name__ == "__main__":
    run([test_loads_fills_the_screen_and_quits_on_escape, test_the_first_frame_is_the_waters_colour,
         test_a_start_without_the_models_folder_says_so_once_and_goes_on])
