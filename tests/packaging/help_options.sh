# Sourced by the packaging tests: the options that a program's --help lists, one a line.
# An option line starts with spaces and a dash; its options stand before the first double space.
help_options() {
    "$1" --help | sed -nE 's/^ +(-.*)/\1/p' | sed -E 's/  .*//' | grep -oE -- '--?[a-zA-Z0-9][a-zA-Z0-9-]*'
}
