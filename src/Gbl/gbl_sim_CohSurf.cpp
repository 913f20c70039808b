// The cohesive surface page: named face sets with a cohesive-zone
// material, the active surface's box and its highlight.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Col/col_picks.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_sim_local.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_hilite.h"
#include "Sas/sas_fraccode.h"
#include "Ugn/ugn_hooks.h"
#include "Utl/utl_mem.h"

using namespace gbl_sim_local;

namespace {

// A working copy of the active surface's table record. It goes stale when the table changes, so
// active_handle reads it again before use.
gasCohSurf active_cohsurf{};
HiliteSeg segCohSurf;
// The two strings own the text and cohsurf_box holds pointers into them. An assignment can move a
// string's buffer, so the pointers must be taken again after each change.
std::string cohsurf_box_list0 = "none selected";
std::string cohsurf_box_list1 = "# of Faces: 0";
const char* cohsurf_box[3] = {nullptr, nullptr, nullptr};
void* cohsurf_box_handle = nullptr;
// box_display says that the page wants the box, and box_setup that the box has been created. They
// are separate so that updates are skipped while the box is hidden.
bool box_display = false;
bool box_setup = false;

// Rebuilds both lines from the active surface and then creates the box or updates the existing
// one. With 12 faces the second line reads "# of Faces: 12".
void gbl_listbox_cohsurf() {
  if (!box_display) return;
  if (active_cohsurf_num < 0 || !active_cohsurf.cohsurf_handle) {
    cohsurf_box_list0 = "none selected";
    cohsurf_box_list1 = "# of Faces: 0";
  } else {
    cohsurf_box_list0 = std::string(active_cohsurf.name, strnlen(active_cohsurf.name, 31));
    cohsurf_box_list1 = "# of Faces: " + std::to_string(active_cohsurf.cohsurf_handle->num_face);
  }
  cohsurf_box[0] = cohsurf_box_list0.c_str();
  cohsurf_box[1] = cohsurf_box_list1.c_str();
  if (!box_setup) {
    SetupList(950, 100, "Current Cohesive Surface", cohsurf_box, &cohsurf_box_handle);
    box_setup = true;
  } else {
    ModifyList(cohsurf_box, &cohsurf_box_handle);
  }
}

void show_box() {
  box_display = true;
  gbl_listbox_cohsurf();
}

// Makes a surface active, with -1 meaning none. A number that the table does not know also ends as
// -1. The box is not refreshed here, so callers do that afterwards.
void make_active(int num) {
  active_cohsurf_num = num;
  active_cohsurf = gasCohSurf{};
  if (num >= 0 && !gas_GetCohSurf(num, &active_cohsurf)) active_cohsurf_num = -1;
}

// The active surface's record as the table holds it now.
cohsurfHandle* active_handle() {
  if (active_cohsurf_num < 0) return nullptr;
  gasCohSurf c{};
  if (!gas_GetCohSurf(active_cohsurf_num, &c)) return nullptr;
  active_cohsurf = c;
  return c.cohsurf_handle;
}

void to_dialog(const cohsurfMat& m, dgbCohSurf* d) {
  d->mat_id = m.mat_id;
  d->mat_type = m.mat_type;
  d->sigma_crit = m.sigma_crit;
  d->initial_k = m.initial_k;
  d->delta_normal_crit = m.delta_normal_crit;
  d->delta_tangent_crit = m.delta_tangent_crit;
  d->delta_soft_crit = m.delta_soft_crit;
  d->beta = m.beta;
}

// The values are assigned by position, so their order must follow the member order of cohsurfMat.
// Reordering that type would silently mix up the properties.
void from_dialog(const dgbCohSurf& d, cohsurfMat* m) {
  *m = {d.mat_id,          d.mat_type,           d.sigma_crit,      d.initial_k,
        d.delta_normal_crit, d.delta_tangent_crit, d.delta_soft_crit, d.beta};
}

// Replaces the face array with one of exactly the needed size. The old array is freed first, so
// the argument must be a separate copy, as it is in both callers. An empty list leaves a null
// pointer and a count of 0.
void set_faces(cohsurfHandle* h, const std::vector<face_desc*>& faces) {
  if (h->faces) utl_free(h->faces);
  h->faces = nullptr;
  h->num_face = int(faces.size());
  if (faces.empty()) return;
  h->faces = static_cast<face_desc**>(utl_malloc(unsigned(sizeof(face_desc*) * faces.size())));
  std::memcpy(h->faces, faces.data(), sizeof(face_desc*) * faces.size());
}

}  // namespace

const char* gbl_sim_CohSurfBoxLine(int line) {
  return line == 0 ? cohsurf_box_list0.c_str() : cohsurf_box_list1.c_str();
}

