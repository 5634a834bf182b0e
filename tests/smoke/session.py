"""What the scripts that drive the real program from outside share: how they end (skipped or
failed), the part of each that runs on a private session bus of its own, and the
accessibility bus started and ended there."""
import os
import shutil
import signal
import subprocess
import sys

SKIP = 77
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def skip(reason):
    print("SKIPPED: " + reason)
    sys.exit(SKIP)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def need(tools, missing=skip):
    """Calls `missing` (skip, or fail where the test must run) with the reason unless every
    (command, package) of `tools` and the accessibility bus are installed."""
    for tool, package in tools:
        if shutil.which(tool) is None:
            missing(f"{tool} is not installed (apt-get install {package})")
    if not os.access(BUS_LAUNCHER, os.X_OK):
        missing(f"{BUS_LAUNCHER} is missing (apt-get install at-spi2-core)")


def run_inside(script, args, env, timeout, what):
    """Runs `script --inside ARGS...` on a private session bus (dbus-run-session) with `env`
    and returns its exit code; fails when it has not ended within `timeout` seconds."""
    try:
        return subprocess.run(
            ["dbus-run-session", "--", sys.executable, os.path.abspath(script), "--inside",
             *args], env=env, timeout=timeout).returncode
    except subprocess.TimeoutExpired:
        fail(f"{what} did not end within {timeout} s")


def start_accessibility_bus():
    """The accessibility bus, in a process group of its own, so that its bus daemon goes
    with it at the end (kill_group with SIGTERM)."""
    return subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)


def kill_group(process, sig=signal.SIGKILL):
    """Ends a process started in a process group of its own, with all it started."""
    if process is None:
        return
    try:
        os.killpg(process.pid, sig)
    except ProcessLookupError:
        pass
    process.wait()


def end(app, launcher):
    """Ends the program (started in the caller's group) and then the accessibility bus."""
    if app is not None:
        if app.poll() is None:
            app.kill()
        app.wait()
    kill_group(launcher, signal.SIGTERM)


def passed(app):
    """The end of a script whose checks all held: fails if the program has ended meanwhile."""
    if app.poll() is not None:
        fail(f"the program ended with exit code {app.returncode}")
    print("PASS")
    return 0


def main(doc, outer, inside, outer_args, inside_args):
    """A script's command line: `outer` with its OUTER_ARGS arguments, or, after --inside,
    `inside` with its INSIDE_ARGS."""
    args = sys.argv[1:]
    if args[:1] == ["--inside"] and len(args) == 1 + inside_args:
        return inside(*args[1:])
    if len(args) != outer_args:
        print(doc)
        return 2
    return outer(*args)
