// Settings readers of the automatic crack-growth loops, and the loops'
// entry points until the loops are built.
#include "Gbl/gbl_auto.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Utl/utl_echo.h"

GblAutoSettings gbl_auto_settings;
GblSifsCall gbl_auto_sifs_call;

namespace {

int not_built(const char* name) {
  utl_echo("%s: automatic crack growth is not built yet\n", name);
  return 0;
}

bool open_or_say(std::ifstream& in, const char* name) {
  if (name != nullptr) in.open(name);
  if (name == nullptr || !in) {
    utl_echo("File %s could not be opened \n", name ? name : "(none)");
    return false;
  }
  return true;
}

bool whole_int(const std::string& t, int* v) {
  char* end = nullptr;
  long x = std::strtol(t.c_str(), &end, 10);
  if (t.empty() || *end != '\0' || x < -2147483647L || x > 2147483647L) return false;
  *v = static_cast<int>(x);
  return true;
}

}  // namespace

int gbl_auto_ReadCrkGrowth(const char* name) {
  std::ifstream in;
  if (!open_or_say(in, name)) return 0;
  GblAutoSettings& s = gbl_auto_settings;
  std::string title, label, value;
  int step = 0;
  if (!(in >> title >> label >> value) || !whole_int(value, &step)) {
    utl_echo("File %s is not a crack growth parameter file \n", name);
    return 0;
  }
  s.growth_title = title;
  s.cur_step = step;
  s.growth.clear();
  s.growth.emplace_back(label, value);
  while (in >> label >> value) s.growth.emplace_back(label, value);
  return 1;
}

int gbl_auto_SetZAM(const char* name) {
  std::ifstream in;
  if (!open_or_say(in, name)) return 0;
  std::string title, label, value;
  int v[6];
  if (!(in >> title)) return 0;
  for (int& x : v)
    if (!(in >> label >> value) || !whole_int(value, &x)) return 0;
  DgbRunZAM& z = gbl_auto_settings.zam;
  z.solv = v[0];
  z.core = v[1];
  z.quad_t = v[2];
  z.flex = v[3];
  z.conform = v[4];
  z.stress_out = v[5];
  gbl_auto_settings.zam_selected = 1;
  return 1;
}

int gbl_auto_ReadFEM(const char* name) {
  std::ifstream in;
  if (!open_or_say(in, name)) return 0;
  std::string title, label, value;
  if (!(in >> title)) return 0;
  std::vector<std::pair<std::string, std::string>> fem;
  for (int i = 0; i < 14; ++i) {
    if (!(in >> label >> value)) return 0;
    fem.emplace_back(label, value);
  }
  gbl_auto_settings.fem = std::move(fem);
  return 1;
}

int gbl_auto_RunZAM() { return not_built("gbl_auto_RunZAM"); }
int gbl_auto_RunFEM() { return not_built("gbl_auto_RunFEM"); }
int gbl_auto_InitMesh() { return not_built("gbl_auto_InitMesh"); }
int gbl_auto_Remesh_FEM(int*, int, float*, float*, float*, int, int) {
  return not_built("gbl_auto_Remesh_FEM");
}

void gbl_auto_ComputeSifs(const char* base, const char* ext, int kind, int npts) {
  GblSifsCall& c = gbl_auto_sifs_call;
  ++c.calls;
  c.base = base ? base : "";
  c.ext = ext ? ext : "";
  c.kind = kind;
  c.npts = npts;
  utl_echo("gbl_auto_ComputeSifs: results %s, extension %s, kind %d, %d points\n", c.base.c_str(),
           c.ext.c_str(), kind, npts);
  not_built("gbl_auto_ComputeSifs");
}
