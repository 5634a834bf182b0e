# Shared by the Windows scripts (scripts/windows, scripts/windows-qt): what the cross-build
# needs, and the Qt it builds against. Read after scripts/lib.sh.

# Debian's MinGW-w64 (posix thread model), the host Qt of the same version (its tools and
# CMake files), and what fetches and unpacks Debian's qt6-base source.
SVELTARA_WINDOWS_QT_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 cmake ninja-build
  "qt6-base-dev:$(dpkg --print-architecture)" qt6-base-dev-tools dpkg-dev patch xz-utils)
# The program's cross-build, its packages and its tests under Wine.
# The packages: the zip, the Windows Installer package (wixl; msibuild and faketime make it
# reproducible) and signing (osslsigncode, and openssl for the test's throwaway keys).
SVELTARA_WINDOWS_RELEASE_PACKAGES=("${SVELTARA_WINDOWS_QT_PACKAGES[@]}" zip wixl msitools faketime
  osslsigncode)
SVELTARA_WINDOWS_PACKAGES=("${SVELTARA_WINDOWS_RELEASE_PACKAGES[@]}" googletest wine wine64
  ccache fonts-wine openssl librsvg2-bin icoutils unzip xvfb xdotool x11-utils python3-xlib
  fonts-freefont-ttf)

SVELTARA_QT_VERSION=6.4.2
# The same Debian revision as the host Qt the cross-build's tools come from.
SVELTARA_QT_DEBIAN_VERSION=6.4.2+dfsg-10

# Only what the program and its tests use: Core, Gui, Widgets, Test, the windows and offscreen
# platform plugins and the windowsvista style (no image-format plugin: the program's icons
# are PNG, which Gui reads itself). DirectWrite 3 is off because its font database
# does not link in this version (the GDI one works); Debian's tarball lacks the wintab headers
# the tablet support needs. Optimised for size: the DLLs are what a Windows user downloads,
# and they build faster than at -O2 (Qt computes none of the program's digits).
SVELTARA_QT_CONFIGURE=(-release -shared -optimize-size -xplatform win32-g++ -qt-host-path /usr
  -nomake examples -nomake tests -no-pkg-config -no-opengl -no-feature-vulkan
  -no-feature-direct2d -no-feature-directwrite3 -no-dbus -no-icu -no-openssl
  -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent
  -no-feature-xml -no-feature-tabletevent
  -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -qt-freetype -qt-doubleconversion
  -no-libjpeg -no-gif -no-feature-ico
  # Classes the program, its tests and the classes they use never reach (the file dialog,
  # message box, table, tabs, line edits, labels and buttons need none of them).
  -no-feature-graphicsview -no-feature-mdiarea -no-feature-calendarwidget
  -no-feature-datetimeedit -no-feature-dial -no-feature-lcdnumber -no-feature-splashscreen
  -no-feature-fontcombobox -no-feature-keysequenceedit -no-feature-colordialog
  -no-feature-fontdialog -no-feature-wizard -no-feature-errormessage -no-feature-undoview
  -no-feature-undocommand -no-feature-undostack -no-feature-undogroup -no-feature-columnview
  -no-feature-datawidgetmapper -no-feature-pdf -no-feature-textodfwriter
  -no-feature-textmarkdownreader -no-feature-textmarkdownwriter -no-feature-movie
  -no-feature-systemtrayicon -no-feature-sessionmanager -no-feature-jalalicalendar
  -no-feature-islamiccivilcalendar)

# A unity build (cmake/QtWindowsUnityBuild.cmake says which files compile alone): about
# half the processor time of one compile per file.
SVELTARA_QT_UNITY_BUILD=(-DCMAKE_UNITY_BUILD=ON
  "-DCMAKE_PROJECT_INCLUDE=@CHECKOUT@/cmake/QtWindowsUnityBuild.cmake")

# The same DLL bytes from any folder on any day: the source, build and install folders are
# mapped out of the objects (@WORK@ is the build's temporary folder, @PREFIX@ the cache
# entry), the linker writes no time stamp into a PE file, and every time taken from the
# clock (rcc, __DATE__) is the source package's. Qt is relocatable, so it stores no prefix.
# -pipe only spares the compiler its temporary files. These are Qt's own build's folders, and
# as text they are part of the cache entry's name (scripts/windows-qt); the program's are
# cmake/Reproducible.cmake's.
SVELTARA_QT_REPRODUCIBLE=(
  "-DCMAKE_C_FLAGS=-pipe -ffile-prefix-map=@WORK@=/qt -ffile-prefix-map=@PREFIX@=/qt/prefix"
  "-DCMAKE_CXX_FLAGS=-pipe -ffile-prefix-map=@WORK@=/qt -ffile-prefix-map=@PREFIX@=/qt/prefix"
  -DCMAKE_SHARED_LINKER_FLAGS=-Wl,--no-insert-timestamp
  -DCMAKE_MODULE_LINKER_FLAGS=-Wl,--no-insert-timestamp
  -DCMAKE_EXE_LINKER_FLAGS=-Wl,--no-insert-timestamp)

