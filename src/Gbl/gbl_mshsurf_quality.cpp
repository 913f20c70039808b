// Quality of the surface mesh: measures of mesh faces, statistics, the
// poor-vertex test and its highlights, and the correction of poor
// unstructured face meshes by remeshing with extra interior points.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "Dgb/dgb.h"
#include "Dgb/dgb_message.h"
#include "Geo/geo.h"
#include "Gbl/gbl_mshsurf.h"
#include "Gsw/gsw_defseg.h"
#include "Gsw/gsw_hilite.h"
#include "Gsw/gsw_update.h"
#include "Msh/msh_face.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"
#include "Red/red_delmanif.h"
#include "Utl/utl_mem.h"

namespace {

// Passed to gsw_BuildDisplayableObject at the end of gbl_msh_correct, so that the display shows
// the corrected meshes.
constexpr int kMeshLevelObject = 4;
constexpr int kUnstructuredClass = 5;
// Largest angle in degrees between the normals of two neighbouring mesh faces before fold_at
// reports a fold.
constexpr double kFoldDegrees = 15.0;

// In percent. The dialog of gbl_msh_hilite_quality changes it, and the picked-vertex test and the
// correction then work with the new value.
float rsd_cutoff = 80.0f;
GblShow segment;
// Emptied and refilled by the two quality checks. It holds plain pointers to mesh vertices and
// owns none of them.
std::vector<Vertex*> last_poor;

// Restores the caller's model level on leaving.
struct AtMeshLevel {
  AtMeshLevel() {
    // The push has to come before the switch, otherwise the destructor's pop would not bring back
    // the caller's level.
    redPushModel();
    red_setmodel(MSH_MODEL);
  }
  ~AtMeshLevel() { redPopModel(); }
  // A copy would pop the model stack a second time, so copying is ruled out.
  AtMeshLevel(const AtMeshLevel&) = delete;
  AtMeshLevel& operator=(const AtMeshLevel&) = delete;
};

GeoPoint xyz_of(Vertex* v) {
  GeoPoint p{};
  red_vertex_xyz(v, &p);
  return p;
}

std::vector<Vertex*> face_vertices(Face* f) {
  // The count is fetched first to size the buffer. A zero or negative count gives an empty list,
  // which callers detect by its size.
  int n = 0;
  red_g_nvf(f, &n);
  std::vector<Vertex*> vs(size_t(std::max(n, 0)), nullptr);
  if (n > 0) red_g_vflist(f, vs.data(), n);
  return vs;
}

std::vector<Face*> faces_at(Vertex* v) {
  int n = 0;
  red_g_nfv(v, &n);
  std::vector<Face*> fs(size_t(std::max(n, 0)), nullptr);
  if (n > 0) red_g_fvlist(v, fs.data(), n);
  return fs;
}

Face* srg_parent_face(Face* f_msh) {
  sasTopEntity top{};
  // The type starts as REGION, so the result is null unless the lookup reports a FACE.
  top.type = REGION;
  sas_GetMshFaceParentEntity(f_msh, SRG, &top);
  return top.type == FACE ? top.top.f : nullptr;
}

GeoPoint centroid(Face* f) {
  const std::vector<Vertex*> vs = face_vertices(f);
  double x = 0, y = 0, z = 0;
  for (Vertex* v : vs) {
    const GeoPoint p = xyz_of(v);
    x += p.x;
    y += p.y;
    z += p.z;
  }
  // A face without vertices divides by 1 and yields the origin instead of dividing by zero.
  const double n = vs.empty() ? 1.0 : double(vs.size());
  return GeoPoint{float(x / n), float(y / n), float(z / n)};
}

// Area measure and aspect ratio of the first three vertices (all the
// face's when asked) of a face of 3 or 4 vertices.
bool measure(Face* f, bool all_vertices, float* area, float* aspect) {
  std::vector<Vertex*> vs = face_vertices(f);
  if (vs.size() < 3 || vs.size() > 4) return false;
  // With the fourth vertex dropped, the closing edge runs from the third vertex back to the first,
  // so a quad is measured as one triangle.
  if (!all_vertices) vs.resize(3);
  float len[4];
  gbl_msh_tri_area(vs.data(), int(vs.size()), len, area, aspect);
  return true;
}

// The unit normal of a face through its first three vertices.
bool face_normal(Face* f, GeoPoint* n) {
  const std::vector<Vertex*> vs = face_vertices(f);
  if (vs.size() < 3) return false;
  const GeoPoint p0 = xyz_of(vs[0]), p1 = xyz_of(vs[1]), p2 = xyz_of(vs[2]);
  GeoPlanEqn eq{};
  GeoGenPlanEqn(&p0, &p1, &p2, &eq);
  *n = GeoPoint{eq.a, eq.b, eq.c};
  return true;
}

// 1 when a mesh edge at vt inside srg_face joins two faces that fold by
// more than the limit.
bool fold_at(Vertex* vt, Face* srg_face) {
  int ne = 0;
  red_g_nev(vt, &ne);
  std::vector<Edge*> edges(size_t(std::max(ne, 0)), nullptr);
  if (ne > 0) red_g_evlist(vt, edges.data(), ne);
  for (Edge* e : edges) {
    int nf = 0;
    red_g_nfe_unique(e, &nf);
    // Only an edge with exactly two faces has a single fold angle; free edges and edges shared by
    // more faces are passed over.
    if (nf != 2) continue;
    Face* two[2] = {nullptr, nullptr};
    red_g_f_on_e(e, two, 2);
    if (two[0] == nullptr || two[1] == nullptr || two[0] == two[1]) continue;
    // Both faces must lie on srg_face. An edge between two sub-region faces may bend because the
    // geometry bends there, which is not a fold of the mesh.
    if (srg_parent_face(two[0]) != srg_face || srg_parent_face(two[1]) != srg_face) continue;
    GeoPoint na{}, nb{};
    if (!face_normal(two[0], &na) || !face_normal(two[1], &nb)) continue;
    // The sign of a normal depends on the vertex order of its face, so it is dropped and the angle
    // falls between 0 and 90 degrees. Normals 160 degrees apart count as 20, which is over the
    // limit of 15.
    double dot = std::fabs(double(na.x) * nb.x + double(na.y) * nb.y + double(na.z) * nb.z);
    // Rounding can push the product of two unit normals slightly above 1, where acos would return
    // NaN and the comparison would fail.
    dot = std::clamp(dot, -1.0, 1.0);
    if (std::acos(dot) * 180.0 / M_PI > kFoldDegrees) return true;
  }
  return false;
}

// A list on the program heap for the caller to free; never null (an empty
// list gets room for one entry), so freeing it is always allowed.
template <typename T>
T* heap_copy(const std::vector<T>& v) {
  T* out = static_cast<T*>(utl_malloc(unsigned(std::max<size_t>(v.size(), 1) * sizeof(T))));
  // Only the first entry is cleared, which gives the spare entry of an empty list a defined value.
  // A filled list is overwritten by the copy below, which is bytewise and therefore suits plain
  // data types only.
  std::memset(static_cast<void*>(out), 0, sizeof(T));
  if (!v.empty()) std::memcpy(static_cast<void*>(out), v.data(), v.size() * sizeof(T));
  return out;
}

void print_block(const char* what, const std::vector<float>& list) {
  float avg = 0, sd = 0, rsd = 0, mn = 0, mx = 0;
  // Fewer than two values print nothing, so a model without quads shows no quad blocks.
  if (!gbl_msh_stats(list.data(), int(list.size()), &avg, &sd, &rsd, &mn, &mx)) return;
  std::printf("minimum %s = %f \n", what, mn);
  std::printf("maximum %s = %f \n", what, mx);
  std::printf("avgerage %s = %f \n", what, avg);
  std::printf("standard deviation = %f \n", sd);
  std::printf("relative standard deviation = %f \n\n", rsd);
}

}  // namespace

