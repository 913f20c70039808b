// The RadialEdge class: the build of the radial-edge database from the
// patches of a model and the searches over it.
#include "qem/Red/radialedge.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <vector>

#include "Err/err.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "Utl/utl_mem.h"
#include "qem/Gobj/bzapatch.h"
#include "qem/Gobj/plnpatch.h"
#include "qem/Gobj/splpatch.h"
#include "qem/Red/red_features.h"
#include "qem/Red/red_qem.h"
#include "qem/Sas/sas.h"

namespace {

// The object list, shared by every instance.
OdcObject* obj_list = nullptr;
// Entries in use; nobj_alloc below is the capacity, and both are zero while obj_list is null.
int num_objs = 0;
int nobj_alloc = 0;
// Distance within which a vertex matches a model point.
float min_toler = 1e-5f;

// Returns a reference into the instance itself, so writes through it change the object, and it
// must not be used after the object is freed.
RadialEdgePart& part(OdcObject h) {
  return reinterpret_cast<RadialEdgeRec*>(OdcObjectAddress(h))->red;
}

// Resets the pointer and both counts together, because AddToObjectList takes a null pointer as the
// sign to allocate afresh. An array handed out earlier by getObjectsToRemove is gone after this.
void clear_list() {
  if (num_objs > 0 || obj_list != nullptr) utl_free(obj_list);
  obj_list = nullptr;
  num_objs = 0;
  nobj_alloc = 0;
}

// A boundary point list and the matching interpolation points of one
// patch, in the order the face's vertices follow.
struct Boundary {
  Geo_type type = FREE_GEOT;
  std::vector<float> pts;  // boundary points
  // Its point array is the same memory as owned, so net is usable only while this Boundary lives.
  Intrp_pts net{0, 0, nullptr};
  GeoCoord* owned = nullptr;  // the patch's interpolation points

