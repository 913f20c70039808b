// The small editing and meshing commands the remeshing calls: splitting a
// subregion edge and merging the split back, adding a subregion edge
// across a face, one-face meshing, the quality correction of a face
// collection and the volume meshing of every region.
#include <vector>

#include "Gbl/gbl_meshparm.h"
#include "Gbl/gbl_mshsurf.h"
#include "Gbl/gbl_remesh.h"
#include "Gbl/gbl_remesh_local.h"
#include "Geo/geo.h"
#include "Msh/msh3d.h"
#include "Msh/msh_face.h"
#include "Msh/msh_surf.h"
#include "Red/red_addedge.h"
#include "Red/red_ops.h"
#include "Red/red_split.h"
#include "Red/red_squeeze.h"
#include "Sas/sas.h"

using namespace gbl_remesh;

namespace {

Face* only_face(_gblFaceCollection* faces) {
  return faces != nullptr && faces->num_faces > 0 && faces->face_data != nullptr
             ? faces->face_data[0].face
             : nullptr;
}

}  // namespace

int GblSptSe(EdgPnt* point, Vertex** new_vertex) {
  if (new_vertex != nullptr) *new_vertex = nullptr;
  if (point == nullptr || point->edge == nullptr) return 0;
  LevelGuard level(SRG_MODEL);
  Edge* e = point->edge;
  const GeoPoint at{point->x, point->y, point->z};
  if (red_spt_se(point) != 1) return 0;
  if (new_vertex == nullptr) return 1;
  // The split vertex is the end of the kept piece nearest the point.
  red_setmodel(SRG_MODEL);
  Vertex* ends[2] = {nullptr, nullptr};
  red_g_ve(e, &ends[0], &ends[1]);
  double best = -1.0;
  for (Vertex* v : ends) {
    if (v == nullptr) continue;
    GeoPoint p{};
    red_vertex_xyz(v, &p);
    const double d = double(p.x - at.x) * (p.x - at.x) + double(p.y - at.y) * (p.y - at.y) +
                     double(p.z - at.z) * (p.z - at.z);
    if (best < 0.0 || d < best) {
      best = d;
      *new_vertex = v;
    }
  }
  return *new_vertex != nullptr ? 1 : 0;
}

int gbl_unspt_se(Vertex* vertex) {
  if (vertex == nullptr) return 0;
  LevelGuard level(SRG_MODEL);
  Edge* e = nullptr;
  red_g_ev(vertex, FIRST, &e);
  return e != nullptr && red_sqz_se(e) == 1 ? 1 : 0;
}

int GblAddSe(Map_pnt* p0, Map_pnt* p1, Edge** new_edge) {
  if (p0 == nullptr || p1 == nullptr) return 0;
  LevelGuard level(SRG_MODEL);
  MapLine line{*p0, *p1};
  Edge* e = nullptr;
  Face* f = nullptr;
  const int r = red_a_se(&line, &e, &f);
  if (new_edge != nullptr) *new_edge = e;
  return r == 1 ? 1 : 0;
}

int gbl_msh_auto_ArbReg(_gblFaceCollection* faces) {
  Face* f = only_face(faces);
  if (f == nullptr) return 0;
  LevelGuard level(SRG_MODEL);
  float tol = 0.0f;
  msh_get_tolerance(f, &tol);
  red_setmodel(SRG_MODEL);
  msh_set_face_context(f);
  return msh_auto_arbitrary(f, tol) == 1 ? 1 : 0;
}

int gbl_msh_nopoints_ArbReg(_gblFaceCollection* faces) {
  Face* f = only_face(faces);
  if (f == nullptr) return 0;
  LevelGuard level(SRG_MODEL);
  Map_pnt rec{};
  if (!gbl_mappt_face(SRG, f, &rec)) return 0;
  red_setmodel(SRG_MODEL);
  msh_set_face_context(f);
  return msh_srg_ArbitraryRegion(&rec, 0, 0, 1, 0, 1, 0, nullptr) == 1 ? 1 : 0;
}

int gbl_msh_correct_one(_gblFaceCollection* faces) {
  for (Face* f : gbl_faces_of(faces)) gbl_msh_correct_one(f);
  return 1;
}

