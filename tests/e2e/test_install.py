"""The installed game: the Debian package unpacked into a temporary root and a moved `cmake --install`
prefix, each started through its launcher from an unrelated folder under Xvfb; the launcher's hand-over;
the menu entry, the software centres' metadata, the copyright file, the icons, the manual page and lintian's
verdict on the package. Takes the build folder."""
import atexit
import functools
import os
import re
import shutil
import subprocess
import tempfile
from xml.etree import ElementTree

from harness import Game, fail, run
from test_startup import check_loading_lines, escape_ends_with_status_zero

SCRATCH = tempfile.mkdtemp(prefix="reefward install ")  # a space in every path below
atexit.register(shutil.rmtree, SCRATCH, ignore_errors=True)

LAUNCHER = os.path.join("games", "reefward")
GAME = os.path.join("lib", "games", "reefward", "reefward")
APP_ID = "org.reefward.Reefward"


def scratch_folder(name):
    path = os.path.join(SCRATCH, name)
    os.makedirs(path)
    return path


def checked(command, step, **options):
    result = subprocess.run(command, capture_output=True, text=True, **options)
    if result.returncode != 0:
        fail(step, f"{command[0]} ended with {result.returncode}: {result.stdout[-2000:]} {result.stderr[-2000:]}")
    return result


@functools.lru_cache(maxsize=None)
def package(build_dir):
    """Builds the Debian package from the build folder once; its path."""
    folder = scratch_folder("package")
    checked(["cpack", "-G", "DEB", "-B", folder], "cpack", cwd=build_dir)
    debs = [name for name in os.listdir(folder) if name.endswith(".deb")]
    if len(debs) != 1:
        fail("cpack", f"expected one package in {folder}, found {debs}")
    return os.path.join(folder, debs[0])


@functools.lru_cache(maxsize=None)
def unpacked_package(build_dir):
    """The package's files unpacked (dpkg-deb -x) into a temporary root; the root's usr folder."""
    root = scratch_folder("unpacked root")
    checked(["dpkg-deb", "-x", package(build_dir), root], "dpkg-deb")
    return os.path.join(root, "usr")


def cmake_install(build_dir, name):
    prefix = os.path.join(SCRATCH, name)
    checked(["cmake", "--install", build_dir, "--prefix", prefix], "cmake --install")
    return prefix


def plays_from_an_unrelated_folder(launcher, step):
    """Started through the launcher from an empty folder: it loads, draws, says nothing on stderr
    (every data file found) and Escape ends it with status 0."""
    with Game(launcher, cwd=scratch_folder(f"{step} working folder")) as game:
        check_loading_lines(game, step)
        game.wait_for_picture(timeout=60, step=step)
        escape_ends_with_status_zero(game)
        if game.stderr():
            fail(step, f"standard error is not empty: {game.stderr()[-2000:]!r}")


def test_unpacked_package_plays_from_any_folder(build_dir):
    plays_from_an_unrelated_folder(os.path.join(unpacked_package(build_dir), LAUNCHER), "unpacked package")


def test_moved_install_prefix_plays_from_any_folder(build_dir):
    first = cmake_install(build_dir, "prefix")
    moved = os.path.join(SCRATCH, "moved prefix")
    os.rename(first, moved)
    plays_from_an_unrelated_folder(os.path.join(moved, LAUNCHER), "moved prefix")


def test_building_only_the_game_is_enough_to_install(build_dir):
    """cmake --install after building the game target alone: the compressed manual page and
    changelog that the install rules take are made with the game."""
    made = [os.path.join(build_dir, "packaging", name) for name in ("reefward.6.gz", "changelog.gz")]
    for path in made:
        if os.path.exists(path):
            os.remove(path)
    checked(["cmake", "--build", build_dir, "--target", "reefward"], "building the game alone")
    prefix = cmake_install(build_dir, "game alone")
    for installed in (os.path.join("share", "man", "man6", "reefward.6.gz"),
                      os.path.join("share", "doc", "reefward", "changelog.gz")):
        if not os.path.isfile(os.path.join(prefix, installed)):
            fail("game alone", f"{installed} was not installed")


