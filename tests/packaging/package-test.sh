#!/usr/bin/env bash
# package-test.sh SOURCE_DIR BUILD_DIR VERSION
#
# Builds the Debian package as scripts/package does (a Release build of its own in BUILD_DIR,
# only what the package holds) and checks what a user gets from it: the files and where they
# go, the control fields, the menu entries, file types, metadata, icons and manual pages, the
# nightly units, and the installed programs themselves, run from the unpacked package on a
# throwaway settings file with demo registers that the installed regista-import builds.
set -euo pipefail

source_dir=$(cd "$1" && pwd)
build_dir=$2
version=$3

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# The package ---------------------------------------------------------------------------------
deb=$("$source_dir/scripts/package" "$build_dir" | tail -n 1)
[ -f "$deb" ] || { echo "scripts/package gave no package (\"$deb\")" >&2; exit 1; }
echo "package: $deb"
[ "$(basename "$deb")" = "wirs_${version}_$(dpkg --print-architecture).deb" ] ||
    fail "package file name $(basename "$deb")"

# Control fields: the name and version, libraries found by dpkg-shlibdeps, Qt's Polish dialogs,
# and no database client.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = wirs ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
depends=$(field Depends)
echo "Depends: $depends"
# libpq5 is the client library that reaches a register on a server; the server's own programs
# and the database shells are never needed.
for needed in libqt6widgets6 libqt6printsupport6 libqt6network6 libsqlite3-0 libpq5 qt6-translations-l10n; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed"
done
for unwanted in sqlite3 postgresql postgresql-client; do
    grep -Eq "(^|, )$unwanted( |,|$)" <<<"$depends" && fail "Depends names $unwanted"
done
description=$(field Description)
grep -q "Startel" <<<"$description" || fail "the description does not name the programs"
grep -q "Programy sędziego" <<<"$description" || fail "the description has no Polish part"

# Contents: every file where a desktop looks for it.
listing=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's#^\./#/#')
expected=(
    /usr/bin/Startel /usr/bin/Regista /usr/bin/Cyklar /usr/bin/regista-import
    /usr/share/wirs/Startel.html
    /usr/share/mime/packages/wirs.xml
    /usr/share/man/man1/regista-import.1.gz
    /usr/share/wirs/systemd/regista-import.service /usr/share/wirs/systemd/regista-import.timer
    /usr/share/doc/wirs/copyright /usr/share/doc/wirs/changelog.gz
)
for program in Startel Regista Cyklar; do
    id=pl.wirs.$program
    expected+=(/usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml
               /usr/share/icons/hicolor/scalable/apps/$id.svg /usr/share/man/man1/$program.1.gz)
    for size in 16 32 48 64 128 256; do
        expected+=(/usr/share/icons/hicolor/${size}x${size}/apps/$id.png)
    done
done
for path in "${expected[@]}"; do
    grep -qxF "$path" <<<"$listing" || fail "the package lacks $path"
done
# The programs' folder holds the programs and nothing else.
extra=$(grep -E '^/usr/bin/.' <<<"$listing" | grep -vxE '/usr/bin/(Startel|Regista|Cyklar|regista-import)' || true)
[ -z "$extra" ] || fail "more than the programs in /usr/bin: $extra"

root=$work/root
dpkg-deb -x "$deb" "$root"
find "$root" -printf '%P %s %T@\n' | sort >"$work/tree-before"

