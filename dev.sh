#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine for Kestrova, builds it, and then opens the window
# (./dev.sh run), runs the whole test suite and checks the Debian package (./dev.sh test),
# or makes the Debian package kestrova_VERSION_ARCH.deb in this folder (./dev.sh package).
# ./dev.sh quick is the loop while working on a machine set up so: the release build, then
# every test but the slow ones.
set -euo pipefail
cd "$(dirname "$0")"

# What building and opening the window needs.
PROGRAM_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libxkbcommon-dev fonts-dejavu-core nlohmann-json3-dev
  libtomlplusplus-dev
  xvfb xauth librsvg2-bin
)
# What making the Debian package needs on top.
PACKAGE_PACKAGES=(dpkg-dev file fakeroot)
# What checking the package needs on top.
CHECK_PACKAGES=(lintian desktop-file-utils appstream man-db bash-completion)
# What the tests, benchmarks and fuzzers need on top.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev clang-format clang-tidy
  # A locale whose decimal point is ",", for the test that the chart's CSS ignores it.
  locales-all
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
  cmake --preset app
  cmake --build --preset app --target kestrova
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found: opening the window on a virtual X server (xvfb-run)."
    exec xvfb-run -a ./build/app/app/kestrova
  fi
  exec ./build/app/app/kestrova
}

make_package() {
  # Files and folders in the package are world-readable whatever the caller's umask.
  umask 022
  cmake --preset app -DKESTROVA_PACKAGE=ON
  cmake --build --preset app
  rm -f build/app/kestrova_*.deb kestrova_*.deb
  (cd build/app && cpack -G DEB)
  mv build/app/kestrova_*.deb .
  echo "Made $(ls kestrova_*.deb)"
}

run_tests() {
  build release
  tools/lint.sh build/release
  ctest --preset release
  build sanitize
  ctest --preset sanitize
  fuzz/run_fuzzers.sh 540
  make_package
  packaging/check_package.sh kestrova_*.deb
}

case "${1:-}" in
  run) install_missing_packages "${PROGRAM_PACKAGES[@]}"; run_window ;;
  test)
    install_missing_packages "${PROGRAM_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
      "${PACKAGE_PACKAGES[@]}" "${CHECK_PACKAGES[@]}"
    run_tests
    ;;
  quick)
    build release
    ctest --preset release -LE slow
    ;;
  package) install_missing_packages "${PROGRAM_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"; make_package ;;
  *) echo "usage: $0 run|test|quick|package" >&2; exit 2 ;;
esac
