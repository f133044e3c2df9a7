#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# check-package.sh BUILD PREFIX APP_ID: builds the Debian package of BUILD and checks that
# it holds exactly the files a plain install puts into PREFIX, laid out under /usr, with the
# desktop entry, icons, metadata, manual page, copyright file and changelog, and dependencies
# found from the libraries; that the package, its changelog, its metadata and the program
# tell the same version; and that lintian finds no fault with it, above all with its
# copyright, licences and changelog.
set -eu
build=$1 prefix=$2 id=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/pelorin_*.deb)

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' | sort >"$out/packaged"
(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort) >"$out/installed"
if ! diff -u "$out/installed" "$out/packaged"; then
    echo "the package does not hold the installed files" >&2
    exit 1
fi

for file in bin/pelorin share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/48x48/apps/$id.png \
    share/icons/hicolor/256x256/apps/$id.png share/man/man1/pelorin.1.gz \
    share/doc/pelorin/copyright share/doc/pelorin/changelog.gz; do
    grep -qx "$file" "$out/packaged" || { echo "missing from the package: $file" >&2; exit 1; }
done

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6webenginewidgets6 libjpeg62-turbo liblcms2-2 \
    libqt6webenginecore6-bin; do
    case "$depends" in
    *"$library"*) ;;
    *) echo "Depends lacks $library: $depends" >&2; exit 1 ;;
    esac
done

# The newest release the changelog and the metadata name is the version the program prints.
version=$(dpkg-deb -f "$deb" Version)
printed=$("$prefix/bin/pelorin" --version)
[ "$printed" = "pelorin $version" ] ||
    { echo "the package is version $version, the program prints: $printed" >&2; exit 1; }
dpkg-deb -x "$deb" "$out/root"
newest=$(zcat "$out/root/usr/share/doc/pelorin/changelog.gz" | head -n 1)
case "$newest" in
"pelorin ($version) "*) ;;
*) echo "the changelog starts with another version: $newest" >&2; exit 1 ;;
esac
release=$(grep -m 1 -o '<release version="[^"]*"' "$out/root/usr/share/metainfo/$id.metainfo.xml")
[ "$release" = "<release version=\"$version\"" ] ||
    { echo "the metadata's newest release is not $version: $release" >&2; exit 1; }

# lintian: no error or warning at all, and no tag of any level about copyright and licences
# (the copyright file's presence, form and pointers to the common licences, DEP-5 syntax,
# licence problems) or about the changelog. Its informational notes on the binary's
# hardening are left to the build.
lintian --fail-on none --display-info --pedantic "$deb" >"$out/lintian.log" 2>"$out/lintian.err" ||
    { cat "$out/lintian.err" "$out/lintian.log" >&2; echo "lintian could not check $deb" >&2; exit 1; }
if grep -E -i '^([EW]: |[IPX]: [^ ]+: [^ ]*(copyright|licen[cs]e|gpl|dep5|changelog))' \
    "$out/lintian.log" >&2; then
    echo "lintian finds fault with the package" >&2
    exit 1
fi
