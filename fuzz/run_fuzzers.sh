#!/usr/bin/env bash
# Builds the fuzz targets and runs them for SECONDS in all, shared equally, each from its
# seed corpus in fuzz/corpus/: a new target takes its time from the others.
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

corpora=(fuzz/corpus/*/)
each=$((seconds / ${#corpora[@]}))
# libFuzzer takes a total time of 0 as no limit.
((each > 0)) || each=1
for corpus in "${corpora[@]}"; do
  target=$(basename "$corpus")
  cp -r "$corpus" "$scratch/$target"
  echo "== fuzz_$target for ${each}s"
  # A whole calculation over every step takes milliseconds; nothing should take seconds.
  build/fuzz/fuzz/fuzz_"$target" -max_total_time="$each" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/$target-" "$scratch/$target"
done
