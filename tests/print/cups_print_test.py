# SPDX-License-Identifier: GPL-3.0-or-later
"""Printing through a real CUPS scheduler: print_probe, on the programs' CUPS
printer, prints a report to a cups-pdf queue of a scheduler of the test's
own (its own configuration, spool and logs in a temporary directory, on a
private socket), and the PDF is read back as text.

Run as: cups_print_test.py PROBE [unittest arguments]. The exit status is 77
when every test was skipped, which happens only where cupsd cannot start.

Everything the scheduler and the cups-pdf backend write stays in the
scheduler's directory, logs included (the scheduler's error_log, access_log
and page_log, and cups-pdf's own log); a failure that involves the
scheduler shows them whole.
"""

import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

PROBE = None  # set by main()
PPD = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"
QUEUE = "SUITEPDF"
# The printer's waiting limits where a test waits for them to run out, given
# to print_probe: short, so that those tests take seconds. Elsewhere the
# probe keeps the programs' own (CupsStatusSeconds 4, CupsSubmitSeconds 10).
STATUS_TIMEOUT = 1.0
SUBMIT_TIMEOUT = 2.0
DEFAULT_STATUS_TIMEOUT = 4.0
# What starting and ending the probe may add to a limit on a loaded machine.
ROOM = 3.0
# How long anything the scheduler does may take before a wait for it fails;
# a test that passes never waits for it.
DEADLINE = 180.0

CUPSD_CONF = """\
Listen {root}/cups.sock
LogLevel debug
LogTimeFormat usecs
WebInterface No
Browsing No
DefaultAuthType None
MaxLogSize 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
"""

CUPS_FILES_CONF = """\
ServerRoot {root}/etc
RequestRoot {root}/spool
TempDir {root}/spool/tmp
CacheDir {root}/cache
StateDir {root}/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
AccessLog {root}/log/access_log
ErrorLog {root}/log/error_log
PageLog {root}/log/page_log
Printcap {root}/printcap
SystemGroup root
"""

# One instance of cups-pdf, named for the scheduler: its output, its spool
# (which it would otherwise share with every other scheduler's cups-pdf in
# /var/spool/cups-pdf, and create there itself, failing the job when
# another one creates it at the same moment), its log and the temporary
# files of its Ghostscript.
CUPS_PDF_CONF = """\
Out {root}/out
Label 1
Spool {root}/cups-pdf/spool
Log {root}/log
LogType 7
GSTmp {root}/cups-pdf/tmp
"""


def limits(status=None, submit=None):
    """print_probe's arguments for the printer's waiting limits."""
    return [*(["--status-timeout", str(status)] if status else []),
            *(["--submit-timeout", str(submit)] if submit else [])]


def probe(args, env, stdin=None, timeout=DEADLINE):
    """Runs print_probe; its last line of output and the seconds it took."""
    start = time.monotonic()
    done = subprocess.run([PROBE, *args], env=env, input=stdin, capture_output=True, text=True,
                          timeout=timeout)
    lines = done.stdout.strip().splitlines()
    return (lines[-1] if lines else "", time.monotonic() - start, done)


def plain_env(**extra):
    """The environment without the user's printer settings."""
    env = {k: v for k, v in os.environ.items() if k not in ("PRINTER", "LPDEST", "CUPS_SERVER")}
    env.update(extra)
    return env