def test_launcher_hands_every_argument_over_unchanged(build_dir):
    prefix = cmake_install(build_dir, "stand-in prefix")
    report = os.path.join(SCRATCH, "stand-in report")
    # In place of the game: a script that records its working folder and each argument, NUL-terminated.
    with open(os.path.join(prefix, GAME), "w") as stand_in:
        stand_in.write(f"#!/bin/sh\n{{ pwd; printf '%s\\0' \"$@\"; }} > '{report}'\n")
    # Started through a link in a folder of its own, as from a user's ~/bin.
    link = os.path.join(scratch_folder("link folder"), "reefward")
    os.symlink(os.path.join(prefix, LAUNCHER), link)
    arguments = ["-display", ":99", "two words", "", "*", "$HOME", "new\nline", "--", "'quoted'", "-geometry"]
    result = subprocess.run([link] + arguments, cwd=scratch_folder("stand-in working folder"),
                            capture_output=True, text=True)
    if result.returncode != 0 or result.stderr:
        fail("launcher", f"status {result.returncode}, stderr {result.stderr!r}")
    with open(report) as f:
        working_folder, _, handed = f.read().partition("\n")
    if os.path.realpath(working_folder) != os.path.realpath(os.path.join(prefix, "share", "games", "reefward")):
        fail("launcher", f"the game ran in {working_folder!r}, not in the folder that holds models/")
    if handed.split("\0")[:-1] != arguments:
        fail("launcher", f"arguments {handed.split(chr(0))[:-1]!r}, expected {arguments!r}")

    shutil.rmtree(os.path.join(prefix, "share", "games"))
    result = subprocess.run([link], capture_output=True, text=True)
    if result.returncode != 1 or not result.stderr.startswith("reefward: no game data in "):
        fail("launcher without data", f"status {result.returncode}, stderr {result.stderr!r}")


def test_menu_entry_validates_and_names_what_is_installed(build_dir):
    usr = unpacked_package(build_dir)
    entry = os.path.join(usr, "share", "applications", APP_ID + ".desktop")
    result = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
    if result.returncode != 0 or result.stdout or result.stderr:
        fail("desktop entry", f"desktop-file-validate: {result.returncode} {result.stdout}{result.stderr}")
    with open(entry) as f:
        fields = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line and not line.startswith("#"))
    if "Game" not in fields["Categories"].split(";"):
        fail("desktop entry", f"not in the Game category: {fields['Categories']!r}")
    if not os.access(os.path.join(usr, "games", fields["Exec"]), os.X_OK):
        fail("desktop entry", f"Exec={fields['Exec']} is not the launcher in /usr/games")
    for size in (48, 256):
        icon = os.path.join(usr, "share", "icons", "hicolor", f"{size}x{size}", "apps", fields["Icon"] + ".png")
        geometry = checked(["identify", "-format", "%m %wx%h", icon], "icon").stdout
        if geometry != f"PNG {size}x{size}":
            fail("icon", f"{icon}: {geometry}")


def project_version(build_dir):
    with open(os.path.join(build_dir, "CMakeCache.txt")) as f:
        return re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.*)$", f.read(), re.MULTILINE).group(1)


def package_fields(build_dir):
    return dict(re.findall(r"^(\w[\w-]*): (.*)$", checked(["dpkg-deb", "--field", package(build_dir)], "dpkg-deb").stdout,
                           re.MULTILINE))


def test_software_centre_metadata_validates_and_matches_the_package(build_dir):
    usr = unpacked_package(build_dir)
    metainfo = os.path.join(usr, "share", "metainfo", APP_ID + ".metainfo.xml")
    result = subprocess.run(["appstreamcli", "validate", "--no-net", metainfo], capture_output=True, text=True)
    # Any warning or error line (W: or E:) fails it as surely as the exit status.
    if result.returncode != 0 or re.search(r"^[WE]: ", result.stdout, re.MULTILINE):
        fail("metainfo", f"appstreamcli validate: {result.returncode} {result.stdout}{result.stderr}")
    component = ElementTree.parse(metainfo).getroot()
    if component.findtext("id") != APP_ID or component.get("type") != "desktop-application":
        fail("metainfo", f"component {component.get('type')} {component.findtext('id')!r}")
    launchable = component.findtext("launchable[@type='desktop-id']")
    if not os.path.isfile(os.path.join(usr, "share", "applications", launchable or "")):
        fail("metainfo", f"the launchable {launchable!r} is not an installed desktop entry")
    if component.findtext("provides/binary") != "reefward" or component.findtext("project_license") != "MIT":
        fail("metainfo", "provides no reefward binary, or names another licence")
    controls = sorted(control.text for control in component.iterfind("supports/control"))
    if controls != ["gamepad", "keyboard", "pointing"] or component.findtext("supports/internet") != "offline-only":
        fail("metainfo", f"supports the controls {controls} and internet "
                         f"{component.findtext('supports/internet')!r}, not keyboard, pointing, gamepad and offline-only")
    versions = [release.get("version") for release in component.iterfind("releases/release")]
    if versions[:1] != [package_fields(build_dir)["Version"]]:
        fail("metainfo", f"latest release {versions[:1]} is not the package's version {package_fields(build_dir)}")