namespace {

// Every mesh vertex in model order with its parent at the sub-region
// level, from one pass over the mesh level. Outside a correction run it is
// read afresh on each use; inside one it is kept until a face is remeshed.
struct MeshIndex {
  bool valid = false;
  // Runs parallel to parents: parents[i] belongs to verts[i], so both must be filled and cleared
  // together.
  std::vector<Vertex*> verts;
  std::vector<sasTopEntity> parents;
};
MeshIndex index_store;
// Nesting depth of the live IndexScope objects; the index is reused only while this is above zero.
int index_scope = 0;

const MeshIndex& mesh_index() {
  MeshIndex& index = index_store;
  // Outside a scope the valid flag is ignored and the index is rebuilt, because nothing there
  // reports mesh changes. The returned reference is to the shared store, so a later call may
  // refill the lists a caller is still reading.
  if (index.valid && index_scope > 0) return index;
  AtMeshLevel at;
  index.verts.clear();
  index.parents.clear();
  if (curr_model != nullptr && curr_model->mv_ptr != nullptr) {
    Vertex* v = curr_model->mv_ptr;
    // The vertex list is circular: the walk ends on returning to the head, or on a null link.
    do {
      sasTopEntity top{};
      top.type = REGION;
      sas_GetMshVtParentEntity(v, SRG, &top);
      index.verts.push_back(v);
      index.parents.push_back(top);
      v = v->v_next;
    } while (v != nullptr && v != curr_model->mv_ptr);
  }
  index.valid = true;
  return index;
}

// Must be called after each remeshing inside a scope; otherwise the index would still hold
// pointers to vertices of the deleted mesh.
void mesh_changed() { index_store.valid = false; }

// Keeps the index between the faces of one correction run.
struct IndexScope {
  IndexScope() {
    // Only the outermost scope discards the index. gbl_msh_correct opens one around its loop and
    // gbl_msh_correct_one opens another inside it, so the inner one leaves the shared index alone.
    if (index_scope++ == 0) mesh_changed();
  }
  ~IndexScope() {
    if (--index_scope == 0) mesh_changed();
  }
  IndexScope(const IndexScope&) = delete;
  IndexScope& operator=(const IndexScope&) = delete;
};

}  // namespace

