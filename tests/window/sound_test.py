#!/usr/bin/env python3
"""The game's sounds as a player hears them: the built program in a real X server,
playing into a private PulseAudio whose null sink is recorded, each recorded sound
matched against the files of data/. Driven with the window tests' helpers.

Usage: sound_test.py GAME OUTPUT_DIR
"""
import os
import shutil
import sys
import tempfile

import window_driver as driver

LANDING_SOUNDS = ("impact09.wav", "seikai.wav", "buzz02.wav")


def folder_named_in_cp932(program):
    """A copy of the program in a folder whose name is not UTF-8 (as one unzipped from a
    CP932 archive), with a saved game in the middle of a bonus question."""
    base = tempfile.mkdtemp(prefix="jukugo-sound-")
    folder = os.path.join(base, os.fsdecode(b"\x8c\xea\x97\x8e\x89\xba"))  # 語落下 in CP932
    os.mkdir(folder)
    shutil.copy(program, folder)
    driver.copy_data(program, folder)
    driver.write_bonus_question(os.path.join(folder, "data"))
    return base, folder


def resume_and_land(game):
    """Resumes the saved bonus question and starts it with a click, which plays the bonus
    sound; returns once its block has landed, which plays another."""
    game.move(400, 300)
    driver.wait_for("the resume question", lambda: game.box("^確認$"), timeout=30)
    game.key("Return")
    driver.title_screen(game)
    driver.start_question(game)
    driver.settled(game)


def in_a_folder_named_in_cp932_every_sound_plays_its_own_file_whole(program, out):
    base, folder = folder_named_in_cp932(program)
    try:
        with driver.sound_server():
            recording = driver.Recording()
            with driver.Game(folder, out) as game:
                resume_and_land(game)
                driver.wait_for("two sounds heard", lambda: recording.ended_sounds() >= 2, timeout=10)
            samples = recording.stop()
        # Kept for a look at what was heard when the test fails (raw: mono s16le, 44.1 kHz).
        with open(os.path.join(out, "heard.raw"), "wb") as f:
            f.write(samples.tobytes())
        sounds = driver.heard(samples, os.path.join(folder, "data"))
        driver.expect(len(sounds) == 2, "heard %r, not the bonus sound and a landing sound" % sounds)
        (first, first_at, first_whole), (second, second_at, second_whole) = sounds
        driver.expect(first == "bonus2.wav", "the click played %r, not the bonus sound" % first)
        driver.expect(second in LANDING_SOUNDS, "the landing played %r, not its own file" % second)
        for name, at, whole in sounds:
            driver.expect(at < 5 and whole, "%s was heard from %.0f ms of the file, to its end: %s" % (name, at, whole))
    finally:
        shutil.rmtree(base)


def without_a_sound_server_the_game_plays_on_silently_with_one_line_at_most(program, out):
    base, folder = folder_named_in_cp932(program)
    os.environ["PULSE_SERVER"] = "unix:" + os.path.join(base, "no-server-here")
    try:
        with driver.Game(folder, out) as game:
            resume_and_land(game)
            driver.expect(not game.exited(), "the game ended")
            said = [line for line in game.said().splitlines() if "XDG_RUNTIME_DIR" not in line]
        driver.expect(len(said) <= 1, "more than one line on standard error:\n" + "\n".join(said))
    finally:
        del os.environ["PULSE_SERVER"]
        shutil.rmtree(base)


def main(argv):
    program, out = argv[1], argv[2]
    return driver.run_scenarios(out, (in_a_folder_named_in_cp932_every_sound_plays_its_own_file_whole,
                                      without_a_sound_server_the_game_plays_on_silently_with_one_line_at_most),
                                program, out)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
