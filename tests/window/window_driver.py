"""Helpers for the tests that drive the built game's window from outside, as a player
would: in a private X server with xdotool, looking only at windows, screenshots at known
pixels and the files the game writes.

- waiting and failing: Failure, expect, wait_for, run;
- the X server and the output folder: x_server, server_state, empty_folder, keep_screenshot;
- a test program's scenarios, each under the same server: run_scenarios;
- what a screen reader finds and does: accessibility_bus, accessible, press;
- the game's files: copy_data, program_folder, read_record, write_bonus_question;
- sound: sound_server, Recording, heard;
- one run of the game: Game, and what a player does with it: title_screen,
  start_question, save_and_quit, play_and_save;
- what the screen shows: Screen, read_ppm, is_wood, is_red, board_left, falling_block,
  verdict, settled, board_crop.

Importing it starts nothing and reads no command line: every path it needs is passed in.
"""
import array
import collections
import contextlib
import ctypes
import os
import random
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import wave

# The exit status of a test program that skipped part of its work; its ctest entries
# name it in SKIP_RETURN_CODE, so that a skip is reported as one and never as a pass.
SKIP_EXIT = 77

CLIENT_W, CLIENT_H = 763, 505  # the game area, below the menu bar
BOARD_W, BOARD_TOP = 371, 391
NAVY = (0, 0, 128)  # the game area's background
RECORD_SIZE = 248   # bytes of data/record1.dat


class Failure(Exception):
    pass


def expect(condition, what):
    if not condition:
        raise Failure(what)


def run(*args, check=True, **kw):
    return subprocess.run(args, check=check, capture_output=True, text=True, **kw).stdout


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


class XServer:
    """A private 1024 x 768 Xvfb whose standard output and error go to a log in the
    test's output folder."""

    def __init__(self, out):
        self.log = os.path.join(out, "xvfb.log")
        if os.path.exists(self.log):
            os.remove(self.log)
        # A display number drawn at random rather than the lowest free one: a server that the
        # previous test has just stopped can still be taking down the sockets of that number.
        # Xvfb exits at once when the number is taken; once it accepts clients it writes the
        # number and then, in a second write, its newline. The pipe stays open until that
        # newline has come: a server whose second write fails stops with a fatal error.
        # Without -noreset the server resets whenever its last client leaves (a game that
        # has just ended), and the next program that connects just then is refused.
        for display in random.sample(range(100, 10000), 50):
            display_r, display_w = os.pipe()
            with open(self.log, "ab") as log:
                self.proc = subprocess.Popen(["Xvfb", ":%d" % display, "-displayfd", str(display_w),
                                              "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"],
                                             pass_fds=(display_w,), stdout=log, stderr=subprocess.STDOUT)
            os.close(display_w)
            ready = b""
            while not ready.endswith(b"\n"):
                chunk = os.read(display_r, 64)
                if not chunk:
                    break
                ready += chunk
            os.close(display_r)
            if ready.strip():
                self.display = ":" + ready.decode().strip()
                return
            self.proc.wait()
        raise Failure("no free display for Xvfb; " + self.state())

    def state(self):
        """Whether the server still runs, or how it ended, and the last lines of its log:
        what a failed start needs to explain itself."""
        code = self.proc.poll()
        with open(self.log, errors="replace") as f:
            tail = f.read().splitlines()[-10:]
        return "Xvfb %s %s; its log %s ends:\n%s" % (
            getattr(self, "display", "(no display)"),
            "is still running" if code is None else "has stopped with exit status %s" % code,
            self.log, "\n".join("  | " + line for line in tail))

    def stop(self):
        # A clean stop lets the server remove its socket and lock; a killed one leaves
        # them behind for the next server that picks the same display.
        self.proc.terminate()
        self.proc.wait()


# The server of the x_server block now running, for a failed start to report on.
current_server = None


@contextlib.contextmanager
def x_server(out):
    """A private Xvfb, logging into the output folder out, set as DISPLAY with Qt told to
    use X, for the block."""
    global current_server
    server = XServer(out)
    os.environ.update(DISPLAY=server.display, QT_QPA_PLATFORM="xcb")
    current_server = server
    try:
        yield server
    finally:
        current_server = None
        server.stop()


