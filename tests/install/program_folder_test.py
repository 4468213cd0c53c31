#!/usr/bin/env python3
"""The built program finds its own folder from the bytes of its real path: in a folder
whose name is not UTF-8 (as one unzipped from a CP932 archive) it shows its title
picture and saves beside itself; where the system cannot tell it its path, it says so
and stops rather than guess. Driven with the window tests' helpers.

Usage: program_folder_test.py GAME OUTPUT_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "window"))
import window_driver as driver  # noqa: E402


def foreign_folder(program):
    base = tempfile.mkdtemp(prefix="jukugo-folder-")
    folder = os.path.join(base, os.fsdecode(b"\x8c\xea\x8c\xea"))  # CP932 bytes, invalid as UTF-8
    os.mkdir(folder)
    shutil.copy(program, folder)
    driver.copy_data(program, folder)
    return base, folder


def a_folder_named_in_cp932_holds_the_programs_data_and_saved_game(program, out):
    base, folder = foreign_folder(program)
    try:
        game = driver.Game(folder, out)
        driver.play_and_save(game)
        _, rec = driver.read_record(folder)
        driver.expect(rec["UsedCount"] == 1, "the saved game beside the program is not the one played: %s" % rec)
        with open(game.log.name, encoding="utf-8", errors="replace") as f:
            log = f.read()
        driver.expect("cannot load the picture" not in log, "a picture was missed:\n" + log)
    finally:
        shutil.rmtree(base)


def without_its_path_the_program_says_so_and_stops(program, out):
    """With an empty /proc the program cannot learn its path: one line on standard error,
    a box, and exit status 1 once the box is closed."""
    if os.geteuid() != 0 or shutil.which("unshare") is None:
        return "it needs root for a mount namespace"
    log = os.path.join(out, "no-path.log")

    with open(log, "w") as f:
        proc = subprocess.Popen(["unshare", "--mount", "--propagation", "private", "sh", "-c",
                                 'mount -t tmpfs none /proc && exec "$0"', program],
                                stdout=f, stderr=subprocess.STDOUT, cwd="/")
    try:
        driver.wait_for("the box", lambda: proc.poll() is not None or driver.run(
            "xdotool", "search", "--onlyvisible", "--name", "熟語落下", check=False), timeout=30)
        if proc.poll() is None:
            driver.run("xdotool", "key", "--clearmodifiers", "Return")
            driver.wait_for("the program to stop", lambda: proc.poll() is not None, timeout=10)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    with open(log) as f:
        said = f.read()
    driver.expect(proc.returncode == 1, "exit status %s; it said:\n%s\n%s" % (proc.returncode, said, driver.server_state()))
    driver.expect("cannot find the program's own folder" in said, "nothing said on standard error:\n" + said)


def main(argv):
    program, out = argv[1], argv[2]
    scenarios = [a_folder_named_in_cp932_holds_the_programs_data_and_saved_game]
    # The sanitizers' run-time needs /proc itself: a sanitized program cannot be run without
    # it, so that run leaves the case to the plain build's rather than report it skipped.
    if not os.environ.get("JUKUGO_SANITIZED"):
        scenarios.append(without_its_path_the_program_says_so_and_stops)
    return driver.run_scenarios(out, scenarios, program, out)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