// ---------------------------------------------------------------------------
// Measures

int gbl_msh_stats(const float* list, int num, float* avg, float* stdev, float* rsd, float* min,
                  float* max) {
  // Two values are the minimum because the variance is divided by num - 1.
  if (list == nullptr || num < 2) return 0;
  double sum = 0, lo = list[0], hi = list[0];
  for (int i = 0; i < num; ++i) {
    sum += list[i];
    lo = std::min(lo, double(list[i]));
    hi = std::max(hi, double(list[i]));
  }
  const double mean = sum / num;
  double sq = 0;
  for (int i = 0; i < num; ++i) sq += (list[i] - mean) * (list[i] - mean);
  // For the values 2, 4 and 6 the mean is 4 and the squared deviations add up to 8, so the
  // deviation is sqrt(8 / 2) = 2 and the relative deviation 50 percent. A mean of zero gives a
  // relative deviation of 0 instead of a division by zero.
  const double sd = std::sqrt(sq / (num - 1));
  *avg = float(mean);
  *stdev = float(sd);
  *rsd = mean != 0.0 ? float(sd / mean * 100.0) : 0.0f;
  *min = float(lo);
  *max = float(hi);
  return 1;
}

int gbl_msh_tri_area(Vertex** vts, int nv, float* length, float* area, float* aspect) {
  // Room for four corners, so nv must not exceed 4; length needs nv entries.
  GeoPoint p[4];
  for (int i = 0; i < nv; ++i) p[i] = xyz_of(vts[i]);
  for (int i = 0; i < nv; ++i) {
    // The modulo closes the outline: the last edge runs from the last vertex back to the first.
    const GeoPoint &a = p[i], &b = p[(i + 1) % nv];
    length[i] = float(std::sqrt(double(a.x - b.x) * (a.x - b.x) + double(a.y - b.y) * (a.y - b.y) +
                                double(a.z - b.z) * (a.z - b.z)));
  }
  const double ux = p[1].x - p[0].x, uy = p[1].y - p[0].y, uz = p[1].z - p[0].z;
  const double wx = p[2].x - p[0].x, wy = p[2].y - p[0].y, wz = p[2].z - p[0].z;
  // The length of this cross product is twice the triangle's area; a 3-4-5 triangle gives 12.
  const double cx = uy * wz - uz * wy, cy = uz * wx - ux * wz, cz = ux * wy - uy * wx;
  *area = float(std::sqrt(cx * cx + cy * cy + cz * cz));
  const double l0 = length[0], l1 = length[1], l2 = nv == 3 ? length[2] : length[2];
  const double s = (l0 + l1 + l2) / 2.0;
  // Heron's formula without its factor s, so s * h is the squared area. A product of zero or less
  // means the three lengths enclose no triangle, and the roots and divisions below would break
  // down.
  const double h = (s - l0) * (s - l1) * (s - l2);
  // A degenerate triangle: an unbounded ratio.
  if (h <= 0.0 || s <= 0.0) {
    *aspect = 1.0e30f;
    return 1;
  }
  // For sides 3, 4 and 5, s is 6 and h is 3 * 2 * 1 = 6, so R = 60 / (4 * 6) = 2.5, r = 1 and the
  // ratio is 2.5.
  const double R = l0 * l1 * l2 / (4.0 * std::sqrt(s * h));
  const double r = std::sqrt(h / s);
  *aspect = float(R / r);
  return 1;
}

