#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that
# are missing. apt-get update runs once, and only when something is missing.
# With --bench it also installs the peer programs the benchmarks compare
# against (TetGen and Gmsh for the tetrahedral mesher, Gmsh for the mapped meshers). The CAD
# kernel's command interpreter (occt-draw) is in the main list: the IGES tests
# write the files of tests/qem/Iges/data again from their recipes with it (its
# command sets are loaded by unversioned library names, which the test links
# to the installed .so.7 files itself); --cad is kept as a no-op. With --peers it
# also installs Gmsh and CalculiX cgx, which write the ANSYS files of
# tests/qem/Trn/data again from their recipes.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libx11-dev libxt-dev libtirpc-dev libblas-dev liblapack-dev libopenblas-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb x11-utils xfonts-base xfonts-75dpi xfonts-100dpi
  clang libfuzzer-14-dev
  libxtst-dev xdotool imagemagick x11-apps ghostscript xauth
  calculix-ccx occt-draw
)

for arg in "$@"; do
  case "$arg" in
    --bench) packages+=(tetgen gmsh) ;;
    --cad) ;;
    --peers) packages+=(gmsh calculix-cgx) ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
