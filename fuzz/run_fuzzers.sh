#!/usr/bin/env bash
# Builds the fuzz targets and runs each for SECONDS from its seed corpus in fuzz/corpus/.
# Fails on the first finding; the input that found it is kept in build/fuzz/findings/.
set -euo pipefail
seconds=${1:?usage: $0 SECONDS}
cd "$(dirname "$0")/.."

cmake --preset fuzz
cmake --build --preset fuzz

findings=$PWD/build/fuzz/findings
mkdir -p "$findings"
# What a run learns goes to a scratch copy of the corpus: only the seeds are kept.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  cp -r "$corpus" "$scratch/$target"
  echo "== fuzz_$target for ${seconds}s"
  # A whole calculation over every step takes milliseconds; nothing should take seconds.
  build/fuzz/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/$target-" "$scratch/$target"
done