  void add(const GeoCoord& p) {
    pts.push_back(p.x);
    pts.push_back(p.y);
    pts.push_back(p.z);
  }
  ~Boundary() {
    if (owned != nullptr) utl_free(owned);
  }
};

bool listed(int num, const int* extra, int index) {
  return std::find(extra, extra + num, index) != extra + num;
}

// The pairs lie flat in extra, pair k at 2k and 2k + 1, so num counts pairs and not integers.
bool listed_pair(int num, const int* extra, int i, int j) {
  for (int k = 0; k < num; ++k)
    if (extra[2 * k] == i && extra[2 * k + 1] == j) return true;
  return false;
}

// The boundary of a patch by its class; false for a class with no face.
bool boundary_of(OdcObject patch, Boundary* b) {
  int num_corners = 0;
  GeoCoord corners[4];
  OdcSendMsg(patch, "corners", OdcPtrArg(&num_corners), OdcPtrArg(corners));
  int num_extra = 0;
  int* extra = nullptr;
  OdcSendMsg(patch, "returnExtraPoints", OdcPtrArg(&num_extra), OdcPtrArg(&extra));
  // A null list must count as empty, or the searches below would read through it.
  if (extra == nullptr) num_extra = 0;
  auto* cls = reinterpret_cast<OdcClassRec*>(OdcSendMsg(patch, "class"));
  if (cls == BzaPatchClass) {
    int n = 0;
    OdcSendMsg(patch, "interpPoints", OdcPtrArg(&b->owned), OdcPtrArg(&n));
    // Index 9 is read below, so fewer than ten points cannot form this boundary.
    if (b->owned == nullptr || n < 10) return false;
    const GeoCoord* ip = b->owned;
    b->net = {n, 0, reinterpret_cast<float*>(b->owned)};
    // The ten points form a triangle in rows of 4, 3, 2 and 1, with corners 0, 3 and 9. The walk
    // goes round as 0, 1, 2, 3, 6, 8, 9, 7, 4; corners always go in, the others only when listed
    // as extra points. With extras 2 and 7 the boundary is 0, 2, 3, 9, 7. Point 5 is inside and is
    // never added.
    b->add(ip[0]);
    for (int k : {1, 2})
      if (listed(num_extra, extra, k)) b->add(ip[k]);
    b->add(ip[3]);
    for (int k : {6, 8})
      if (listed(num_extra, extra, k)) b->add(ip[k]);
    b->add(ip[9]);
    for (int k : {7, 4})
      if (listed(num_extra, extra, k)) b->add(ip[k]);
    b->type = BZIE_FACE;
    return true;
  }
  if (cls == SplPatchClass) {
    int n = 0, m = 0;
    OdcSendMsg(patch, "interpPoints", OdcPtrArg(&b->owned), OdcPtrArg(&n), OdcPtrArg(&m));
    if (b->owned == nullptr || n < 1 || m < 1) return false;
    b->net = {n, m, reinterpret_cast<float*>(b->owned)};
    // n and m are the highest indices, not point counts, so a row holds n + 1 points. With n = 3
    // and m = 2, at(3, 2) is 4 * 2 + 3 = 11, the last of 12 points.
    auto at = [&](int i, int j) { return b->owned[(n + 1) * j + i]; };
    b->add(at(0, 0));
    for (int j = 1; j <= m - 1; ++j)
      if (listed_pair(num_extra, extra, 0, j)) b->add(at(0, j));
    b->add(at(0, m));
    for (int i = 1; i <= n - 1; ++i)
      if (listed_pair(num_extra, extra, i, m)) b->add(at(i, m));
    b->add(at(n, m));
    // The last two sides run downwards so that the points continue one circuit from (n, m) through
    // (n, 0) back towards (0, 0).
    for (int j = m - 1; j >= 1; --j)
      if (listed_pair(num_extra, extra, n, j)) b->add(at(n, j));
    b->add(at(n, 0));
    for (int i = n - 1; i >= 1; --i)
      if (listed_pair(num_extra, extra, i, 0)) b->add(at(i, 0));
    b->type = BSPL_FACE;
    return true;
  }
  if (cls == PlnPatchClass) {
    for (int k = 0; k < num_corners && k < 4; ++k) b->add(corners[k]);
    b->type = PLAN_FACE;
    return true;
  }
  // The caller passes over such a patch without counting it as a failure.
  return false;
}

// Takes a pointer to the tolerance, the patch count, the patch array and the interior flag.
// Returns 1 when no face insertion failed, else -1; a failure does not stop the loop, so the
// remaining patches are still tried.
ODC_METHOD(re_add_surface_to_red) {
  const double tol = *OdcPtrResult<float>(a1);
  const int count = static_cast<int>(a2);
  const OdcObject* patches = OdcPtrResult<OdcObject>(a3);
  const int interior = static_cast<int>(a4);
  int failures = 0;
  for (int p = 0; p < count; ++p) {
    const OdcObject patch = patches[p];
    // Set only for the final patch of an exterior batch; interior faces go through a call that has
    // no such argument.
    const int last = interior == 0 && p == count - 1 ? 1 : 0;
    Boundary b;
    if (boundary_of(patch, &b)) {
      // Three floats make one vertex, so four planar corners give 12 / 3 = 4 vertices and five
      // edge slots. vts borrows the storage of b.pts, which must not grow before the face is
      // added.
      Tplgy_pts vts{static_cast<int>(b.pts.size() / 3), b.pts.data()};
      std::vector<Edge*> edges(static_cast<std::size_t>(vts.n_verts) + 1, nullptr);
      Face* f = nullptr;
      int ok;
      if (interior == 0)
        ok = red_a_gextf(tol, b.type, &vts, &b.net, &f, edges.data(), last);
      else
        ok = red_a_gintf(tol, b.type, &vts, &b.net, nullptr, &f, edges.data());
      if (ok && f != nullptr) {
        // Ties the new face to its patch.
        sas_face(SET_QEMOBJ, sas_w(f->a_ptr), static_cast<Sas_word>(patch));
        OdcSendMsg(patch, "setNormal", interior == 0 ? 2 : 0);
      } else {
        // Only a failed exterior patch joins the object list; a failed interior one shows up just
        // in the return value.
        ++failures;
        if (interior == 0) {
          AddToObjectList(patch);
          OdcSendMsg(patch, "setNormal", 1);
        }
      }
    }
    if (p > 0 && p % 1000 == 0) std::printf("%d faces added to RadialEdge database\n", p);
  }
  return failures == 0 ? 1 : -1;
}

ODC_METHOD(re_closed_region) { return red_chk_closemodel(); }

// Visits every edge of the current model once.
template <class Fn>
void each_edge(Fn fn) {
  if (red_i_emptydb()) return;
  red_setmodel(GEO_MODEL);
  auto* first = static_cast<Edge*>(red_g_b(FIRST, EDGE));
  for (Edge* e = first; e != nullptr;) {
    fn(e);
    e = static_cast<Edge*>(red_g_b(NEXT, EDGE));
    // The walk ends on a null edge or on coming round to the first one, so a circular list does
    // not loop forever.
    if (e == first) break;
  }
}

int search_edges(OdcObject model, bool open) {
  std::vector<Edge*> found;
  each_edge([&](Edge* e) {
    int n = 0;
    red_g_nfe(e, &n);
    // An edge with one face is open and one with more than two is non-manifold; an edge with
    // exactly two matches neither search.
    if (open ? n == 1 : n > 2) found.push_back(e);
  });
  // Counts edges, not distinct objects: two edges that resolve to the same curve add 2 here but
  // one list entry. Edges with no matching object are left out.
  int counted = 0;
  for (Edge* e : found) {
    OdcObject obj = 0;
    if (GetEdgeQemObject(model, e, &obj) != 0) {
      AddToObjectList(obj);
      ++counted;
    }
  }
  return counted;
}

ODC_METHOD(re_search_open) { return search_edges(static_cast<OdcObject>(a1), true); }
ODC_METHOD(re_search_nonmanif) { return search_edges(static_cast<OdcObject>(a1), false); }

ODC_METHOD(re_clear_object_list) {
  if (num_objs > 0) clear_list();
  return self;
}

// Hands out the shared array itself, not a copy, so the pointer holds only until the list is
// cleared or grows. With an empty list the count is set to zero and the second argument is left
// untouched.
ODC_METHOD(re_get_objects_to_remove) {
  if (num_objs > 0) {
    *OdcPtrResult<int>(a1) = num_objs;
    *OdcPtrResult<OdcObject*>(a2) = obj_list;
    return 1;
  }
  *OdcPtrResult<int>(a1) = 0;
  return 0;
}

ODC_METHOD(re_free) {
  sas_init();
  RadialEdgePart& r = part(self);
  // The arrays inside each entry must go before all_bound_edges, which holds the only pointers to
  // them used here.
  for (int i = 0; i < r.num_all; ++i) {
    if (r.all_bound_edges[i].vts) utl_free(r.all_bound_edges[i].vts);
    if (r.all_bound_edges[i].edges) utl_free(r.all_bound_edges[i].edges);
  }
  if (r.key_vt) utl_free(r.key_vt);
  if (r.end_key) utl_free(r.end_key);
  if (r.all_bound_edges) utl_free(r.all_bound_edges);
  r = RadialEdgePart{};
  return OdcSendSuper(self, &RadialEdgeClassRec, "free");
}

// Creating an instance also empties the object list, which all instances share, so results still
// needed from an earlier one must be read first.
ODC_METHOD(re_factory_new) {
  auto h = static_cast<OdcObject>(OdcSendSuper(self, &_RadialEdgeClassRec, "new"));
  err_kalv();
  sas_init();
  red_install_face_normals();
  clear_list();
  RadialEdgePart& r = part(h);
  r.extracted = 0;
  r.num_key_vts = r.num_end_key = r.num_all = 0;
  r.key_vt = static_cast<VertexList>(utl_calloc(500, sizeof(Vertex*)));
  r.end_key = static_cast<VertexList>(utl_calloc(500, sizeof(Vertex*)));
  r.all_bound_edges = static_cast<KeyEdge*>(utl_calloc(500, sizeof(KeyEdge)));
  // Capacities of the three arrays above, in elements; the counts in use start at zero.
  r.num_kvalloc = r.num_endalloc = r.num_alloc = 500;
  return h;
}

const OdcSelEntry re_selectors[] = {
    {"free", re_free},
    {"addSurfaceToRED", re_add_surface_to_red},
    {"closedRegion", re_closed_region},
    {"searchForOpenEdges", re_search_open},
    {"searchForNonManifEdges", re_search_nonmanif},
    {"clearObjectList", re_clear_object_list},
    {"getObjectsToRemove", re_get_objects_to_remove},
    {"mergeQemEdges", re_merge_qem_edges},
    {"hilightKeyFeatures", re_hilight_key_features},
    {"extractFeatures", re_extract_features},
};

const OdcSelEntry re_factory_selectors[] = {{"new", re_factory_new}};

}  // namespace

