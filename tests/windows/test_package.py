"""The Windows release under wine: the zip's layout, read-me, notices, sources and DLL imports, the game
started from another folder through a path with a space, and the installer's silent install and
uninstall. Usage: python3 tests/windows/test_package.py ZIP SETUP_EXE [--shots DIR]
(DIR keeps the screenshot of the game's start view as a PNG)."""
import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import tarfile
import tempfile
import time
import zipfile
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests" / "e2e"))
from harness import Game, fail, run  # noqa: E402
from test_startup import LOADING_LINES  # noqa: E402
from test_world import FOG, near_fog  # noqa: E402

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Reefward"
START_MENU_LINK = "ProgramData/Microsoft/Windows/Start Menu/Programs/Reefward.lnk"
INSTALL_DIR = "C:\\Program Files\\Reefward"



def shipped_libraries():
    """packaging/windows/libraries.list, the one list of the libraries the release ships: for each a
    dict of name, folder, in, source words, and the phrases its notices must hold."""
    libraries = []
    for line in (REPO / "packaging" / "windows" / "libraries.list").read_text().splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        name, folder, inside, source, _notices, *phrases = line.split(" | ")
        libraries.append({"name": name, "folder": folder, "in": inside, "source": source.split(),
                          "phrases": phrases})
    return libraries


LIBRARIES = shipped_libraries()
# The game's own licence, and each library with words its notice must hold.
REQUIRED_NOTICES = [("Reefward", "Permission is hereby granted, free of charge")] + [
    (library["name"], phrase) for library in LIBRARIES for phrase in library["phrases"]]
SHIPPED_DLLS = sorted({library["in"] for library in LIBRARIES} - {"*", "reefward.exe"})

class Release:
    """The two files under test, the zip unpacked once, and a wine prefix made when first needed."""

    def __init__(self, zip_path, setup_path, shots):
        self.zip_path, self.setup_path, self.shots = Path(zip_path).resolve(), Path(setup_path).resolve(), shots
        self.version = re.search(r"^project\(Reefward VERSION (\S+)", (REPO / "CMakeLists.txt").read_text(), re.M)[1]
        for path, suffix in ((self.zip_path, ".zip"), (self.setup_path, "-setup.exe")):
            if path.name != f"reefward-{self.version}-windows-x86_64{suffix}":
                sys.exit(f"{path.name} is not reefward-{self.version}-windows-x86_64{suffix}, "
                         f"the name of this version's release")
        self.temp = Path(tempfile.mkdtemp(prefix="reefward-windows-"))
        # A space and letters outside the Western code page in the path: the game must find its data
        # through both.
        self.unpacked = self.temp / "unpacked with space Ωμέγα"
        with zipfile.ZipFile(self.zip_path) as archive:
            self.names = archive.namelist()
            archive.extractall(self.unpacked)
        self.folder = self.unpacked / "Reefward"
        self.prefix = None

    def wine_env(self):
        """Wine's environment for the installer, the uninstaller and reg, without a display."""
        env = dict(os.environ, WINEPREFIX=str(self.prefix), WINEDEBUG="-all",
                   WINEDLLOVERRIDES="winemenubuilder.exe=d", LC_ALL="C.UTF-8",
                   MESA_SHADER_CACHE_DIR=str(self.temp / "mesa"))
        env.pop("DISPLAY", None)
        return env

    def wine_prefix(self):
        """A fresh prefix of the release's own (it is installed into), booted and kept served as
        the other Windows tests' prefix is, so the harness runs the game in it."""
        if self.prefix is None:
            self.prefix = self.temp / "prefix"
            subprocess.run(["bash", str(REPO / "tests/windows/wine-prefix"), "start", str(self.prefix)], check=True)
        return self.prefix

    def wine(self, *args, timeout=300):
        """Runs a wine command without a display, so nothing it does may need a window; returns its
        status, standard output and standard error. The output goes through files: the wine
        services it starts keep a pipe open long after it ends."""
        env = self.wine_env()
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            status = subprocess.run(["wine", *map(str, args)], env=env, stdout=out, stderr=err,
                                    timeout=timeout).returncode
            out.seek(0)
            err.seek(0)
            return status, out.read().decode(errors="replace"), err.read().decode(errors="replace")

    def close(self):
        if self.prefix is not None:
            subprocess.run(["bash", str(REPO / "tests/windows/wine-prefix"), "stop", str(self.prefix)])
        shutil.rmtree(self.temp, ignore_errors=True)


