#!/usr/bin/env bash
# The programs start without GDAL: neither names a GDAL library among the
# libraries it needs, the satellite import loads its reader library when it
# runs, and an import through the command-line tool still works.
# Usage: gdal_on_demand_test.sh VELUMBRA_BATCH VELUMBRA
set -euo pipefail
batch=$1
app=$2
fail() { echo "gdal on demand test: $*" >&2; exit 1; }
command -v readelf >/dev/null || { echo "readelf missing: skipped"; exit 77; }

for program in "$batch" "$app"; do
  needed=$(readelf -d "$program" | grep NEEDED) || fail "no libraries listed for $program"
  if grep -qi gdal <<<"$needed"; then fail "$program needs GDAL at start"; fi
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# A 4 x 3 grey picture (PGM), which GDAL reads as one band.
{ printf 'P5\n4 3\n255\n'; printf '\001\002\003\004\005\006\007\010\011\012\013\014'; } >"$tmp/band.pgm"
mkdir "$tmp/out"
"$batch" import "$tmp/band.pgm" --out "$tmp/out" --name probe --percent 0,100 || fail "import failed"
[ "$(stat -c %s "$tmp/out/probe1.lan")" = 140 ] || fail "probe1.lan is not a 4 x 3 channel"
grep -q '^unten   : 1 (0 %)' "$tmp/out/probe1.DOC" || fail "probe1.DOC without the lowest value"
grep -q '^oben    : 12 (100 %)' "$tmp/out/probe1.DOC" || fail "probe1.DOC without the highest value"
echo "gdal on demand test: passed"
