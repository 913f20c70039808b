// The holder classes of the IGES import and the holder list.
#include "qem/Iges/igesholder.h"

#include <cstring>
#include <iterator>

#include "Utl/utl_mem.h"

// The methods below hand these records to OdcSendSuper, so they must be declared here, ahead of
// the macro near the end of the file that defines them. Each class has a pair: the underscored
// record belongs to the factory and is named in "new", the plain one describes the instances and
// is named in "free". A method has to pass the record of its own class, because the search for the
// inherited method starts from there; another class's record would start it from the wrong point.
extern OdcClassRec _SurfRevClassRec, SurfRevClassRec;
extern OdcClassRec _IgesVertexClassRec, IgesVertexClassRec;
extern OdcClassRec _IgesEdgeClassRec, IgesEdgeClassRec;
extern OdcClassRec _IgesLoopClassRec, IgesLoopClassRec;
extern OdcClassRec _IgesFaceClassRec, IgesFaceClassRec;
extern OdcClassRec _IgesShellClassRec, IgesShellClassRec;
extern OdcClassRec _IgesMsboClassRec, IgesMsboClassRec;
extern OdcClassRec _IgesCompCrvClassRec, IgesCompCrvClassRec;
extern OdcClassRec _IgesCrvOnParamSurfClassRec, IgesCrvOnParamSurfClassRec;
extern OdcClassRec _IgesTrimParamSurfClassRec, IgesTrimParamSurfClassRec;
extern OdcClassRec _IgesTopologyClassRec, IgesTopologyClassRec;

