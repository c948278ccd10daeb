"""Drives the real reefward binary on its own Xvfb display: output, X input and screenshots. A Windows
build (a path ending in .exe) runs under wine, in the prefix that REEFWARD_WINEPREFIX names."""
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time


class TestFailure(Exception):
    pass


def fail(step, message):
    raise TestFailure(f"[{step}] {message}")


def environment_of(pid):
    """A process's environment as it was started, or {} when it is gone or unreadable."""
    try:
        with open(f"/proc/{pid}/environ", "rb") as f:
            entries = f.read().split(b"\0")
    except OSError:
        return {}
    return dict(entry.decode(errors="replace").split("=", 1) for entry in entries if b"=" in entry)


def live_processes(belongs, timeout=0):
    """The live processes for which belongs(pid, stat fields, command name) holds, after waiting up to
    timeout for them all to end. The stat fields start with the state, the parent and the process group."""
    deadline = time.time() + timeout
    while True:
        members = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    head, tail = stat.read().rsplit(")", 1)
            except OSError:
                continue
            fields = tail.split()
            if fields[0] != "Z" and belongs(int(entry), fields, head.split("(", 1)[1]):
                members.append(int(entry))
        if not members or time.time() > deadline:
            return members
        time.sleep(0.1)


def wineservers(prefix):
    """The wineservers running for a prefix, named by its real path (as tests/windows/wine-prefix gives it)."""
    return live_processes(lambda pid, fields, name: name.startswith("wineserver")
                          and environment_of(pid).get("WINEPREFIX") == prefix)


def wine_prefix():
    """The wine prefix the Windows runs share. The test driver (tests/windows) boots it once and keeps
    its wineserver running, so a game starts in well under a second, and the prefix's own processes
    (services.exe, winedevice.exe, plugplay.exe, svchost.exe, rpcss.exe) start once, outside every test."""
    prefix = os.environ.get("REEFWARD_WINEPREFIX")
    if not prefix:
        fail("start", "a Windows build needs REEFWARD_WINEPREFIX, the prefix the driver booted "
                      "(bash scripts/test-windows sets it)")
    prefix = os.path.realpath(prefix)  # as tests/windows/wine-prefix gives it to the server
    if not wineservers(prefix):
        # A game would start a server of its own, with the test's display and clock, and the
        # prefix's processes would then outlive the test.
        fail("start", f"no wineserver runs for {prefix}: tests/windows/wine-prefix start {prefix}")
    return prefix


def wine_environment(prefix, workdir):
    """What a Windows build runs with under wine: the shared prefix, quiet, no menu entries."""
    return dict(WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="winemenubuilder.exe=d", LC_ALL="C.UTF-8",
                MESA_SHADER_CACHE_DIR=os.path.join(workdir, "mesa-shader-cache"))


_wine_app_data = {}


def wine_app_data():
    """%APPDATA% of the shared wine prefix, as the game names it and as a folder here. Wine sets it
    from the prefix's user profile, whatever the environment says."""
    prefix = os.environ["REEFWARD_WINEPREFIX"]
    if prefix not in _wine_app_data:
        env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all")
        env.pop("DISPLAY", None)
        named = subprocess.run(["wine", "cmd", "/c", "echo %APPDATA%"], env=env, capture_output=True,
                               text=True, check=True).stdout.strip()
        unix = subprocess.run(["winepath", "-u", named], env=env, capture_output=True, text=True,
                              check=True).stdout.strip()
        _wine_app_data[prefix] = (named, unix)
    return _wine_app_data[prefix]


KEPT_FILES = ("kept-game.txt", "bests.txt")


def is_wine(binary):
    """Whether the binary is the Windows build, which the harness runs under wine."""
    return binary.lower().endswith(".exe")


