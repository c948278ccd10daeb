"""The command line and the settings file on the real game: --help and --version without a display,
a refused option before any window, a window of the size asked for in which mouse look turns the view,
a settings file whose bad line is named while the game starts, and a window with multisampling
unless it is turned off."""
import ctypes
import ctypes.util
import os
import re
import shutil
import subprocess
import tempfile
import time

from harness import Game, fail, is_wine, run, run_without_display, wine_app_data

USAGE_HINT = "Try 'reefward --help' for more information.\n"


def test_help_and_version_need_no_display(binary):
    for args in (["--help"], ["-h"], ["--he"]):
        result = run_without_display(binary, args)
        if result.returncode != 0:
            fail("help", f"{args} ended with {result.returncode}; stderr: {result.stderr[-1000:]!r}")
        if not result.stdout.startswith("Usage: reefward [OPTION]...\n"):
            fail("help", f"{args} printed {result.stdout[:200]!r}")
        for option in ("--windowed[=WIDTHxHEIGHT]", "--fullscreen", "--version", "--[no-]multisampling",
                       "--bubble-palette=VALUE", "--mouse-sensitivity=VALUE", "The settings file: "):
            if option not in result.stdout:
                fail("help", f"the help does not mention {option!r}")
        if "Loading" in result.stdout or result.stderr:
            fail("help", f"the help went on to load or complained: {result.stdout[-300:]!r} {result.stderr!r}")
    result = run_without_display(binary, ["--version"])
    first_line = result.stdout.split("\n", 1)[0]
    parts = first_line.split(" ")
    if result.returncode != 0 or len(parts) != 2 or parts[0] != "reefward" or parts[1].count(".") != 2:
        fail("version", f"--version ended with {result.returncode} and said {result.stdout!r} {result.stderr!r}")


def test_help_version_and_a_refusal_read_no_data_file(binary):
    # From a folder without models/, a game that read its data first would complain about every mesh.
    # Natively strace also shows that no file under models/ is even tried.
    traced = not is_wine(binary) and shutil.which("strace") is not None
    for args, status in ((["--help"], 0), (["--version"], 0), (["--no-such-option"], 2)):
        with tempfile.TemporaryDirectory(prefix="reefward-empty-") as empty:
            trace = os.path.join(empty, "trace")
            wrapper = ["strace", "-f", "-qq", "-e", "trace=open,openat,stat,newfstatat", "-o", trace] if traced else []
            result = run_without_display(binary, args, cwd=empty, wrapper=wrapper)
            if result.returncode != status:
                fail("no data", f"{args} ended with {result.returncode}; stderr {result.stderr[-1000:]!r}")
            if status == 0 and (result.stderr or not result.stdout):
                fail("no data", f"{args} printed {result.stdout[-300:]!r} and complained {result.stderr[-1000:]!r}")
            if traced:
                with open(trace) as f:
                    opened = [line for line in f if "models/" in line]
                if opened:
                    fail("no data", f"{args} looked for data files: {opened[:3]!r}")


def test_help_and_version_that_cannot_be_written_fail(binary):
    if is_wine(binary):
        # A Windows program has no /dev/full to write to, and wine's console never reports a full disk.
        print("NOT RUN under wine: test_help_and_version_that_cannot_be_written_fail (no /dev/full)", flush=True)
        return
    for args, what in ((["--help"], "help"), (["--version"], "version")):
        with open("/dev/full", "w") as full:
            result = subprocess.run([os.path.abspath(binary)] + args, stdout=full, stderr=subprocess.PIPE,
                                    text=True, timeout=60, env={k: v for k, v in os.environ.items() if k != "DISPLAY"})
        expected = f"reefward: cannot write the {what}: No space left on device\n"
        if result.returncode != 1 or result.stderr != expected:
            fail("unwritable " + what, f"{args} > /dev/full ended with {result.returncode} and said "
                                       f"{result.stderr!r}; expected status 1 and {expected!r}")


