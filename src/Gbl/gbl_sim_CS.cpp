// The coordinate-system page: user coordinate systems (add, edit, delete,
// display as a triad) and the local systems of the geometry faces and
// edges (reverse, rotate, reset) and of a crack tip.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Att/cs_mp.h"
#include "Col/col_picks.h"
#include "Col/col_picks_msh.h"
#include "Gbl/gbl_collect.h"
#include "Dgb/dgb_message.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_modchk.h"
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_sim_loads.h"
#include "Gbl/gbl_sim_loads_local.h"
#include "Gbl/gbl_sim_local.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_crack.h"
#include "Gsw/gsw_dsp.h"
#include "Gsw/gsw_triad.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_surfgeom.h"
#include "Ugn/ugn_hooks.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

using namespace gbl_sim_local;

namespace {

// Each segment below belongs to one kind of drawing, so a user system, a crack tip system, the
// face systems and the edge systems can be shown and erased independently.
HiliteSeg segment;      // the triad of a user system
HiliteSeg segOneTcs;    // the system of a crack tip
HiliteSeg segAllFcs;    // the face systems
HiliteSeg segAllEcs;    // the edge systems
// Set by display_face_systems and cleared by off_face_systems. The page hooks read it so that
// systems already on screen are not drawn again.
bool face_C_on = false;
bool edge_C_on = false;

// An empty finish callback for drawings that must outlast the current command. It is handed to
// seg_show and cancelled straight afterwards.
void no_finish(void*) {}

}  // namespace

// The name is passed as a pointer to the entry's own text, so the entry must outlive the dialog
// record. Without a handle the remaining fields keep what the caller put there, which is zero for
// the callers here.
void MapGasToDgbCS(gasCoordSys* entry, DgbCoordSys* d) {
  d->name = entry->name;
  if (!entry->cs_handle) return;
  const csHandle& h = *entry->cs_handle;
  d->type = h.type;
  std::memcpy(d->origin, h.origin, sizeof d->origin);
  std::memcpy(d->local, h.local, sizeof d->local);
  std::memcpy(d->rot, h.rot, sizeof d->rot);
  d->vec_rot = h.vec_rot;
}

// Copies the dialog's values back into the entry, creating a handle first when the entry has none.
// The handle is then changed in place, not replaced.
void MapDgbToGasCS(const DgbCoordSys* d, gasCoordSys* entry) {
  // The name is copied first because d->name may still point into entry->name, the very buffer
  // that gas_CopyName is about to write.
  const std::string name = d->name ? d->name : "";
  gas_CopyName(entry->name, name.c_str());
  if (!entry->cs_handle) csInit(&entry->cs_handle);
  csHandle& h = *entry->cs_handle;
  h.type = d->type;
  std::memcpy(h.origin, d->origin, sizeof h.origin);
  std::memcpy(h.local, d->local, sizeof h.local);
  std::memcpy(h.rot, d->rot, sizeof h.rot);
  h.vec_rot = d->vec_rot;
}

namespace {

// Turns a list position, counted from 1, into a system number. Any position outside 1 to n gives
// -1, and the callers take a negative number to mean that nothing was chosen.
int cs_at(int position) {
  int n = 0, num = -1;
  gas_GetNumCS(&n);
  if (position >= 1 && position <= n) gas_GetCSnumCS(position, &num);
  return num;
}

// Names are gathered in position order, so index i in the list is position i + 1 for cs_at. At
// most 31 characters are read from each, which bounds the read even without a terminator.
NameList cs_names() {
  NameList l;
  int n = 0;
  gas_GetNumCS(&n);
  for (int p = 1; p <= n; ++p) {
    gasCoordSys c{};
    gas_GetCS(cs_at(p), &c);
    l.names.emplace_back(c.name, strnlen(c.name, 31));
  }
  return l;
}

// The material (any row) that uses the system, by name; empty when none.
std::string material_user(int cs) {
  // The keys are walked with first and next calls, while the total count ends the loop. Rows
  // without a handle are passed over, and the first match is enough to block a deletion.
  int n = 0, key = -1;
  gas_GetNumMPsTotal(&n);
  gas_GetFirstMP(&key);
  for (int i = 0; i < n; ++i, gas_GetNextMP(&key)) {
    gasMatProps m{};
    if (gas_GetMPs(key, &m) && m.mp_handle && m.mp_handle->cs_num == cs)
      return std::string(m.name, strnlen(m.name, 31));
  }
  return {};
}

}  // namespace