class Scheduler:
    """A cupsd of the test's own, with one cups-pdf queue as its default."""

    def __init__(self):
        cupsd = shutil.which("cupsd") or "/usr/sbin/cupsd"
        if not os.access(cupsd, os.X_OK):
            raise unittest.SkipTest("cupsd cannot start: it is not installed")
        if os.geteuid() != 0:
            raise unittest.SkipTest("cupsd cannot start here: the cups-pdf backend runs only "
                                    "under a scheduler started as root")
        self.root = tempfile.mkdtemp(prefix="suite-cups-")
        self.instance = f"suite{os.getpid()}"
        self.pdf_conf = f"/etc/cups/cups-pdf-{self.instance}.conf"
        self.proc = None
        try:
            self._start(cupsd)
        except BaseException:
            self.stop()
            raise

    def _start(self, cupsd):
        # The filters run as the scheduler's user "lp": they must reach the
        # spool through the temporary directory.
        os.chmod(self.root, 0o755)
        for d in ("etc", "spool/tmp", "cache", "state", "log", "out", "home", "cups-pdf/spool",
                  "cups-pdf/tmp"):
            os.makedirs(os.path.join(self.root, d))
        with open(os.path.join(self.root, "etc/cupsd.conf"), "w") as f:
            f.write(CUPSD_CONF.format(root=self.root))
        with open(os.path.join(self.root, "etc/cups-files.conf"), "w") as f:
            f.write(CUPS_FILES_CONF.format(root=self.root))
        # cups-pdf reads the configuration of an instance from /etc/cups only.
        with open(self.pdf_conf, "w") as f:
            f.write(CUPS_PDF_CONF.format(root=self.root))
        self.log = open(os.path.join(self.root, "log/cupsd_output"), "w")
        self.proc = subprocess.Popen(
            [cupsd, "-f", "-c", f"{self.root}/etc/cupsd.conf", "-s",
             f"{self.root}/etc/cups-files.conf"], stdout=self.log, stderr=subprocess.STDOUT)
        self.socket = f"{self.root}/cups.sock"
        self.env = plain_env(CUPS_SERVER=self.socket, HOME=f"{self.root}/home")
        deadline = time.monotonic() + DEADLINE
        while not self._answers():
            if self.proc.poll() is not None:
                raise unittest.SkipTest(f"cupsd cannot start: {self.output()}")
            if time.monotonic() > deadline:
                raise unittest.SkipTest(f"cupsd cannot start: no answer in {DEADLINE:.0f} s: "
                                        f"{self.output()}")
            time.sleep(0.1)
        self.run("lpadmin", "-p", QUEUE, "-v", f"cups-pdf:/{self.instance}", "-P", PPD,
                 # Ghostscript's PostScript turns the text into glyph pictures
                 # that no text can be read back from; Cairo keeps the text.
                 "-o", "pdftops-renderer-default=pdftocairo", "-E")
        self.run("lpadmin", "-d", QUEUE)
        self.wait_until(self.ready, "the queue enabled, accepting jobs, and the default")

    def ready(self):
        """Whether the queue is idle, accepting jobs and the default: as a
        user's queue is when a program prints to it."""
        return (self.run("lpstat", "-p", QUEUE).startswith(f"printer {QUEUE} is idle.") and
                self.run("lpstat", "-a", QUEUE).startswith(f"{QUEUE} accepting requests") and
                self.run("lpstat", "-d").strip() == f"system default destination: {QUEUE}")

    def wait_until(self, predicate, what):
        """Polls `predicate` until it gives a true value, and returns that."""
        deadline = time.monotonic() + DEADLINE
        while not (value := predicate()):
            if time.monotonic() > deadline:
                raise AssertionError(f"no {what} after {DEADLINE:.0f} s\n{self.logs()}")
            time.sleep(0.05)
        return value

    def _answers(self):
        return os.path.exists(self.socket) and subprocess.run(
            ["lpstat", "-r"], env=self.env, capture_output=True, text=True).stdout.startswith(
                "scheduler is running")

    def output(self):
        self.log.flush()
        with open(os.path.join(self.root, "log/cupsd_output")) as f:
            return f.read()[-2000:]

    def run(self, *command):
        done = subprocess.run(command, env=self.env, capture_output=True, text=True, timeout=30)
        if done.returncode != 0:
            raise AssertionError(f"{' '.join(command)}: {done.stderr}")
        return done.stdout

    def jobs(self, which="not-completed"):
        """The queue's jobs as lpstat lists them: those still to print, or
        with "all" every job the scheduler has had."""
        return self.run("lpstat", "-W", which, "-o", QUEUE).strip()

    def pdfs(self):
        out = os.path.join(self.root, "out")
        return sorted(os.path.join(out, n) for n in os.listdir(out) if n.endswith(".pdf"))

    def state(self):
        """The queue and its jobs in full, as lpstat tells them."""
        return (self.run("lpstat", "-l", "-p", QUEUE) +
                self.run("lpstat", "-l", "-W", "all", "-o", QUEUE))

    def logs(self):
        """Every log of the scheduler and of cups-pdf, whole."""
        texts = []
        folder = os.path.join(self.root, "log")
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), errors="replace") as f:
                texts.append(f"----- {name}\n{f.read()}")
        return "\n".join(texts)

    def stop(self):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGCONT)
            self.proc.terminate()
            try:
                self.proc.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if os.path.exists(self.pdf_conf):
            os.remove(self.pdf_conf)
        shutil.rmtree(self.root, ignore_errors=True)


class SchedulerCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cups = Scheduler()
        cls.addClassCleanup(cls.cups.stop)

    def wait_for_pdf(self, before):
        """The PDF of the job just sent, once the job has ended. A job that
        ends without one, or a queue that stops, fails at once; every state
        the queue went through is told with the failure."""
        states, start = [], time.monotonic()

        def ended():
            jobs = self.cups.jobs()
            queue = self.cups.run("lpstat", "-p", QUEUE).strip()
            new = [p for p in self.cups.pdfs() if p not in before]
            seen = f"jobs: {jobs!r}; {queue}; new PDFs: {len(new)}"
            if not states or states[-1][1] != seen:
                states.append((time.monotonic() - start, seen))
            # cups-pdf writes the PDF whole before its job ends.
            if not jobs:
                return ("pdf", new[0]) if new else ("failed", "the job ended without a PDF")
            if "disabled" in queue:
                return ("failed", "the queue stopped with the job on it")
            return None
        outcome, value = self.cups.wait_until(ended, "end of the job")
        if outcome != "pdf":
            timeline = "\n".join(f"  {t:7.2f} s  {seen}" for t, seen in states)
            self.fail(f"{value}; the queue meanwhile:\n{timeline}\n{self.cups.state()}\n"
                      f"{self.cups.logs()}")
        return value


class ReportTest(SchedulerCase):
    def test_report_reaches_the_pdf_with_heading_window_and_rules(self):
        before = self.cups.pdfs()
        result, _, done = probe(["report"], self.cups.env)
        self.assertEqual(result, "printed", done.stderr + self.cups.logs())
        pdf = self.wait_for_pdf(before)
        text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True,
                              check=True).stdout
        # pdftotext keeps the layout only roughly: the text is compared with
        # its runs of blanks made one.
        def words(line):
            return " ".join(line.split())

        lines = [words(line) for line in text.splitlines() if line.strip()]
        expected = [
            # The double-width heading, spaced out for plain text.
            "P R O G E T T O   C O N D O T T O",
            "-" * 80,
            "Volume netto Vb        50.00 litri",
            "Accordo Fcal           35.21 Hz",
            "-" * 20,  # the window's own rule of "─"
            "sezione 1: 12.50 cm² a 20°",
            # The frame corners and the accented letter print as blanks.
            "velocit  dell'aria",
            "FINE DEL CONDOTTO",
            "=" * 80,
        ]
        found = []
        for wanted in expected:
            at = [i for i, line in enumerate(lines) if line == words(wanted)]
            self.assertTrue(at, f"{wanted!r} not in the PDF:\n{text}")
            found.append(at[0])
        self.assertEqual(found, sorted(found), f"out of order:\n{text}")