namespace {

// Gives a holder its own copy of a caller's array, so the caller may release or reuse the source
// afterwards. A null src with a positive n leaves the elements as utl_calloc made them, zero,
// which the constructors use for arrays they fill later. A count of 0 or less gives null; the
// indexed getters do not touch that null, since InRange fails for every index when the count is 0.
template <typename T>
T* Copy(const T* src, int n) {
  if (n <= 0) return nullptr;
  T* p = static_cast<T*>(utl_calloc(static_cast<unsigned>(n), sizeof(T)));
  if (src) std::memcpy(p, src, sizeof(T) * static_cast<size_t>(n));
  return p;
}

// Accepts null because Copy returns null for an empty array, so the "free" methods need no test of
// their own.
void Release(void* p) {
  if (p) utl_free(p);
}

// Turns a handle into a typed record. The cast checks nothing: R must be the record type whose
// size the class was registered with in IGES_HOLDER_CLASS.
template <typename R>
R* Rec(OdcObject h) {
  return reinterpret_cast<R*>(OdcObjectAddress(h));
}

// Narrows a message argument to an element count. Zero, negative values and anything from 1 << 30
// up become 0, so 5 stays 5 while 1073741824 yields an empty holder rather than a wrapped int.
int Count(OdcArg a) { return a > 0 && a < (1 << 30) ? static_cast<int>(a) : 0; }

// Compares in the width of OdcArg, before any narrowing, so a large argument cannot wrap round to
// a valid index.
bool InRange(OdcArg i, int n) { return i >= 0 && i < n; }

// Writes a result through a pointer passed as a message argument; a null pointer means the caller
// does not want that value.
template <typename T>
void Put(OdcArg p, T v) {
  if (T* q = OdcPtrResult<T>(p)) *q = v;
}

// ---- SurfRev ----
struct SurfRevRec {
  // The object header has to be the first member, since Rec casts the object's address straight to
  // the record. The same holds for each record below.
  OdcObjectRec core;
  int num_objects;
  OdcObject line;
  OdcObject* objects;
  double start, finish;
  // Nine doubles, a 3 x 3 matrix whose diagonal is at 0, 4 and 8; t holds the three translation
  // values. Both are allocated in "new" whatever num_objects is, so setTrans can copy into them
  // without a check.
  double* r;
  double* t;
};

// Either pointer may be null, which leaves that half of the transform as it was. The arrays carry
// no length, so the caller must supply 9 and 3 doubles.
ODC_METHOD(sr_set_trans) {
  auto* s = Rec<SurfRevRec>(self);
  if (a1) std::memcpy(s->r, OdcPtrResult<double>(a1), 9 * sizeof(double));
  if (a2) std::memcpy(s->t, OdcPtrResult<double>(a2), 3 * sizeof(double));
  return self;
}
// The arrays go first, because the superclass's "free" disposes of the record that holds their
// addresses. The handles in objects and line are not sent "free"; the holder owns the array, not
// the objects. The other holders' "free" methods follow the same order and rule.
ODC_METHOD(sr_free) {
  auto* s = Rec<SurfRevRec>(self);
  Release(s->objects);
  Release(s->r);
  Release(s->t);
  return OdcSendSuper(self, &SurfRevClassRec, "free");
}
// Runs on the factory: the superclass creates the instance and the rest fills its record. The
// count must be set before the array is copied, since Copy takes its length from it.
ODC_METHOD(sr_new) {
  OdcObject h = static_cast<OdcObject>(OdcSendSuper(self, &_SurfRevClassRec, "new"));
  auto* s = Rec<SurfRevRec>(h);
  s->num_objects = Count(a1);
  s->line = static_cast<OdcObject>(a2);
  s->objects = Copy(OdcPtrResult<OdcObject>(a3), s->num_objects);
  // The two doubles come by address, as a message argument is not a double; a null address gives
  // 0.0.
  s->start = a4 ? *OdcPtrResult<double>(a4) : 0.0;
  s->finish = a5 ? *OdcPtrResult<double>(a5) : 0.0;
  s->r = Copy<double>(nullptr, 9);
  s->t = Copy<double>(nullptr, 3);
  // With the other elements zero from Copy, this makes r the identity and t a zero shift, so a
  // holder that never receives setTrans has a transform that changes nothing.
  s->r[0] = s->r[4] = s->r[8] = 1.0;
  return h;
}
const OdcSelEntry sr_sel[] = {{"setTrans", sr_set_trans}, {"free", sr_free}};
const OdcSelEntry sr_fac[] = {{"new", sr_new}};

// ---- IgesVertex ----
struct VertexRec {
  OdcObjectRec core;
  int num_points;
  double *x, *y, *z;
};

ODC_METHOD(vx_num) { return Rec<VertexRec>(self)->num_points; }
// The outputs are written even for a bad index, as 0.0, so the result and not the coordinates
// tells a vertex at the origin from a missing one.
ODC_METHOD(vx_get) {
  auto* v = Rec<VertexRec>(self);
  const bool ok = InRange(a1, v->num_points);
  Put<double>(a2, ok ? v->x[a1] : 0.0);
  Put<double>(a3, ok ? v->y[a1] : 0.0);
  Put<double>(a4, ok ? v->z[a1] : 0.0);
  return ok ? self : 0;
}
ODC_METHOD(vx_free) {
  auto* v = Rec<VertexRec>(self);
  Release(v->x);
  Release(v->y);
  Release(v->z);
  return OdcSendSuper(self, &IgesVertexClassRec, "free");
}
ODC_METHOD(vx_new) {
  OdcObject h = static_cast<OdcObject>(OdcSendSuper(self, &_IgesVertexClassRec, "new"));
  auto* v = Rec<VertexRec>(h);
  v->num_points = Count(a1);
  // Each coordinate array is copied on its own: a null source gives zeros of the full length, so
  // getVertex can index all three by the same a1.
  v->x = Copy(OdcPtrResult<double>(a2), v->num_points);
  v->y = Copy(OdcPtrResult<double>(a3), v->num_points);
  v->z = Copy(OdcPtrResult<double>(a4), v->num_points);
  return h;
}
const OdcSelEntry vx_sel[] = {
    {"getNumVertex", vx_num}, {"getVertex", vx_get}, {"free", vx_free}};
const OdcSelEntry vx_fac[] = {{"new", vx_new}};

// ---- IgesEdge ----
struct EdgeRec {
  OdcObjectRec core;
  int num_edges;
  // The five arrays run in parallel, one element per edge. An end of an edge is named by a vertex
  // list and an index within that list.
  OdcObject* curves;
  OdcObject* start_verts;
  int* start_indx;
  OdcObject* finish_verts;
  int* finish_indx;
};

ODC_METHOD(ed_num) { return Rec<EdgeRec>(self)->num_edges; }
ODC_METHOD(ed_get) {
  auto* e = Rec<EdgeRec>(self);
  const bool ok = InRange(a1, e->num_edges);
  Put<OdcObject>(a2, ok ? e->curves[a1] : 0);
  // Both ends go into one caller array, start first, so a non-null a3 must have room for two
  // handles and a4 for two ints. An absent index reads -1, because 0 may be a stored value.
  if (auto* v = OdcPtrResult<OdcObject>(a3)) {
    v[0] = ok ? e->start_verts[a1] : 0;
    v[1] = ok ? e->finish_verts[a1] : 0;
  }
  if (auto* i = OdcPtrResult<int>(a4)) {
    i[0] = ok ? e->start_indx[a1] : -1;
    i[1] = ok ? e->finish_indx[a1] : -1;
  }
  return ok ? self : 0;
}
ODC_METHOD(ed_free) {
  auto* e = Rec<EdgeRec>(self);
  Release(e->curves);
  Release(e->start_verts);
  Release(e->start_indx);
  Release(e->finish_verts);
  Release(e->finish_indx);
  return OdcSendSuper(self, &IgesEdgeClassRec, "free");
}
// The incoming vertices and indices are interleaved pairs, start then end, which are split here
// into separate arrays. Edge 2, for example, takes verts[4] as its start list and verts[5] as its
// end list, with idx[4] and idx[5] beside them. If verts or idx is null, the matching arrays keep
// their zeros.
ODC_METHOD(ed_new) {
  OdcObject h = static_cast<OdcObject>(OdcSendSuper(self, &_IgesEdgeClassRec, "new"));
  auto* e = Rec<EdgeRec>(h);
  const int n = Count(a1);
  e->num_edges = n;
  e->curves = Copy(OdcPtrResult<OdcObject>(a2), n);
  e->start_verts = Copy<OdcObject>(nullptr, n);
  e->finish_verts = Copy<OdcObject>(nullptr, n);
  e->start_indx = Copy<int>(nullptr, n);
  e->finish_indx = Copy<int>(nullptr, n);
  const auto* verts = OdcPtrResult<OdcObject>(a3);
  const auto* idx = OdcPtrResult<int>(a4);
  for (int i = 0; i < n; ++i) {
    if (verts) {
      e->start_verts[i] = verts[2 * i];
      e->finish_verts[i] = verts[2 * i + 1];
    }
    if (idx) {
      e->start_indx[i] = idx[2 * i];
      e->finish_indx[i] = idx[2 * i + 1];
    }
  }
  return h;
}
const OdcSelEntry ed_sel[] = {{"getNumEdges", ed_num}, {"getEdge", ed_get}, {"free", ed_free}};
const OdcSelEntry ed_fac[] = {{"new", ed_new}};

// ---- IgesLoop ----
struct LoopRec {
  OdcObjectRec core;
  int num_edges;
  // Class records are borrowed pointers: "free" releases the array of them, not the records.
  OdcClassRec** edge_type;
  OdcObject* edge;
  int* edge_indx;
  int* orientation;
};

ODC_METHOD(lp_num) { return Rec<LoopRec>(self)->num_edges; }
// A bad index gives a null type, handle 0, offset -1 and orientation 0, each only where the caller
// passed a pointer.
ODC_METHOD(lp_get) {
  auto* l = Rec<LoopRec>(self);
  const bool ok = InRange(a1, l->num_edges);
  Put<OdcClassRec*>(a2, ok ? l->edge_type[a1] : nullptr);
  Put<OdcObject>(a3, ok ? l->edge[a1] : 0);
  Put<int>(a4, ok ? l->edge_indx[a1] : -1);
  Put<int>(a5, ok ? l->orientation[a1] : 0);
  return ok ? self : 0;
}
ODC_METHOD(lp_free) {
  auto* l = Rec<LoopRec>(self);
  Release(l->edge_type);
  Release(l->edge);
  Release(l->edge_indx);
  Release(l->orientation);
  return OdcSendSuper(self, &IgesLoopClassRec, "free");
}
ODC_METHOD(lp_new) {
  OdcObject h = static_cast<OdcObject>(OdcSendSuper(self, &_IgesLoopClassRec, "new"));
  auto* l = Rec<LoopRec>(h);
  const int n = Count(a1);
  l->num_edges = n;
  l->edge_type = Copy(OdcPtrResult<OdcClassRec*>(a2), n);
  l->edge = Copy(OdcPtrResult<OdcObject>(a3), n);
  l->edge_indx = Copy(OdcPtrResult<int>(a4), n);
  l->orientation = Copy(OdcPtrResult<int>(a5), n);
  return h;
}
const OdcSelEntry lp_sel[] = {{"getNumEdges", lp_num}, {"getEdge", lp_get}, {"free", lp_free}};
const OdcSelEntry lp_fac[] = {{"new", lp_new}};

// ---- IgesFace ----
struct FaceRec {
  OdcObjectRec core;
  int num_loops;
  OdcObject surface;
  OdcObject* loops;
  // One flag for the whole face, which getLoop reports only with loop 0.
  int outer_loop;
};

ODC_METHOD(fc_num) { return Rec<FaceRec>(self)->num_loops; }
ODC_METHOD(fc_get) {
  auto* f = Rec<FaceRec>(self);
  const bool ok = InRange(a1, f->num_loops);
  // Written before the index matters: a face without loops still hands out its surface, although
  // the result is then 0.
  Put<OdcObject>(a2, f->surface);
  Put<OdcObject>(a3, ok ? f->loops[a1] : 0);
  // For outer_loop 1 and three loops, index 0 gives 1 while 1 and 2 give 0.
  Put<int>(a4, ok && a1 == 0 ? f->outer_loop : 0);
  return ok ? self : 0;
}
ODC_METHOD(fc_free) {
  Release(Rec<FaceRec>(self)->loops);
  return OdcSendSuper(self, &IgesFaceClassRec, "free");
}
// The surface follows the loop array in the argument order, while getLoop writes the surface
// first.
ODC_METHOD(fc_new) {
  OdcObject h = static_cast<OdcObject>(OdcSendSuper(self, &_IgesFaceClassRec, "new"));
  auto* f = Rec<FaceRec>(h);
  f->num_loops = Count(a1);
  f->loops = Copy(OdcPtrResult<OdcObject>(a2), f->num_loops);
  f->surface = static_cast<OdcObject>(a3);
  f->outer_loop = static_cast<int>(a4);
  return h;
}
const OdcSelEntry fc_sel[] = {{"getNumLoops", fc_num}, {"getLoop", fc_get}, {"free", fc_free}};
const OdcSelEntry fc_fac[] = {{"new", fc_new}};

// ---- IgesShell and IgesMsbo: lists of handles with orientation flags ----
struct ShellRec {
  OdcObjectRec core;
  int num_faces;
  OdcObject* faces;
  int* orient;
};

ODC_METHOD(sh_num) { return Rec<ShellRec>(self)->num_faces; }
// A face and its flag share one index, so faces and orient must be given in the same order to
// "new".
ODC_METHOD(sh_get) {
  auto* s = Rec<ShellRec>(self);
  const bool ok = InRange(a1, s->num_faces);
  Put<OdcObject>(a2, ok ? s->faces[a1] : 0);
  Put<int>(a3, ok ? s->orient[a1] : 0);
  return ok ? self : 0;
}
ODC_METHOD(sh_free) {
  auto* s = Rec<ShellRec>(self);
  Release(s->faces);
  Release(s->orient);
  return OdcSendSuper(self, &IgesShellClassRec, "free");
}
ODC_METHOD(sh_new) {
  OdcObject h = static_cast<OdcObject>(OdcSendSuper(self, &_IgesShellClassRec, "new"));
  auto* s = Rec<ShellRec>(h);
  s->num_faces = Count(a1);
  s->faces = Copy(OdcPtrResult<OdcObject>(a2), s->num_faces);
  s->orient = Copy(OdcPtrResult<int>(a3), s->num_faces);
  return h;
}
const OdcSelEntry sh_sel[] = {{"getNumFaces", sh_num}, {"getFace", sh_get}, {"free", sh_free}};
const OdcSelEntry sh_fac[] = {{"new", sh_new}};

struct MsboRec {
  OdcObjectRec core;
  // Set once from the last argument of "new" and answered unchanged by getMaterial.
  int mat;
  int num_shells;
  OdcObject* shells;
  int* orient;
};

ODC_METHOD(ms_num) { return Rec<MsboRec>(self)->num_shells; }
ODC_METHOD(ms_get) {
  auto* m = Rec<MsboRec>(self);
  const bool ok = InRange(a1, m->num_shells);
  Put<OdcObject>(a2, ok ? m->shells[a1] : 0);
  Put<int>(a3, ok ? m->orient[a1] : 0);
  return ok ? self : 0;
}
ODC_METHOD(ms_mat) { return Rec<MsboRec>(self)->mat; }
ODC_METHOD(ms_free) {
  auto* m = Rec<MsboRec>(self);
  Release(m->shells);
  Release(m->orient);
  return OdcSendSuper(self, &IgesMsboClassRec, "free");
}
// Count bounds both copies, so shells and orient have equal length and ms_get needs one range
// test.
ODC_METHOD(ms_new) {
  OdcObject h = static_cast<OdcObject>(OdcSendSuper(self, &_IgesMsboClassRec, "new"));
  auto* m = Rec<MsboRec>(h);
  m->num_shells = Count(a1);
  m->shells = Copy(OdcPtrResult<OdcObject>(a2), m->num_shells);
  m->orient = Copy(OdcPtrResult<int>(a3), m->num_shells);
  m->mat = static_cast<int>(a4);
  return h;
}
const OdcSelEntry ms_sel[] = {{"getNumShells", ms_num},
                              {"getShell", ms_get},
                              {"getMaterial", ms_mat},
                              {"free", ms_free}};
const OdcSelEntry ms_fac[] = {{"new", ms_new}};

// ---- IgesCompCrv ----
struct CompRec {
  OdcObjectRec core;
  int num_entities;
  OdcObject* entities;
};

ODC_METHOD(cc_num) { return Rec<CompRec>(self)->num_entities; }
// The handle itself is the result, so 0 stands both for an index out of range and for an entity
// stored without an object.
ODC_METHOD(cc_get) {
  auto* c = Rec<CompRec>(self);
  return InRange(a1, c->num_entities) ? c->entities[a1] : 0;
}
ODC_METHOD(cc_free) {
  Release(Rec<CompRec>(self)->entities);
  return OdcSendSuper(self, &IgesCompCrvClassRec, "free");
}
ODC_METHOD(cc_new) {
  OdcObject h = static_cast<OdcObject>(OdcSendSuper(self, &_IgesCompCrvClassRec, "new"));
  auto* c = Rec<CompRec>(h);
  c->num_entities = Count(a1);
  c->entities = Copy(OdcPtrResult<OdcObject>(a2), c->num_entities);
  return h;
}
const OdcSelEntry cc_sel[] = {
    {"getNumEntities", cc_num}, {"getEntity", cc_get}, {"free", cc_free}};
const OdcSelEntry cc_fac[] = {{"new", cc_new}};

// ---- IgesCrvOnParamSurf ----
struct CosRec {
  OdcObjectRec core;
  int create_type;
  // Handles held directly, with no array to release; that is why this class has no "free" of its
  // own and the message reaches the superclass.
  OdcObject surface, param_curve, curve;
  int pref_rep;
};

// There is no index to fail, so the receiver is always answered; handles that were 0 in "new" come
// out as 0.
ODC_METHOD(cs_get) {
  auto* c = Rec<CosRec>(self);
  Put<OdcObject>(a1, c->surface);
  Put<OdcObject>(a2, c->param_curve);
  Put<OdcObject>(a3, c->curve);
  Put<int>(a4, c->create_type);
  Put<int>(a5, c->pref_rep);
  return self;
}
ODC_METHOD(cs_new) {
  OdcObject h = static_cast<OdcObject>(OdcSendSuper(self, &_IgesCrvOnParamSurfClassRec, "new"));
  auto* c = Rec<CosRec>(h);
  c->surface = static_cast<OdcObject>(a1);
  c->param_curve = static_cast<OdcObject>(a2);
  c->curve = static_cast<OdcObject>(a3);
  c->create_type = static_cast<int>(a4);
  c->pref_rep = static_cast<int>(a5);
  return h;
}
const OdcSelEntry cs_sel[] = {{"getCurve", cs_get}};
const OdcSelEntry cs_fac[] = {{"new", cs_new}};

// ---- IgesTrimParamSurf ----
struct TrimRec {
  OdcObjectRec core;
  // An index, not an object handle, unlike the surface members of FaceRec and CosRec.
  int surface;
  int num_bounds;
  OdcObject* bounds;
};

ODC_METHOD(tr_num) { return Rec<TrimRec>(self)->num_bounds; }
ODC_METHOD(tr_get) {
  auto* t = Rec<TrimRec>(self);
  return InRange(a1, t->num_bounds) ? t->bounds[a1] : 0;
}
ODC_METHOD(tr_free) {
  Release(Rec<TrimRec>(self)->bounds);
  return OdcSendSuper(self, &IgesTrimParamSurfClassRec, "free");
}
// The surface index comes first here, so the count is a2 and the array a3, one place later than in
// the other list holders.
ODC_METHOD(tr_new) {
  OdcObject h = static_cast<OdcObject>(OdcSendSuper(self, &_IgesTrimParamSurfClassRec, "new"));
  auto* t = Rec<TrimRec>(h);
  t->surface = static_cast<int>(a1);
  t->num_bounds = Count(a2);
  t->bounds = Copy(OdcPtrResult<OdcObject>(a3), t->num_bounds);
  return h;
}
const OdcSelEntry tr_sel[] = {{"getNumBounds", tr_num}, {"getBound", tr_get}, {"free", tr_free}};
const OdcSelEntry tr_fac[] = {{"new", tr_new}};

// ---- IgesTopology ----
struct TopRec {
  OdcObjectRec core;
  int num_objects;
  // Capacity of obj_list in elements; num_objects never passes it, because tp_add grows the list
  // before storing.
  int num_allocated;
  OdcObject* obj_list;
};

// Adds room for 100 more when the list is full: the 101st object raises the capacity from 100 to
// 200 and gets index 100. The list may move when it grows, so its address must not be kept across
// an add. Duplicates are not looked for, and a handle of 0 takes a slot too.
ODC_METHOD(tp_add) {
  auto* t = Rec<TopRec>(self);
  if (t->num_objects == t->num_allocated) {
    t->num_allocated += 100;
    t->obj_list = static_cast<OdcObject*>(utl_realloc(
        t->obj_list, static_cast<unsigned>(t->num_allocated * sizeof(OdcObject))));
  }
  t->obj_list[t->num_objects++] = static_cast<OdcObject>(a1);
  return t->num_objects - 1;
}
ODC_METHOD(tp_num) { return Rec<TopRec>(self)->num_objects; }
ODC_METHOD(tp_get) {
  auto* t = Rec<TopRec>(self);
  return InRange(a1, t->num_objects) ? t->obj_list[a1] : 0;
}
// Releases the list alone; the holders in it stay alive and must be freed separately by whoever
// needs them gone.
ODC_METHOD(tp_free) {
  Release(Rec<TopRec>(self)->obj_list);
  return OdcSendSuper(self, &IgesTopologyClassRec, "free");
}
// Sets no num_objects, so the count has to come as 0 from the superclass's "new" for the first
// object to get index 0.
ODC_METHOD(tp_new) {
  OdcObject h = static_cast<OdcObject>(OdcSendSuper(self, &_IgesTopologyClassRec, "new"));
  auto* t = Rec<TopRec>(h);
  t->num_allocated = 100;
  t->obj_list = Copy<OdcObject>(nullptr, 100);
  return h;
}
const OdcSelEntry tp_sel[] = {{"addObject", tp_add},
                              {"getNumberOfObjects", tp_num},
                              {"getObject", tp_get},
                              {"free", tp_free}};
const OdcSelEntry tp_fac[] = {{"new", tp_new}};

}  // namespace

