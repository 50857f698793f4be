# Sourced by the checks: help_options PROGRAM prints, one a line, the long options that
# PROGRAM --help lists at the start of its option lines ("  --name ..." or "  -n, --name").
help_options() {
  "$1" --help | sed -nE 's/^[[:space:]]+(-[[:alnum:]], )?(--[[:alnum:]][[:alnum:]-]*).*/\2/p' |
    sort -u
}