def text_of(path):
    return path.read_bytes().decode("utf-8", errors="replace")


def check_crlf(path, step):
    data = path.read_bytes()
    if data.count(b"\n") == 0 or data.count(b"\n") != data.count(b"\r\n"):
        fail(step, f"{path.name} does not end every line with CR LF")


def relative_files(folder):
    return sorted(p.relative_to(folder).as_posix() for p in folder.rglob("*") if p.is_file())


def test_zip_holds_the_game_its_data_and_a_read_me(release):
    outside = [name for name in release.names if not name.startswith("Reefward/")]
    if outside:
        fail("layout", f"entries outside the one folder Reefward/: {outside[:5]}")
    folder = release.folder
    for required in ("reefward.exe", *SHIPPED_DLLS, "README.txt", "licences/README.txt"):
        if not (folder / required).is_file():
            fail("layout", f"Reefward/{required} is missing")
    repo_models, shipped_models = REPO / "models", folder / "models"
    if relative_files(repo_models) != relative_files(shipped_models):
        fail("models", f"the shipped models/ differ from the repository's: "
                       f"{set(relative_files(repo_models)) ^ set(relative_files(shipped_models))}")
    for name in relative_files(repo_models):
        if (repo_models / name).read_bytes() != (shipped_models / name).read_bytes():
            fail("models", f"models/{name} differs from the repository's")

    readme = folder / "README.txt"
    check_crlf(readme, "read-me")
    said = text_of(readme)
    for words in (f"Reefward {release.version}", "reefward.exe", "double-click", "Start menu", "console",
                  "Escape", "OpenGL 1.", "point-sprite", "point-parameter", "15 years", LOADING_LINES[0].strip()):
        if words not in said:
            fail("read-me", f"README.txt does not say {words!r}")
    controls = re.search(r"^## Controls\n(.*?)\n\n", (REPO / "README.md").read_text(), re.S | re.M)[1]
    rows = [line.split("|")[1:3] for line in controls.splitlines() if line.startswith("| ") and "---" not in line]
    for key, effect in rows[1:]:
        row = re.search(rf"^ *{re.escape(key.strip())} +{re.escape(effect.strip())}\r$", said, re.M)
        if not row:
            fail("read-me", f"README.txt lacks the control {key.strip()!r}: {effect.strip()!r}")


def index_entries(index_text):
    """The licences index as {library: {"Version": ..., "In": ..., "Notice": [paths], "Source": [paths]}}."""
    entries = {}
    for stanza in re.split(r"\r\n\r\n", index_text):
        fields = re.findall(r"^(Library|Version|In|Notice|Source): (.+)$", stanza.replace("\r", ""), re.M)
        if not fields or fields[0][0] != "Library":
            continue
        entry = {"Notice": [], "Source": []}
        for field, value in fields[1:]:
            if field in ("Notice", "Source"):
                entry[field].append(value)
            else:
                entry[field] = value
        entries[fields[0][1]] = entry
    return entries


def archive_member(archive, suffix):
    """The text of the one file in a tar archive whose path ends with suffix, or None."""
    with tarfile.open(archive) as source:
        for member in source.getmembers():
            if member.isfile() and member.name.endswith(suffix):
                return source.extractfile(member).read().decode("utf-8", errors="replace")
    return None


def check_patch_fits(archive, patch, step):
    """Every file a patch changes is in the archive and holds the lines the patch takes out."""
    changes = re.split(r"^--- a/(\S+)\n", patch.read_text(), flags=re.M)[1:]
    if not changes:
        fail(step, f"{patch.name} changes no file")
    for path, hunk in zip(changes[0::2], changes[1::2]):
        text = archive_member(archive, "/" + path)
        if text is None:
            fail(step, f"{patch.name} changes {path}, which {archive.name} does not hold")
        removed = [line[1:] for line in hunk.splitlines() if line.startswith("-") and not line.startswith("---")]
        missing = [line for line in removed if line not in text]
        if missing:
            fail(step, f"{patch.name} takes out lines {archive.name}'s {path} does not have: {missing}")


