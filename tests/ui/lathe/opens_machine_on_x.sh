#!/bin/sh
# kestrova-lathe FILE and kestrova-lathe --machine FILE on an X server: the window that opens
# is titled with the file. Usage: opens_machine_on_x.sh KESTROVA_LATHE MACHINE_FILE
set -u
lathe=$1
machine=$2
name=$(basename "$machine")
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
for form in --machine ""; do
  # A fresh settings folder: no last file to open instead.
  XDG_CONFIG_HOME=$config "$lathe" $form "$machine" &
  pid=$!
  found=
  tries=0
  while [ $tries -lt 300 ]; do
    if xwininfo -root -tree | grep -q "\"Kestrova Lathe .* $name\""; then
      found=yes
      break
    fi
    tries=$((tries + 1))
    sleep 0.1
  done
  kill "$pid"
  wait "$pid" 2>/dev/null
  if [ -z "$found" ]; then
    echo "kestrova-lathe ${form:+$form }$machine: no window titled with $name" >&2
    xwininfo -root -tree | grep '"Kestrova' >&2
    exit 1
  fi
done
