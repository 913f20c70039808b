#!/usr/bin/env bash
# Refined penny cracks solved with quadratic elements: the penny sample's
# cube (data/penny) with a penny of radius 1 or 2 remeshed with 48, 72 or 96
# front elements, built by kalv_penny_sample --refined, solved by
# cge_zam -quad -nostress and read by kalvern -sifs. Prints per model the
# element and node counts, the solve time, whether every value is finite and
# K_I over the front against the penny's 2 sigma sqrt(a / pi) (sigma = 100).
# usage: scripts/run-penny-refined.sh [build dir] [work dir]; the models
# stay in the work dir (default a new temporary folder) for reuse.
set -euo pipefail
bin="$(cd "${1:-build/test-rel}/bin" && pwd)"
here="$(cd "$(dirname "$0")/.." && pwd)"
work="${2:-$(mktemp -d)}"
mkdir -p "$work"
echo "models in $work"
status=0
for radius in 1 2; do
  for front in 48 72 96; do
    dir="$work/penny_${front}_r${radius}"
    mkdir -p "$dir"
    cp "$here/data/penny/block.dat" "$here/data/penny/steel.mat" "$dir/"
    "$bin/kalv_penny_sample" --refined "$dir" "$front" "$radius" > "$dir/build.log" 2>&1
    elements=$(grep -c '^cd_define_element' "$dir/block.zam")
    nodes=$(grep -c '^cd_define_node' "$dir/block.zam")
    start=$(date +%s)
    rc=0
    (cd "$dir" && "$bin/cge_zam" -quad -nostress -file block > solve.log 2>&1) || rc=$?
    seconds=$(( $(date +%s) - start ))
    finite=yes
    if [ "$rc" -ne 0 ] || [ ! -s "$dir/block.q.zamout" ] ||
       grep -qiE 'nan|inf' "$dir/block.q.zamout"; then
      finite=no
      status=1
    fi
    line="front $front radius $radius: $elements elements, $nodes nodes, solve ${seconds} s, status $rc, finite $finite"
    if [ "$finite" = yes ] &&
       (cd "$dir" && "$bin/kalvern" -sifs block.afys -zam block.q.zamout > sifs.log 2>&1) &&
       [ -s "$dir/block.SIFs" ]; then
      line="$line, $(awk -v a="$radius" -v sigma=100 '
        NR > 1 && NF == 7 && $1 ~ /^[0-9.e+-]+$/ {
          r[n++] = $2 / (2 * sigma * sqrt(a / 3.14159265358979))
          if ($2 == 0) bad = 1
          m = ($3 < 0 ? -$3 : $3) > ($4 < 0 ? -$4 : $4) ? ($3 < 0 ? -$3 : $3) : ($4 < 0 ? -$4 : $4)
          if (m / $2 > mix) mix = m / $2
        }
        /^Local Basis/ { exit }
        END {
          for (i = 0; i < n; i++) for (j = i + 1; j < n; j++) if (r[j] < r[i]) { t = r[i]; r[i] = r[j]; r[j] = t }
          med = n % 2 ? r[int(n / 2)] : (r[n / 2 - 1] + r[n / 2]) / 2
          printf "K_I / closed form: median %.4f, range %.4f to %.4f over %d points, largest |K_II|,|K_III| / K_I %.4f", med, r[0], r[n - 1], n, mix
        }' "$dir/block.SIFs")"
    else
      line="$line, no SIFs"
      status=1
    fi
    echo "$line"
  done
done
exit "$status"
