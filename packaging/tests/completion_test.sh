#!/usr/bin/env bash
# Runs the completion files as bash would and compares what they offer: first a table of
# command lines, then, for each PROGRAM=BINARY given, the options offered after "--"
# against the options that BINARY --help lists.
# usage: completion_test.sh COMPLETIONS_DIR [PROGRAM=BINARY]...
set -uo pipefail
source "$(dirname "$0")/help_options.sh"
completions=$1
shift
source /usr/share/bash-completion/bash_completion
source "$completions/kestrova-calc"
source "$completions/kestrova-chart"
source "$completions/kestrova-lathe"

# What is offered for a command line whose last word is being typed (an empty word when
# the line ends in a space), sorted, on one line.
offers() {
  local line=$1
  local -a COMP_WORDS
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=("")
  local COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$line COMP_POINT=${#line}
  local function
  function=$(complete -p "${COMP_WORDS[0]}" | sed -E 's/.* -F ([^ ]+) .*/\1/')
  COMPREPLY=()
  # compopt only works inside a real completion; its complaint here is noise.
  "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" \
    "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' ' -
}

cases=0
failures=0
expect() {
  local line=$1 wanted=$2 got
  cases=$((cases + 1))
  got=$(offers "$line")
  if [ "$got" != "$wanted" ]; then
    echo "FAIL: '$line' offers '$got', wanted '$wanted'" >&2
    failures=$((failures + 1))
  fi
}

# A gearset file, a machine file and a plate to be offered, and nothing else in the folder.
fixture=$(mktemp -d)
trap 'rm -rf "$fixture"' EXIT
touch "$fixture/kestrova.txt" "$fixture/lathe.toml" "$fixture/plate.csv"
cd "$fixture"

expect "kestrova-calc --m" "--machine --max-error --metric-leadscrew --metric-thread --module"
expect "kestrova-calc --thread " ""
expect "kestrova-calc --gears 32,4" ""
expect "kestrova-calc --gearset " "kestrova.txt lathe.toml plate.csv"
expect "kestrova-calc --gearset=kes" "kestrova.txt"
expect "kestrova-calc --machine " "lathe.toml"
expect "kestrova-calc --infer-gearbox " "plate.csv"
expect "kestrova-calc --plate-lever " ""
expect "kestrova-calc --reach " ""
expect "kestrova-calc --thread 12 --ver" "--version"
expect "kestrova-calc --pairs " "1 2 3"
expect "kestrova-chart --pairs " "1 2 3"
expect "kestrova-chart --format " "csv html json markdown text"
expect "kestrova-chart --format=j" "json"
expect "kestrova-lathe --page-size " "a4 letter"
expect "kestrova-chart --threads b" "ba bsf bsp bspt bsw"
expect "kestrova-chart --threads metric-coarse,u" "metric-coarse,unc metric-coarse,unef metric-coarse,unf"
expect "kestrova-chart --threads 1,25mm;b" "1,25mm;ba 1,25mm;bsf 1,25mm;bsp 1,25mm;bspt 1,25mm;bsw"
expect "kestrova-chart --threads=unc,bsw,me" "unc,bsw,me unc,bsw,metric-coarse unc,bsw,metric-fine"
expect "kestrova-chart --suggest " ""
expect "kestrova-chart --gearset " "kestrova.txt lathe.toml plate.csv"
expect "kestrova-chart --machine=" "lathe.toml"
expect "kestrova-chart --fe" "--fewest-changes"
expect "kestrova-chart --class 2" "2A 2B"

for pair in "$@"; do
  program=${pair%%=*}
  binary=${pair#*=}
  expect "$program " "$(help_options "$binary" | paste -sd' ' -)"
done

echo "$((cases - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
