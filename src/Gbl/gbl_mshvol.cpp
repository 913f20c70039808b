// The volume meshing page: its hooks, the meshing and clearing commands and
// the highlights of unmeshed regions and non-triangle faces.
#include "Gbl/gbl_mshvol.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "Col/col_picks_msh.h"
#include "Dgb/dgb_message.h"
#include "Gbl/gbl_menurec.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_modchk.h"
#include "Gbl/gbl_mshlevel.h"
#include "Gbl/gbl_show.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_hilite.h"
#include "Gsw/gsw_hilite_ids.h"
#include "Gsw/gsw_update.h"
#include "Msh/msh3d.h"
#include "Red/red_chk.h"
#include "Sas/sas.h"
#include "Sas/sas_hierarchy.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

namespace {

// Display state of the unmeshed-region highlight. gbl_msh_hilite_unRegions opens it and then
// finishes or closes it; off_unregions and the page teardown switch it off.
GblShow unregions;  // unmeshed regions
GblShow nontri;     // non-triangle mesh faces
// Counts from the latest run of gbl_msh_hilite_unRegions. Switching the highlight off leaves them
// as they are, so they can describe an earlier state of the mesh.
int listed = 0, total = 0;

// Handed to gbl_show_finish as the switch-off callback. The argument goes unused because the state
// is file-level, which is why each highlight has a function of its own.
void off_unregions(void*) { gbl_show_off(&unregions); }
void off_nontri(void*) { gbl_show_off(&nontri); }

void enter_page() { gbl_msh_enter_page(SDM, 1, MshVolPage); }

// The mesh level, the finite-element mesh view and the feature views.
void volume_redraw() {
  gsw_BuildDisplayableObject(MSH);
  gsw_BuildFeatureView(3);
  gsw_PresentFeatureView();
}

// A mesher call in the sub-domain model, the current model kept.
template <class F>
int in_sdm(F mesher) {
  // The mesher works on whichever model is current, so SDM_MODEL is set for the call and the
  // caller's model comes back afterwards. The answer is held in r so that the pop also runs after
  // a failure; the callable has to return normally, since the pop is a plain statement.
  redPushModel();
  red_setmodel(SDM_MODEL);
  const int r = mesher();
  redPopModel();
  return r;
}

// Shared body of both sweep commands, which differ only in the mesher passed in. A null record
// gives 0 before anything is touched.
int sweep_with(int (*mesher)(float*, int, Face**, int, Face**, int, Edge**, Region*, int),
               SweptMeshDsc* d) {
  if (d == nullptr) return 0;
  float tol = gbl_msh3d_tol();
  const int ok = in_sdm([&] {
    return mesher(&tol, d->num_src, d->src_face, d->num_tgt, d->tgt_face, d->num_swp,
                  d->swp_edge, d->reg, d->flag);
  });
  // Both levels are rebuilt even after a failed sweep, while the feature view below is built and
  // presented only on success. The mapped meshes, by contrast, redraw nothing when they fail.
  gsw_BuildDisplayableObject(SDV);
  gsw_BuildDisplayableObject(MSH);
  // Exactly 1 means success; 0, 2 or -1 would each end here with 0.
  if (ok != 1) return 0;
  gsw_BuildFeatureView(3);
  gsw_PresentFeatureView();
  return 1;
}

// Codes 2, 4 and 6 pass as triangles. A face with code 3, for instance, is highlighted and counted
// by gbl_msh3d_nontri_faces.
int is_triangle_code(int code) { return code == 2 || code == 4 || code == 6; }

}  // namespace

// ---------------------------------------------------------------------------
// Hooks

int gbl_bldup_msh3dpage() {
  // With an empty database neither the display nor the active page changes, yet the hook still
  // answers 1.
  if (!gbl_kalvcurr(TST_EMPTY_DATABASE, 0, 0)) {
    gsw_UpdateDisplayableObject(MSH);
    enter_page();
  }
  return 1;
}

int gbl_trdwn_msh3dpage() {
  gbl_show_off(&unregions);
  gbl_show_off(&nontri);
  return 1;
}

// The display update runs on each call, but the page is entered again only when another page has
// become active meanwhile.
int gbl_bldup_msh3dcmd() {
  gsw_UpdateDisplayableObject(MSH);
  if (gbl_kalvcurr(GET_ACTIVE_PAGE, 0, 0) != MshVolPage) enter_page();
  return 1;
}