def test_licences_name_every_library_with_its_notice_and_sources(release):
    licences = release.folder / "licences"
    index = licences / "README.txt"
    check_crlf(index, "licences index")
    index_text = text_of(index)
    entries = index_entries(index_text)
    for library, words in REQUIRED_NOTICES:
        entry = entries.get(library)
        if entry is None:
            fail("licences", f"licences/README.txt has no entry for {library}; it has {sorted(entries)}")
        if not entry.get("Version") or not entry.get("In") or not entry["Notice"]:
            fail("licences", f"{library}'s entry lacks a version, the file it is in or a notice: {entry}")
        paths = [licences / notice.replace("\\", "/") for notice in entry["Notice"]]
        missing = [str(p) for p in paths if not p.is_file()]
        if missing:
            fail("licences", f"{library}'s notices are not in the zip: {missing}")
        if not any(words in text_of(p) for p in paths):
            fail("licences", f"no notice of {library} says {words!r}")
    reefward_licence = licences / entries["Reefward"]["Notice"][0].replace("\\", "/")
    if text_of(reefward_licence).replace("\r\n", "\n") != (REPO / "LICENSE").read_text():
        fail("licences", "Reefward's licence is not the repository's LICENSE")
    binaries = sorted(p.name for p in release.folder.iterdir() if p.suffix.lower() in (".exe", ".dll"))
    for library in LIBRARIES:
        said = entries[library["name"]]["In"]
        if library["in"] == "*":
            if sorted(said.split(", ")) != binaries:
                fail("licences", f"{library['name']} is in every program and DLL shipped, {binaries}; "
                                 f"the index says {said!r}")
        elif said != library["in"]:
            fail("licences", f"{library['name']} is in {library['in']}, the index says {said!r}")

    # Each upstream archive the LGPL asks for, with its patch: the very files of the entry's version.
    for library in (library for library in LIBRARIES if library["source"][0] == "archive"):
        name, source = library["name"], library["source"]
        step = f"{name} source"
        entry = entries[name]
        wanted = [source[1]] + ([source[3]] if len(source) > 3 and source[2] == "patch" else [])
        shipped = [licences / path.replace("\\", "/") for path in entry["Source"]]
        if [path.name for path in shipped] != wanted:
            fail(step, f"{name}'s entry names the sources {entry['Source']}, expected {wanted}")
        for path in shipped:
            sha256 = re.search(rf"{re.escape(path.name)} sha256 ([0-9a-f]{{64}})", entry["Version"])
            if not path.is_file() or not sha256 or hashlib.sha256(path.read_bytes()).hexdigest() != sha256[1]:
                fail(step, f"{path.name} is not in the zip or not the file of {entry['Version']!r}")
        archive = shipped[0]
        dll = library["in"]
        if not archive_member(archive, "/CMakeLists.txt"):
            fail(step, f"{archive.name} holds no CMake build, which {dll} is built from")
        if len(shipped) > 1:
            check_patch_fits(archive, shipped[1], step)
        if f"replace the {dll.lower()} beside reefward.exe" not in " ".join(index_text.lower().split()):
            fail(f"{name} relink", f"the index does not tell to replace {dll} to use a changed {name}")


    # A Debian source package shipped whole: its description and every file it lists, of the version built.
    for library in (library for library in LIBRARIES if library["source"][0] == "debian"
                    and library["source"][2:] == ["with", "source"]):
        name, package = library["name"], library["source"][1]
        step = f"{name} source"
        entry = entries[name]
        shipped = {path.replace("\\", "/").split("/")[-1]: licences / path.replace("\\", "/")
                   for path in entry["Source"]}
        version = entry["Version"].split()[0].split(":")[-1]
        description = f"{package}_{version}.dsc"
        if description not in shipped or not shipped[description].is_file():
            fail(step, f"{name}'s entry names the sources {entry['Source']}, without {description}")
        listed = re.findall(r"^ [0-9a-f]{32} \d+ (\S+)$",
                            text_of(shipped[description]).split("Files:", 1)[-1].split("\n\n")[0], re.M)
        missing = [file for file in listed if file not in shipped or not shipped[file].is_file()]
        if not listed or missing:
            fail(step, f"{description} lists {listed}; not shipped: {missing}")


