#!/usr/bin/env python3
"""The built game on Wayland: a headless Weston (pixman renderer, screenshots through its
debug protocol), the game started with QT_QPA_PLATFORM=wayland and no X display.

It checks that the title screen is drawn as on X11, at known pixels of the game area in
a screenshot; that the window tells the compositor its title, its desktop entry and one
fixed size; that the resume question opens as a fixed-size box titled 確認 over the main
window, and the notebook of missed idioms, chosen from the menu as a screen reader's user
chooses it, as a fixed-size window of the main window; and that a session's end (SIGTERM) ends the game without a crash or a protocol
error. Screenshots stay in the output folder, all of them when the run fails.

Usage: wayland_test.py GAME OUTPUT_DIR
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

from window_driver import (BOARD_TOP, BOARD_W, CLIENT_H, CLIENT_W, NAVY, Failure, accessibility_bus, copy_data,
                           empty_folder, is_wood, press, read_ppm, wait_for)


class Shot:
    """One screenshot of the compositor's output, as RGB rows."""

    def __init__(self, png):
        self.png = png
        data = subprocess.run(["convert", png, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
        self.width, self.height, self.pixels = read_ppm(data)

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def game_area(self):
        """Top-left corner of the game area: the box around every navy pixel, when it is
        exactly the game area's size (nothing else on the screen is navy)."""
        xs, ys = [], []
        row = 3 * self.width
        for y in range(self.height):
            line = self.pixels[y * row:(y + 1) * row]
            first = line.find(b"\x00\x00\x80")
            while first >= 0 and first % 3:
                first = line.find(b"\x00\x00\x80", first + 1)
            if first < 0:
                continue
            last = line.rfind(b"\x00\x00\x80")
            while last >= 0 and last % 3:
                last = line.rfind(b"\x00\x00\x80", 0, last)
            ys.append(y)
            xs += [first // 3, last // 3]
        if not xs:
            return None
        box = (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
        return box[:2] if box[2:] == (CLIENT_W, CLIENT_H) else None


def is_yellow(p):
    return p[0] > 200 and p[1] > 200 and p[2] < 80


def title_screen(shot):
    """The title has ended when the board rests centred below the banner, its blocks
    on it, and the yellow caption stands at the top: the known pixels of the X11 run."""
    origin = shot.game_area()
    if origin is None:
        return False
    ox, oy = origin
    at = lambda x, y: shot.at(ox + x, oy + y)
    left = next((x for x in range(CLIENT_W) if any(is_wood(at(x, y)) for y in range(BOARD_TOP + 42, BOARD_TOP + 50))), None)
    if left is None or left not in range(197, 206):
        return False
    wood = sum(is_wood(at(x, BOARD_TOP + 46)) for x in range(left, left + BOARD_W))
    caption = sum(is_yellow(at(x, y)) for y in range(25, 60) for x in range(150, 620, 2))
    corners = all(at(x, y) == NAVY for x, y in ((2, 2), (CLIENT_W - 3, 2), (2, CLIENT_H - 3), (CLIENT_W - 3, CLIENT_H - 3)))
    return wood > BOARD_W * 0.9 and caption > 50 and corners


def main(argv):
    game_exe, out = argv[1], argv[2]
    empty_folder(out)
    work = tempfile.mkdtemp(prefix="jukugo-wayland-")
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    shots = os.path.join(work, "shots")
    os.mkdir(shots)
    folder = os.path.join(work, "game")
    os.mkdir(folder)
    shutil.copy(game_exe, folder)
    copy_data(game_exe, folder)
    for name in ("追加問題.txt", "作品について.txt"):
        shutil.copy(os.path.join(os.path.dirname(game_exe), name), folder)

    socket = "jukugo-%d" % os.getpid()
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(XDG_RUNTIME_DIR=runtime, XDG_DATA_HOME=os.path.join(work, "share"))
    weston_log = os.path.join(out, "weston.log")
    weston_output = open(os.path.join(out, "weston-output.log"), "w")
    weston = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", "--use-pixman", "--width=1024", "--height=768",
         "--socket=" + socket, "--debug", "--idle-time=0", "--no-config", "--log=" + weston_log],
        env=env, stdout=weston_output, stderr=subprocess.STDOUT)
    weston_output.close()

    def weston_state():
        """Whether Weston still runs, or how it ended, and the last lines of its logs."""
        code = weston.poll()
        said = ["Weston %s" % ("is still running" if code is None else "has stopped with exit status %s" % code)]
        for path in (weston_output.name, weston_log):
            if os.path.exists(path):
                with open(path, errors="replace") as f:
                    said += ["its log %s ends:" % path] + ["  | " + line for line in f.read().splitlines()[-10:]]
        return "\n".join(said)

    game = None
    failed = False
    try:
        wait_for("Weston's socket", lambda: os.path.exists(os.path.join(runtime, socket)), timeout=20, every=0.2)
        env.update(WAYLAND_DISPLAY=socket, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client")

        def start(log_name):
            with open(os.path.join(out, log_name), "w") as log:
                return subprocess.Popen([os.path.join(folder, "jukugo-rakka")], cwd="/", env=env,
                                        stdout=log, stderr=subprocess.STDOUT)

        def screenshot():
            before = set(os.listdir(shots))
            subprocess.run(["weston-screenshooter"], cwd=shots, env=env, capture_output=True, timeout=20)
            new = sorted(set(os.listdir(shots)) - before)
            return Shot(os.path.join(shots, new[-1])) if new else None

        def protocol(log_name):
            return open(os.path.join(out, log_name), encoding="utf-8", errors="replace").read()

        def toplevel(log_name, title):
            """The requests the window titled `title` sent, by its xdg_toplevel id."""
            text = protocol(log_name)
            named = re.search(r"xdg_toplevel@(\d+)\.set_title\(\"%s\"\)" % re.escape(title), text)
            if not named:
                return None
            return re.findall(r"xdg_toplevel@%s\.(\w+\([^)]*\))" % named.group(1), text)

        def fixed_size(requests):
            sizes = {kind: [r for r in requests if r.startswith("set_%s_size" % kind)] for kind in ("min", "max")}
            return bool(sizes["min"]) and sizes["min"][-1][8:] == sizes["max"][-1][8:] and "(0, 0)" not in sizes["max"][-1]

        def expect_fixed_child(log_name, title, png, failure, timeout, every):
            """Waits for the game's window of that title, keeps a screenshot of it, and fails
            unless the window is a fixed-size child of the main window."""
            requests = wait_for("the window " + title, lambda: toplevel(log_name, title), timeout=timeout, every=every)
            shot = wait_for("a screenshot", screenshot, timeout=30, every=0.2)
            shutil.copy(shot.png, os.path.join(out, png))
            parents = [r for r in requests if r.startswith("set_parent(xdg_toplevel@")]
            if not parents or not fixed_size(requests):
                raise Failure("%s of the main window: %s" % (failure, requests))

        def end(game, log_name):
            """A session's end: SIGTERM ends the game at once, without a crash or a protocol error."""
            game.send_signal(signal.SIGTERM)
            try:
                game.wait(timeout=20)
            except subprocess.TimeoutExpired:
                raise Failure("the game did not end on SIGTERM")
            if game.returncode != -signal.SIGTERM:
                raise Failure("the game ended with %s, not by the session's SIGTERM" % game.returncode)
            if weston.poll() is not None:
                raise Failure("Weston died while the game ran")
            for trouble in ("protocol error", "connection broke", "Could not load the Qt platform plugin"):
                if trouble in protocol(log_name):
                    raise Failure("the game reported: " + trouble)

        # The title screen, from a fresh start.
        game = start("game.log")

        def titled():
            if game.poll() is not None:
                raise Failure("the game exited with %s before its title was drawn" % game.returncode)
            shot = screenshot()
            return shot if shot and title_screen(shot) else None

        shot = wait_for("the title screen in a screenshot", titled, timeout=60, every=0.5)
        shutil.copy(shot.png, os.path.join(out, "title.png"))
        main_window = toplevel("game.log", "熟語落下")
        if main_window is None:
            raise Failure("the main window never sent its title 熟語落下")
        if 'set_app_id("org.example.jukugorakka")' not in main_window:
            raise Failure("the main window never named its desktop entry: %s" % main_window)
        if not fixed_size(main_window):
            raise Failure("the main window's size is not fixed: %s" % main_window)
        end(game, "game.log")

        # A saved game at stage 1: the resume question is a modal box of the main window.
        record = bytearray(248)
        record[176] = 1
        with open(os.path.join(folder, "data", "record1.dat"), "wb") as f:
            f.write(record)
        game = start("game-resume.log")
        expect_fixed_child("game-resume.log", "確認", "resume-question.png", "the question is no fixed-size box",
                           timeout=60, every=0.5)
        end(game, "game-resume.log")
        game = None

        # The notebook of missed idioms. Without a pointer or keyboard on the headless
        # compositor, its menu item is chosen through the accessibility bus.
        os.remove(os.path.join(folder, "data", "record1.dat"))
        with accessibility_bus():
            env.update(DBUS_SESSION_BUS_ADDRESS=os.environ["DBUS_SESSION_BUS_ADDRESS"],
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
            game = start("game-notebook.log")
            wait_for("the title screen in a screenshot", titled, timeout=60, every=0.5)
            press("まちがえた熟語(M)")
            expect_fixed_child("game-notebook.log", "まちがえた熟語", "notebook.png",
                               "the notebook is no fixed-size window", timeout=30, every=0.2)
            end(game, "game-notebook.log")
            game = None

        print("ok   the title on Wayland as on X11; desktop entry, titles and fixed sizes sent; the resume box; "
              "the notebook's window; clean ends")
    except Failure as e:
        failed = True
        print("FAIL %s\n%s" % (e, weston_state()))
        for name in os.listdir(shots):
            shutil.copy(os.path.join(shots, name), out)
    finally:
        if game is not None and game.poll() is None:
            game.kill()
            game.wait()
        weston.terminate()
        try:
            weston.wait(timeout=20)
        except subprocess.TimeoutExpired:
            weston.kill()
            weston.wait()
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
