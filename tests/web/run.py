"""Runs test files of this folder in one process, the cases of one engine before the next
engine's, so that each engine's browsers start once for all the files instead of once in
every file (a browser costs seconds of processor time to start). Cases of no engine (the
host's headers; the phone sizes, always in Chromium) come first.

Usage: run.py [--engine-cases] FILE...
  --engine-cases  only the cases of an engine (another process runs the rest)
SVELTARA_WEB_ENGINES picks the engines, as for each file alone."""
import importlib
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import harness  # noqa: E402


def cases(suite):
    for test in suite:
        if isinstance(test, unittest.TestSuite):
            yield from cases(test)
        else:
            yield test


def main(arguments):
    engine_cases = arguments[:1] == ["--engine-cases"]
    files = arguments[1:] if engine_cases else arguments
    if not files:
        sys.exit(__doc__)
    rank = {None: 0, **{engine: i + 1 for i, engine in enumerate(harness.ALL_ENGINES)}}
    loader = unittest.TestLoader()
    tests = []
    for number, name in enumerate(files):
        module = importlib.import_module(pathlib.Path(name).stem)
        # The browsers stay open from one file to the next, and close when the run ends.
        if getattr(module, "tearDownModule", None) is harness.quit_browsers:
            del module.tearDownModule
        for test in cases(loader.loadTestsFromModule(module)):
            engine = getattr(type(test), "engine", None)
            if engine or not engine_cases:
                tests.append((rank[engine], number, test))
    # A stable sort: within an engine, the files in the order given, each in its own order,
    # so that a class's cases stay together (one setUpClass for them).
    tests.sort(key=lambda entry: entry[:2])
    result = unittest.TextTestRunner(verbosity=2).run(unittest.TestSuite(t[2] for t in tests))
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main(sys.argv[1:])