class StatusTest(SchedulerCase):
    def status(self, **extra):
        result, seconds, done = probe(["status"], {**self.cups.env, **extra})
        self.assertLess(seconds, DEFAULT_STATUS_TIMEOUT + ROOM, done.stderr)
        return result

    def test_ready_only_when_the_queue_is_idle_enabled_and_accepting(self):
        self.assertEqual(self.status(), "90")
        self.cups.run("cupsdisable", QUEUE)
        self.assertEqual(self.status(), "08")
        self.cups.run("cupsenable", QUEUE)
        self.cups.run("cupsreject", QUEUE)
        self.assertEqual(self.status(), "08")
        self.cups.run("cupsaccept", QUEUE)
        self.assertEqual(self.status(), "90")
        # The user's choice of destination counts, also one that is not there.
        self.assertEqual(self.status(PRINTER=QUEUE), "90")
        self.assertEqual(self.status(PRINTER="NOSUCHQUEUE"), "08")
        self.assertEqual(self.status(LPDEST="NOSUCHQUEUE"), "08")

    def assert_nothing_printed(self, before):
        # No job at all, in any state: the probe that could have made one has
        # ended, so none can print later either.
        self.assertEqual(self.cups.jobs("all"), "", self.cups.logs())
        self.assertEqual(self.cups.pdfs(), before)

    def test_a_job_refused_after_the_check_raises_27_and_leaves_nothing(self):
        before = self.cups.pdfs()
        held = self.start_held()
        self.cups.run("cupsreject", QUEUE)
        try:
            out, _ = held.communicate("\n", timeout=DEADLINE)
        finally:
            self.cups.run("cupsaccept", QUEUE)
        self.assertEqual(out.strip().splitlines()[-1], "error 27", self.cups.logs())
        self.assert_nothing_printed(before)

    def test_a_spooler_that_stops_answering_raises_27(self):
        before = self.cups.pdfs()
        # A short submission limit; the status before it, with the scheduler
        # still answering, keeps the programs' own.
        held = self.start_held(limits(submit=SUBMIT_TIMEOUT))
        self.cups.proc.send_signal(signal.SIGSTOP)
        try:
            # Stopped for certain before the probe goes on: it gets no answer.
            self.cups.wait_until(lambda: process_state(self.cups.proc.pid) == "T",
                                 "scheduler stopped")
            start = time.monotonic()
            out, _ = held.communicate("\n", timeout=DEADLINE)
            seconds = time.monotonic() - start
        finally:
            self.cups.proc.send_signal(signal.SIGCONT)
        self.assertEqual(out.strip().splitlines()[-1], "error 27")
        # The submission's limit, and the cancellation's of a job it made.
        self.assertLess(seconds, SUBMIT_TIMEOUT + DEFAULT_STATUS_TIMEOUT + ROOM)
        print(f"\nspooler stopped: error 27 after {seconds:.2f} s", file=sys.stderr)
        self.assert_nothing_printed(before)

    def start_held(self, args=()):
        """print_probe with the report made, waiting to send it."""
        p = subprocess.Popen([PROBE, *args, "report", "--hold"], env=self.cups.env, text=True,
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(lambda: p.poll() is None and p.kill())
        self.assertEqual(p.stdout.readline().strip(), "held")
        return p


def process_state(pid):
    with open(f"/proc/{pid}/stat") as f:
        return f.read().rsplit(")", 1)[1].split()[0]


class SilentServer:
    """A TCP server that takes connections and never answers."""

    def __init__(self):
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(16)
        self.port = self.sock.getsockname()[1]
        self.held = []
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            self.held.append(conn)

    def close(self):
        self.sock.close()
        for conn in self.held:
            conn.close()


class BlackHole:
    """An address where a connection never completes, as on a network that
    drops it: a listener whose backlog is full drops every further SYN."""

    def __init__(self):
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(0)
        self.port = self.sock.getsockname()[1]
        self.fill = socket.create_connection(("127.0.0.1", self.port), timeout=1)

    def close(self):
        self.fill.close()
        self.sock.close()


class UnreachableTest(unittest.TestCase):
    """No scheduler at all: "errore sulla stampante" in time, never a hang.
    The printer's status limit is a short one here; that the programs' own
    is kept the same way is the printer's code, not this test's."""

    def test_no_spooler_is_not_ready_within_the_status_limit(self):
        closed = socket.socket()
        closed.bind(("127.0.0.1", 0))
        closed_port = closed.getsockname()[1]
        closed.close()
        silent = SilentServer()
        self.addCleanup(silent.close)
        hole = BlackHole()
        self.addCleanup(hole.close)
        servers = {
            "closed local port": f"127.0.0.1:{closed_port}",
            "non-routable address": "10.255.255.1",
            "connection that never completes": f"127.0.0.1:{hole.port}",
            "server that never answers": f"127.0.0.1:{silent.port}",
            "no socket": "/nonexistent/cups.sock",
        }
        for name, server in servers.items():
            with self.subTest(name):
                env = plain_env(CUPS_SERVER=server, HOME=tempfile.gettempdir())
                result, seconds, done = probe([*limits(STATUS_TIMEOUT), "status"], env)
                print(f"\n{name} ({server}): status {result} in {seconds:.2f} s", file=sys.stderr)
                self.assertEqual(result, "08", done.stderr)
                self.assertLess(seconds, STATUS_TIMEOUT + ROOM)
                result, seconds, done = probe([*limits(STATUS_TIMEOUT), "report"], env)
                self.assertEqual(result, "not ready", done.stderr)
                self.assertLess(seconds, STATUS_TIMEOUT + ROOM)


def main():
    global PROBE
    PROBE = sys.argv[1]
    program = unittest.main(argv=[sys.argv[0], "-v", *sys.argv[2:]], exit=False)
    result = program.result
    # A class whose scheduler cannot start is skipped whole, before its tests.
    if result.wasSuccessful() and result.skipped and len(result.skipped) >= result.testsRun:
        sys.exit(77)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