// The picker's index counts from 0 and positions count from 1, hence the added one. An index of 2
// becomes position 3, and -1 becomes 0, which cs_at turns into -1.
int CoordSysList() { return scroll_pick(cs_names()) + 1; }
void GetCoordSysList(char*** names, int* count) { to_heap(cs_names(), names, count); }

// When nothing is chosen the current system stays as it was, and the caller receives the negative
// number.
int gbl_sim_CSSelectEntry() {
  const int cs = cs_at(CoordSysList());
  if (cs >= 0) cur_cs_num = cs;
  return cs;
}

// Fills a default system, lets the user edit it and adds it under a name that is not yet taken.
// Until gas_AddCS is reached the handle belongs to this function, so both early exits free it.
int gbl_sim_CSAddEntry() {
  gasCoordSys cs{};
  gas_DefaultCS(&cs);
  DgbCoordSys d{};
  MapGasToDgbCS(&cs, &d);
  if (!DgbBlockingCoordSys(&d)) {
    csFree(cs.cs_handle);
    return 0;
  }
  // The name is cut to 31 characters before the lookup, the same length at which cs_names reads
  // stored names. It is a separate string, so it does not depend on the dialog record.
  const std::string name = std::string(d.name ? d.name : "").substr(0, 31);
  if (gas_ReferenceCSName(name.c_str())) {
    refuse_name(name.c_str(), "coordinate system");
    csFree(cs.cs_handle);
    return 0;
  }
  MapDgbToGasCS(&d, &cs);
  // The number given to the new system is written straight into cur_cs_num, which makes it the
  // current one.
  gas_AddCS(&cs, &cur_cs_num);
  return 1;
}

// Edits a stored system through the dialog. The chosen system becomes current before the dialog
// opens, so it stays selected even when the user cancels.
int gbl_sim_CSEditEntry() {
  const int cs_num = cs_at(CoordSysList());
  if (cs_num < 0) return 0;
  cur_cs_num = cs_num;
  gasCoordSys cs{};
  if (!gas_GetCS(cs_num, &cs)) return 0;
  DgbCoordSys d{};
  MapGasToDgbCS(&cs, &d);
  if (!DgbBlockingCoordSys(&d)) return 0;
  // Nothing is mapped back until the dialog has been accepted, so a cancelled edit never reaches
  // gas_SetCS.
  MapDgbToGasCS(&d, &cs);
  gas_SetCS(&cs, cs_num);
  gbl_kalvcurr(SET_CHANGES_MADE, 0, 0);
  return 1;
}

// Deletes a system unless something still refers to it by number. The chosen system becomes
// current even when the deletion is refused.
int gbl_sim_CSDeleteEntry() {
  const int s = cs_at(CoordSysList());
  if (s < 0) return 0;
  cur_cs_num = s;
  // Boundary conditions are searched first and materials only if none was found. The name that
  // turns up is shown to the user as the reason for the refusal.
  std::string user = bc_user(BC_CS_NUM, s);
  if (user.empty()) user = material_user(s);
  if (!user.empty()) {
    refuse_used("Coordinate system", user);
    return 0;
  }
  gasCoordSys cs{};
  // The record is read before the deletion because its handle is needed afterwards, when it is
  // freed here.
  gas_GetCS(s, &cs);
  gas_DeleteCS(s);
  csFree(cs.cs_handle);
  // The current number still names the deleted system at this point, so a valid one is asked for.
  cur_cs_num = gas_ValidCSNum();
  return 1;
}