def run_without_display(binary, args, timeout=120, env=None, cwd=None, wrapper=()):
    """Runs the game (under wine for a .exe) with no display in its environment, to its end, in the
    folder cwd (the current one by default) and under the wrapper command given; gives the finished
    process with its standard output and error as text."""
    binary = os.path.abspath(binary)
    command = [binary] + list(args)
    run_env = {name: value for name, value in os.environ.items() if name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    workdir = tempfile.mkdtemp(prefix="reefward-e2e-")
    run_env["XDG_CONFIG_HOME"] = os.path.join(workdir, "config")
    if is_wine(binary):
        run_env.update(wine_environment(wine_prefix(), workdir))
        command = ["wine"] + command
    command = list(wrapper) + command
    run_env.update(env or {})
    try:
        result = subprocess.run(command, env=run_env, capture_output=True, timeout=timeout, cwd=cwd)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    # The Windows runtime ends its lines with CR LF.
    return subprocess.CompletedProcess(result.args, result.returncode,
                                       result.stdout.decode(errors="replace").replace("\r\n", "\n"),
                                       result.stderr.decode(errors="replace").replace("\r\n", "\n"))


class Image:
    """A screenshot as raw RGB rows (read from a binary PPM)."""

    def __init__(self, width, height, data, path=None):
        self.width, self.height, self.data, self.path = width, height, data, path

    @staticmethod
    def from_ppm(path):
        with open(path, "rb") as f:
            raw = f.read()
        fields, pos = [], 0
        while len(fields) < 4:
            while raw[pos:pos + 1].isspace():
                pos += 1
            if raw[pos:pos + 1] == b"#":
                pos = raw.index(b"\n", pos) + 1
                continue
            end = pos
            while not raw[end:end + 1].isspace():
                end += 1
            fields.append(raw[pos:end])
            pos = end
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise ValueError(f"{path}: not an 8-bit binary PPM")
        width, height = int(fields[1]), int(fields[2])
        return Image(width, height, raw[pos + 1:pos + 1 + width * height * 3], path)

    def write_ppm(self, path):
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (self.width, self.height) + self.data)
        self.path = path

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def mean(self, x, y, w, h):
        """Mean (r, g, b) over a rectangle given from the top-left corner."""
        totals = [0, 0, 0]
        for row in range(y, y + h):
            start = (row * self.width + x) * 3
            chunk = self.data[start:start + w * 3]
            for c in range(3):
                totals[c] += sum(chunk[c::3])
        n = w * h
        return tuple(t / n for t in totals)

    def difference(self, other, region=None):
        """Mean absolute channel difference over a region (x, y, w, h), or the whole picture."""
        x, y, w, h = region or (0, 0, self.width, self.height)
        total = 0
        for row in range(y, y + h):
            start = (row * self.width + x) * 3
            a = self.data[start:start + w * 3]
            b = other.data[start:start + w * 3]
            total += sum(abs(p - q) for p, q in zip(a, b))
        return total / (w * h * 3)

    def count_matching(self, region, predicate):
        x, y, w, h = region
        hits = 0
        for row in range(y, y + h):
            for col in range(x, x + w):
                if predicate(self.pixel(col, row)):
                    hits += 1
        return hits


# The "Bubbles left" line: light blue strokes on a black outline at the bottom right.
BUBBLE_LINE_COLOUR = (89, 191, 255)


def is_bubble_line(p):
    return all(abs(a - b) < 40 for a, b in zip(p[:2], BUBBLE_LINE_COLOUR[:2])) and p[2] > 215


