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
scheduler shows them whole. A job that stops, is canceled or aborted, and a
queue that stops, fail the wait for the job at once, with the job's state,
the scheduler's reasons and its log lines for the job.
"""

import http.client
import os
import shutil
import signal
import socket
import struct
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
ServerBin {server_bin}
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


# IPP, as much of it as the tests ask of their scheduler: the jobs of the
# queue and the queue itself, with their states and the reasons for them.
JOB_STATES = {3: "pending", 4: "held", 5: "processing", 6: "stopped", 7: "canceled",
              8: "aborted", 9: "completed"}
QUEUE_STATES = {3: "idle", 4: "processing", 5: "stopped"}
GET_JOBS, GET_PRINTER_ATTRIBUTES = 0x000A, 0x000B
# Value tags: the delimiters of groups are below 0x10; integers and enums
# are 4 bytes; the strings the tests read are text of some kind.
INTEGER_TAGS = (0x21, 0x23)
STRING_TAGS = (0x41, 0x42, 0x44, 0x45, 0x47, 0x48, 0x49)


class UnixHTTPConnection(http.client.HTTPConnection):
    def __init__(self, path, timeout=30):
        super().__init__("localhost", timeout=timeout)
        self.path = path

    def connect(self):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(self.timeout)
        self.sock.connect(self.path)


def ipp_request(socket_path, resource, operation, attributes):
    """Sends an IPP request of `operation` with its operation attributes
    ((tag, name, [values]) each), and gives back the groups of the answer
    after the operation's own: one dict (name: [values]) each."""
    body = struct.pack(">BBHIB", 2, 0, operation, 1, 0x01)
    for tag, name, values in [(0x47, "attributes-charset", ["utf-8"]),
                              (0x48, "attributes-natural-language", ["en"]), *attributes]:
        for i, value in enumerate(values):
            key, data = (name.encode() if i == 0 else b""), value.encode()
            body += struct.pack(">BH", tag, len(key)) + key + struct.pack(">H", len(data)) + data
    body += b"\x03"
    connection = UnixHTTPConnection(socket_path)
    try:
        connection.request("POST", resource, body, {"Content-Type": "application/ipp"})
        answer = connection.getresponse()
        data = answer.read()
    finally:
        connection.close()
    if answer.status != 200 or len(data) < 8:
        raise AssertionError(f"IPP {operation:#06x}: HTTP {answer.status}")
    status = struct.unpack(">H", data[2:4])[0]
    if status >= 0x0400:
        raise AssertionError(f"IPP {operation:#06x}: status {status:#06x}")
    groups, name, at = [], None, 8
    while at < len(data):
        tag = data[at]
        at += 1
        if tag == 0x03:
            break
        if tag < 0x10:
            groups.append((tag, {}))
            continue
        (length,) = struct.unpack(">H", data[at:at + 2])
        key = data[at + 2:at + 2 + length].decode()
        at += 2 + length
        (length,) = struct.unpack(">H", data[at:at + 2])
        value = data[at + 2:at + 2 + length]
        at += 2 + length
        if tag in INTEGER_TAGS:
            value = int.from_bytes(value, "big", signed=True)
        elif tag in STRING_TAGS:
            value = value.decode(errors="replace")
        if key:
            name = key
            groups[-1][1][name] = [value]
        else:
            groups[-1][1][name].append(value)
    return [attributes for tag, attributes in groups if tag != 0x01]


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
    """A cupsd of the test's own, with one cups-pdf queue as its default.
    With `filters_reachable` false its filters lie in a folder that their
    user "lp" may not enter, as on a system whose folders above them only
    root may enter: every job fails in its filters."""

    def __init__(self, filters_reachable=True):
        cupsd = shutil.which("cupsd") or "/usr/sbin/cupsd"
        if not os.access(cupsd, os.X_OK):
            raise unittest.SkipTest("cupsd cannot start: it is not installed")
        if os.geteuid() != 0:
            raise unittest.SkipTest("cupsd cannot start here: the cups-pdf backend runs only "
                                    "under a scheduler started as root")
        self.root = tempfile.mkdtemp(prefix="suite-cups-")
        self.instance = f"suite{os.getpid()}"
        self.pdf_conf = f"/etc/cups/cups-pdf-{self.instance}.conf"
        self.server_bin = "/usr/lib/cups"
        if not filters_reachable:
            locked = os.path.join(self.root, "locked")
            os.mkdir(locked, 0o700)
            self.server_bin = os.path.join(locked, "cups")
            os.symlink("/usr/lib/cups", self.server_bin)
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
            f.write(CUPS_FILES_CONF.format(root=self.root, server_bin=self.server_bin))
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

    def ipp(self, operation, resource, *attributes):
        return ipp_request(self.socket, resource, operation,
                           [(0x45, "printer-uri", [f"ipp://localhost/printers/{QUEUE}"]),
                            *attributes])

    def job_states(self):
        """Every job the queue has had, oldest first: its id, its state's
        name, the scheduler's reasons for that state and its message."""
        groups = self.ipp(GET_JOBS, "/", (0x44, "which-jobs", ["all"]),
                          (0x44, "requested-attributes",
                           ["job-id", "job-state", "job-state-reasons",
                            "job-printer-state-message"]))
        jobs = [{"id": g["job-id"][0],
                 "state": JOB_STATES.get(g["job-state"][0], str(g["job-state"][0])),
                 "reasons": ", ".join(g.get("job-state-reasons", [])),
                 "message": " ".join(g.get("job-printer-state-message", []))}
                for g in groups if "job-id" in g]
        return sorted(jobs, key=lambda job: job["id"])

    def queue_state(self):
        """The queue's state's name, the reasons for it and its message."""
        groups = self.ipp(GET_PRINTER_ATTRIBUTES, f"/printers/{QUEUE}",
                          (0x44, "requested-attributes",
                           ["printer-state", "printer-state-reasons", "printer-state-message"]))
        g = groups[0]
        return {"state": QUEUE_STATES.get(g["printer-state"][0], str(g["printer-state"][0])),
                "reasons": ", ".join(g.get("printer-state-reasons", [])),
                "message": " ".join(g.get("printer-state-message", []))}

    def job_log(self, job_id):
        """The scheduler's log lines for one job."""
        with open(os.path.join(self.root, "log/error_log"), errors="replace") as f:
            return "".join(line for line in f if f"[Job {job_id}]" in line)

    def pdfs(self):
        out = os.path.join(self.root, "out")
        return sorted(os.path.join(out, n) for n in os.listdir(out) if n.endswith(".pdf"))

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
        """The PDF of the job just sent (the queue's newest), once the job
        has completed. A job that stops, is canceled or aborted, or
        completes without a PDF, and a queue that stops, fail at once: the
        failure names the job's state and the scheduler's reasons, with its
        log lines for the job and every state the queue went through."""
        states, start, last = [], time.monotonic(), {}

        def ended():
            jobs = self.cups.job_states()
            queue = self.cups.queue_state()
            new = [p for p in self.cups.pdfs() if p not in before]
            job = last["job"] = jobs[-1] if jobs else None
            seen = f"{describe_job(job)}; queue {describe_state(queue)}; new PDFs: {len(new)}"
            if not states or states[-1][1] != seen:
                states.append((time.monotonic() - start, seen))
            if job is None:
                return ("failed", "no job on the queue")
            # cups-pdf writes the PDF whole before its job completes.
            if job["state"] == "completed":
                return ("pdf", new[0]) if new else ("failed", "the job completed without a PDF")
            if job["state"] in ("stopped", "canceled", "aborted"):
                return ("failed", f"the job {job['state']}")
            if queue["state"] == "stopped":
                return ("failed", "the queue stopped with the job on it")
            return None
        outcome, value = self.cups.wait_until(ended, "end of the job")
        if outcome != "pdf":
            timeline = "\n".join(f"  {t:7.2f} s  {seen}" for t, seen in states)
            job = last["job"]
            log = self.cups.job_log(job["id"]) if job else ""
            self.fail(f"{value}: {describe_job(job)}\nthe queue meanwhile:\n{timeline}\n"
                      f"the scheduler's log for the job:\n{log}")
        return value