# Debian's patches to what is built here, in the order of Debian's series: the security fix
# in Gui's text layout and the processor detection in Core. The others touch modules not built
# here (network, SQL), the documentation, Debian's own packaging, or other processors.
# Each is checked against its SHA-256 before it is applied, and the sums name the cache entry.
SVELTARA_QT_PATCHES=(
  "cve-2023-32763.diff 08f39e27bfa25994fb2c011127d525d76880c16014a96bcab0c28b15ad7aed5e"
  "upstream_Add-HPPA-detection.patch 21f638a91ecdb0b38b138b675eceff8f32e1624bcee09ec9c912b2e8326e50bb"
  "upstream_Add-M68k-detection.patch 6041ab96d63ff8ff7e06ac937e6b4be403cd25ab326998755e820916cf320fb5")

# The MinGW runtime DLLs the cross-built programs need (libstdc++, libgcc, winpthread).
mingw_runtime_dirs() {
  local compiler=x86_64-w64-mingw32-g++-posix file
  for file in libstdc++-6.dll libwinpthread-1.dll; do
    dirname "$(readlink -f "$("$compiler" -print-file-name="$file")")"
  done | sort -u
}

# A Unix path as Wine names it (its drive Z: is the Unix root).
wine_path() {
  local path
  path=$(readlink -f "$1")
  echo "Z:${path//\//\\}"
}

# wine_session_start QT_PREFIX: a private Wine prefix for this run, with one wineserver kept
# running for it (each test program would otherwise start its own, 3.5 s each), and the
# environment the cross-built test programs need. wine_session_stop ends it and removes
# the prefix.
wine_session_start() {
  local qt=$1 dir winepath
  SVELTARA_WINE_DIR=$(mktemp -d "${TMPDIR:-/tmp}/sveltara-wine.XXXXXX")
  export WINEPREFIX="$SVELTARA_WINE_DIR/prefix"
  export WINEDEBUG=-all
  # No offer to install Mono or Gecko, which nothing here uses.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  winepath=$(wine_path "$qt/bin")
  for dir in $(mingw_runtime_dirs); do winepath+=";$(wine_path "$dir")"; done
  export WINEPATH="$winepath"
  # Wine takes the user's regional settings from the Unix locale: "." as the decimal
  # separator, as the tests expect unless one sets its own (LC_ALL=de_DE.UTF-8 gives ",").
  export LC_ALL=C.UTF-8
  # Qt's variables reach a program under Wine in this form only. The offscreen platform on
  # Windows has no system fonts: it reads the font files of one folder.
  export WINEQT_QPA_PLATFORM=offscreen
  WINEQT_QPA_FONTDIR=$(wine_path /usr/share/fonts/truetype/freefont)
  export WINEQT_QPA_FONTDIR
  # Qt Test logs through OutputDebugString where there is no console.
  export WINEQT_FORCE_STDERR_LOGGING=1
  # One private X server for the whole run: Wine's desktop belongs to the first program that
  # needs one and keeps its display, so every program of the run must see the same one
  # (the window tests themselves draw offscreen).
  wine_xvfb_start
  # The server, in the foreground as this shell's own child, so that the end of the session
  # can wait for it: where PID 1 reaps nothing, a server that daemonised itself would stay
  # behind as a zombie. It starts in the prefix's folder, which must exist; wineboot fills it.
  mkdir -p "$WINEPREFIX"
  wineserver -f -p &
  SVELTARA_WINESERVER_PID=$!
  # Until it listens; a Wine program started earlier would start a second server.
  local socket
  socket=/tmp/.wine-$(id -u)/$(printf 'server-%x-%x' $(stat -c '%d %i' "$WINEPREFIX"))/socket
  for _ in $(seq 1 200); do
    [ -S "$socket" ] && break
    sleep 0.05
  done
  # Windows left to a window manager (Wine's default), so that a program's X window is its
  # client area. With none running, Wine waits 2 s whenever a window is hidden.
  wineboot -i >/dev/null 2>&1
}

# wine_xvfb_start: a private Xvfb on a free display (the display number it picks itself), as
# this shell's child; sets DISPLAY and SVELTARA_XVFB_PID.
wine_xvfb_start() {
  local fifo number
  fifo="$SVELTARA_WINE_DIR/displayfd"
  mkfifo "$fifo"
  # Without -noreset the server resets when its last client leaves, and a client connecting
  # just then is refused.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset \
    3>"$fifo" >/dev/null 2>&1 &
  SVELTARA_XVFB_PID=$!
  read -r number <"$fifo" || { echo "Xvfb did not start." >&2; return 1; }
  export DISPLAY=":$number"
  # The socket can lag a moment behind the display number.
  for _ in $(seq 1 100); do
    [ -S "/tmp/.X11-unix/X$number" ] && return 0
    sleep 0.05
  done
  echo "Xvfb on $DISPLAY accepts no clients." >&2
  return 1
}

# Ends the session's Wine programs, its server and its X server, and waits for each: they are
# this shell's children, which nobody else would reap.
wine_session_stop() {
  if [ -n "${SVELTARA_WINE_DIR:-}" ]; then
    wineserver -k 2>/dev/null || true
    if [ -n "${SVELTARA_WINESERVER_PID:-}" ]; then
      wait "$SVELTARA_WINESERVER_PID" 2>/dev/null || true
    fi
    if [ -n "${SVELTARA_XVFB_PID:-}" ]; then
      kill "$SVELTARA_XVFB_PID" 2>/dev/null || true
      wait "$SVELTARA_XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$SVELTARA_WINE_DIR"
    SVELTARA_WINE_DIR= SVELTARA_WINESERVER_PID= SVELTARA_XVFB_PID=
  fi
}
