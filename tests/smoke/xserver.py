"""A private X server for the tests that need a real one."""
import os
import socket
import subprocess
import time


def start_xvfb(width=1280, height=1024, dpi=96):
    """Starts Xvfb on a free display. Returns (process, display name such as ":3") once
    clients can connect, or (None, None) when it did not start."""
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24",
         "-dpi", str(dpi), "-nolisten", "tcp",
         # Without it the server resets whenever its last client leaves (our own probe, or a
         # helper that sets a root property and goes), and a client connecting just then
         # is refused.
         "-noreset"],
        pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    # Read up to the newline: Xvfb gives up if the pipe closes before it has written it.
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_fd, 32)
        if not chunk:
            break
        number += chunk
    os.close(read_fd)
    number = number.decode().strip()
    if not number or not _accepts_clients(number):
        stop(xvfb)
        return None, None
    return xvfb, ":" + number


def stop(xvfb):
    """Ends the server politely, so that it removes its socket and lock for the next one."""
    if xvfb.poll() is None:
        xvfb.terminate()
    try:
        xvfb.wait(timeout=10)
    except subprocess.TimeoutExpired:
        xvfb.kill()
        xvfb.wait()


def _accepts_clients(number, seconds=5):
    # The socket can lag a moment behind the display number.
    path = f"/tmp/.X11-unix/X{number}"
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
                probe.connect(path)
                return True
        except OSError:
            time.sleep(0.05)
    return False

