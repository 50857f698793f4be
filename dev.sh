#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine for Kestrova, builds it, and then either opens the
# window (./dev.sh run) or runs the whole test suite (./dev.sh test).
set -euo pipefail
cd "$(dirname "$0")"

# What building and opening the window needs.
PROGRAM_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libxkbcommon-dev fonts-dejavu-core nlohmann-json3-dev
  xvfb xauth
)
# What the tests, benchmarks and fuzzers need on top.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev clang-format clang-tidy
  chromium poppler-utils
)

install_missing_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends \
    "${missing[@]}"
}

build() {
  cmake --preset "$1"
  cmake --build --preset "$1"
}

run_window() {
  build app
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found: opening the window on a virtual X server (xvfb-run)."
    exec xvfb-run -a ./build/app/app/kestrova
  fi
  exec ./build/app/app/kestrova
}

run_tests() {
  build release
  tools/lint.sh build/release
  ctest --preset release
  build sanitize
  ctest --preset sanitize
  fuzz/run_fuzzers.sh 60
}

case "${1:-}" in
  run) install_missing_packages "${PROGRAM_PACKAGES[@]}"; run_window ;;
  test) install_missing_packages "${PROGRAM_PACKAGES[@]}" "${TEST_PACKAGES[@]}"; run_tests ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac
