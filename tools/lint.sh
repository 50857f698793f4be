#!/usr/bin/env bash
# Fails on any formatting difference from .clang-format, and on any clang-tidy finding of
# .clang-tidy's checks, over every C++ file in the repository. clang-tidy reads the
# compilation database of the build directory given (default build/release), which must
# have been configured.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/release}

mapfile -t sources < <(git ls-files '*.cpp' '*.h')

echo "== clang-format"
clang-format --dry-run --Werror "${sources[@]}"

echo "== clang-tidy"
# Generated moc files and the test programs' Qt Test macros are not ours to lint: only the
# translation units under the project's own folders, headers through HeaderFilterRegex.
run-clang-tidy -quiet -p "$build_dir" -j "$(nproc)" \
  "^$PWD/(platform|calc|gearset|chart|cli|ui|app|bench|fuzz|tests)/.*\\.cpp\$"
