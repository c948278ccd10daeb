"""The game beside other windows under a real window manager: the pointer is the game's only while
its window has the focus, the world stands still without it, a key let go elsewhere is let go in the game too, and the view does not
jump when the focus comes back or the window moves; a key held as the window is minimised is let
go there. Without a window manager the keyboard follows the pointer: the world stops while the
pointer is over another window and goes on when it is back (the native build: Windows has no focus
that follows the pointer)."""
import contextlib
import os
import signal
import subprocess
import time

from harness import Game, Image, TestFailure, fail, run
from test_world import CENTRE, horizontal_offset, silhouette, wait_until_running

START = "2026-12-14 12:00:00"
WINDOW_MANAGER = ["openbox"]
# The other window stands at the top left; the outline is read right of it.
OTHER_WINDOW_AT = (100, 100)
ON_THE_OTHER_WINDOW = (180, 135)
VIEW_COLUMNS = list(range(300, 520)) + list(range(760, 1280))
FAR_FROM_THE_CENTRE = [(150, 600), (1200, 80), (900, 650), (40, 700)]
# The overlay's messages ("Paused - click the game to go on"): pale yellow strokes low in the middle.
MESSAGE_COLOUR = (255, 242, 153)
MESSAGE_REGION = (200, 480, 880, 200)


def moved_columns(before, after):
    """How many of the view columns' outlines moved by more than a few rows."""
    return sum(abs(a - b) > 3 for a, b in zip(silhouette(before, VIEW_COLUMNS), silhouette(after, VIEW_COLUMNS)))


def wait_until(condition, step, what, timeout=20):
    deadline = time.time() + timeout
    while not condition():
        if time.time() > deadline:
            fail(step, what())
        time.sleep(0.1)


def wait_for_focus(game, window, step, timeout=20):
    wait_until(lambda: game.focused_window() == window, step,
               lambda: f"window {window} did not get the focus (it is on {game.focused_window()})", timeout)


def picks(game):
    return [line for line in game.output().splitlines() if line.startswith("-> ")]


def expect_still(game, before, step):
    moved = moved_columns(before, game.screenshot())
    if moved > 10:
        fail(step, f"the view turned: the outline moved in {moved} columns")


def expect_no_turning(game, step):
    """The outline keeps its place across a few looks half a second apart. There is no event for a
    turn that does not come; a held turn key would shift it by well over a hundred columns each time,
    while the sprites of the fountain only ruffle a few columns of it."""
    shot = game.screenshot()
    for _ in range(3):
        time.sleep(0.5)
        later = game.screenshot()
        shift = horizontal_offset(silhouette(shot, VIEW_COLUMNS), silhouette(later, VIEW_COLUMNS))
        if abs(shift) > 2:
            fail(step, f"the view is turning: the outline moved sideways by {shift} columns in half a second")
        shot = later


def message_pixels(shot):
    return shot.count_matching(MESSAGE_REGION, lambda p: all(abs(a - b) <= 12 for a, b in zip(p, MESSAGE_COLOUR)))


def wait_for_world(game, moving, step, timeout=60):
    """Waits until two screenshots more than a second apart differ (the world moves: the fountain,
    the light on the sand, the fish) or are the same (it stands still), the pause line showing
    exactly while it stands still. A loaded machine may draw few frames, never a moving world
    that stays the same for a second, nor a paused one that changes."""
    seen = []
    deadline = time.time() + timeout
    while True:
        first = game.screenshot()
        time.sleep(1.2)
        second = game.screenshot()
        difference, message = second.difference(first), message_pixels(second)
        seen.append((round(difference, 2), message))
        if (difference > 0) == moving and (message == 0) == moving:
            return
        if time.time() > deadline:
            fail(step, f"the world did not {'move' if moving else 'stand still'} with the pause line "
                       f"{'gone' if moving else 'shown'}: (mean difference a second apart, pause line pixels) {seen}")


def expect_mouse_look(game, step):
    """The pointer is back at the centre, and moving it turns the view."""
    if game.pointer_location() != CENTRE:
        fail(step, f"the game did not put the pointer at the centre: it is at {game.pointer_location()}")
    before = game.screenshot()
    game.move_pointer(CENTRE[0] + 200, CENTRE[1])
    game.wait_for_change(before, step=step, threshold=2.0)
    time.sleep(1)
    if moved_columns(before, game.screenshot()) < 50:
        fail(step, "moving the pointer did not turn the view")