// Defines both records and the public class pointer. The factory record takes the fac table and
// the size of a bare object header; the instance record points to the factory record, derives from
// OdcObject and takes sizeof(Rec), which must match the type used in the methods. std::size needs
// the tables as real arrays, so their entry counts follow the tables by themselves.
#define IGES_HOLDER_CLASS(Name, Rec, sel, fac)                                                 \
  OdcClassRec _##Name##ClassRec = {&_OdcObjectClassRec, &_OdcObjectClassRec, #Name " Factory", \
                                   sizeof(OdcObjectRec), fac, unsigned(std::size(fac)), 0, 0,  \
                                   nullptr};                                                   \
  OdcClassRec Name##ClassRec = {&_##Name##ClassRec, &OdcObjectClassRec, #Name, sizeof(Rec),    \
                                sel, unsigned(std::size(sel)), 0, 0, nullptr};                 \
  OdcClassRec* Name##Class = &Name##ClassRec;

// These stand outside the unnamed namespace because the records are declared extern above and the
// pointers in the header. The first line defines _SurfRevClassRec, SurfRevClassRec and
// SurfRevClass.
IGES_HOLDER_CLASS(SurfRev, SurfRevRec, sr_sel, sr_fac)
IGES_HOLDER_CLASS(IgesVertex, VertexRec, vx_sel, vx_fac)
IGES_HOLDER_CLASS(IgesEdge, EdgeRec, ed_sel, ed_fac)
IGES_HOLDER_CLASS(IgesLoop, LoopRec, lp_sel, lp_fac)
IGES_HOLDER_CLASS(IgesFace, FaceRec, fc_sel, fc_fac)
IGES_HOLDER_CLASS(IgesShell, ShellRec, sh_sel, sh_fac)
IGES_HOLDER_CLASS(IgesMsbo, MsboRec, ms_sel, ms_fac)
IGES_HOLDER_CLASS(IgesCompCrv, CompRec, cc_sel, cc_fac)
IGES_HOLDER_CLASS(IgesCrvOnParamSurf, CosRec, cs_sel, cs_fac)
IGES_HOLDER_CLASS(IgesTrimParamSurf, TrimRec, tr_sel, tr_fac)
IGES_HOLDER_CLASS(IgesTopology, TopRec, tp_sel, tp_fac)

int IgesIsKind(OdcObject obj, OdcClassRec* c) {
  // The tests run from left to right, so a zero handle or one without an address gives 0 and is
  // never sent a message. Any non-zero answer becomes 1.
  return obj && OdcObjectAddress(obj) && OdcSendMsg(obj, "isKindOf", OdcPtrArg(c)) ? 1 : 0;
}