# Menu entries, file types, metadata --------------------------------------------------------
for desktop in "$root"/usr/share/applications/*.desktop; do
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate $(basename "$desktop"): $out"
    [ -z "$out" ] || echo "$out"
done
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $(basename "$metainfo")"
    grep -q "<release version=\"$version\"" "$metainfo" || fail "$(basename "$metainfo") has no release $version"
done

# Every type a menu entry claims is defined by the package, and the definitions give the
# extensions the programs open.
mime=$work/mime
mkdir -p "$mime/packages"
cp "$root/usr/share/mime/packages/wirs.xml" "$mime/packages/"
out=$(update-mime-database "$mime" 2>&1) || fail "update-mime-database rejects wirs.xml: $out"
for glob in 'application/x-wirs-series:\*\.ddf' 'application/x-wirs-start-list:\*\.lu1' \
            'application/x-wirs-start-list:\*\.lu2' 'application/x-wirs-start-list:\*\.lu3'; do
    grep -Eq ":$glob$" "$mime/globs2" || fail "no glob $glob in the file types"
done
for desktop in "$root"/usr/share/applications/*.desktop; do
    types=$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' ' ')
    for type in $types; do
        grep -q "^$type\$" "$mime/types" || fail "$(basename "$desktop") claims $type, which the package does not define"
    done
    # A program that opens files gets the file a double click names.
    if [ -n "$types" ]; then
        grep -Eq '^Exec=[^ ]+ %f$' "$desktop" || fail "$(basename "$desktop") opens $types but Exec has no %f"
    fi
    program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop" | head -n 1)
    [ -x "$root/usr/bin/$program" ] || fail "$(basename "$desktop") starts $program, which is not installed"
done

# Icons: each bitmap of the size its folder says.
for png in "$root"/usr/share/icons/hicolor/*x*/apps/*.png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    kind=$(file -b "$png")
    grep -q "PNG image data, ${size/x/ x }," <<<"$kind" || fail "$png is not a ${size} PNG: $kind"
done

# Manual pages: well-formed, and regista-import's says what its --help does not.
for page in "$root"/usr/share/man/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
import_page=$(zcat "$root/usr/share/man/man1/regista-import.1.gz")
for section in NAME SYNOPSIS DESCRIPTION '"EXIT STATUS"' ENVIRONMENT FILES EXAMPLES; do
    grep -qx "\.SH $section" <<<"$import_page" || fail "regista-import(1) has no section $section"
done
for option in --local --register --report --timeout; do
    grep -qF -- "${option//-/\\-}" <<<"$import_page" || fail "regista-import(1) does not describe $option"
done

# The nightly units: the installed program, a oneshot run, a timer that makes up missed nights.
service=$root/usr/share/wirs/systemd/regista-import.service
timer=$root/usr/share/wirs/systemd/regista-import.timer
grep -qx 'Type=oneshot' "$service" || fail "the service is not Type=oneshot"
grep -qx 'ExecStart=/usr/bin/regista-import' "$service" || fail "the service does not run /usr/bin/regista-import"
grep -qx 'Persistent=true' "$timer" || fail "the timer is not persistent"
grep -q '^OnCalendar=' "$timer" || fail "the timer has no OnCalendar"

# The installed programs ----------------------------------------------------------------------
# A settings file of their own, registers of their own, and a home of their own: nothing a test
# must not touch is reachable.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
       XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset WINEPREFIX
data=$work/data
mkdir -p "$data/registers"
cp -r "$source_dir/demo/tournaments" "$source_dir/demo/series" "$data/"
sed -e "s#^BazaZOZA=.*#BazaZOZA=$data/registers/ZOZA\r#" \
    -e "s#^BazaLokalna=.*#BazaLokalna=$data/registers/LOKALNA\r#" \
    "$source_dir/demo/WINWIRS.INI" >"$data/WINWIRS.INI"
export WINWIRS_INI=$data/WINWIRS.INI
bin=$root/usr/bin

help=$("$bin/regista-import" --help) || fail "regista-import --help ended with $?"
for text in --local --register --report --timeout SOURCE WINWIRS_INI 'Kody wyjścia' 'Wyświetla tę pomoc'; do
    grep -qF -- "$text" <<<"$help" || fail "regista-import --help does not say $text"
done
"$bin/regista-import" --no-such-option >/dev/null 2>&1 && status=0 || status=$?
[ "$status" -eq 2 ] || fail "regista-import with an unknown option ended with $status, not 2"

# The installed import builds both demo registers; without --report its report goes to the
# user's data folder, never into the installation. Exit status 1 (lines the record rules reject,
# listed in the report) still stored the rest.
import_register() {
    "$bin/regista-import" "$@" && status=0 || status=$?
    [ "$status" -le 1 ] || fail "regista-import $* ended with $status"
}
import_register "$source_dir/demo/registers/zoza.txt"
import_register --local "$source_dir/demo/registers/lokalna.txt"
for register in ZOZA LOKALNA; do
    [ -f "$data/registers/$register/BAZAI.DB" ] || fail "regista-import made no register in $register"
done
[ -f "$XDG_DATA_HOME/regista-import/regista-import.txt" ] || fail "no import report in the user's data folder"

# Each windowed program stays up with its window until it is ended; one that ends by itself
# has failed. It is up once it holds its register open (the windows open the registers as they
# are built) and the splash's wait is over.
export QT_QPA_PLATFORM=offscreen
holds_register() {
    local open
    open=$(ls -l "/proc/$1/fd" 2>/dev/null || true)
    grep -q "$data/registers/.*/BAZAI.DB" <<<"$open"
}
run_program() {
    local name=$1
    shift
    local log=$work/$name.log
    "$bin/$name" "$@" >"$log" 2>&1 &
    local pid=$!
    pids+=("$pid")
    local waited=0 up=no
    while [ $waited -lt 60 ]; do
        sleep 1
        waited=$((waited + 1))
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid" && status=0 || status=$?
            fail "$name ended by itself with $status: $(cat "$log")"
            return
        fi
        if [ $waited -ge 4 ] && holds_register "$pid"; then
            up=yes
            break
        fi
    done
    [ $up = yes ] || fail "$name did not open its register within a minute: $(cat "$log")"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$name: up after ${waited}s"
}
run_program Startel "$data/tournaments/PARY.LU2"
run_program Regista
run_program Cyklar "$data/series/GP2024.ddf"

# Nothing was written into the installation while the programs ran.
find "$root" -printf '%P %s %T@\n' | sort >"$work/tree-after"
changes=$(diff "$work/tree-before" "$work/tree-after" || true)
[ -z "$changes" ] || fail "the programs changed the installation: $changes"

# Debian's own checks -------------------------------------------------------------------------
if command -v lintian >/dev/null 2>&1; then
    lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian found errors"
else
    echo "lintian not installed: Debian policy checks skipped"
fi

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "the package is whole"
