#!/usr/bin/env python3
"""End-to-end: the built game in a real X server, driven like a player with xdotool.

It observes the game only from outside: its windows, screenshots at known pixels and
the files it writes. Every wait is on something observable, with a time limit. The
screenshots of a failed run are kept in the output folder.

Usage: e2e_test.py GAME E2E_TWIN OUTPUT_DIR
"""
import collections
import os
import shutil
import struct
import sys
import tempfile
import time

from window_driver import (NAVY, Failure, Game, Screen, XServer, accessibility_bus, accessible, board_crop, board_left,
                           checked, close_request, expect, falling_block, keep_screenshot, play_and_save, program_folder,
                           read_record, run, run_scenarios, save_and_quit, settled, start_question, title_screen,
                           verdict, wait_for)

# The built game, its test twin whose first draw is the pool's last entry, and the
# folder for logs and screenshots.
Build = collections.namedtuple("Build", "game twin out")


def scenario_play_save_resume(build):
    folder = program_folder(build.game)
    with Game(folder, build.out) as game:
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

    # A new start offers the resume; Yes and a click continue the saved question.
    with Game(folder, build.out) as game:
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
    shutil.rmtree(folder)


def scenario_added_question(build):
    folder = program_folder(build.game, "以心伝心\r\n心と心が通じ合うこと\r\nいしんでんしん\r\n", exe=build.twin)
    play_and_save(Game(folder, build.out))
    _, rec = read_record(folder)
    expect(rec["QNo"] == 150, "the added question was not the one in play: %s" % rec)
    with open(os.path.join(folder, "data", "TuikaMondai.ini"), "rb") as f:
        ini = f.read().decode("cp932")
    for line in ("[TuikaMondai]", "Jukugo=以心伝心", "Imi=心と心が通じ合うこと", "Yomi=いしんでんしん"):
        expect(line in ini.splitlines(), "the INI file lacks %r:\n%s" % (line, ini))
    shutil.rmtree(folder)


def scenario_size_limit(build):
    """A file-size limit fails a save like a full disk: no signal ends the game."""
    folder = program_folder(build.game)
    old = bytearray(248)
    struct.pack_into("<ii", old, 196, 1500, 1600)  # best scores, stage 0: nothing to resume
    record = os.path.join(folder, "data", "record1.dat")
    with open(record, "wb") as f:
        f.write(old)
    # prlimit executes the game in its own process, so the process is the game's.
    with Game(folder, build.out, wrapper=("prlimit", "--fsize=200", "--")) as game:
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
        expect("record1.dat" in left and not [n for n in left if ".jukugo-tmp-" in n], "files left: %r" % left)
    shutil.rmtree(folder)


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


def scenario_added_question_from_a_linux_editor(build):
    """A UTF-8 file as a Linux editor writes it, its question holding 鷗, which CP932
    lacks: drawn, its meaning shown, saved mid-fall, the program closed and resumed; the
    blocks and the meaning show the same characters as before the save."""
    folder = program_folder(build.game, "鷗鷺忘機\n鷗と親しむように、世俗を忘れて暮らすこと\nおうろぼうき\n",
                            as_linux_editor=True, exe=build.twin)
    with Game(folder, build.out) as game:
        game.move(400, 300)
        title_screen(game)
        start_question(game)
        game.key("space")
        before = hinted_question(game)
        save_and_quit(game)
    _, rec = read_record(folder)
    expect(rec["QNo"] == 150 and rec["QuestionActive"] == 1, "the added question was not saved in play: %s" % rec)

    with Game(folder, build.out) as game:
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
    with open(os.path.join(folder, "data", "TuikaMondai.ini"), "rb") as f:
        raw = f.read()
    ini = raw[3:].decode("utf-8") if raw.startswith(b"\xef\xbb\xbf") else raw.decode("cp932", "replace")
    for line in ("Jukugo=鷗鷺忘機", "Imi=鷗と親しむように、世俗を忘れて暮らすこと", "Yomi=おうろぼうき"):
        expect(line in ini.splitlines(), "the INI file lacks %r:\n%s" % (line, ini))
    shutil.rmtree(folder)