def imports_check(folder):
    return subprocess.run(["bash", REPO / "packaging" / "windows" / "check-imports", folder],
                          capture_output=True, text=True)


def test_every_import_is_a_windows_dll_or_shipped(release):
    result = imports_check(release.folder)
    if result.returncode != 0:
        fail("imports", f"check-imports failed: {result.stdout}{result.stderr}")
    exe_imports = re.search(r"^reefward\.exe: (.*)$", result.stdout, re.M)[1].lower().split()
    for dll in SHIPPED_DLLS:
        if dll.lower() not in exe_imports:
            fail("imports", f"reefward.exe does not load {dll} at run time, so it cannot be swapped: {exe_imports}")
        # The same folder without that DLL must fail the check.
        without = release.temp / f"without {dll}"
        shutil.copytree(release.folder, without, ignore=shutil.ignore_patterns("models", "licences", dll))
        result = imports_check(without)
        if result.returncode == 0 or dll not in result.stderr:
            fail("imports", f"check-imports passed a folder without {dll}: {result.stdout}{result.stderr}")


def test_starts_from_another_folder_through_a_path_with_a_space_and_greek(release):
    # The harness runs a .exe under wine in the prefix this names.
    os.environ["REEFWARD_WINEPREFIX"] = str(release.wine_prefix())
    elsewhere = release.temp / "another folder"
    elsewhere.mkdir()
    with Game(release.folder / "reefward.exe", cwd=elsewhere) as game:
        game.wait_for_output(LOADING_LINES[-1].strip(), timeout=300, step="loading")
        out = game.output()
        positions = [out.find(line.strip() + "\n") for line in LOADING_LINES]
        if -1 in positions or positions != sorted(positions):
            fail("loading", f"loading lines missing or out of order: {out[:1000]!r}")
        game.wait_for_picture(timeout=120)
        time.sleep(2)  # past the first, slow frames
        keep = os.path.join(release.shots, "windows-start.png") if release.shots else None
        shot = game.screenshot(keep_as=keep)
        water = [(x, 100) for x in range(40, 1240, 100)]
        if not all(near_fog(shot.pixel(*point), 12) for point in water):
            fail("start view", f"open water above the horizon is {[shot.pixel(*p) for p in water]}, "
                               f"not the fog's colour {FOG}")
        sand = shot.mean(100, 560, 300, 100)
        if sand[0] < FOG[0] + 20:
            fail("start view", f"the ground in front of the fish is {sand}, not sand under fog {FOG}")
        game.tap("Escape")
        status = game.wait_exit(timeout=30)
        if status != 0:
            fail("escape", f"the game ended with {status} after Escape, expected 0; "
                           f"stderr: {game.stderr()[-2000:]!r}")


def registry_values(release):
    """The uninstall key's values in the 64-bit view, or None when the key is absent."""
    status, text, _ = release.wine("reg", "query", UNINSTALL_KEY, "/reg:64")
    if status != 0:
        return None
    return {name: value for name, kind, value in re.findall(r"^ +(\S+) +(REG_\w+) +(.*?)\r?$", text, re.M)}


def link_fields(path):
    """Target, working folder and icon of a shell link (.lnk), read from its binary form."""
    data = path.read_bytes()
    flags, = struct.unpack_from("<I", data, 0x14)
    pos, fields = 0x4C, {}
    if flags & 0x1:  # an item-ID list
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    if flags & 0x2:  # link info, with the target's local path
        size, = struct.unpack_from("<I", data, pos)
        base, = struct.unpack_from("<I", data, pos + 16)
        fields["target"] = data[pos + base:data.index(b"\0", pos + base)].decode("latin-1")
        pos += size
    unicode = flags & 0x80
    for bit, name in ((0x4, "name"), (0x8, "relative path"), (0x10, "working folder"),
                      (0x20, "arguments"), (0x40, "icon")):
        if flags & bit:
            count, = struct.unpack_from("<H", data, pos)
            pos += 2
            raw = data[pos:pos + count * (2 if unicode else 1)]
            pos += len(raw)
            fields[name] = (raw.decode("utf-16-le") if unicode else raw.decode("latin-1")).rstrip("\0")
    return fields


