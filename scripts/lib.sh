# Shared by the scripts run, test, arm64 and release: installs what is missing, configures and
# builds.

# Debian packages the build and the tests need.
SVELTARA_PACKAGES=(g++ cmake ninja-build ccache libgtest-dev libgmock-dev libbenchmark-dev clang-format
  qt6-base-dev libgl-dev fonts-freefont-ttf libmpfr-dev libgmp-dev
  dpkg-dev)  # dpkg-shlibdeps finds the Debian package's dependencies (cpack -G DEB)
# What only the tests need: an X server for the end-to-end window test, a headless Wayland
# compositor with Qt's Wayland platform for the same program on Wayland, a browser to read
# the HTML report, the accessibility bus with its Python client for the screen-reader tests,
# the screen reader itself (Orca, which brings its speech server) with the key presser that
# drives it, the desktops' validators for the installed files, Debian's checkers of the
# package (lintian, and hardening-check from devscripts), and GnuPG for the release's
# signature.
SVELTARA_TEST_PACKAGES=(xvfb weston qt6-wayland python3-xlib chromium dbus-daemon at-spi2-core
  python3-pyatspi orca speech-dispatcher xdotool
  desktop-file-utils appstream lintian devscripts gpg gpg-agent)
# The fuzz targets: clang, with libFuzzer and the sanitizer runtimes.
SVELTARA_FUZZ_PACKAGES=(clang libclang-rt-14-dev ccache)

# The arm64 cross build (scripts/arm64, scripts/release). This machine's tools: the cross
# compiler, the emulator, what builds and inspects the package (dpkg-shlibdeps), the native
# Qt whose CMake files describe moc, uic and rcc for the cross build (the toolchain file's
# QT_HOST_PATH), and GoogleTest's source, which a cross build compiles itself
# (cmake/GoogleTest.cmake).
SVELTARA_ARM64_HOST_PACKAGES=(cmake ninja-build ccache g++-aarch64-linux-gnu qemu-user dpkg-dev
  qt6-base-dev googletest clang-format fonts-freefont-ttf)
# The arm64 libraries the program, the oracle and the benchmarks link against;
# qt6-base-dev:arm64 brings the offscreen and xcb platform plugins the tests run on, and
# qt6-wayland:arm64 the Wayland one.
SVELTARA_ARM64_PACKAGES=(qt6-base-dev:arm64 qt6-wayland:arm64 libgl-dev:arm64
  libbenchmark-dev:arm64 libmpfr-dev:arm64 libgmp-dev:arm64)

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
    # The package lists once per run of the scripts (each update costs seconds to minutes),
    # again only after a new architecture was added. SVELTARA_APT_STATE, a file, carries
    # that across scripts that are not each other's children (.ci/run's steps).
    local lists updated=${SVELTARA_APT_UPDATED:-}
    lists="updated for: $(dpkg --print-foreign-architectures | tr '\n' ' ')"
    if [ -n "${SVELTARA_APT_STATE:-}" ] && [ -f "$SVELTARA_APT_STATE" ]; then
      updated=$(cat "$SVELTARA_APT_STATE")
    fi
    if [ "$updated" != "$lists" ]; then
      as_root apt-get update -qq
      export SVELTARA_APT_UPDATED=$lists
      if [ -n "${SVELTARA_APT_STATE:-}" ]; then echo "$lists" >"$SVELTARA_APT_STATE"; fi
    fi
    as_root env DEBIAN_FRONTEND=noninteractive \
      apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
  fi
}

# What is kept between runs (the cross-built Qt, the compiler cache); SVELTARA_CACHE points
# elsewhere (an empty folder measures a run from nothing).
SVELTARA_CACHE="${SVELTARA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sveltara}"

# use_compiler_cache: the builds that follow (those configured afresh: CMake reads the
# launcher when it first configures a folder) compile through ccache, kept beside the Qt
# cache with a size limit. Paths are hashed relative to the checkout, so that a fresh clone
# elsewhere finds the objects of the last one. Release builds never call it: two builds from
# nothing must each compile everything to show that they agree.
use_compiler_cache() {
  command -v ccache >/dev/null || return 0
  [ -z "${CCACHE_DISABLE:-}" ] || return 0
  export CCACHE_DIR="$SVELTARA_CACHE/ccache" CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-4G}
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
}

