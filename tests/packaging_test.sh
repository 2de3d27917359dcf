#!/usr/bin/env bash
# The program as a packager and a desktop user meet it: the desktop files
# validate strictly, `cmake --install` puts everything in its place, and the
# two Debian packages built from the sources pass lintian with no error and no
# warning: tintwright, the window, depends on what the window needs and
# carries its manual page, icons with a transparent background and file types
# that recognise CG15 and SpColour files by name and by content;
# tintwright-cli, the command line, depends on no Qt and carries a manual page
# and a bash completion that know every command and option; tintwright-l10n,
# on which both depend, carries the compiled catalogs of every language. No
# file is in two packages.
#   packaging_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$(realpath "$1")
build_dir=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

app_id=org.larkmoor.Tintwright
icon_sizes=(16 32 48 64 128 256)
window_files=(
    usr/bin/tintwright
    "usr/share/applications/$app_id.desktop"
    "usr/share/metainfo/$app_id.metainfo.xml"
    "usr/share/mime/packages/$app_id.xml"
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
)
for size in "${icon_sizes[@]}"; do
    window_files+=("usr/share/icons/hicolor/${size}x$size/apps/$app_id.png")
done
cli_files=(
    usr/bin/tintwright-cli
    usr/share/bash-completion/completions/tintwright-cli
)
# Every language of po/LINGUAS, and the pseudo-language made from the template.
l10n_files=(usr/share/locale/en@pseudo/LC_MESSAGES/tintwright.mo)
read -r -a languages <<<"$(sed 's/#.*//' "$source_dir/po/LINGUAS" | tr '\n' ' ')"
for language in "${languages[@]}"; do
    l10n_files+=("usr/share/locale/$language/LC_MESSAGES/tintwright.mo")
done
installed_files=("${window_files[@]}" "${cli_files[@]}" "${l10n_files[@]}")

# --- the desktop files, with their translations merged ---------------------
desktop=$build_dir/packaging/$app_id.desktop
desktop-file-validate "$desktop"
appstreamcli validate --strict --no-net "$build_dir/packaging/$app_id.metainfo.xml" >/dev/null ||
    fail "the metainfo does not validate strictly"
grep -qx 'Exec=tintwright %f' "$desktop" || fail "the desktop entry does not pass the file to open"
for type in $(sed -n 's/^MimeType=//p' "$desktop" | tr ';' ' '); do
    grep -q "<mime-type type=\"$type\">" "$build_dir/packaging/$app_id.xml" ||
        fail "the desktop entry opens $type, which no file type defines"
done

# One version everywhere: the program, the Debian changelog, the latest release
# in the metainfo.
program_version=$("$build_dir/cli/tintwright-cli" --version | awk '{print $NF}')
debian_version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
metainfo_version=$(grep -o '<release version="[^"]*"' "$build_dir/packaging/$app_id.metainfo.xml" |
    head -n1 | cut -d'"' -f2)
if [ "$debian_version" != "$program_version" ] || [ "$metainfo_version" != "$program_version" ]; then
    fail "versions differ: program $program_version, debian/changelog $debian_version, metainfo $metainfo_version"
fi

# --- cmake --install ------------------------------------------------------
DESTDIR="$work/root" cmake --install "$build_dir" --prefix /usr >/dev/null
for f in "${installed_files[@]}" usr/share/man/man1/tintwright.1 usr/share/man/man1/tintwright-cli.1 \
         usr/share/doc/tintwright/LICENSE; do
    [ -f "$work/root/$f" ] || fail "cmake --install leaves out $f"
done

# --- the Debian package ---------------------------------------------------
# Built from a copy of the sources, so that nothing lands in the tree; the
# flags are Debian's, from dpkg-buildflags.
mkdir "$work/src"
tar -C "$source_dir" --exclude=./.git --exclude='./build*' --exclude='./obj-*' -cf - . | tar -C "$work/src" -xf -
if ! (cd "$work/src" && DEB_BUILD_OPTIONS="parallel=2 ${DEB_BUILD_OPTIONS:-}" \
        dpkg-buildpackage -b -us -uc >"$work/build.log" 2>&1); then
    tail -n 40 "$work/build.log"
    fail "dpkg-buildpackage failed"
fi
deb=$(ls "$work"/tintwright_*.deb)
cli_deb=$(ls "$work"/tintwright-cli_*.deb)
l10n_deb=$(ls "$work"/tintwright-l10n_*.deb)
for package in "$deb" "$cli_deb" "$l10n_deb"; do
    lintian --fail-on error,warning "$package" || fail "lintian reports errors or warnings on $(basename "$package")"
done

depends=$(dpkg-deb --field "$deb" Depends)
for package in libqt6widgets6 qt6-qpa-plugins fonts-dejavu-extra; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "the package does not depend on $package ($depends)"
done
[[ ", $(dpkg-deb --field "$deb" Recommends)," == *", tintwright-cli "* ]] ||
    fail "the window does not recommend the command line"
