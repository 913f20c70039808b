// All-quadrilateral meshes: triangles are merged into neighbouring
// elements while the union keeps a good shape, then every polygon is split
// into one quadrilateral per corner around its centre, with one shared
// mid-side point per side (the caller's fine boundary points on the
// boundary).
//
// Merging takes the triangle of the lowest face key that can be merged.
// The triangles that may be mergeable are kept in an ordered set: a
// triangle found unmergeable stays so until a neighbour changes, and the
// triangles around each merged face are put back.
#include <algorithm>
#include <set>
#include <vector>

#include "Geo/geo2d.h"
#include "Msh/msh2d.h"

namespace {

template <typename T>
T* at(lstHandle list, lstPos pos) {
  lstPtr e;
  lstRETRIEVE(list, pos, &e);
  return static_cast<T*>(e);
}

// A copy of the face's entries; false for a key that names no face.
bool face_entries(mdbMesh mesh, mdbFace f, std::vector<mdbFaceStruct>& out) {
  int n = 0;
  const mdbFaceStruct* corners = mdbFaceCorners(mesh, f, &n);
  if (!corners) return false;
  out.assign(corners, corners + n);
  return true;
}

// The neighbour a triangle merges with (-1 for none).
mdbFace best_merge(mdbMesh mesh, mdbFace tri) {
  std::vector<mdbFaceStruct> t, g;
  if (!face_entries(mesh, tri, t) || t.size() != 3) return -1;
  float best = 0.0f;
  int best_i = -1;
  for (int i = 0; i < 3; ++i) {
    float measure = 10.0f;
    mdbFace gi = t[i].rt_face;
    if (face_entries(mesh, gi, g) && g.size() <= 4) {
      int ai = t[i].tail;
      int start = -1;
      for (int k = 0; k < static_cast<int>(g.size()); ++k)
        if (g[k].tail == ai) start = k;
      if (start >= 0) {
        std::vector<int> poly{t[(i + 2) % 3].tail};
        for (std::size_t k = 0; k < g.size(); ++k) poly.push_back(g[(start + k) % g.size()].tail);
        measure = mgmPolygonShapeMeasure(poly.data(), static_cast<int>(poly.size()));
      }
    }
    if (best_i < 0 || measure < best) {
      best = measure;
      best_i = i;
    }
  }
  if (!mgmPolygonAcceptable(best)) return -1;
  return t[best_i].rt_face;
}

bool merge(mdbMesh mesh, mdbFace tri, mdbFace nbr, mdbFace* merged) {
  return mdbMerge2Faces(mesh, tri, nbr, merged) == mdbTrue;
}

int seTB_list(tblHandle seTB, int key, lstHandle* l) {
  tblPtr data;
  if (!tblVALIDKEY(seTB, key) || !tblGET(seTB, key, &data)) return 0;
  *l = *static_cast<lstHandle*>(data);
  return 1;
}

const mshPt* point(tblHandle vtTB, int key) {
  tblPtr data;
  if (!tblGET(vtTB, key, &data)) return nullptr;
  return &static_cast<mshVtTBEntry*>(data)->vt;
}

int add_point(tblHandle vtTB, const g2dPt& p) {
  mshVtTBEntry e{};
  e.vt.u = p.x;
  e.vt.v = p.y;
  e.vt.vt = nullptr;
  e.vt.m_type_msh = 0;
  tblKey key;
  msh_tbl_room(vtTB);
  tblADD(vtTB, &e, &key);
  return key;
}

}  // namespace

int mtpError(const char*, const char*) { return 0; }

int mtpMergeOneTriangle(tblHandle, mdbMesh mesh) {
  tblPtr data;
  tblKey key;
  for (tblBoolean more = tblFIRST(mesh->faceTB, &data, &key); more;
       more = tblNEXT(mesh->faceTB, &data, &key)) {
    if (static_cast<mdbFTBEntry*>(data)->num_vts != 3) continue;
    mdbFace nbr = best_merge(mesh, key);
    if (nbr == -1) continue;
    mdbFace merged;
    return merge(mesh, key, nbr, &merged) ? 1 : 0;
  }
  return 0;
}

void mtpMergePolygons(tblHandle vtTB, mdbMesh mesh) {
  if (mgmPlainScans()) {
    while (mtpMergeOneTriangle(vtTB, mesh)) {
    }
    return;
  }
  std::set<int> pending;
  tblPtr data;
  tblKey key;
  for (tblBoolean more = tblFIRST(mesh->faceTB, &data, &key); more;
       more = tblNEXT(mesh->faceTB, &data, &key))
    if (static_cast<mdbFTBEntry*>(data)->num_vts == 3) pending.insert(key);
  std::vector<mdbFaceStruct> around;
  while (!pending.empty()) {
    int tri = *pending.begin();
    pending.erase(pending.begin());
    mdbFace nbr = best_merge(mesh, tri);
    if (nbr == -1) continue;
    mdbFace merged;
    if (!merge(mesh, tri, nbr, &merged)) return;
    pending.erase(nbr);
    if (!face_entries(mesh, merged, around)) continue;
    for (const mdbFaceStruct& e : around)
      if (e.rt_face != -1 && mdbNumVtsOnFace(mesh, e.rt_face) == 3) pending.insert(e.rt_face);
  }
}

