// Writes the seed inputs of the model-file target: make_model_seeds
// <corpus folder>. Each seed is a form byte (0 binary, 1 ASCII) and a model
// file: the empty program's model and a cube with a material and a group.
// Run it again when a section layout changes.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Gas/gas.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_state.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "support/geo_models.h"
#include "support/tmpdir.h"

namespace {

void seed(const std::string& dir, const std::string& name, int form) {
  kt::TempDir tmp;
  std::string model = tmp.file("model");
  if (!gbl_write_fys(model.c_str(), "", form)) std::exit(1);
  std::string bytes = kt::read_file(model);
  std::string path = dir + "/" + name;
  FILE* fp = std::fopen(path.c_str(), "wb");
  if (fp == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::fputc(form, fp);
  std::fwrite(bytes.data(), 1, bytes.size(), fp);
  std::fclose(fp);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_model_seeds <corpus folder>\n");
    return 1;
  }
  std::string dir = argv[1];
  mkdir(dir.c_str(), 0755);
  print_echo = 0;
  gbl_kalvinit();
  seed(dir, "binary_empty", 0);
  seed(dir, "ascii_empty", 1);
  kt::GeoSolid cube = kt::geo_cube({0, 0, 0}, {1, 1, 1});
  int k;
  gasMatProps al = {};
  gas_DefaultMP(&al);
  gas_CopyName(al.name, "alu");
  gas_AddMPs(&al, 0, nullptr, &k);
  gasGroup g = {};
  gas_NewGroup("group_1", &g, &k);
  g.handle->num_face = 2;
  g.handle->faces = static_cast<face_desc**>(utl_calloc(2, sizeof(face_desc*)));
  g.handle->faces[0] = cube.f[1];
  g.handle->faces[1] = cube.f[4];
  seed(dir, "binary_cube", 0);
  seed(dir, "ascii_cube", 1);
  return 0;
}