OdcClassRec _RadialEdgeClassRec = {&_OdcObjectClassRec, &_OdcObjectClassRec, "RadialEdge Factory",
                                   sizeof(OdcObjectRec), re_factory_selectors,
                                   unsigned(std::size(re_factory_selectors)), 0, 0, nullptr};

OdcClassRec RadialEdgeClassRec = {&_RadialEdgeClassRec, &OdcObjectClassRec, "RadialEdge",
                                  sizeof(RadialEdgeRec), re_selectors,
                                  unsigned(std::size(re_selectors)), 0, 0, nullptr};

OdcClassRec* RadialEdgeClass = &RadialEdgeClassRec;

// Adds an object once; a repeated handle leaves the list as it is.
void AddToObjectList(OdcObject obj) {
  if (obj_list == nullptr) {
    nobj_alloc = 10;
    obj_list = static_cast<OdcObject*>(utl_calloc(unsigned(nobj_alloc), sizeof(OdcObject)));
    num_objs = 0;
  } else if (num_objs + 1 >= nobj_alloc) {
    // Growth starts one entry early: with room for 10, the call made at 9 entries extends the
    // array to 20. This happens before the duplicate check, so even a repeated object can move the
    // array.
    nobj_alloc += 10;
    obj_list = static_cast<OdcObject*>(
        utl_realloc(obj_list, unsigned(nobj_alloc) * unsigned(sizeof(OdcObject))));
  }
  for (int i = 0; i < num_objs; ++i)
    if (obj_list[i] == obj) return;
  obj_list[num_objs++] = obj;
}