def bubble_line_region(width, height):
    """Where the bubble line lies on a screen of that size, and nothing else the overlay draws."""
    return (width * 6 // 10, height * 9 // 10, width - width * 6 // 10, height - height * 9 // 10)


def bubble_line_pixels(image):
    """The pixels of the bubble line's strokes."""
    x0, y0, w, h = bubble_line_region(image.width, image.height)
    return frozenset((x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w) if is_bubble_line(image.pixel(x, y)))


def is_fish_orange(p):
    """The freed fish's orange as the water's haze, the caustics and the translucent door leave it in
    a paused picture: from about (126, 93, 44) close by to (70, 81, 51) across the pyramid's floor.
    It is told by red at least about as strong as green and both well over blue; open water and sand
    are bluer than green, and the bubbles' yellow is greener than this."""
    r, g, b = p[0], p[1], p[2]
    return r > 45 and r + 12 >= g and r >= b + 15 and g >= b + 12


class XConnection:
    """One X connection of our own for the pointer and the screen: a request takes well under a
    millisecond (a whole screen tens), where starting xdotool or import takes tens to hundreds, and
    the requests of one connection run in order."""

    def __init__(self, display):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(f"/tmp/.X11-unix/X{display.lstrip(':').split('.')[0]}")
        self.sock.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, 0, 0))
        head = self._read(8)
        if head[0] != 1:
            fail("x connection", "the X server refused our connection")
        setup = self._read(struct.unpack("<H", head[6:8])[0] * 4)
        vendor_length, = struct.unpack("<H", setup[16:18])
        formats = setup[21]
        screen_at = 32 + (vendor_length + 3) // 4 * 4 + 8 * formats
        self.root, = struct.unpack("<I", setup[screen_at:screen_at + 4])

    def _read(self, count):
        data = bytearray(count)
        view, got = memoryview(data), 0
        while got < count:
            n = self.sock.recv_into(view[got:])
            if n == 0:
                fail("x connection", "the X server closed our connection")
            got += n
        return bytes(data)

    def _reply(self, request):
        reply = self._read(32)
        while reply[0] > 1:  # events every client gets, such as MappingNotify after xdotool's key remaps
            reply = self._read(32)
        if reply[0] == 0:
            fail("x connection", f"{request} failed with X error {reply[1]}")
        return reply + self._read(struct.unpack("<I", reply[4:8])[0] * 4)

    def location(self):
        """The pointer's (x, y) on the screen."""
        self.sock.sendall(struct.pack("<BxHI", 38, 2, self.root))  # QueryPointer
        return struct.unpack("<hh", self._reply("QueryPointer")[16:20])

    def grab(self, width, height, x=0, y=0):
        """The screen's width x height pixels from (x, y), top-left by default (a 24-bit screen), as an Image."""
        self.sock.sendall(struct.pack("<BBHIhhHHI", 73, 2, 5, self.root, x, y, width, height, 0xFFFFFFFF))
        pixels = self._reply("GetImage")[32:32 + width * height * 4]  # blue, green, red, pad per pixel
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = pixels[2::4], pixels[1::4], pixels[0::4]
        return Image(width, height, bytes(rgb))

    def watch_new_windows(self):
        """From now on the server tells this connection of every window made on the screen."""
        event_mask, substructure_notify = 0x800, 0x80000
        self.sock.sendall(struct.pack("<BxHIII", 2, 4, self.root, event_mask, substructure_notify))  # ChangeWindowAttributes

    def windows_made(self):
        """The windows made since watch_new_windows, up to a round trip now."""
        self.sock.sendall(struct.pack("<BxH", 43, 1))  # GetInputFocus
        made = []
        while True:
            message = self._read(32)
            if message[0] == 0:
                fail("x connection", f"X error {message[1]} while watching for new windows")
            if message[0] == 1:  # the reply: every event sent before it has come
                self._read(struct.unpack("<I", message[4:8])[0] * 4)
                return made
            if message[0] & 0x7F == 16:  # CreateNotify
                made.append(struct.unpack("<I", message[8:12])[0])

    def warp(self, x, y):
        """Moves the pointer to (x, y) on the screen."""
        self.sock.sendall(struct.pack("<BxHIIhhHHhh", 41, 6, 0, self.root, 0, 0, 0, 0, x, y))  # WarpPointer

    def close(self):
        self.sock.close()


def game_path(path, wine):
    """A path as the game sees it: under wine the Unix root is drive Z:."""
    return "Z:" + str(path).replace("/", "\\") if wine else str(path)


