// Reads a model file kalvern wrote and prints the volume its surface mesh
// encloses: the sum over the elements of the mesh level of x . n dA / 3,
// each element's normal by the order of its loop (the first face-use's),
// split into triangles from its first corner. Exits 1 when the file does
// not read or holds no element.
#include <cstdio>

#include "Gbl/gbl_model.h"
#include "Gbl/gbl_state.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "support/red_fixtures.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  print_echo = 0;
  utl_free(utl_malloc(8));
  batch_run = 1;
  gbl_kalvinit();
  int version[2] = {0, 0};
  if (gbl_read_fys(argv[1], version, 0) != 1) return 1;
  double volume = 0;
  int elements = 0;
  for (Face* f : kt::red_level_faces(4)) {
    const auto loop = kt::red_loop_vertices(f);
    if (loop.size() < 3) continue;
    ++elements;
    const GeoPoint a = kt::red_xyz(loop[0]);
    for (size_t i = 1; i + 1 < loop.size(); ++i) {
      const GeoPoint b = kt::red_xyz(loop[i]), c = kt::red_xyz(loop[i + 1]);
      // a . (b x c) / 6
      volume += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) +
                 double(a.y) * (double(b.z) * c.x - double(b.x) * c.z) +
                 double(a.z) * (double(b.x) * c.y - double(b.y) * c.x)) /
                6.0;
    }
  }
  if (elements == 0) return 1;
  std::printf("%d %.12g\n", elements, volume);
  return 0;
}
