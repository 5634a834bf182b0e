# Shared by the scripts run, test and arm64: installs what is missing, configures and builds.

# Debian packages the build and the tests need.
SVELTARA_PACKAGES=(g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev clang-format
  qt6-base-dev libgl-dev fonts-freefont-ttf libmpfr-dev libgmp-dev
  dpkg-dev)  # dpkg-shlibdeps finds the Debian package's dependencies (cpack -G DEB)
# What only the tests need: an X server for the end-to-end window test, a browser to read
# the HTML report, the accessibility bus with its Python client for the screen-reader test,
# and the desktops' validators for the installed files.
SVELTARA_TEST_PACKAGES=(xvfb python3-xlib chromium dbus-daemon at-spi2-core python3-pyatspi
  desktop-file-utils appstream)
# The fuzz targets: clang, with libFuzzer and the sanitizer runtimes.
SVELTARA_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# ensure_architecture ARCH: lets dpkg install ARCH's packages beside the native ones
# (multiarch); ensure_packages then fetches their lists.
ensure_architecture() {
  if [ "$(dpkg --print-architecture)" != "$1" ] &&
    ! dpkg --print-foreign-architectures | grep -qx "$1"; then
    echo "Adding the package architecture $1"
    as_root dpkg --add-architecture "$1"
  fi
}

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

ensure_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive \
      apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
  fi
}

# configure_and_build DIR [cmake options...]
configure_and_build() {
  local dir=$1
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "$@"
  else
    cmake "$dir" "$@" >/dev/null
  fi
  cmake --build "$dir" -j "$(nproc)"
}

# start_private_xvfb: a private X server (tests/smoke/xserver.py: a free display, no reset
# when its last client leaves, ready for clients); sets DISPLAY and SVELTARA_XVFB_PID.
start_private_xvfb() {
  local started
  started=$(/usr/bin/python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import xserver
process, name = xserver.start_xvfb()
print(process.pid, name) if process else sys.exit(1)' "$PWD/tests/smoke") ||
    { echo "Xvfb did not start." >&2; return 1; }
  SVELTARA_XVFB_PID=${started% *}
  export DISPLAY=${started#* }
}

# The web build (scripts/web): Debian's emscripten with the installed Node, and GoogleTest's
# sources, built to WebAssembly for the tests.
SVELTARA_WEB_PACKAGES=(emscripten nodejs googletest cmake ninja-build)