# Qt's own dialogs speak the language through Qt's catalogs.
[[ ", $(dpkg-deb --field "$deb" Recommends)," == *", qt6-translations-l10n,"* ]] ||
    fail "the window does not recommend Qt's translations"
for package in "$deb" "$cli_deb"; do
    [[ ", $(dpkg-deb --field "$package" Depends)," == *", tintwright-l10n (= "* ]] ||
        fail "$(basename "$package") does not depend on the translations of its version"
done
# The command line runs where no desktop is: nothing of Qt, of a display or of
# the window's font among its dependencies, and no Qt library linked.
cli_depends=$(dpkg-deb --field "$cli_deb" Depends)
[[ "$cli_depends" == *libc6* ]] || fail "tintwright-cli's dependencies look incomplete ($cli_depends)"
if grep -Eiq 'qt|libgl|libx|wayland|fonts-' <<<"$cli_depends"; then
    fail "tintwright-cli depends on part of the desktop ($cli_depends)"
fi

unpacked=$work/unpacked
cli_unpacked=$work/cli_unpacked
l10n_unpacked=$work/l10n_unpacked
dpkg-deb -x "$deb" "$unpacked"
dpkg-deb -x "$cli_deb" "$cli_unpacked"
dpkg-deb -x "$l10n_deb" "$l10n_unpacked"
for f in "${window_files[@]}" usr/share/man/man1/tintwright.1.gz usr/share/doc/tintwright/copyright; do
    [ -f "$unpacked/$f" ] || fail "the package tintwright leaves out $f"
done
for f in "${cli_files[@]}" usr/share/man/man1/tintwright-cli.1.gz usr/share/doc/tintwright-cli/copyright \
         usr/share/doc/tintwright-cli/cli-json.md usr/share/doc/tintwright-cli/cli-json.schema.json; do
    [ -f "$cli_unpacked/$f" ] || fail "the package tintwright-cli leaves out $f"
done
for f in "${l10n_files[@]}" usr/share/doc/tintwright-l10n/copyright; do
    [ -f "$l10n_unpacked/$f" ] || fail "the package tintwright-l10n leaves out $f"
done
# Each file in one package only: the three install side by side.
in_two=$(for root in "$unpacked" "$cli_unpacked" "$l10n_unpacked"; do (cd "$root" && find . ! -type d); done |
    sort | uniq -d)
[ -z "$in_two" ] || fail "files in two packages: $in_two"
cli=$cli_unpacked/usr/bin/tintwright-cli
"$cli" --version >/dev/null
if ldd "$cli" | grep -qi "qt"; then
    fail "tintwright-cli links Qt: $(ldd "$cli" | grep -i qt)"
fi
if ldd "$unpacked/usr/bin/tintwright" | grep -q "not found"; then
    fail "the window's libraries are missing"
fi

# --- manual pages ---------------------------------------------------------
# They render without a warning, hold the sections the --help cannot, and the
# command line's page names every command and option that its --help lists.
cli_help=$source_dir/packaging/cli_help.sh
commands=$(sh "$cli_help" commands "$cli")
for expected in info plan patch fpa restore; do
    grep -qx "$expected" <<<"$commands" || fail "tintwright-cli --help lists no command $expected"
done
render() {  # render PAGE: the text a reader sees; groff's warnings fail
    local warnings
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$1" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$(basename "$1"): $warnings"
    LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$1" 2>/dev/null | col -b
}
for program in tintwright tintwright-cli; do
    root=$unpacked
    [ "$program" = tintwright-cli ] && root=$cli_unpacked
    text=$(render "$root/usr/share/man/man1/$program.1.gz")
    for section in NAME SYNOPSIS "EXIT STATUS" FILES EXAMPLES "SEE ALSO"; do
        grep -qx "$section" <<<"$text" || fail "the page of $program has no $section"
    done
    [ "$program" = tintwright-cli ] && cli_page=$text
done
for command in $commands; do
    grep -q "^   tintwright-cli $command " <<<"$cli_page" || fail "the manual page does not describe $command"
    for option in $(sh "$cli_help" options "$cli" "$command" | awk '{print $1}'); do
        grep -qe "$option" <<<"$cli_page" || fail "the manual page does not name $command $option"
    done
done

# --- bash completion ------------------------------------------------------
complete_words() {  # complete_words WORD...: what TAB offers for the last word
    bash -c 'source "$1"; shift
             COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=()
             _tintwright_cli; printf "%s\n" "${COMPREPLY[@]}"' \
        - "$cli_unpacked/usr/share/bash-completion/completions/tintwright-cli" tintwright-cli "$@"
}
[ "$(complete_words "" | sort)" = "$(sort <<<"$commands")" ] || fail "completion offers other commands"
[ "$(complete_words pa)" = patch ] || fail "completion does not finish 'pa' as patch"
for command in $commands; do
    offered=$(complete_words "$command" x.smg -)
    for option in $(sh "$cli_help" options "$cli" "$command" | awk '{print $1}'); do
        grep -qx -e "$option" <<<"$offered" || fail "completion does not offer $command $option"
    done
