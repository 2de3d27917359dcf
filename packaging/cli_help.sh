#!/bin/sh
# Reads the command line's own --help, so that the manual page and the bash
# completion list exactly the commands and options the program has.
#   cli_help.sh commands CLI          one subcommand per line
#   cli_help.sh options CLI [COMMAND] "NAME KIND" per option, KIND being
#                                     flag, dir (takes a folder) or value
#   cli_help.sh man CLI               --help with every command's options,
#                                     laid out for help2man
#   cli_help.sh completion CLI TEMPLATE OUTPUT
#                                     writes the bash completion: TEMPLATE
#                                     with @COMMANDS@ and @OPTIONS@ filled in
set -eu
mode=$1
cli=$2

# The help text is CLI11's: headings end in a colon at the left margin, items
# are indented, an item's name is separated from its text by two spaces.
commands() {
    "$cli" --help | awk '
        /^[^ ].*:$/ { section = $0; next }
        section ~ /^(Sub)?[Cc]ommands:$/ && /^  [^ ]/ { print $1 }'
}

options() {  # options [COMMAND]
    if [ -n "${1:-}" ]; then "$cli" "$1" --help; else "$cli" --help; fi | awk '
        /^[^ ].*:$/ { section = $0; next }
        section == "Options:" && /^ +-/ {
            item = $0
            sub(/^ +/, "", item)
            sub(/  .*/, "", item)
            names = item
            sub(/ .*/, "", names)
            meta = ""
            if (index(item, " ")) { meta = item; sub(/^[^ ]* /, "", meta) }
            kind = meta == "" ? "flag" : (meta ~ /DIR/ ? "dir" : "value")
            n = split(names, name, ",")
            for (i = 1; i <= n; i++) print name[i], kind
        }'
}

# The top-level help, then one subsection per command: its usage as the
# heading, its summary, its arguments and options (all but the help options,
# which the top level shows) and its notes. The top level's list of commands gives way
# to those subsections, its exit status becomes a section of its own (the
# commands repeat it) and its examples are marked as command lines.
# "*Name*" makes help2man start a section.
man_text() {
    "$cli" --help | awk '
        /^[^ ].*:$/ { section = $0 }
        section ~ /^(Sub)?[Cc]ommands:$/ { if ($0 == "") section = ""; next }
        $0 == "Exit status:" { print "*Exit status*"; next }
        section == "Examples:" && /^  [^ ]/ { sub(/^  /, "  $ ") }
        { print }'
    echo
    echo "*Commands*"
    for command in $(commands); do
        "$cli" "$command" --help | awk '
            NR == 1 { summary = $0; next }
            /^Usage: / { sub(/^Usage: /, ""); print $0 ":"; print "  " summary; print ""; next }
            /^[^ ].*:$/ { section = $0; next }
            section == "Exit status:" { if ($0 == "") section = ""; next }
            /^  (-h,--help|--help-all) / { next }
            { print }'
        echo
    done
}

# One case arm per command, printing its options as "NAME KIND" lines.
option_cases() {
    for command in "" $(commands); do
        echo "    '$command')"
        options "$command" | while read -r name kind; do echo "        echo '$name $kind'"; done
        echo "        ;;"
    done
}

completion() {  # completion TEMPLATE OUTPUT
    cases=$(option_cases)
    names=$(commands | tr '\n' ' ' | sed 's/ $//')
    # Through the environment, as awk -v would expand the backslashes.
    CASES=$cases NAMES=$names awk '
        $0 == "@OPTIONS@" { print ENVIRON["CASES"]; next }
        { gsub(/@COMMANDS@/, ENVIRON["NAMES"]); print }' "$1" >"$2.new"
    mv "$2.new" "$2"
}

case $mode in
commands) commands ;;
options) options "${3:-}" ;;
man) man_text ;;
completion) completion "$3" "$4" ;;
*) echo "usage: $0 commands|options|man|completion CLI [COMMAND|TEMPLATE]" >&2; exit 2 ;;
esac
