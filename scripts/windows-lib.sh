# Shared by the Windows scripts (scripts/windows, scripts/windows-qt): what the cross-build
# needs, and the Qt it builds against. Read after scripts/lib.sh.

SVELTARA_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/sveltara"

# Debian's MinGW-w64 (posix thread model), the host Qt of the same version (its tools and
# CMake files), and what fetches and unpacks Debian's qt6-base source.
SVELTARA_WINDOWS_QT_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 cmake ninja-build
  "qt6-base-dev:$(dpkg --print-architecture)" qt6-base-dev-tools dpkg-dev patch xz-utils)
# The program's cross-build, its packages and its tests under Wine.
SVELTARA_WINDOWS_PACKAGES=("${SVELTARA_WINDOWS_QT_PACKAGES[@]}" googletest wine wine64 fonts-wine
  nsis librsvg2-bin icoutils zip unzip xvfb xdotool x11-utils python3-xlib fonts-freefont-ttf)

SVELTARA_QT_VERSION=6.4.2
# The same Debian revision as the host Qt the cross-build's tools come from.
SVELTARA_QT_DEBIAN_VERSION=6.4.2+dfsg-10

# Only what the program and its tests use: Core, Gui, Widgets, Test, the windows and offscreen
# platform plugins and the windowsvista style. DirectWrite 3 is off because its font database
# does not link in this version (the GDI one works); Debian's tarball lacks the wintab headers
# the tablet support needs.
SVELTARA_QT_CONFIGURE=(-release -shared -xplatform win32-g++ -qt-host-path /usr
  -nomake examples -nomake tests -no-pkg-config -no-opengl -no-feature-vulkan
  -no-feature-direct2d -no-feature-directwrite3 -no-dbus -no-icu -no-openssl
  -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent
  -no-feature-xml -no-feature-tabletevent
  -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -qt-freetype -qt-doubleconversion
  -no-libjpeg -no-gif)

# Debian's patches to what is built here, in the order of Debian's series: the security fix
# in Gui's text layout and the processor detection in Core. The others touch modules not built
# here (network, SQL), the documentation, Debian's own packaging, or other processors.
# Each is checked against its SHA-256 before it is applied, and the sums name the cache entry.
SVELTARA_QT_PATCHES=(
  "cve-2023-32763.diff 08f39e27bfa25994fb2c011127d525d76880c16014a96bcab0c28b15ad7aed5e"
  "upstream_Add-HPPA-detection.patch 21f638a91ecdb0b38b138b675eceff8f32e1624bcee09ec9c912b2e8326e50bb"
  "upstream_Add-M68k-detection.patch 6041ab96d63ff8ff7e06ac937e6b4be403cd25ab326998755e820916cf320fb5")
