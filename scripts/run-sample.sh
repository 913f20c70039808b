#!/usr/bin/env bash
# The main job on the bundled sample input: kalvern's command line, then the
# solver on the sample unit cube under uniaxial tension, showing the
# solution file and the nodal stress file it writes, then the automatic
# growth of the penny sample (data/penny) with the solver.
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

echo
echo "== kalvern -ZAM: the penny of data/penny grown over three steps"
# A copy of the sample in a folder of its own, the built solver first on
# the search path (the loop starts it by name).
penny="$work/penny"
mkdir "$penny"
for f in block.afys growth.txt zam.txt; do cp "$here/data/penny/$f" "$penny/"; done
status=0
(cd "$penny" && PATH="$here/$bin:$PATH" "$here/$bin/kalvern" -ZAM -f block.afys -c growth.txt \
  -zam zam.txt > zam-run.out 2>&1) || status=$?
grep -E '^(cge_zam |maximum extension|minimum extension|wait_status|Failed)' "$penny/zam-run.out" || true
grep -E '^Completed ' "$penny/zam-run.out" || true
if [ "$status" -ne 0 ]; then
  echo "kalvern -ZAM ended with status $status; expected 0 (log: zam-run.out)" >&2
  tail -20 "$penny/zam-run.out" >&2
  exit 1
fi
# Per step, from the front's result file: the mean front radius a and the
# range of K_I over the front against the penny's 2 sigma sqrt(a / pi).
for s in 1 2 3; do
  info=$(ls "$penny"/block_STEP_${s}_STEP_0${s}_lc_01_DCor_crk_*_frt_0.info 2>/dev/null | head -1 || true)
  if [ -z "$info" ]; then
    echo "no result file for step $s" >&2
    exit 1
  fi
  awk -v step="$s" -v sigma=100 '
    /^-1 FRTCOORD/ { part = 1; next }
    /^-1 MISIF/    { part = 2; next }
    /^-1 END/      { part = 0 }
    /^#/           { next }
    part == 1 { r += sqrt($1 * $1 + $2 * $2 + $3 * $3); n++ }
    part == 2 { k[++nk] = $1 }
    END {
      if (n == 0 || nk == 0) exit 1
      a = r / n
      ref = 2 * sigma * sqrt(a / 3.14159265358979)
      lo = 1e30; hi = -1e30
      for (i = 1; i <= nk; i++) { v = k[i] / ref; if (v < lo) lo = v; if (v > hi) hi = v }
      printf "penny step %d: a = %.4f  K_I/(2 sigma sqrt(a/pi)) min %.4f max %.4f\n", step, a, lo, hi
    }' "$info"
done
