// Displayable objects, their ages, and the feature views drawn over the
// level views: crack faces, crack edges, crack vertices and the
// finite-element mesh of the volume meshes.
#include "Gsw/gsw_update.h"

#include <vector>

#include "Att/msh_mesh.h"
#include "Gas/gas.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_color.h"
#include "Gsw/gsw_dsp.h"
#include "Gsw/gsw_local.h"
#include "Gsw/gsw_walk.h"
#include "Gsw/gsw_prim.h"
#include "Red/red_link.h"
#include "Sas/sas_fraccode.h"
#include "Ugn/ugn_gswres.h"
#include "Utl/utl_echo.h"

namespace {

// One record per feature view, indexed by the feature number.
gswSegData featureSegList[GSW_NUM_FEATURES];
// The features wanted on the screen. gsw_PresentFeatureView reads these flags; building a feature
// does not depend on them.
int featureOn[GSW_NUM_FEATURES];

int FeatureIndex(int feature) { return feature >= 0 && feature < GSW_NUM_FEATURES ? feature : 0; }

// The ages are kept in the program state and not in this file, so they are read and written
// through gbl_kalvcurr.
int Age(int object) { return gbl_kalvcurr(GET_DSPOBJ_AGE, object, 0); }
void SetAge(int object, int age) { gbl_kalvcurr(SET_DSPOBJ_AGE, object, age); }

// Crack faces need a crack surface, crack edges and vertices need a crack. The mesh feature always
// counts as present and may come out empty.
int FeatureExists(int feature) {
  switch (feature) {
    case 0: return sas_chk_crksurf() != 0;
    case 1:
    case 2: return sas_chk_crksexist() != 0;
    case 3: return 1;
    default: return 0;
  }
}

// Feature 0 gets the default mode here because BuildCrackFaces sets the crack face colour itself.
int FeatureColorMode(int feature) {
  switch (feature) {
    case 1: return CRKEDGES_COLOR;
    case 2: return CRKVERTS_COLOR;
    default: return DEFAULT_COLOR;
  }
}

void BuildCrackVerts() {
  // Crack vertices come from the level shown at the time of the build, while crack edges and faces
  // come from GEO_MODEL. The sum relies on the model types following each other in level order.
  red_setmodel(static_cast<M_sub_type>(GEO_MODEL + gsw_QueryCoreViewModel()));
  red_each<Vertex>(VERTEX, [](Vertex* v) {
    const int side = sas_GetDSvt(v);
    // Tips and first branch vertices are drawn whatever their side. The others need a value of 2
    // from sas_GetDCvt and must not lie on side 2, so that the two sides of a crack do not both
    // get drawn.
    if (sas_VtIsTip(v) || sas_VtIsFirstBranch(v) || (sas_GetDCvt(v) == 2 && (side == 1 || side == 3)))
      gsw_local::DrawVertex(v);
  });
}

void BuildCrackEdges() {
  red_setmodel(GEO_MODEL);
  red_each<Edge>(EDGE, [](Edge* e) {
    const int side = sas_GetDSedge(e);
    // The same choice as for the vertices, without the test for tips.
    if (sas_EdgeIsFirstBranch(e) || (sas_GetDCedge(e) == 2 && (side == 1 || side == 3)))
      gsw_local::DrawEdge(e);
  });
}

// One polygon per loop of the face: its vertices in loop order, with the
// midpoint of every spline edge after the vertex that starts it.
void DrawCrackFaceLoops(Face* f) {
  for (Loop* l : red_face_loops(f)) {
    std::vector<GeoPoint> pts;
    Vertexuse* vu0 = nullptr;
    red_g_vul(l, FIRST, &vu0);
    for (Vertexuse* vu = vu0; vu != nullptr;) {
      pts.push_back(gsw_local::VertexXyz(vu->vuv_ptr));
      // upptr tells which member of the union up is valid, so it has to be tested before the edge
      // use is read.
      if (vu->upptr == EDGEUSE && vu->up.vueu_ptr) {
        Edge* e = vu->up.vueu_ptr->eue_ptr;
        if (e && e->a_ptr && sas_edge(GET_E_GEOTYPE, sas_w(e->a_ptr)) == BSPL_EDGE) {
          auto* d = sas_p<Egeomdesc_attr>(sas_edge(GET_E_GEOMDESC, sas_w(e->a_ptr)));
          GeoPoint mid[8] = {};
          // Only mid[0] is used. When the geometry has no subdivision function, or the function
          // returns 0, no point is added and the polygon runs straight to the next vertex.
          if (d && d->geo_func && d->geo_func->subdvd_func && d->geo_func->subdvd_func(e->a_ptr, 2, 0, 1.0, mid))
            pts.push_back(mid[0]);
        }
      }
      red_g_vul(l, NEXT, &vu);
      // The vertex uses form a ring, so the walk ends when it is back at the first one, or at a
      // null.
      if (vu == vu0) break;
    }
    // A loop of two vertices joined by one straight and one spline edge has three points and is
    // drawn; with two straight edges it has two and is left out.
    if (pts.size() >= 3) {
      GeoPoly poly{};
      poly.n_verts = static_cast<int>(pts.size());
      // The polygon only points into pts, which must stay unchanged until gsw_dsp_poly returns.
      poly.verts = pts.data();
      gsw_dsp_poly(&poly);
    }
  }
}

void BuildCrackFaces() {
  gsw_set_colormode(CRKFACES_COLOR);
  red_setmodel(GEO_MODEL);
  // sas_g_surf steps through the surfaces by FIRST and NEXT and comes round to the first again,
  // which ends the loop. Nothing called inside the loop may restart that walk.
  Fgeomdesc_attr* first = sas_g_surf(FIRST);
  for (Fgeomdesc_attr* d = first; d != nullptr;) {
    if (d->crk_flag == 1) {
      bool has_plain_face = false;
      red_each<Face>(FACE, [&](Face* f) {
        // red_each is not left early here; once a face has been found the remaining ones are just
        // passed over.
        if (has_plain_face || !f->a_ptr) return;
        // Looks for a face that lies on this very surface description, compared by address, and
        // has side 3.
        if (sas_p<Fgeomdesc_attr>(sas_face(GET_F_GEOMDESC, sas_w(f->a_ptr))) == d && sas_GetDSface(f) == 3)
          has_plain_face = true;
      });
      if (!has_plain_face) {
        // Without such a face the surface is drawn by its own display function, if it has one.
        if (d->geo_func && d->geo_func->dsp_func) d->geo_func->dsp_func(d);
      } else {
        red_each<Face>(FACE, [](Face* f) {
          const int side = sas_GetDSface(f);
          if (side == 1 || side == 3) DrawCrackFaceLoops(f);
        });
      }
    }
    d = sas_g_surf(NEXT);
    if (d == first) break;
  }
  gsw_set_colormode(DEFAULT_COLOR);
}

// The segments of a linear element, as pairs of positions in its node list.
const std::vector<int>* ElementEdges(int num_nodes) {
  // Six edges, every pair of the four nodes. The tables are static, so the pointer returned stays
  // valid after the call.
  static const std::vector<int> tet = {0, 1, 0, 2, 0, 3, 1, 2, 1, 3, 2, 3};
  // Nodes 0 to 3 are the ring of the base and node 4 is the apex: 4 + 4 = 8 edges.
  static const std::vector<int> pyramid = {0, 1, 1, 2, 2, 3, 3, 0, 0, 4, 1, 4, 2, 4, 3, 4};
  // Two triangles, 0 1 2 and 3 4 5, joined by 0-3, 1-4 and 2-5: 3 + 3 + 3 = 9 edges.
  static const std::vector<int> wedge = {0, 1, 1, 2, 2, 0, 3, 4, 4, 5, 5, 3, 0, 3, 1, 4, 2, 5};
  // Two rings of four, 0 to 3 and 4 to 7, joined by 0-4 up to 3-7: 12 edges.
  static const std::vector<int> brick = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7};
  switch (num_nodes) {
    case 4: return &tet;
    case 5: return &pyramid;
    case 6: return &wedge;
    case 8: return &brick;
    default: return nullptr;
  }
}

}  // namespace