def describe_state(state):
    text = state["state"]
    if state["reasons"] and state["reasons"] != "none":
        text += f" ({state['reasons']})"
    return text + (f": {state['message']}" if state["message"] else "")


def describe_job(job):
    return f"job {job['id']} {describe_state(job)}" if job else "no job"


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


# The same print-out where the environment names English.
ENGLISH_HEADING = ["D U C T   P R O J E C T", "-" * 80, "AIR SPEED IN THE DUCT"]
ENGLISH_FIGURES = [
    "Project :",
    "Applied power                      [W] P   : 100.00",
    "Maximum air speed                [m/s] Vp  :  34.96",
    "Frequency of maximum air speed    [Hz] Fv  :  31.93",
    "Air speed / speed of sound         [%] Vp/c:  10.15",
    "duct too narrow: chuffing and compression",
    "Maximum excursion above Fc        [mm] Xp  :   9.00",
    "Power at maximum excursion         [W] Px  :  30.85",
    "Power at Vp/c = 5 %                [W] P5  :  24.28",
    "Power at Vp/c = 10 %               [W] P10 :  97.13",
    "-3 dB frequency                   [Hz] F3  :  30.75",
    "below Fc the cone is unloaded: a high-pass filter is advised",
    "=" * 80,
]


class PowerPlotTest(SchedulerCase):
    """P on the plot of the air speed: the worked flared duct with an
    8-inch woofer at 100 W (Fs 30, Qes 0.40, Qms 4.0, Vas 50, Dd 170,
    Re 6.0, Xmax 5), through the screen code's own print-out."""

    # The plot as the printer has it: the curve's half blocks as "*", the
    # value axis as "|" with "+" at its marks, the 5 % and 10 % of c as a
    # row of "·"; the frequency axis and the reading at the peak under it.
    PLOT = [
        "    40+",
        "      |",
        "      |·························*****·········································",
        "      |                          **   *",
        "    30+                       **       *",
        "      |                     **           *",
        "      |                  **              **",
        "      |               ***                  **",
        "    20+           ***                       *",
        "      |······*****························**··································",
        "      | ****                                  **",
        "      |**                                      **",
        "    10+                                          *",
        "      |                                            ***",
        "      |                                                ***",
        "      |                                                    *******",
        "     0+                                                           ******************",
        "   m/s 10               20                      50                100            200",
        "        f  31.93 Hz    v    34.96 m/s",
    ]
    # The figures of "A POTENZA" under the plot; the accented letters
    # print as blanks, as on every print-out of a result window.
    FIGURES = [
        "Progetto :",
        "Potenza applicata                  [W] P   : 100.00",
        "Velocit  massima dell'aria       [m/s] Vp  :  34.96",
        "Frequenza della velocit  massima  [Hz] Fv  :  31.93",
        "Velocit  rispetto al suono         [%] Vp/c:  10.15",
        "condotto troppo stretto: soffio e compressione",
        "Escursione massima sopra Fc       [mm] Xp  :   9.00",
        "Potenza all'escursione massima     [W] Px  :  30.85",
        "Potenza al 5 % del suono           [W] P5  :  24.28",
        "Potenza al 10 % del suono          [W] P10 :  97.13",
        "Frequenza a -3 dB                 [Hz] F3  :  30.75",
        "sotto Fc il cono non   frenato: filtro passa-alto consigliato",
    ]

    @staticmethod
    def words(line):
        """pdftotext keeps the layout only roughly: lines are compared with
        their runs of blanks made one."""
        return " ".join(line.split())

    def printed(self, env):
        """The page the probe's print-out made, as pdftotext reads it."""
        before = self.cups.pdfs()
        result, _, done = probe(["power"], env)
        self.assertEqual(result, "printed", done.stderr + self.cups.logs())
        pdf = self.wait_for_pdf(before)
        return subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True,
                              check=True).stdout

    def assert_in_order(self, text, expected, adjacent=range(0)):
        """Each expected line in its turn after the one before; those whose
        index is in `adjacent` right after the one before."""
        lines = [self.words(line) for line in text.splitlines() if line.strip()]
        at = 0
        for n, wanted in enumerate(expected):
            hits = [i for i, line in enumerate(lines[at:], at) if line == self.words(wanted)]
            self.assertTrue(hits, f"{wanted!r} not in the PDF after line {at}:\n{text}")
            if n in adjacent:
                self.assertEqual(hits[0], at, f"{wanted!r} not next:\n{text}")
            at = hits[0] + 1

    def test_in_english_the_same_plot_and_figures(self):
        # The environment names English: the titles, labels, verdict and
        # note in English, the plot and every number as in Italian.
        text = self.printed(dict(self.cups.env, LANGUAGE="en", LANG="C.UTF-8"))
        print(f"\nthe plot at power printed in English:\n{text}", file=sys.stderr)
        self.assert_in_order(text, [*ENGLISH_HEADING, *self.PLOT, *ENGLISH_FIGURES])
        for italian in ("Potenza", "Velocit", "condotto troppo", "sotto Fc"):
            self.assertNotIn(italian, text)

    def test_the_plot_and_its_figures_reach_the_pdf(self):
        text = self.printed(self.cups.env)
        print(f"\nthe plot at power as printed:\n{text}", file=sys.stderr)
        expected = ["P R O G E T T O   C O N D O T T O", "-" * 80,
                    "VELOCITA' DELL'ARIA NEL CONDOTTO", *self.PLOT, *self.FIGURES, "=" * 80]
        # The plot's rows one right after another.
        self.assert_in_order(text, expected, adjacent=range(4, 3 + len(self.PLOT)))
        # Every cell of the curve reached the paper, and nothing else prints
        # as one.
        self.assertEqual(text.count("*"), sum(row.count("*") for row in self.PLOT), text)