def server_state():
    return current_server.state() if current_server else "no private X server is running"


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def close_request(wid):
    """What a title bar's close button asks of a window: the window manager's
    WM_DELETE_WINDOW message, sent to it through the current X server."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(_XEvent)]
    x11.XFlush.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    expect(display, "no connection to the X server")
    try:
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = int(wid)
        event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        x11.XSendEvent(display, int(wid), 0, 0, ctypes.byref(event))
        x11.XFlush(display)
    finally:
        x11.XCloseDisplay(display)


@contextlib.contextmanager
def accessibility_bus():
    """A private session bus with the accessibility bus on it, for the block: a Qt program
    started inside shows its windows to screen readers, and accessible() reads them."""
    address, pid = run("dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1").split()[:2]
    saved = {name: os.environ.get(name) for name in ("DBUS_SESSION_BUS_ADDRESS", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON")}
    os.environ.update(DBUS_SESSION_BUS_ADDRESS=address, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    try:
        # Qt looks for the accessibility bus once, when the program starts; asking for its
        # address starts it now.
        run("dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply", "/org/a11y/bus",
            "org.a11y.Bus.GetAddress")
        yield
    finally:
        os.kill(int(pid), signal.SIGTERM)
        for name, value in saved.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value


Accessible = collections.namedtuple("Accessible", "depth role name x y width height description")


ACCESSIBLE_TREE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "accessible_tree.py")


def accessible(program="jukugo-rakka"):
    """Every object a screen reader finds in the program's windows, as Accessible tuples."""
    found = []
    for line in run("/usr/bin/python3", ACCESSIBLE_TREE, program, check=False).splitlines():
        depth, role, name, x, y, w, h, description = line.split("\t")
        found.append(Accessible(int(depth), role, name, int(x), int(y), int(w), int(h), description))
    return found


def checked(name, program="jukugo-rakka"):
    """Whether the program's check-mark menu item of that name is checked, as a screen
    reader finds it; None when there is no such item."""
    said = run("/usr/bin/python3", ACCESSIBLE_TREE, program, "--checked", name, check=False).strip()
    return {"checked": True, "unchecked": False}.get(said)


def press(name, program="jukugo-rakka"):
    """Carries out the first action of the program's object of that name, a menu item or a
    button, as a screen reader's user does; fails at once when there is no such object,
    naming what there is."""
    done = subprocess.run(["/usr/bin/python3", ACCESSIBLE_TREE, program, "--press", name], capture_output=True)
    if done.returncode != 0:
        names = sorted({a.name for a in accessible(program) if a.name})
        raise Failure("no accessible object named %r to press; there are: %r" % (name, names))


def empty_folder(path):
    """The output folder, made if missing and emptied of an earlier run's files."""
    os.makedirs(path, exist_ok=True)
    for name in os.listdir(path):
        entry = os.path.join(path, name)
        if os.path.isdir(entry) and not os.path.islink(entry):
            shutil.rmtree(entry)
        else:
            os.remove(entry)


def read_ppm(data):
    """Width, height and RGB bytes of a binary PPM with a maximum value of 255."""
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
    return int(fields[1]), int(fields[2]), data[pos + 1:]