void gsw_DrawVolumeMesh(const _mshMesh3d* msh) {
  if (!msh) return;
  for (int k = 0; k < msh->num_elems; ++k) {
    const _mshEl3d& el = msh->con_elems[k];
    const std::vector<int>* edges = ElementEdges(el.num_nodes);
    if (!edges) continue;
    for (size_t j = 0; j + 1 < edges->size(); j += 2) {
      // The table holds positions within the element; vec_nodes turns them into indexes of the
      // mesh's node array.
      const int a = el.vec_nodes[(*edges)[j]], b = el.vec_nodes[(*edges)[j + 1]];
      // A node index out of range drops this segment only; the other edges of the element are
      // still drawn.
      if (a < 0 || b < 0 || a >= msh->num_nodes || b >= msh->num_nodes) continue;
      const _mshMesh3dPt& pa = msh->coo_nodes[a];
      const _mshMesh3dPt& pb = msh->coo_nodes[b];
      const TdgVertex seg[2] = {{pa.x, pa.y, pa.z}, {pb.x, pb.y, pb.z}};
      // An edge shared by several elements is added once for each of them.
      gsw_vectors(MDMD_VECTOR, 2, seg);
    }
  }
}

namespace {

void BuildFEmesh() {
  red_setmodel(SDM_MODEL);
  void* first = red_g_b(FIRST, REGION);
  // The walk starts behind the first region and stops when it comes round to it, so the first
  // region is never drawn and a model with one region gives no mesh.
  for (void* x = first ? red_g_b(NEXT, REGION) : nullptr; x != nullptr && x != first;
       x = red_g_b(NEXT, REGION)) {
    Region* r = static_cast<Region*>(x);
    if (!r->a_ptr) continue;
    const int num = static_cast<int>(sas_sdm_region(GET_FEMDOMAIN_NUM, sas_w(r->a_ptr)));
    mshMesh3dHandle msh = nullptr;
    // A region without a volume mesh is passed over, so meshed and unmeshed regions may be mixed.
    if (gas_GetMSH(num, &msh) != 1 || !msh) continue;
    gsw_DrawVolumeMesh(msh);
  }
}

// Rebuilds the feature; 0 when its segment could not be opened.
int BuildFeature(int feature) {
  // A feature that does not exist has nothing to build, which does not count as a failure.
  if (!FeatureExists(feature)) return 1;
  // The builders change the current model. The pop below runs whether or not the segment opened,
  // so push and pop stay paired.
  redPushModel();
  gswSegData* seg = &featureSegList[feature];
  int built = gsw_local::OpenSeg(seg);
  if (built) {
    gsw_set_colormode(FeatureColorMode(feature));
    gsw_open_vecbuff(ctx);
    switch (feature) {
      case 0: BuildCrackFaces(); break;
      case 1: BuildCrackEdges(); break;
      case 2: BuildCrackVerts(); break;
      default: BuildFEmesh(); break;
    }
    // The buffer has to be flushed while the segment is still open.
    gsw_close_vecbuff();
    gsw_local::CloseSeg();
  }
  gsw_set_colormode(DEFAULT_COLOR);
  redPopModel();
  return built;
}

}  // namespace

