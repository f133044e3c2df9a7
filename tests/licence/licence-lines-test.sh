#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# licence-lines-test.sh CHECKER: the licence line check on a small tree made here, holding
# files with right and wrong lines and files the check must leave alone; it names exactly
# the wrong ones.
set -eu
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir "$tree"
cd "$tree"
gpl='SPDX-License-Identifier: GPL-3.0-or-later'
mkdir -p src tests/data tests/fuzz/corpus tests/main/golden .git/hooks out build-x
# Right: each kind in its own syntax, after a #! line or an XML declaration where one is.
printf '# %s\nproject(x)\n' "$gpl" >CMakeLists.txt
printf '// %s\nint a;\n' "$gpl" >src/a.cpp
printf '#!/bin/sh\n# %s\ntrue\n' "$gpl" >src/run.sh
printf '#!/usr/bin/env python3\n# %s\n' "$gpl" >src/tool.py
printf '# %s\nset(x 1)\n' "$gpl" >src/rules.cmake
printf '.\\" %s\n.TH X 1\n' "$gpl" >src/x.1.in
printf '<?xml version="1.0"?>\n<!-- %s -->\n<a/>\n' "$gpl" >src/x.xml.in
printf '<?xml version="1.0"?>\n<!-- SPDX-License-Identifier: CC0-1.0 -->\n<a/>\n' >src/ok.metainfo.xml.in
# Wrong: missing, in another file's syntax, below other lines, before the #! line, or the
# program's licence on the metadata.
printf '#pragma once\n' >src/b.h
printf '# %s\nint c;\n' "$gpl" >src/c.cpp
printf '#!/bin/sh\n# A script.\n# %s\n' "$gpl" >src/late.sh
printf '# %s\n#!/bin/sh\n' "$gpl" >src/swapped.sh
printf '#!/bin/sh\ntrue\n' >src/nameless
printf '// %s\n' "$gpl" >src/CMakeLists.txt
printf '<?xml version="1.0"?>\n<!-- %s -->\n' "$gpl" >src/bad.metainfo.xml.in
printf '.TH X 1\n' >src/y.1.in
# Left alone: pictures, fixtures, the git folder and build folders.
printf '<svg/>\n' >src/p.svg
printf '#!/bin/sh\n' >tests/data/fixture.sh
printf 'int x;\n' >tests/fuzz/corpus/seed.cpp
printf '#!/bin/sh\n' >tests/main/golden/page.sh
printf '#!/bin/sh\n' >.git/hooks/pre-commit
printf '' >out/CMakeCache.txt
printf 'int generated;\n' >out/moc_a.cpp
printf 'int generated;\n' >build-x/moc_b.cpp

status=0
"$checker" "$tree" >"$work/report" 2>&1 || status=$?
if [ "$status" -eq 0 ]; then
    cat "$work/report"
    echo "the check passed a tree with wrong licence lines" >&2
    exit 1
fi
sed -n 's/: the top lacks: .*//p' "$work/report" | sort >"$work/named"
printf '%s\n' src/CMakeLists.txt src/b.h src/bad.metainfo.xml.in src/c.cpp src/late.sh \
    src/nameless src/swapped.sh src/y.1.in >"$work/expected"
if ! diff -u "$work/expected" "$work/named"; then
    cat "$work/report"
    exit 1
fi
grep -qx '16 source files checked, 8 without their licence line' "$work/report" ||
    { cat "$work/report"; exit 1; }
