#!/usr/bin/env bash
# Installs the Debian packages Kairu builds and tests with; only what is missing, so a second run is quick.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    time python3 # scripts/timed.sh times each CI step; scripts/pch-checksum.py keys the precompiled headers
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-svg-dev
    qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev
    libexpected-dev libicu-dev libbenchmark-dev
    qt6-httpserver-dev qt6-websockets-dev # the stand-in account and sync server
    qtkeychain-qt6-dev # the account's tokens in the desktop's secret service
    clang libclang-rt-14-dev lld # the test build and make fuzz (libFuzzer); lld links the tests quicker
    lld-16 # packs the test libraries' relative relocations in the form glibc loads: each test starts quicker
    fonts-inter fonts-jetbrains-mono
    fonts-noto-color-emoji # the reflection's moods: the one colour emoji face, registered by its path (OFL)
    dbus-daemon # the appearance tests talk to a stand-in settings portal on a private session bus
    libxcb1-dev # the taskbar entry follows the dock setting through the X11 window manager
    xvfb xauth # the program's own test also runs it on an X server
    # Sounds: Qt Multimedia plays them through GStreamer; sox makes the shipped files from the two theme packages
    # and the repository's recipes; the real-audio tests run a private PulseAudio daemon with a null sink.
    qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-pulseaudio
    # Loops decode through libsndfile (WAV, MP3, FLAC, Ogg), which the sound output loads anyway; GStreamer, about
    # 10 MB once loaded, only for files it cannot read.
    libsndfile1-dev
    sox libsox-fmt-base libsox-fmt-mp3 sound-theme-freedesktop yaru-theme-sound
    pulseaudio pulseaudio-utils
    # Global shortcuts on X11: a key grab on Qt's own xcb connection; the tests press keys on a private Xvfb
    # server through XTest.
    libxcb1-dev libxcb-keysyms1-dev libxcb-xtest0-dev xvfb
    # The focus guards read the desktop's window list (EWMH) and minimise windows (ICCCM) on their own xcb
    # connection.
    libxcb-ewmh-dev libxcb-icccm4-dev
    # Website blocking points GNOME's proxy settings at its PAC file with the gsettings program; the tests write
    # them on gsettings' keyfile backend in their own folders.
    gsettings-desktop-schemas libglib2.0-bin
    # In-app shortcuts are matched by the keys printed on the user's keyboard, read through xkbcommon (which
    # Qt itself uses); these are its headers.
    libxkbcommon-dev libxkbcommon-x11-dev
    libical-dev # the calendars: vdir folders of iCalendar files
    libqrencode-dev # the phone-app card's code, made from the address the build names
    libzbar-dev # the tests read that code back from the painted card
    stress-ng # make test-stress loads the cores the tests run on
    desktop-file-utils # the suite validates the desktop entries: the program's and the login item's
    xdg-utils # make run registers the desktop entry for the URL scheme when nothing else handles it
)
# The icon SVGs come from the npm registry; Debian's npm fetches them unless a node toolchain is already there.
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
