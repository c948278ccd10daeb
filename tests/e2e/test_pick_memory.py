"""Picks cost no memory: 40 clicks that each run a selection frame in the real game, under every
toggle, leave its resident memory flat after the first few, and raise no GL error."""
import time

from harness import Game, fail, run

PICKS = 40
SETTLING_PICKS = 10       # the toggles are tried during these; the memory is measured after them
MOST_KB_PER_PICK = 100    # a selection frame drawn in immediate mode lost about 8600 kB here
TOGGLES = ["F3", "F8", "F9", "F2"]


def picks_so_far(game):
    return game.output().count(" hits\n")


def pick(game, step):
    """One left click at the window centre; waits for its hit records."""
    before = picks_so_far(game)
    game.click(1)
    deadline = time.time() + 60
    while picks_so_far(game) == before:
        if "----> TAKE IT" in game.output():
            fail(step, "a click took the bubble, so the next one would drop it instead of picking")
        if game.process.poll() is not None:
            fail(step, f"the game exited with {game.process.returncode}: {game.stderr()[-2000:]!r}")
        if time.time() > deadline:
            fail(step, "no hit records within 60 s of the click")
        time.sleep(0.05)


def settled_memory(game, step):
    """Waits until the emitters have filled up: resident memory steady over 10 s."""
    deadline = time.time() + 240
    previous = game.resident_kilobytes()
    while True:
        time.sleep(10)
        now = game.resident_kilobytes()
        if abs(now - previous) < 1024:
            return now
        if time.time() > deadline:
            fail(step, f"resident memory still changing after 240 s ({previous} kB, then {now} kB)")
        previous = now


def test_picks_leave_memory_flat(binary):
    # The bubble lies two units left of the fish, so clicks at the centre pick without taking it.
    with Game(binary, env={"MESA_DEBUG": "1"}) as game:
        game.wait_for_output("Loading Animations...", timeout=120, step="loading")
        game.wait_for_picture(timeout=90)
        settled_memory(game, "settling")

        samples = []
        for number in range(1, PICKS + 1):
            # Each toggle is switched on before one settling pick and off again before the next.
            index = number - 1
            if index < 2 * len(TOGGLES):
                game.tap(TOGGLES[index // 2])
            pick(game, f"pick {number}")
            samples.append(game.resident_kilobytes())

        baseline = samples[SETTLING_PICKS - 1]
        growth = samples[-1] - baseline
        per_pick = growth / (PICKS - SETTLING_PICKS)
        print(f"resident memory after each pick (kB): {samples}", flush=True)
        print(f"{per_pick:.1f} kB per pick over the last {PICKS - SETTLING_PICKS} picks", flush=True)
        if per_pick >= MOST_KB_PER_PICK:
            fail("memory", f"{growth} kB over {PICKS - SETTLING_PICKS} picks, {per_pick:.0f} kB per pick")
        if picks_so_far(game) != PICKS:
            fail("picks", f"{picks_so_far(game)} selection frames, expected {PICKS}")

        game.fail_on_gl_errors()


if __name__ == "__main__":
    run([test_picks_leave_memory_flat])