def scenario_close_request_waits_for_the_save_question(build):
    """The title bar's close button while the save question is open does nothing, whether
    Esc or the close button asked it: the question stays until answered, and its answer
    saves."""
    for asked_by in ("Esc", "the close button"):
        folder = program_folder(build.game)
        with Game(folder, build.out) as game:
            game.move(400, 300)
            title_screen(game)
            start_question(game)
            if asked_by == "Esc":
                game.key("Escape")
            else:
                close_request(game.wid)
            wait_for("the save question", lambda: game.box("^確認$"))
            for _ in range(3):
                close_request(game.wid)
            time.sleep(1)
            expect(not game.exited(), "asked by %s, the program ended with the question unanswered" % asked_by)
            expect(game.box("^確認$"), "asked by %s, the save question went away unanswered" % asked_by)
            game.key("Return")
            wait_for("the saved note", lambda: game.box("^熟語落下$"))
            game.key("Return")
            wait_for("the program to exit", game.exited)
        _, rec = read_record(folder)
        expect(rec["UsedCount"] == 1 and rec["QuestionActive"], "asked by %s, the game in play was not saved: %s" % (asked_by, rec))
        shutil.rmtree(folder)


def scenario_a_late_cannot_open_notice_waits_for_the_pause(build):
    """An opener that fails seconds after 問題の追加, once a question has started: no box
    comes while the stage is played; it comes at the pause."""
    folder = program_folder(build.game)
    opener_dir = tempfile.mkdtemp(prefix="jukugo-opener-")
    started, release, gave_up = (os.path.join(opener_dir, n) for n in ("started", "release", "gave-up"))
    # The opener gives up once the test says the question has started (or after 30 s).
    with open(os.path.join(opener_dir, "xdg-open"), "w") as f:
        f.write("#!/bin/sh\ntouch '%s'\nn=0\nwhile [ ! -e '%s' ] && [ $n -lt 600 ]; do sleep 0.05; n=$((n+1)); done\n"
                "touch '%s'\nexit 4\n" % (started, release, gave_up))
    os.chmod(os.path.join(opener_dir, "xdg-open"), 0o755)
    path = os.environ["PATH"]
    os.environ["PATH"] = opener_dir + ":" + path
    try:
        game = Game(folder, build.out)
    finally:
        os.environ["PATH"] = path
    with game:
        game.move(400, 300)
        title_screen(game)
        game.choose(["alt+a"], lambda: os.path.exists(started))
        start_question(game)
        open(release, "w").close()
        wait_for("the opener to give up", lambda: os.path.exists(gave_up))
        settled(game)  # the block has landed or crumbled
        expect(not game.box("^熟語落下$"), "the notice came while the stage was played")
        notice = None
        for _ in range(10):  # a pause is taken only once no block falls
            game.click(3, 400, 300)
            try:
                notice = wait_for("the notice at the pause", lambda: game.box("^熟語落下$"), timeout=1)
                break
            except Failure:
                pass
        expect(notice, "no notice at the pause")
        run("xdotool", "windowfocus", "--sync", notice, check=False)
        game.key("Return")
        wait_for("the notice to close", lambda: not game.box("^熟語落下$"))
    shutil.rmtree(folder)
    shutil.rmtree(opener_dir)


def notebook_groups(folder):
    """The (idiom, meaning, reading) groups of the notebook file, after its 15-line header;
    None while there is no such file."""
    path = os.path.join(folder, "data", "まちがえた熟語.txt")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")[15:-1]
    return [tuple(lines[k:k + 3]) for k in range(0, len(lines) - len(lines) % 3, 3)]