# compiler_cache_use LOG: the compiler cache's hits among the compiles CCACHE_STATSLOG=LOG
# recorded, as "cache H/N hit (P %)"; nothing where none was recorded. A log of its own per
# step counts that step alone, whatever else compiles beside it.
compiler_cache_use() {
  [ -s "$1" ] || return 0
  awk '/^(direct|preprocessed)_cache_hit$/ { hits++ } $0 == "cache_miss" { misses++ }
    END { n = hits + misses
      if (n > 0) printf "cache %d/%d hit (%d %%)\n", hits, n, 100 * hits / n }' "$1"
}

# The optimised builds, the tests' and the release's: RelWithDebInfo's -O2 and NDEBUG
# without its debugging information, which never changes GCC's code, only slows the build
# (by about half), and which the packages strip anyway.
SVELTARA_OPTIMISED_BUILD_TYPE=(-DCMAKE_BUILD_TYPE=RelWithDebInfo
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG")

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

# run_tests DIR [ctest options...]: DIR's tests, as many at once as there are processors,
# the longest first. CTest learns each test's time from the last run, but a fresh build
# folder has none and then starts them in the order listed, so a long test could start last
# while the other processors wait: the times are kept in the cache between runs.
run_tests() {
  local dir=$1 status=0 kept times
  shift
  kept="$SVELTARA_CACHE/test-times/$(basename "$dir").txt"
  times="$dir/Testing/Temporary/CTestCostData.txt"
  if [ -f "$kept" ] && [ ! -f "$times" ]; then
    mkdir -p "${times%/*}"
    cp "$kept" "$times"
  fi
  ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" "$@" || status=$?
  if [ -f "$times" ]; then
    mkdir -p "${kept%/*}"
    cp "$times" "$kept"
  fi
  return $status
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

# scripts/screenshots and scripts/screenshots-windows: a private X server, the window driver,
# and what saves a window as PNG (xwd from x11-apps; xwdtopnm and pnmtopng from netpbm).
# qt6-gtk-platformtheme gives Qt GNOME's palette (a dark one under GTK_THEME=Adwaita:dark).
SVELTARA_SCREENSHOT_PACKAGES=(xvfb xdotool x11-apps netpbm qt6-gtk-platformtheme)

# The web build (scripts/web): Debian's emscripten with the installed Node, and GoogleTest's
# sources, built to WebAssembly for the tests.
SVELTARA_WEB_PACKAGES=(emscripten nodejs googletest cmake ninja-build ccache)
# The three engines the page's suite runs in: Chromium with its driver; Firefox ESR, driven
# through its built-in WebDriver BiDi (puppeteer-core from npm, which fetches no browser);
# WebKitGTK's MiniBrowser with its WebDriver, on a private Xvfb. The hosting recipes are
# tried on nginx and on Apache httpd's server alone (apache2-bin: no service of its own,
# /etc/mime.types from media-types), each started by its test.
SVELTARA_WEB_BROWSER_PACKAGES=(chromium chromium-driver python3-selenium firefox-esr
  webkit2gtk-driver xvfb locales nginx apache2-bin media-types)

# reproducible_tarball OUT.tar.gz DIR: DIR's files as a gzip'ed tar that depends on their
# contents only: names sorted, every time SOURCE_DATE_EPOCH (else the epoch), owner root,
# modes 644/755 whatever the umask, no name or time in the gzip header.
reproducible_tarball() {
  local out=$1 dir=$2
  tar --sort=name --mtime="@${SOURCE_DATE_EPOCH:-0}" --clamp-mtime --owner=0 --group=0 \
    --numeric-owner --mode='u=rwX,go=rX' --format=gnu -C "$(dirname "$dir")" -c \
    "$(basename "$dir")" | gzip -9n >"$out"
}
