#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages the build and the tests need, only those missing.
# --list prints the list instead (tools/check-build-deps.sh checks it against what the
# configure step used).
set -euo pipefail
packages=(
  # the tool chain
  build-essential cmake ninja-build pkg-config
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the core: every stored file is JSON; the headset's mixer through ALSA (pkg-config alsa);
  # udev's hot-plug announcements (pkg-config libudev)
  libjsoncpp-dev libasound2-dev libudev-dev
  # the audio lighting's built-in capture speaks the PulseAudio protocol (PipeWire serves it too)
  libpulse-dev
  # its tests start a private PulseAudio server with a null sink and play into it (pacat)
  pulseaudio pulseaudio-utils
  # the headset's equaliser: a PipeWire filter-chain loaded by the program (pkg-config
  # libpipewire-0.3)
  libpipewire-0.3-dev
  # its tests start a private PipeWire server with a null sink and look at it (pw-dump)
  pipewire
  # the companion bus's tests start a private session bus (dbus-daemon) and call it (dbus-send)
  dbus
  # the update check's HTTPS client (omit with -DVESTRA_UPDATE_CHECK=OFF)
  libcurl4-openssl-dev
  # the update check's tests: a loopback HTTPS server (python3) with a certificate authority
  # made by the test (openssl)
  python3 openssl
  # the window: Qt Widgets, Network and Test (qt6-base-dev); the layout loader (Qt6UiTools, whose
  # CMake package needs Qt6OpenGL's); Qt6Gui's CMake package looks for xkbcommon
  qt6-base-dev qt6-tools-dev libqt6opengl6-dev libxkbcommon-dev
  # the macro recorder takes the keys of the whole X11 display through XInput 2 (pkg-config xi)
  libxi-dev
  # its tests press keys on their own Xvfb through XTEST (pkg-config xtst)
  libxtst-dev
  # fonts the window and the widget tests draw text with (Latin and Chinese)
  fonts-dejavu-core fonts-wqy-microhei
  # looking at the real window as a user would: xvfb-run build/bin/vestra --demo; the recorder's
  # tests start their own Xvfb
  xvfb xauth
  # the install tree: the manual pages are written in scdoc, the icon's fixed sizes are
  # rendered from its SVG (rsvg-convert)
  scdoc librsvg2-bin
  # InstallTest checks the installed desktop entry and AppStream metainfo with their validators
  # (the .deb itself is built by CPack with dpkg-deb and dpkg-shlibdeps, from build-essential)
  desktop-file-utils appstream
  # the CLI tests run vestractl under prlimit (a full disk) and setpriv (a read-only folder)
  util-linux
  # the fuzz targets: clang with libFuzzer and the sanitizer runtimes (tools/run-fuzz-smoke.sh)
  clang libclang-rt-14-dev
  # CI's checks of the sources: formatting (tools/check-format.sh)
  clang-format
)
if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
