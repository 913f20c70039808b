// The material file of the "-FEM" batch mode.
#include "Gbl/gbl_material.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "Dgb/dgb_material_file.h"
#include "Gbl/gbl_sim.h"

// Reads the file twice: a short first pass takes four words to turn away an unsupported kind, then
// DgbReadMaterialFile parses it in full and the first isotropic row goes to gbl_sim_SetMP.
int gbl_read_material(const char* path) {
  std::ifstream head(path);
  if (!head) {
    std::printf("Error opening material file: %s\n", path);
    return 0;
  }
  std::string label, number, name, kind;
  // A file with fewer than four words passes this test and is left to the full reader.
  if ((head >> label >> number >> name >> kind) && kind != "ISOLE") {
    std::printf("Only ISOLE material supported now\n");
    std::printf("Material file %s: the material's kind is %s\n", path, kind.c_str());
    return 0;
  }
  head.close();
  DgbMaterialData mat;
  std::string err;
  if (!DgbReadMaterialFile(path, &mat, &err)) {
    std::printf("%s\n", err.c_str());
    return 0;
  }
  const dgbLEIsoMat& row = mat.le_iso.at(0);
  gbl_sim_SetMP(0, mat.name.c_str(), &row.ref_temp, &row.young_modulus, &row.poisson_ratio,
                &row.density);
  return 1;
}