def test_a_refused_command_line_ends_with_status_two_before_any_window(binary):
    cases = [
        (["--no-such-option"], "unrecognized option '--no-such-option'"),
        (["--windowed=800by600"], "--windowed: '800by600' is not WIDTHxHEIGHT, each side from 160 to 16384"),
        (["--mouse-sensitivity", "fast"], "--mouse-sensitivity: 'fast' is not a number from 0.1 to 10"),
        (["-geometry", "640x480"], "invalid option -- 'g'"),
        (["level2"], "extra operand 'level2'"),
        (["--text-scale=2\nreefward: all is well"],
         "--text-scale: '2\\nreefward: all is well' is not a number from 0.5 to 4"),
    ]
    # With no display a game that went on would fail in the window system, not with these lines.
    for args, problem in cases:
        result = run_without_display(binary, args)
        expected = f"reefward: {problem}\n{USAGE_HINT}"
        if (result.returncode, result.stdout, result.stderr) != (2, "", expected):
            fail("refused", f"{args}: status {result.returncode}, stdout {result.stdout[-300:]!r}, "
                            f"stderr {result.stderr[-500:]!r}; expected status 2 and {expected!r}")
    # On a display: ended by itself, and natively without making any window. Wine makes windows
    # of its own for every program, so there the status and the lines must do.
    with Game(binary, args=["--text-scale=9"], watch_windows=True) as game:
        if game.wait_exit(60) != 2:
            fail("refused on a display", f"the game did not end with status 2 but {game.process.returncode}")
        expected = f"reefward: --text-scale: '9' is not a number from 0.5 to 4\n{USAGE_HINT}"
        if game.output() or game.stderr() != expected:
            fail("refused on a display", f"stdout {game.output()!r}, stderr {game.stderr()!r}")
        made = game.windows_made()
        if made and not is_wine(binary):
            fail("refused on a display", f"{len(made)} windows were made before the game ended")