// The level is set before the common test runs, so asking for availability changes state even when
// the answer is no. The name argument is ignored.
int gbl_avail_msh3dpage(const char*) {
  gbl_kalvcurr(SET_HCHY_LEVEL, SDM, 0);
  return gbl_msh_avail_common();
}

// ---------------------------------------------------------------------------
// Meshing commands

float gbl_msh3d_tol() {
  float center[3] = {0, 0, 0}, half = 0;
  gbl_chk_modelsize(center, &half);
  // A model with half size 50 gets a tolerance of 5e-5. Because half starts at 0, a size check
  // that leaves it untouched yields a tolerance of 0.
  return half * 1e-6f;
}

int gbl_msh3d_trimap(RegData* reg) {
  if (reg == nullptr) return 0;
  float tol = gbl_msh3d_tol();
  // Without given corners the mesher gets 0 and a null array; gbl_msh3d_trimapcorn passes 1 and
  // eight vertices instead. On failure the function leaves before the redraw.
  if (in_sdm([&] { return msh3d_sdm_trimap(&tol, reg->region, 0, nullptr); }) != 1) return 0;
  volume_redraw();
  return 1;
}

int gbl_msh3d_trimapcorn(VtsReg* reg) {
  if (reg == nullptr) return 0;
  // The mesher wants bare vertex pointers, whereas the record holds picks, so they are copied out
  // in pick order. All eight picks must be filled in beforehand, and the array lives only as long
  // as this call.
  Vertex* corners[8];
  for (int i = 0; i < 8; ++i) corners[i] = reg->vert[i].vertex;
  float tol = gbl_msh3d_tol();
  if (in_sdm([&] { return msh3d_sdm_trimap(&tol, reg->reg.region, 1, corners); }) != 1) return 0;
  volume_redraw();
  return 1;
}

int gbl_msh3d_sweep(SweptMeshDsc* dsc) { return sweep_with(msh3d_sdm_sweep, dsc); }

int gbl_msh3d_sweep_crkfrt_cmd(SweptMeshDsc* dsc) {
  return sweep_with(msh3d_sdm_sweep_crkfrt, dsc);
}

void gbl_msh3d_arbmesh(RegData* reg) {
  if (reg == nullptr) return;
  float tol = gbl_msh3d_tol();
  // The automatic mesher's first try: no pyramid transitions.
  in_sdm([&] { return msh3d_sdm_arbmesh(&tol, reg->region, 0, 0); });
  // The mesher's answer is dropped, so the redraw follows a failed attempt too and the caller
  // learns nothing of the outcome.
  volume_redraw();
}

int gbl_msh3d_automatic() {
  float tol = gbl_msh3d_tol();
  // This mesher answers the other way round from the mapped and swept ones: 0 is success. The last
  // line turns it over, so an answer of 3 becomes 0 and an answer of 0 becomes 1.
  const int failed = in_sdm([&] { return msh3d_automatic(&tol); });
  // Comes before the answer is looked at, so whatever the run left in the mesh level is shown even
  // when it reports failure.
  volume_redraw();
  return failed == 0 ? 1 : 0;
}

int gbl_msh3d_delete(RegData* reg) {
  // Only a sub-domain region is accepted, because the deletion runs with SDM_MODEL current and the
  // pointer must belong to that model.
  if (reg == nullptr || reg->r_type != SDM) return 0;
  if (in_sdm([&] { return msh3d_delete(reg->region); }) != 1) return 0;
  volume_redraw();
  return 1;
}

void gbl_msh3d_autodelete() {
  // Declining the question leaves both the meshes and the display as they were.
  if (!gbl_msh_confirm(" Clear All Meshed Volumes ?")) return;
  // The lambda returns 1 merely because in_sdm stores an int; the value is not used.
  in_sdm([] {
    msh3d_autodelete();
    return 1;
  });
  volume_redraw();
}

// ---------------------------------------------------------------------------
// Highlights

