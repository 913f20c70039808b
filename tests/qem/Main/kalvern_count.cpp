// Reads a boundary-surface file with kalvern's geometry reader and prints
// what the geometry level holds: "faces edges vertices regions closed" on
// the first line, then one "x y z" line per vertex. Exits 1 when the file
// does not read.
#include <cstdio>

#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_state.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "support/red_fixtures.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  // The heap's first block is made quietly: standard output holds the
  // counts only.
  print_echo = 0;
  utl_free(utl_malloc(8));
  print_echo = 1;
  batch_run = 1;
  gbl_kalvinit();
  FILE* fd = std::fopen(argv[1], "r");
  if (!fd || gbl_readgeom(fd, argv[1]) != 1) return 1;
  std::fclose(fd);
  const kt::RedCounts c = kt::red_counts(0);
  std::printf("%d %d %d %d %d\n", c.faces, c.edges, c.vertices, c.regions, gbl_chk_closemodel());
  for (Vertex* v : kt::red_level_vertices(0)) {
    GeoPoint p = kt::red_xyz(v);
    std::printf("%.6g %.6g %.6g\n", p.x, p.y, p.z);
  }
  return 0;
}
