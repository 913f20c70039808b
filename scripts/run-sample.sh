#!/usr/bin/env bash
# The main job on the bundled sample input. It grows with the system: for
# now it shows kalvern's command line.
set -euo pipefail
bin="${1:-build/release}/bin"
echo "== kalvern -help"
"$bin/kalvern" -help
