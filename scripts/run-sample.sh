#!/usr/bin/env bash
# The main job on the bundled sample input: kalvern's command line, then the
# solver on the sample unit cube under uniaxial tension, showing the
# solution file and the nodal stress file it writes.
set -euo pipefail
bin="${1:-build/release}/bin"
here="$(cd "$(dirname "$0")/.." && pwd)"

echo "== kalvern -help"
"$bin/kalvern" -help

echo
echo "== cge_zam -file data/cube"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$here/data/cube.zam" "$work/"
status=0
(cd "$work" && "$here/$bin/cge_zam" -file cube) || status=$?
if [ "$status" -ne 0 ]; then
  echo "cge_zam ended with status $status; expected 0" >&2
  exit 1
fi
for f in cube.l.zamout cube.l.con; do
  if [ ! -s "$work/$f" ]; then
    echo "cge_zam wrote no $f" >&2
    exit 1
  fi
  echo
  echo "== $f"
  cat "$work/$f"
done
