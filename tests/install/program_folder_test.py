#!/usr/bin/env python3
"""The built program finds its own folder from the bytes of its real path: in a folder
whose name is not UTF-8 (as one unzipped from a CP932 archive) it shows its title
picture and saves beside itself; where the system cannot tell it its path, it says so
and stops rather than guess. Driven with the end-to-end suite's helpers.

Usage: program_folder_test.py GAME OUTPUT_DIR
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

GAME, OUT = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "window"))
sys.argv = [sys.argv[0], GAME, GAME, OUT]
import e2e_test as e2e  # noqa: E402


def foreign_folder():
    base = tempfile.mkdtemp(prefix="jukugo-folder-")
    folder = os.path.join(base, os.fsdecode(b"\x8c\xea\x8c\xea"))  # CP932 bytes, invalid as UTF-8
    built = os.path.dirname(GAME)
    os.mkdir(folder)
    shutil.copy(GAME, folder)
    shutil.copytree(os.path.join(built, "data"), os.path.join(folder, "data"),
                    ignore=shutil.ignore_patterns("record1.dat*", "TuikaMondai.ini*"))
    return base, folder


def a_folder_named_in_cp932_holds_the_programs_data_and_saved_game():
    base, folder = foreign_folder()
    try:
        game = e2e.Game(None, folder)
        try:
            game.move(400, 300)
            e2e.title_screen(game)
            e2e.start_question(game)
            e2e.save_and_quit(game)
        except e2e.Failure:
            game.stop(failed=True)
            raise
        finally:
            game.stop()
        _, rec = e2e.read_record(folder)
        e2e.expect(rec["UsedCount"] == 1, "the saved game beside the program is not the one played: %s" % rec)
        with open(game.log.name, encoding="utf-8", errors="replace") as f:
            log = f.read()
        e2e.expect("cannot load the picture" not in log, "a picture was missed:\n" + log)
    finally:
        shutil.rmtree(base)


def without_its_path_the_program_says_so_and_stops():
    """With an empty /proc the program cannot learn its path: one line on standard error,
    a box, and exit status 1 once the box is closed."""
    if os.geteuid() != 0 or shutil.which("unshare") is None:
        return "it needs root for a mount namespace"
    if os.environ.get("JUKUGO_SANITIZED"):
        return "the sanitizers' run-time needs /proc itself"
    log = os.path.join(OUT, "no-path.log")
    with open(log, "w") as out:
        proc = subprocess.Popen(["unshare", "--mount", "--propagation", "private", "sh", "-c",
                                 'mount -t tmpfs none /proc && exec "$0"', GAME],
                                stdout=out, stderr=subprocess.STDOUT, cwd="/")
    try:
        e2e.wait_for("the box", lambda: e2e.run("xdotool", "search", "--onlyvisible", "--name", "熟語落下",
                                                check=False), timeout=30)
        e2e.run("xdotool", "key", "--clearmodifiers", "Return")
        e2e.wait_for("the program to stop", lambda: proc.poll() is not None, timeout=10)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    with open(log) as f:
        said = f.read()
    e2e.expect(proc.returncode == 1, "exit status %s" % proc.returncode)
    e2e.expect("cannot find the program's own folder" in said, "nothing said on standard error:\n" + said)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in glob.glob(os.path.join(OUT, "*")):
        os.remove(name)
    display_r, display_w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(display_w), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=(display_w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(display_w)
    os.environ.update(DISPLAY=":" + os.read(display_r, 64).decode().strip(), QT_QPA_PLATFORM="xcb",
                      XDG_DATA_HOME=tempfile.mkdtemp(prefix="jukugo-share-"))
    failed = 0
    try:
        for scenario in (a_folder_named_in_cp932_holds_the_programs_data_and_saved_game,
                         without_its_path_the_program_says_so_and_stops):
            try:
                skipped = scenario()
                print("skip %s: %s" % (scenario.__name__, skipped) if skipped else "ok   %s" % scenario.__name__)
            except e2e.Failure as e:
                failed += 1
                print("FAIL %s: %s" % (scenario.__name__, e))
    finally:
        shutil.rmtree(os.environ["XDG_DATA_HOME"])
        xvfb.terminate()
        xvfb.wait()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