void gsw_UpdateDisplayableObject(int object) {
  if (batch_run || !ctx || object < 0 || object >= GSW_NUM_DSPOBJ) return;
  if (gsw_local::NoModel()) return;
  SetDspObj(object);
  if (Age(object) == NEW) {
    // An up-to-date level needs no force: nothing happens if it is shown already.
    if (object <= 4) gsw_PresentCoreView(object, 0);
    else gsw_PresentFeatureView();
    return;
  }
  // A segment that cannot be opened (another segment of the context is
  // open) keeps its old content: the object then stays OLD.
  const int failures = gsw_local::OpenFailures();
  if (object <= 4) {
    gsw_BuildCoreView(object);
    // Force is needed because reopening a segment marked it as off; without it a rebuilt level
    // that is already the current one would not be switched on again.
    gsw_PresentCoreView(object, 1);
  } else {
    if (object == 5)
      for (int f = 0; f < 3; ++f) gsw_BuildFeatureView(f);
    else
      gsw_BuildFeatureView(3);
    gsw_PresentFeatureView();
  }
  if (gsw_local::OpenFailures() == failures) SetAge(object, NEW);
}

void gsw_BuildDisplayableObject(int object) {
  if (batch_run || !ctx || object < 0 || object >= GSW_NUM_DSPOBJ) return;
  if (gsw_local::NoModel()) return;
  SetAge(object, OLD);
  if (object <= 4)
    for (int finer = object + 1; finer <= 4; ++finer) SetAge(finer, OLD);
  gsw_UpdateDisplayableObject(object);
}

void gsw_InitFeatures() {
  if (batch_run || !ctx) return;
  for (gswSegData& seg : featureSegList) {
    // As in gsw_Init, a cleared record makes MakeEmptySeg create a new segment.
    seg = gswSegData{0, 0, nullptr};
    gsw_local::MakeEmptySeg(&seg);
  }
}

void gsw_ResetFeatures() {
  if (batch_run || !ctx) return;
  for (gswSegData& seg : featureSegList) gsw_local::MakeEmptySeg(&seg);
  const GswResources* res = GswGetResources();
  // The indexes are the feature numbers. Only the flags are set here; nothing is built or switched
  // on.
  featureOn[0] = res->crackFaces;
  featureOn[1] = res->crackEdges;
  featureOn[2] = res->crackVerts;
  featureOn[3] = res->FE_mesh;
}

void gsw_QueryFeatureView(int feature, int* on) {
  if (feature < 0 || feature >= GSW_NUM_FEATURES || !on) return;
  *on = featureOn[feature];
}

void gsw_AlterFeatureView(int feature, int on) {
  if (feature < 0 || feature >= GSW_NUM_FEATURES) return;
  // The screen changes only at the next gsw_PresentFeatureView.
  featureOn[feature] = on;
}

void gsw_BuildFeatureView(int feature) {
  if (batch_run || !ctx || feature < 0 || feature >= GSW_NUM_FEATURES) return;
  BuildFeature(feature);
}

void gsw_PresentFeatureView() {
  if (batch_run || !ctx) return;
  // Switching all off first hides the features whose flag has been cleared since the last call.
  for (gswSegData& seg : featureSegList) gsw_local::SegOff(&seg);
  for (int f = 0; f < GSW_NUM_FEATURES; ++f)
    if (featureOn[f]) gsw_local::SegOn(&featureSegList[f]);
}

const gswSegData* gsw_FeatureSegment(int feature) { return &featureSegList[FeatureIndex(feature)]; }
