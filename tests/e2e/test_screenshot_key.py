"""F12 on the real game: a PNG of the frame as shown, overlay and all but without the controls screen
drawn over it, whose pixels are the screen's; a pictures folder that cannot be written is one line
and the game plays on."""
import os
import shutil
import stat
import subprocess
import tempfile

from harness import Game, Image, fail, is_wine, run

WIDTH, HEIGHT = 1280, 720


def unix_path(game, told):
    """The file the game named, as this side sees it: under wine drive C: lies in the prefix, Z: is the root."""
    if not game.wine:
        return told
    drive, rest = told[0].upper(), told[2:].replace("\\", "/")
    return rest if drive == "Z" else os.path.join(game.wine_prefix, "drive_c") + rest


def read_png(game, path):
    ppm = os.path.join(game.workdir, "screenshot.ppm")
    subprocess.run(["convert", path, "-depth", "8", ppm], check=True)
    return Image.from_ppm(ppm)


def test_f12_writes_the_frame_as_shown_without_the_controls(binary):
    game = Game(binary, size=(WIDTH, HEIGHT))
    pictures = os.path.join(game.workdir, "pictures")
    game.extra_env["XDG_PICTURES_DIR"] = pictures
    with game:
        game.wait_for_output("Loading Animations...", timeout=120, step="loading")
        game.wait_for_picture(timeout=90)
        # Paused, the picture lasts: the pause line is part of the overlay as shown.
        shown = game.stand_still("pause")
        game.tap("F1")
        controls = game.wait_for_shot(lambda shot: shot.difference(shown) > 5, timeout=60, pause=0.3,
                                      step="controls", what="the controls screen did not show")
        game.wait_for_still_picture("controls")
        seen = len(game.events())
        printed = len(game.output())
        game.tap("F12")
        line = game.wait_for_event("screenshot", 60, "F12", after=seen)
        if not line.startswith("screenshot: "):
            fail("F12", f"the screenshot was not saved: {line!r}")
        told = line[len("screenshot: "):]
        path = unix_path(game, told)
        if not game.wine and not (path.startswith(os.path.join(pictures, "Reefward") + "/") and path.endswith(".png")):
            fail("F12", f"saved as {path!r}, not a PNG in {pictures}/Reefward")
        game.wait_for_output(line + "\n", timeout=30, step="F12 said")
        if game.output()[printed:].count("\n") != 1:
            fail("F12", f"more than the one line: {game.output()[printed:]!r}")
        try:
            picture = read_png(game, path)
        finally:
            if game.wine and os.path.exists(path):
                os.remove(path)
        if (picture.width, picture.height) != (WIDTH, HEIGHT):
            fail("png", f"the PNG is {picture.width}x{picture.height}")
        # With multisampling the edges are resolved once for reading and once for the screen, and
        # the two may differ by a step or two there; everything else is the same to the value.
        differing = sum(1 for a, b in zip(picture.data, shown.data) if a != b)
        if differing > len(shown.data) // 50 or picture.difference(shown) > 1.0:
            fail("png", f"the PNG is not the paused picture as shown without the controls: {differing} "
                        f"channel values differ (mean difference {picture.difference(shown):.2f}; "
                        f"from the controls screen {picture.difference(controls):.2f})")


def test_an_unwritable_pictures_folder_is_one_line(binary):
    if is_wine(binary):
        # The Windows Pictures folder is the prefix's own, and no variable names another.
        print("NOT RUN under wine: test_an_unwritable_pictures_folder_is_one_line", flush=True)
        return
    game = Game(binary, size=(WIDTH, HEIGHT))
    if os.geteuid() == 0:
        # Root writes into any folder whatever its mode; nobody writes into /proc.
        pictures = "/proc"
    else:
        pictures = tempfile.mkdtemp(prefix="reefward-read-only-pictures-")
        os.chmod(pictures, stat.S_IRUSR | stat.S_IXUSR)
    game.extra_env["XDG_PICTURES_DIR"] = pictures
    try:
        with game:
            game.wait_for_output("Loading Animations...", timeout=120, step="loading")
            game.wait_for_picture(timeout=90)
            printed = len(game.output())
            game.tap("F12")
            line = game.wait_for_event("screenshot", 60, "F12")
            if not line.startswith("screenshot not saved: "):
                fail("F12", f"a read-only folder gave {line!r}")
            game.wait_for_output(line + "\n", timeout=30, step="F12 said")
            if game.output()[printed:] != line + "\n" or game.stderr():
                fail("F12", f"not one line: {game.output()[printed:]!r}, stderr {game.stderr()!r}")
            if os.path.exists(os.path.join(pictures, "Reefward")):
                fail("F12", f"left {os.listdir(pictures)} in the read-only folder")
            # The game plays on: it still answers P.
            game.toggle_pause("world stopped", "after F12")
    finally:
        if pictures != "/proc":
            os.chmod(pictures, stat.S_IRWXU)
            shutil.rmtree(pictures, ignore_errors=True)


if __name__ == "__main__":
    run([test_f12_writes_the_frame_as_shown_without_the_controls, test_an_unwritable_pictures_folder_is_one_line])
