#!/usr/bin/python3
"""Start-up time and peak memory of the program against a bare Qt program (the baseline).

Both run in turn, baseline then program, on one private Xvfb with the xcb platform and a
private D-Bus session bus: --warmup pairs first, then --pairs measured pairs. Of each run:

  start  wall time from just before the exec to the MapNotify of its window (this script
         listens on the root window with SubstructureNotify; nothing is polled);
  paint  wall time from the exec to the first drawing into the window (a DAMAGE event on
         the root window, which covers its children);
  cpu    processor time, user and system, of the whole process (from wait4); less
         disturbed than the wall times by other work on the machine;
  peak   largest resident set of the whole process (from wait4: what `/usr/bin/time -v`
         calls "Maximum resident set size").

After the first paint and a short settle the window gets WM_DELETE_WINDOW, as from a window
manager's close box, and the process must end with exit code 0. Each pair prints its
figures and the ratios program/baseline; the last line holds the medians, the ratio columns
the medians of the per-pair ratios.

With --wine both are Windows programs, started as `wine PROGRAM` in the Wine session the
caller set up (WINEPREFIX, a running wineserver and the X server in DISPLAY, whose display
Wine's desktop already holds: scripts/startup-bench-windows). Then start, paint and cpu are
taken as above (cpu is the Windows process's own; the wineserver's share is not in it), and
peak is the process's VmHWM from /proc just before the close: the largest resident set of
the Windows process itself (Wine's loader execs into it under the same pid), which is what
Wine reports to the program as its PeakWorkingSetSize. wait4's figure would also hold the
largest resident set of the images before that exec.

Usage: startup_bench.py [--wine] [--pairs N] [--warmup N] [--settle SECONDS] BASELINE PROGRAM
Exits 77 (skipped) when Xvfb or python3-xlib is missing, or with --wine, wine or its session.
"""
import argparse
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# The private X server the tests use too.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "smoke"))
import emulator  # noqa: E402
import xserver  # noqa: E402

try:
    from Xlib import X, display, protocol
    from Xlib.ext import damage
except ImportError:
    X = None

SKIP = 77
SHOW_TIMEOUT = 30.0
EXIT_TIMEOUT = 10.0
FIGURES = (("start", "ms"), ("paint", "ms"), ("cpu", "ms"), ("peak", "KiB"))

# Accepts every connection and starts no services, so that nothing outlives the run.
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%s</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class Failure(Exception):
    pass