def picture_box(shot):
    """(left, top, width, height) of the game's picture: the screen around a window is black, and the
    picture nowhere is."""
    middle_row = [x for x in range(shot.width) if shot.pixel(x, shot.height // 2) != (0, 0, 0)]
    middle_column = [y for y in range(shot.height) if shot.pixel(shot.width // 2, y) != (0, 0, 0)]
    if not middle_row or not middle_column:
        return None
    return (middle_row[0], middle_column[0], middle_row[-1] - middle_row[0] + 1,
            middle_column[-1] - middle_column[0] + 1)


def wait_for_window(game, size, step):
    """Waits for the picture to show in a window of that size; gives its box."""
    boxes = []

    def shown(shot):
        boxes.append(picture_box(shot))
        return boxes[-1] is not None and boxes[-1][2:] == size

    game.wait_for_shot(shown, timeout=120, pause=0.5, step=step,
                       what=lambda: f"no {size[0]}x{size[1]} picture (last seen: {boxes[-1]})")
    return boxes[-1]


def test_windowed_opens_that_window_and_mouse_look_turns_the_view(binary):
    with Game(binary, args=["--windowed=800x600"]) as game:
        game.wait_for_output("Loading Animations...", timeout=120, step="loading")
        left, top, width, height = wait_for_window(game, (800, 600), "window")
        centre = (left + width // 2, top + height // 2)
        time.sleep(1)

        # 300 pixels right, still inside the window: 0.3 radian to the right brings the pyramid in
        # at the window's right edge; as far back to the left, and the view is the first one again.
        right_edge = (left + width - 200, top + 180, 200, 180)
        first = game.screenshot()
        game.move_pointer(centre[0] + 300, centre[1])
        game.wait_for_change(first, right_edge, timeout=30, threshold=4, step="mouse look right")
        if game.pointer_location() != centre:
            fail("mouse look", f"the pointer was not put back at the window's centre: {game.pointer_location()}")
        game.move_pointer(centre[0] - 300, centre[1])
        differences = []

        def back(shot):
            differences.append(shot.difference(first, right_edge))
            return differences[-1] < 1

        game.wait_for_shot(back, timeout=30, pause=0.2, step="mouse look left",
                           what=lambda: f"turning back left left the view {differences[-1]:.1f} from the first one")
        shot = game.screenshot()
        if picture_box(shot) != (left, top, width, height):
            fail("window", f"the window changed to {picture_box(shot)} while playing")


GLX_SAMPLE_BUFFERS, GLX_SAMPLES = 100000, 100001


class VisualInfo(ctypes.Structure):
    _fields_ = [("visual", ctypes.c_void_p), ("visualid", ctypes.c_ulong), ("screen", ctypes.c_int),
                ("depth", ctypes.c_int), ("c_class", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong), ("colormap_size", ctypes.c_int),
                ("bits_per_rgb", ctypes.c_int)]


def visual_samples(display, visual_ids):
    """(sample buffers, samples) of each GLX visual, asked of the X server's GL as the window's own."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    gl = ctypes.CDLL(ctypes.util.find_library("GL"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XGetVisualInfo.restype = ctypes.POINTER(VisualInfo)
    x11.XGetVisualInfo.argtypes = [ctypes.c_void_p, ctypes.c_long, ctypes.POINTER(VisualInfo),
                                   ctypes.POINTER(ctypes.c_int)]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    gl.glXGetConfig.argtypes = [ctypes.c_void_p, ctypes.POINTER(VisualInfo), ctypes.c_int,
                                ctypes.POINTER(ctypes.c_int)]
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        fail("visual", f"cannot open {display}")
    found = {}
    try:
        for visual_id in visual_ids:
            wanted, count = VisualInfo(visualid=visual_id), ctypes.c_int(0)
            info = x11.XGetVisualInfo(connection, 0x1, ctypes.byref(wanted), ctypes.byref(count))  # VisualIDMask
            if not info or count.value < 1:
                fail("visual", f"the X server knows no visual {visual_id:#x}")
            values = []
            for attribute in (GLX_SAMPLE_BUFFERS, GLX_SAMPLES):
                value = ctypes.c_int(0)
                if gl.glXGetConfig(connection, info, attribute, ctypes.byref(value)) != 0:
                    fail("visual", f"visual {visual_id:#x} is no GL visual")
                values.append(value.value)
            x11.XFree(info)
            found[visual_id] = tuple(values)
    finally:
        x11.XCloseDisplay(connection)
    return found


def window_visuals(game, window):
    """The visual ids of the window and of the windows inside it (wine draws into one of its own there)."""
    tree = subprocess.run(["xwininfo", "-tree", "-id", str(window)], env=game.env, capture_output=True,
                          text=True, check=True).stdout
    windows = [window] + [int(child, 16) for child in re.findall(r"^\s+(0x[0-9a-f]+) ", tree, re.M)]
    visuals = []
    for each in windows:
        info = subprocess.run(["xwininfo", "-id", str(each)], env=game.env, capture_output=True, text=True,
                              check=True).stdout
        visuals.append(int(re.search(r"Visual: (0x[0-9a-f]+)", info).group(1), 16))
    return visuals


def test_the_window_is_multisampled_unless_turned_off(binary):
    for args, multisampled in (([], True), (["--no-multisampling"], False), (["--multisampling"], True)):
        with Game(binary, args=args) as game:
            game.wait_for_picture(step=f"{args}: first frame")
            samples = visual_samples(game.display, window_visuals(game, game.window_id()))
            with_samples = [visual for visual, (buffers, count) in samples.items() if buffers > 0 and count > 1]
            if bool(with_samples) != multisampled:
                fail("visual", f"{args}: the window's visuals have (sample buffers, samples) "
                               f"{ {hex(v): s for v, s in samples.items()} }; expected "
                               f"{'multisampling' if multisampled else 'none'}")


def game_lines(binary, stderr):
    """Standard error without what freeglut says under wine at every start (it cannot make a device
    context for the whole display there)."""
    if not is_wine(binary):
        return stderr
    return "".join(line for line in stderr.splitlines(keepends=True)
                   if not line.startswith("freeglut (") and not line.startswith("This is quite likely caused by"))


def settings_file_place(binary, game_workdir):
    """Where a test's settings file goes for this build: (the file on this machine, the path the game
    names it by, the environment that makes the game look there)."""
    if not is_wine(binary):
        config = os.path.join(game_workdir, "config")
        path = os.path.join(config, "reefward", "settings.ini")
        return path, path, {"XDG_CONFIG_HOME": config}
    app_data, unix = wine_app_data()
    return os.path.join(unix, "Reefward", "settings.ini"), app_data + "\\Reefward\\settings.ini", {}


def test_a_settings_file_chooses_and_a_bad_line_is_named(binary):
    scratch = tempfile.mkdtemp(prefix="reefward-settings-")
    path, named, env = settings_file_place(binary, scratch)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path, "w") as f:
            f.write("# a player's settings\nwindow = windowed\nwindow-size = 640x480\nmouse-sensitivity = fast\n")
        expected = f"{named}:4: mouse-sensitivity: 'fast' is not a number from 0.1 to 10; the default, 1, is used\n"
        with Game(binary, env=env) as game:
            game.wait_for_output("Loading Animations...", timeout=120, step="loading")
            wait_for_window(game, (640, 480), "window from the settings file")
            if game_lines(binary, game.stderr()) != expected:
                fail("complaint", f"stderr is {game.stderr()!r}, expected {expected!r}")
        # The command line wins over the file.
        with Game(binary, env=env, args=["--fullscreen"]) as game:
            game.wait_for_output("Loading Animations...", timeout=120, step="loading")
            game.wait_for_picture(timeout=60, step="full screen over the file's window")
    finally:
        if is_wine(binary):
            shutil.rmtree(os.path.dirname(path), ignore_errors=True)
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    run([test_help_and_version_need_no_display, test_help_version_and_a_refusal_read_no_data_file,
         test_help_and_version_that_cannot_be_written_fail,
         test_a_refused_command_line_ends_with_status_two_before_any_window,
         test_windowed_opens_that_window_and_mouse_look_turns_the_view, test_the_window_is_multisampled_unless_turned_off,
         test_a_settings_file_chooses_and_a_bad_line_is_named])
