"""The X replies the real game waits for per frame, as the counting library (the build's
bench/round_trips.so, preloaded) logs them: one line per buffer swap with the waits between swaps,
named by the Xlib call and the object that made it."""
import os

from harness import fail


def library_beside(binary):
    """The counting library of the build the game was built in."""
    return os.path.join(os.path.dirname(os.path.abspath(binary)), "bench", "round_trips.so")


def counting_env(library, log):
    """The environment that preloads the counting library and has it log to `log`."""
    if not os.path.exists(library):
        fail("start", f"no {library}: build the round_trips target")
    return {"LD_PRELOAD": os.path.abspath(library), "ROUND_TRIPS_LOG": log}


def parse_frame(line):
    """(waits between swaps, waits in the swap, {asker: waits}) of one logged frame."""
    head, _, askers = line.partition(";")
    words = head.split()
    between, in_swap = int(words[2]), int(words[5])
    named = {}
    for part in askers.split(","):
        if part.strip():
            name, count = part.rsplit(None, 1)
            named[name.strip()] = int(count)
    return between, in_swap, named


def logged_frames(log):
    """Every whole frame line logged so far, parsed."""
    if not os.path.exists(log):
        return []
    with open(log) as lines:
        return [parse_frame(line) for line in lines.read().splitlines()
                if line.startswith("frame ") and line.count(";") == 1]


def own_waits(named, binary):
    """The waits the game's own code asked for: Xlib calls made from its executable."""
    return sum(count for name, count in named.items() if name.endswith(" from " + os.path.basename(binary)))