done
mkdir -p "$work/cwd/outdir" && touch "$work/cwd/outfile"
for folder_option in "fpa x.smg -o" "patch x.smg --backup-dir" "restore x.smg --backup-dir"; do
    # shellcheck disable=SC2086 # the words of the command line
    [ "$(cd "$work/cwd" && complete_words $folder_option out)" = outdir ] ||
        fail "completion of $folder_option offers more than folders"
done
[ -z "$(complete_words patch -- --no)" ] || fail "completion offers options after --"

# --- icons ----------------------------------------------------------------
# Each PNG is as large as its folder says, has an alpha channel (colour type
# 6) and a transparent top-left corner. For the first pixel every PNG filter
# leaves the bytes as they are, so no unfiltering is needed.
for size in "${icon_sizes[@]}"; do
    png=$unpacked/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png
    read -r width height colour_type corner_alpha < <(perl -MCompress::Zlib -e '
        local $/; open my $f, "<:raw", $ARGV[0] or die; my $d = <$f>;
        my ($w, $h, $depth, $type) = unpack "N N C C", substr $d, 16, 10;
        my $idat = ""; my $pos = 8;
        while ($pos < length $d) {
            my ($len, $chunk) = unpack "N a4", substr $d, $pos, 8;
            $idat .= substr $d, $pos + 8, $len if $chunk eq "IDAT";
            $pos += 12 + $len;
        }
        my $pixels = uncompress($idat);
        print join(" ", $w, $h, $type, ord substr $pixels, 4, 1), "\n";' "$png")
    [ "$width x $height" = "$size x $size" ] || fail "$size px icon is $width x $height"
    [ "$colour_type" = 6 ] || fail "$size px icon has no alpha channel"
    [ "$corner_alpha" = 0 ] || fail "$size px icon has no transparent background"
done
grep -q '<svg' "$unpacked/usr/share/icons/hicolor/scalable/apps/$app_id.svg" || fail "the scalable icon is no SVG"

# --- file types -----------------------------------------------------------
# With the package's types in the database, files are told apart by name and,
# without a telling name, by content.
mime=$work/share/mime
mkdir -p "$mime/packages" "$work/home"
cp "$unpacked/usr/share/mime/packages/$app_id.xml" "$mime/packages/"
update-mime-database "$mime" >/dev/null 2>&1
content_type() {
    XDG_DATA_HOME=$work/home XDG_DATA_DIRS=$work/share:/usr/share gio info -a standard::content-type "$1" |
        sed -n 's/.*standard::content-type: //p'
}
put() {  # put FILE OFFSET BYTES: write BYTES (printf escapes) at OFFSET
    # shellcheck disable=SC2059  # BYTES is the format: its escapes are the bytes
    printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
f=$work/files
mkdir "$f"
head -c 2000 /dev/zero >"$f/cg15"                  # marker pointer 0x0100: "drm" at 257
put "$f/cg15" 42 '\001\000'
put "$f/cg15" 257 drm
head -c 2000 /dev/zero >"$f/upper"                 # the marker is case-sensitive
put "$f/upper" 42 '\001\000'
put "$f/upper" 257 DRM
head -c 151 /dev/zero >"$f/short"                  # too short for the header
put "$f/short" 100 drm
head -c 152 /dev/zero >"$f/header"                 # just long enough
put "$f/header" 100 drm
head -c 304 /dev/zero >"$f/spcolour"
put "$f/spcolour" 0 '\007S\000C\000H'              # byte 0 is not part of the signature
head -c 304 /dev/zero >"$f/lower"
put "$f/lower" 0 '\000s\000c\000h'
cp "$f/cg15" "$f/phone.smg"
head -c 304 /dev/zero >"$f/Moto.sch"
while read -r file expected; do
    [ "$(content_type "$f/$file")" = "$expected" ] ||
        fail "$file is taken for $(content_type "$f/$file"), not $expected"
done <<EOF
cg15 application/x-cg15
phone.smg application/x-cg15
upper application/octet-stream
short application/octet-stream
header application/x-cg15
spcolour application/x-spcolour
Moto.sch application/x-spcolour
lower application/octet-stream
EOF

echo "packaging ok: $(basename "$deb") depends on $depends"
echo "packaging ok: $(basename "$cli_deb") depends on $cli_depends"
echo "packaging ok: $(basename "$l10n_deb") holds ${#l10n_files[@]} catalogs"
