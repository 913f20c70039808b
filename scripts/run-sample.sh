#!/usr/bin/env bash
# The main job on the bundled sample input. It grows with the system: for
# now it shows kalvern's command line and has the solver read the sample
# unit cube (the solver's later stages are not built yet, so its run ends
# after the domain with status 1).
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
if [ "$status" -ne 1 ]; then
  echo "cge_zam ended with status $status; expected 1 (later stages not built)" >&2
  exit 1
fi
echo "== cge_zam stopped where the built stages end (status 1), as expected"