class Game:
    """Starts Xvfb and the game. The game runs in the current folder (the repository root, where it
    finds models/) unless cwd names another; binary may also be a launcher that changes folder itself."""

    def __init__(self, binary, display=None, faketime=None, size=(1280, 720), args=(), cwd=None,
                 pointer_at=None, env=None, window_manager=None, watch_windows=False, keyboard_layout=None,
                 data_folder=None):
        self.binary = os.path.abspath(binary)
        self.wine = is_wine(self.binary)
        self.cwd = cwd or os.getcwd()
        self.extra_env = dict(env or {})
        # Where the pointer rests when the game starts. Xvfb puts it back at the screen centre when
        # its last client disconnects, so a connection of ours holds it there while the game starts.
        self.pointer_at = pointer_at
        self.pointer_holder = None
        # A window manager's command, started on the display before the game (None: no window manager).
        self.window_manager = window_manager
        self.window_manager_process = None
        # A connection told of every window made from before the game starts (windows_made()).
        self.watch_windows = watch_windows
        self.window_watcher = None
        # The keyboard layout the game starts with, as setxkbmap takes it ("fr", "ru"; None: Xvfb's own).
        # A connection of ours keeps it: Xvfb resets its keyboard when its last client leaves.
        self.keyboard_layout = keyboard_layout
        self.layout_holder = None
        self.display = f":{display}" if display is not None else None
        self.faketime = faketime
        self.size = size
        self.args = list(args)
        self.workdir = tempfile.mkdtemp(prefix="reefward-e2e-")
        # The kept game and the bests: a fresh folder of the test's own (XDG_DATA_HOME), or the one
        # given, which outlasts the game. Under wine it is the shared prefix's, which holds no kept
        # files from an earlier test unless one is given.
        self.data_home = data_folder or os.path.join(self.workdir, "data")
        if self.wine:
            self.data_folder = os.path.join(wine_app_data()[1], "Reefward")
            if data_folder is None:
                for name in KEPT_FILES:
                    if os.path.exists(os.path.join(self.data_folder, name)):
                        os.remove(os.path.join(self.data_folder, name))
        else:
            self.data_folder = os.path.join(self.data_home, "reefward")
        self.shots = 0
        self._output = []
        self._lock = threading.Lock()
        self.xvfb = None
        self.process = None

    # -- lifetime --------------------------------------------------------------
    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()  # a start that fails half way leaves no Xvfb or window manager behind
            raise
        return self

    def __exit__(self, exc_type, *exc):
        try:
            self.stop()
        except TestFailure as left_behind:
            if exc_type is None:
                raise
            print(f"also: {left_behind}", flush=True)  # the test's own failure comes first
        return False

    def start(self):
        w, h = self.size
        screen = ["-screen", "0", f"{w}x{h}x24", "-nolisten", "tcp"]
        if self.display is None:
            # Let Xvfb pick a free display number and report it, so runs never collide.
            read_end, write_end = os.pipe()
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end)] + screen, pass_fds=(write_end,),
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_end)
            with os.fdopen(read_end) as reported:
                number = reported.readline().strip()
            if not number:
                fail("start", "Xvfb did not report a display number")
            self.display = f":{number}"
        else:
            self.xvfb = subprocess.Popen(["Xvfb", self.display] + screen,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env = dict(os.environ, DISPLAY=self.display)
        deadline = time.time() + 20
        while subprocess.run(["xdpyinfo"], env=self.env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL).returncode != 0:
            if time.time() > deadline:
                fail("start", f"Xvfb did not come up on {self.display}")
            time.sleep(0.2)
        if self.window_manager:
            self._start_window_manager()
        if self.pointer_at:
            self.pointer_holder = self._connection_past_the_reset()
            self.pointer_holder.warp(*self.pointer_at)
            if self.pointer_holder.location() != tuple(self.pointer_at):
                fail("start", f"the pointer did not go to {self.pointer_at}")
        if self.watch_windows:
            self.window_watcher = self._connection_past_the_reset()
            self.window_watcher.watch_new_windows()
        if self.keyboard_layout:
            self.layout_holder = self._connection_past_the_reset()
            subprocess.run(["setxkbmap", *self.keyboard_layout.split()], env=self.env, check=True)
        command = [self.binary] + self.args
        wine_env = {}
        if self.wine:
            self.wine_prefix = wine_prefix()
            wine_env = wine_environment(self.wine_prefix, self.workdir)
            if self.faketime:
                # Wine compares file times to see whether the prefix needs updating: they stay true.
                wine_env["NO_FAKE_STAT"] = "1"
                # Only the calendar is faked: the game's threads then time their waits on the clock the
                # wineserver keeps; a faked steady clock left the sound thread waiting at exit for ever.
                wine_env["FAKETIME_DONT_FAKE_MONOTONIC"] = "1"
            command = ["wine"] + command
        # The player's own settings file must not change what a test sees: an empty configuration
        # folder unless the test gives one (the wine prefix has none of its own). A sound device that
        # plays to nowhere, as on a machine whose sound nobody listens to; a test of the sound names
        # its own (ALSOFT_DRIVERS, ALSOFT_CONF in env).
        # The game's test channel: lines telling of states that pass too quickly for a screenshot.
        self.events_path = os.path.join(self.workdir, "events.txt")
        game_env = {**self.env, "XDG_CONFIG_HOME": os.path.join(self.workdir, "config"),
                    "XDG_DATA_HOME": self.data_home, **wine_env,
                    "ALSOFT_DRIVERS": "null", "REEFWARD_TEST_EVENTS": game_path(self.events_path, self.wine),
                    **self.extra_env}
        if self.faketime:
            command = ["faketime", self.faketime] + command
        self.stderr_path = os.path.join(self.workdir, "stderr.txt")
        # A group of its own: faketime and the launcher run the game as their child, and stopping
        # must end the game itself, not only the process started here.
        self.process = subprocess.Popen(
            command, cwd=self.cwd, env=game_env, stdout=subprocess.PIPE,
            stderr=open(self.stderr_path, "wb"), start_new_session=True)
        threading.Thread(target=self._read_output, daemon=True).start()

    def _connection_past_the_reset(self):
        """A connection of our own that lasts: Xvfb resets when its last client leaves (xdpyinfo just
        did) and drops a connection made meanwhile, so one that fails its first round trip is made again."""
        for _ in range(10):
            connection = None
            try:
                connection = XConnection(self.display)
                connection.location()
                return connection
            except (OSError, TestFailure):
                if connection:
                    connection.close()
                time.sleep(0.3)
        fail("start", f"no lasting connection to {self.display}")

    def _start_window_manager(self):
        """Xvfb resets when its last client leaves (xdpyinfo just did) and turns away a client that
        connects meanwhile: a window manager that exits at once is started again."""
        self.window_manager_log = os.path.join(self.workdir, "window_manager.txt")
        for _ in range(5):
            with open(self.window_manager_log, "wb") as log:
                self.window_manager_process = subprocess.Popen(
                    self.window_manager, env=self.env, stdout=log, stderr=subprocess.STDOUT)
            deadline = time.time() + 20
            while subprocess.run(["wmctrl", "-m"], env=self.env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL).returncode != 0:
                if self.window_manager_process.poll() is not None or time.time() > deadline:
                    break
                time.sleep(0.2)
            else:
                return
            if self.window_manager_process.poll() is None:
                break
            time.sleep(0.5)
        with open(self.window_manager_log, "rb") as log:
            said = log.read().decode(errors="replace")[-1000:]
        fail("start", f"the window manager {self.window_manager[0]} did not come up: {said!r}")

    def _read_output(self):
        while True:
            chunk = self.process.stdout.read1(4096)
            if not chunk:
                return
            with self._lock:
                self._output.append(chunk.decode(errors="replace"))

    def stop(self):
        """Ends the game's whole process group and Xvfb; fails when a game process outlives that."""
        survivors = []
        left_in_shm = []
        if self.process:
            # The game before the process that started it: faketime then removes its semaphore and
            # shared memory and exits. Killed with the game it leaves both in /dev/shm, and a later
            # faketime given the same pid fails to start ("sem_open: File exists").
            for pid in self._group_members(self.process.pid, timeout=0):
                if pid != self.process.pid:
                    try:
                        os.kill(pid, signal.SIGKILL)
                    except ProcessLookupError:
                        pass
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.process.wait()
            survivors = self._group_members(self.process.pid, timeout=10)
            if self.wine:
                survivors = sorted(set(survivors) | set(self._wine_processes_of_this_display(timeout=10)))
            if self.faketime:
                left_in_shm = [name for name in (f"faketime_shm_{self.process.pid}",
                                                 f"sem.faketime_sem_{self.process.pid}")
                               if os.path.exists(os.path.join("/dev/shm", name))]
        if self.pointer_holder:
            self.pointer_holder.close()
        if self.window_watcher:
            self.window_watcher.close()
        if self.layout_holder:
            self.layout_holder.close()
        if self.window_manager_process:
            self.window_manager_process.kill()
            self.window_manager_process.wait()
        if self.xvfb:
            self.xvfb.kill()
            self.xvfb.wait()
        shutil.rmtree(self.workdir, ignore_errors=True)
        if survivors:
            fail("stop", f"game processes still running after the test: {survivors}")
        if left_in_shm:
            fail("stop", f"faketime left {left_in_shm} in /dev/shm")

    @staticmethod
    def _group_members(group, timeout):
        """The live processes of a process group, after waiting up to timeout for it to empty."""
        return live_processes(lambda pid, fields, name: int(fields[2]) == group, timeout)

    def _wine_processes_of_this_display(self, timeout):
        """Wine processes of the shared prefix that were started for this test's display. The game
        starts explorer.exe /desktop for it, which stays in the game's process group and so ends
        with it; the prefix's services run in sessions of their own without a display, and the
        driver ends them with the wineserver after the last test."""
        def of_this_test(pid, fields, name):
            try:
                program = os.path.basename(os.readlink(f"/proc/{pid}/exe"))
            except OSError:
                return False
            environment = environment_of(pid)
            # Not the window manager or another window, which may share the environment.
            return (program.startswith("wine") and environment.get("WINEPREFIX") == self.wine_prefix
                    and environment.get("DISPLAY") == self.display)
        return live_processes(of_this_test, timeout)

    # -- output ----------------------------------------------------------------
    def output(self):
        with self._lock:
            return self._lines("".join(self._output))

    def stderr(self):
        with open(self.stderr_path, "rb") as f:
            return self._lines(f.read().decode(errors="replace"))

    def _lines(self, text):
        """Output with the line ends the tests expect: the Windows runtime ends its lines with CR LF."""
        return text.replace("\r\n", "\n") if self.wine else text

    def wait_for_output(self, text, timeout=60, step="output", since=0):
        """Waits for text in standard output past its first `since` characters."""
        deadline = time.time() + timeout
        while text not in self.output()[since:]:
            if self.process.poll() is not None:
                fail(step, f"game exited with {self.process.returncode} before printing {text!r}; "
                           f"stdout: {self.output()!r} stderr: {self.stderr()[-2000:]!r}")
            if time.time() > deadline:
                fail(step, f"no {text!r} within {timeout} s; stdout so far: {self.output()[-2000:]!r}")
            time.sleep(0.05)

    def events(self):
        """The lines the game has written on its test channel so far."""
        try:
            with open(self.events_path, "rb") as f:
                return self._lines(f.read().decode(errors="replace")).splitlines()
        except FileNotFoundError:
            return []

    def wait_for_event(self, prefix, timeout, step, after=0):
        """Waits for a line on the test channel that starts with prefix, past its first `after`
        lines; gives the first such line."""
        deadline = time.time() + timeout
        while True:
            line = next((line for line in self.events()[after:] if line.startswith(prefix)), None)
            if line is not None:
                return line
            if self.process.poll() is not None:
                fail(step, f"game exited with {self.process.returncode} before telling {prefix!r}; "
                           f"stderr: {self.stderr()[-2000:]!r}")
            if time.time() > deadline:
                fail(step, f"the game did not tell {prefix!r} within {timeout} s; it told {self.events()!r}")
            time.sleep(0.01)

    def told(self, prefix):
        """Whether the game has written a line starting with prefix on its test channel."""
        return any(line.startswith(prefix) for line in self.events())

    def toggle_pause(self, told, step):
        """Taps P and waits until the game tells that its world stopped or goes on. The window system
        takes a key let go while the same key is down again for a held key's repeat, which the game
        ignores, and drops both: the press and the release go at once, and a tap that nothing
        answers for long is lost and made again."""
        for _ in range(3):
            seen = len(self.events())
            self.xdotool("key", "--delay", "0", "p")
            try:
                self.wait_for_event(told, 20, step, after=seen)
                return
            except TestFailure:
                if self.process.poll() is not None:
                    raise
        fail(step, f"three taps of P did not tell {told!r}")

    def stand_still(self, step, shoot=None):
        """Pauses the running world with P and gives the paused picture, which lasts until P again.
        shoot takes a screenshot (the harness's own by default)."""
        self.toggle_pause("world stopped", step)
        return self.wait_for_still_picture(step, shoot=shoot)

    def wait_for_still_picture(self, step, timeout=60, shoot=None):
        """Waits until two screenshots a moment apart are the same to the pixel."""
        shoot = shoot or self.screenshot
        deadline = time.time() + timeout
        previous = shoot()
        while True:
            time.sleep(0.3)
            now = shoot()
            if now.data == previous.data:
                return now
            if time.time() > deadline:
                fail(step, f"the picture did not stand still within {timeout} s")
            previous = now

    def paused_steps(self, step, shoot=None):
        """Pictures of the world walked on in short runs between pauses, from a pause now: for what
        passes in a few frames on a fast renderer (the end of the game at three steps a frame).
        Every picture is a paused one, which lasts; a run after which nothing moved is followed by
        one twice as long, so that a slow renderer moves on as well. The world is left paused."""
        run = 0.03
        picture = self.stand_still(step, shoot)
        yield picture
        while True:
            self.toggle_pause("world goes on", step)
            time.sleep(run)
            now = self.stand_still(step, shoot)
            if now.data == picture.data:
                run = min(2 * run, 2.0)
            else:
                yield now
            picture = now

    def fail_on_gl_errors(self, step="GL errors"):
        """With MESA_DEBUG set the GL library reports every GL error on standard error."""
        errors = [line for line in self.stderr().splitlines() if "Mesa: User error" in line]
        if errors:
            fail(step, f"{len(errors)} GL errors, the first: {errors[:3]!r}")

    def processor_seconds(self):
        """The processor time (user and system) the game's process group has taken so far: natively
        the game itself (and faketime's wrapper), under wine the program's own wine processes."""
        ticks = 0
        for pid in self._group_members(self.process.pid, 0):
            try:
                with open(f"/proc/{pid}/stat") as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            ticks += int(fields[11]) + int(fields[12])  # utime and stime
        return ticks / os.sysconf("SC_CLK_TCK")

    def resident_kilobytes(self):
        """The game's resident memory (VmRSS) now."""
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        fail("memory", "no VmRSS line for the game")

    def wait_exit(self, timeout):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    # -- input -----------------------------------------------------------------
    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True)

    def key_down(self, key):
        self.xdotool("keydown", key)

    def key_up(self, key):
        self.xdotool("keyup", key)

    def tap(self, key):
        self.xdotool("key", key)

    def hold(self, key, seconds):
        self.key_down(key)
        time.sleep(seconds)
        self.key_up(key)

    def move_pointer(self, x, y):
        self.xdotool("mousemove", x, y)

    def click(self, button=1):
        self.xdotool("click", button)

    def pointer_location(self):
        """The pointer's (x, y) on the screen."""
        out = subprocess.run(["xdotool", "getmouselocation", "--shell"], env=self.env, check=True,
                             capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"])

    def window_id(self, name="Reefward", timeout=20):
        """The X window id of the (first) window called exactly `name`, waiting for it to appear."""
        deadline = time.time() + timeout
        while True:
            out = subprocess.run(["xdotool", "search", "--name", f"^{name}$"], env=self.env,
                                 capture_output=True, text=True).stdout.split()
            if out:
                return int(out[0])
            if time.time() > deadline:
                fail("window", f"no window called {name!r} within {timeout} s")
            time.sleep(0.1)

    def focused_window(self):
        """The window that holds the keyboard focus (xdotool's view of it), or None."""
        result = subprocess.run(["xdotool", "getwindowfocus"], env=self.env, capture_output=True, text=True)
        return int(result.stdout.split()[0]) if result.returncode == 0 and result.stdout.split() else None

    def windows_made(self):
        """The windows made on the display since the game started (needs watch_windows)."""
        return self.window_watcher.windows_made()

    def x_connection(self):
        """A connection of our own to the X server: a quick pointer and quick screenshots."""
        return XConnection(self.display)

    # -- pictures --------------------------------------------------------------
    def screenshot(self, keep_as=None):
        self.shots += 1
        path = os.path.join(self.workdir, f"shot{self.shots:03d}.ppm")
        subprocess.run(["import", "-display", self.display, "-window", "root", "-depth", "8", path],
                       env=self.env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if keep_as:
            os.makedirs(os.path.dirname(keep_as) or ".", exist_ok=True)
            subprocess.run(["convert", path, keep_as], check=True)
        return Image.from_ppm(path)

    def wait_for_shot(self, accept, timeout, pause, step, what):
        """Takes screenshots until one satisfies accept; fails with `what` (a text, or a function
        giving it then) when time runs out."""
        deadline = time.time() + timeout
        while True:
            shot = self.screenshot()
            if accept(shot):
                return shot
            if self.process.poll() is not None:
                fail(step, f"game exited with {self.process.returncode}; stderr: {self.stderr()[-2000:]!r}")
            if time.time() > deadline:
                fail(step, f"{what() if callable(what) else what} within {timeout} s")
            time.sleep(pause)

    def wait_for_change(self, before, region=None, timeout=30, threshold=1.0, step="change"):
        """Waits until the region differs from `before` by more than threshold (mean per channel)."""
        return self.wait_for_shot(lambda now: now.difference(before, region) > threshold, timeout, 0.2,
                                   step, f"region {region} did not change")

    def wait_for_picture(self, timeout=60, step="first frame"):
        """Waits until the game's picture fills the screen. The window first opens small at the
        top-left and goes full screen after its first frames; the empty screen is black, and the
        game's picture is nowhere pure black."""
        def fills_screen(shot):
            w, h = shot.width, shot.height
            points = [(x, y) for x in (5, w // 2, w - 6) for y in (5, h // 2, h - 6)]
            return all(shot.pixel(x, y) != (0, 0, 0) for x, y in points)
        return self.wait_for_shot(fills_screen, timeout, 0.5, step, "no full-screen picture")


def run(test_functions, native_only=None):
    """Runs each test function with the binary path; prints a closing count line and exits non-zero on failure.
    native_only maps the tests that cannot run under wine to the reason, which a .exe run prints instead."""
    binary = sys.argv[1]
    passed = failed = 0
    for test in test_functions:
        if is_wine(binary) and test in (native_only or {}):
            print(f"NOT RUN under wine: {test.__name__} ({native_only[test]})", flush=True)
            continue
        started = time.time()
        try:
            test(binary)
            passed += 1
            print(f"PASS {test.__name__} ({time.time() - started:.1f} s)", flush=True)
        except Exception as error:  # every failure is reported with its step, then the next test runs
            failed += 1
            print(f"FAIL {test.__name__}: {error}", flush=True)
    print(f"{passed} passed, {failed} failed", flush=True)
    sys.exit(1 if failed else 0)
