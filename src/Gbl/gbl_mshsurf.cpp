// Surface meshing settings, unstructured meshing of picked faces and
// automatic meshing of every unmeshed face.
#include "Gbl/gbl_mshsurf.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Dgb/dgb_arbmesh.h"
#include "Dgb/dgb_message.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_sim_local.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_update.h"
#include "Msh/msh_face.h"
#include "Msh/msh_surf.h"
#include "Red/red_delmanif.h"
#include "Sas/sas.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

// Keeps the surface meshing settings and the status text that shows them, and runs the
// unstructured and automatic meshers. Each arbitrary-region command turns its picks into a face
// and interior points, and mesh_face sends them down the planar or the parametric route; a planar
// failure falls back to the parametric one. The commands rebuild the mesh display once at their
// end, while the single-face routes leave that to their caller. The vector below records the
// element-type and automatic commands as they are called.
std::vector<std::string> gbl_meshcmd_calls;

namespace {

// Element-type codes of the program state.
constexpr int kT3 = 2;
constexpr int kQ4 = 3;
// The display object of the mesh level.
constexpr int kMeshLevelObject = 4;

int state(int msg, intptr_t a1 = 0) { return gbl_kalvcurr(msg, a1, 0); }

// Status list.
char msg1[32];
char msg4[32];
// Entries 1 and 4 point at the buffers, so new text appears without touching the list; entries 2
// and 3 are switched between fixed strings. The null ends the list.
const char* msg_list[6] = {"Element type for surface meshing:", msg1, "", "", msg4, nullptr};
void* msh_msg_box = nullptr;
int box_setup = 0;

int surf_size = 0;

void gbl_bldmsg_msh() {
  static const char* const diag_names[] = {"   Right", "   Left", "   Union Jack", "   Optimum"};
  if (state(GET_ELEM_TYPE) == kT3) {
    std::snprintf(msg1, sizeof msg1, "%s", "   3-noded triangles");
    msg_list[2] = "Diagonal option for bi-linear ";
    msg_list[3] = "mapping with triangular elements:";
    const int d = state(GET_DIAG_OPT);
    // Options 1 to 4 pick names 0 to 3, so 3 shows "Union Jack"; a value outside that range shows
    // as blanks.
    std::snprintf(msg4, sizeof msg4, "%s", d >= 1 && d <= 4 ? diag_names[d - 1] : "   ");
  } else {
    std::snprintf(msg1, sizeof msg1, "%s", "   4-noded quads    ");
    msg_list[2] = "   ";
    msg_list[3] = "   ";
    std::snprintf(msg4, sizeof msg4, "%s", "   ");
  }
}

void refresh_status() {
  gbl_bldmsg_msh();
  // The text is rebuilt in either case, but the list itself is touched only while it is open and
  // not in a batch run.
  if (box_setup && !batch_run) ModifyList(msg_list, &msh_msg_box);
}

void rebuild_mesh_display() { gsw_BuildDisplayableObject(kMeshLevelObject); }

// Meshes the face of face_pt in its parameter space with the extra interior
// points (only those with justUseThese 1).
int gbl_msh_IsoparArbReg(int justUseThese, Map_pnt* face_pt, int n_add_pts,
                         const Map_pnt* map_pts) {
  const GblMeshParamSet views;
  std::vector<mshPt> pts;
  for (int i = 0; i < n_add_pts; ++i) {
    // Only u and v are handed on, so the points must already carry parameters on this face.
    mshPt p{};
    p.u = map_pts[i].u;
    p.v = map_pts[i].v;
    pts.push_back(p);
  }
  views.init_mesher();
  redPushModel();
  const int r = msh_srg_ArbitraryRegion(face_pt, views.templates, views.quad_flag(),
                                        views.layers, 1, justUseThese, n_add_pts,
                                        pts.empty() ? nullptr : pts.data());
  redPopModel();
  return r == 1 ? 1 : 0;
}

// The planar or the parametric route for one face.
int mesh_face(Map_pnt* face_pt, int n, Map_pnt* pts, int points_only, int planar) {
  if (planar == 1) {
    gblPtCollection col{n, pts};
    return gbl_msh_PlanarArbReg(face_pt, &col, points_only);
  }
  return gbl_msh_IsoparArbReg(points_only, face_pt, n, pts);
}

// Each picked face in turn.
int mesh_each(gblPtCollection* map_pts, int points_only) {
  // Read once, so that all faces of the pick start on the same route.
  const int planar = gblGetMeshSpace();
  int r = 0;
  for (int i = 0; map_pts != nullptr && i < map_pts->num_pts; ++i)
    r = mesh_face(&map_pts->pt_data[i], 0, nullptr, points_only, planar);
  rebuild_mesh_display();
  return r;
}

// The face of the first point with points 2..n.
int mesh_first_with_rest(gblPtCollection* points, int points_only) {
  if (points == nullptr || points->num_pts < 1 || points->pt_data == nullptr) return 0;
  const int planar = gblGetMeshSpace();
  Map_pnt first = points->pt_data[0];
  // With four points, point 0 gives the face and points 1 to 3 are copied here; with one point the
  // copy is empty and null is passed on.
  std::vector<Map_pnt> rest(points->pt_data + 1, points->pt_data + points->num_pts);
  const int r = mesh_face(&first, int(rest.size()), rest.empty() ? nullptr : rest.data(),
                          points_only, planar);
  rebuild_mesh_display();
  return r;
}

}  // namespace

