// The face subdivision page (subregion level).
#include "Gbl/gbl_srgpage.h"

#include <cstdint>
#include <vector>

#include "Col/col_picks.h"
#include "Err/err.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_geopage.h"
#include "Gbl/gbl_menurec.h"
#include "Gbl/gbl_modchk.h"
#include "Gbl/gbl_newgeom.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_defseg.h"
#include "Gsw/gsw_update.h"
#include "Red/red_addedge.h"
#include "Red/red_addvert.h"
#include "Red/red_deledge.h"
#include "Red/red_delvert.h"
#include "Red/red_ops.h"
#include "Red/red_split.h"
#include "Red/red_squeeze.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

namespace {

// Edits the subregion vertices and edges that divide faces, from menu entry to topology to
// display. The menu records at the end tie a command to the collector that supplies its argument;
// the command calls the matching red_ or gbl_ operation at subregion level and then brings the SRG
// object on the screen up to date. Level, surface type, active page and the dangling-edge flag are
// shared through gbl_kalvcurr. The first three are set on entering the page, the flag is
// recomputed after edits that can open or close an outline, and the tear-down hook checks the
// outlines once more.
int state(int msg, std::intptr_t a1 = 0) { return gbl_kalvcurr(msg, a1, 0); }

void enter_srgpage() {
  state(SET_HCHY_LEVEL, SRG);
  state(SET_SURFTYPE, 2);
  state(SET_ACTIVE_PAGE, SrgPage);
}

// With a definition segment open the object is only updated, otherwise it is built anew;
// rebuild_srg takes the second way without asking.
void refresh_srg() {
  if (gsw_tst_defsegopen())
    gsw_UpdateDisplayableObject(SRG);
  else
    gsw_BuildDisplayableObject(SRG);
}
void rebuild_srg() { gsw_BuildDisplayableObject(SRG); }
// The subregion dangling-edge flag; 1 when the outlines are closed.
int srg_edge_flags() {
  // The answer is the inverse of the stored flag: closed outlines give 1 and clear it, open ones
  // give 0 and set it.
  const int closed = gbl_chk_homogfaces(SRG);
  state(closed ? CLR_SRG_DNGEDGES : SET_SRG_DNGEDGES);
  return closed;
}

}  // namespace

// The limit scales with the edge: at length 50 it is 0.05, so a point 0.04 from either end is
// refused and one 0.06 away passes. A zero length gives limit 0, and the strict comparison then
// refuses nothing.
int gbl_split_near_end(const EdgPnt* edge_pt) {
  float len = 0.0f;
  gbl_geo_edge_length(edge_pt->edge, &len);
  const float tol = 0.001f * len;
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(edge_pt->edge, &a, &b);
  const GeoPoint p = {edge_pt->x, edge_pt->y, edge_pt->z};
  for (Vertex* v : {a, b}) {
    if (!v) continue;
    GeoPoint q;
    red_vertex_xyz(v, &q);
    if (GeoDist(&p, &q) < tol) {
      err_assert_error(ERR_INFORMATION, "SPLIT_PT_CLS_V", nullptr, ERR_NO_PARAM);
      return 1;
    }
  }
  return 0;
}

// Measures straight between end points, not along the curve, so an edge that starts and ends at
// the same vertex counts as 0.
float gbl_face_shortest_chord(Face* f) {
  float shortest = 1e9f;
  if (!f) return shortest;
  int n = 0;
  red_g_nef(f, &n);
  // A count of zero or less leaves the vector empty, so the loop is skipped and 1e9 is returned.
  std::vector<Edge*> edges(size_t(n > 0 ? n : 0), nullptr);
  if (n > 0) red_g_eflist(f, edges.data(), n);
  for (Edge* e : edges) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    if (!a || !b) continue;
    GeoPoint pa, pb;
    red_vertex_xyz(a, &pa);
    red_vertex_xyz(b, &pb);
    const float d = GeoDist(&pa, &pb);
    if (d < shortest) shortest = d;
  }
  return shortest;
}

// ---------------------------------------------------------------------------
// Hooks

int gbl_bldup_srgpage() {
  // The nonzero flag itself is the answer for an empty database, given before the display or the
  // page state is touched.
  const int empty = state(TST_EMPTY_DATABASE);
  if (empty) return empty;
  gsw_UpdateDisplayableObject(SRG);
  enter_srgpage();
  return 0;
}

int gbl_bldup_srgcmd() {
  gsw_UpdateDisplayableObject(SRG);
  // Level and surface type are set only when coming from another page, so values changed while
  // this page is active survive the next command.
  if (state(GET_ACTIVE_PAGE) != SrgPage) enter_srgpage();
  return 1;
}

