#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages Pelorin needs to build, run and test,
# only those that are missing. Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(
  build-essential cmake pkg-config lld ccache
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins
  libgl-dev libxcb1-dev libjpeg62-turbo-dev libexif-dev liblcms2-dev zlib1g-dev
  qt6-translations-l10n
  xvfb xauth fonts-dejavu-core
  clang libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev file man-db lintian
  chromium chromium-driver python3-selenium libvips-tools
)
# lld links and ccache keeps what was compiled, for builds several times shorter; libxcb1-dev
# lets the start-up benchmark watch the display for windows mapped; sanitizer runtimes come
# with gcc; Little CMS turns photos of other colour profiles into sRGB for the web; xvfb and
# xauth serve the headless run; the Qt
# translations make Qt's own dialogs and buttons Russian; clang and its runtime libraries
# (libFuzzer among them) build the fuzz targets. The validators of the desktop entry and
# AppStream metadata, dpkg-dev (dpkg-shlibdeps, for the Debian package) and lintian (the
# package's copyright and licence) serve the tests of the installed program. Chromium, its
# driver and Selenium walk a published site in the browser test; libvips-tools is what the
# publishing benchmark measures itself against.

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Another package manager at work (a desktop's daily upgrade, say) holds the lock for a
# while: wait for it rather than fail.
lock_wait=(-o DPkg::Lock::Timeout=900)
if fuser /var/lib/dpkg/lock-frontend /var/lib/apt/lists/lock >/dev/null 2>&1; then
  echo "install-deps: another package manager is running; waiting for it to finish (up to 15 min)" >&2
fi
"${sudo_cmd[@]}" apt-get "${lock_wait[@]}" update -q
"${sudo_cmd[@]}" apt-get "${lock_wait[@]}" install -y -q --no-install-recommends "${missing[@]}"