int gbl_msh_hilite_unRegions() {
  // Each run must end in gbl_show_finish or gbl_show_close; the branches at the end see to that.
  gbl_show_open(&unregions);
  std::vector<Region*> regions = gbl_msh_level<Region>(SDV_MODEL, REGION);
  std::vector<Region*> unmeshed;
  unmeshed.reserve(10);
  total = 0;
  // The walk's first region is the model's outside.
  for (size_t i = 1; i < regions.size(); ++i) {
    Region* r = regions[i];
    // Crack regions are dropped before the counting, so they enter neither number. If the walk
    // gives six regions and one of the last five is a crack, total is 4.
    if (red_chk_reg_is_crk(r)) continue;
    ++total;
    if (sas_sdv_region(TST_MESH_FLAG, sas_w(r->a_ptr)) == 0) unmeshed.push_back(r);
  }
  listed = static_cast<int>(unmeshed.size());
  uikglobal.gbl_message(UIK_MSG_INFO, "Unmeshed regions hilighted");
  // Printed for an empty list as well, for example "0 of 4 regions unmeshed".
  utl_echo("%d of %d regions unmeshed\n", listed, total);
  redPushModel();
  for (Region* r : unmeshed) gsw_hilite_region(SDV, r);
  redPopModel();
  if (listed > 0) {
    gbl_show_finish(&unregions, off_unregions, nullptr);
  } else {
    // With nothing to show, the highlight is closed and switched off, so no callback is registered
    // for it.
    gbl_show_close(&unregions);
    const char* text[] = {"All regions are meshed!", nullptr};
    DgbBlockingMessage(text, nullptr);
    gbl_show_off(&unregions);
  }
  return 1;
}

int gbl_msh3d_nontri_faces() {
  gbl_show_open(&nontri);
  int count = 0;
  redPushModel();
  for (Face* f : gbl_msh_level<Face>(MSH_MODEL, FACE)) {
    if (is_triangle_code(static_cast<int>(sas_msh_face(GET_M_F_TYPE, sas_w(f->a_ptr))))) continue;
    // Cleared anew for each mesh face, so that a parent found for the previous face cannot be
    // taken for this one's. The type is tested before top.f is read.
    sasTopEntity parent{};
    sas_GetMshFaceParentEntity(f, GEO, &parent);
    if (parent.type == FACE && parent.top.f != nullptr) gsw_hilite_face(parent.top.f);
    // The mesh face is highlighted whether or not it has a geometry face as parent. The count is
    // of mesh faces: two of them on one geometry face count as 2.
    gsw_hilite_msh_face(f);
    ++count;
  }
  redPopModel();
  if (count > 0) {
    gbl_show_finish(&nontri, off_nontri, nullptr);
  } else {
    gbl_show_close(&nontri);
    gbl_show_off(&nontri);
  }
  return count;
}

int gbl_msh3d_unmeshed_listed() { return listed; }
int gbl_msh3d_unmeshed_total() { return total; }
int gbl_msh3d_unregions_up() { return unregions.up; }
int gbl_msh3d_nontri_up() { return nontri.up; }

// ---------------------------------------------------------------------------
// Records

