#!/usr/bin/env bash
# Lints the scripts: shellcheck on every shell script, pyflakes on every Python script and
# ESLint (.eslintrc.json) on the page's and the browser tests' JavaScript,
# and that the page's JavaScript writes no sentence of its own (tests/web/page_sentences.js).
# With a build folder, the bash completion it generated is checked too (its
# template in packaging/completion/ is no script until filled in).
#   tools/lint_scripts.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

# Shell scripts by name, and those named only by their first line.
shell_scripts=()
while IFS= read -r file; do
    case $file in
    *.sh) shell_scripts+=("$file") ;;
    *.*) ;;
    *) head -n1 "$file" | grep -qE '^#!.*\b(ba|da)?sh\b' && shell_scripts+=("$file") ;;
    esac
done < <(git ls-files --cached --others --exclude-standard)
completion=${1:+$1/packaging/tintwright-cli.bash}
[ -n "$completion" ] && [ -f "$completion" ] && shell_scripts+=("$completion")
echo "-- shellcheck: ${#shell_scripts[@]} scripts"
shellcheck -s bash "${shell_scripts[@]}" || status=1

mapfile -t python_scripts < <(git ls-files --cached --others --exclude-standard -- '*.py')
echo "-- pyflakes3: ${#python_scripts[@]} scripts"
pyflakes3 "${python_scripts[@]}" || status=1

# Debian's ESLint finds its modules through NODE_PATH. The page's files are
# templates that web/tools/build_site.py fills in: each {{name}} is linted
# as a value. The page's files are ES modules (.eslintrc.json); elsewhere a
# file with import or export lines is one.
eslint_run() {
    NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs eslint --format unix --max-warnings 0 "$@"
}
shopt -s nullglob
js_files=(web/page/*.js tests/web/*.js)
echo "-- eslint: ${#js_files[@]} files"
for file in "${js_files[@]}"; do
    options=()
    case $file in
    web/page/*) ;;
    *) grep -qE '^(import|export) ' "$file" && options+=(--parser-options=sourceType:module) ;;
    esac
    sed -E 's/\{\{[A-Za-z0-9_:]+\}\}/null/g' "$file" | eslint_run "${options[@]}" --stdin --stdin-filename "$file" ||
        status=1
done

# Every sentence the page shows comes from the core's words.
echo "-- sentences in the page's JavaScript"
NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs node tests/web/page_sentences.js web/page/*.js || status=1
exit $status
