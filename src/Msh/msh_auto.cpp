// The automatic surface-meshing driver: every unmeshed SRG face mapped
// where its boundary subdivision allows it, unstructured otherwise, with
// retries under coarser and finer refinement factors.
#include <cstdio>
#include <vector>

#include "Gbl/gbl_meshparm.h"
#include "Msh/msh2d.h"
#include "Msh/msh_surf.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

namespace {

Face* sdv_of(Face* f_srg) { return sas_p<Face>(sas_srg_face(GET_S_V_PTR, sas_w(f_srg->a_ptr))); }

// Faces the driver leaves alone: meshed already, the second side of a
// crack, or retained at the geometry level when retained faces are
// skipped.
bool skip_face(Face* f, int include_retained) {
  // A face already meshed returns while the SDV model is current, so callers set their model again
  // afterwards.
  Face* fs = sdv_of(f);
  if (fs == nullptr) return true;
  red_setmodel(SDV_MODEL);
  if (sas_sdv_face(TST_MESH_FLAG, sas_w(fs->a_ptr)) == 1) return true;
  red_setmodel(SRG_MODEL);
  if (sas_GetDSface(f) == sOther) return true;
  if (include_retained == 0) {
    sasTopEntity top{};
    // Starting as a region with no face means the retain test below applies only if the lookup
    // reports a parent face.
    top.type = REGION;
    top.top.f = nullptr;
    sas_GetSrgFaceParentEntity(f, 0, &top);
    if (top.type == FACE && top.top.f != nullptr &&
        sas_geo_face(GET_RETAIN, sas_w(top.top.f->a_ptr)) != 0)
      return true;
  }
  return false;
}

// The SRG faces in model order.
std::vector<Face*> srg_faces() {
  // The faces are copied out before meshing starts, so both passes of msh_automatic go over the
  // same list. The walk ends at null or on coming back to the first face.
  red_setmodel(SRG_MODEL);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  std::vector<Face*> out;
  Face* first = m != nullptr ? m->mf_ptr : nullptr;
  for (Face* f = first; f != nullptr;) {
    out.push_back(f);
    f = f->f_next;
    if (f == first) break;
  }
  return out;
}

// The vertices of a face's single loop in loop order from its first.
std::vector<Vertex*> loop_vertices(Face* f) {
  std::vector<Vertex*> out;
  Loopuse* first = f->ffu_ptr != nullptr ? f->ffu_ptr->fulu_ptr : nullptr;
  Loop* l = first != nullptr ? first->lul_ptr : nullptr;
  for (Vertexuse* vu : msh_loop_vertexuses(l)) out.push_back(vu->vuv_ptr);
  return out;
}

// The mapped attempts of msh_automatic; 1 when the face got a mapped mesh.
int try_mapped(Face* f, int elem_type, int itri_opt) {
  // Only a face with a single loop is mapped. More than three vertices need four corners picked
  // from them and a convex result; exactly three try the triangle map first, then the collapsed
  // four-sided one. A 0 sends msh_automatic on to the unstructured mesher.
  red_setmodel(SRG_MODEL);
  int nl = 0;
  red_g_nlf(f, &nl);
  if (nl != 1) return 0;
  std::vector<Vertex*> vs = loop_vertices(f);
  const int n = static_cast<int>(vs.size());
  if (n > 3) {
    Vertex* corners[4] = {};
    int convex = 1;
    if (msh_autcorn_bimap(f, corners, &convex) == 1 && convex == 1) {
      int counts[4];
      red_setmodel(SRG_MODEL);
      if (msh_chk_bimap(f, corners, elem_type, counts))
        return msh_sdv_bimap(f, corners, counts, elem_type, itri_opt);
    }
    return 0;
  }
  if (n == 3) {
    Vertex* corners[3] = {vs[0], vs[1], vs[2]};
    int counts[3];
    // Set again before each check, so that the check does not depend on the model an earlier call
    // left current.
    red_setmodel(SRG_MODEL);
    if (msh_chk_trimap(f, corners, elem_type, counts))
      return msh_sdv_trimap(f, corners, counts[0], elem_type);
    red_setmodel(SRG_MODEL);
    if (msh_chk_bimapcoll(f, corners, elem_type, counts))
      return msh_sdv_bimapcoll(f, corners, counts, elem_type, itri_opt);
  }
  return 0;
}

}  // namespace

