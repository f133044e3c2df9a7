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

stage "plain build" "$root/scripts/build.sh" "$root/build"
stage "plain tests" ctest --test-dir "$root/build" --output-on-failure

# Leaks in Qt's and the font libraries' caches are not ours, and the web engine library
# frees one of its own objects through a base of another size, which is not ours either.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:new_delete_type_mismatch=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
stage "sanitizer build" env BUILD_TYPE=Debug "$root/scripts/build.sh" "$root/build-sanitize" \
  -DPELORIN_SANITIZE=ON -DPELORIN_BUILD_BENCH=OFF
stage "sanitizer tests" ctest --test-dir "$root/build-sanitize" --output-on-failure

# Every fuzz target for a minute on its seed corpus.
stage "fuzz build and runs" "$root/scripts/fuzz.sh" 60 "$root/build-fuzz"
