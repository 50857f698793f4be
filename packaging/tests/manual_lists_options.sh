#!/usr/bin/env bash
# Fails when an option that PROGRAM --help lists is missing from the rendered manual page.
# usage: manual_lists_options.sh PROGRAM MANUAL_PAGE
set -euo pipefail
source "$(dirname "$0")/help_options.sh"
program=$1
page=$2

if [ ! -f "$page" ]; then
  echo "$page: no such manual page" >&2
  exit 1
fi
options=$(help_options "$program")
if [ -z "$options" ]; then
  echo "$program --help lists no options" >&2
  exit 1
fi
rendered=$(LC_ALL=C MANWIDTH=200 man -E ascii -l "$page" 2>/dev/null | col -b)
missing=0
for option in $options; do
  if ! grep -qE -- "(^|[^[:alnum:]-])${option}([^[:alnum:]-]|$)" <<<"$rendered"; then
    echo "$page: missing $option" >&2
    missing=1
  fi
done
exit $missing
