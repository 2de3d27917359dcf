#!/usr/bin/env bash
# Extracts every text a person reads into po/tintwright.pot, the template
# the translators' po/LANG.po files follow: the marked texts of the core's
# and the fronts' C++ sources (texts/catalog.h names the marks), and the
# desktop entry, the AppStream metainfo and the file types' comments
# (packaging/*.in). The template names each text's file but not its line and
# carries no creation date, so it changes only when the texts do, and a
# check can compare it with what the sources give.
#   tools/extract_words.sh [SOURCE_DIR]          write SOURCE_DIR/po/tintwright.pot
#   tools/extract_words.sh --check [SOURCE_DIR]  fail when po/tintwright.pot is not what
#       the sources give, or a language of po/LINGUAS is not complete: every text
#       of the template translated, none fuzzy, none the sources no longer have,
#       and msgfmt --check content with it (the same placeholders as the English)
# SOURCE_DIR is the repository that holds this script unless given.
set -euo pipefail
# The tools' own messages in English, as the check reads them.
export LC_ALL=C.UTF-8
unset LANGUAGE
check=false
if [ "${1:-}" = --check ]; then
    check=true
    shift
fi
source_dir=$(realpath "${1:-$(dirname "$0")/..}")
cd "$source_dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The core and the fronts; the tests' and tools' texts are no user's.
cxx_folders=(checksum fileio cg15 spcolour patch commands texts app cli web)
# The page's JavaScript, once it marks its words: add the line
#   page_sources=(web/page/*.js)
page_sources=()

# The window's messages break their lines with "\r\n", which are part of
# their exact words, so the gettext tools' warning about a "\r" is left
# out; any other warning is shown.
without_cr_warning() { grep -vF "should not contain the '\\r' escape sequence" >&2 || true; }

common=(--from-code=UTF-8 --package-name=tintwright --msgid-bugs-address=tintwright@larkmoor.org
        --copyright-holder=Larkmoor --output="$work/all.pot")
mapfile -t cxx_sources < <(find "${cxx_folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null |
    LC_ALL=C sort)
# A TRANSLATORS: comment on the line before a text reaches the translator.
xgettext "${common[@]}" --language=C++ --add-comments=TRANSLATORS: --keyword \
    --keyword=N_:1 --keyword=NC_:1c,2 --keyword=tr:1,1t --keyword=tr:1c,2,2t --keyword=trn:1,2 \
    --force-po "${cxx_sources[@]}" 2> >(without_cr_warning)
if [ ${#page_sources[@]} -ne 0 ]; then
    xgettext "${common[@]}" --join-existing --language=JavaScript --add-comments=TRANSLATORS: --keyword \
        --keyword=N_:1 --keyword=NC_:1c,2 --keyword=tr:1,1t --keyword=tr:1c,2,2t --keyword=trn:1,2 \
        "${page_sources[@]}"
fi
shopt -s nullglob
desktop_sources=(packaging/*.desktop.in)
# The XML files' translatable parts are told by the ITS rules that AppStream
# (metainfo) and shared-mime-info install for gettext.
xml_sources=(packaging/*.xml.in)
shopt -u nullglob
if [ ${#desktop_sources[@]} -ne 0 ]; then
    xgettext "${common[@]}" --join-existing --language=Desktop --add-comments=TRANSLATORS: "${desktop_sources[@]}" \
        2> >(without_cr_warning)
fi
if [ ${#xml_sources[@]} -ne 0 ]; then
    xgettext "${common[@]}" --join-existing "${xml_sources[@]}" 2> >(without_cr_warning)
fi
# By file, in each file in the order of its lines; then without the lines.
msgcat --sort-by-file --add-location=file "$work/all.pot" 2> >(without_cr_warning) |
    sed -e '/^"POT-Creation-Date: /d' \
        -e 's/^# SOME DESCRIPTIVE TITLE\.$/# The words of Tintwright, for its translators./' \
        -e 's/^\("Content-Type: text\/plain; charset=\)CHARSET/\1UTF-8/' >"$work/tintwright.pot"

template=po/tintwright.pot
if ! $check; then
    mkdir -p po
    cp "$work/tintwright.pot" "$template"
    exit 0
fi

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}
if ! diff -u "$template" "$work/tintwright.pot" >"$work/template.diff" 2>&1; then
    cat "$work/template.diff" >&2
    fail "$template is not what the sources give; run tools/extract_words.sh and commit it"
fi

languages=()
if [ -f po/LINGUAS ]; then
    # One or more languages a line; "#" begins a comment.
    read -r -a languages <<<"$(sed 's/#.*//' po/LINGUAS | tr '\n' ' ')"
fi
for po in po/*.po; do
    [ -e "$po" ] || continue
    language=$(basename "$po" .po)
    [[ " ${languages[*]} " == *" $language "* ]] || fail "$po is not listed in po/LINGUAS, so it is never built"
done
for language in "${languages[@]}"; do
    po=po/$language.po
    if [ ! -f "$po" ]; then
        fail "po/LINGUAS lists $language, but there is no $po"
        continue
    fi
    grep -qx "\"Language: $language\\\\n\"" "$po" || fail "$po does not say \"Language: $language\" in its header"
    # Only the count of translated messages: a warning, a fuzzy or an
    # untranslated message, or a placeholder unlike the English fails.
    if ! msgfmt --check --statistics --output-file=/dev/null "$po" 2>"$work/statistics"; then
        fail "msgfmt --check refuses $po: $(cat "$work/statistics")"
    elif ! grep -Eqx '[0-9]+ translated messages?\.' "$work/statistics"; then
        fail "$po is not complete: $(cat "$work/statistics")"
    fi
    # msgfmt counts a plural message with a form left empty as translated.
    empty_forms=$(awk '/^msgstr\[[0-9]+\] ""$/ { at = NR; next }
                       at && !/^"/ { print FILENAME ":" at }
                       { at = 0 }
                       END { if (at) print FILENAME ":" at }' "$po")
    [ -z "$empty_forms" ] || fail "$po leaves plural forms empty: $empty_forms"
    # Every text of the template is translated there, and it translates no
    # text the sources no longer hold (msgmerge would make it obsolete).
    msgcmp "$po" "$work/tintwright.pot" >"$work/missing" 2>&1 ||
        fail "$po lacks texts of the template (run msgmerge --update $po $template):
$(cat "$work/missing")"
    msgcmp --use-untranslated --use-fuzzy "$work/tintwright.pot" "$po" >"$work/stale" 2>&1 ||
        fail "$po translates texts the sources no longer hold (run msgmerge --update $po $template):
$(cat "$work/stale")"
done
[ $failed -eq 0 ] || exit 1
texts=$(($(grep -c '^msgid ' "$work/tintwright.pot") - 1))  # the header is one
echo "catalogs ok: the template holds $texts texts; complete languages: ${#languages[@]}"