// Computes four points for drawing: pts[0] is the origin and pts[1] to pts[3] are the ends of the
// x, y and z axes. It returns 0, leaving pts untouched, when the system or its handle cannot be
// had.
int gbl_sim_CSTriad(int cs_num, double d, float pts[4][3]) {
  gasCoordSys cs{};
  if (!gas_GetCS(cs_num, &cs) || !cs.cs_handle) return 0;
  const csHandle& h = *cs.cs_handle;
  const double o[3] = {h.origin[0], h.origin[1], h.origin[2]};
  double axes[3][3];
  // A nonzero vec_rot means the system is given by three angles in rot. Otherwise it is given by
  // two vectors in local.
  if (h.vec_rot != 0) {
    const double k = 3.141592653589793 / 180.0;
    const double a = h.rot[0] * k, b = h.rot[1] * k, c = h.rot[2] * k;
    // This is the product Rz(a) Rx(b) Ry(c), so rot holds the angles about z, x and y in that
    // order, in degrees. Its columns are the axes: with rot = (90, 0, 0) the x axis becomes (0, 1,
    // 0), the y axis (-1, 0, 0) and z stays (0, 0, 1).
    const double R[3][3] = {
        {std::cos(a) * std::cos(c) - std::sin(a) * std::sin(b) * std::sin(c), -std::sin(a) * std::cos(b),
         std::cos(a) * std::sin(c) + std::sin(a) * std::sin(b) * std::cos(c)},
        {std::sin(a) * std::cos(c) + std::cos(a) * std::sin(b) * std::sin(c), std::cos(a) * std::cos(b),
         std::sin(a) * std::sin(c) - std::cos(a) * std::sin(b) * std::cos(c)},
        {-std::cos(b) * std::sin(c), std::sin(b), std::cos(b) * std::cos(c)}};
    for (int j = 0; j < 3; ++j) {
      // The columns of a rotation already have length 1 apart from rounding, and the division
      // removes that error. The test on len keeps a zero column from dividing by zero.
      const double len = std::sqrt(R[0][j] * R[0][j] + R[1][j] * R[1][j] + R[2][j] * R[2][j]);
      for (int i = 0; i < 3; ++i) axes[j][i] = len > 0 ? R[i][j] / len : 0.0;
    }
  } else {
    const double x[3] = {h.local[0], h.local[1], h.local[2]};
    const double y[3] = {h.local[3], h.local[4], h.local[5]};
    // The z axis is the cross product x × y, which keeps the system right-handed. With x = (1, 0,
    // 0) and y = (0, 1, 0) it is (0, 0, 1).
    const double z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2],
                         x[0] * y[1] - x[1] * y[0]};
    auto zero = [](const double* v) { return v[0] == 0 && v[1] == 0 && v[2] == 0; };
    // Axes that cannot make a system give the global axes of length d.
    if (zero(x) || zero(y) || zero(z)) {
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) axes[j][i] = i == j ? d : 0.0;
    } else {
      for (int i = 0; i < 3; ++i) {
        axes[0][i] = x[i];
        axes[1][i] = y[i];
        axes[2][i] = z[i];
      }
    }
  }
  // The sums are made in double and narrowed to float at the end, which loses less when the origin
  // is far from zero.
  for (int i = 0; i < 3; ++i) pts[0][i] = float(o[i]);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) pts[j + 1][i] = float(o[i] + axes[j][i]);
  return 1;
}

// Serves as the finish callback of the user system's drawing. The argument is ignored because the
// segment is known.
void OffDisplay(void*) { seg_off(&segment); }
// A pending finish callback or an existing segment counts as shown, so either one alone is enough.
int gbl_sim_TriadShown() { return segment.finish != nullptr || segment.seg != nullptr; }

