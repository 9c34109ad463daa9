#!/bin/sh
# Installs into a scratch prefix, moves the installation elsewhere and converts a log from
# another folder with the installed code table; then removes a DESTDIR installation the way
# `make uninstall` does and finds only what was there before.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1
source=$2
work=$(mktemp -d /tmp/marovane-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "$*" >&2
    exit 1
}

cmake --install "$build" --prefix "$work/first" > /dev/null
mv "$work/first" "$work/moved"
for file in bin/marovane bin/marovane-conv share/marovane/CodeTable.txt \
    share/man/man1/marovane.1.gz share/man/man1/marovane-conv.1.gz \
    share/bash-completion/completions/marovane share/bash-completion/completions/marovane-conv \
    share/doc/marovane/README.md share/doc/marovane/copyright; do
    [ -f "$work/moved/$file" ] || fail "the installation lacks $file"
done

mkdir "$work/logs"
cd "$work/logs"
printf 'GET /s?q=%%E3%%81%%82 HTTP/1.1\n' > access_log
"$work/moved/bin/marovane-conv" -q access_log || fail "the moved installation did not convert"
[ "$(od -An -tx1 access_log.txt)" = "$(printf 'GET /s?q=\202\240 HTTP/1.1\r\n' | od -An -tx1)" ] ||
    fail "the moved installation converted wrongly: $(od -An -tx1 access_log.txt)"

# Without its own table the installed program finds none: the source tree is not its to read.
rm "$work/moved/share/marovane/CodeTable.txt"
if "$work/moved/bin/marovane-conv" -q access_log 2> "$work/error"; then
    fail "the installation converted without its code table"
fi
grep -q CodeTable.txt "$work/error" || fail "the failure does not name the code table: $(cat "$work/error")"

root=$work/root
mkdir -p "$root/usr/local/bin"
touch "$root/usr/local/bin/other"
DESTDIR="$root" cmake --install "$build" --prefix /usr/local > /dev/null
DESTDIR="$root" "$source/tools/uninstall" "$build" /usr/local > /dev/null
left=$(cd "$root" && find . ! -type d)
[ "$left" = ./usr/local/bin/other ] || fail "uninstalling left or took files: $left"
[ -z "$(find "$root" -type d -name marovane)" ] || fail "uninstalling left the program's folders"
