#!/usr/bin/env bash
# Checks the Debian package as a desktop gets it: its control fields, the
# desktop entry, icons, manual page and documentation, and the program run
# from the unpacked tree through its bin link. The unpacked tree lies apart
# from any source or build folder, so the run proves the package brings the
# assets the program finds. Needs an X server (scripts/headless.sh).
# Usage: package_test.sh DEB_FILE OUT_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 DEB_FILE OUT_DIR" >&2; exit 2; }
source "$(dirname "$0")/../e2e/e2e_lib.sh"
deb="$(realpath "$1")"
mkdir -p "$2"
out="$(realpath "$2")"
require_display
command -v desktop-file-validate > /dev/null || fail "desktop-file-validate is not installed"

root="$(mktemp -d /tmp/thalorin-package.XXXXXX)"
cleanup() {
    stop_program
    rm -rf "$root"
}
trap cleanup EXIT

# Control fields.
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "thalorin_${version}_${arch}.deb" ] ||
    fail "file name $(basename "$deb") is not thalorin_${version}_${arch}.deb"
[ "$(dpkg-deb -f "$deb" Package)" = thalorin ] || fail "package name: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Section)" = graphics ] || fail "section: $(dpkg-deb -f "$deb" Section)"
depends=$(dpkg-deb -f "$deb" Depends)
[ -n "$depends" ] || fail "no Depends: the shared libraries were not looked up"
for library in libsdl2 libbullet libc6; do
    grep -q "$library" <<< "$depends" || fail "Depends names no $library: $depends"
done
echo "Depends: $depends"

dpkg-deb -x "$deb" "$root"

# Files.
for file in usr/share/applications/thalorin.desktop usr/share/doc/thalorin/copyright \
    usr/share/doc/thalorin/changelog.gz usr/share/man/man1/thalorin.1.gz \
    usr/lib/thalorin/assets/presets/defaults.json; do
    [ -f "$root/$file" ] || fail "$file is missing"
done
[ "$(readlink "$root/usr/bin/thalorin")" = ../lib/thalorin/thalorin ] ||
    fail "usr/bin/thalorin is not the link ../lib/thalorin/thalorin"
[ -x "$root/usr/lib/thalorin/thalorin" ] || fail "usr/lib/thalorin/thalorin is not executable"
# Whole outputs in variables: with pipefail, grep -q ending a pipe early
# could fail the writer and hide a match.
sections=$(readelf -S "$root/usr/lib/thalorin/thalorin")
if grep -q '\.symtab' <<< "$sections"; then
    fail "the program is not stripped"
fi

desktop="$root/usr/share/applications/thalorin.desktop"
validation=$(desktop-file-validate "$desktop" 2>&1) || true
[ -z "$validation" ] || fail "desktop-file-validate: $validation"
entry() { sed -n "s/^$1=//p" "$desktop"; }
exec_program=$(entry Exec | cut -d' ' -f1)
[ -x "$root/usr/bin/$exec_program" ] || fail "Exec names $exec_program, not in usr/bin"
icon=$(entry Icon)
for size in 16 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [ -f "$png" ] || fail "no ${size}x${size} icon $icon.png"
    [ "$(identify -format '%m %wx%h %A' "$png")" = "PNG ${size}x${size} True" ] ||
        fail "${size}x${size}/apps/$icon.png: $(identify -format '%m %wx%h alpha %A' "$png")"
done
# The anemone stands on a transparent ground: clear corners, an opaque body.
big="$root/usr/share/icons/hicolor/256x256/apps/$icon.png"
[ "$(convert "$big" -format '%[fx:p{0,0}.a] %[fx:p{255,0}.a] %[fx:p{128,160}.a]' info:)" = "0 0 1" ] ||
    fail "the 256 px icon is not the anemone on a transparent ground"

latest=$(zcat "$root/usr/share/doc/thalorin/changelog.gz" | sed -n 1p)
grep -q "^thalorin ($version) " <<< "$latest" ||
    fail "the changelog's latest entry is not $version: $latest"
head -n 1 "$root/usr/share/doc/thalorin/copyright" | grep -q '^Format: ' ||
    fail "the copyright file is not in the machine-readable format"
manual=$(zcat "$root/usr/share/man/man1/thalorin.1.gz")
grep -q '^\.TH THALORIN 1 ' <<< "$manual" || fail "the manual page has no THALORIN 1 title"

# Runs.
program="$root/usr/bin/thalorin"
[ "$("$program" --version)" = "thalorin $version" ] ||
    fail "--version says '$("$program" --version)', the package is $version"

rm -f "$out/anemone.glb"
"$program" --export "$out/anemone.glb" > "$out/export.log" 2>&1 ||
    fail "--export failed: $(cat "$out/export.log")"
[ "$(head -c 4 "$out/anemone.glb")" = glTF ] || fail "--export wrote no GLB file"

APP_REPORT="$out/state.json"
start_program "$program" "$out/program.log"
wait_for "the installed program did not finish its setup and draw 10 frames" \
    'r["frame"] >= 10 and r["setupFinished"]'
# The desktop entry's StartupWMClass must match the window's class.
wm_class=$(xprop -id "$APP_WINDOW" WM_CLASS)
grep -q "\"$(entry StartupWMClass)\"" <<< "$wm_class" ||
    fail "StartupWMClass=$(entry StartupWMClass), but the window has $wm_class"
quit_with_escape "the installed program"
if grep -q "Could not load" "$out/program.log"; then
    fail "the installed program missed assets: $(cat "$out/program.log")"
fi

echo "package test passed: $(basename "$deb")"