def test_copyright_licenses_every_shipped_file_under_expat(build_dir):
    with open(os.path.join(unpacked_package(build_dir), "share", "doc", "reefward", "copyright")) as f:
        blocks = f.read().strip().split("\n\n")
    fields = [dict(re.findall(r"^([\w-]+): ?(.*)$", block, re.MULTILINE)) for block in blocks]
    if not fields[0].get("Format", "").startswith("https://www.debian.org/doc/packaging-manuals/copyright-format/"):
        fail("copyright", f"not in the machine-readable format: {fields[0]}")
    files = [(block["Files"], block.get("License")) for block in fields if "Files" in block]
    if files != [("*", "Expat")]:
        fail("copyright", f"the shipped files are not all under Expat: {files}")
    # The stand-alone licence paragraph holds the full text: the LICENSE file's words from its grant on.
    texts = [block.split("\n", 1)[1] for block in blocks if block.startswith("License: Expat\n")]
    with open("LICENSE") as f:
        licence = f.read()
    words = lambda text: " ".join(word for word in text.split() if word != ".")
    if len(texts) != 1 or words(texts[0]) != words(licence[licence.index("Permission is hereby granted"):]):
        fail("copyright", "no stand-alone Expat paragraph with the licence's full text")


def test_manual_page_renders_without_warnings(build_dir):
    page = os.path.join(unpacked_package(build_dir), "share", "man", "man6", "reefward.6.gz")
    # man drops the formatter's warnings when its output is no terminal, unless told to keep them.
    result = subprocess.run(["man", "--warnings", "-l", page], capture_output=True, text=True,
                            env=dict(os.environ, MANWIDTH="80", MAN_KEEP_STDERR="1"))
    if result.returncode != 0 or result.stderr:
        fail("manual page", f"man ended with {result.returncode}: {result.stderr}")
    text = " ".join(re.sub(".\b", "", result.stdout).split())  # without overstrikes and line breaks
    for expected in ("REEFWARD(6)", f"Reefward {project_version(build_dir)}", "CONTROLS", "Escape", "/usr/share/games/reefward/models/",
                     "Loading Animations...", "a grey 1x1 image stands in"):
        if expected not in text:
            fail("manual page", f"{expected!r} missing from the rendered page")


def test_committed_icons_are_what_the_icon_renderer_draws(build_dir):
    folder = scratch_folder("icons")
    with Game(os.path.join(build_dir, "draw_icons"), args=[folder]) as drawing:
        if drawing.wait_exit(timeout=120) != 0:
            fail("icons", f"draw_icons failed: {drawing.output()} {drawing.stderr()}")
    for size in (48, 128, 256):
        name = os.path.join(f"{size}x{size}", "apps", "reefward.png")
        # Normalised root-mean-square difference: room for another rasteriser's rounding, none
        # for another fish, pose or colour.
        result = subprocess.run(["compare", "-metric", "RMSE", os.path.join("packaging", "icons", "hicolor", name),
                                 os.path.join(folder, name), "null:"], capture_output=True, text=True)
        difference = re.search(r"\(([\d.e+-]+)\)", result.stderr)
        if not difference or float(difference.group(1)) > 0.02:
            fail("icons", f"packaging/icons/hicolor/{name} is not what draw_icons draws ({result.stderr.strip()}); "
                          "regenerate with the regenerate-icons target")


def test_package_fields_and_lintian(build_dir):
    fields = package_fields(build_dir)
    expected = {"Package": "reefward", "Version": project_version(build_dir), "Section": "games"}
    if {k: fields.get(k) for k in expected} != expected:
        fail("package fields", f"{fields}")
    # Worked out from the binary by dpkg-shlibdeps: the libraries the game links.
    for library in ("libdevil", "libopenal", "glut", "libgl", "libc6"):
        if library not in fields.get("Depends", ""):
            fail("package fields", f"no {library} in Depends: {fields.get('Depends')!r}")
    result = subprocess.run(["lintian", "--fail-on", "error,warning", package(build_dir)], capture_output=True, text=True)
    complaints = [line for line in result.stdout.splitlines() if line.startswith(("E:", "W:"))]
    if result.returncode != 0 or complaints:
        fail("lintian", f"status {result.returncode}: {result.stdout}{result.stderr}")


if __name__ == "__main__":
    run([test_unpacked_package_plays_from_any_folder, test_moved_install_prefix_plays_from_any_folder,
         test_building_only_the_game_is_enough_to_install, test_launcher_hands_every_argument_over_unchanged, test_menu_entry_validates_and_names_what_is_installed,
         test_software_centre_metadata_validates_and_matches_the_package,
         test_copyright_licenses_every_shipped_file_under_expat,
         test_manual_page_renders_without_warnings, test_committed_icons_are_what_the_icon_renderer_draws,
         test_package_fields_and_lintian])
