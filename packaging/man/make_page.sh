#!/bin/sh
# Writes one manual page with help2man from a program's own --help.
#   make_page.sh OUTPUT INCLUDE HELP_SOURCE_ARGS...
# help_source.sh stands in for the program; the sections help2man makes from
# the commands' usage lines lose the colon that marked them as headings.
set -eu
output=$1 include=$2
shift 2
here=$(dirname "$0")
source_command="sh '$here/help_source.sh'"
for arg in "$@"; do source_command="$source_command '$arg'"; done
help2man --no-info --include="$include" --output="$output.raw" "$source_command"
sed '/^\.SS /s/:"$/"/' "$output.raw" >"$output.new"
rm "$output.raw"
mv "$output.new" "$output"
