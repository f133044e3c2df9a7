#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what Pelorin needs, builds it and runs every test: once in a plain build,
# once under AddressSanitizer and UndefinedBehaviorSanitizer; then runs the fuzz targets.
# Ends with the time each stage took.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

stages=()
stage() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  stages+=("$(printf '%-28s %4d s' "$name" $((SECONDS - start)))")
}
report() {
  echo "== stage times"
  printf '%s\n' "${stages[@]}"
}
trap report EXIT

stage "install packages" "$root/scripts/install-deps.sh"

# Line tables are enough for a failing test's stack trace, and build a third faster than
# full debugging information.
stage "plain build" "$root/scripts/build.sh" "$root/build" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
# Every test program keeps its files in folders of its own, so they run side by side.
jobs=$(nproc)
stage "plain tests" ctest --test-dir "$root/build" --output-on-failure -j"$jobs"

# Leaks in Qt's and the font libraries' caches are not ours, and the web engine library
# frees one of its own objects through a base of another size, which is not ours either.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:new_delete_type_mismatch=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
stage "sanitizer build" env BUILD_TYPE=Debug "$root/scripts/build.sh" "$root/build-sanitize" \
  -DPELORIN_SANITIZE=ON -DPELORIN_BUILD_BENCH=OFF
# The browser's walk through a published site, the installed tree and package and the
# licence lines test Chromium, packaging tools and scripts rather than the program's memory:
# the plain run has them.
stage "sanitizer tests" ctest --test-dir "$root/build-sanitize" --output-on-failure -j"$jobs" \
  -E '^(generate_PublishedSiteInBrowser|install_|licence_)'

# Every fuzz target for half a minute on its seed corpus: enough to catch an input that
# breaks a reader at once; scripts/fuzz.sh runs longer on request.
stage "fuzz build and runs" "$root/scripts/fuzz.sh" 30 "$root/build-fuzz"
