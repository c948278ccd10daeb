"""F11 and Alt+Enter on the real game: full screen becomes the window of the window size and back,
and mouse look turns the view in either, the pointer put back at the centre of what is shown."""
import time

from harness import Game, fail, run
from test_options import picture_box, wait_for_window

WIDTH, HEIGHT = 1280, 720


def wait_for_pointer(game, at, step, timeout=30):
    deadline = time.time() + timeout
    while True:
        now = game.pointer_location()
        if abs(now[0] - at[0]) <= 1 and abs(now[1] - at[1]) <= 1:
            return
        if time.time() > deadline:
            fail(step, f"the pointer was not put back at {at}: it is at {now}")
        time.sleep(0.1)


def mouse_look_turns(game, box, step):
    """300 pixels right of the centre of the picture's box: the game takes the pointer back to the
    centre and turns right; then as far back."""
    left, top, width, height = box
    centre = (left + width // 2, top + height // 2)
    wait_for_pointer(game, centre, step + ": centred")
    # The sea floor right of the fish: its ridges, the grass and the can move left with the turn.
    right_edge = (left + width * 6 // 10, top + height * 4 // 10, width * 4 // 10, height * 4 // 10)
    first = game.screenshot()
    game.move_pointer(centre[0] + 300, centre[1])
    game.wait_for_change(first, right_edge, timeout=30, threshold=4, step=step + ": turned right")
    wait_for_pointer(game, centre, step + ": taken back")
    game.move_pointer(centre[0] - 300, centre[1])
    wait_for_pointer(game, centre, step + ": back")


def switch(game, keys, told, step):
    seen = len(game.events())
    game.xdotool("key", keys)
    game.wait_for_event(told, 60, step, after=seen)


def test_f11_and_alt_enter_switch_with_mouse_look_in_both(binary):
    with Game(binary, size=(WIDTH, HEIGHT), args=["--window-size=800x600"]) as game:
        game.wait_for_output("Loading Animations...", timeout=120, step="loading")
        game.wait_for_picture(timeout=90)
        mouse_look_turns(game, (0, 0, WIDTH, HEIGHT), "full screen")

        switch(game, "F11", "windowed", "F11")
        box = wait_for_window(game, (800, 600), "F11 to the window")
        # Under wine the frame Windows draws around the window is what is centred.
        slack = 32 if game.wine else 0
        if not (0 <= box[0] - (WIDTH - 800) // 2 <= slack and 0 <= box[1] - (HEIGHT - 600) // 2 <= slack):
            fail("F11", f"the window is not centred: {box}")
        mouse_look_turns(game, box, "window")

        switch(game, "alt+Return", "full screen", "Alt+Enter")
        game.wait_for_picture(timeout=60, step="Alt+Enter to full screen")
        box = picture_box(game.screenshot())
        if box != (0, 0, WIDTH, HEIGHT):
            fail("Alt+Enter", f"the picture is {box}, not the whole screen")
        mouse_look_turns(game, box, "full screen again")
        # Alt+Enter asked no new game: Y, which would say yes to it, changes nothing.
        shown = game.stand_still("no question")
        game.tap("y")
        time.sleep(1)
        if game.screenshot().data != shown.data:
            fail("Alt+Enter", "Y changed the picture: Alt+Enter had asked for a new game")

        switch(game, "F11", "windowed", "F11 again")
        wait_for_window(game, (800, 600), "F11 to the window again")


if __name__ == "__main__":
    run([test_f11_and_alt_enter_switch_with_mouse_look_in_both])
