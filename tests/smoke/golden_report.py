"""A report the program saved against a golden file in tests/report/golden."""
import os

from x11_window import fail

GOLDEN_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "report", "golden")


def check(path, golden_name, adjust=None):
    """The saved report is the golden one (after `adjust`) byte for byte, but for the date
    line, which is today's."""
    golden = os.path.join(GOLDEN_DIR, golden_name)
    with open(path, "rb") as saved, open(golden, "rb") as expected:
        got, want = saved.read(), expected.read()
    if adjust is not None:
        want = adjust(want)
    got_date, _, got_rest = got.partition(b"\r\n")
    _, _, want_rest = want.partition(b"\r\n")
    if not got_date.startswith(b"Date: ") or len(got_date) <= len(b"Date: "):
        fail(f"the first line is {got_date!r}, expected the date")
    if got_rest != want_rest:
        fail(f"the saved report differs from {golden} after its date line:\n{got!r}")
    print(f"the report matches the golden file ({got_date.decode()})")
