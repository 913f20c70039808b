// The global parameters of unstructured surface meshing.
#include "Gbl/gbl_meshparm.h"

#include <algorithm>

#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_messages.h"
#include "Msh/msh_face.h"
#include "Geo/geo.h"
#include "Red/red.h"
#include "Red/red_geom.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"

namespace {

// Keeps one shared parameter record for surface meshing. The first call of gbl_arb_mesh,
// gblGetMeshParams or gblSetMeshParams fills it with the shell or solid defaults, chosen by the
// shell-topology flag, and g_set holds that choice until gbl_mesh_params_reset. Separately from
// the record, gbl_mappt_face derives a map point from the first loop of a face.
DgbArbMesh g_params{};
bool g_set = false;
GblMeshParamsObserver g_observer = nullptr;

void take_defaults() {
  // Once the record is set, a later change of the shell-topology flag no longer alters it, and
  // stored values survive.
  if (g_set) return;
  g_set = true;
  DgbArbMesh& p = g_params;
  p = DgbArbMesh{};
  p.at_corners = 1;
  p.quad_cutoff = 1.5f;
  p.angle_in_cart = 1;
  p.template_layers = 1;
  if (red_kalvcurr(TST_SHELL_TOPOLOGY, 0, 0) == 1) {
    p.all_tris = 0;
    p.ref_factor = 1.0f;
    p.bdry_factor = 0.7f;
    p.polygon_cutoff = 1.8f;
    p.tip_templates = 1;
    p.planar_space = 0;
  } else {
    p.all_tris = 1;
    p.ref_factor = 1.25f;
    p.bdry_factor = 0.75f;
    p.polygon_cutoff = 2.0f;
    p.tip_templates = 0;
    p.planar_space = 1;
  }
}

}  // namespace

DgbArbMesh* gbl_arb_mesh() {
  take_defaults();
  return &g_params;
}

namespace {

// 1 when a geometry model exists and forms closed regions.
bool geometry_closed() {
  if (red_model_head.model == nullptr) return false;
  bool found = false;
  Model* m = red_model_head.model;
  do {
    if (red_model_level(m) == GEO_MODEL && m->mr_ptr != nullptr && m->mf_ptr != nullptr)
      found = true;
    // The walk ends both at a null link and on coming back to the head.
    m = m->m_next;
  } while (!found && m != nullptr && m != red_model_head.model);
  if (!found) return false;
  redPushModel();
  const int closed = gbl_chk_closeregion();
  redPopModel();
  return closed == 1;
}

}  // namespace

void gblGetMeshParams(mshQtreeParams* qtree, mshMergeParams* merge, mshDisplayParams* display,
                      mshGenType* gen_type, mshBoolean* cart_angle, mshIntFunc* pt_func,
                      int* templates, int* layers) {
  // Must come before take_defaults: for an unset record the cleared flag then gives ref_factor
  // 1.25 and triangles, not 1.0 and quadrilaterals.
  if (geometry_closed()) red_kalvcurr(CLR_SHELL_TOPOLOGY, 0, 0);
  take_defaults();
  DgbArbMesh& p = g_params;
  // A stored 0 becomes 1 and a 5 becomes 3, also for holders of the gbl_arb_mesh pointer.
  p.template_layers = std::clamp(p.template_layers, 1, 3);
  qtree->ref_fac = p.ref_factor;
  qtree->bdry_fac = p.bdry_factor;
  qtree->pts_at_corners = p.at_corners;
  merge->quad_cutoff = p.quad_cutoff;
  merge->polygon_cutoff = p.polygon_cutoff;
  *display = mshDisplayParams{mshFalse, mshFalse, mshFalse};
  *gen_type = p.all_tris ? ALL_TRIS : ALL_QUADS;
  *cart_angle = p.angle_in_cart ? mshTrue : mshFalse;
  *pt_func = p.angle_in_cart ? mshSurfPt : nullptr;
  *templates = p.tip_templates ? 1 : 0;
  *layers = p.template_layers;
}

int gblSetMeshParams(int all_tris, double ref_factor, double bdry_factor, int angle_in_cart,
                     int auto_mesh) {
  // Fills the fields not passed here, such as quad_cutoff; run after the assignments, it would
  // overwrite them on first use.
  take_defaults();
  g_params.all_tris = all_tris;
  g_params.ref_factor = static_cast<float>(ref_factor);
  g_params.bdry_factor = static_cast<float>(bdry_factor);
  g_params.angle_in_cart = angle_in_cart;
  g_params.auto_mesh = auto_mesh;
  if (g_observer != nullptr) g_observer(all_tris, ref_factor, bdry_factor, angle_in_cart, auto_mesh);
  return 1;
}

// Asking does not take the defaults, so the shell or solid choice stays open.
int gblGetMeshSpace() { return g_set ? g_params.planar_space : 0; }

int gbl_auto_mesh_flag() { return g_params.auto_mesh; }

void gbl_mesh_params_reset() {
  g_set = false;
  g_params = DgbArbMesh{};
}

void gbl_mesh_set_params_observer(GblMeshParamsObserver obs) { g_observer = obs; }

int gbl_mappt_face(int level, Face* face, Map_pnt* pt) {
  *pt = Map_pnt{};
  pt->face = face;
  pt->f_type = level;
  if (face == nullptr || face->ffu_ptr == nullptr) return 0;
  redPushModel();
  // Level 0 selects model 1 and level 4 model 5; any other level keeps the current model.
  if (level >= 0 && level <= 4) red_setmodel(static_cast<M_sub_type>(level + 1));
  Loopuse* lu = nullptr;
  red_g_lufu(face->ffu_ptr, FIRST, &lu);
  Vertexuse *first = nullptr, *next = nullptr;
  if (lu != nullptr) red_g_vulu(lu, FIRST, &first);
  if (first != nullptr) red_g_vulu(lu, NEXT, &next);
  int ok = 0;
  if (first != nullptr && first->vuv_ptr != nullptr) {
    GeoPoint a{}, b{};
    red_vertex_xyz(first->vuv_ptr, &a);
    red_vu_uv(first, &pt->u, &pt->v);
    pt->x = a.x;
    pt->y = a.y;
    pt->z = a.z;
    if (next != nullptr && next->vuv_ptr != nullptr) {
      red_vertex_xyz(next->vuv_ptr, &b);
      // Vertices 2.0 apart give 0.02; without a second vertex the tolerance stays 0 and the call
      // still succeeds.
      pt->c_tol = 0.01f * GeoDist(&a, &b);
    }
    ok = 1;
  }
  redPopModel();
  return ok;
}
