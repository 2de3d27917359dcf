#!/bin/sh
# Writes one manual page with help2man from a program's own --help.
#   make_page.sh OUTPUT INCLUDE HELP_SOURCE_ARGS...
# help_source.sh stands in for the program. Afterwards the sections made from
# the commands' usage lines lose the colon that marked them as headings, and
# example command lines are set as they are typed: unfilled, never broken at
# a hyphen, with minus signs that copy as such.
set -eu
output=$1 include=$2
shift 2
here=$(dirname "$0")
source_command="sh '$here/help_source.sh'"
for arg in "$@"; do source_command="$source_command '$arg'"; done
help2man --no-info --include="$include" --output="$output.raw" "$source_command"
awk '
    held != "" && !/^\\f\(CW\$ / { print held }
    { held = "" }
    /^\.SS / { sub(/:"$/, "\"") }
    /^\.IP$/ { held = $0; next }
    /^\\f\(CW\$ / {
        if (!example) print ".PP\n.RS\n.nf"
        example = 1
        sub(/^\\f\(CW/, ""); sub(/\\fR$/, ""); gsub(/-/, "\\-")
        print
        next
    }
    example && $0 == ".br" { next }
    example { print ".fi\n.RE"; example = 0 }
    { print }
    END { if (held != "") print held; if (example) print ".fi\n.RE" }' "$output.raw" >"$output.new"
rm "$output.raw"
mv "$output.new" "$output"