int gbl_avail_srgpage(const char*) {
  // The two face tests answer 0 in a shell model, so dangling faces do not block the page there.
  for (int t : {TST_EMPTY_DATABASE, TST_OPEN_MODEL, TST_GEO_DNGEDGES, TST_GEO_DNGFACES,
                TST_SDM_DNGEDGES, TST_SDM_DNGFACES})
    if (state(t) == 1) return 0;
  return 1;
}

int gbl_trdwn_srgpage() {
  if (state(TST_EMPTY_DATABASE)) return 1;
  // Checks the topology afresh instead of trusting the stored flag, which splitting or deleting a
  // vertex leaves as it was.
  if (srg_edge_flags()) return 1;
  err_assert_error(ERR_INFORMATION, "NOT_HOMOGFACES", nullptr, ERR_NO_PARAM);
  return 0;
}

// ---------------------------------------------------------------------------
// Vertices

int gbl_add_srg_vertex(Map_pnt* point, float* tol, Vertex** new_vt) {
  // Hands gbl_place_vertex the operations of this level. Splitting goes through gbl_spt_se and not
  // red_spt_se, so the near-end refusal applies to snapped points too.
  static const GblVertexLevel srg = {SRG, red_a_sv, gbl_spt_se, "gbl_add_srg_vertex"};
  if (!gbl_place_vertex(&srg, point, tol, 0, new_vt)) return 0;
  // Open outlines only bring a message here; the vertex stays and the command still succeeds.
  if (!srg_edge_flags()) err_assert_error(ERR_INFORMATION, "NOT_HOMOGFACES", nullptr, ERR_NO_PARAM);
  refresh_srg();
  return 1;
}

int gbl_add_sv(Map_pnt* point) {
  if (!point) return 0;
  // The snap distance is one percent of the shortest chord, lowered to the pick's own tolerance
  // when that is positive and smaller. A chord of 20 gives 0.2; c_tol 0.05 lowers it to 0.05,
  // while c_tol 0 or 0.5 leaves 0.2.
  float tol = 0.01f * gbl_face_shortest_chord(point->face);
  if (point->c_tol > 0 && point->c_tol < tol) tol = point->c_tol;
  Vertex* v = nullptr;
  return gbl_add_srg_vertex(point, &tol, &v);
}

int gbl_add_nsv(gblPtCollection* col) {
  if (!col) return 0;
  int result = 0;
  // Entry 0 is passed over: with num_pts 4, points 1, 2 and 3 are added in that order.
  for (int i = 1; i < col->num_pts; ++i) result = gbl_add_sv(&col->pt_data[i]);
  return result;
}

int gbl_del_sv(VtxPnt* vpt) {
  if (!vpt || !vpt->vertex) return 0;
  red_setmodel(SRG_MODEL);
  if (red_d_hsv(vpt->vertex) != 1) return 0;
  rebuild_srg();
  return 1;
}

// ---------------------------------------------------------------------------
// Edges

int gbl_add_se(MapLine* line) {
  if (!line) return 0;
  red_setmodel(SRG_MODEL);
  Edge* e = nullptr;
  Face* f = nullptr;
  if (red_a_se(line, &e, &f) != 1) return 0;
  rebuild_srg();
  // A new edge can close an outline or leave one open, so the flag is recomputed; its answer does
  // not change the command's result.
  srg_edge_flags();
  return 1;
}

int gbl_del_se(gblEdgeCollection* col) {
  if (!col) return 0;
  const int result =
      gbl_delete_each(gbl_edges_of(col), red_d_se, SRG_MODEL, "An edge could not be deleted. ", false);
  // Display and flag follow whatever the result, so a partly completed deletion shows as well.
  refresh_srg();
  srg_edge_flags();
  return result;
}

int gbl_spt_se(EdgPnt* edge_pt) {
  if (!edge_pt || !edge_pt->edge) return 0;
  red_setmodel(SRG_MODEL);
  if (gbl_split_near_end(edge_pt)) return 0;
  // The level is written into a copy, so the caller's pick keeps its own e_type.
  EdgPnt at = *edge_pt;
  at.e_type = SRG_MODEL;
  if (red_spt_se(&at) != 1) return 0;
  // Selected again so that SRG_MODEL is current for the rebuild and the caller, whatever the split
  // left selected.
  red_setmodel(SRG_MODEL);
  rebuild_srg();
  return 1;
}

// Only the edge of the pick matters, not the position on it, so there is no near-end check as in
// gbl_spt_se.
int gbl_unspt_se(EdgPnt* edge_pt) {
  if (!edge_pt || !edge_pt->edge) return 0;
  red_setmodel(SRG_MODEL);
  if (red_sqz_se(edge_pt->edge) != 1) return 0;
  red_setmodel(SRG_MODEL);
  rebuild_srg();
  return 1;
}

