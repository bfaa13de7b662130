#!/usr/bin/env bash
# Builds the .deb and checks its control data and contents.
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" > /dev/null)
deb=$(ls "$out"/*.deb)
fail() { echo "FAIL: $*"; exit 1; }
info=$(dpkg-deb --info "$deb")
contents=$(dpkg-deb --contents "$deb")
echo "$info" | grep -q '^ Package: twindle$' || fail "package name"
for dep in libqt6widgets6 libqt6multimedia6 fonts-liberation2 fonts-dejavu-core libspeechd2 libflite1 libqt6sql6-sqlite; do
  echo "$info" | grep '^ Depends:' | grep -q "$dep" || fail "does not depend on $dep"
done
# A school's machines read the server through Qt SQL's PostgreSQL driver.
echo "$info" | grep '^ Recommends:' | grep -q libqt6sql6-psql || fail "does not recommend libqt6sql6-psql"
for f in ./usr/bin/twindle ./usr/lib/twindle/libtwindle_audio.so ./usr/lib/twindle/libtwindle_progress_window.so ./usr/lib/twindle/libtwindle_sets_module.so ./usr/lib/twindle/libtwindle_flite_voice.so ./usr/lib/twindle/libtwindle_desktop_voice.so ./usr/lib/twindle/libtwindle_printer_module.so ./usr/lib/twindle/libtwindle_espeak_voice.so \
         ./usr/share/applications/org.twindle.Twindle.desktop \
         ./usr/share/metainfo/org.twindle.Twindle.metainfo.xml ./usr/share/mime/packages/org.twindle.Twindle.xml \
         ./usr/share/icons/hicolor/48x48/mimetypes/application-x-twindle-set.png \
         ./usr/share/icons/hicolor/32x32/apps/org.twindle.Twindle.png; do
  echo "$contents" | grep -q " $f\$" || fail "$f is not in the package, which holds:
$contents"
done
echo "package $(basename "$deb") has its dependencies and files"
