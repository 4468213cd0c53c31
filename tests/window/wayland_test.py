#!/usr/bin/env python3
"""The built game on Wayland: a headless Weston (pixman renderer, screenshots through its
debug protocol), the game started with QT_QPA_PLATFORM=wayland and no X display.

It checks that the title screen is drawn as on X11, at known pixels of the game area in
a screenshot; that the window tells the compositor its title, its desktop entry and one
fixed size; and that a session's end (SIGTERM) ends the game without a crash or a
protocol error. Screenshots stay in the output folder, all of them when the run fails.

Usage: wayland_test.py GAME OUTPUT_DIR
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

GAME, OUT = sys.argv[1], sys.argv[2]
CLIENT_W, CLIENT_H = 763, 505
BOARD_W, BOARD_TOP = 371, 391
NAVY = (0, 0, 128)


class Failure(Exception):
    pass


def wait_for(what, predicate, timeout=30.0, every=0.2):
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what)
        time.sleep(every)


class Shot:
    """One screenshot of the compositor's output, as RGB rows."""

    def __init__(self, png):
        self.png = png
        data = subprocess.run(["convert", png, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
        fields, pos = [], 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos + 1:]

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


def is_wood(p):
    r, g, b = p
    return r > 80 and r > g > b and r - b > 40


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


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in os.listdir(OUT):
        os.remove(os.path.join(OUT, name))
    work = tempfile.mkdtemp(prefix="jukugo-wayland-")
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    shots = os.path.join(work, "shots")
    os.mkdir(shots)
    folder = os.path.join(work, "game")
    os.mkdir(folder)
    shutil.copy(GAME, folder)
    built = os.path.dirname(GAME)
    shutil.copytree(os.path.join(built, "data"), os.path.join(folder, "data"),
                    ignore=shutil.ignore_patterns("record1.dat*", "TuikaMondai.ini*"))
    for name in ("追加問題.txt", "作品について.txt"):
        shutil.copy(os.path.join(built, name), folder)

    socket = "jukugo-%d" % os.getpid()
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(XDG_RUNTIME_DIR=runtime, XDG_DATA_HOME=os.path.join(work, "share"))
    weston_log = os.path.join(OUT, "weston.log")
    weston = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", "--use-pixman", "--width=1024", "--height=768",
         "--socket=" + socket, "--debug", "--idle-time=0", "--no-config", "--log=" + weston_log],
        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    game = None
    failed = False
    try:
        wait_for("Weston's socket", lambda: os.path.exists(os.path.join(runtime, socket)), timeout=20)
        env.update(WAYLAND_DISPLAY=socket, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client")
        game_log = os.path.join(OUT, "game.log")
        with open(game_log, "w") as log:
            game = subprocess.Popen([os.path.join(folder, "jukugo-rakka")], cwd="/", env=env,
                                    stdout=log, stderr=subprocess.STDOUT)

        def screenshot():
            before = set(os.listdir(shots))
            subprocess.run(["weston-screenshooter"], cwd=shots, env=env, capture_output=True, timeout=20)
            new = sorted(set(os.listdir(shots)) - before)
            return Shot(os.path.join(shots, new[-1])) if new else None

        def titled():
            if game.poll() is not None:
                raise Failure("the game exited with %s before its title was drawn" % game.returncode)
            shot = screenshot()
            return shot if shot and title_screen(shot) else None

        shot = wait_for("the title screen in a screenshot", titled, timeout=60, every=0.5)
        shutil.copy(shot.png, os.path.join(OUT, "title.png"))

        protocol = open(game_log, encoding="utf-8", errors="replace").read()
        for request in ('set_title("熟語落下")', 'set_app_id("org.example.jukugorakka")'):
            if request not in protocol:
                raise Failure("the window never sent xdg_toplevel." + request)
        sizes = {kind: set(re.findall(r"xdg_toplevel@\d+\.set_%s_size\((\d+), (\d+)\)" % kind, protocol))
                 for kind in ("min", "max")}
        if not sizes["min"] or sizes["min"] != sizes["max"] or ("0", "0") in sizes["max"]:
            raise Failure("the window's size is not fixed: %s" % sizes)

        game.send_signal(signal.SIGTERM)
        try:
            game.wait(timeout=20)
        except subprocess.TimeoutExpired:
            raise Failure("the game did not end on SIGTERM")
        if game.returncode != -signal.SIGTERM:
            raise Failure("the game ended with %s, not by the session's SIGTERM" % game.returncode)
        if weston.poll() is not None:
            raise Failure("Weston died while the game ran")
        output = open(game_log, encoding="utf-8", errors="replace").read()
        for trouble in ("protocol error", "connection broke", "Could not load the Qt platform plugin"):
            if trouble in output:
                raise Failure("the game reported: " + trouble)
        print("ok   the title on Wayland, as on X11; desktop entry, title and fixed size sent; clean end")
    except Failure as e:
        failed = True
        print("FAIL %s" % e)
        for name in os.listdir(shots):
            shutil.copy(os.path.join(shots, name), OUT)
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
    sys.exit(main())
