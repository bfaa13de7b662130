#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a desktop sees of it: the program and
# the sound, speech and own-sets modules it loads, a valid desktop entry that opens set files, the icons in the hicolor
# theme, the set files' type and valid AppStream metainfo.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
id=org.twindle.Twindle
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$prefix/bin/twindle" ] || fail "bin/twindle is not installed"
module=$(find "$prefix/lib" -path '*/twindle/libtwindle_audio.so' -type f 2>/dev/null | head -n1)
[ -n "$module" ] || fail "the sound module is not installed under lib/twindle"
sets_module=$(find "$prefix/lib" -path '*/twindle/libtwindle_sets_module.so' -type f 2>/dev/null | head -n1)
[ -n "$sets_module" ] || fail "the own-sets module is not installed under lib/twindle"
speech_module=$(find "$prefix/lib" -path '*/twindle/libtwindle_flite_voice.so' -type f 2>/dev/null | head -n1)
[ -n "$speech_module" ] || fail "the speech module is not installed under lib/twindle"
home=$prefix/home
mkdir -p "$home"
# Runs the installed program offscreen with no sound server and these arguments until it has loaded
# that module (true) or ended or 10 s have gone by (false); what it loaded is in $log.
log=$prefix/twindle.log
loads() {
  local wanted=$1; shift
  env -u TWINDLE_SOUND_MODULE -u TWINDLE_SETS_MODULE -u TWINDLE_SPEECH_MODULE HOME="$home" XDG_RUNTIME_DIR="$home" XDG_DATA_HOME="$home/data" \
      XDG_CONFIG_HOME="$home/config" PULSE_SERVER="unix:$home/nobody-here" \
      QT_QPA_PLATFORM=offscreen LD_DEBUG=files "$prefix/bin/twindle" "$@" 2>"$log" &
  local game=$! found=1
  for _ in $(seq 100); do
    grep -q "file=$wanted \[0\];  dynamically loaded" "$log" && { found=0; break; }
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  return $found
}
loaded() { grep -o 'file=[^ ]*\(twindle\|archive\|Svg\|xml2\|PrintSupport\)[^ ]*' "$log" | sort -u | tr '\n' ' '; }
# At start the program loads the sound module, and none of what only import, export and the set
# editor need: those come with the own-sets module at their first use; nor Qt's print support,
# which comes with the printer's module at the first print on a printer. (Qt SVG may come earlier,
# with Qt's own picture readers.)
loads "$module" || fail "the installed program does not load $module: $(loaded)"
! grep -q 'file=[^ ]*\(libarchive\|libxml2\|libtwindle_sets_module\)' "$log" ||
  fail "the program loads at start what only own sets' import, export and editor need: $(loaded)"
! grep -q 'file=[^ ]*libQt6PrintSupport' "$log" || fail "the program loads Qt's print support at start: $(loaded)"
# The game's own voice is made ready after the first frame, from the installed speech module.
loads "$speech_module" || fail "the installed program does not load $speech_module: $(loaded)"
# A set file handed to the program is imported through the installed own-sets module.
printf 'not a set' > "$home/shared.twindle"
loads "$sets_module" "$home/shared.twindle" || fail "the installed program does not load $sets_module to import a set: $(loaded)"
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry is not valid"
grep -qx 'Categories=Game;KidsGame;BoardGame;' "$prefix/share/applications/$id.desktop" || fail "categories"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "desktop entry names another icon"
grep -qx 'MimeType=application/x-twindle-set;' "$prefix/share/applications/$id.desktop" || fail "desktop entry does not open set files"
grep -qx 'Exec=twindle %f' "$prefix/share/applications/$id.desktop" || fail "desktop entry does not hand the file to the game"
# The shared-mime-info package is valid and gives *.twindle its type and icon.
mime="$prefix/share/mime"
xmllint --noout "$mime/packages/$id.xml" || fail "the mime package is not well-formed XML"
update-mime-database "$mime" >/dev/null 2>&1 || fail "update-mime-database refuses the mime package"
grep -q '^application/x-twindle-set:\*\.twindle$' "$mime/globs" || fail "*.twindle is not application/x-twindle-set: $(cat "$mime/globs")"
grep -q '^application/x-twindle-set:application-x-twindle-set$' "$mime/icons" || fail "set files name no icon"
[ -f "$prefix/share/icons/hicolor/48x48/mimetypes/application-x-twindle-set.png" ] || fail "the set files' icon is not installed"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo is not valid"
cmp -s "$prefix/share/twindle/twindle-school.sql" "$(dirname "$0")/../../share/twindle-school.sql" ||
  fail "the school server's setup file is not installed as share/twindle/twindle-school.sql"
for size in 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  file "$icon" | grep -q "$size x $size" || fail "the ${size}x${size} icon has another size: $(file -b "$icon")"
done
echo "install into $prefix: program, sound and own-sets modules, desktop entry, icons and metainfo are in place and valid"
