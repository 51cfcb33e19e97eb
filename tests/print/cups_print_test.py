# SPDX-License-Identifier: GPL-3.0-or-later
"""Printing through a real CUPS scheduler: print_probe, on the programs' CUPS
printer, prints a report to a cups-pdf queue of a scheduler of the test's
own (its own configuration, spool and logs in a temporary directory, on a
private socket), and the PDF is read back as text.

Run as: cups_print_test.py PROBE [unittest arguments]. The exit status is 77
when every test was skipped, which happens only where cupsd cannot start.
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
# How long a status may take, and a submission with its cancellation (the
# printer's CupsStatusSeconds and CupsSubmitSeconds), with room to spare.
STATUS_LIMIT = 5.0
SUBMIT_LIMIT = 10.0 + 4.0 + 3.0

CUPSD_CONF = """\
Listen {root}/cups.sock
LogLevel debug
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
SystemGroup root
"""


def probe(args, env, stdin=None, timeout=60):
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
        for d in ("etc", "spool/tmp", "cache", "state", "log", "out", "home"):
            os.makedirs(os.path.join(self.root, d))
        with open(os.path.join(self.root, "etc/cupsd.conf"), "w") as f:
            f.write(CUPSD_CONF.format(root=self.root))
        with open(os.path.join(self.root, "etc/cups-files.conf"), "w") as f:
            f.write(CUPS_FILES_CONF.format(root=self.root))
        # cups-pdf reads the configuration of an instance from /etc/cups only.
        with open(self.pdf_conf, "w") as f:
            f.write(f"Out {self.root}/out\nLabel 1\n")
        self.log = open(os.path.join(self.root, "log/cupsd_output"), "w")
        self.proc = subprocess.Popen(
            [cupsd, "-f", "-c", f"{self.root}/etc/cupsd.conf", "-s",
             f"{self.root}/etc/cups-files.conf"], stdout=self.log, stderr=subprocess.STDOUT)
        self.socket = f"{self.root}/cups.sock"
        self.env = plain_env(CUPS_SERVER=self.socket, HOME=f"{self.root}/home")
        deadline = time.monotonic() + 20
        while not self._answers():
            if self.proc.poll() is not None:
                raise unittest.SkipTest(f"cupsd cannot start: {self.output()}")
            if time.monotonic() > deadline:
                raise unittest.SkipTest(f"cupsd cannot start: no answer in 20 s: {self.output()}")
            time.sleep(0.1)
        self.run("lpadmin", "-p", QUEUE, "-v", f"cups-pdf:/{self.instance}", "-P", PPD,
                 # Ghostscript's PostScript turns the text into glyph pictures
                 # that no text can be read back from; Cairo keeps the text.
                 "-o", "pdftops-renderer-default=pdftocairo", "-E")
        self.run("lpadmin", "-d", QUEUE)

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

    def jobs(self):
        return self.run("lpstat", "-o", QUEUE).strip()

    def pdfs(self):
        out = os.path.join(self.root, "out")
        return sorted(os.path.join(out, n) for n in os.listdir(out) if n.endswith(".pdf"))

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

    def wait_for_pdf(self, before, seconds=90):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            new = [p for p in self.cups.pdfs() if p not in before]
            # The PDF is complete once the queue has no job left.
            if new and not self.cups.jobs():
                return new[0]
            time.sleep(0.25)
        self.fail(f"no PDF after {seconds} s; jobs: {self.cups.jobs()!r}\n{self.log_tail()}")

    def log_tail(self):
        with open(os.path.join(self.cups.root, "log/error_log"), errors="replace") as f:
            return "".join(line for line in f.readlines()[-40:] if "[Job" in line)


class ReportTest(SchedulerCase):
    def test_report_reaches_the_pdf_with_heading_window_and_rules(self):
        before = self.cups.pdfs()
        result, _, done = probe(["report"], self.cups.env)
        self.assertEqual(result, "printed", done.stderr)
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
        self.assertLess(seconds, STATUS_LIMIT, done.stderr)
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

    def test_a_job_refused_after_the_check_raises_27_and_leaves_nothing(self):
        before = self.cups.pdfs()
        held = self.start_held()
        self.cups.run("cupsreject", QUEUE)
        try:
            out, _ = held.communicate("\n", timeout=60)
        finally:
            self.cups.run("cupsaccept", QUEUE)
        self.assertEqual(out.strip().splitlines()[-1], "error 27")
        self.assertEqual(self.cups.jobs(), "")
        time.sleep(2)
        self.assertEqual(self.cups.pdfs(), before)

    def test_a_spooler_that_stops_answering_raises_27(self):
        before = self.cups.pdfs()
        held = self.start_held()
        self.cups.proc.send_signal(signal.SIGSTOP)
        try:
            start = time.monotonic()
            out, _ = held.communicate("\n", timeout=60)
            seconds = time.monotonic() - start
        finally:
            self.cups.proc.send_signal(signal.SIGCONT)
        self.assertEqual(out.strip().splitlines()[-1], "error 27")
        self.assertLess(seconds, SUBMIT_LIMIT)
        print(f"\nspooler stopped: error 27 after {seconds:.2f} s", file=sys.stderr)
        time.sleep(3)
        self.assertEqual(self.cups.jobs(), "")
        self.assertEqual(self.cups.pdfs(), before)

    def start_held(self):
        """print_probe with the report made, waiting to send it."""
        p = subprocess.Popen([PROBE, "report", "--hold"], env=self.cups.env, text=True,
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(lambda: p.poll() is None and p.kill())
        self.assertEqual(p.stdout.readline().strip(), "held")
        return p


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
    """No scheduler at all: "errore sulla stampante" in time, never a hang."""

    def test_no_spooler_is_not_ready_within_5_seconds(self):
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
                result, seconds, done = probe(["status"], env)
                print(f"\n{name} ({server}): status {result} in {seconds:.2f} s", file=sys.stderr)
                self.assertEqual(result, "08", done.stderr)
                self.assertLess(seconds, STATUS_LIMIT)
                result, seconds, done = probe(["report"], env)
                self.assertEqual(result, "not ready", done.stderr)
                self.assertLess(seconds, STATUS_LIMIT)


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
