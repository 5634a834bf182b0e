# The CI's steps, what each needs, and so which may run beside which. `.ci/run` runs this
# with `make -j2 --output-sync=target`: two steps at a time, each step's output shown whole
# when it ends. A new suite is a target here and a name in `all`.
#
# `all` lists the suites in the order they should start when two are ready: the Windows
# suite (mostly waiting on Wine) beside the native suite (mostly compiling), the browsers
# late. Qt for Windows (long when not cached) and the release check (two builds without the
# compiler cache) run at nice 19: they take what the step beside them leaves idle.
STEP := .ci/step
# .ci/step itself says which command runs.
.SILENT:

all: test windows arm64 release-check web

# What building Qt needs first, so that its build can start while the rest downloads.
install-for-qt:
	$(STEP) $@ scripts/install --for-qt
install: install-for-qt
	$(STEP) $@ scripts/install
qt: install-for-qt
	$(STEP) $@ nice -n 19 scripts/windows-qt

test: install
	$(STEP) $@ scripts/test
arm64: install
	$(STEP) $@ scripts/arm64
web: install
	$(STEP) $@ scripts/web
windows: install qt
	$(STEP) $@ scripts/windows
release-check: install qt
	$(STEP) $@ nice -n 19 scripts/release --check --quick

.PHONY: all install-for-qt install qt test arm64 web windows release-check