namespace {

// The collector named here must deliver the record type that the command's gbl_menu_on expects,
// RegData in this case. Three commands share this table.
const ColRec region_prm[] = {{&TdRegion, nullptr}};
const ColRec corners_prm[] = {{&TdHit8VtsOnReg, nullptr}};
const ColRec swept_prm[] = {{&SweptMesh, nullptr}};

// Gives the void command the int result that the menu wrapper's other functions have; the 1 says
// nothing about the mesher's success.
int arbmesh(RegData* reg) {
  gbl_msh3d_arbmesh(reg);
  return 1;
}
int autodelete() {
  gbl_msh3d_autodelete();
  return 1;
}

UikCommand TitleCmd = gbl_menu_cmd("Volume Meshing Command", nullptr);
UikCommand TrimapCmd = gbl_menu_cmd("Tri-linear Mapping Command (automatic)",
                                    UikApplFunc(gbl_menu_on<RegData, gbl_msh3d_trimap>), 1,
                                    region_prm);
UikCommand TrimapCornCmd = gbl_menu_cmd("Tri-linear Mapping Command (given corners)",
                                        UikApplFunc(gbl_menu_on<VtsReg, gbl_msh3d_trimapcorn>),
                                        1, corners_prm);
UikCommand SweepCmd = gbl_menu_cmd("General Swept Mesh Command",
                                   UikApplFunc(gbl_menu_on<SweptMeshDsc, gbl_msh3d_sweep>), 1,
                                   swept_prm);
UikCommand SweepCrkCmd =
    gbl_menu_cmd("Swept Crack Front Mesh Command",
                 UikApplFunc(gbl_menu_on<SweptMeshDsc, gbl_msh3d_sweep_crkfrt_cmd>), 1, swept_prm);
UikCommand ArbCmd = gbl_menu_cmd("Arbitrary 3D Meshing Command",
                                 UikApplFunc(gbl_menu_on<RegData, arbmesh>), 1, region_prm);
UikCommand AutoCmd = gbl_menu_cmd("Automatic 3D Meshing Command",
                                  UikApplFunc(gbl_menu_call<gbl_msh3d_automatic>));
UikCommand DeleteCmd = gbl_menu_cmd("Clear the Mesh in One Region Command",
                                    UikApplFunc(gbl_menu_on<RegData, gbl_msh3d_delete>), 1,
                                    region_prm);
UikCommand DeleteAllCmd = gbl_menu_cmd("Clear the Mesh in All Regions Command",
                                       UikApplFunc(gbl_menu_call<autodelete>));
UikCommand UnRegionsCmd = gbl_menu_cmd("Hilight UnMeshed Region Command",
                                       UikApplFunc(gbl_menu_call<gbl_msh_hilite_unRegions>));
UikCommand NonTriCmd = gbl_menu_cmd("Hilight Non-Triangle Faces",
                                    UikApplFunc(gbl_menu_call<gbl_msh3d_nontri_faces>));
UikCommand CancelCmd = gbl_menu_cmd("Cancel", UikApplFunc(NoAction));

// Label and binding arrays run in parallel, so a new entry needs the same position in both. The
// labels end in a null pointer, the bindings do not.
const char* const mapped_labels[] = {"No Corner Points", "Given Corner Points", "Cancel", nullptr};
UikObject const mapped_bind[] = {UikObj(&TrimapCmd), UikObj(&TrimapCornCmd), UikObj(&CancelCmd)};
UikBindList mapped_list = {BindList, mapped_bind};
const char* const swept_labels[] = {"General Swept Mesh", "Swept Crack Front Mesh", "Cancel",
                                    nullptr};
UikObject const swept_bind[] = {UikObj(&SweepCmd), UikObj(&SweepCrkCmd), UikObj(&CancelCmd)};
UikBindList swept_list = {BindList, swept_bind};
const char* const clear_labels[] = {"one Region", "all Regions", "cancel", nullptr};
UikObject const clear_bind[] = {UikObj(&DeleteCmd), UikObj(&DeleteAllCmd), UikObj(&CancelCmd)};
UikBindList clear_list = {BindList, clear_bind};
const char* const hilite_labels[] = {"unmeshed Regions", "non-triangle Faces", "cancel", nullptr};
UikObject const hilite_bind[] = {UikObj(&UnRegionsCmd), UikObj(&NonTriCmd), UikObj(&CancelCmd)};
UikBindList hilite_list = {BindList, hilite_bind};

UikOption opts[] = {
    gbl_menu_opt(UikObj(&TitleCmd), "MESH VOLUMES"),
    gbl_menu_opt(UikObj(&mapped_list), "Mapped Mesh", gbl_avail_msh3dpage, mapped_labels),
    gbl_menu_opt(UikObj(&swept_list), "Swept Mesh", gbl_avail_msh3dpage, swept_labels),
    gbl_menu_opt(UikObj(&ArbCmd), "Arbitary Mesh", gbl_avail_msh3dpage),
    gbl_menu_opt(UikObj(&AutoCmd), "Automatic", gbl_avail_msh3dpage),
    gbl_menu_opt(UikObj(&clear_list), "Clear Mesh", gbl_avail_msh3dpage, clear_labels),
    gbl_menu_opt(UikObj(&hilite_list), "Hilight...", gbl_avail_msh3dpage, hilite_labels),
    gbl_menu_opt(UikObj(&Return), "return"),
};
UikOption* const opt_list[] = {&opts[0], &opts[1], &opts[2], &opts[3],
                               &opts[4], &opts[5], &opts[6], &opts[7]};

}  // namespace

// The 8 is the number of pointers in opt_list, which has no terminator; adding an option means
// changing opts, opt_list and this count together.
UikCluster MshVolMenu = {Cluster,
                         8,
                         gbl_menu_hook<gbl_bldup_msh3dpage>,
                         gbl_menu_hook<gbl_trdwn_msh3dpage>,
                         MenuRealize,
                         MenuDestroy,
                         gbl_menu_hook<gbl_bldup_msh3dcmd>,
                         nullptr,
                         "Volume Mesh Menu",
                         nullptr,
                         opt_list};