int RadialEdgeObjectCount() { return num_objs; }

// Finds the model curve under an edge, returning it and also storing it in *obj; both are 0 when
// there is none. A handle already recorded on the edge is returned without a search.
OdcObject GetEdgeQemObject(OdcObject model, Edge* e, OdcObject* obj) {
  *obj = 0;
  if (e == nullptr || e->a_ptr == nullptr) return 0;
  const Sas_word eb = sas_w(e->a_ptr);
  if (Sas_word q = sas_edge(GET_QEMOBJ, eb)) return *obj = static_cast<OdcObject>(q);
  auto* d = sas_p<Egeomdesc_attr>(sas_edge(GET_E_GEOMDESC, eb));
  if (d == nullptr || d->geo_func == nullptr || d->geo_func->subdvd_func == nullptr) return 0;
  Vertex *v0 = nullptr, *v1 = nullptr;
  red_g_ve(e, &v0, &v1);
  // Slot 0 takes the point evaluated on the edge, and slots 1 and 2 its end vertices.
  GeoPoint pts[3];
  sas_vertex(GET_XYZ, sas_w(v0->a_ptr), sas_w(&pts[1]));
  sas_vertex(GET_XYZ, sas_w(v1->a_ptr), sas_w(&pts[2]));
  GeoPoint mid[3];
  if (!d->geo_func->subdvd_func(e->a_ptr, 2, 0, 1.0, mid)) return 0;
  pts[0] = mid[0];
  // The tolerance scales with the edge: ends 5 units apart give 0.05, while coinciding ends give
  // zero.
  float tol = GeoDist(&pts[1], &pts[2]) / 100.0f;
  auto c = static_cast<OdcObject>(OdcSendMsg(model, "findCurve", OdcPtrArg(pts), OdcPtrArg(&tol)));
  if (c == 0) return 0;
  // Remembers the match for later calls; a miss is not recorded, so the search is repeated next
  // time.
  sas_edge(SET_QEMOBJ, eb, static_cast<Sas_word>(c));
  return *obj = c;
}

// Works like GetEdgeQemObject, but matches a single position within the fixed min_toler, as a
// vertex has no length to scale by.
OdcObject GetVertQemObject(OdcObject model, Vertex* v, OdcObject* obj) {
  *obj = 0;
  if (v == nullptr || v->a_ptr == nullptr) return 0;
  const Sas_word vb = sas_w(v->a_ptr);
  if (Sas_word q = sas_vertex(GET_QEMOBJ, vb)) return *obj = static_cast<OdcObject>(q);
  GeoPoint p;
  sas_vertex(GET_XYZ, vb, sas_w(&p));
  auto h = static_cast<OdcObject>(
      OdcSendMsg(model, "locatePoint", OdcPtrArg(&p), OdcPtrArg(&min_toler)));
  if (h == 0) return 0;
  sas_vertex(SET_QEMOBJ, vb, static_cast<Sas_word>(h));
  return *obj = h;
}