// ---------------------------------------------------------------------------
// Records

namespace {

// A collector must deliver the type named in gbl_menu_on by the command using it, such as VtxPnt
// for HitVertex; the cast to UikApplFunc keeps the compiler from noticing a mismatch.
const ColRec point_prm[] = {{&TdMapPoint, nullptr}};
const ColRec npts_prm[] = {{&MapNPts, nullptr}};
const ColRec vertex_prm[] = {{&HitVertex, nullptr}};
const ColRec line_prm[] = {{&TdMapLine, nullptr}};
const ColRec edges_prm[] = {{&HitNEdges, nullptr}};
const ColRec edge_prm[] = {{&HitEdge, nullptr}};

UikCommand SrgCmd = gbl_menu_cmd("Subregion Driver Command", nullptr);
UikCommand AddSvCmd = gbl_menu_cmd("Add Vertex Command",
                                   UikApplFunc(gbl_menu_on<Map_pnt, gbl_add_sv>), 1, point_prm);
UikCommand AddNSvCmd = gbl_menu_cmd("Add N Vertex Command",
                                    UikApplFunc(gbl_menu_on<gblPtCollection, gbl_add_nsv>), 1,
                                    npts_prm);
UikCommand SrgCancelCmd = gbl_menu_cmd("Cancel", UikApplFunc(NoAction));
UikCommand DelSvCmd = gbl_menu_cmd("Delete Vertex Command",
                                   UikApplFunc(gbl_menu_on<VtxPnt, gbl_del_sv>), 1, vertex_prm);
UikCommand AddSeCmd = gbl_menu_cmd("Add Subregion Edge Command",
                                   UikApplFunc(gbl_menu_on<MapLine, gbl_add_se>), 1, line_prm);
UikCommand DelSeCmd = gbl_menu_cmd("Delete Subregion Edge Command",
                                   UikApplFunc(gbl_menu_on<gblEdgeCollection, gbl_del_se>), 1,
                                   edges_prm);
UikCommand SptSeCmd = gbl_menu_cmd("Split Subregion Edge Command",
                                   UikApplFunc(gbl_menu_on<EdgPnt, gbl_spt_se>), 1, edge_prm);
int unsplit(EdgPnt* p) { return gbl_unspt_se(p); }
UikCommand UnSptSeCmd = gbl_menu_cmd("Unsplit Subregion Edge Command",
                                     UikApplFunc(gbl_menu_on<EdgPnt, unsplit>), 1, edge_prm);

// Label i belongs to entry i of add_bind, so both change together; only the labels end with a
// null.
const char* const add_labels[] = {"to a Face", "N vertex to Face", "cancel", nullptr};
UikObject const add_bind[] = {UikObj(&AddSvCmd), UikObj(&AddNSvCmd), UikObj(&SrgCancelCmd)};
UikBindList add_list = {BindList, add_bind};

UikOption srg_opts[] = {
    gbl_menu_opt(UikObj(&SrgCmd), "SUBDIVIDE FACES"),
    gbl_menu_opt(UikObj(&add_list), "Add Vertex", gbl_avail_geopage, add_labels),
    gbl_menu_opt(UikObj(&DelSvCmd), "Delete Vertex", gbl_avail_srgpage),
    gbl_menu_opt(UikObj(&AddSeCmd), "Add Edge", gbl_avail_srgpage),
    gbl_menu_opt(UikObj(&DelSeCmd), "Delete Edge", gbl_avail_srgpage),
    gbl_menu_opt(UikObj(&SptSeCmd), "Split Edge", gbl_avail_srgpage),
    gbl_menu_opt(UikObj(&UnSptSeCmd), "Unsplit Edge", gbl_avail_srgpage),
    gbl_menu_opt(UikObj(&Return), "return"),
};
UikOption* const srg_list[] = {&srg_opts[0], &srg_opts[1], &srg_opts[2], &srg_opts[3],
                               &srg_opts[4], &srg_opts[5], &srg_opts[6], &srg_opts[7]};

}  // namespace

// The 8 must equal the number of pointers in srg_list, which has no terminator.
UikCluster SrgMenu = {Cluster,
                      8,
                      gbl_menu_hook<gbl_bldup_srgpage>,
                      gbl_menu_hook<gbl_trdwn_srgpage>,
                      MenuRealize,
                      MenuDestroy,
                      gbl_menu_hook<gbl_bldup_srgcmd>,
                      nullptr,
                      "Face Subdivision Menu (Subregion Level)",
                      nullptr,
                      srg_list};