int mtpGetMidVt(tblHandle vtTB, tblHandle seTB, const mshEdge* edge) {
  int k1 = edge->nd0 < edge->nd1 ? edge->nd0 : edge->nd1;
  int k2 = edge->nd0 < edge->nd1 ? edge->nd1 : edge->nd0;
  lstHandle l;
  if (!seTB_list(seTB, k1, &l)) return -1;
  for (lstPos p = lstFIRST(l); p != lstEND(l); p = lstNEXT(l, p)) {
    const mshseEntry* e = at<mshseEntry>(l, p);
    if (e->far_vt == k2) return e->split_vt;
  }
  const mshPt* a = point(vtTB, k1);
  const mshPt* b = point(vtTB, k2);
  if (!a || !b) return -1;
  g2dPt two[2] = {{a->u, a->v}, {b->u, b->v}};
  g2dPt mid;
  g2dCentroid(two, 2, &mid);
  int key = add_point(vtTB, mid);
  mshseEntry se{k2, key};
  lstINSERT(l, &se, lstEND(l));
  return key;
}

// The centre of the polygon of vertices w (the mean of their (u, v)), added
// to the vertex table with its key in *centroid; 0 when a vertex is missing.
int mtpCentroid(const std::vector<int>& w, tblHandle vtTB, int* centroid) {
  std::vector<g2dPt> pts;
  pts.reserve(w.size());
  for (int v : w) {
    const mshPt* q = point(vtTB, v);
    if (!q) return 0;
    pts.push_back({q->u, q->v});
  }
  g2dPt centre;
  g2dCentroid(pts.data(), static_cast<int>(pts.size()), &centre);
  *centroid = add_point(vtTB, centre);
  return 1;
}

// The midpoints of the polygon's sides: mid[i] on the side from w[i] to
// w[i + 1] (the last closing); 0 when one cannot be made. tblADD may move
// the table, so points are read again by key.
int mtpSplitEdges(const std::vector<int>& w, tblHandle vtTB, tblHandle seTB, std::vector<int>* mid) {
  const int n = static_cast<int>(w.size());
  mid->assign(static_cast<size_t>(n), -1);
  for (int i = 0; i < n; ++i) {
    mshEdge side{w[static_cast<size_t>(i)], w[static_cast<size_t>((i + 1) % n)]};
    (*mid)[static_cast<size_t>(i)] = mtpGetMidVt(vtTB, seTB, &side);
    if ((*mid)[static_cast<size_t>(i)] < 0) return 0;
  }
  return 1;
}

int mtpSplitPolygons(tblHandle vtTB, tblHandle seTB, int num_nodes, mdbMesh in_mesh,
                     mdbMesh quad_mesh) {
  for (int k = tblSIZE(seTB); k < num_nodes; ++k) {
    lstHandle l;
    lstINIT(&l, sizeof(mshseEntry));
    tblKey key;
    msh_tbl_room(seTB);
    tblADD(seTB, &l, &key);
    if (key != k) return mtpError("mtpSplitPolygons", "Key returned for seTB not contiguous.");
  }
  // One quadrilateral per polygon corner.
  {
    long corners = 0;
    tblPtr data;
    tblKey key;
    for (tblBoolean more = tblFIRST(in_mesh->faceTB, &data, &key); more;
         more = tblNEXT(in_mesh->faceTB, &data, &key))
      corners += static_cast<const mdbFTBEntry*>(data)->num_vts;
    msh_tbl_expect(quad_mesh->faceTB, static_cast<int>(std::min<long>(corners, 1L << 30)));
    mdbClearMesh(quad_mesh);
    // The polygons' corners, a centre per polygon and at most a midpoint
    // per corner.
    long keys = static_cast<long>(tblSIZE(vtTB)) + tblSIZE(in_mesh->faceTB) + corners;
    mdbExpectVts(quad_mesh, static_cast<int>(std::min<long>(keys, 1L << 30)));
  }
  std::vector<int> w, bdry, mid;
  tblPtr data;
  tblKey key;
  for (tblBoolean more = tblFIRST(in_mesh->faceTB, &data, &key); more;
       more = tblNEXT(in_mesh->faceTB, &data, &key)) {
    const auto* rec = static_cast<const mdbFTBEntry*>(data);
    const mdbFaceStruct* corners = mdbCorners(rec);
    w.clear();
    for (int p = 0; p < rec->num_vts; ++p) w.push_back(corners[p].tail);
    const int n = static_cast<int>(w.size());
    int c = -1;
    if (!mtpCentroid(w, vtTB, &c) || !mtpSplitEdges(w, vtTB, seTB, &mid))
      return mtpError("mtpSplitPolygons", "mdbAddFace() returned False status.");
    for (int j = 1; j <= n; ++j) {
      int i = j % n;
      int quad[4] = {mid[(i + n - 1) % n], w[i], mid[i], c};
      mdbFace f;
      msh_tbl_room(quad_mesh->faceTB);
      if (!mdbAddFace(quad_mesh, 4, quad, &f))
        return mtpError("mtpSplitPolygons", "mdbAddFace() returned False status.");
    }
  }
  return 1;
}
