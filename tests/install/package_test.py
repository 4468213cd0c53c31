#!/usr/bin/env python3
"""The Debian package, as a player gets it: built by scripts/package.sh, its control
fields and files read back with dpkg-deb, checked by lintian, unpacked and played from a
temporary root with a temporary home; and, as root on a machine without the game, a
real install with apt-get, a start from the menu's command, and a removal.

The game is driven with the window tests' helpers (tests/window/window_driver.py).

Usage: package_test.py SOURCE_DIR OUTPUT_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "window"))
import window_driver as driver  # noqa: E402
from window_driver import run  # noqa: E402

SOURCE, OUT = sys.argv[1], sys.argv[2]

APP = "org.example.jukugorakka"
# Every file the package holds beside the folders shared with other packages.
FILES = {
    "usr/games/jukugo-rakka", "usr/bin/jukugo-rakka",
    "usr/lib/jukugo-rakka/jukugo-rakka", "usr/lib/jukugo-rakka/jukugo-rakka-sound.so", "usr/lib/jukugo-rakka/installed",
    "usr/lib/jukugo-rakka/追加問題.txt", "usr/lib/jukugo-rakka/作品について.txt",
    # The dictionary pack, made from the edict package that the package's build installs.
    "usr/lib/jukugo-rakka/data/辞書の四字熟語.txt",
    "usr/share/applications/%s.desktop" % APP, "usr/share/metainfo/%s.metainfo.xml" % APP,
    "usr/share/doc/jukugo-rakka/copyright", "usr/share/doc/jukugo-rakka/changelog.gz",
    "usr/share/man/man6/jukugo-rakka.6.gz",
} | {"usr/lib/jukugo-rakka/data/" + name for name in os.listdir(os.path.join(SOURCE, "data"))} | {
    "usr/share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, APP) for size in (16, 22, 24, 32, 48, 64, 128, 256)}


def build_package():
    """scripts/package.sh prints the .deb it wrote as its last line."""
    out = run("bash", os.path.join(SOURCE, "scripts", "package.sh"))
    deb = out.strip().splitlines()[-1]
    driver.expect(deb.endswith(".deb") and os.path.isfile(deb), "package.sh ended with %r, not a .deb" % deb)
    return deb


def check_control(deb):
    field = lambda name: run("dpkg-deb", "-f", deb, name).strip()
    arch = run("dpkg", "--print-architecture").strip()
    for name, want in (("Package", "jukugo-rakka"), ("Version", "1.10"), ("Section", "games"), ("Architecture", arch)):
        driver.expect(field(name) == want, "%s is %r, not %r" % (name, field(name), want))
    driver.expect("@" in field("Maintainer"), "no maintainer address: %r" % field("Maintainer"))
    description = field("Description").splitlines()
    driver.expect(len(description) > 2 and description[0].strip(), "no short and long description: %r" % description)
    depends = [d.split()[0] for d in field("Depends").split(", ")]
    # dpkg-shlibdeps names the libraries that the program and its sound module link; the
    # face is ours to name. Qt Multimedia is no part of the game any more, and libjpeg
    # only decodes the banners while the game is built.
    for need in ("fonts-ipafont-gothic", "libqt6widgets6", "libpulse0", "libc6"):
        driver.expect(need in depends, "Depends lacks %s: %s" % (need, field("Depends")))
    for stale in ("libqt6multimedia6", "libjpeg62-turbo"):
        driver.expect(stale not in depends, "Depends names %s: %s" % (stale, field("Depends")))
    driver.expect(sorted(field("Recommends").split(", ")) == ["qt6-wayland", "xdg-utils"],
                  "Recommends is %r" % field("Recommends"))
    listed = {line.split(None, 5)[5].split(" -> ")[0].lstrip("./") for line in run("dpkg-deb", "-c", deb).splitlines()
              if not line.startswith("d")}
    driver.expect(listed == FILES, "files missing: %s; files not expected: %s" % (sorted(FILES - listed), sorted(listed - FILES)))


def check_lintian(deb):
    result = subprocess.run(["lintian", deb], capture_output=True, text=True)
    errors = [line for line in result.stdout.splitlines() if line.startswith("E:")]
    driver.expect(result.returncode == 0 and not errors, "lintian:\n" + result.stdout + result.stderr)
    return result.stdout.strip()


def tree(root):
    """Every path under root with its size and modification time."""
    found = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(folder, name)
            st = os.lstat(path)
            found[path] = (st.st_size, st.st_mtime_ns)
    return found


def play_and_save(launcher_folder, home, program_tree):
    """The launcher starts the game; a question played and saved on closing lands in the
    home's data folder, and the program's files are left as they were, whoever runs it
    and although this test could write to them."""
    before = tree(program_tree)
    driver.play_and_save(driver.Game(launcher_folder, OUT))
    saved = os.path.join(home, ".local", "share", APP)
    _, rec = driver.read_record(saved)
    driver.expect(rec["QuestionActive"] == 1 and rec["UsedCount"] == 1, "the saved game is not the one played: %s" % rec)
    driver.expect(tree(program_tree) == before, "the game wrote under its program folder: %s" % sorted(
        set(tree(program_tree).items()) ^ set(before.items())))
    shutil.rmtree(saved)


def hear_a_resumed_bonus_question(launcher_folder, home):
    """The launcher's game, resuming a bonus question saved in the home's data folder,
    plays its bonus sound at the first click: the sound module is found beside the
    installed program and reaches the sound server, whose sink hears bonus2.wav whole."""
    saved = os.path.join(home, ".local", "share", APP)
    driver.write_bonus_question(os.path.join(saved, "data"))
    try:
        with driver.sound_server():
            recording = driver.Recording()
            with driver.Game(launcher_folder, OUT) as game:
                game.move(400, 300)
                driver.wait_for("the resume question", lambda: game.box("^確認$"), timeout=30)
                game.key("Return")
                driver.title_screen(game)
                game.click(1, 400, 300)
                driver.wait_for("the bonus sound", lambda: recording.ended_sounds() >= 1, timeout=10)
            sounds = driver.heard(recording.stop(), os.path.join(SOURCE, "data"))
        driver.expect(sounds and sounds[0][0] == "bonus2.wav" and sounds[0][2],
                      "the resumed bonus question sounded as %r, not bonus2.wav whole" % sounds)
    finally:
        shutil.rmtree(saved)


def play_unpacked(deb, home):
    root = tempfile.mkdtemp(prefix="jukugo-deb-")
    try:
        run("dpkg-deb", "-x", deb, root)
        play_and_save(os.path.join(root, "usr", "bin"), home, root)
        hear_a_resumed_bonus_question(os.path.join(root, "usr", "bin"), home)
    finally:
        shutil.rmtree(root)


def installed():
    status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", "jukugo-rakka"], capture_output=True, text=True)
    return status.stdout.endswith(" installed")


def round_trip(deb, home):
    """apt-get installs the file with what it needs; /usr/bin/jukugo-rakka opens the
    game's window, and root's saved game goes to root's data folder; apt-get remove
    leaves none of the package's files behind."""
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    try:
        run("apt-get", "install", "-y", "-q", os.path.abspath(deb), env=env)
        play_and_save("/usr/bin", home, "/usr/lib/jukugo-rakka")
        run("apt-get", "remove", "-y", "-q", "jukugo-rakka", env=env)
    finally:
        if installed():
            subprocess.run(["apt-get", "remove", "-y", "-q", "jukugo-rakka"], env=env, capture_output=True)
    driver.expect(not installed(), "the package is still installed")
    left = [path for path in ["usr/lib/jukugo-rakka"] + sorted(FILES) if os.path.lexists("/" + path)]
    driver.expect(not left, "left behind after removal: %s" % left)