int gbl_msh_quality_about_vt(float rsd_cut, Vertex* vt, int* nf, Face*** faces, Face* srg_face) {
  AtMeshLevel at;
  // All mesh faces at the vertex are taken, including those on neighbouring sub-region faces;
  // callers that want one sub-region face filter the list themselves.
  const std::vector<Face*> around = faces_at(vt);
  std::vector<float> areas, aspects;
  for (Face* f : around) {
    float a = 0, r = 0;
    if (measure(f, false, &a, &r)) {
      areas.push_back(a);
      aspects.push_back(r);
    }
  }
  bool poor = false;
  float avg, sd, rsd, mn, mx;
  // Areas that differ strongly make the vertex poor: 1 and 4 have mean 2.5 and deviation 2.12,
  // about 85 percent, which is over a cutoff of 80. With fewer than two measured faces only the
  // fold test can make the vertex poor.
  if (gbl_msh_stats(areas.data(), int(areas.size()), &avg, &sd, &rsd, &mn, &mx) && rsd > rsd_cut)
    poor = true;
  // The absolute limits catch slivers that are all equally bad and so show little spread. The
  // ratio 1.0e30 given to a degenerate triangle exceeds them as well.
  if (gbl_msh_stats(aspects.data(), int(aspects.size()), &avg, &sd, &rsd, &mn, &mx) &&
      (rsd > rsd_cut || mn < 0.001f || mx > 1000.0f))
    poor = true;
  const bool folded = srg_face != nullptr && fold_at(vt, srg_face);
  if (folded) poor = true;
  *nf = poor ? int(around.size()) : 0;
  *faces = heap_copy(around);
  // A fold also makes the vertex poor, so *nf holds the face count whenever this returns 1. The
  // list in *faces is allocated even when *nf is 0 and has to be freed in that case too.
  return folded ? 1 : 0;
}

float gbl_msh_quality_one_face(Face* f_srg) {
  AtMeshLevel at;
  std::vector<float> areas, aspects;
  if (curr_model != nullptr && curr_model->mf_ptr != nullptr) {
    Face* f = curr_model->mf_ptr;
    do {
      float a = 0, r = 0;
      // The parent test comes first, so vertices are fetched only for mesh faces that lie on
      // f_srg.
      if (srg_parent_face(f) == f_srg && measure(f, true, &a, &r)) {
        areas.push_back(a);
        aspects.push_back(r);
      }
      f = f->f_next;
    } while (f != nullptr && f != curr_model->mf_ptr);
  }
  float avg, sd, rsd_a = 0, rsd_b = 0, mn, mx;
  // Both lists grow together, so once the areas have enough values the aspect ratios do too, and
  // the second call needs no check.
  if (!gbl_msh_stats(areas.data(), int(areas.size()), &avg, &sd, &rsd_a, &mn, &mx)) return 0.0f;
  gbl_msh_stats(aspects.data(), int(aspects.size()), &avg, &sd, &rsd_b, &mn, &mx);
  // The two spreads weigh the same: 60 percent for areas and 40 percent for aspect ratios give 50.
  return (rsd_a + rsd_b) / 2.0f;
}

GblShow* gbl_msh_hilite() { return &segment; }
void OffHilighting(void*) { gbl_show_off(&segment); }
float gbl_msh_rsd_cutoff() { return rsd_cutoff; }
const std::vector<Vertex*>& gbl_msh_poor_vertices() { return last_poor; }

int gbl_msh_quality(int display_flag, float rsd_cut) {
  // The previous highlight is taken down first, since the page shows one at a time.
  if (segment.up) OffHilighting();
  if (display_flag == 1) gbl_show_open(&segment);
  last_poor.clear();
  std::vector<float> edges, tri_area, tri_aspect, quad_area, quad_aspect;
  int not_meshed = 0;
  {
    AtMeshLevel at;
    std::vector<Face*> faces;
    if (curr_model != nullptr && curr_model->mf_ptr != nullptr) {
      Face* f = curr_model->mf_ptr;
      do {
        faces.push_back(f);
        f = f->f_next;
      } while (f != nullptr && f != curr_model->mf_ptr);
    }
    for (Face* f : faces) {
      const int type = int(sas_msh_face(GET_M_F_TYPE, sas_w(f->a_ptr)));
      std::vector<Vertex*> vs = face_vertices(f);
      int nv = int(vs.size());
      // The face type decides how many corners count: three for types 2, 4 and 6, four for 3, 5
      // and 7. Other types keep their own vertex count and are tallied as not meshed unless that
      // is 3 or 4.
      if (type == 2 || type == 4 || type == 6) nv = 3;
      else if (type == 3 || type == 5 || type == 7) nv = 4;
      if ((nv != 3 && nv != 4) || int(vs.size()) < nv) {
        ++not_meshed;
        continue;
      }
      float len[4], area = 0, aspect = 0;
      gbl_msh_tri_area(vs.data(), nv, len, &area, &aspect);
      // Lengths are gathered face by face, so an edge shared by two faces enters the statistics
      // twice.
      edges.insert(edges.end(), len, len + nv);
      if (nv == 3) {
        tri_area.push_back(area);
        tri_aspect.push_back(aspect);
      } else {
        // Like the triangle list, this holds doubled areas. The measure covers only the first
        // three corners, so a unit square measures 1 and is stored as 2.
        quad_area.push_back(2.0f * area);
        const auto [lo, hi] = std::minmax_element(len, len + 4);
        // Quads use the shortest edge over the longest: 1 for equal edges and falling towards 0 as
        // the face gets narrower, whereas the triangle ratio grows with distortion.
        quad_aspect.push_back(*hi > 0.0f ? *lo / *hi : 0.0f);
      }
    }
    if (not_meshed > 0) std::printf("\n%d faces not meshed \n", not_meshed);
    if (display_flag == 1) {
      if (edges.size() >= 2) {
        std::printf("\nSurface Mesh Statistics:\n\n");
        print_block("mesh edge length", edges);
      }
      print_block("triangle face area", tri_area);
      print_block("triangle face aspect ratio", tri_aspect);
      print_block("quad face area", quad_area);
      print_block("quad face aspect ratio", quad_aspect);
    }
    std::fflush(stdout);
    // Looping over the shared index by reference works because nothing in the loop body calls
    // mesh_index again.
    for (Vertex* v : mesh_index().verts) {
      int nf = 0;
      Face** around = nullptr;
      // The null face switches the fold test off, so over the whole model only the spreads and the
      // aspect limits count.
      gbl_msh_quality_about_vt(rsd_cut, v, &nf, &around, nullptr);
      if (nf > 0) {
        last_poor.push_back(v);
        gsw_hilite_vts(1, &v);
        for (int i = 0; i < nf; ++i) gsw_hilite_msh_face(around[i]);
      }
      utl_free(around);
    }
  }
  if (display_flag == 1) gbl_show_finish(&segment, OffHilighting, nullptr);
  return 1;
}