extern const char* const gbl_msh_status_title = "ACTIVE SURFACE MESHING DATA";

// ---------------------------------------------------------------------------
// Settings

void gbl_set_elemtype(int choice) {
  // Recorded before the choice is checked, so a choice that changes nothing is listed too.
  gbl_meshcmd_calls.push_back("gbl_set_elemtype " + std::to_string(choice));
  if (choice == 0) state(SET_ELEM_TYPE, kT3);
  else if (choice == 1) state(SET_ELEM_TYPE, kQ4);
  else return;
  refresh_status();
}

int gbl_get_elemtype() { return state(GET_ELEM_TYPE) == kQ4 ? 1 : 0; }

void gbl_set_diagopt(int choice) {
  if (choice < 0 || choice > 3) return;
  // Choices count from 0 and stored options from 1: choice 2 is stored as 3.
  state(SET_DIAG_OPT, choice + 1);
  refresh_status();
}

const char* const* gbl_msh_status_lines() {
  gbl_bldmsg_msh();
  return msg_list;
}

// Null means closed: it clears the flag, and refresh_status then leaves the list alone.
void gbl_msh_status_box(void* list_data) {
  msh_msg_box = list_data;
  box_setup = list_data != nullptr ? 1 : 0;
}

int gbl_msh_status_shown() { return box_setup; }

void** gbl_msh_status_slot() { return &msh_msg_box; }

// ---------------------------------------------------------------------------
// Parameter record

int gbl_msh_DgbSetParams() { return DgbBlockingArbMesh(gbl_arb_mesh()); }

// Any nonzero value becomes 1, the value mesh_face compares with for the planar route.
void gblSetMeshSpace(int space) { gbl_arb_mesh()->planar_space = space != 0 ? 1 : 0; }
void gblSetMeshSurfSize(int size) { surf_size = size; }
int gblGetMeshSurfSize() { return surf_size; }

// ---------------------------------------------------------------------------
// Unstructured meshing of picked faces

int gbl_msh_PlanarArbReg(Map_pnt* map_pt, gblPtCollection* points, int just_userpts) {
  const GblMeshParamSet views;
  views.init_mesher();
  MshUserPts user{points != nullptr ? points->num_pts : 0,
                  points != nullptr ? points->pt_data : nullptr};
  // The count is kept from before the call, since the mesher gets user by address and could change
  // it.
  const int n_given = user.count;
  redPushModel();
  int r = msh_surf_PlanarUV(map_pt, &user, just_userpts, views.templates, views.quad_flag(),
                            views.layers);
  redPopModel();
  if (r == 1) return 1;
  static const char kFailed[] = "Meshing failed in planar space; now using parametric space";
  if (uikglobal.gbl_message != nullptr) uikglobal.gbl_message(UIK_MSG_INFO, kFailed);
  utl_echo("%s\n", kFailed);
  // Parameter space with the same points and generated ones besides.
  return gbl_msh_IsoparArbReg(0, map_pt, n_given, user.pts);
}