class Screen:
    """One screenshot of the whole X screen, read in game-area coordinates."""

    def __init__(self, origin):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                              check=True, capture_output=True).stdout
        self.width, _, self.pixels = read_ppm(data)
        self.ox, self.oy = origin

    def at(self, x, y):
        i = 3 * ((self.oy + y) * self.width + self.ox + x)
        return tuple(self.pixels[i:i + 3])

    def save(self, path):
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (self.width, len(self.pixels) // (3 * self.width)))
            f.write(self.pixels)


def keep_screenshot(out, name):
    """Leaves what the screen shows now in the output folder, as PNG."""
    path = os.path.join(out, name + ".ppm")
    Screen((0, 0)).save(path)
    subprocess.run(["convert", path, path[:-4] + ".png"])
    os.remove(path)


def run_scenarios(out, scenarios, *args):
    """Runs each scenario(*args) in turn under one private X server, with a private
    XDG_DATA_HOME, after emptying the output folder. Prints ok, skip (a scenario that
    returns a reason skipped itself) or FAIL for each; a failure is also written to
    failures.txt, with a screenshot when the scenario kept none. Returns the exit status:
    1 when one failed, else SKIP_EXIT when one skipped, else 0."""
    empty_folder(out)
    passed = skipped = failed = 0
    with x_server(out):
        share = tempfile.mkdtemp(prefix="jukugo-share-")
        before = os.environ.get("XDG_DATA_HOME")
        os.environ["XDG_DATA_HOME"] = share
        try:
            for scenario in scenarios:
                try:
                    reason = scenario(*args)
                except Failure as e:
                    failed += 1
                    print("FAIL %s: %s" % (scenario.__name__, e))
                    with open(os.path.join(out, "failures.txt"), "a") as log:
                        log.write("%s: %s\n" % (scenario.__name__, e))
                    if not any(name.endswith(".png") for name in os.listdir(out)):
                        keep_screenshot(out, "failure-" + scenario.__name__)
                    continue
                if reason:
                    skipped += 1
                    print("skip %s: %s" % (scenario.__name__, reason))
                else:
                    passed += 1
                    print("ok   %s" % scenario.__name__)
        finally:
            # Only the folder made here goes, whatever a scenario left in the variable.
            shutil.rmtree(share)
            if before is None:
                os.environ.pop("XDG_DATA_HOME", None)
            else:
                os.environ["XDG_DATA_HOME"] = before
    print("%d passed, %d skipped, %d failed" % (passed, skipped, failed))
    return 1 if failed else SKIP_EXIT if skipped else 0


SOUND_MODULE = "jukugo-rakka-sound.so"  # the game's sound module, beside the program


def copy_data(game, folder):
    """The data folder beside the built game, into folder, without a saved game, an
    added-questions INI, or a save lock or temporary that an earlier run left there; and
    the sound module beside the game."""
    shutil.copytree(os.path.join(os.path.dirname(game), "data"), os.path.join(folder, "data"),
                    ignore=shutil.ignore_patterns("record1.dat*", "TuikaMondai.ini*", ".record1.dat.*",
                                                  ".TuikaMondai.ini.*"))
    module = os.path.join(os.path.dirname(game), SOUND_MODULE)
    if os.path.exists(module):
        shutil.copy(module, folder)


def program_folder(game, added=None, as_linux_editor=False, exe=None):
    """A copy of the built game's folder, its program exe (the game itself unless given).
    Its added questions come after a CP932 header with CR LF breaks, or, as_linux_editor,
    typed below the shipped header and saved the way a Linux editor saves: UTF-8 without
    a mark, LF breaks, a break after the last line."""
    folder = tempfile.mkdtemp(prefix="jukugo-e2e-")
    built = os.path.dirname(game)
    shutil.copy(exe or game, os.path.join(folder, "jukugo-rakka"))
    copy_data(game, folder)
    shutil.copy(os.path.join(built, "作品について.txt"), folder)
    with open(os.path.join(folder, "追加問題.txt"), "wb") as f:
        if as_linux_editor:
            with open(os.path.join(built, "追加問題.txt"), "rb") as shipped:
                f.write(shipped.read() + (added or "").encode("utf-8"))
        else:
            header = "".join("説明 %d\r\n" % i for i in range(1, 16))
            f.write((header + (added or "")).encode("cp932"))
    return folder


def read_record(folder):
    """The raw bytes of folder/data/record1.dat and its fields by name."""
    with open(os.path.join(folder, "data", "record1.dat"), "rb") as f:
        b = f.read()
    if len(b) != RECORD_SIZE:
        raise Failure("data/record1.dat has %d bytes, not %d" % (len(b), RECORD_SIZE))
    i32 = lambda o: struct.unpack_from("<i", b, o)[0]
    return b, {
        "QNo": i32(152), "UsedCount": i32(156), "SeikaiCount": i32(160), "Points": i32(168),
        "Elapsed": i32(172), "Stage": i32(176), "Slot": [i32(204 + 4 * k) for k in range(4)],
        "Interval": struct.unpack_from("<I", b, 236)[0], "QuestionActive": b[240], "Level": i32(244),
    }


def write_bonus_question(data_folder):
    """A saved game in data_folder/record1.dat, from the middle of a bonus question of
    stage 3: the first left click after the resume plays the bonus sound, and the landing
    that follows another sound."""
    b = bytearray(RECORD_SIZE)
    b[0:40] = b"\x01" * 40  # built-in questions drawn in this cycle
    struct.pack_into("<iiiiiii", b, 152, 12, 40, 30, 25, 900, 60, 3)  # QNo .. Stage
    struct.pack_into("<i", b, 184, 800)       # StageStartScore
    b[189] = 1                                # BonusTofu
    struct.pack_into("<ii", b, 196, 1500, 0)  # best scores
    struct.pack_into("<iiii", b, 204, 0, 1, -1, 2)  # the third block falls
    struct.pack_into("<iiii", b, 220, 0, 0, 2, 0)
    struct.pack_into("<I", b, 236, 27)        # the fastest frames
    b[240] = 1                                # QuestionActive
    os.makedirs(data_folder, exist_ok=True)
    with open(os.path.join(data_folder, "record1.dat"), "wb") as f:
        f.write(b)


@contextlib.contextmanager
def sound_server():
    """A private PulseAudio whose only output is a null sink named "null", set as
    PULSE_SERVER for the block. Its monitor is what a Recording hears."""
    home = tempfile.mkdtemp(prefix="jukugo-pulse-")
    socket = os.path.join(home, "native")
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=home, PULSE_RUNTIME_PATH=home)
    env.pop("PULSE_SERVER", None)
    server = subprocess.Popen(
        ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--log-target=stderr",
         "-L", "module-native-protocol-unix socket=%s auth-anonymous=1" % socket,
         "-L", "module-null-sink sink_name=null rate=44100"],
        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    old = os.environ.get("PULSE_SERVER")
    os.environ["PULSE_SERVER"] = "unix:" + socket
    try:
        wait_for("the sound server", lambda: server.poll() is not None or subprocess.run(
            ["pactl", "info"], capture_output=True).returncode == 0, timeout=20)
        if server.poll() is not None:
            raise Failure("the sound server exited at once")
        yield
    finally:
        if old is None:
            os.environ.pop("PULSE_SERVER", None)
        else:
            os.environ["PULSE_SERVER"] = old
        server.terminate()
        server.wait()
        shutil.rmtree(home, ignore_errors=True)