int gbl_sim_CSDisplayEntry() {
  float center[3] = {}, half = 0;
  gbl_chk_modelsize(center, &half);
  // A tenth of the model's size (twice its half size).
  const double d = 2.0 * half / 10.0;
  const int cs_num = cs_at(CoordSysList());
  if (cs_num < 0) return 0;
  float pts[4][3];
  // The points are computed before the segment is opened, so a cancelled pick or an unreadable
  // system opens no segment.
  if (!gbl_sim_CSTriad(cs_num, d, pts)) return 0;
  seg_open(&segment);
  gsw_DisplayTriad(pts[0], &pts[1]);
  seg_show(&segment, OffDisplay);
  return 1;
}

// ---------------------------------------------------------------------------
// Local systems of faces and edges

void display_face_systems() {
  // Draws a system at the parametric centre of each geometry face, all in one segment so that they
  // can be erased together.
  seg_open(&segAllFcs);
  for (Face* f : geo_faces()) {
    GeoSurfPar par{};
    sgParCenter(f, &par);
    gsw_dsp_FaceSys(f, &par);
  }
  seg_show(&segAllFcs, no_finish);
  // The finish callback is withdrawn at once, so the end of a command does not take the drawing
  // down. It stays until off_face_systems is called.
  CancelFinish(&segAllFcs.finish);
  segAllFcs.finish = nullptr;
  face_C_on = true;
}

void off_face_systems() {
  seg_off(&segAllFcs);
  face_C_on = false;
}

// Works as display_face_systems does, with one parameter per edge instead of a surface point, and
// likewise stays up until off_edge_systems.
void display_edge_systems() {
  seg_open(&segAllEcs);
  for (Edge* e : geo_edges()) {
    GeoPointPar par{};
    segParCenter(e, &par);
    gsw_dsp_EdgeSys(e, par);
  }
  seg_show(&segAllEcs, no_finish);
  CancelFinish(&segAllEcs.finish);
  segAllEcs.finish = nullptr;
  edge_C_on = true;
}

void off_edge_systems() {
  seg_off(&segAllEcs);
  edge_C_on = false;
}

int gbl_sim_FaceSystemsShown() { return face_C_on ? 1 : 0; }
int gbl_sim_EdgeSystemsShown() { return edge_C_on ? 1 : 0; }

// Flips the orientation flag of the picked faces and redraws the systems to show the new normals.
int gbl_sim_ReverseFaceNormal(_gblFaceCollection* faces) {
  if (!faces) return 0;
  for (int i = 0; i < faces->num_faces; ++i) {
    Face* f = faces->face_data[i].face;
    if (!f) continue;
    const Sas_word b = sas_w(f->a_ptr);
    // A flag of 1 becomes 0 and any other value becomes 1, so the stored flag is always 0 or 1
    // afterwards.
    sas_geo_face(SET_OPPOSITE, b, sas_geo_face(GET_OPPOSITE, b) != 1 ? 1 : 0);
  }
  display_face_systems();
  gbl_kalvcurr(SET_CHANGES_MADE, 0, 0);
  return 1;
}

int gbl_sim_RotateFaceSys(_gblFaceCollection* faces) {
  // Being static, the angle keeps its last value, and the next dialog starts from it.
  static float rot_ang = 0;
  if (!faces || !DgbBlockingRotation(&rot_ang)) return 0;
  for (int i = 0; i < faces->num_faces; ++i) {
    Face* f = faces->face_data[i].face;
    if (!f) continue;
    const Sas_word b = sas_w(f->a_ptr);
    float angle = 0;
    sas_geo_face(GET_ROTANG, b, sas_w(&angle));
    // The entered angle is added to the stored one: 30 stored and 45 entered give 75. The sum is
    // not brought back into one turn.
    angle += rot_ang;
    sas_geo_face(SET_ROTANG, b, sas_w(&angle));
  }
  display_face_systems();
  gbl_kalvcurr(SET_CHANGES_MADE, 0, 0);
  return 1;
}