def wait_until(condition, timeout, step, what):
    deadline = time.time() + timeout
    while not condition():
        if time.time() > deadline:
            fail(step, f"{what} within {timeout} s")
        time.sleep(0.5)


def test_silent_install_and_uninstall(release):
    prefix = release.wine_prefix()
    drive = prefix / "drive_c"
    installed = drive / "Program Files" / "Reefward"
    link = drive / START_MENU_LINK
    status, _, said = release.wine(release.setup_path, "/S")
    if status != 0:
        fail("install", f"the installer ended with {status}: {said[-2000:]!r}")
    if not (installed / "reefward.exe").is_file():
        fail("install", f"no reefward.exe in {installed}")
    shipped = relative_files(release.folder)
    if relative_files(installed) != sorted(shipped + ["uninstall.exe"]):
        fail("install", f"installed files differ from the zip's: "
                        f"{set(relative_files(installed)) ^ set(shipped + ['uninstall.exe'])}")
    for name in shipped:
        if (installed / name).read_bytes() != (release.folder / name).read_bytes():
            fail("install", f"the installed {name} differs from the zip's")
    if not link.is_file():
        fail("shortcut", f"no Start-menu entry at {link}")
    fields = link_fields(link)
    expected = {"target": INSTALL_DIR + "\\reefward.exe", "working folder": INSTALL_DIR,
                "icon": INSTALL_DIR + "\\reefward.exe"}
    if any(fields.get(name) != value for name, value in expected.items()):
        fail("shortcut", f"the Start-menu entry is {fields}, expected {expected}")

    values = registry_values(release)
    if values is None:
        fail("registry", f"no {UNINSTALL_KEY} in the 64-bit registry")
    uninstaller = f'"{INSTALL_DIR}\\uninstall.exe"'
    expected = {"DisplayName": "Reefward", "DisplayVersion": release.version,
                "Publisher": "the Reefward developers", "DisplayIcon": f'"{INSTALL_DIR}\\reefward.exe",0',
                "UninstallString": uninstaller, "QuietUninstallString": uninstaller + " /S",
                "InstallLocation": INSTALL_DIR, "NoModify": "0x1", "NoRepair": "0x1"}
    wrong = {name: values.get(name) for name, value in expected.items() if values.get(name) != value}
    if wrong:
        fail("registry", f"uninstall entry values {wrong}, expected {expected}")
    size_kb = int(values.get("EstimatedSize", "0"), 16)
    on_disk_kb = sum((installed / name).stat().st_size for name in relative_files(installed)) // 1024
    if abs(size_kb - on_disk_kb) > on_disk_kb // 10 + 16:
        fail("registry", f"EstimatedSize {size_kb} KiB, the installed files take {on_disk_kb} KiB")

    # The quiet uninstall as Windows runs it. The uninstaller copies itself to a temporary folder
    # and returns at once; that copy does the work.
    command = re.fullmatch(r'"([^"]+)" /S', values["QuietUninstallString"])
    status, _, said = release.wine(command[1], "/S")
    if status != 0:
        fail("uninstall", f"the uninstaller ended with {status}: {said[-2000:]!r}")
    wait_until(lambda: registry_values(release) is None, 120, "uninstall", "the uninstall key was not removed")
    left = [str(p) for p in (installed, link) if p.exists()]
    if left:
        fail("uninstall", f"still there after uninstalling: {left}")


TESTS = [test_zip_holds_the_game_its_data_and_a_read_me,
         test_licences_name_every_library_with_its_notice_and_sources,
         test_every_import_is_a_windows_dll_or_shipped,
         test_starts_from_another_folder_through_a_path_with_a_space_and_greek,
         test_silent_install_and_uninstall]


def main():
    shots = None
    if "--shots" in sys.argv:
        at = sys.argv.index("--shots")
        shots = sys.argv[at + 1]
        del sys.argv[at:at + 2]
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    release = Release(sys.argv[1], sys.argv[2], shots)

    def given_the_release(test):
        """The harness's runner hands each test the first argument; these take the release."""
        def bound(_zip_path):
            test(release)
        bound.__name__ = test.__name__
        return bound
    try:
        run([given_the_release(test) for test in TESTS])
    finally:
        release.close()


if __name__ == "__main__":
    main()
