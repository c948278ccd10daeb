"""The real game on a renderer other than the default llvmpipe: it starts, turns to the bubble and
takes it with a click, Escape ends it with status 0, and GL reports no error on the way.
Usage: other_renderers.py BINARY softpipe|zink"""
import shutil
import subprocess
import sys
import tempfile

from harness import Game, fail, run
from test_game import QUARTER_TURN, look, rest_position

# What selects each renderer, and how its GL_RENDERER string begins.
RENDERERS = {
    "softpipe": ({"GALLIUM_DRIVER": "softpipe"}, "softpipe"),
    "zink": ({"LIBGL_ALWAYS_SOFTWARE": "1", "MESA_LOADER_DRIVER_OVERRIDE": "zink"}, "zink"),
}
# A frame takes up to 2 s on softpipe, and loading draws none.
PATIENCE = 300


def renderer_string(game, env):
    """GL_RENDERER as the same environment gets it on the game's display."""
    out = subprocess.run(["glxinfo", "-B"], env=dict(game.env, **env), capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("OpenGL renderer string:"):
            return line.split(":", 1)[1].strip()
    fail("renderer", f"glxinfo -B printed no renderer string: {out[-1000:]!r}")


def test_takes_the_bubble_and_quits_without_gl_errors(binary):
    selection, prefix = RENDERERS[sys.argv[2]]
    runtime = tempfile.mkdtemp(prefix="reefward-xdg-")  # zink's window system wants one
    env = dict(selection, XDG_RUNTIME_DIR=runtime, MESA_DEBUG="1")
    try:
        with Game(binary, env=env) as game:
            renderer = renderer_string(game, env)
            if not renderer.startswith(prefix):
                fail("renderer", f"the renderer is {renderer!r}, not {prefix}")
            game.wait_for_output("Loading Animations...", timeout=PATIENCE, step="loading")
            game.wait_for_picture(timeout=PATIENCE)

            # The bubble lies to the left of the fish: a quarter turn puts it at the window
            # centre, near enough to take.
            look(game, -QUARTER_TURN, 0, "turn to the bubble")
            rest_position(game, "take")
            game.click(1)
            game.wait_for_output("----> TAKE IT ! \n", timeout=PATIENCE, step="take")

            game.tap("Escape")
            status = game.wait_exit(PATIENCE)
            if status != 0:
                fail("escape", f"the game ended with {status}; stderr: {game.stderr()[-2000:]!r}")
            game.fail_on_gl_errors()
    finally:
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[2] not in RENDERERS:
        sys.exit(f"usage: {sys.argv[0]} BINARY {'|'.join(RENDERERS)}")
    run([test_takes_the_bubble_and_quits_without_gl_errors])