namespace {

// Both arrays end in a null pointer, which marks their length. An answer of 0 stands for the first
// button, Ok, so anything else counts as a refusal.
bool confirm(const char* question) {
  const char* lines[] = {question, nullptr};
  const char* buttons[] = {"Ok", "Cancel", nullptr};
  return DgbBlockingMessage(lines, buttons) == 0;
}

void toggle_edge(Edge* e) {
  const Sas_word b = sas_w(e->a_ptr);
  sas_geo_edge(SET_OPPOSITE, b, sas_geo_edge(GET_OPPOSITE, b) != 1 ? 1 : 0);
}

}  // namespace

int gbl_sim_ResetFaceSys() {
  if (!confirm(" Reset All Face Systems ?")) return 0;
  for (Face* f : geo_faces()) {
    const Sas_word b = sas_w(f->a_ptr);
    float zero = 0;
    sas_geo_face(SET_OPPOSITE, b, 0);
    // The angle is passed by address while the orientation flag above is passed by value, so a
    // plain 0 here would be a null pointer and not an angle of zero.
    sas_geo_face(SET_ROTANG, b, sas_w(&zero));
  }
  off_face_systems();
  display_face_systems();
  gbl_kalvcurr(SET_CHANGES_MADE, 0, 0);
  return 1;
}

// Flips the direction of the picked edges together with the edges mated to them, so that mates
// change in step.
int gbl_sim_ReverseEdgeTangent(gblEdgeCollection* edges) {
  if (!edges) return 0;
  std::vector<Edge*> done;
  auto seen = [&done](Edge* e) {
    for (Edge* d : done)
      if (d == e) return true;
    return false;
  };
  for (int i = 0; i < edges->num_edges; ++i) {
    Edge* e = edges->edge_data[i].edge;
    // Each picked edge once, even when picked twice.
    if (!e || seen(e)) continue;
    done.push_back(e);
    toggle_edge(e);
    if (sas_EdgeHasMate(e)) {
      if (Edge* m = sas_GetMateEdge(e)) toggle_edge(m);
    } else if (sas_EdgeHasBranchMate(e)) {
      // On entry n is the room in the list and afterwards the number of mates. The list is passed
      // by address too, so the call can replace it, and whatever it then points to is freed below.
      int n = 4;
      Edge** list = static_cast<Edge**>(utl_malloc(unsigned(sizeof(Edge*) * 4)));
      sas_EdgeGetBranchMates(e, nullptr, &n, &list);
      // The list may contain the picked edge itself. That edge has been flipped already, and a
      // second flip would undo the first.
      for (int k = 0; k < n; ++k)
        if (list[k] && list[k] != e) toggle_edge(list[k]);
      utl_free(list);
    }
  }
  display_edge_systems();
  gbl_kalvcurr(SET_CHANGES_MADE, 0, 0);
  return 1;
}

int gbl_sim_ResetEdgeSys() {
  if (!confirm(" Reset All Edge Systems ?")) return 0;
  // Edges have no rotation angle here, so clearing the orientation flag is the whole reset.
  for (Edge* e : geo_edges()) sas_geo_edge(SET_OPPOSITE, sas_w(e->a_ptr), 0);
  off_edge_systems();
  display_edge_systems();
  gbl_kalvcurr(SET_CHANGES_MADE, 0, 0);
  return 1;
}

void OffOneTcs(void*) { seg_off(&segOneTcs); }

// The vertex is checked before the earlier drawing is removed, so a wrong pick leaves the last
// crack tip system on screen.
int gbl_sim_PresentCrackTipCS(Vertex* vertex) {
  if (!vertex || !sas_VtIsTip(vertex)) {
    utl_echo("The vertex chosen is not a crack tip.\n");
    return 0;
  }
  OffOneTcs();
  seg_open(&segOneTcs);
  gsw_dsp_CrackTipSys(vertex);
  seg_show(&segOneTcs, OffOneTcs);
  return 1;
}

// ---------------------------------------------------------------------------
// The pages

