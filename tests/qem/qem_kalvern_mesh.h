#pragma once
// What kalvern makes of a boundary-surface file qem wrote: kalvern meshes
// it ("-FEM -dat", which writes the model file beside it) and the volume
// program on kalvern's own libraries sums what the mesh encloses. Needs
// KALVERN_EXE and QEM_KALVERN_VOLUME.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/run_program.h"

namespace qem_test {

struct KalvernMesh {
  bool ok = false;   // kalvern and the volume program both succeeded
  int elements = 0;  // elements of the mesh
  double volume = 0;
  std::string log;   // what they printed
};

// Runs kalvern on dat (a name in dir) and sums the volume of the model file
// it wrote (dat with ".fys" for ".dat").
inline KalvernMesh kalvern_mesh_volume(const std::string& dir, const std::string& dat) {
  KalvernMesh m;
  kt::RunOptions opt;
  opt.cwd = dir;
  opt.timeout_s = 300;
  kt::RunResult k = kt::run_program({KALVERN_EXE, "-FEM", "-dat", dat}, opt);
  m.log = k.out + k.err;
  if (k.exit_code != 0) return m;
  const std::string fys = dir + "/" + dat.substr(0, dat.rfind('.')) + ".fys";
  kt::RunResult v = kt::run_program({QEM_KALVERN_VOLUME, fys}, opt);
  m.log += v.out + v.err;
  std::istringstream in(v.out);
  m.ok = v.exit_code == 0 && bool(in >> m.elements >> m.volume);
  return m;
}

}  // namespace qem_test
