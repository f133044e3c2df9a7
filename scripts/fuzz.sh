#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang and runs each on its seed corpus.
# Usage: fuzz.sh [SECONDS per target, default 60] [BUILD_DIR, default build-fuzz]
#        [TARGET...]   (default: all three)
# New inputs collect in BUILD_DIR/corpus/TARGET (the seeds in the tree stay as they are),
# so a later, longer run goes on from there; a crash leaves its input in
# BUILD_DIR/artifacts and makes the script fail.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${2:-$root/build-fuzz}
shift $(($# < 2 ? $# : 2))
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(PageDataFuzzer Cp1251CodecFuzzer JpegDecoderFuzzer)

declare -A seeds=(
  [PageDataFuzzer]="$root/tests/fuzz/corpus/page"
  [Cp1251CodecFuzzer]="$root/tests/fuzz/corpus/cp1251"
  [JpegDecoderFuzzer]="$root/tests/data/jpeg"
)

CC=clang CXX=clang++ BUILD_TYPE=RelWithDebInfo \
  "$root/scripts/build.sh" "$build" -DPELORIN_FUZZ=ON

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/artifacts"
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target: $seconds s"
  # A photo may claim up to 250 megapixels; its decode stays within about 1.5 GB.
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=3072 -timeout=30 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
    "$corpus" "${seeds[$target]}"
done
