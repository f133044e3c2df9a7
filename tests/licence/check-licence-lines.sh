#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# check-licence-lines.sh SOURCE: every source file under SOURCE names its licence by an SPDX
# line at its top (line 1, or line 2 after a #! line or an XML declaration), written in the
# file's own comment syntax:
#   C++: *.cpp, *.h (and their *.in)   // SPDX-License-Identifier: GPL-3.0-or-later
#   CMake: CMakeLists.txt, *.cmake     # SPDX-License-Identifier: GPL-3.0-or-later
#   scripts: *.sh, *.py and any other file starting with #!, the same after the #! line
#   templates, by what they become: manual pages (*.[1-9].in) .\" SPDX-License-…,
#     XML (*.xml.in) <!-- SPDX-License-… --> after the XML declaration, the rest # SPDX-…
# The AppStream metadata template says CC0-1.0 instead: catalogues need its metadata free.
# Not checked: pictures, resource lists, the desktop entry, README, NEWS and LICENSE (the
# package's copyright file covers them), test fixtures (tests/data, tests/fuzz/corpus,
# golden pages), and whatever is no source: the git folder, .cache and build folders (any
# folder holding a CMakeCache.txt, and build* at the top, as the tree ignores them).
# Prints every file whose line is missing or wrong, and fails then.
set -eu
cd "$1"

# Sets line to the licence line FILE should start with.
expected() {
    case $1 in
    *.metainfo.xml.in) line='<!-- SPDX-License-Identifier: CC0-1.0 -->' ;;
    *.cpp | *.h | *.cpp.in | *.h.in) line='// SPDX-License-Identifier: GPL-3.0-or-later' ;;
    *.[1-9].in) line='.\" SPDX-License-Identifier: GPL-3.0-or-later' ;;
    *.xml.in) line='<!-- SPDX-License-Identifier: GPL-3.0-or-later -->' ;;
    *) line='# SPDX-License-Identifier: GPL-3.0-or-later' ;;
    esac
}

# Files named by the kinds above, or without a dot in their name and starting with #!.
is_source() {
    case $1 in
    *.cpp | *.h | */CMakeLists.txt | *.cmake | *.sh | *.py | *.in) return 0 ;;
    esac
    case ${1##*/} in *.*) return 1 ;; esac
    IFS= read -r first <"$1" || true
    case $first in '#!'*) return 0 ;; esac
    return 1
}

checked=0
wrong=0
found=$(mktemp)
trap 'rm -f "$found"' EXIT
find . \( -path ./.git -o -path ./.cache -o -path './build*' -o -path ./tests/data \
    -o -path ./tests/fuzz/corpus -o -name golden \) -prune -o \
    -type d -exec test -e '{}/CMakeCache.txt' ';' -prune -o -type f -print >"$found"
while IFS= read -r file; do
    is_source "$file" || continue
    checked=$((checked + 1))
    expected "$file"
    first='' second=''
    { IFS= read -r first && IFS= read -r second; } <"$file" || true
    case $first in
    '#!'* | '<?xml'*) top=$second ;;
    *) top=$first ;;
    esac
    # A #! line below the licence line would no longer start the script.
    case $second in '#!'*) top='' ;; esac
    if [ "$top" != "$line" ]; then
        printf '%s: the top lacks: %s\n' "${file#./}" "$line"
        wrong=$((wrong + 1))
    fi
done <"$found"

# A walk that found nothing would pass without checking anything.
grep -qx './CMakeLists.txt' "$found" || { echo "no CMakeLists.txt at the top of $1" >&2; exit 1; }
echo "$checked source files checked, $wrong without their licence line"
[ "$wrong" -eq 0 ]