def focused_start(game):
    """Waits for the start view with the game's window focused; returns the window and that view."""
    wait_until_running(game)
    game_window = game.window_id()
    wait_for_focus(game, game_window, "start")
    return game_window, game.screenshot()


def test_another_window_has_the_pointer_while_it_has_the_focus(binary):
    with Game(binary, faketime=START, window_manager=WINDOW_MANAGER) as game:
        game_window, before = focused_start(game)
        wait_for_world(game, True, "with the focus")
        other = subprocess.Popen(
            ["xmessage", "-geometry", "+%d+%d" % OTHER_WINDOW_AT, "another window"], env=game.env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_for_focus(game, game.window_id("xmessage"), "another window")
            wait_for_world(game, False, "without the focus")
            # The pointer stays wherever it is put, and moving it turns nothing.
            for point in FAR_FROM_THE_CENTRE:
                game.move_pointer(*point)
                time.sleep(0.7)
                if game.pointer_location() != point:
                    fail("pointer", f"put at {point}, the pointer went to {game.pointer_location()}")
            expect_still(game, before, "without the focus")

            game.move_pointer(*ON_THE_OTHER_WINDOW)
            game.click()
            time.sleep(1)
            if picks(game):
                fail("click on the other window", f"the game ran a pick: {picks(game)}")

            # A click on the game far from the centre gives it the focus back: no pick, no turn.
            game.move_pointer(*FAR_FROM_THE_CENTRE[0])
            game.click()
            wait_for_focus(game, game_window, "focus back")
            time.sleep(1.5)
            if picks(game):
                fail("focus back", f"the click that gave the focus back ran a pick: {picks(game)}")
            expect_still(game, before, "focus back")
            wait_for_world(game, True, "focus back")
            expect_mouse_look(game, "mouse look after the focus came back")
        finally:
            other.kill()
            other.wait()


def test_a_key_let_go_in_another_window_is_let_go_in_the_game(binary):
    with Game(binary, faketime=START, window_manager=WINDOW_MANAGER) as game:
        game_window, before = focused_start(game)
        other = None
        game.key_down("a")
        try:
            # The held key turns the view while the game has the focus.
            game.wait_for_shot(lambda shot: moved_columns(before, shot) > 50, 30, 0.2, "held key",
                               "holding A did not turn the view")
            other = subprocess.Popen(
                ["xmessage", "-geometry", "+%d+%d" % OTHER_WINDOW_AT, "another window"], env=game.env,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_for_focus(game, game.window_id("xmessage"), "another window")
        finally:
            game.key_up("a")  # let go while the other window has the keyboard
        try:
            expect_no_turning(game, "key let go in the other window")
            activate(game, game_window, "focus back")
            expect_no_turning(game, "after the focus came back")
        finally:
            if other:
                other.kill()
                other.wait()


def viewable(game, window):
    info = subprocess.run(["xwininfo", "-id", str(window)], env=game.env, capture_output=True, text=True).stdout
    return "Map State: IsViewable" in info


@contextlib.contextmanager
def stopped(game):
    """Holds the game still: what the window manager does meanwhile reaches it all at once, before
    it draws another frame."""
    os.killpg(game.process.pid, signal.SIGSTOP)
    try:
        yield
    finally:
        os.killpg(game.process.pid, signal.SIGCONT)


def minimise(game, window, step):
    """Minimises the window and waits until it is hidden and without the focus."""
    game.xdotool("windowminimize", window)
    wait_until(lambda: game.focused_window() != window and not viewable(game, window), step,
               lambda: "the game's window kept the focus or stayed on the screen")


def activate(game, window, step):
    game.xdotool("windowactivate", window)
    wait_for_focus(game, window, step)


def restore_stopped(game, window, step):
    """Restores the window with the game held still until the window manager has shown it and given
    it the focus. Under wine the game takes the focus itself when the window manager offers it, so
    there only until it is shown."""
    with stopped(game):
        game.xdotool("windowactivate", window)
        wait_until(lambda: viewable(game, window) and (game.wine or game.focused_window() == window), step,
                   lambda: "the game's window did not come back")
    wait_for_focus(game, window, step)


def test_no_turn_after_minimise_and_restore(binary):
    with Game(binary, faketime=START, window_manager=WINDOW_MANAGER) as game:
        game_window, before = focused_start(game)
        minimise(game, game_window, "minimise")
        for point in FAR_FROM_THE_CENTRE:
            game.move_pointer(*point)
            time.sleep(0.3)
        activate(game, game_window, "restore")
        time.sleep(1.5)
        expect_still(game, before, "restore")
        expect_mouse_look(game, "mouse look after restore")

        # A turn key held as the window is minimised and let go while it is hidden, where the game
        # hears no release and draws no frame to notice the lost focus. The game is held still
        # while the window manager minimises and restores it: a frame drawn between its moving the
        # focus and hiding or showing the window would let the key go by itself, and the hiding
        # alone has to.
        turning_from = game.screenshot()
        game.key_down("a")
        try:
            game.wait_for_shot(lambda shot: moved_columns(turning_from, shot) > 50, 30, 0.2, "held key",
                               "holding A did not turn the view")
            with stopped(game):
                minimise(game, game_window, "minimise with a key held")
        finally:
            game.key_up("a")
        restore_stopped(game, game_window, "restore after the key was let go")
        game.wait_for_picture(step="restore after the key was let go")  # black until the first frame
        expect_no_turning(game, "restore after the key was let go")


def window_content(shot, left, top, width=1280, height=720):
    """The part of a screenshot a window at (left, top) shows, as a picture of the window alone."""
    rows = [shot.data[((top + row) * shot.width + left) * 3:((top + row) * shot.width + shot.width) * 3]
            for row in range(min(height, shot.height - top))]
    visible = shot.width - left
    return Image(1280, len(rows), b"".join(row + bytes(3 * (1280 - visible)) for row in rows))


def test_no_turn_after_the_window_moves(binary):
    # Without a window manager the keyboard follows the pointer, which stays over the window.
    with Game(binary, faketime=START) as game:
        wait_until_running(game)
        before = game.screenshot()
        seen = len(game.events())
        game.xdotool("windowmove", game.window_id(), 200, 100)
        # Two whole seconds of frames told after the move: the frames that read the pointer first.
        game.wait_for_event("swaps ", 60, "frames after the move", after=seen)
        game.wait_for_event("swaps ", 60, "frames after the move", after=len(game.events()))
        after = window_content(game.screenshot(), 200, 100)
        # Only the window's left 1080 columns are still on the screen.
        moved = sum(abs(a - b) > 3 for a, b in zip(silhouette(before, VIEW_COLUMNS[:-200]),
                                                   silhouette(after, VIEW_COLUMNS[:-200])))
        if moved > 10:
            fail("move", f"the view turned when the window moved: the outline moved in {moved} columns")


def test_without_a_window_manager_the_focus_follows_the_pointer(binary):
    # An 800x600 window in the middle of the screen, another window right of it.
    with Game(binary, faketime=START, args=["--windowed=800x600"]) as game:
        game.wait_for_output("Loading Animations...", timeout=120, step="loading")
        game.wait_for_event("swaps ", 60, "playing")
        other = subprocess.Popen(["xmessage", "-geometry", "+1080+100", "another window"], env=game.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            game.window_id("xmessage")
            # Mouse look puts the pointer back at the centre each frame until the game sees that it
            # left: a jump that a frame takes back before it is seen is made again.
            for _ in range(10):
                seen = len(game.events())
                game.move_pointer(1120, 120)
                try:
                    game.wait_for_event("world stopped", 5, "pointer on the other window", after=seen)
                    break
                except TestFailure:
                    if game.process.poll() is not None:
                        raise
            else:
                fail("pointer on the other window", f"the world never stopped; the game told {game.events()!r}")
            time.sleep(0.5)
            if game.pointer_location() != (1120, 120):
                fail("pointer", f"put on the other window, the pointer went to {game.pointer_location()}")
            seen = len(game.events())
            game.move_pointer(640, 360)
            game.wait_for_event("world goes on", 20, "pointer back on the game", after=seen)
        finally:
            other.kill()
            other.wait()


if __name__ == "__main__":
    tests = [test_another_window_has_the_pointer_while_it_has_the_focus,
             test_a_key_let_go_in_another_window_is_let_go_in_the_game, test_no_turn_after_minimise_and_restore,
             test_no_turn_after_the_window_moves, test_without_a_window_manager_the_focus_follows_the_pointer]
    # Windows keys go to the foreground window, which wine does not move with the pointer.
    run(tests, native_only={test_without_a_window_manager_the_focus_follows_the_pointer:
                            "no focus that follows the pointer on Windows"})
