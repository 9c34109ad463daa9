#!/bin/sh
# Builds the Debian package, checks its control fields, unpacks it into a scratch root and
# converts a log with the programs and the code table from there. When lintian is installed,
# an error that it finds fails the test.
# Usage: deb_test.sh BUILD_DIR VERSION
set -eu
build=$1
version=$2
work=$(mktemp -d /tmp/marovane-deb-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "$*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
deb=$work/out/marovane_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no package named $(basename "$deb"): $(ls "$work/out")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = marovane ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
# The C and C++ libraries, and those that read compressed logs, by the package names alone.
depends=$(field Depends | tr ',' '\n' | sed -E 's/^ *([^ ]+).*/\1/')
for library in libc6 libstdc++6 zlib1g liblzma5 libbz2-1.0 libzstd1; do
    echo "$depends" | grep -qx -- "$library" || fail "Depends lacks $library: $(field Depends)"
done
field Maintainer | grep -q '^Marovane developers <[^ ]*@[^ ]*>$' ||
    fail "Maintainer: $(field Maintainer)"

dpkg -x "$deb" "$work/root"
for file in usr/bin/marovane usr/bin/marovane-conv usr/share/marovane/CodeTable.txt \
    usr/share/man/man1/marovane.1.gz usr/share/man/man1/marovane-conv.1.gz \
    usr/share/bash-completion/completions/marovane \
    usr/share/bash-completion/completions/marovane-conv \
    usr/share/doc/marovane/README.md usr/share/doc/marovane/copyright; do
    [ -f "$work/root/$file" ] || fail "the package lacks /$file"
done

"$work/root/usr/bin/marovane-conv" --version | grep -qF "$version" ||
    fail "marovane-conv --version: $("$work/root/usr/bin/marovane-conv" --version)"
# MIT-licensed, and the package says so as Debian reads it.
"$work/root/usr/bin/marovane-conv" --version | grep -q "License: MIT" ||
    fail "marovane-conv --version names no licence: $("$work/root/usr/bin/marovane-conv" --version)"
grep -qx 'License: Expat' "$work/root/usr/share/doc/marovane/copyright" ||
    fail "the copyright file names no Expat (MIT) licence"
mkdir "$work/logs"
cd "$work/logs"
printf 'GET /s?q=%%A4%%A2 HTTP/1.1\n' > access_log
xz -c access_log > access_log.1.xz
"$work/root/usr/bin/marovane-conv" -q access_log access_log.1.xz ||
    fail "the packaged program did not convert"
for output in access_log.txt access_log.1.txt; do
    [ "$(od -An -tx1 $output)" = "$(printf 'GET /s?q=\202\240 HTTP/1.1\r\n' | od -An -tx1)" ] ||
        fail "the packaged program converted wrongly: $(od -An -tx1 $output)"
done

if command -v lintian > /dev/null; then
    lintian --fail-on error "$deb" >&2 || fail "lintian found errors"
fi