int gbl_sim_add_CohesiveSurface() {
  int n = 0;
  gas_GetNumCohSurf(&n);
  // The proposed name ends in the present count, so with two surfaces it is "CohesiveSurface_2".
  // The string must live through the dialog because d.name points into it.
  std::string proposed = "CohesiveSurface_" + std::to_string(n);
  dgbCohSurf d{proposed.data(), 19, 0, 10.415f, 288.036f, 0.00001f, 0.00001f, 0.00001f, 1.0f};
  if (!DgbBlockingCohSurf(&d)) return 0;
  gasCohSurf entry{};
  int num = -1;
  if (!gas_NewCohSurf(d.name ? d.name : "", &entry, &num)) return 0;
  // The properties go in through the new entry's handle before make_active reads the record back.
  from_dialog(d, &entry.cohsurf_handle->mat);
  make_active(num);
  show_box();
  return 1;
}

int gbl_sim_select_CohesiveSurface() {
  const int index = CohesiveSurfaceList();
  if (index < 0) return 0;
  int num = -1;
  if (!gas_GetCohSurfnumCohSurf(index, &num)) return 0;
  make_active(num);
  show_box();
  return 1;
}

int gbl_sim_edit_CohesiveSurface() {
  cohsurfHandle* h = active_handle();
  if (!h) return 0;
  // The dialog works on a copy, and active_cohsurf is replaced only after the edit has been
  // accepted.
  gasCohSurf copy = active_cohsurf;
  dgbCohSurf d{};
  d.name = copy.name;
  to_dialog(h->mat, &d);
  if (!DgbBlockingCohSurf(&d)) return 0;
  // d.name may still point into copy.name, so the text is taken out before gas_CopyName writes
  // there.
  const std::string name = d.name ? d.name : "";
  gas_CopyName(copy.name, name.c_str());
  gas_SetCohSurf(&copy, active_cohsurf_num);
  from_dialog(d, &h->mat);
  active_cohsurf = copy;
  gbl_listbox_cohsurf();
  return 1;
}

// Deletes the picked surface and, if it was the active one, activates a neighbour in its place.
int gbl_sim_delete_CohesiveSurface() {
  const int k = CohesiveSurfaceList();
  if (k < 0) return 0;
  int n = 0;
  gas_GetNumCohSurf(&n);
  int d = -1;
  if (!gas_GetCohSurfnumCohSurf(k, &d)) return 0;
  if (d == active_cohsurf_num) {
    int next = -1;
    // The neighbour's number is read before the deletion, while the indices still hold. Of three
    // surfaces, deleting index 1 selects index 2 and deleting index 2 selects index 1. Deleting
    // the only one leaves -1.
    if (n > 1 && k < n - 1) gas_GetCohSurfnumCohSurf(k + 1, &next);
    else if (n > 1 && k == n - 1) gas_GetCohSurfnumCohSurf(k - 1, &next);
    gas_DeleteCohSurf(d);
    make_active(next);
  } else {
    gas_DeleteCohSurf(d);
    // The active surface is another one and stays active, but its record is read again from the
    // changed table.
    make_active(active_cohsurf_num);
  }
  gbl_listbox_cohsurf();
  return 1;
}

int gbl_sim_add_FaceToCohSurf(_gblFaceCollection* faces) {
  cohsurfHandle* h = active_handle();
  if (!h) {
    info("No active cohesive surface - faces not added");
    return 0;
  }
  if (!faces) return 0;
  // A surface without faces has a null array and a count of 0, which makes an empty range here.
  std::vector<face_desc*> list(h->faces, h->faces + h->num_face);
  for (int i = 0; i < faces->num_faces; ++i) {
    Face* f = faces->face_data[i].face;
    if (!f) continue;
    list.push_back(f);
    // The mate on the other side is stored as well, so one picked face can raise the face count by
    // two.
    if (sas_FaceHasMate(f))
      if (Face* mate = sas_GetMateFace(f)) list.push_back(mate);
  }
  set_faces(h, list);
  gbl_listbox_cohsurf();
  gbl_kalvcurr(SET_CHANGES_MADE, 0, 0);
  return 1;
}

int gbl_sim_delete_FaceFromCohSurf(_gblFaceCollection* faces) {
  cohsurfHandle* h = active_handle();
  if (!h || !faces || h->num_face == 0) return 0;
  std::vector<face_desc*> list(h->faces, h->faces + h->num_face);
  for (int i = 0; i < faces->num_faces; ++i) {
    Face* f = faces->face_data[i].face;
    if (!f) continue;
    Face* mate = sas_FaceHasMate(f) ? sas_GetMateFace(f) : nullptr;
    for (face_desc*& slot : list)
      if (slot && (slot == f || (mate && slot == mate))) {
        // Slots are emptied, not erased, so that the list does not shift during the search. The
        // loop below then closes the gaps.
        slot = nullptr;
        break;
      }
  }
  std::vector<face_desc*> kept;
  for (face_desc* s : list)
    if (s) kept.push_back(s);
  set_faces(h, kept);
  gbl_listbox_cohsurf();
  gbl_kalvcurr(SET_CHANGES_MADE, 0, 0);
  return 1;
}