int gbl_msh_hilite_quality() {
  DgbFloatValue value{rsd_cutoff, "Relative Standard Deviation Cutoff"};
  // Cancelling returns before the cutoff is stored, so the old value stays in force.
  if (!DgbBlockingFloatValue(&value)) return 0;
  rsd_cutoff = value.float_value;
  return gbl_msh_quality(1, rsd_cutoff);
}

int gbl_msh_quality_at_vt(VtxPnt* vert) {
  if (vert == nullptr || vert->vertex == nullptr) return 0;
  Face* srg_face = nullptr;
  {
    redPushModel();
    red_setmodel(MSH_MODEL);
    sasTopEntity top{};
    top.type = REGION;
    sas_GetMshVtParentEntity(vert->vertex, SRG, &top);
    // The parent is looked up at the mesh level, but it is itself a sub-region entity, so its
    // faces must be asked for at that level.
    red_setmodel(SRG_MODEL);
    if (top.type == FACE) {
      srg_face = top.top.f;
    } else if (top.type == EDGE) {
      int n = 0;
      red_g_nfe_unique(top.top.e, &n);
      std::vector<Face*> fs(size_t(std::max(n, 0)), nullptr);
      if (n > 0) red_g_f_on_e(top.top.e, fs.data(), n);
      // A vertex on an edge or corner touches several sub-region faces; the first one listed is
      // used, and the fold test covers that one only.
      if (!fs.empty()) srg_face = fs[0];
    } else if (top.type == VERTEX) {
      const std::vector<Face*> fs = faces_at(top.top.v);
      if (!fs.empty()) srg_face = fs[0];
    }
    redPopModel();
  }
  // This return comes before last_poor is cleared, so the previous result is kept when no
  // sub-region face is found.
  if (srg_face == nullptr) return 0;
  int nf = 0;
  Face** around = nullptr;
  gbl_msh_quality_about_vt(rsd_cutoff, vert->vertex, &nf, &around, srg_face);
  last_poor.clear();
  if (nf > 0) {
    last_poor.push_back(vert->vertex);
    gsw_hilite_vts(1, &vert->vertex);
    for (int i = 0; i < nf; ++i) gsw_hilite_msh_face(around[i]);
  }
  utl_free(around);
  return 1;
}

// ---------------------------------------------------------------------------
// Points for the correction

namespace {

// The mesh vertices whose sub-region parent passes the test.
template <typename Pred>
int vertices_where(Pred keep, int* nv, Vertex*** vts) {
  // The filter works on the parents stored in the index, so during a correction run repeated
  // queries do not walk the mesh again.
  const MeshIndex& index = mesh_index();
  std::vector<Vertex*> out;
  for (size_t i = 0; i < index.verts.size(); ++i)
    if (keep(index.parents[i])) out.push_back(index.verts[i]);
  *nv = int(out.size());
  *vts = heap_copy(out);
  return 1;
}

}  // namespace

int gbl_msh_interior_vts_on_face(Face* ft, int* nv, Vertex*** vts) {
  // A mesh vertex on a bounding edge or corner has that edge or vertex as its parent, so this test
  // leaves only the strictly interior ones.
  return vertices_where(
      [ft](const sasTopEntity& p) { return p.type == FACE && p.top.f == ft; }, nv, vts);
}