class Recording:
    """What the null sink of the sound_server plays, recorded from its start until
    stop(), mono, 16-bit, 44.1 kHz. The recording asks for 2 ms blocks: the server
    mixes a new sound into what its sink has already played ahead, and a monitor that
    has passed that on loses the start of the sound that was mixed in, up to a block."""

    def __init__(self):
        self.file = tempfile.NamedTemporaryFile(prefix="jukugo-heard-", suffix=".raw")
        self.proc = subprocess.Popen(["parec", "--raw", "--format=s16le", "--rate=44100", "--channels=1",
                                      "--latency-msec=2", "-d", "null.monitor"], stdout=self.file,
                                     stderr=subprocess.DEVNULL)

    def so_far(self):
        """The samples recorded until now."""
        with open(self.file.name, "rb") as f:
            data = f.read()
        samples = array.array("h")
        samples.frombytes(data[:len(data) // 2 * 2])
        return samples

    def ended_sounds(self):
        """How many sounds have been heard and followed by 200 ms of silence."""
        samples = self.so_far()
        spans = sound_spans(samples)
        return sum(1 for _, last in spans if len(samples) - last > 8820)

    def stop(self):
        """The samples recorded."""
        self.proc.terminate()
        self.proc.wait()
        samples = self.so_far()
        self.file.close()
        return samples


def sound_spans(samples, gap=6615):
    """(first, last) sample of each sound: samples above the silence of 2, apart from
    the next sound by more than gap samples (150 ms)."""
    spans, start, last = [], None, None
    for i, v in enumerate(samples):
        if abs(v) > 2:
            if start is None or i - last > gap:
                if start is not None:
                    spans.append((start, last))
                start = i
            last = i
    if start is not None:
        spans.append((start, last))
    return spans


def heard(samples, data_folder):
    """Each sound in the samples as (file name, where in the file it starts in ms, whether
    it was heard whole): the file of data_folder whose samples it repeats, or None when
    it repeats none of them."""
    files = {}
    for name in sorted(os.listdir(data_folder)):
        if name.endswith(".wav"):
            with wave.open(os.path.join(data_folder, name)) as w:
                files[name] = array.array("h", w.readframes(w.getnframes()))
    found = []
    for first, last in sound_spans(samples):
        head = samples[first:first + 256]
        match = None
        for name, own in files.items():
            # The sink plays the file's samples as they are; the recording starts at the
            # first one above the silence, so the file is searched for that stretch.
            for offset in range(0, min(len(own) - len(head), 44100)):
                if all(abs(own[offset + k] - head[k]) <= 2 for k in range(0, len(head), 5)):
                    match = (name, offset)
                    break
            if match:
                break
        if match is None:
            found.append((None, 0, False))
            continue
        name, offset = match
        own_spans = sound_spans(files[name])
        file_last = own_spans[-1][1] if own_spans else 0
        found.append((name, offset * 1000.0 / 44100, offset + (last - first) >= file_last - 220))
    return found


class Game:
    """One run of the program in folder, its output logged to a file in out (its standard
    error too, unless stderr names another file descriptor). As a context manager it stops
    the program when the block ends, keeping a screenshot in out first when the block
    failed."""

    def __init__(self, folder, out, wrapper=(), stderr=None):
        self.folder = folder
        self.out = out
        self.log = open(os.path.join(out, "game-%d.log" % int(time.time() * 1000)), "w")
        self.proc = subprocess.Popen([*wrapper, os.path.join(folder, "jukugo-rakka")], cwd="/",
                                     stdout=self.log, stderr=subprocess.STDOUT if stderr is None else stderr)
        try:
            self.wid = wait_for("the main window", lambda: self.exited() or self.main_window(), timeout=30)
            if self.exited():
                raise Failure("exited")
        except Failure:
            what = "no main window; the program %s; windows named 熟語落下: %r\nit said:\n%s\n%s" % (
                "is running" if self.proc.poll() is None else "exited with %s" % self.proc.returncode,
                run("xdotool", "search", "--name", "熟語落下", check=False), self.said(), server_state())
            self.stop(failed=True)
            raise Failure(what)
        geometry = dict(line.split("=") for line in run("xdotool", "getwindowgeometry", "--shell", self.wid).split())
        self.x, self.y = int(geometry["X"]), int(geometry["Y"])
        height = int(geometry["HEIGHT"])
        if int(geometry["WIDTH"]) != CLIENT_W:
            raise Failure("the main window is not 763 px wide")
        self.menu = height - CLIENT_H

    def said(self):
        """What the program has written to its log so far."""
        self.log.flush()
        with open(self.log.name, errors="replace") as f:
            return f.read()

    def __enter__(self):
        return self

    def __exit__(self, kind, error, trace):
        self.stop(failed=kind is not None and issubclass(kind, Failure))
        return False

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

    def choose(self, keys, done, tries=10):
        """Chooses a menu command by its access keys, with the main window focused, until
        done() gives a true value within a second of a try."""
        for _ in range(tries):
            run("xdotool", "windowfocus", "--sync", self.wid, check=False)
            run("xdotool", "key", "--clearmodifiers", *keys)
            try:
                return wait_for("the menu command %s" % " ".join(keys), done, timeout=1)
            except Failure:
                pass
        raise Failure("the menu command %s did nothing" % " ".join(keys))

    def menu_enabled(self, left, right):
        """Whether a menu-bar entry's text is drawn in full black, not greyed out."""
        s = Screen((self.x, self.y))
        darkest = min(sum(s.at(x, y)) for x in range(left, right) for y in range(2, self.menu - 2))
        return darkest < 240

    def exited(self):
        return self.proc.poll() is not None

    def stop(self, failed=False):
        if failed:
            keep_screenshot(self.out, "failure-%d" % int(time.time() * 1000))
        if not self.exited():
            self.proc.kill()
            self.proc.wait()
        self.log.close()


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


def play_and_save(game):
    """A player's shortest saved game: past the title, a question started and the window
    closed with a save while its block falls. The game is stopped whatever happens."""
    with game:
        game.move(400, 300)
        title_screen(game)
        start_question(game)
        save_and_quit(game)


def is_wood(p):
    r, g, b = p
    return r > 80 and r > g > b and r - b > 40


def is_red(p):
    return p[0] > 180 and p[1] < 90 and p[2] < 90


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


def settled(game, timeout=10):
    """A screenshot taken once two in a row are the same: every event has been drawn. A
    screen that keeps changing for `timeout` seconds fails, leaving its last picture."""
    last = game.screen()
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        time.sleep(0.05)
        now = game.screen()
        if now.pixels == last.pixels:
            return now
        last = now
    keep_screenshot(game.out, "unsettled-%d" % int(time.time() * 1000))
    raise Failure("the screen still changed after %d s" % timeout)


def board_crop(s, left):
    """The board and its resting blocks, as RGB bytes, from its left edge."""
    return bytes(v for y in range(BOARD_TOP - 8, BOARD_TOP + 50) for x in range(left, left + BOARD_W) for v in s.at(x, y))