void OffHilightingCohSurf(void*) { seg_off(&segCohSurf); }

int gbl_sim_show_CohesiveSurface() {
  // The old highlight is removed before anything is checked, so asking for a surface without faces
  // still clears the screen.
  OffHilightingCohSurf();
  cohsurfHandle* h = active_handle();
  if (!h || h->num_face == 0) return 0;
  seg_open(&segCohSurf);
  gsw_hilite_faces(h->num_face, h->faces);
  // The face pointers are noted one by one, so the segment does not depend on the array that
  // set_faces may free.
  for (int i = 0; i < h->num_face; ++i) segCohSurf.drawn.push_back(h->faces[i]);
  seg_show(&segCohSurf, OffHilightingCohSurf);
  return 1;
}

// Clears box_display so that later updates do nothing, and resets box_setup so that the box is
// created anew. The active surface is kept, but its box stays hidden until an add or select calls
// show_box.
void gbl_trdwn_cohsurfpage() {
  OffHilightingCohSurf();
  box_display = false;
  if (box_setup) {
    CancelList(&cohsurf_box_handle);
    cohsurf_box_handle = nullptr;
    box_setup = false;
  }
}

namespace {

void cmd_hook(void**) { gbl_bldup_simcmd(); }
void bldup_hook(void**) { gbl_bldup_simpage(); }
void trdwn_hook(void**) { gbl_trdwn_cohsurfpage(); }

// This picker's result is taken directly by the add and delete functions, so no wrapper is needed.
const ColRec faces_prm[] = {{&HitNFaces, nullptr}};

// The cast drops the function's type, so n and prms must be matched by hand to what func takes.
#define CMD(var, n, prms, print, func)                                                        \
  UikCommand var = {Command, n, UikApplFunc(func), SetupIntrpts, CancelIntrpts, print, " ", \
                    prms}
UikCommand title_cmd = {Command, 0, nullptr, SetupIntrpts, CancelIntrpts,
                        "Cohesive Surface Title command", " ", nullptr};
CMD(add_cmd, 0, nullptr, "Add Cohesive Surface", gbl_sim_add_CohesiveSurface);
CMD(select_cmd, 0, nullptr, "Select Cohesive Surface", gbl_sim_select_CohesiveSurface);
CMD(edit_cmd, 0, nullptr, "Edit Cohesive Surface", gbl_sim_edit_CohesiveSurface);
CMD(delete_cmd, 0, nullptr, "Delete Cohesive Surface", gbl_sim_delete_CohesiveSurface);
CMD(add_faces_cmd, 1, faces_prm, "Add Faces To Cohesive Surface", gbl_sim_add_FaceToCohSurf);
CMD(del_faces_cmd, 1, faces_prm, "Delete Faces From Cohesive Surface",
    gbl_sim_delete_FaceFromCohSurf);
CMD(show_cmd, 0, nullptr, "Show Cohesive Surface", gbl_sim_show_CohesiveSurface);
#undef CMD

#define OPT(var, cmd, label) \
  UikOption var = {UikObj(&cmd), gbl_avail_simpage, label, " ", nullptr}
UikOption title = {UikObj(&title_cmd), nullptr, " COHESIVE SURFACE ", " ", nullptr};
OPT(add, add_cmd, "New Cohesive Surface");
OPT(select, select_cmd, "Select Cohesive Surface");
OPT(edit, edit_cmd, "Edit Cohesive Properties");
OPT(del, delete_cmd, "Delete Cohesive Surface");
OPT(add_faces, add_faces_cmd, "Add Faces to Cohesive Surface");
OPT(del_faces, del_faces_cmd, "Delete Faces from Cohesive Surface");
OPT(show, show_cmd, "Hilight Cohesive Surface");
#undef OPT
UikOption ret = {UikObj(&Return), nullptr, "return", "Return to the previous page.", nullptr};
UikOption* const options[] = {&title, &add,       &select,    &edit, &del,
                              &add_faces, &del_faces, &show, &ret};

}  // namespace

// The 9 must be kept equal to the number of entries in options.
UikCluster SimCohSurfMenu = {Cluster,     9,           bldup_hook, trdwn_hook,
                             MenuRealize, MenuDestroy, cmd_hook,   nullptr,
                             "Cohesive Surface Menu", "Cohesive surfaces.", options};
