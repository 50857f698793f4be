#!/usr/bin/env bash
# Checks a built kestrova .deb with Debian's own tools, then unpacks it into a scratch
# root and runs both programs from there.
# usage: packaging/check_package.sh kestrova_VERSION_ARCH.deb
set -euo pipefail
package=$(realpath "$1")
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

echo "== lintian"
lintian --display-info --fail-on error,warning "$package" ||
  fail "lintian reports errors or warnings"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$package" "$root"

echo "== desktop-file-validate"
for entry in "$root"/usr/share/applications/*.desktop; do
  desktop-file-validate "$entry" || fail "$(basename "$entry") is not valid"
done

echo "== appstreamcli validate"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.xml || fail "metainfo is not valid"
# The tree check also follows the launchable to its desktop entry and icon.
appstreamcli validate-tree --no-net "$root" || fail "installed tree is not valid"

echo "== manual pages"
for program in "$root"/usr/bin/*; do
  page=$root/usr/share/man/man1/$(basename "$program").1.gz
  [ -f "$page" ] || fail "$(basename "$program") has no manual page"
done
for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 \
    >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page") renders with warnings: $warnings"
done

echo "== bash completion"
for program in "$root"/usr/bin/kestrova-*; do
  completion=$root/usr/share/bash-completion/completions/$(basename "$program")
  [ -f "$completion" ] || fail "$(basename "$program") has no completion file"
  bash -n "$completion" || fail "$(basename "$completion") is not valid bash"
done

echo "== the picture the Help text names"
file "$root/usr/share/kestrova/GEARTRAIN.BMP" | grep -q 'PC bitmap' ||
  fail "/usr/share/kestrova/GEARTRAIN.BMP is missing or not a bitmap"

echo "== kestrova-calc from the package"
expected="Driven gears  36  80  Driver gears  32  60    TPI   12    error %  0
Driven gear  48   Driver gear  32    TPI   12    error %  0  (Simple)
Driven gears  48  80  Driver gears  32  80    TPI   12    error %  0"
if ! result=$(env -i PATH=/usr/bin:/bin LC_ALL=C "$root/usr/bin/kestrova-calc"); then
  fail "kestrova-calc exits with an error"
elif [ "$result" != "$expected" ]; then
  fail "kestrova-calc prints, instead of the three default trains:"$'\n'"$result"
fi

echo "== the example machine file from the package"
example=$root/usr/share/doc/kestrova/examples/lathe.toml
env -i PATH=/usr/bin:/bin LC_ALL=C "$root/usr/bin/kestrova-calc" --machine "$example" \
  --check 40,20 >/dev/null || fail "kestrova-calc cannot use the packaged example machine file"
env -i PATH=/usr/bin:/bin LC_ALL=C "$root/usr/bin/kestrova-chart" \
  --machine "${example%/*}/gearbox-lathe.toml" --threads unc >/dev/null ||
  fail "kestrova-chart cannot use the packaged example of a lathe with a gearbox"

echo "== kestrova-lathe --export-pdf from the package, with no display"
pdf=$root/chart.pdf
if ! env -i PATH=/usr/bin:/bin LC_ALL=C HOME="$root" "$root/usr/bin/kestrova-lathe" \
  --export-pdf "$pdf" --threads metric-coarse 2>"$root/lathe.err"; then
  fail "kestrova-lathe --export-pdf exits with an error: $(cat "$root/lathe.err")"
elif [ "$(head -c 5 "$pdf")" != "%PDF-" ]; then
  fail "kestrova-lathe --export-pdf writes no PDF"
fi
grep -q '^Exec=kestrova-lathe' "$root/usr/share/applications/kestrova-lathe.desktop" ||
  fail "kestrova-lathe has no menu entry"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/kestrova-lathe.svg" ] ||
  fail "kestrova-lathe has no icon"

echo "== kestrova from the package, offscreen"
errors=$root/kestrova.err
env -i PATH=/usr/bin:/bin LC_ALL=C QT_QPA_PLATFORM=offscreen HOME="$root" \
  "$root/usr/bin/kestrova" 2>"$errors" &
window=$!
sleep 2
if kill -0 "$window" 2>/dev/null; then
  kill "$window"
  wait "$window" || true
else
  wait "$window" && status=0 || status=$?
  fail "kestrova ended within 2 s (exit $status): $(cat "$errors")"
fi

echo "== $(basename "$package"): $(stat -c %s "$package") bytes," \
  "$(dpkg-deb -f "$package" Installed-Size) KiB installed"
if [ "$failures" -ne 0 ]; then
  echo "$failures package checks failed" >&2
  exit 1
fi
echo "package checks passed"
