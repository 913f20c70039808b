// Models for the analysis model tests.
#include "support/ait_models.h"

#include <algorithm>
#include <cstdio>

#include "Dgb/dgb_hook.h"
#include "Err/err.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_state.h"
#include "Msh/msh_face.h"
#include "Sas/sas.h"
#include "Utl/utl_echo.h"
#include "support/geo_models.h"
#include "support/red_fixtures.h"
#include "support/tmpdir.h"
#include "Uik/uikglobal.h"
#include "Ugn/ugn_filebox.h"

namespace kt {

// Static storage, because the hook lambda set in SetUp captures nothing and still has to reach the
// list; one list therefore serves all tests and must be cleared between them.
std::vector<std::string>& AitTest::reports() {
  static std::vector<std::string> r;
  return r;
}

// Counts reports, not occurrences: a report that holds the text twice adds one.
int AitTest::reports_with(const std::string& text) {
  int n = 0;
  for (const std::string& r : reports())
    if (r.find(text) != std::string::npos) ++n;
  return n;
}

std::vector<std::string>& ait_messages() {
  static std::vector<std::string> m;
  return m;
}

// Answers a test queued for dialogs and file boxes but did not use would
// otherwise answer the next test's questions.
static void drop_queued_answers() {
  DgbAnswerClear();
  UgnClearFileBoxNames();
}

void AitTest::SetUp() {
  drop_queued_answers();
  // The model name the program starts with (a test before may have named
  // a file in a directory that is gone).
  gbl_set_cur_file_name("kalv");
  batch_run = 1;
  gbl_kalvinit();
  err_user_action_routine([](const char* rpt) { reports().push_back(rpt); });
  // Cleared only after the program is initialised and the hook is set, so a test starts with an
  // empty list whatever came before it.
  reports().clear();
  ait_messages().clear();
  uikglobal.gbl_message = [](int level, const char* text) {
    ait_messages().push_back(std::to_string(level) + ":" + text);
  };
}

void AitTest::TearDown() {
  // The hook goes back first, so messages sent during the clean-up below are not gathered for the
  // next test.
  uikglobal.gbl_message = UikNoMessage;
  ait_messages().clear();
  ait_Reset();
  geo_clear();
  gas_init();
  err_reset();
  // Comes after the resets, so reports they cause are dropped too.
  reports().clear();
  drop_queued_answers();
}

bool ait_read_cube() {
  FILE* fd = std::fopen(KALV_DATA_DIR "/cube.dat", "r");
  if (fd == nullptr) return false;
  int ok = gbl_readgeom(fd, "cube.dat");
  std::fclose(fd);
  return ok == 1;
}

bool ait_read_geom(const std::string& text) {
  // Must stay in scope until the file has been read, since the file lives in this directory.
  TempDir dir;
  const std::string path = dir.write("g.dat", text);
  FILE* fd = std::fopen(path.c_str(), "r");
  if (fd == nullptr) return false;
  int ok = gbl_readgeom(fd, "g.dat");
  std::fclose(fd);
  return ok == 1;
}

std::string ait_patch_text(const std::vector<GeoPoint>& pts) {
  std::string t = "0.001\npatch 1\n" + std::to_string(pts.size()) + "\n";
  char line[128];
  for (const GeoPoint& p : pts) {
    // "%g" keeps six significant digits, so 0.1234567 reaches the reader as 0.123457.
    std::snprintf(line, sizeof line, "%g %g %g\n", double(p.x), double(p.y), double(p.z));
    t += line;
  }
  return t + "END -1\n";
}

MshFace ait_plate(int nx, int ny, float w, float h, float x0, float y0, float z0) {
  // The corners run round the rectangle from (x0, y0), so the divisions nx, ny, nx, ny give
  // opposite sides equal counts.
  MshFace m = msh_plane_face(
      {{x0, y0, z0}, {x0 + w, y0, z0}, {x0 + w, y0 + h, z0}, {x0, y0 + h, z0}}, {nx, ny, nx, ny});
  if (!m.ok) return m;
  // The length passed is a thousandth of the shorter cell side: a unit plate of 4 x 2 cells gives
  // 0.00025.
  Map_pnt rec = msh_face_record(m.srg, 1e-3f * std::min(w / float(nx), h / float(ny)));
  int given = 1, type = 4, opt = 0;
  Vertex* corners[4] = {m.corner[0], m.corner[1], m.corner[2], m.corner[3]};
  if (msh_srg_bimap(&rec, &given, &type, &opt, corners) != 1) {
    // Does not stop the test, so callers still have to look at ok; a plate that fails earlier, in
    // msh_plane_face, returns without recording a failure.
    ADD_FAILURE() << "ait_plate: the face was not meshed";
    m.ok = false;
  }
  return m;
}

int ait_layered_gp(Face* geo, const std::vector<AitLayer>& layers) {
  int gp = 0;
  gas_NewGPs("layered", int(layers.size()), &gp);
  for (size_t i = 0; i < layers.size(); ++i) {
    gasLP lp{};
    // Each layer is read, changed in two fields and written back, so its other fields keep the
    // values read. Layers count from 0.
    gas_GetGPs(gp, int(i), &lp);
    lp.offset = layers[i].offset;
    lp.conn_low_layer = layers[i].conn_low_layer;
    gas_SetGPs(gp, int(i), &lp);
  }
  sas_geo_face(SET_GPNUM, sas_w(geo->a_ptr), gp);
  return gp;
}

namespace {
template <typename T>
std::vector<T*> walk(Desc_type kind) {
  // Switches to the mesh model for the walk and restores the caller's model afterwards. The
  // pointers returned are the kernel's own entities, not copies.
  std::vector<T*> out;
  redPushModel();
  red_setmodel(MSH_MODEL);
  void* first = red_g_b(FIRST, kind);
  for (void* x = first; x != nullptr;) {
    out.push_back(static_cast<T*>(x));
    x = red_g_b(NEXT, kind);
    // The walk can come round to its first entity again; without this test it would then never
    // end. A null ends it as well, and an empty model gives an empty list.
    if (x == first) break;
  }
  redPopModel();
  return out;
}
}  // namespace

std::vector<Vertex*> ait_mesh_vertices() { return walk<Vertex>(VERTEX); }
std::vector<Edge*> ait_mesh_edges() { return walk<Edge>(EDGE); }
std::vector<Face*> ait_mesh_faces() { return walk<Face>(FACE); }

int ait_vertex_node(Vertex* v) { return int(sas_msh_vertex(GET_NODE_NUM, sas_w(v->a_ptr))); }
int ait_edge_node(Edge* e) { return int(sas_msh_edge(GET_NODE_NUM, sas_w(e->a_ptr))); }
int ait_face_elem(Face* f) { return int(sas_msh_face(GET_BEMELEM_NUM, sas_w(f->a_ptr))); }
int ait_face_type(Face* f) { return int(sas_msh_face(GET_M_F_TYPE, sas_w(f->a_ptr))); }
// The schema answers the mid-side position only for an edge that carries
// the flag.
bool ait_edge_midside(Edge* e) {
  // Only a place for the answer to be written; the return value alone decides.
  float xyz[3] = {0, 0, 0};
  return sas_msh_edge(GET_MIDSIDE_COORD, sas_w(e->a_ptr), sas_w(xyz)) != 0;
}
GeoPoint ait_xyz(Vertex* v) { return red_xyz(v); }

void ait_renumber() {
  TempDir dir;
  // Declared after dir, hence destroyed before it: the old working directory is back before the
  // scratch directory goes.
  ScopedChdir in(dir.path());
  testing::internal::CaptureStdout();
  AitReorderNodes();
  AitReorderElements();
  testing::internal::GetCapturedStdout();
}

}  // namespace kt
