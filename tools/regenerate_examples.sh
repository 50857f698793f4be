#!/usr/bin/env bash
# Writes the output of the programs into the examples of README.md and doc/man/*.1, so that
# the documentation shows what the programs print. An example is the text between a start
# marker and an end marker:
#   README.md:  <!-- example: COMMAND -->          ...  <!-- end example -->
#   doc/man:    .\" example: COMMAND               ...  .\" end example
# "example:" shows "$ COMMAND" and its output, "example-output:" the output alone. COMMAND
# runs under sh in a scratch folder holding a copy of doc/examples/ (as doc/examples/), with
# the C locale and a fixed date.
# usage: tools/regenerate_examples.sh [--check] BIN_DIR
#   BIN_DIR holds kestrova-calc and kestrova-chart (build/release/cli). With --check nothing
#   is written: the script fails, listing the differences, when an example is out of date.
set -euo pipefail
check=false
if [ "${1:-}" = --check ]; then
  check=true
  shift
fi
bin_dir=$(cd "${1:?usage: $0 [--check] BIN_DIR}" && pwd)
cd "$(dirname "$0")/.."
root=$PWD

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/doc"
cp -r doc/examples "$scratch/doc/"

# The command's standard output; a failing command fails the whole run.
run() {
  (cd "$scratch" && env -i PATH="$bin_dir:/usr/bin:/bin" LC_ALL=C SOURCE_DATE_EPOCH=1000000000 \
    sh -c "$1")
}

# Lines as mdoc shows them literally: backslashes escaped, no line taken for a request.
roff_literal() {
  sed -e 's/\\/\\e/g' -e "s/^\([.']\)/\\\\\&\1/"
}

# $1 file, $2 markdown|roff: the file with every example regenerated, on standard output.
render() {
  local file=$1 kind=$2 line command shown inside=false
  local start_re end_line
  if [ "$kind" = markdown ]; then
    start_re='^<!-- (example|example-output): (.*) -->$'
    end_line='<!-- end example -->'
  else
    start_re='^\.\\" (example|example-output): (.*)$'
    end_line='.\" end example'
  fi
  while IFS= read -r line || [ -n "$line" ]; do
    if $inside; then
      [ "$line" = "$end_line" ] || continue
      inside=false
    elif [[ $line =~ $start_re ]]; then
      printf '%s\n' "$line"
      command=${BASH_REMATCH[2]}
      shown=$(if [ "${BASH_REMATCH[1]}" = example ]; then printf '$ %s\n' "$command"; fi
        run "$command")
      if [ "$kind" = markdown ]; then
        printf '```\n%s\n```\n' "$shown"
      else
        printf '.Bd -literal -offset indent\n%s\n.Ed\n' "$(printf '%s\n' "$shown" | roff_literal)"
      fi
      inside=true
      continue
    fi
    printf '%s\n' "$line"
  done <"$file"
  if $inside; then
    echo "$file: an example has no end marker" >&2
    return 1
  fi
}

status=0
for file in README.md doc/man/*.1; do
  kind=roff
  [ "$file" = README.md ] && kind=markdown
  render "$root/$file" "$kind" >"$scratch/regenerated"
  if $check; then
    if ! diff -u "$file" "$scratch/regenerated" >&2; then
      echo "$file: examples out of date; run tools/regenerate_examples.sh $bin_dir" >&2
      status=1
    fi
  elif ! cmp -s "$file" "$scratch/regenerated"; then
    cp "$scratch/regenerated" "$file"
    echo "updated $file"
  fi
done
exit $status
