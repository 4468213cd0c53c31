#!/usr/bin/env python3
"""End-to-end: the built game in a real X server, driven like a player with xdotool.

It observes the game only from outside: its windows, screenshots at known pixels and
the files it writes. Every wait is on something observable, with a time limit. The
screenshots of a failed run are kept in the output folder.

Usage: e2e_test.py GAME E2E_TWIN OUTPUT_DIR
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

GAME, TWIN, OUT = sys.argv[1], sys.argv[2], sys.argv[3]
CLIENT_W, CLIENT_H = 763, 505
BOARD_W, BOARD_TOP = 371, 391
NAVY = (0, 0, 128)


class Failure(Exception):
    pass


def run(*args, check=True):
    return subprocess.run(args, check=check, capture_output=True, text=True).stdout


def wait_for(what, predicate, timeout=20.0, every=0.05):
    """Polls until predicate() gives a true value, which it returns."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what)
        time.sleep(every)


class Screen:
    """One screenshot of the whole X screen, read in game-area coordinates."""

    def __init__(self, origin):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                              check=True, capture_output=True).stdout
        fields, pos = [], 0
        while len(fields) < 4:  # magic, width, height, maxval, skipping comments
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        self.width = int(fields[1])
        self.pixels = data[pos + 1:]
        self.ox, self.oy = origin

    def at(self, x, y):
        i = 3 * ((self.oy + y) * self.width + self.ox + x)
        return tuple(self.pixels[i:i + 3])

    def save(self, path):
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (self.width, len(self.pixels) // (3 * self.width)))
            f.write(self.pixels)


def is_wood(p):
    r, g, b = p
    return r > 80 and r > g > b and r - b > 40


def is_red(p):
    return p[0] > 180 and p[1] < 90 and p[2] < 90


class Game:
    """One run of the program in its own copy of the program folder."""

    def __init__(self, exe, folder, wrapper=()):
        self.folder = folder
        self.log = open(os.path.join(OUT, "game-%d.log" % int(time.time() * 1000)), "w")
        self.proc = subprocess.Popen([*wrapper, os.path.join(folder, "jukugo-rakka")], cwd="/",
                                     stdout=self.log, stderr=subprocess.STDOUT)
        try:
            self.wid = wait_for("the main window", lambda: self.main_window(), timeout=30)
        except Failure:
            raise Failure("no main window; the program %s; windows named 熟語落下: %r" % (
                "is running" if self.proc.poll() is None else "exited with %s" % self.proc.returncode,
                run("xdotool", "search", "--name", "熟語落下", check=False)))
        geometry = dict(line.split("=") for line in run("xdotool", "getwindowgeometry", "--shell", self.wid).split())
        self.x, self.y = int(geometry["X"]), int(geometry["Y"])
        height = int(geometry["HEIGHT"])
        if int(geometry["WIDTH"]) != CLIENT_W:
            raise Failure("the main window is not 763 px wide")
        self.menu = height - CLIENT_H

    def main_window(self):
        for wid in run("xdotool", "search", "--onlyvisible", "--name", "^熟語落下$", check=False).split():
            if run("xdotool", "getwindowgeometry", "--shell", wid, check=False).find("WIDTH=763") >= 0:
                return wid
        return None

    def box(self, title):
        """A message box of this game, by its title; the main window is never one."""
        for wid in run("xdotool", "search", "--onlyvisible", "--name", title, check=False).split():
            if wid != self.wid:
                return wid
        return None

    def screen(self):
        return Screen((self.x, self.y + self.menu))

    def move(self, x, y):
        run("xdotool", "mousemove", str(self.x + x), str(self.y + self.menu + y))

    def click(self, button, x, y):
        self.move(x, y)
        run("xdotool", "click", str(button))

    def key(self, name):
        run("xdotool", "key", "--clearmodifiers", name)

    def menu_enabled(self, left, right):
        """Whether a menu-bar entry's text is drawn in full black, not greyed out."""
        s = Screen((self.x, self.y))
        darkest = min(sum(s.at(x, y)) for x in range(left, right) for y in range(2, self.menu - 2))
        return darkest < 240

    def exited(self):
        return self.proc.poll() is not None

    def stop(self, failed=False):
        if failed:
            keep_screenshot("failure-%d" % int(time.time() * 1000))
        if not self.exited():
            self.proc.kill()
            self.proc.wait()
        self.log.close()


def board_left(s):
    """Leftmost wood pixel of the board's front edge, below the resting blocks."""
    for x in range(CLIENT_W):
        if any(is_wood(s.at(x, y)) for y in range(BOARD_TOP + 42, BOARD_TOP + 50)):
            return x
    return None


def falling_block(s):
    """Box of the block in the air: between the status labels, above the board, nothing
    else is drawn during a fall."""
    xs, ys, yellow = [], [], 0
    for y in range(60, 330, 2):
        for x in range(120, 630):
            p = s.at(x, y)
            if p != NAVY:
                xs.append(x)
                ys.append(y)
                yellow += p[2] < 150 and p[0] > 180 and p[1] > 150
    if not xs:
        return None
    return {"left": min(xs), "top": min(ys), "bonus": yellow > len(xs) // 3}


def verdict(s):
    """'right' for ○ and 'wrong' for × in the verdict label, else None."""
    red = [(x, y) for y in range(255, 365, 2) for x in range(320, 445, 2) if is_red(s.at(x, y))]
    if len(red) < 20:
        return None
    cx = (min(x for x, _ in red) + max(x for x, _ in red)) // 2
    cy = (min(y for _, y in red) + max(y for _, y in red)) // 2
    centre = any(is_red(s.at(cx + dx, cy + dy)) for dx in range(-3, 4) for dy in range(-3, 4))
    return "wrong" if centre else "right"


def settled(game):
    """A screenshot taken once two in a row are the same: every event has been drawn."""
    last = game.screen()
    while True:
        time.sleep(0.05)
        now = game.screen()
        if now.pixels == last.pixels:
            return now
        last = now


def board_crop(s, left):
    return bytes(v for y in range(BOARD_TOP - 8, BOARD_TOP + 50) for x in range(left, left + BOARD_W) for v in s.at(x, y))


def read_record(folder):
    with open(os.path.join(folder, "data", "record1.dat"), "rb") as f:
        b = f.read()
    if len(b) != 248:
        raise Failure("data/record1.dat has %d bytes, not 248" % len(b))
    i32 = lambda o: struct.unpack_from("<i", b, o)[0]
    return b, {
        "QNo": i32(152), "UsedCount": i32(156), "SeikaiCount": i32(160), "Points": i32(168),
        "Elapsed": i32(172), "Stage": i32(176), "Slot": [i32(204 + 4 * k) for k in range(4)],
        "Interval": struct.unpack_from("<I", b, 236)[0], "QuestionActive": b[240], "Level": i32(244),
    }


def expect(condition, what):
    if not condition:
        raise Failure(what)


def program_folder(exe, added=None, as_linux_editor=False):
    """A copy of the built program. Its added questions come after a CP932 header with
    CR LF breaks, or, as_linux_editor, typed below the shipped header and saved the way
    a Linux editor saves: UTF-8 without a mark, LF breaks, a break after the last line."""
    folder = tempfile.mkdtemp(prefix="jukugo-e2e-")
    built = os.path.dirname(GAME)
    shutil.copy(exe, os.path.join(folder, "jukugo-rakka"))
    shutil.copytree(os.path.join(built, "data"), os.path.join(folder, "data"),
                    ignore=shutil.ignore_patterns("record1.dat*", "TuikaMondai.ini*"))
    shutil.copy(os.path.join(built, "作品について.txt"), folder)
    with open(os.path.join(folder, "追加問題.txt"), "wb") as f:
        if as_linux_editor:
            with open(os.path.join(built, "追加問題.txt"), "rb") as shipped:
                f.write(shipped.read() + (added or "").encode("utf-8"))
        else:
            header = "".join("説明 %d\r\n" % i for i in range(1, 16))
            f.write((header + (added or "")).encode("cp932"))
    return folder


def title_screen(game):
    """The title has ended: the board rests centred and the game menu is usable."""
    wait_for("the title screen", lambda: game.menu_enabled(8, 70) and board_left(game.screen()) in range(197, 206),
             timeout=30)


def start_question(game):
    game.click(1, 400, 300)
    return wait_for("a block at the top", lambda: falling_block(game.screen()))


def save_and_quit(game):
    game.key("Escape")
    wait_for("the save question", lambda: game.box("^確認$"))
    game.key("Return")
    wait_for("the saved note", lambda: game.box("^熟語落下$"))
    game.key("Return")
    wait_for("the program to exit", game.exited)


def scenario_play_save_resume():
    folder = program_folder(GAME)
    game = Game(GAME, folder)
    try:
        game.move(400, 300)
        title_screen(game)
        expect(game.box("^確認$") is None, "a resume was offered without a saved game")

        block = start_question(game)
        wait_for("the block to fall", lambda: (falling_block(game.screen()) or {"top": 0})["top"] >= block["top"] + 14)

        # The board follows the pointer, centred under it.
        game.move(300, 300)
        wait_for("the board under x=300", lambda: abs(board_left(game.screen()) - (300 - 185)) <= 3)
        game.move(450, 300)
        wait_for("the board under x=450", lambda: abs(board_left(game.screen()) - (450 - 185)) <= 3)

        # Catch the block between the first two resting blocks, and see it judged.
        game.move(block["left"] + 75, 300)
        result = wait_for("the verdict", lambda: verdict(game.screen()))
        points = (40 if block["bonus"] else 20) if result == "right" else 0

        # A right click between questions pauses: the board no longer follows.
        game.click(3, 450, 300)
        wait_for("the menu to come back", lambda: game.menu_enabled(78, 150))
        game.move(300, 300)
        expect(abs(board_left(settled(game)) - 265) <= 3, "the board followed the pointer after the pause")

        # A second question, saved while it falls.
        game.move(400, 300)
        start_question(game)
        shot = game.screen()
        crop = board_crop(shot, board_left(shot))
        save_and_quit(game)
        _, rec = read_record(folder)
        expect(rec["Stage"] == 1 and rec["Level"] == 0 and rec["Interval"] == 50, "stage, level or interval: %s" % rec)
        expect(rec["QuestionActive"] == 1 and sorted(rec["Slot"]) == [-1, 0, 1, 2], "the falling question: %s" % rec)
        expect(rec["Points"] == points, "points %d, played %d (%s)" % (rec["Points"], points, result))
        expect(rec["SeikaiCount"] == (1 if result == "right" else 0), "right answers: %s" % rec)
        expect(rec["UsedCount"] == 2 and rec["Elapsed"] >= 1, "draws or clock: %s" % rec)
        saved, _ = read_record(folder)
    except Failure:
        game.stop(failed=True)
        raise
    finally:
        game.stop()

    # A new start offers the resume; Yes and a click continue the saved question.
    game = Game(GAME, folder)
    try:
        game.move(400, 300)
        wait_for("the resume question", lambda: game.box("^確認$"), timeout=30)
        game.key("Return")
        title_screen(game)
        start_question(game)
        shot = game.screen()
        expect(board_crop(shot, board_left(shot)) == crop, "the board does not hold the saved question's blocks")
        # Esc and No leave without writing.
        game.key("Escape")
        wait_for("the save question", lambda: game.box("^確認$"))
        game.key("Tab")
        game.key("space")
        wait_for("the program to exit", game.exited)
        expect(read_record(folder)[0] == saved, "No wrote the record")
    except Failure:
        game.stop(failed=True)
        raise
    finally:
        game.stop()
    shutil.rmtree(folder)


def scenario_added_question():
    folder = program_folder(TWIN, "以心伝心\r\n心と心が通じ合うこと\r\nいしんでんしん\r\n")
    game = Game(TWIN, folder)
    try:
        game.move(400, 300)
        title_screen(game)
        start_question(game)
        save_and_quit(game)
    except Failure:
        game.stop(failed=True)
        raise
    finally:
        game.stop()
    _, rec = read_record(folder)
    expect(rec["QNo"] == 150, "the added question was not the one in play: %s" % rec)
    with open(os.path.join(folder, "data", "TuikaMondai.ini"), "rb") as f:
        ini = f.read().decode("cp932")
    for line in ("[TuikaMondai]", "Jukugo=以心伝心", "Imi=心と心が通じ合うこと", "Yomi=いしんでんしん"):
        expect(line in ini.splitlines(), "the INI file lacks %r:\n%s" % (line, ini))
    shutil.rmtree(folder)


def scenario_size_limit():
    """A file-size limit fails a save like a full disk: no signal ends the game."""
    folder = program_folder(GAME)
    old = bytearray(248)
    struct.pack_into("<ii", old, 196, 1500, 1600)  # best scores, stage 0: nothing to resume
    record = os.path.join(folder, "data", "record1.dat")
    with open(record, "wb") as f:
        f.write(old)
    # prlimit executes the game in its own process, so the process is the game's.
    game = Game(GAME, folder, wrapper=("prlimit", "--fsize=200", "--"))
    try:
        game.move(400, 300)
        title_screen(game)
        start_question(game)
        game.key("Escape")
        wait_for("the save question", lambda: game.box("^確認$"))
        game.key("Return")
        wait_for("the error box", lambda: game.box("^熟語落下$"))
        expect(not game.exited(), "the game ended at the save")
        game.key("Return")
        # The window is still open and unsaved: closing asks again.
        game.key("Escape")
        wait_for("the save question again", lambda: game.box("^確認$"))
        expect(not game.exited(), "the game ended after the failed save")
        with open(record, "rb") as f:
            expect(f.read() == bytes(old), "the old record was changed")
        left = sorted(os.listdir(os.path.join(folder, "data")))
        expect([n for n in left if n.startswith("record1.dat")] == ["record1.dat"], "files left: %r" % left)
    except Failure:
        game.stop(failed=True)
        raise
    finally:
        game.stop()
    shutil.rmtree(folder)


def keep_screenshot(name):
    """Leaves what the screen shows now in the output folder, as PNG."""
    path = os.path.join(OUT, name + ".ppm")
    Screen((0, 0)).save(path)
    subprocess.run(["convert", path, path[:-4] + ".png"])
    os.remove(path)


MEANING = (81, 214, 658, 266)  # the meaning label's box while a question runs
TOFU_W, TOFU_H = 40, 45         # a block on the easy level


def block_above_meaning(s):
    """Box of the falling block while it is wholly between the status labels and the
    meaning, where nothing else is drawn; None elsewhere."""
    xs, ys = [], []
    for y in range(60, MEANING[1] - 4):
        for x in range(120, 630, 2):
            if s.at(x, y) != NAVY:
                xs.append(x)
                ys.append(y)
    # Wholly inside: its top below the first row looked at, its bottom above the meaning.
    if not xs or min(ys) == 60 or min(ys) + TOFU_H > MEANING[1] - 4:
        return None
    return {"left": min(xs), "top": min(ys)}


def hinted_question(game):
    """The question in the air with its meaning shown, seen while the block is above the
    meaning: the meaning, the block in flight and the resting blocks."""
    x0, y0, x1, y1 = MEANING

    def seen():
        s = game.screen()
        b = block_above_meaning(s)
        m = bytes(v for y in range(y0, y1) for x in range(x0, x1) for v in s.at(x, y))
        shown = any(tuple(m[i:i + 3]) != NAVY for i in range(0, len(m), 3))
        return (s, b, m) if b and shown else None
    s, block, meaning = wait_for("the block above the meaning shown as the hint", seen, timeout=10, every=0)
    # A block's left edge is its first non-background column, whichever of two it is.
    left = block["left"] - 1 if s.at(block["left"] - 1, block["top"] + TOFU_H // 2) != NAVY else block["left"]
    return {
        "meaning": meaning,
        "block": bytes(v for y in range(block["top"], block["top"] + TOFU_H)
                       for x in range(left, left + TOFU_W) for v in s.at(x, y)),
        "board": board_crop(s, board_left(s)),
    }


def scenario_added_question_from_a_linux_editor():
    """A UTF-8 file as a Linux editor writes it, its question holding 鷗, which CP932
    lacks: drawn, its meaning shown, saved mid-fall, the program closed and resumed; the
    blocks and the meaning show the same characters as before the save."""
    folder = program_folder(TWIN, "鷗鷺忘機\n鷗と親しむように、世俗を忘れて暮らすこと\nおうろぼうき\n", as_linux_editor=True)
    game = Game(TWIN, folder)
    try:
        game.move(400, 300)
        title_screen(game)
        start_question(game)
        game.key("space")
        before = hinted_question(game)
        save_and_quit(game)
    except Failure:
        game.stop(failed=True)
        raise
    finally:
        game.stop()
    _, rec = read_record(folder)
    expect(rec["QNo"] == 150 and rec["QuestionActive"] == 1, "the added question was not saved in play: %s" % rec)

    game = Game(TWIN, folder)
    try:
        game.move(400, 300)
        wait_for("the resume question", lambda: game.box("^確認$"), timeout=30)
        game.key("Return")
        title_screen(game)
        game.click(1, 400, 300)
        after = hinted_question(game)
        expect(after["meaning"] == before["meaning"], "the meaning shown after the resume differs")
        expect(after["block"] == before["block"], "the falling block's character differs after the resume")
        expect(after["board"] == before["board"], "the resting blocks differ after the resume")
        game.key("Escape")
        wait_for("the save question", lambda: game.box("^確認$"))
        game.key("Tab")
        game.key("space")
        wait_for("the program to exit", game.exited)
    except Failure:
        game.stop(failed=True)
        raise
    finally:
        game.stop()
    with open(os.path.join(folder, "data", "TuikaMondai.ini"), "rb") as f:
        raw = f.read()
    ini = raw[3:].decode("utf-8") if raw.startswith(b"\xef\xbb\xbf") else raw.decode("cp932", "replace")
    for line in ("Jukugo=鷗鷺忘機", "Imi=鷗と親しむように、世俗を忘れて暮らすこと", "Yomi=おうろぼうき"):
        expect(line in ini.splitlines(), "the INI file lacks %r:\n%s" % (line, ini))
    shutil.rmtree(folder)


def keep_screenshot(name):
    """Leaves what the screen shows now in the output folder, as PNG."""
    path = os.path.join(OUT, name + ".ppm")
    Screen((0, 0)).save(path)
    subprocess.run(["convert", path, path[:-4] + ".png"])
    os.remove(path)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in os.listdir(OUT):
        os.remove(os.path.join(OUT, name))
    display_r, display_w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(display_w), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=(display_w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(display_w)
    display = os.read(display_r, 64).decode().strip()
    os.environ.update(DISPLAY=":" + display, QT_QPA_PLATFORM="xcb", XDG_DATA_HOME=tempfile.mkdtemp())
    passed = failed = 0
    try:
        for scenario in (scenario_play_save_resume, scenario_added_question, scenario_size_limit,
                         scenario_added_question_from_a_linux_editor):
            try:
                scenario()
                passed += 1
                print("ok   %s" % scenario.__name__)
            except Failure as e:
                failed += 1
                print("FAIL %s: %s" % (scenario.__name__, e))
                with open(os.path.join(OUT, "failures.txt"), "a") as log:
                    log.write("%s: %s\n" % (scenario.__name__, e))
                if not any(name.endswith(".png") for name in os.listdir(OUT)):
                    keep_screenshot("failure-" + scenario.__name__)
    finally:
        # A clean stop lets the server remove its socket and lock; a killed one leaves
        # them behind for the next server that picks the same display.
        xvfb.terminate()
        xvfb.wait()
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
