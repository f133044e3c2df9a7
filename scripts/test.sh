#!/usr/bin/env bash
# Installs what Pelorin needs, builds it and runs every test: once in a plain build,
# once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

"$root/scripts/build.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure

# The web engine's own process is left out of the sanitizers (it is not our code and
# does not start under them); leaks in Qt's and the font libraries' caches are not ours.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
BUILD_TYPE=Debug "$root/scripts/build.sh" "$root/build-sanitize" -DPELORIN_SANITIZE=ON -DPELORIN_BUILD_BENCH=OFF
ctest --test-dir "$root/build-sanitize" --output-on-failure