int gbl_msh_bdry_vts_on_face(Face* ft, int* nv, Vertex*** vts) {
  std::vector<Edge*> edges;
  std::vector<Vertex*> corners;
  {
    // Edges and corners of ft are read at the sub-region level and the level is restored before
    // the filter runs; the filter then only compares pointers.
    redPushModel();
    red_setmodel(SRG_MODEL);
    int ne = 0, nc = 0;
    red_g_nef(ft, &ne);
    edges.assign(size_t(std::max(ne, 0)), nullptr);
    if (ne > 0) red_g_eflist(ft, edges.data(), ne);
    red_g_nvf(ft, &nc);
    corners.assign(size_t(std::max(nc, 0)), nullptr);
    if (nc > 0) red_g_vflist(ft, corners.data(), nc);
    redPopModel();
  }
  return vertices_where(
      [&](const sasTopEntity& p) {
        if (p.type == EDGE) return std::find(edges.begin(), edges.end(), p.top.e) != edges.end();
        if (p.type == VERTEX)
          return std::find(corners.begin(), corners.end(), p.top.v) != corners.end();
        return false;
      },
      nv, vts);
}

int gbl_msh_pt_on_face(Face* f_srg, int nf, Face** ft, int* nmap_pt, Map_pnt** map_pt) {
  AtMeshLevel at;
  std::vector<Face*> measured;
  std::vector<float> areas, aspects;
  for (int i = 0; i < nf; ++i) {
    float a = 0, r = 0;
    if (srg_parent_face(ft[i]) != f_srg || !measure(ft[i], false, &a, &r)) continue;
    measured.push_back(ft[i]);
    areas.push_back(a);
    aspects.push_back(r);
  }
  std::vector<Map_pnt> pts;
  float avg, sd, rsd, mn, mx;
  // Picks the outliers of one measure. Areas 1, 1, 1 and 5 have mean 2 and deviation 2, so only
  // the 5 passes the limit of 4. Two faces never yield a point: 1 and 3 give a limit of about
  // 3.41.
  auto select = [&](const std::vector<float>& values) {
    if (!gbl_msh_stats(values.data(), int(values.size()), &avg, &sd, &rsd, &mn, &mx)) return;
    for (size_t i = 0; i < measured.size(); ++i)
      if (values[i] > avg + sd) {
        Map_pnt p{};
        const GeoPoint c = centroid(measured[i]);
        p.x = c.x;
        p.y = c.y;
        p.z = c.z;
        pts.push_back(p);
      }
  };
  select(areas);
  // A face that stands out in both measures is listed twice with the same centroid;
  // PointCollection::add later drops the repeat.
  select(aspects);
  *nmap_pt = int(pts.size());
  *map_pt = heap_copy(pts);
  return 1;
}

int gbl_msh_pts_on_faces(Face* f_srg, int nf, Face** ft, int* nmap_pt, Map_pnt** map_pt) {
  AtMeshLevel at;
  std::vector<Map_pnt> pts;
  for (int i = 0; i < nf; ++i) {
    if (srg_parent_face(ft[i]) != f_srg) continue;
    const std::vector<Vertex*> vs = face_vertices(ft[i]);
    if (vs.size() < 3) continue;
    const GeoPoint c = centroid(ft[i]);
    Map_pnt p{};
    p.face = ft[i];
    p.x = c.x;
    p.y = c.y;
    p.z = c.z;
    pts.push_back(p);
    // Each extra point lies midway between the centroid and one of the first three vertices, so a
    // face contributes four points.
    for (int k = 0; k < 3; ++k) {
      const GeoPoint v = xyz_of(vs[size_t(k)]);
      p.x = (v.x + c.x) / 2.0f;
      p.y = (v.y + c.y) / 2.0f;
      p.z = (v.z + c.z) / 2.0f;
      pts.push_back(p);
    }
  }
  *nmap_pt = int(pts.size());
  *map_pt = heap_copy(pts);
  return 1;
}