namespace {

// A null pick is passed on as a null vertex, so it ends in the same message as a vertex that is no
// crack tip.
int present_tip(VtxPnt* pick) { return gbl_sim_PresentCrackTipCS(pick ? pick->vertex : nullptr); }

// The faces of the surface-point collector's points, as the face
// commands take them.
template <int (*Apply)(_gblFaceCollection*)>
int on_point_faces(gblPtCollection* points) {
  // The vector owns the face array for the length of the Apply call, so Apply must not keep the
  // pointer. Null points give an empty collection and Apply still runs, which means that rotation
  // still asks for its angle.
  std::vector<_FaceData> list;
  for (int i = 0; points && i < points->num_pts; ++i)
    list.push_back(_FaceData{points->pt_data[i].face, points->pt_data[i].f_type});
  _gblFaceCollection faces{static_cast<int>(list.size()), list.empty() ? nullptr : list.data()};
  return Apply(&faces);
}

void cmd_hook(void**) { gbl_bldup_simcmd(); }
void bldup_hook(void**) { gbl_bldup_simpage(); }
void trdwn_hook(void**) { gbl_trdwn_simpage(); }
// The drawing is made on entry to the page, and the flag avoids a second one when the systems are
// already up.
void gbl_bldup_CSFace(void**) {
  gbl_bldup_simpage();
  if (!face_C_on) display_face_systems();
}
void face_cmd(void**) {
  gbl_bldup_simcmd();
  if (!face_C_on) display_face_systems();
}
// Erasing on the way out also clears the flag, which lets the next entry draw the systems afresh.
void gbl_trdwn_CSFace(void**) {
  gbl_trdwn_simpage();
  off_face_systems();
}
void gbl_bldup_CSEdge(void**) {
  gbl_bldup_simpage();
  if (!edge_C_on) display_edge_systems();
}
void edge_cmd(void**) {
  gbl_bldup_simcmd();
  if (!edge_C_on) display_edge_systems();
}
void gbl_trdwn_CSEdge(void**) {
  gbl_trdwn_simpage();
  off_edge_systems();
}

const ColRec vertex_prm[] = {{&HitVertex, nullptr}};
// This picker delivers surface points, not faces, which is why the two face commands that use it
// are wrapped in on_point_faces.
const ColRec faces_prm[] = {{&TdMapNFacePoints, nullptr}};
const ColRec edges_prm[] = {{&HitNEdges, nullptr}};

// The cast to UikApplFunc hides the function's real signature from the compiler. The count n and
// the picker rows in prms must therefore match the parameters of func by hand.
#define CMD(var, n, prms, print, func)                                                        \
  UikCommand var = {Command, n, UikApplFunc(func), SetupIntrpts, CancelIntrpts, print, " ", \
                    prms}
// A command with no function, shared by the title rows of all three menus on this page.
UikCommand title_cmd = {Command, 0, nullptr, SetupIntrpts, CancelIntrpts,
                        "Coordinate Systems Title command", " ", nullptr};
CMD(tip_cmd, 1, vertex_prm, "Show crack tip system", present_tip);
CMD(add_cmd, 0, nullptr, "Add Coordinate System", gbl_sim_CSAddEntry);
CMD(edit_cmd, 0, nullptr, "Edit Coordinate System", gbl_sim_CSEditEntry);
CMD(del_cmd, 0, nullptr, "Delete Coordinate System", gbl_sim_CSDeleteEntry);
CMD(show_cmd, 0, nullptr, "Display Coordinate System", gbl_sim_CSDisplayEntry);
CMD(rev_face_cmd, 1, faces_prm, "Reverse face normal", on_point_faces<gbl_sim_ReverseFaceNormal>);
CMD(rot_face_cmd, 1, faces_prm, "Rotate face surface system",
    on_point_faces<gbl_sim_RotateFaceSys>);
CMD(reset_face_cmd, 0, nullptr, "Reset all surface system", gbl_sim_ResetFaceSys);
CMD(rev_edge_cmd, 1, edges_prm, "Reverse edge direction", gbl_sim_ReverseEdgeTangent);
CMD(reset_edge_cmd, 0, nullptr, "Reset all edge system", gbl_sim_ResetEdgeSys);
#undef CMD

UikOption ret = {UikObj(&Return), nullptr, "return", "Return to the previous page.", nullptr};

UikOption face_title = {UikObj(&title_cmd), nullptr, "FACE COORDINATE SYSTEMS", " ", nullptr};
UikOption rev_face = {UikObj(&rev_face_cmd), gbl_avail_simpage, "Reverse Face Normal",
                      "Reverse the normal of faces.", nullptr};
UikOption rot_face = {UikObj(&rot_face_cmd), gbl_avail_simpage, "Rotate Face System",
                      "Rotate the system of faces.", nullptr};
UikOption reset_face = {UikObj(&reset_face_cmd), gbl_avail_simpage,
                        "Reset Face System to Default", "Reset every face system.", nullptr};
// The array order is the menu order, and its length is repeated as a number in SimCSFaceMenu.
// Adding a row means changing both.
UikOption* const face_options[] = {&face_title, &rev_face, &rot_face, &reset_face, &ret};

UikOption edge_title = {UikObj(&title_cmd), nullptr, "EDGE COORDINATE SYSTEMS", " ", nullptr};
UikOption rev_edge = {UikObj(&rev_edge_cmd), gbl_avail_simpage, "Reverse Edge Tangent",
                      "Reverse the direction of edges.", nullptr};
UikOption reset_edge = {UikObj(&reset_edge_cmd), gbl_avail_simpage,
                        "Reset Edge System to Default", "Reset every edge system.", nullptr};
UikOption* const edge_options[] = {&edge_title, &rev_edge, &reset_edge, &ret};

}  // namespace