def main():
    os.makedirs(OUT, exist_ok=True)
    deb = build_package()
    check_control(deb)
    lintian = check_lintian(deb)
    print("%s: %d bytes\nDepends: %s\nRecommends: %s\nlintian: %s" % (
        deb, os.path.getsize(deb), run("dpkg-deb", "-f", deb, "Depends").strip(),
        run("dpkg-deb", "-f", deb, "Recommends").strip(), lintian or "(nothing)"))

    with driver.x_server(OUT):
        # The player's files go to the default data folder of a home of our own.
        os.environ.pop("XDG_DATA_HOME", None)
        home = tempfile.mkdtemp(prefix="jukugo-home-")
        os.environ["HOME"] = home
        try:
            play_unpacked(deb, home)
            print("ok   the unpacked game saves into the home's data folder, writes nothing beside itself, "
                  "and plays its sounds")
            if os.geteuid() != 0:
                print("skip the apt-get round trip: it needs root")
                return driver.SKIP_EXIT
            if installed():
                print("skip the apt-get round trip: jukugo-rakka is already installed here")
                return driver.SKIP_EXIT
            round_trip(deb, home)
            print("ok   apt-get install, play and save as root from /usr/bin/jukugo-rakka, apt-get remove")
        finally:
            shutil.rmtree(home)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (driver.Failure, subprocess.CalledProcessError) as e:
        detail = getattr(e, "stderr", "") or ""
        print("FAIL %s\n%s" % (e, detail))
        sys.exit(1)
