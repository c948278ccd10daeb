"""The options screen on the real game with real X input: F10 opens it over the paused game, the
arrows change the palette and the volume, F10 closes it; the palette is changed in the picture at
once, and the settings file on disk holds the two changes with the player's comments, blank lines
and order kept, and not the value the command line gave."""
import os
import shutil
import tempfile

from harness import Game, TestFailure, fail, run
from test_options import is_wine, settings_file_place

PLAYERS_FILE = "# a player's settings\nvolume = 1   # full\n\nwindow = fullscreen\n# the end\n"


def changed_pixels(a, b):
    return sum(1 for i in range(0, len(a.data), 3) if max(abs(a.data[i + c] - b.data[i + c]) for c in range(3)) > 40)


def tap_until(game, key, told):
    """Taps a key until the game tells what it did. The window system takes a release and a press of
    the same key close together for a held key's repeat and drops both, so a tap may be lost; a tap
    is made again only when the game told nothing of the last one."""
    for _ in range(3):
        seen = len(game.events())
        game.xdotool("key", "--delay", "0", key)
        try:
            line = game.wait_for_event("options ", 20, key, after=seen)
        except TestFailure:
            if game.process.poll() is not None:
                raise
            continue
        if line != told:
            fail(key, f"the game told {line!r}, expected {told!r}")
        return
    fail(key, f"three taps of {key} did not tell {told!r}")


def test_f10_changes_the_palette_and_the_volume_and_saves_them(binary):
    scratch = tempfile.mkdtemp(prefix="reefward-options-screen-")
    path, _, env = settings_file_place(binary, scratch)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path, "w", newline="") as f:
            f.write(PLAYERS_FILE)
        with Game(binary, env=env, args=["--mouse-sensitivity=2"]) as game:
            game.wait_for_output("Loading Animations...", timeout=120, step="loading")
            game.wait_for_picture(timeout=90)
            before = game.stand_still("pause")

            seen = len(game.events())
            game.tap("F10")
            game.wait_for_event("options open", 60, "F10 opens", after=seen)
            # The rows go window, window-size, mouse-sensitivity, invert-vertical-look,
            # pad-look-sensitivity, bubble-palette, text-scale, multisampling, volume.
            rows = ["window", "window-size", "mouse-sensitivity", "invert-vertical-look", "pad-look-sensitivity",
                    "bubble-palette", "text-scale", "multisampling", "volume"]
            for row in rows[1:6]:
                tap_until(game, "Down", f"options on {row}")
            tap_until(game, "Right", "options bubble-palette = colour-blind")
            for row in rows[6:]:
                tap_until(game, "Down", f"options on {row}")
            tap_until(game, "Left", "options volume = 0.9")
            seen = len(game.events())
            game.tap("F10")
            game.wait_for_event("options closed", 60, "F10 closes", after=seen)
            game.wait_for_event("settings saved", 60, "saved", after=seen)

            with open(path, newline="") as f:
                saved = f.read()
            expected = PLAYERS_FILE.replace("volume = 1 ", "volume = 0.9 ") + "bubble-palette = colour-blind\n"
            if saved != expected:
                fail("saved", f"the settings file holds {saved!r}, expected {expected!r}")

            # Still paused as P left it, the only change in the picture is the bubbles' colours.
            after = game.wait_for_still_picture("palette")
            if not game.told("world stopped") or changed_pixels(before, after) < 2000:
                fail("palette", f"the picture hardly changed: {changed_pixels(before, after)} pixels")
    finally:
        if is_wine(binary):
            shutil.rmtree(os.path.dirname(path), ignore_errors=True)
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    run([test_f10_changes_the_palette_and_the_volume_and_saves_them])