// The 5 is the length of face_options. The two hooks after it draw the face systems on entry and
// erase them on exit.
UikCluster SimCSFaceMenu = {Cluster,          5,
                            gbl_bldup_CSFace, gbl_trdwn_CSFace,
                            MenuRealize,      MenuDestroy,
                            face_cmd,         nullptr,
                            "Face Coordinate Systems Menu", "Local systems of the faces.",
                            face_options};
UikCluster SimCSEdgeMenu = {Cluster,          4,
                            gbl_bldup_CSEdge, gbl_trdwn_CSEdge,
                            MenuRealize,      MenuDestroy,
                            edge_cmd,         nullptr,
                            "Edge Coordinate Systems Menu", "Local systems of the edges.",
                            edge_options};

namespace {

// These rows come after the two submenus because they take their addresses.
UikOption title = {UikObj(&title_cmd), nullptr, "COORDINATE SYSTEMS", " ", nullptr};
UikOption faces = {UikObj(&SimCSFaceMenu), gbl_avail_simpage, "Face Coordinate Systems",
                   "Local systems of the faces.", nullptr};
UikOption edges = {UikObj(&SimCSEdgeMenu), gbl_avail_simpage, "Edge Coordinate Systems",
                   "Local systems of the edges.", nullptr};
UikOption tip = {UikObj(&tip_cmd), gbl_avail_simpage, "Crack Tip Coordinate System",
                 "The local system at a crack tip.", nullptr};
UikOption add = {UikObj(&add_cmd), gbl_avail_simpage, "Add Coordinate System",
                 "Add a coordinate system.", nullptr};
UikOption edit = {UikObj(&edit_cmd), gbl_avail_simpage, "Edit Coordinate System",
                  "Edit a coordinate system.", nullptr};
UikOption del = {UikObj(&del_cmd), gbl_avail_simpage, "Delete Coordinate System",
                 "Delete a coordinate system.", nullptr};
UikOption show = {UikObj(&show_cmd), gbl_avail_simpage, "Display Coordinate System",
                  "Draw a coordinate system.", nullptr};
UikOption* const options[] = {&title, &faces, &edges, &tip, &add, &edit, &del, &show, &ret};

}  // namespace

// The 9 must equal the number of entries in options.
UikCluster SimCSMenu = {Cluster,     9,           bldup_hook, trdwn_hook,
                        MenuRealize, MenuDestroy, cmd_hook,   nullptr,
                        "Coordinate Systems Menu", "Local coordinate systems.", options};