def start_session_bus(folder):
    """A private session bus, as a desktop has one; (process, address) or (None, None)."""
    if shutil.which("dbus-daemon") is None:
        return None, None
    config = os.path.join(folder, "bus.conf")
    with open(config, "w") as file:
        file.write(BUS_CONFIG % folder)
    bus = subprocess.Popen(
        ["dbus-daemon", "--config-file=" + config, "--nofork", "--print-address"],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    address = bus.stdout.readline().decode().strip()
    if not address:
        bus.wait()
        return None, None
    return bus, address


class Bench:
    def __init__(self, name, env, settle, wine=None):
        self.env = env
        self.settle = settle
        self.wine = wine
        self.d = display.Display(name)
        self.d.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.damage_event = None
        if self.d.has_extension("DAMAGE"):
            self.d.damage_query_version()
            self.d.screen().root.damage_create(damage.DamageReportRawRectangles)
            self.damage_event = self.d.extension_event.DamageNotify
        self.wm_protocols = self.d.intern_atom("WM_PROTOCOLS")
        self.wm_delete = self.d.intern_atom("WM_DELETE_WINDOW")
        self.d.sync()

    def run(self, program):
        """One start, paint and close: (start ms, paint ms or None, cpu ms, peak KiB)."""
        self.d.sync()
        while self.d.pending_events():  # left over from the run before
            self.d.next_event()
        with tempfile.TemporaryFile() as log:
            try:
                return self._run(program, log)
            except Failure:
                log.seek(0)
                sys.stderr.write(log.read().decode(errors="replace"))
                raise

    def _run(self, program, log):
        output = [(os.POSIX_SPAWN_DUP2, log.fileno(), 1), (os.POSIX_SPAWN_DUP2, log.fileno(), 2)]
        command = emulator.command(program) if self.wine is None else [self.wine, program]
        started = time.monotonic()
        pid = os.posix_spawn(command[0], command, self.env, file_actions=output)
        try:
            window = mapped = painted = None
            while painted is None:
                event = self._next_event(started + SHOW_TIMEOUT, pid)
                now = time.monotonic()
                if window is None:
                    if event.type == X.MapNotify and not event.override:
                        window, mapped = event.window, now
                        if self.damage_event is None:
                            break
                elif event.type == self.damage_event:
                    painted = now
            time.sleep(self.settle)
            peak = None if self.wine is None else resident_peak(pid)
            window.send_event(protocol.event.ClientMessage(
                window=window, client_type=self.wm_protocols,
                data=(32, [self.wm_delete, X.CurrentTime, 0, 0, 0])))
            self.d.flush()
            status, usage = wait_for_exit(pid, EXIT_TIMEOUT)
            pid = None
            if status != 0:
                raise Failure("%s ended with exit code %d after its window was closed"
                              % (program, status))
            return ((mapped - started) * 1000,
                    None if painted is None else (painted - started) * 1000,
                    (usage.ru_utime + usage.ru_stime) * 1000,
                    usage.ru_maxrss if peak is None else peak)
        finally:
            if pid is not None:
                try:
                    os.kill(pid, 9)
                    os.waitpid(pid, 0)
                except (ProcessLookupError, ChildProcessError):
                    pass  # already gone

    def _next_event(self, deadline, pid):
        while not self.d.pending_events():
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure("no window was shown within %.0f s" % SHOW_TIMEOUT)
            # Blocks until the X server speaks, waking now and then only to notice a program
            # that died before showing anything.
            select.select([self.d], [], [], min(left, 0.5))
            if not self.d.pending_events():
                done, status = os.waitpid(pid, os.WNOHANG)
                if done:
                    raise Failure("the program ended before its window showed (exit code %d)"
                                  % os.waitstatus_to_exitcode(status))
        return self.d.next_event()


def resident_peak(pid):
    """The largest resident set so far of the process's present image, in KiB."""
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    raise Failure("no VmHWM in /proc/%d/status: the process ended early" % pid)


def wait_for_exit(pid, seconds):
    deadline = time.monotonic() + seconds
    while True:
        done, status, usage = os.wait4(pid, os.WNOHANG)
        if done:
            return os.waitstatus_to_exitcode(status), usage
        if time.monotonic() > deadline:
            raise Failure("the program did not end after its window was closed")
        time.sleep(0.005)


def print_header():
    print(("    " + "".join("   " + ("%s (%s)" % f).center(24) for f in FIGURES)).rstrip())
    print("pair" + "   %8s %8s %6s" % ("baseline", "program", "ratio") * len(FIGURES))


def print_row(label, row):
    cells = []
    for i, value in enumerate(row):
        ratio = i % 3 == 2
        if value is None:
            cells.append("%6s" % "-" if ratio else "%8s" % "-")
        elif ratio:
            cells.append("%6.3f" % value)
        else:
            cells.append("%8.1f" % value if FIGURES[i // 3][1] == "ms" else "%8.0f" % value)
    print("%4s" % label + "".join("   " + " ".join(cells[i:i + 3])
                                  for i in range(0, len(cells), 3)))


def describe_machine():
    model = "?"
    try:
        with open("/proc/cpuinfo") as cpuinfo:
            for line in cpuinfo:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return "%d cores (%s), load average %.2f %.2f %.2f" % (
        (os.cpu_count() or 0, model) + os.getloadavg())


def measure(args, bench):
    for _ in range(args.warmup):
        bench.run(args.baseline)
        bench.run(args.program)
    print_header()
    rows = []
    for pair in range(1, args.pairs + 1):
        base = bench.run(args.baseline)
        prog = bench.run(args.program)
        row = []
        for b, p in zip(base, prog):
            row += [b, p, None if b is None or p is None else p / b]
        rows.append(row)
        print_row(str(pair), row)
        sys.stdout.flush()
    medians = [None if any(r[i] is None for r in rows) else statistics.median(r[i] for r in rows)
               for i in range(len(rows[0]))]
    print_row("med", medians)
    print("median ratios program/baseline: " + ", ".join(
        "%s %s" % (name, "-" if medians[3 * i + 2] is None else "%.3f" % medians[3 * i + 2])
        for i, (name, _) in enumerate(FIGURES)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("baseline")
    parser.add_argument("program")
    parser.add_argument("--pairs", type=int, default=10, help="measured pairs (default 10)")
    parser.add_argument("--warmup", type=int, default=1, help="pairs not counted (default 1)")
    parser.add_argument("--settle", type=float, default=0.2,
                        help="seconds between the first paint and the close (default 0.2)")
    parser.add_argument("--wine", action="store_true",
                        help="Windows programs, in the caller's Wine session")
    args = parser.parse_args()
    if args.pairs < 1 or args.warmup < 0 or args.settle < 0:
        parser.error("--pairs must be at least 1, --warmup and --settle not negative")
    if X is None:
        print("SKIPPED: python3-xlib is not installed (apt-get install python3-xlib)")
        return SKIP
    if shutil.which("Xvfb") is None:
        print("SKIPPED: Xvfb is not installed (apt-get install xvfb)")
        return SKIP
    wine = None
    if args.wine:
        wine = shutil.which("wine")
        if wine is None:
            print("SKIPPED: wine is not installed (apt-get install wine wine64)")
            return SKIP
        if not os.environ.get("WINEPREFIX") or not os.environ.get("DISPLAY"):
            print("SKIPPED: no Wine session (WINEPREFIX and DISPLAY): "
                  "run scripts/startup-bench-windows")
            return SKIP
    for path in (args.baseline, args.program):
        if not (os.path.isfile(path) if args.wine else os.access(path, os.X_OK)):
            print("not an executable: " + path)
            return 2
    args.baseline = os.path.abspath(args.baseline)
    args.program = os.path.abspath(args.program)
    if args.wine:
        return measure_under_wine(args, wine)

    xvfb, name = xserver.start_xvfb()
    if xvfb is None:
        print("SKIPPED: Xvfb did not start")
        return SKIP
    folder = tempfile.TemporaryDirectory(prefix="startup-bench.")
    bus, address = start_session_bus(folder.name)
    env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb")
    if address:
        env["DBUS_SESSION_BUS_ADDRESS"] = address
    try:
        print("machine:  " + describe_machine())
        print("baseline: " + args.baseline)
        print("program:  " + args.program)
        print("session bus: " + ("private" if address else "none of our own"))
        measure(args, Bench(name, env, args.settle))
        print("machine:  " + describe_machine())
        return 0
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    finally:
        if bus is not None:
            bus.terminate()
            bus.wait()
        xserver.stop(xvfb)
        folder.cleanup()


def measure_under_wine(args, wine):
    # The session's X server and prefix; no bus of our own, which Wine does not use.
    env = dict(os.environ)
    env.pop("WINEQT_QPA_PLATFORM", None)  # the real Windows platform, not the tests' one
    try:
        print("machine:  " + describe_machine())
        print("baseline: " + args.baseline)
        print("program:  " + args.program)
        print("under:    %s, prefix %s, display %s"
              % (wine_version(wine), env["WINEPREFIX"], env["DISPLAY"]))
        measure(args, Bench(env["DISPLAY"], env, args.settle, wine))
        print("machine:  " + describe_machine())
        return 0
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1


def wine_version(wine):
    try:
        return subprocess.run([wine, "--version"], capture_output=True, text=True,
                              timeout=30).stdout.strip() or "wine"
    except (OSError, subprocess.TimeoutExpired):
        return "wine"


if __name__ == "__main__":
    sys.exit(main())
