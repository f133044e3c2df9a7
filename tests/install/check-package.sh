#!/bin/sh
# check-package.sh BUILD PREFIX APP_ID: builds the Debian package of BUILD and checks that
# it holds exactly the files a plain install puts into PREFIX, laid out under /usr, with the
# desktop entry, icons, metadata and manual page, and dependencies found from the libraries.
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
    share/icons/hicolor/256x256/apps/$id.png share/man/man1/pelorin.1; do
    grep -qx "$file" "$out/packaged" || { echo "missing from the package: $file" >&2; exit 1; }
done

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6webenginewidgets6 libjpeg62-turbo libqt6webenginecore6-bin; do
    case "$depends" in
    *"$library"*) ;;
    *) echo "Depends lacks $library: $depends" >&2; exit 1 ;;
    esac
done