class FailedJobTest(SchedulerCase):
    """The wait for a job gives up at once, with the reason, where the job
    can no longer print: here a job held on the queue, then canceled, or
    the queue stopped under it."""

    def held_job(self):
        path = os.path.join(self.cups.root, "home", "note.txt")
        with open(path, "w") as f:
            f.write("una nota\n")
        self.cups.run("lp", "-d", QUEUE, "-H", "hold", path)
        self.addCleanup(self.cups.run, "cancel", "-a", QUEUE)
        return self.cups.job_states()[-1]["id"]

    def test_a_canceled_job(self):
        before = self.cups.pdfs()
        job = self.held_job()
        self.cups.run("cancel", f"{QUEUE}-{job}")
        with self.assertRaises(AssertionError) as failed:
            self.wait_for_pdf(before)
        message = str(failed.exception)
        self.assertIn(f"the job canceled: job {job} canceled", message)
        self.assertIn(f"[Job {job}] Canceled by", message)

    def test_a_queue_that_stops(self):
        before = self.cups.pdfs()
        job = self.held_job()
        self.cups.run("cupsdisable", "-r", "paper jam", QUEUE)
        self.addCleanup(self.cups.run, "cupsenable", QUEUE)
        with self.assertRaises(AssertionError) as failed:
            self.wait_for_pdf(before)
        message = str(failed.exception)
        self.assertIn(f"the queue stopped with the job on it: job {job} held", message)
        self.assertIn("queue stopped (paused): paper jam", message)


class UnreachableFiltersTest(SchedulerCase):
    """A scheduler whose filters their user may not reach: the job stops
    in its first filter, and the wait fails at once with the scheduler's
    own words for it."""

    @classmethod
    def setUpClass(cls):
        cls.cups = Scheduler(filters_reachable=False)
        cls.addClassCleanup(cls.cups.stop)

    def test_the_job_stops_and_the_failure_says_why(self):
        before = self.cups.pdfs()
        result, _, done = probe(["report"], self.cups.env)
        self.assertEqual(result, "printed", done.stderr + self.cups.logs())
        with self.assertRaises(AssertionError) as failed:
            self.wait_for_pdf(before)
        message = str(failed.exception)
        self.assertIn("the job stopped: job 1 stopped", message)
        self.assertIn("execv failed: Permission denied", message)
        self.assertIn("Job stopped due to filter errors", message)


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