def scenario_missed_idiom_notebook(build):
    """A block let fall beside the board on purpose is noted; the notebook's window, opened
    from the menu by its access keys, shows the idiom to a screen reader and on screen;
    覚えた, once its question is answered はい, takes it out of the file; Esc closes the
    window."""
    folder = program_folder(build.game, "一期一会\r\n一生に一度だけの機会\r\nいちごいちえ\r\n", exe=build.twin)
    with accessibility_bus(), Game(folder, build.out) as game:
        game.move(400, 300)
        title_screen(game)
        block = start_question(game)
        # The board as far from the block as the window allows.
        game.move(60 if block["left"] >= 382 else 700, 300)
        noted = wait_for("the miss in the notebook", lambda: notebook_groups(folder), timeout=30)
        expect(noted == [("一期一会", "一生に一度だけの機会", "いちごいちえ")], "the notebook holds %r" % noted)

        game.click(3, 400, 300)  # the pause, which lets the menu item be chosen
        wait_for("the menu to come back", lambda: game.menu_enabled(78, 150))
        window = game.choose(["alt+g", "m"], lambda: game.box("^まちがえた熟語$"))

        def entry():
            for a in accessible():
                if a.role == "list item" and a.name.startswith("一期一会"):
                    return a
            return None
        item = wait_for("the idiom as a screen reader finds it", entry)
        expect("いちごいちえ" in item.name and "一生に一度だけの機会" in item.name, "the entry reads %r" % item.name)
        # On screen: the idiom's white ink on the list, where the entry is.
        shot = Screen((0, 0))
        white = sum(1 for y in range(item.y, item.y + item.height) for x in range(item.x, item.x + item.width // 2)
                    if min(shot.at(x, y)) > 200)
        expect(white > 150, "the idiom is not drawn in its entry (%d white pixels)" % white)
        keep_screenshot(build.out, "notebook-window")

        remembered = [a for a in accessible() if a.role == "push button" and a.name == "覚えた"]
        expect(len(remembered) == 1, "no 覚えた button: %r" % remembered)
        b = remembered[0]
        game.click(1, b.x + b.width // 2 - game.x, b.y + b.height // 2 - game.y - game.menu)
        wait_for("the question before 覚えた", lambda: game.box("^確認$"))
        expect(notebook_groups(folder) == [("一期一会", "一生に一度だけの機会", "いちごいちえ")],
               "the idiom left the file before the question was answered")
        yes = wait_for("the question's はい", lambda: [a for a in accessible()
                                                      if a.role == "push button" and a.name == "はい"])
        y = yes[0]
        game.click(1, y.x + y.width // 2 - game.x, y.y + y.height // 2 - game.y - game.menu)
        wait_for("the idiom out of the file", lambda: notebook_groups(folder) == [])
        wait_for("the window to say the notebook is empty",
                 lambda: any(a.name.startswith("まちがえた熟語はまだありません。") for a in accessible()))

        game.key("Escape")
        wait_for("the window to close", lambda: game.box("^まちがえた熟語$") is None)
        expect(window != game.wid and not game.exited(), "the game went with the window")
        game.key("Escape")
        wait_for("the save question", lambda: game.box("^確認$"))
        game.key("Tab")
        game.key("space")
        wait_for("the program to exit", game.exited)
    shutil.rmtree(folder)


def progress_record(folder):
    """The progress record's lines by idiom, each a dict of its columns by name; None while
    there is no such file."""
    path = os.path.join(folder, "data", "学習記録.tsv")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    names = lines[0].split("\t")
    expect(names == ["熟語", "読み", "出題", "正解", "まちがい", "連続正解", "段階", "次の復習", "最後"],
           "the record's column names are %r" % names)
    rows = [dict(zip(names, line.split("\t"))) for line in lines[1:] if line]
    return {row["熟語"]: row for row in rows}


def asked_counts(folder):
    """How often each idiom of the record has been asked."""
    return {idiom: int(row["出題"]) for idiom, row in (progress_record(folder) or {}).items()}


def miss_a_question(game, folder):
    """Starts the next question and lets its block fall beside the board; the idiom asked,
    read from the progress record once the verdict has been written into it."""
    before = asked_counts(folder)
    block = start_question(game)
    game.move(60 if block["left"] >= 382 else 700, 300)
    after = wait_for("the verdict in the progress record", lambda: (lambda a: a if a != before else None)(
        asked_counts(folder)), timeout=30)
    changed = [idiom for idiom in after if after[idiom] != before.get(idiom, 0)]
    expect(len(changed) == 1, "one question changed the record: %r" % changed)
    return changed[0]


def day_bar(game, window):
    """Today's bar of the learning window's chart, as a player sees it: the four misses of
    the scenario in the wrong answers' orange at the chart's right end, and no right ones."""
    def find():
        # The chart, not its title, which has the same name.
        named = [a for a in accessible() if a.name == "この30日の答え" and a.role != "label" and a.width > 0]
        return max(named, key=lambda a: a.height) if named else None
    chart = wait_for("the chart as a screen reader finds it", find)
    time.sleep(0.3)  # the window's first paint
    shot = Screen((0, 0))
    # The last thirtieth of the chart's width holds today's bar.
    left = chart.x + chart.width - chart.width // 30 - 4
    orange = blue = 0
    for y in range(chart.y, chart.y + chart.height):
        for x in range(left, chart.x + chart.width):
            r, g, b = shot.at(x, y)
            orange += abs(r - 255) < 30 and abs(g - 150) < 30 and b < 80
            blue += abs(r - 86) < 30 and abs(g - 180) < 30 and abs(b - 233) < 30
    expect(orange > 40, "today's bar shows no wrong answers (%d orange pixels in %r)" % (orange, chart))
    expect(blue == 0, "today's bar shows right answers (%d blue pixels)" % blue)


def scenario_review_game(build):
    """Two questions missed come back as the next two once 復習 is checked, as the progress
    record's counts show; 学習の記録 shows the day's answers; and the next run, 復習 still
    checked, asks one of them first."""
    folder = program_folder(build.game, "一期一会\r\n一生に一度だけの機会\r\nいちごいちえ\r\n", exe=build.twin)
    with accessibility_bus(), Game(folder, build.out) as game:
        game.move(400, 300)
        title_screen(game)
        missed = {miss_a_question(game, folder), miss_a_question(game, folder)}
        expect(len(missed) == 2, "two idioms missed: %r" % missed)
        record = progress_record(folder)
        for idiom in missed:
            row = record[idiom]
            expect((row["まちがい"], row["段階"]) == ("1", "1") and row["次の復習"] == row["最後"],
                   "%s is not due today at the first step: %r" % (idiom, row))

        game.click(3, 400, 300)  # the pause, which lets the menu be used
        wait_for("the menu to come back", lambda: game.menu_enabled(78, 150))
        expect(checked("復習(R)") is False, "復習 starts unchecked")
        game.choose(["alt+g", "r"], lambda: checked("復習(R)"))
        game.click(1, 400, 300)  # back from the pause, between questions
        # Missed again, each stays due today: both questions come from the two.
        reviewed = set()
        for k in range(2):
            asked = miss_a_question(game, folder)
            expect(asked in missed, "review question %d asked %s, not one of %r" % (k + 1, asked, missed))
            reviewed.add(asked)
        expect(set(progress_record(folder)) == missed, "only the two idioms were asked: %r" % progress_record(folder))
        # Our line over the questions ends the day's list of two, both missed at first; or,
        # when the first was asked again (both are due at once), says it comes back at once.
        line = next((a.description for a in accessible() if a.name == "復習"), None)
        expected = "今日の復習おわり　2語中0語正解" if reviewed == missed else "もう一度"
        expect(line == expected, "the review line reads %r, not %r" % (line, expected))
        keep_screenshot(build.out, "review-game")

        game.click(3, 400, 300)
        wait_for("the menu to come back", lambda: game.menu_enabled(78, 150))
        window = game.choose(["alt+g", "l"], lambda: game.box("^学習の記録$"))
        day_bar(game, window)
        keep_screenshot(build.out, "progress-window")
        game.key("Escape")
        wait_for("the window to close", lambda: game.box("^学習の記録$") is None)
        expect(not game.exited(), "the game went with the window")

    # The next run remembers 復習: a due idiom is asked without checking it again.
    with accessibility_bus(), Game(folder, build.out) as game:
        game.move(400, 300)
        title_screen(game)
        expect(checked("復習(R)") is True, "復習 is checked as the run before left it")
        asked = miss_a_question(game, folder)
        expect(asked in missed, "the next run's first question %s is not one of %r" % (asked, missed))
    shutil.rmtree(folder)


def pack_idioms(folder):
    """The idioms of the dictionary pack beside the game, after its 15-line header."""
    with open(os.path.join(folder, "data", "辞書の四字熟語.txt"), encoding="utf-8") as f:
        lines = f.read().split("\n")[15:]
    return set(lines[k] for k in range(0, len(lines) - 2, 3))


def scenario_dictionary_pack(build):
    """辞書の四字熟語, checked from the menu by its access key, puts the dictionary's
    idioms into the draw: within a few questions one of them is asked, comes down and its
    answer is in the progress record; the choice is in 設定.ini, and the next run starts
    with it checked."""
    folder = program_folder(build.game)
    pack = pack_idioms(folder)
    expect(len(pack) >= 3000, "the pack beside the game holds %d idioms" % len(pack))
    with accessibility_bus(), Game(folder, build.out) as game:
        game.move(400, 300)
        title_screen(game)
        expect(checked("辞書の四字熟語(J)") is False, "辞書の四字熟語 starts unchecked")
        game.choose(["alt+g", "j"], lambda: checked("辞書の四字熟語(J)"))
        asked = []
        # Some 95 in a hundred questions of the pool are the pack's.
        while len(asked) < 5 and not pack.intersection(asked):
            asked.append(miss_a_question(game, folder))
        expect(pack.intersection(asked), "no idiom of the pack in %r" % asked)
        keep_screenshot(build.out, "dictionary-pack")
    with open(os.path.join(folder, "data", "設定.ini"), encoding="utf-8") as f:
        expect("Dictionary=1" in f.read().splitlines(), "設定.ini does not keep the choice")
    with accessibility_bus(), Game(folder, build.out) as game:
        game.move(400, 300)
        title_screen(game)
        expect(checked("辞書の四字熟語(J)") is True, "辞書の四字熟語 is checked as the run before left it")
    shutil.rmtree(folder)


def scenario_an_abrupt_end_finishes_the_note_in_flight(build):
    """SIGTERM, SIGINT, SIGHUP or the X server going away in the middle of writing a miss
    into the notebook: the game finishes the write (it takes a moment) and ends as the
    signal or the lost display would end it, leaving the note whole and no temporary."""
    import signal
    endings = [("SIGTERM", signal.SIGTERM), ("SIGINT", signal.SIGINT), ("SIGHUP", signal.SIGHUP),
               ("the display gone", None)]
    for name, number in endings:
        folder = program_folder(build.game, "一期一会\r\n一生に一度だけの機会\r\nいちごいちえ\r\n", exe=build.twin)
        marker = os.path.join(folder, "writing")
        display = os.environ["DISPLAY"]
        nested = None
        if number is None:
            # A server of its own to lose, driven through for the whole run.
            nested_out = os.path.join(build.out, "display-gone")
            os.makedirs(nested_out, exist_ok=True)
            nested = XServer(nested_out)
            os.environ["DISPLAY"] = nested.display
        try:
            game = game_with(folder, build.out, "JUKUGO_E2E_SLOW_WRITES", marker)
            with game:
                miss_the_first_question(game)
                wait_for("the miss being written", lambda: os.path.exists(marker), timeout=30)
                if number is None:
                    nested.stop()
                else:
                    game.proc.send_signal(number)
                wait_for("the program to end", game.exited, timeout=15)
                code = game.proc.returncode
                expect(code == (-number if number else 1), "%s: the program ended with %s" % (name, code))
        finally:
            os.environ["DISPLAY"] = display
            if nested:
                nested.stop()
        noted = notebook_groups(folder)
        expect(noted == [("一期一会", "一生に一度だけの機会", "いちごいちえ")], "%s: the notebook holds %r" % (name, noted))
        left = [n for n in os.listdir(os.path.join(folder, "data")) if ".jukugo-tmp-" in n]
        expect(not left, "%s: temporaries left behind: %r" % (name, left))
        shutil.rmtree(folder)


def game_with(folder, out, variable, value):
    """The game started with one variable of the test twin set, for it alone."""
    os.environ[variable] = value
    try:
        return Game(folder, out)
    finally:
        del os.environ[variable]


def miss_the_first_question(game):
    """From the title to the first question, with the board moved away from the falling
    block so that it misses."""
    game.move(400, 300)
    title_screen(game)
    block = start_question(game)
    game.move(60 if block["left"] >= 382 else 700, 300)


def day_log(folder):
    """The day log's lines as (day, right, wrong); None while there is no such file."""
    path = os.path.join(folder, "data", "日ごとの記録.tsv")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    expect(lines[0] == "日付\t正解\tまちがい", "the day log's column names are %r" % lines[0])
    return [tuple(line.split("\t")) for line in lines[1:] if line]


def scenario_a_signal_at_a_verdict_writes_it_first(build):
    """SIGTERM at the very moment a miss is judged, a tenth of a second before its files
    are due to be written: the game writes the learning record, the day log and the
    notebook before it ends as the signal ends it."""
    import signal
    folder = program_folder(build.game, "一期一会\r\n一生に一度だけの機会\r\nいちごいちえ\r\n", exe=build.twin)
    game = game_with(folder, build.out, "JUKUGO_E2E_SIGNAL_AT_VERDICT", str(int(signal.SIGTERM)))
    with game:
        miss_the_first_question(game)
        wait_for("the program to end at the verdict", game.exited, timeout=30)
        expect(game.proc.returncode == -signal.SIGTERM, "the program ended with %s" % game.proc.returncode)
    row = (progress_record(folder) or {}).get("一期一会")
    expect(row and (row["出題"], row["正解"], row["まちがい"]) == ("1", "0", "1"),
           "the learning record holds %r" % progress_record(folder))
    days = day_log(folder)
    expect(days == [(row["最後"], "0", "1")], "the day log holds %r" % days)
    noted = notebook_groups(folder)
    expect(noted == [("一期一会", "一生に一度だけの機会", "いちごいちえ")], "the notebook holds %r" % noted)
    shutil.rmtree(folder)


def scenario_a_closed_error_stream_costs_lines_not_the_game(build):
    """Standard error a pipe whose reader has gone, as a launcher that stopped reading
    leaves it, and the title picture missing from data/, so that the title's end writes a
    line there: the game plays on, and a save and a close work as ever."""
    folder = program_folder(build.game)
    os.remove(os.path.join(folder, "data", "Title.bmp"))
    read_end, write_end = os.pipe()
    os.close(read_end)
    try:
        game = Game(folder, build.out, stderr=write_end)
    finally:
        os.close(write_end)
    with game:
        game.move(400, 300)
        title_screen(game)
        expect(not game.exited(), "the program ended at the title's end (%s)" % game.proc.returncode)
        start_question(game)
        save_and_quit(game)
        expect(game.proc.returncode == 0, "the program ended with %s" % game.proc.returncode)
    _, rec = read_record(folder)
    expect(rec["QuestionActive"] == 1 and rec["UsedCount"] == 1, "the game in play was not saved: %s" % rec)
    shutil.rmtree(folder)


def scenario_keyboard_alone(build):
    """A whole question without the mouse: Enter starts it, → moves the board while held,
    the verdict's meaning reaches a screen reader, P pauses the stage clock and Enter goes
    on; the About window opens its link with Tab and Enter and closes with Esc."""
    folder = program_folder(build.game, "一期一会\r\n一生に一度だけの機会\r\nいちごいちえ\r\n", exe=build.twin)
    opener_dir = tempfile.mkdtemp(prefix="jukugo-opener-")
    opened = os.path.join(opener_dir, "opened")
    with open(os.path.join(opener_dir, "xdg-open"), "w") as f:
        f.write("#!/bin/sh\necho \"$1\" > '%s'\n" % opened)
    os.chmod(os.path.join(opener_dir, "xdg-open"), 0o755)
    with accessibility_bus():
        path = os.environ["PATH"]
        os.environ["PATH"] = opener_dir + ":" + path
        try:
            game = Game(folder, build.out)
        finally:
            os.environ["PATH"] = path
        with game:
            keyboard_alone(game, opened)
    shutil.rmtree(folder)
    shutil.rmtree(opener_dir)


def keyboard_alone(game, opened):
    """The keyboard scenario's play, in its game."""
    title_screen(game)
    run("xdotool", "windowfocus", "--sync", game.wid, check=False)
    game.key("Return")
    wait_for("a block at the top", lambda: falling_block(game.screen()))
    before = board_left(game.screen())
    run("xdotool", "keydown", "Right")
    try:
        wait_for("the board to move right", lambda: (board_left(game.screen()) or 0) > before + 40, timeout=5)
    finally:
        run("xdotool", "keyup", "Right")
    def read(name):
        for a in accessible():
            if a.name == name:
                return a.description
        return None
    # The question's end, as a screen reader hears it: the idiom with its meaning.
    # The meaning is hidden, and reads as empty, until the verdict shows it; the idiom's
    # own label shows only after a wrong answer.
    wait_for("the meaning as a screen reader reads it", lambda: read("意味") == "一生に一度だけの機会", timeout=30)
    expect(read("正解の熟語") in ("", "一期一会"), "the idiom reads %r" % read("正解の熟語"))

    game.key("p")  # the pause: the stage clock stands
    wait_for("the menu to come back", lambda: game.menu_enabled(78, 150))
    paused = read("残り時間")
    time.sleep(1.2)  # more than a second of the clock, which must not tick
    expect(read("残り時間") == paused, "the clock ran on through the pause: %r, then %r" % (paused, read("残り時間")))
    game.key("Return")
    wait_for("the next question", lambda: falling_block(game.screen()))
    wait_for("the clock to run again", lambda: read("残り時間") != paused, timeout=5)
    wait_for("its end", lambda: read("意味") not in ("", None), timeout=30)

    game.key("p")
    wait_for("the menu to come back", lambda: game.menu_enabled(78, 150))
    about = game.choose(["alt+h", "v"], lambda: game.box("バージョン情報"))
    run("xdotool", "windowfocus", "--sync", about, check=False)
    game.key("Tab")
    game.key("Return")  # the link, reached by Tab, is opened
    wait_for("the web address handed to the opener", lambda: os.path.exists(opened))
    game.key("Escape")
    wait_for("the About window to close", lambda: game.box("バージョン情報") is None)
    expect(not game.exited(), "Esc closed the game with the About window")


def main(argv):
    build = Build(*argv[1:4])
    return run_scenarios(build.out, (scenario_play_save_resume, scenario_added_question, scenario_size_limit,
                                     scenario_added_question_from_a_linux_editor,
                                     scenario_close_request_waits_for_the_save_question,
                                     scenario_a_late_cannot_open_notice_waits_for_the_pause,
                                     scenario_missed_idiom_notebook, scenario_review_game,
                                     scenario_dictionary_pack,
                                     scenario_an_abrupt_end_finishes_the_note_in_flight,
                                     scenario_a_signal_at_a_verdict_writes_it_first,
                                     scenario_a_closed_error_stream_costs_lines_not_the_game,
                                     scenario_keyboard_alone), build)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
