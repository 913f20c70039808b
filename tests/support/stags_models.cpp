// Shell models for the STAGS deck and coupler tests.
#include "support/stags_models.h"

#include <cstdio>
#include <sstream>

#include "Gas/gas.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Sas/sas.h"
#include "support/ait_models.h"
#include "support/tmpdir.h"

namespace kt {

// Fields not named here stay zero or null from the value initialisation.
DgbRunSTAGS stags_run() {
  DgbRunSTAGS r{};
  r.start_load_factor = 0.005f;
  r.load_factor_incre = 0.01f;
  r.max_load_factor = 1.0f;
  r.step_cut = 40;
  r.ctoa_angle = 6.0f;
  r.part_through_layer = 1;
  return r;
}

// Only E11 and v12 are replaced; the other constants stay as gas_DefaultMP set them. The key is -1
// if gas_AddMPs does not fill it in.
int stags_material(float e, float nu) {
  gasMatProps mat{};
  gas_DefaultMP(&mat);
  mat.mp_handle->E11 = e;
  mat.mp_handle->v12 = nu;
  gas_CopyName(mat.name, "alu");
  int key = -1;
  gas_AddMPs(&mat, 0, nullptr, &key);
  return key;
}

// The material is added first because the layer refers to it by number. The layer is read, changed
// and written back, so its other fields keep their initial values.
int stags_shell_gp(float t) {
  const int mat = stags_material(7.0e4f, 0.3f);
  int gp = 0;
  gas_NewGPs("shell", 1, &gp);
  gasLP lp{};
  gas_GetGPs(gp, 0, &lp);
  lp.thickness = t;
  lp.mp_num = mat;
  gas_SetGPs(gp, 0, &lp);
  return gp;
}

// A plate that could not be made is returned before any property or setting is touched. The
// topology and order settings are not part of the returned face; they stay in force after the
// call.
MshFace stags_plate(int nx, int ny, float w, float h, float t) {
  MshFace m = ait_plate(nx, ny, w, h);
  if (!m.ok) return m;
  sas_geo_face(SET_GPNUM, sas_w(m.geo->a_ptr), stags_shell_gp(t));
  gbl_kalvcurr(SET_SHELL_TOPOLOGY, 0, 0);
  gbl_kalvcurr(SET_INTERP_ORDER, 0, 0);
  return m;
}

bool stags_mixed_strip() {
  // Each patch is a label line, its number of points and that many points. The gaps at x 1..2 and
  // 3..4 keep the patches from sharing vertices. No property is attached to these faces.
  const std::string text =
      "0.001\n"
      "quad 1\n4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
      "tri 1\n3\n2 0 0\n3 0 0\n2 1 0\n"
      "penta 1\n5\n4 0 0\n5 0 0\n6 0 0\n6 1 0\n4 1 0\n"
      "END -1\n";
  if (!ait_read_geom(text)) return false;
  gbl_kalvcurr(SET_SHELL_TOPOLOGY, 0, 0);
  gbl_kalvcurr(SET_INTERP_ORDER, 0, 0);
  return true;
}

namespace {

// The points lie on a straight line through the origin. A scale of 10 gives stresses 1000, 2000,
// 3000 at strains 0.001, 0.002, 0.003.
int spring_sheet(float stress_scale) {
  gasSpdSheet sheet{};
  gas_CopyName(sheet.name, "rivet");
  sheet.num_vals = 3;
  for (int i = 0; i < 3; ++i) {
    sheet.stress[i] = 100.0f * stress_scale * float(i + 1);
    sheet.strain[i] = 0.001f * float(i + 1);
  }
  int spd = -1;
  gas_AddSpdSheets(&sheet, &spd);
  return spd;
}

// A rivet spring on a sheet of stresses 100 k, 200 k, 300 k; its directions
// alternate between the spring types `first` and 3 - first.
int rivet_spring(int elem_type, float k = 1.0f, int first = 1) {
  const int spd = spring_sheet(k);
  gasSpring s{};
  gas_CopyName(s.name, "rivet");
  s.elem_type = elem_type;
  s.rg_scale = 2.5f;
  // first = 1 gives the types 1 2 1 2 1 2 and first = 2 gives 2 1 2 1 2 1. All six directions
  // share the one sheet.
  for (int i = 0; i < 6; ++i) {
    s.spring_type[i] = i % 2 == 0 ? first : 3 - first;
    s.sheet_table[i] = spd;
  }
  int num = -1;
  gas_AddSprings(&s, &num);
  return num;
}

// Two layers on a plate's face, the lower riveted to the upper at a grid of
// rows x per_row rivets one unit apart from (x0 + 1, 1).
int riveted_gp(Face* geo, int spring, int per_row, int rows, float x0 = 0.0f) {
  const int mat = stags_material(7.0e4f, 0.3f);
  int gp = 0;
  gas_NewGPs("riveted", 2, &gp);
  // Connections run from a layer to the next one of lower offset: the
  // upper layer carries the rivets.
  gasLP low{};
  gas_GetGPs(gp, 0, &low);
  low.thickness = 0.1f;
  low.mp_num = mat;
  low.offset = 0.0f;
  gas_SetGPs(gp, 0, &low);
  gasLP lp{};
  gas_GetGPs(gp, 1, &lp);
  lp.thickness = 0.1f;
  lp.mp_num = mat;
  lp.offset = 1.0f;
  lp.conn_low_layer = 1;
  lp.low_rp_num = spring;
  // Edge distances and spacings are all 1, so 3 rivets per row and 2 rows fall on x = 1, 2, 3 and
  // y = 1, 2. On a plate of unit cells these are vertices, which is why the callers make width and
  // height equal to the cell counts.
  lp.dist_perpen = 1.0f;
  lp.dist_paral = 1.0f;
  lp.space_column = 1.0f;
  lp.space_row = 1.0f;
  lp.rivets_each_row = per_row;
  lp.num_rivet_rows = rows;
  gas_SetGPs(gp, 1, &lp);
  gasRivet_ort r{};
  gas_CopyName(r.name, "ort");
  r.rivet_ort = 1;
  // Three points of the plate's own axes: one along x, the corner, one along y. For x0 = 10 they
  // are (11, 0, 0), (10, 0, 0) and (10, 1, 0), so x0 must match the plate's shift.
  const float ref[9] = {x0 + 1, 0, 0, x0, 0, 0, x0, 1, 0};
  for (int i = 0; i < 9; ++i) r.rivet_ref[i] = ref[i];
  int ort = -1;
  gas_AddRivet_orts(&r, &ort);
  // The face needs both numbers: the property holds the rivet pattern, the orientation record
  // places it on the plate.
  sas_geo_face(SET_GPNUM, sas_w(geo->a_ptr), gp);
  sas_geo_face(SET_RIVET_ORTNUM, sas_w(geo->a_ptr), ort);
  return gp;
}

}  // namespace

StagsRivets stags_riveted_plate(int spring_elem_type) {
  StagsRivets r;
  r.plate = ait_plate(4, 3, 4.0f, 3.0f);
  if (!r.plate.ok) return r;
  r.spring = rivet_spring(spring_elem_type);
  r.gp = riveted_gp(r.plate.geo, r.spring, 3, 2);
  gbl_kalvcurr(SET_SHELL_TOPOLOGY, 0, 0);
  gbl_kalvcurr(SET_INTERP_ORDER, 0, 0);
  return r;
}

// If either plate fails, plate.ok is cleared, so callers need to test only that flag. spring and
// gp describe the first plate; the second plate's numbers are not returned.
StagsRivets stags_two_rivet_configurations() {
  StagsRivets r;
  r.plate = ait_plate(4, 3, 4.0f, 3.0f);
  const MshFace second = ait_plate(4, 3, 4.0f, 3.0f, 10.0f);
  if (!r.plate.ok || !second.ok) {
    r.plate.ok = false;
    return r;
  }
  r.spring = rivet_spring(1);
  r.gp = riveted_gp(r.plate.geo, r.spring, 3, 2);
  riveted_gp(second.geo, rivet_spring(1, 10.0f, 2), 3, 2, 10.0f);
  gbl_kalvcurr(SET_SHELL_TOPOLOGY, 0, 0);
  gbl_kalvcurr(SET_INTERP_ORDER, 0, 0);
  return r;
}

// nx x ny cells have (nx - 1)(ny - 1) interior vertices: 5 x 4 cells take 12 rivets. Both counts
// must be at least 2 for there to be one.
MshFace stags_riveted_grid(int nx, int ny) {
  MshFace m = ait_plate(nx, ny, float(nx), float(ny));
  if (!m.ok) return m;
  riveted_gp(m.geo, rivet_spring(1), nx - 1, ny - 1);
  gbl_kalvcurr(SET_SHELL_TOPOLOGY, 0, 0);
  gbl_kalvcurr(SET_INTERP_ORDER, 0, 0);
  return m;
}

namespace {
// The deck writers need a FILE*, so the text goes through a file in a temporary directory that
// lives until the text is read back. The file is closed before reading, as buffered output would
// otherwise be missing. If it cannot be opened, write is not called.
template <class Write>
std::string to_text(Write write) {
  TempDir dir;
  const std::string path = dir.file("deck.txt");
  FILE* fp = std::fopen(path.c_str(), "w");
  if (!fp) return "";
  write(fp);
  std::fclose(fp);
  return read_file(path);
}
}  // namespace

std::string stags_bin_text(const DgbRunSTAGS& run, const char* model) {
  return to_text([&](FILE* fp) { ait_writeSTAGSBin(fp, model, &run); });
}

// The writer runs between AitSTAGInitialize and AitSTAGDone, because it uses the maps made by the
// first. *result stays -1 when the initialisation fails or the file cannot be opened, so result
// must not be null.
std::string stags_inp_text(const DgbRunSTAGS& run, const STAGSInpData* sets, int* result,
                           const char* model) {
  *result = -1;
  AitSetGblAnalParams(0, 2);
  if (!AitSTAGInitialize(aitGET)) return "";
  std::string text = to_text([&](FILE* fp) { *result = ait_writeSTAGSInp(fp, model, &run, sets); });
  AitSTAGDone();
  return text;
}

// Blank lines are kept, but a final newline adds no empty line: "a\n\nb\n" gives "a", "", "b".
std::vector<std::string> stags_lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The label may stand anywhere in the line; matching lines keep their order.
std::vector<std::string> stags_records(const std::string& text, const std::string& label) {
  std::vector<std::string> out;
  for (const std::string& l : stags_lines(text))
    if (l.find(label) != std::string::npos) out.push_back(l);
  return out;
}

}  // namespace kt
