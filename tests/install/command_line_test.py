#!/usr/bin/env python3
"""The built program's command line, run without any display: --help and --version
answer on standard output and exit 0 without opening a window; Qt's standard options
go to Qt, and the game starts with them (on Qt's offscreen platform, which needs no
display); anything else is refused with one line on standard error and exit status 2;
with no argument the game still goes on to open its window (which, with no display, Qt
cannot).

--version must tell the version the changelog and the manual page carry.

Usage: command_line_test.py GAME SOURCE_DIR
"""
import collections
import os
import re
import resource
import signal
import subprocess
import sys
import tempfile

Row = collections.namedtuple("Row", "what args status out err", defaults=(None, None))


def one_line_naming(argument):
    def check(err):
        return err.count("\n") == 1 and err.endswith("\n") and argument in err and "--help" in err
    return check


def project_version(source):
    """The version at the top of the changelog, checked against the manual page's."""
    with open(os.path.join(source, "packaging", "changelog"), encoding="utf-8") as f:
        version = re.match(r"jukugo-rakka \(([^)]+)\)", f.readline()).group(1)
    with open(os.path.join(source, "packaging", "jukugo-rakka.6"), encoding="utf-8") as f:
        title = f.readline()
    if '"jukugo-rakka %s"' % version not in title:
        raise SystemExit("FAIL the manual page's title line names another version than the changelog's %s:\n%s"
                         % (version, title))
    return version


def help_says_it_all(out):
    # The options, every key the game has, and both places of the player's files.
    wanted = ["使い方: jukugo-rakka", "--help", "--version", "左クリック", "右クリック", "中央ボタン", "Space",
              "Esc", "ゲームと同じ", "$XDG_DATA_HOME/org.example.jukugorakka/",
              "~/.local/share/org.example.jukugorakka/"]
    return all(w in out for w in wanted)


def nothing(text):
    return text == ""


def rows(version):
    refused = dict(status=2, out=nothing)
    return [
        Row("--help prints the usage", ["--help"], 0, help_says_it_all, nothing),
        Row("--version prints the name and the project's version", ["--version"], 0,
            lambda out: out == "熟語落下 (jukugo-rakka) %s\n" % version, nothing),
        Row("an unknown option is refused", ["--verbose"], err=one_line_naming("--verbose"), **refused),
        Row("a short option is no alias of --help", ["-h"], err=one_line_naming("-h"), **refused),
        Row("a stray argument is refused", ["追加問題.txt"], err=one_line_naming("追加問題.txt"), **refused),
        Row("an empty argument is refused", [""], err=one_line_naming("「」"), **refused),
        Row("--help takes nothing after it", ["--help", "extra"], err=one_line_naming("extra"), **refused),
        Row("the two options do not go together", ["--version", "--help"], err=one_line_naming("--help"),
            **refused),
        Row("a Qt option without its value is refused", ["-platform"], err=one_line_naming("-platform"), **refused),
        Row("a Qt option Qt reads with a space is refused with '='", ["-platform=offscreen"],
            err=one_line_naming("-platform=offscreen"), **refused),
        Row("an X11 option of earlier Qt versions, which Qt 6 ignores, is refused", ["-bg", "red"],
            err=one_line_naming("-bg"), **refused),
        Row("Qt's options may go with --version", ["-platform", "offscreen", "--version"], 0,
            lambda out: out == "熟語落下 (jukugo-rakka) %s\n" % version, nothing),
        Row("a newline in an argument keeps the refusal to one line", ["--a\nb"],
            err=one_line_naming("--a?b"), **refused),
    ]


# Qt's standard options, each in a form Qt reads, on Qt's offscreen platform: the game
# starts with them.
QT_OPTIONS = [
    ["-style", "fusion"],
    ["-style=fusion"],
    ["--style", "fusion"],
    ["-reverse"],
    ["-qwindowgeometry", "800x600"],
    ["-qwindowtitle", "熟語落下"],
    ["-widgetcount"],
]


def no_core():
    # Qt aborts without a display; its core file is no output of the test.
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def run(game, args, env, cwd, stdout=subprocess.PIPE):
    try:
        return subprocess.run([game, *args], env=env, cwd=cwd, stdout=stdout, stderr=subprocess.PIPE,
                              timeout=60, preexec_fn=no_core)
    except subprocess.TimeoutExpired:
        return None


def main(argv):
    game, source = argv[1], argv[2]
    version = project_version(source)
    # No display of any kind: a window attempt fails instead of showing.
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    failed = 0
    with tempfile.TemporaryDirectory(prefix="jukugo-cli-") as cwd:
        def verdict(what, problem):
            nonlocal failed
            if problem:
                failed += 1
                print("FAIL %s: %s" % (what, problem))
            else:
                print("ok   %s" % what)

        for row in rows(version):
            proc = run(game, row.args, env, cwd)
            if proc is None:
                verdict(row.what, "still running after 60 s: it opened a window")
                continue
            out = proc.stdout.decode("utf-8", errors="replace")
            err = proc.stderr.decode("utf-8", errors="replace")
            problems = []
            if proc.returncode != row.status:
                problems.append("exit status %s, wanted %s" % (proc.returncode, row.status))
            if row.out and not row.out(out):
                problems.append("standard output unexpected:\n%s" % out)
            if row.err and not row.err(err):
                problems.append("standard error unexpected:\n%s" % err)
            verdict(row.what, "; ".join(problems))

        for option in QT_OPTIONS:
            what = "the game starts with Qt's %s" % " ".join(option)
            proc = subprocess.Popen([game, "-platform", "offscreen", *option], env=env, cwd=cwd,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, preexec_fn=no_core)
            try:
                # A refusal comes at once; a game that started runs until it is told to end.
                proc.wait(timeout=3)
            except subprocess.TimeoutExpired:
                proc.send_signal(signal.SIGTERM)
            try:
                out, err = proc.communicate(timeout=60)
            except subprocess.TimeoutExpired:
                proc.kill()
                out, err = proc.communicate()
            err = err.decode("utf-8", errors="replace")
            verdict(what, None if proc.returncode == -signal.SIGTERM and "使い方" not in err
                    else "exit status %s; it said:\n%s" % (proc.returncode, err))

        # Output that cannot be written is a failure a packager's script must see.
        with open("/dev/full", "wb") as full:
            proc = run(game, ["--help"], env, cwd, stdout=full)
        verdict("--help into a full disk exits with a failure",
                None if proc is not None and proc.returncode == 1 else "exit status %s" % (proc and proc.returncode))

        # The start without arguments is the game's: on to the window, which Qt cannot open here.
        proc = run(game, [], env, cwd)
        err = proc.stderr.decode("utf-8", errors="replace") if proc else ""
        verdict("without arguments the game goes on to open its window",
                None if proc is not None and proc.returncode != 0 and "display" in err
                else "exit status %s; it said:\n%s" % (proc and proc.returncode, err))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