int gbl_msh_auto_ArbReg(gblPtCollection* map_pts) { return mesh_each(map_pts, 0); }
int gbl_msh_nopoints_ArbReg(gblPtCollection* map_pts) { return mesh_each(map_pts, 1); }
int gbl_msh_userplus_ArbReg(gblPtCollection* points) { return mesh_first_with_rest(points, 0); }
int gbl_msh_useronly_ArbReg(gblPtCollection* points) { return mesh_first_with_rest(points, 1); }

// Remeshes a face with its present interior mesh vertices plus the newly picked points. The old
// vertices are read and mapped back to the surface first, because the old mesh is deleted before
// the new one is made. The first picked point only names the face.
int gbl_msh_curplus_ArbReg(gblPtCollection* points) {
  if (points == nullptr || points->num_pts < 1 || points->pt_data == nullptr) return 0;
  const int planar = gblGetMeshSpace();
  Map_pnt first = points->pt_data[0];
  Face* f_srg = first.face;
  int nv = 0;
  Vertex** vts = nullptr;
  gbl_msh_interior_vts_on_face(f_srg, &nv, &vts);
  std::vector<Map_pnt> pts;
  pts.reserve(size_t(nv) + size_t(points->num_pts));
  redPushModel();
  for (int i = 0; i < nv; ++i) {
    GeoPoint xyz{};
    red_setmodel(MSH_MODEL);
    red_vertex_xyz(vts[i], &xyz);
    float tol = first.c_tol;
    Map_pnt mapped{};
    bool ok = false;
    for (int k = 0; k < 10 && !ok; ++k) {
      // The tolerance doubles before each of at most ten tries: if the mapping call leaves it
      // alone, a start of 0.01 gives 0.02 first and 10.24 last. Each vertex starts again from the
      // picked point's tolerance.
      tol *= 2.0f;
      ok = gbl_i_clstpt_face(SRG, &tol, f_srg, &xyz, &mapped, 0) == 1;
    }
    // A vertex that maps onto no face is left out rather than handed on as
    // a point at the origin.
    if (ok) pts.push_back(mapped);
    else std::printf("error mapping mesh vertices to face\n");
  }
  redPopModel();
  utl_free(vts);
  for (int i = 1; i < points->num_pts; ++i) pts.push_back(points->pt_data[i]);
  redPushModel();
  red_setmodel(SRG_MODEL);
  // Must come after the loop above, which still reads the vertices of this mesh.
  red_d_srgmesh(f_srg);
  redPopModel();
  // Points only, as generated ones would add to the kept vertices; the parametric fallback after a
  // planar failure does generate more.
  const int r =
      mesh_face(&first, int(pts.size()), pts.empty() ? nullptr : pts.data(), 1, planar);
  rebuild_mesh_display();
  return r;
}

// ---------------------------------------------------------------------------
// Automatic meshing

void gbl_msh_automatic(int rflag) {
  const int elem_type = state(GET_ELEM_TYPE);
  // The question is skipped in a batch run or when the automatic-mesh flag is set.
  if (gbl_auto_mesh_flag() == 0 && !batch_run) {
    static const char* const lines[] = {" Automatically Mesh All UnMeshed Faces ?", nullptr};
    static const char* const buttons[] = {"Ok", "Cancel", nullptr};
    // Closing the box without a button counts as Cancel.
    if (DgbBlockingMessage(lines, buttons) != 0) return;
  }
  int nodes = elem_type == kT3 ? 3 : 4;
  int diag = state(GET_DIAG_OPT);
  redPushModel();
  msh_automatic(&nodes, &diag, rflag);
  redPopModel();
  rebuild_mesh_display();
}

int gbl_msh_auto() {
  gbl_meshcmd_calls.push_back("gbl_msh_auto");
  // The command is recorded before the question is asked, and the answer is 1 even if the user
  // cancels.
  gbl_msh_automatic(0);
  return 1;
}

int gbl_msh_auto_retain() {
  gbl_meshcmd_calls.push_back("gbl_msh_auto_retain");
  gbl_msh_automatic(1);
  return 1;
}
