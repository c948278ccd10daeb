"""A program that crashes in the tests' wine prefix ends at once, wine's report of the crash in its
output, instead of waiting in wine's crash dialog for a click until the test's time-out.
Usage: python3 tests/windows/test_crash.py build-windows/tests/crash_on_purpose.exe (REEFWARD_WINEPREFIX set)"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
from harness import Game, fail, run  # noqa: E402

# Far more than wine takes to write its report, far less than a test's time-out.
CRASH_ENDS_WITHIN = 60


def test_a_crash_ends_the_program_with_wines_report(crashing_program):
    # On a display, where the dialog would open.
    with Game(crashing_program) as game:
        game.wait_for_output("crashing on purpose", step="start")
        status = game.wait_exit(CRASH_ENDS_WITHIN)
        if status is None:
            fail("crash", f"the program still runs {CRASH_ENDS_WITHIN} s after it crashed: wine's crash "
                          f"dialog waits; stderr: {game.stderr()[-1000:]!r}")
        # Wine's exit status after its report varies from run to run (0 and 5 were seen), so the report
        # itself tells that the program crashed and did not just end.
        if "Unhandled exception: page fault" not in game.output():
            fail("crash", f"no report of the crash (exit status {status}); stdout: {game.output()[:1500]!r}")


if __name__ == "__main__":
    run([test_a_crash_ends_the_program_with_wines_report])
