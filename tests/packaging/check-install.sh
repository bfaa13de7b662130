#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a desktop sees of it: the program,
# a valid desktop entry, the icon in the hicolor theme and valid AppStream metainfo.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
id=org.twindle.Twindle
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$prefix/bin/twindle" ] || fail "bin/twindle is not installed"
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry is not valid"
grep -qx 'Categories=Game;KidsGame;BoardGame;' "$prefix/share/applications/$id.desktop" || fail "categories"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "desktop entry names another icon"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo is not valid"
for size in 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  file "$icon" | grep -q "$size x $size" || fail "the ${size}x${size} icon has another size: $(file -b "$icon")"
done
echo "install into $prefix: program, desktop entry, icons and metainfo are in place and valid"
