#!/usr/bin/env bash
# Installs a build into a temporary prefix and starts the installed programs
# as a pupil would: from an empty folder, with a home folder of its own. The
# program must prepare ~/VELUMBRA from its share/velumbra folder and show the
# start pictures from there (its --selbsttest reports and ends).
# Usage: install_test.sh BUILD_FOLDER CMAKE
set -euo pipefail
build=$1
cmake=${2:-cmake}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fail() { echo "install test: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
for f in bin/velumbra bin/velumbra-batch \
         share/velumbra/bild1.bmp share/velumbra/bild2.bmp share/velumbra/Dini.res \
         share/applications/velumbra.desktop share/icons/hicolor/scalable/apps/velumbra.svg; do
  [ -f "$prefix/$f" ] || fail "$f not installed"
done
grep -qx 'Exec=velumbra' "$prefix/share/applications/velumbra.desktop" || fail "menu entry without Exec=velumbra"
grep -qx 'Categories=Education;Science;Geography;' "$prefix/share/applications/velumbra.desktop" \
  || fail "menu entry without its categories"

mkdir "$tmp/home" "$tmp/empty"
cd "$tmp/empty"
report=$(HOME="$tmp/home" QT_QPA_PLATFORM=offscreen timeout 60 "$prefix/bin/velumbra" --selbsttest) \
  || fail "self-check of the installed program failed: $report"
echo "$report"
case "$report" in *"Arbeitsordner $tmp/home/VELUMBRA"*) ;; *) fail "not started in ~/VELUMBRA" ;; esac
for f in bild1.bmp bild2.bmp Dini.res; do
  cmp -s "$prefix/share/velumbra/$f" "$tmp/home/VELUMBRA/$f" || fail "~/VELUMBRA/$f is not a copy of the installed one"
done
[ -d "$tmp/home/VELUMBRA/Projekte" ] && [ -z "$(ls -A "$tmp/home/VELUMBRA/Projekte")" ] \
  || fail "~/VELUMBRA/Projekte missing or not empty"
[ -z "$(ls -A "$tmp/empty")" ] || fail "files left in the start folder"

"$prefix/bin/velumbra-batch" --help | grep -q "demo" || fail "velumbra-batch --help lists no commands"
echo "install test: passed"
