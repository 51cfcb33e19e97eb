# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives a program in tmux as a user would, for the real-terminal tests.

    from tmux_harness import Tmux, program

    with Tmux() as t:
        t.start([program("hourglass")], width=80, height=25)
        t.wait_for("Frequenza di accordo")
        t.send_text("40")
        t.send_keys("Enter")
        screen = t.capture()          # the pane as text, one string a row,
        screen.cells                  # and with colours, from the same capture
        t.wait_screen(check)          # until check(screen) passes, all of it
        t.resize(60, 20)
        t.signal("TERM")

Each Tmux runs its own tmux server on a private socket, without any user
configuration, and kills it at the end. Waiting is always for something to
show, with a generous timeout, never a fixed sleep; and a wait takes the
whole state that is asserted after it. A program draws a screen in pieces
that tmux may show half done, so "wait for one text, then read another part
of the screen" is a race: give wait_screen a check of everything asserted,
and read what it returns.
"""

import fcntl
import os
import re
import shlex
import shutil
import signal as signals
import subprocess
import struct
import tempfile
import termios
import time
import uuid
from dataclasses import dataclass, field

# Seconds. A test that passes never waits this long: it is only how long a
# loaded machine may take before a wait counts as failed.
DEFAULT_TIMEOUT = 60.0


def program(name):
    """The path of a built program (SUITE_BIN, as ctest sets it)."""
    bin_dir = os.environ.get("SUITE_BIN")
    if not bin_dir:
        raise RuntimeError("SUITE_BIN is not set (run the test through ctest)")
    return os.path.join(bin_dir, name)


def in_folder(folder, end_mark=False):
    """A shell_wrapper for Tmux.start: the command run in `folder`, and the
    pane kept after it ends, so that its last screen can still be read;
    with `end_mark`, "FINE <status>" follows that screen."""
    end = 'echo "FINE $?"; ' if end_mark else ""
    return f"cd {shlex.quote(folder)} && {{command}}; {end}exec sleep 1000"


@dataclass
class Cell:
    """One cell of a colour capture. Colours as tmux reports them: None for
    the default, an int 0-255 for a palette colour (0-15 the ANSI colours),
    or an (r, g, b) tuple."""

    char: str = " "
    fg: object = None
    bg: object = None
    bold: bool = False
    blink: bool = False
    reverse: bool = False
    dim: bool = False


class Screen(list):
    """The pane at one moment: its rows as text (a list of strings, one a row,
    `width` characters each) and, from the same capture, `cells`: the rows as
    Cells with their colours."""

    def __init__(self, rows, cells):
        super().__init__(rows)
        self.cells = cells

    def text(self):
        return "\n".join(self)


@dataclass
class _Pen:
    fg: object = None
    bg: object = None
    bold: bool = False
    blink: bool = False
    reverse: bool = False
    dim: bool = False
    extra: dict = field(default_factory=dict)


def _apply_sgr(pen, params):
    codes = [p for p in re.split(r"[;:]", params)] if params else ["0"]
    i = 0
    while i < len(codes):
        c = int(codes[i]) if codes[i] else 0
        if c == 0:
            pen.fg = pen.bg = None
            pen.bold = pen.blink = pen.reverse = pen.dim = False
        elif c == 1:
            pen.bold = True
        elif c == 2:
            pen.dim = True
        elif c == 22:
            pen.bold = pen.dim = False
        elif c in (5, 6):
            pen.blink = True
        elif c == 25:
            pen.blink = False
        elif c == 7:
            pen.reverse = True
        elif c == 27:
            pen.reverse = False
        elif 30 <= c <= 37:
            pen.fg = c - 30
        elif 40 <= c <= 47:
            pen.bg = c - 40
        elif 90 <= c <= 97:
            pen.fg = c - 90 + 8
        elif 100 <= c <= 107:
            pen.bg = c - 100 + 8
        elif c == 39:
            pen.fg = None
        elif c == 49:
            pen.bg = None
        elif c in (38, 48):
            kind = int(codes[i + 1]) if i + 1 < len(codes) and codes[i + 1] else 0
            if kind == 5:
                value = int(codes[i + 2])
                i += 2
            elif kind == 2:
                rest = [x for x in codes[i + 2:i + 6]]
                # 38;2;r;g;b or 38:2::r:g:b (with an empty colour space id)
                if len(rest) >= 4 and rest[0] == "":
                    rest = rest[1:]
                    i += 1
                value = tuple(int(x) for x in rest[:3])
                i += 4
            else:
                value = None
                i += 1
            if c == 38:
                pen.fg = value
            else:
                pen.bg = value
        i += 1


# The VT100 line-drawing set, as a terminal draws it between SO and SI.
LINE_DRAWING = dict(zip("`afghijklmnopqrstuvwxyz{|}~0+,-.",
                        "◆▒°±░␋┘┐┌└┼⎺⎻─⎼⎽├┤┴┬│≤≥π≠£·█→←↑↓"))


def parse_colour_capture(text, width):
    """Rows of Cells from the output of capture-pane -e. Characters of the
    line-drawing set come out as the glyphs the terminal shows for them."""
    rows = []
    pen = _Pen()
    line_drawing = False
    for line in text.split("\n"):
        row = []
        i = 0
        while i < len(line):
            ch = line[i]
            if ch in "\x0e\x0f":
                line_drawing = ch == "\x0e"
                i += 1
                continue
            if line_drawing:
                ch = LINE_DRAWING.get(ch, ch)
            if ch == "\x1b":
                m = re.match(r"\x1b\[([0-9;:]*)m", line[i:])
                if m:
                    _apply_sgr(pen, m.group(1))
                    i += m.end()
                    continue
                m = re.match(r"\x1b[()][0-9A-Za-z]", line[i:])  # charset switches
                i += m.end() if m else 1
                continue
            row.append(Cell(ch, pen.fg, pen.bg, pen.bold, pen.blink, pen.reverse, pen.dim))
            i += 1
        while len(row) < width:
            row.append(Cell(" ", pen.fg, pen.bg))
        rows.append(row)
    return rows


class Tmux:
    def __init__(self):
        self.socket = f"suite-{os.getpid()}-{uuid.uuid4().hex[:8]}"
        self.dir = tempfile.mkdtemp(prefix="tmux-harness-")
        self.config = os.path.join(self.dir, "tmux.conf")
        with open(self.config, "w") as f:
            f.write(
                "set -g default-terminal tmux-256color\n"
                "set -g status off\n"
                "set -g remain-on-exit on\n"
                "set -g escape-time 0\n"
                "set -g history-limit 2000\n"
                "set -g bell-action any\n"
                "set -g visual-bell off\n"
            )
        self.started = False
        self.width = 80
        self.height = 25

    # -- tmux itself --------------------------------------------------------

    def tmux(self, *args, check=True):
        env = dict(os.environ)
        # tmux's own client speaks UTF-8 whatever locale the program gets.
        env["LC_ALL"] = "C.UTF-8"
        env.pop("TMUX", None)
        result = subprocess.run(
            ["tmux", "-u", "-L", self.socket, "-f", self.config, *args],
            env=env, capture_output=True, text=True, encoding="utf-8", errors="replace",
            timeout=DEFAULT_TIMEOUT)
        if check and result.returncode != 0:
            raise RuntimeError(f"tmux {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        if self.started:
            self.tmux("kill-server", check=False)
            self.started = False
        shutil.rmtree(self.dir, ignore_errors=True)

    # -- starting -----------------------------------------------------------

    def start(self, command, width=80, height=25, locale="C.UTF-8", term=None, env=None,
              shell_wrapper=None):
        """Starts the command in a new pane of the given size. `command` is a
        list of arguments; `locale` sets LANG and LC_ALL ("C" for a non-UTF-8
        terminal); `term` overrides TERM; `env` adds variables. With
        `shell_wrapper`, the command runs inside that shell text, where
        {command} stands for it (to check the terminal before and after)."""
        self.width, self.height = width, height
        variables = {"LANG": locale, "LC_ALL": locale}
        if term:
            variables["TERM"] = term
        variables.update(env or {})
        line = " ".join(shlex.quote(a) for a in command)
        if shell_wrapper:
            line = shell_wrapper.format(command=line)
        exports = " ".join(f"{k}={shlex.quote(v)}" for k, v in variables.items())
        # The pane's shell sets the variables itself, so that TERM is not
        # overridden by tmux's default-terminal.
        script = f"export {exports}; {line}"
        args = ["new-session", "-d", "-s", "main", "-x", str(width), "-y", str(height)]
        self.tmux(*args, "sh", "-c", script)
        self.started = True

    # -- input --------------------------------------------------------------

    def send_keys(self, *keys):
        """tmux key names: "Up", "F1", "C-x", "Escape", "BSpace", "BTab", ..."""
        self.tmux("send-keys", "-t", "main", *keys)

    def send_text(self, text):
        """Text typed as it is (UTF-8)."""
        self.tmux("send-keys", "-t", "main", "-l", "--", text)

    def send_bytes(self, data):
        """Raw bytes, as a terminal would send them."""
        self.tmux("send-keys", "-t", "main", "-H", *[f"{b:02x}" for b in data])

    # -- output -------------------------------------------------------------

    def capture(self):
        """The visible pane as the user sees it, as a Screen: one string of
        `width` characters a row (line drawing shown as its glyphs), and the
        same capture as Cells."""
        cells = parse_colour_capture(self.capture_colours(), self.width)[: self.height]
        cells += [[Cell() for _ in range(self.width)] for _ in range(self.height - len(cells))]
        rows = ["".join(c.char for c in row).ljust(self.width) for row in cells]
        return Screen(rows, cells)

    def capture_plain(self):
        """The visible pane as tmux's plain capture gives it."""
        out = self.tmux("capture-pane", "-p", "-N", "-t", "main")
        rows = out.split("\n")[: self.height]
        rows += [""] * (self.height - len(rows))
        return [r.ljust(self.width) for r in rows]

    def capture_colours(self):
        """The visible pane with its escape sequences (capture-pane -e)."""
        return self.tmux("capture-pane", "-p", "-e", "-N", "-t", "main")

    def cells(self):
        """The visible pane as rows of Cells."""
        return self.capture().cells

    def info(self, fmt):
        """A tmux format of the pane, e.g. "#{cursor_flag}"."""
        return self.tmux("display-message", "-p", "-t", "main", fmt).strip()

    def screen_text(self):
        return self.capture().text()

    def wait_until(self, predicate, timeout=DEFAULT_TIMEOUT, what="the condition"):
        """Calls predicate() until it returns a true value, and returns that.
        An AssertionError from it counts as "not yet"; at the deadline the last
        one is given in the failure, with the pane."""
        deadline = time.monotonic() + timeout
        while True:
            failure = None
            try:
                value = predicate()
                if value:
                    return value
            except AssertionError as e:
                failure = e
            if time.monotonic() > deadline:
                reason = f"\nlast check: {failure}" if failure else ""
                raise AssertionError(f"timed out after {timeout:.0f} s waiting for {what}"
                                     f"{reason}\npane:\n{self.screen_text()}")
            time.sleep(0.02)

    def wait_screen(self, check, timeout=DEFAULT_TIMEOUT, what="the expected screen"):
        """Waits until check(screen) passes on one capture of the pane (a
        Screen), and returns that screen, so that whatever is read from it
        afterwards was there together with what was checked. check makes
        assertions: it passes when it raises no AssertionError (its value is
        not looked at)."""
        def there():
            screen = self.capture()
            check(screen)
            return screen
        return self.wait_until(there, timeout, what)

    def wait_for(self, *texts, timeout=DEFAULT_TIMEOUT):
        """Waits until every one of the texts shows on the pane, all in one
        capture; returns that Screen."""
        def found(screen):
            missing = [t for t in texts if not any(t in r for r in screen)]
            assert not missing, f"not shown: {missing}"
        return self.wait_screen(found, timeout, " and ".join(repr(t) for t in texts))

    def wait_gone(self, *texts, timeout=DEFAULT_TIMEOUT):
        """Waits until none of the texts shows on the pane; returns that Screen."""
        def gone(screen):
            left = [t for t in texts if any(t in r for r in screen)]
            assert not left, f"still shown: {left}"
        return self.wait_screen(gone, timeout, " and ".join(repr(t) for t in texts) + " to go")

    # -- the terminal's input -----------------------------------------------

    def pending_input(self):
        """How many bytes typed into the pane its program has not read yet
        (in canonical mode: of whole lines). The program's side of the pane's
        terminal is opened for the question only."""
        fd = os.open(self.info("#{pane_tty}"), os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
        try:
            return struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4))[0]
        finally:
            os.close(fd)

    def wait_input_read(self, timeout=DEFAULT_TIMEOUT):
        """Waits until the program has read every byte typed so far. tmux
        writes typed keys to the terminal on its next turn; the question of
        pending_input, a request of its own, comes after that turn."""
        self.wait_until(lambda: self.pending_input() == 0, timeout, "the typed input to be read")

    # -- the pane -----------------------------------------------------------

    def resize(self, width, height):
        self.width, self.height = width, height
        self.tmux("resize-window", "-t", "main", "-x", str(width), "-y", str(height))

    def pane_pid(self):
        return int(self.info("#{pane_pid}"))

    def pid_of(self, name, timeout=DEFAULT_TIMEOUT):
        """The pid of the process called `name` under the pane."""
        def find():
            for pid in _descendants(self.pane_pid()):
                try:
                    with open(f"/proc/{pid}/comm") as f:
                        if f.read().strip() == name[:15]:
                            return pid
                except OSError:
                    pass
            return None
        return self.wait_until(find, timeout, f"process {name}")

    def signal(self, sig, name=None):
        """Sends a signal ("TERM", "INT", ...) to the program `name`, or to the
        pane's first process."""
        pid = self.pid_of(name) if name else self.pane_pid()
        os.kill(pid, getattr(signals, "SIG" + sig))

    def record_output(self, path):
        """From now on, every byte the program writes to the terminal is
        appended to `path`; stop_recording() ends it."""
        self.tmux("pipe-pane", "-O", "-t", "main", f"cat >> {shlex.quote(path)}")

    def stop_recording(self):
        self.tmux("pipe-pane", "-t", "main")

    def pane_dead(self):
        return self.info("#{pane_dead}") == "1"


def _descendants(root):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        ppid = int(stat[stat.rfind(")") + 2:].split()[1])
        children.setdefault(ppid, []).append(int(entry))
    out, todo = [], [root]
    while todo:
        pid = todo.pop()
        for child in children.get(pid, []):
            out.append(child)
            todo.append(child)
    return out