int gbl_msh_pt_all_face(Face* f_srg, int nf, Face** ft, Map_pnt* map_pt) {
  AtMeshLevel at;
  for (int i = 0; i < nf; ++i) {
    // map_pt must have room for nf entries. Entries of faces off f_srg keep a null face pointer,
    // which is how the caller tells them from real points.
    map_pt[i] = Map_pnt{};
    if (srg_parent_face(ft[i]) != f_srg) continue;
    const GeoPoint c = centroid(ft[i]);
    map_pt[i].face = ft[i];
    map_pt[i].x = c.x;
    map_pt[i].y = c.y;
    map_pt[i].z = c.z;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Correction

namespace {

// The generated points of a correction, mapped onto the face. Duplicates
// are found through a grid of cells of the tolerance's size.
struct PointCollection {
  Face* face;
  float c_tol;
  std::vector<Map_pnt> pts;
  // Maps a cell key to positions in pts. Positions stay valid when the vector grows, which
  // pointers to its elements would not.
  std::unordered_map<long long, std::vector<size_t>> cells;

  long long cell_key(long long i, long long j, long long k) const {
    // Different cells may share a key. That costs only extra comparisons, because duplicate()
    // checks the real distance of each candidate.
    return (i * 73856093LL) ^ (j * 19349663LL) ^ (k * 83492791LL);
  }
  void cell_of(const GeoPoint& p, long long c[3]) const {
    // A zero tolerance would divide by zero, so the cells then get size 1, and only points at
    // distance zero count as duplicates.
    const double size = c_tol > 0.0f ? double(c_tol) : 1.0;
    // Rounding down keeps cells equally wide across zero: -0.2 goes to cell -1, where truncation
    // would put it in cell 0.
    c[0] = (long long)std::floor(p.x / size);
    c[1] = (long long)std::floor(p.y / size);
    c[2] = (long long)std::floor(p.z / size);
  }
  bool duplicate(const GeoPoint& at) const {
    long long c[3];
    cell_of(at, c);
    // Two points within c_tol can lie in adjacent cells, so the neighbours are searched too. With
    // a tolerance of 0.1, 0.19 falls in cell 1 and 0.21 in cell 2 although they are only 0.02
    // apart.
    for (long long i = c[0] - 1; i <= c[0] + 1; ++i)
      for (long long j = c[1] - 1; j <= c[1] + 1; ++j)
        for (long long k = c[2] - 1; k <= c[2] + 1; ++k) {
          const auto it = cells.find(cell_key(i, j, k));
          if (it == cells.end()) continue;
          for (size_t n : it->second) {
            const GeoPoint q{pts[n].x, pts[n].y, pts[n].z};
            if (GeoDist(&at, &q) <= c_tol) return true;
          }
        }
    return false;
  }
  void append(const Map_pnt& p) {
    long long c[3];
    cell_of(GeoPoint{p.x, p.y, p.z}, c);
    // The position is recorded before the push, when pts.size() is still the index the new point
    // will get.
    cells[cell_key(c[0], c[1], c[2])].push_back(pts.size());
    pts.push_back(p);
  }
  // Maps xyz onto the face with the tolerance doubled up to ten times; a
  // mapped point within c_tol of one already collected is a duplicate.
  void add(const GeoPoint& xyz) {
    float tol = c_tol;
    for (int k = 0; k < 10; ++k) {
      // Doubling comes before the first try: a c_tol of 0.01 is tried as 0.02, 0.04 and so on up
      // to 10.24. A point that maps at none of these is dropped without notice.
      tol *= 2.0f;
      // Point, result and tolerance are passed by pointer, so each try starts from fresh copies.
      GeoPoint p = xyz;
      Map_pnt out{};
      float t = tol;
      if (gbl_i_clstpt_face(SRG, &t, face, &p, &out, 0) != 1) continue;
      if (!duplicate(GeoPoint{out.x, out.y, out.z})) append(out);
      return;
    }
  }
  void add(const Map_pnt& p) { add(GeoPoint{p.x, p.y, p.z}); }
  // Maps xyz with c_tol alone; true when it mapped (appended).
  bool add_exact(const GeoPoint& xyz) {
    GeoPoint p = xyz;
    Map_pnt out{};
    float t = c_tol;
    if (gbl_i_clstpt_face(SRG, &t, face, &p, &out, 0) != 1) return false;
    // Appended without a duplicate test, so the old interior vertices that map are all kept when
    // the former mesh is rebuilt.
    append(out);
    return true;
  }
};

}  // namespace

void gbl_msh_correct_one(Face* face) {
  if (face == nullptr) return;
  IndexScope scope;
  redPushModel();
  float c_tol = 0.0f;
  red_setmodel(SRG_MODEL);
  msh_get_tolerance(face, &c_tol);
  int n_int = 0, n_bdry = 0;
  Vertex** interior = nullptr;
  Vertex** bdry = nullptr;
  gbl_msh_interior_vts_on_face(face, &n_int, &interior);
  // A face without interior vertices is left as it is. The empty list is still an allocation and
  // has to be freed.
  if (n_int == 0) {
    utl_free(interior);
    redPopModel();
    return;
  }
  gbl_msh_bdry_vts_on_face(face, &n_bdry, &bdry);
  std::vector<GeoPoint> kept;
  red_setmodel(MSH_MODEL);
  // Coordinates are copied now because remeshing deletes these vertices, and the fallback mesh
  // needs their positions.
  for (int i = 0; i < n_int; ++i) kept.push_back(xyz_of(interior[i]));

  PointCollection col{face, c_tol, {}, {}};
  col.pts.reserve(100);
  // Stops at the first old vertex that maps. That point only picks the face for
  // gbl_msh_curplus_ArbReg, which brings in the current interior vertices itself.
  for (const GeoPoint& p : kept)
    if (col.add_exact(p)) break;

  for (int i = 0; i < n_bdry; ++i) {
    int nf = 0;
    Face** around = nullptr;
    // The faces around a boundary vertex may belong to neighbouring sub-region faces; their
    // entries come back with a null face and are skipped below.
    gbl_msh_quality_about_vt(rsd_cutoff, bdry[i], &nf, &around, face);
    if (nf > 0) {
      std::vector<Map_pnt> cents(static_cast<size_t>(nf));
      gbl_msh_pt_all_face(face, nf, around, cents.data());
      for (const Map_pnt& c : cents)
        if (c.face != nullptr) col.add(c);
    }
    utl_free(around);
  }
  for (int i = 0; i < n_int; ++i) {
    int nf = 0;
    Face** around = nullptr;
    const int folded = gbl_msh_quality_about_vt(rsd_cutoff, interior[i], &nf, &around, face);
    if (nf > 0) {
      int np = 0;
      Map_pnt* extra = nullptr;
      // Around a fold each face gets four new points; otherwise only faces with an outlying area
      // or aspect ratio get one.
      if (folded) gbl_msh_pts_on_faces(face, nf, around, &np, &extra);
      else gbl_msh_pt_on_face(face, nf, around, &np, &extra);
      for (int k = 0; k < np; ++k) col.add(extra[k]);
      utl_free(extra);
    }
    utl_free(around);
  }
  utl_free(interior);
  utl_free(bdry);

  DgbArbMesh* params = gbl_arb_mesh();
  // The record is shared with the rest of the program, so the old factors are saved here and put
  // back after remeshing. A return added in between would leave the correction's values in place.
  const float ref = params->ref_factor, bdry_fac = params->bdry_factor;
  params->ref_factor = 1.1f;
  params->bdry_factor = 0.75f;
  // The first point merely picks the face, so remeshing needs at least one more.
  if (col.pts.size() > 1) {
    const float q0 = gbl_msh_quality_one_face(face);
    // Refers to the storage of col.pts, so no point may be added to col while pc is in use.
    gblPtCollection pc{int(col.pts.size()), col.pts.data()};
    const int ok = gbl_msh_curplus_ArbReg(&pc);
    mesh_changed();
    // A failed remeshing is rated as twice the old value, so for any q0 above zero it takes the
    // same way back as a worse mesh.
    const float q1 = ok ? gbl_msh_quality_one_face(face) : 2.0f * q0;
    if (q1 > q0) {
      PointCollection old{face, c_tol, {}, {}};
      for (const GeoPoint& p : kept) old.add_exact(p);
      // If none of the old vertices maps onto the face, the fallback is skipped and the new state
      // stays.
      if (!old.pts.empty()) {
        gblPtCollection oc{int(old.pts.size()), old.pts.data()};
        // The mesh is deleted at the sub-region level, and the pop returns to the mesh level
        // before the old points are meshed again.
        redPushModel();
        red_setmodel(SRG_MODEL);
        red_d_srgmesh(face);
        redPopModel();
        gbl_msh_useronly_ArbReg(&oc);
      }
      mesh_changed();
    }
  }
  params->ref_factor = ref;
  params->bdry_factor = bdry_fac;
  redPopModel();
}

int gbl_msh_correct(int auto_flag) {
  if (auto_flag == 0) {
    static const char* const lines[] = {" Automatically Adjust Mesh Quality ?", nullptr};
    static const char* const buttons[] = {"Ok", "Cancel", nullptr};
    // Button 0 is Ok; any other answer ends the run before anything is changed.
    if (DgbBlockingMessage(lines, buttons) != 0) return 0;
  }
  std::vector<Face*> faces;
  redPushModel();
  red_setmodel(SRG_MODEL);
  if (curr_model != nullptr && curr_model->mf_ptr != nullptr) {
    Face* f = curr_model->mf_ptr;
    do {
      const bool unstructured =
          sas_srg_face(GET_MESH_CLASS, sas_w(f->a_ptr)) == kUnstructuredClass;
      const bool crack = sas_GetDCface(f) != fNot;
      // Faces for which sas_GetDCface gives something other than fNot are corrected only in a run
      // that asked first, and then only those sas_GetDSface reports as sMain.
      if (unstructured && (!crack || (auto_flag == 0 && sas_GetDSface(f) == sMain)))
        faces.push_back(f);
      f = f->f_next;
    } while (f != nullptr && f != curr_model->mf_ptr);
  }
  {
    // Keeps the depth above zero for the whole loop, so an index built for one face serves the
    // next unless a remeshing invalidated it.
    IndexScope scope;
    for (Face* f : faces) gbl_msh_correct_one(f);
  }
  // An open segment is closed before the display of the mesh level is rebuilt.
  if (gsw_tst_defsegopen()) gsw_close_defseg();
  gsw_BuildDisplayableObject(kMeshLevelObject);
  redPopModel();
  return 1;
}

// Passes 0, so despite its name it asks the user first and returns 0 on cancel.
int gbl_msh_auto_correct() { return gbl_msh_correct(0); }
