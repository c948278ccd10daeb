"""The game's sound end to end. The real game plays through OpenAL Soft's wave-file back-end, which
writes what it plays to a file in real time (a test config pins 44100 Hz, stereo, 16-bit samples):
the sea is heard from the start, taking the bubble sounds within 100 ms of the click, and the
fountain is louder in the ear on its side of the view. With no working sound device the game says so
in one line on standard error, plays on and ends with status 0 on Escape."""
import math
import struct
import tempfile
import threading
import time
from pathlib import Path

from harness import Game, fail, game_path, is_wine, run
from test_game import QUARTER_TURN, look, rest_position, swim

RATE = 44100
FRAME_BYTES = 4  # two channels of 16 bits
WINDOW = RATE // 100  # levels are judged over 10 ms
TAKE_WITHIN = 0.1  # seconds from the click to the take's sound
# Seconds from the game taking the bubble to its sound: the sound's own part of that delay.
SOUND_WITHIN = 0.05


class Recording:
    """The wave file the game writes, read as it grows. The back-end writes in step with the clock
    from the moment the device opens, through a buffer: a thread notes how many frames the file
    shows at each moment, which tells which frame was playing at any moment."""

    def __init__(self, folder, wine):
        self.path = Path(folder) / "played.wav"
        self.config = Path(folder) / "alsoft.conf"
        self.config.write_text("[general]\nfrequency = 44100\nchannels = stereo\nsample-type = int16\n"
                               "period_size = 441\nperiods = 2\n"
                               f"[wave]\nfile = {game_path(self.path, wine)}\n")
        self.env = {"ALSOFT_DRIVERS": "wave", "ALSOFT_CONF": game_path(self.config, wine)}
        self.seen = []  # (moment, frames the file shows)
        self.stopping = threading.Event()
        self.watcher = threading.Thread(target=self._watch, daemon=True)
        self.watcher.start()

    def _watch(self):
        offset = None
        while not self.stopping.is_set():
            offset = offset or self.data_offset()
            if offset is not None:
                self.seen.append((time.monotonic(), (self.path.stat().st_size - offset) // FRAME_BYTES))
            time.sleep(0.002)

    def stop(self):
        self.stopping.set()
        self.watcher.join()

    def data_offset(self):
        """Where the samples start: after the data chunk's header (the sizes in the header stay
        unwritten until the device closes)."""
        try:
            with open(self.path, "rb") as wave:
                head = wave.read(256)
        except OSError:
            return None
        at = head.find(b"data")
        return at + 8 if at >= 0 and len(head) >= at + 8 else None

    def channels(self):
        """Every frame written so far, as left and right lists of samples from -1 to 1."""
        data = self.path.read_bytes()[self.data_offset():]
        count = len(data) // FRAME_BYTES
        values = struct.unpack(f"<{2 * count}h", data[:count * FRAME_BYTES])
        return [v / 32768 for v in values[0::2]], [v / 32768 for v in values[1::2]]

    def frame_at(self, moment):
        """The frame playing at a moment (time.monotonic()): the device started when the file shows
        the most frames for the time that has passed, just after its buffer went out."""
        shown = [(when, frames) for when, frames in self.seen if frames > 0]
        if len(shown) < 10:
            fail("recording", f"the sound file hardly grew: {self.seen[-5:]}")
        started = min(when - frames / RATE for when, frames in shown)
        return int((moment - started) * RATE)


def level(samples, start=0, end=None):
    part = samples[start:end]
    return math.sqrt(sum(v * v for v in part) / len(part)) if part else 0.0


def both(left, right, start, end):
    return math.hypot(level(left, start, end), level(right, start, end))


def wait_for_frames(recording, frames, step):
    deadline = time.time() + 30
    while len(recording.channels()[0]) < frames:
        if time.time() > deadline:
            fail(step, f"the sound file stopped growing short of {frames} frames")
        time.sleep(0.1)


def check_sides(recording, louder, step):
    """Over the last second the ear on the fountain's side is the louder."""
    time.sleep(1.5)
    left, right = recording.channels()
    on_side, off_side = (left, right) if louder == "left" else (right, left)
    near, far = level(on_side, -RATE), level(off_side, -RATE)
    if near < 1.15 * far:
        fail(step, f"with the fountain on the {louder} the {louder} ear has {near:.4f}, the other {far:.4f}")
    return near / far


def drawing(game):
    game.wait_for_output("Loading Animations...", timeout=120, step="loading")
    game.wait_for_picture(timeout=90)


def moment_of_output(game, text, step, timeout=60):
    """When a line came out (time.monotonic()), watched closely."""
    deadline = time.time() + timeout
    while text not in game.output():
        if time.time() > deadline:
            fail(step, f"no {text!r} within {timeout} s")
        time.sleep(0.002)
    return time.monotonic()


def test_the_sea_the_take_and_the_fountain_are_heard(binary):
    with tempfile.TemporaryDirectory(prefix="reefward-sound-") as folder:
        recording = Recording(folder, is_wine(binary))
        try:
            with Game(binary, env=recording.env) as game:
                drawing(game)
                time.sleep(1.5)
                left, right = recording.channels()
                sea = both(left, right, -RATE, None)
                if sea < 0.01:
                    fail("ambience", f"the last second before any action is silent: level {sea:.5f}")

                # As in the game test: a quarter turn to the left and a short swim bring the bubble
                # close. Facing -x, the fountain (at z = -15) lies on the right.
                look(game, -QUARTER_TURN, 0, "turn to the bubble")
                swim(game, "w", 1.0)
                rest_position(game, "take")
                clicked = time.monotonic()
                game.click(1)
                taken = moment_of_output(game, "----> TAKE IT ! \n", "take")
                click, take = recording.frame_at(clicked), recording.frame_at(taken)
                wait_for_frames(recording, click + RATE // 2, "take")
                left, right = recording.channels()
                before = sorted(both(left, right, start, start + WINDOW)
                                for start in range(click - RATE // 2, click, WINDOW))
                calm = before[len(before) // 2]
                onset = next((start for start in range(click, click + RATE // 2, WINDOW // 2)
                              if both(left, right, start, start + WINDOW // 2) > max(4 * calm, 0.05)), None)
                if onset is None:
                    fail("take", f"no sound rose above the level before the click ({calm:.4f}) "
                                 f"within half a second")
                delay, picking = (onset - click) / RATE, (take - click) / RATE
                if (onset - take) / RATE > SOUND_WITHIN:
                    fail("take", f"the take sounded {(onset - take) * 1000 / RATE:.0f} ms after the game "
                                 f"took the bubble")
                # The game takes the bubble once it has drawn the frame it was drawing and the pick's
                # frame: on a machine too busy to draw a frame in time that alone is past the mark.
                if delay > TAKE_WITHIN and picking < TAKE_WITHIN - SOUND_WITHIN:
                    fail("take", f"the take sounded {delay * 1000:.0f} ms after the click")
                judged = "" if picking < TAKE_WITHIN - SOUND_WITHIN else " (too late to judge the click's mark)"
                print(f"take heard {delay * 1000:.0f} ms after the click, the game took the bubble "
                      f"{picking * 1000:.0f} ms after it{judged}", flush=True)

                right_side = check_sides(recording, "right", "fountain on the right")
                look(game, 2 * QUARTER_TURN, 0, "turn round")
                left_side = check_sides(recording, "left", "fountain on the left")
                print(f"the fountain's side louder by {right_side:.2f} and {left_side:.2f}", flush=True)
        finally:
            recording.stop()


def test_without_a_sound_device_the_game_plays_on_silently(binary):
    # What the window system itself says (freeglut under wine has a word about the screen) is said
    # with a device too: only the lines beyond it are the sound's.
    with Game(binary) as game:
        drawing(game)
        with_device = game.stderr().splitlines()
    with Game(binary, env={"ALSOFT_DRIVERS": "no-such-device"}) as game:
        drawing(game)
        said = game.stderr().splitlines()
        extra = [line for line in said if line not in with_device]
        if len(extra) != 1 or "no sound device" not in extra[0] or len(said) != len(with_device) + 1:
            fail("no device", f"standard error is not one line saying there is no sound device: {said!r} "
                              f"(with a device: {with_device!r})")
        game.tap("Escape")
        status = game.wait_exit(timeout=30)
        if status != 0:
            fail("escape", f"the game ended with {status} after Escape, expected 0")
        if game.stderr().splitlines() != said:
            fail("escape", f"more on standard error at the end: {game.stderr()!r}")


if __name__ == "__main__":
    run([test_the_sea_the_take_and_the_fountain_are_heard,
         test_without_a_sound_device_the_game_plays_on_silently])