namespace {

using Params = GblMeshParamSet;

}  // namespace

int msh_auto_arbitrary(Face* f, double tol) {
  const int space = gblGetMeshSpace();
  // Built anew on each call, after msh_retry_arbitrary has set its changed factors, so every retry
  // works from its own parameter set.
  const Params prm;
  const int templates = prm.templates, layers = prm.layers;
  const mshGenType gen = prm.gen;
  prm.init_mesher();
  Map_pnt rec{};
  rec.face = f;
  rec.f_type = 2;
  rec.c_tol = static_cast<float>(tol);
  rec.mu_tol = mu_tol;
  rec.mv_tol = mv_tol;
  const int quads = gen != ALL_TRIS ? 1 : 0;
  int ok = 0;
  if (space == 1) {
    MshUserPts none{0, nullptr};
    ok = msh_surf_PlanarUV(&rec, &none, 0, templates, quads, layers);
  } else {
    ok = msh_srg_ArbitraryRegion(&rec, templates, quads, layers, 0, 0, 0, nullptr);
  }
  if (ok) return 1;
  // Only the planar route has a fallback; in any other space msh_srg_ArbitraryRegion has already
  // failed. The mesher is initialised again so that the second attempt starts from the same
  // parameters.
  if (space != 1) return 0;
  prm.init_mesher();
  return msh_srg_ArbitraryRegion(&rec, templates, quads, layers, 0, 0, 0, nullptr);
}

int msh_retry_arbitrary(Face* f, double tol, int step) {
  const Params prm;
  const float r0 = prm.qt.ref_fac, b0 = prm.qt.bdry_fac;
  // With both factors at 1.0 and step +1, the five tries run from 1.2 and 1.1 up to 2.0 and 1.5,
  // ending at the first success. Step -1 lowers them by the same amounts.
  const float dr = 0.2f * static_cast<float>(step), db = 0.1f * static_cast<float>(step);
  float r = r0, b = b0;
  int ok = 0;
  for (int k = 1; k <= 5 && !ok; ++k) {
    r += dr;
    b += db;
    gblSetMeshParams(1, r, b, 0, 1);
    ok = msh_auto_arbitrary(f, tol);
  }
  // Restored after success and failure alike, so the retry in the other direction and the next
  // face start from the original factors.
  gblSetMeshParams(1, r0, b0, 0, 1);
  return ok;
}

void msh_automatic(int* elem_type, int* itri_opt, int include_retained) {
  int failed = 0;
  const std::vector<Face*> faces = srg_faces();
  for (Face* f : faces) {
    red_setmodel(SRG_MODEL);
    if (skip_face(f, include_retained)) continue;
    msh_clear_volume(f);
    red_setmodel(SRG_MODEL);
    msh_set_face_context(f);
    int r = try_mapped(f, *elem_type, *itri_opt);
    if (!r) {
      red_setmodel(SRG_MODEL);
      msh_set_face_context(f);
      // Read once after the face context is set, so the first attempt and both series of retries
      // share one tolerance.
      const double tol = c_tol;
      r = msh_auto_arbitrary(f, tol);
      if (!r) r = msh_retry_arbitrary(f, tol, +1);
      if (!r) r = msh_retry_arbitrary(f, tol, -1);
    }
    if (!r) ++failed;
  }
  // A second chance for every face still unmeshed.
  for (Face* f : faces) {
    red_setmodel(SRG_MODEL);
    // Faces flagged as meshed by now drop out here. The others get one more unstructured attempt
    // with the original factors, and mapping is not tried again.
    if (skip_face(f, include_retained)) continue;
    red_setmodel(SRG_MODEL);
    msh_set_face_context(f);
    msh_auto_arbitrary(f, c_tol);
  }
  if (failed == 0) {
    utl_echo("\nAll surfaces meshed successfully\n");
    uikglobal.gbl_message(0, "All surfaces meshed successfully");
  } else {
    char text[96];
    std::snprintf(text, sizeof text, "Mesh generation failed for %d SRG faces.", failed);
    uikglobal.gbl_message(0, text);
  }
}
