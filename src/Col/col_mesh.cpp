// The collectors of mesh entities, always picked at the mesh level: one
// mesh vertex (Hit1MshVertex), two (Hit2MshVertex), and a mesh face with a
// vertex on it (HitMshFaceVertex).
#include "Col/col_mesh.h"

#include <cstddef>

#include "Col/col_face.h"
#include "Col/col_picks.h"
#include "Col/col_work.h"
#include "Gsw/gsw_hilite.h"
#include "Pos/pos_points.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mem.h"

// The vertex pointer is nested, so its offset is that of mshvertex in the record plus that of
// vertex inside VtxPnt. Moving the face or vertex pointer in one of the two types without the
// other stops the build here.
static_assert(offsetof(gblMshFaceVertex, mshface) == offsetof(posFaceVertex, face) &&
                  offsetof(gblMshFaceVertex, mshvertex) + offsetof(VtxPnt, vertex) ==
                      offsetof(posFaceVertex, vt),
              "the face and vertex words are where the post-processing reads them");

// Finds which form of the vertex lies on the face: the vertex itself, else its mate, else the
// first of its branch mates that does. Returns 1 with that vertex in *result, or 0 with *result
// null, also when either input is null. ContinFunc3 relies on this to accept a hit on a vertex
// whose mate, not itself, belongs to the chosen face.
int VtOrMateOnFace(Vertex* vertex, Face* face, Vertex** result) {
  // red_i_vf needs somewhere to put the uses it finds; here just its yes or no counts.
  Vertexuse* vu = nullptr;
  Edgeuse* eu = nullptr;
  Loopuse* lu = nullptr;
  Faceuse* fu = nullptr;
  *result = nullptr;
  if (!vertex || !face) return 0;
  if (red_i_vf(vertex, face, &vu, &eu, &lu, &fu)) {
    *result = vertex;
    return 1;
  }
  // A vertex with a mate is settled here: when the mate is not on the face either, the branch
  // mates are not tried.
  if (sas_VtHasMate(vertex)) {
    Vertex* mate = sas_GetMateVt(vertex);
    if (mate && red_i_vf(mate, face, &vu, &eu, &lu, &fu)) *result = mate;
    return *result != nullptr;
  }
  if (sas_VtHasBranchMate(vertex)) {
    int n = 0;
    Vertex** list = nullptr;
    sas_VtGetBranchMates(vertex, nullptr, &n, &list);
    // The loop stops at the first branch mate on the face, so the order of the list decides when
    // several would do.
    for (int k = 0; k < n && !*result; k++)
      if (list[k] && red_i_vf(list[k], face, &vu, &eu, &lu, &fu)) *result = list[k];
    // The list is this function's to free; the vertices in it are not.
    utl_free(list);
  }
  return *result != nullptr;
}

namespace {

int HitMeshVertex(TdgPickVector* pick, VtxPnt* out) {
  Pick_pnt ray = ColPickRay(pick);
  return gbl_hit_vertex(MSH, &ray, out);
}

void OffEcho(void*, void** echo_data) { ColEchoOff(echo_data); }

// ---------------------------------------------------------------------------
// One mesh vertex. The state only remembers the closure and the vertex
// record it made.

struct ColHit1MshData {
  ColClosure* client_contin;
  ColObj self;
  VtxPnt* result;
};

// A miss arms the same step again with the state unchanged, so the user can retry without limit.
// The hand-over comes last because the receiver may release the collector, after which s must not
// be touched.
void ContinFunc1(TdgPickVector* pick, void* data) {
  auto* s = static_cast<ColHit1MshData*>(data);
  VtxPnt hit{};
  if (!HitMeshVertex(pick, &hit)) {
    ColMessage("Hit a vertex on the screen.  Try again or Quit");
    ColArmPick(ContinFunc1, s);
    return;
  }
  ColHandOverCopy(s->client_contin, &s->result, hit, s->self);
}

void Setup1(ColContinFunc, ColClosure* closure, void** arg_data, ColObj instance) {
  auto* s = new ColHit1MshData{closure, instance, nullptr};
  *arg_data = s;
  ColArmPick(ContinFunc1, s);
}

void DrawVertex(void* argument) { gsw_hilite_vts(1, &static_cast<VtxPnt*>(argument)->vertex); }

void Echo1(void* argument, void** echo_data) {
  if (argument) ColEchoShow(echo_data, DrawVertex, argument);
}

// The pick is dropped only when it is armed for this very state, so one that another collector has
// armed stays. It must go before the delete, or a later pick would be delivered to freed memory.
void Destroy1(void*, void* arg_data) {
  auto* s = static_cast<ColHit1MshData*>(arg_data);
  if (!s) return;
  if (ColPickArmedFor(s)) ColDisarmPick();
  utl_free(s->result);
  delete s;
}

// Frees the state exactly as Destroy1 does, so the same arg_data must not reach either function
// again. The return is 0 because this collector has no working segment to take down.
int Disarm1(void* argument, void* arg_data) {
  Destroy1(argument, arg_data);
  return 0;
}

// Disarm and destroy of a collector with a working segment: the pick, the
// segment (1 when it was shown), the result it made and the state go.
template <class S>
int Release(void*, void* arg_data) {
  auto* s = static_cast<S*>(arg_data);
  if (!s) return 0;
  if (ColPickArmedFor(s)) ColDisarmPick();
  // Kept in a local because the state holding the segment is deleted before the return.
  const int had = ColSegRemove(&s->segment);
  // The result comes from utl_malloc and the state from new, hence the two ways of freeing.
  utl_free(s->result);
  delete s;
  return had;
}

template <class S>
void Destroy(void* argument, void* arg_data) {
  Release<S>(argument, arg_data);
}

// ---------------------------------------------------------------------------
// Two mesh vertices, in pick order (the same one may come twice).

struct ColHit2VtxData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  int n_colpts;
  // Holds the first vertex alone; the second stays in a local of ContinFunc2 until both are copied
  // into result.
  VtxPnt pts[1];
  TdgSegment segment;
  ColObj self;
  VtxPnt* result;
};

void DrawFirst(void* data) {
  auto* s = static_cast<ColHit2VtxData*>(data);
  gsw_hilite_vts(1, &s->pts[0].vertex);
}

void ContinFunc2(TdgPickVector* pick, void* data);

// First step of two. Which step comes next is decided by the function armed: a miss arms this one
// again, a hit shows the vertex and arms ContinFunc2.
void IntContin2(TdgPickVector* pick, void* data) {
  auto* s = static_cast<ColHit2VtxData*>(data);
  if (!HitMeshVertex(pick, &s->pts[0])) {
    ColMessage("Hit a vertex on the screen.  Try again or quit");
    ColArmPick(IntContin2, s);
    return;
  }
  s->n_colpts = 1;
  ColSegRebuild(&s->segment, DrawFirst, s);
  ColArmPick(ContinFunc2, s);
}

// A miss here keeps the first vertex and its highlight, and just the second is asked for again.
void ContinFunc2(TdgPickVector* pick, void* data) {
  auto* s = static_cast<ColHit2VtxData*>(data);
  VtxPnt second{};
  if (!HitMeshVertex(pick, &second)) {
    ColMessage("Hit the last point on a vertex on the screen.  Try again or quit");
    ColArmPick(ContinFunc2, s);
    return;
  }
  ColSegRemove(&s->segment);
  // One block of two records, first pick at [0], second at [1]. Nothing compares them: hitting A
  // then B gives {A, B}, hitting A twice gives {A, A}.
  s->result = static_cast<VtxPnt*>(utl_malloc(2 * sizeof(VtxPnt)));
  s->result[0] = s->pts[0];
  s->result[1] = second;
  ColHandOver(s->client_contin, s->result, s->self);
}

void Setup2(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj instance) {
  auto* s = new ColHit2VtxData{col_contin, closure, 0, {VtxPnt{}}, nullptr, instance, nullptr};
  *arg_data = s;
  ColArmPick(IntContin2, s);
}

// Expects the two-record block made by ContinFunc2. The vertex pointers sit in separate records,
// not side by side in one array, so each is highlighted by its own call.
void DrawTwo(void* argument) {
  auto* v = static_cast<VtxPnt*>(argument);
  gsw_hilite_vts(1, &v[0].vertex);
  gsw_hilite_vts(1, &v[1].vertex);
}

void Echo2(void* argument, void** echo_data) {
  if (argument) ColEchoShow(echo_data, DrawTwo, argument);
}


// ---------------------------------------------------------------------------
// A mesh face, then a mesh vertex on it (or a mate of it on it).

struct ColMshFaceVertexData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  // The entry of the chosen face; its face member is what the highlight, the vertex test and the
  // result use.
  Map_pnt pt0;
  TdgSegment segment;
  ColObj self;
  gblMshFaceVertex* result;
};

void DrawFace(void* data) {
  gsw_hilite_face(static_cast<ColMshFaceVertexData*>(data)->pt0.face);
}

void ContinFunc3(TdgPickVector* pick, void* data);

// The hit goes to a local first, so pt0 is set only once a face has really been chosen.
void IntContin3(TdgPickVector* pick, void* data) {
  auto* s = static_cast<ColMshFaceVertexData*>(data);
  Map_pnt hit{};
  if (!ColFacePick(MSH, pick, &hit)) {
    ColMessage("A face was not found at this location. Try again or Quit");
    ColMessage("Specify a face of mesh model.");
    ColArmPick(IntContin3, s);
    return;
  }
  s->pt0 = hit;
  ColSegRebuild(&s->segment, DrawFace, s);
  ColMessage("Hit a vertex on the highlighted face.");
  ColArmPick(ContinFunc3, s);
}

// Accepts the pick when it meets some mesh face, hits a mesh vertex, and that vertex or a mate
// lies on the face chosen before. The face met by this second pick need not be the chosen one and
// does not replace it.
void ContinFunc3(TdgPickVector* pick, void* data) {
  auto* s = static_cast<ColMshFaceVertexData*>(data);
  ColDisarmPick();
  Map_pnt face_hit{};
  VtxPnt vt{};
  Vertex* on_face = nullptr;
  // The order matters: vt.vertex is read only after HitMeshVertex has filled vt.
  if (ColFacePick(MSH, pick, &face_hit) && HitMeshVertex(pick, &vt) &&
      VtOrMateOnFace(vt.vertex, s->pt0.face, &on_face)) {
    ColSegRemove(&s->segment);
    s->result = static_cast<gblMshFaceVertex*>(utl_malloc(sizeof(gblMshFaceVertex)));
    s->result->mshface = s->pt0.face;
    s->result->mshvertex = vt;
    // The vertex stored is the one on the chosen face. If the user hits V and its mate M is on the
    // face, the record keeps the rest of V's hit but names M.
    s->result->mshvertex.vertex = on_face;
    ColHandOver(s->client_contin, s->result, s->self);
    return;
  }
  // The chosen face stays chosen and highlighted, so the next pick is again for a vertex on it.
  ColSegRebuild(&s->segment, DrawFace, s);
  ColMessage("Rubout and try again or Quit");
  ColArmPick(ContinFunc3, s);
}

void Setup3(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj instance) {
  auto* s = new ColMshFaceVertexData{col_contin, closure, Map_pnt{}, nullptr, instance, nullptr};
  *arg_data = s;
  ColArmPick(IntContin3, s);
}

void DrawFaceVertex(void* argument) {
  auto* fv = static_cast<gblMshFaceVertex*>(argument);
  gsw_hilite_face(fv->mshface);
  gsw_hilite_vts(1, &fv->mshvertex.vertex);
}

void Echo3(void* argument, void** echo_data) {
  if (argument) ColEchoShow(echo_data, DrawFaceVertex, argument);
}


// Fills in what the three collectors have in common, OffEcho among it, since each echo is kept in
// echo_data and removed the same way.
ColObjRec Make(const char* prompt, const char* name, const char* help, ColEcho echo,
               ColSetupFunc setup, ColDisarm disarm, ColDestroy destroy) {
  return ColTemplate(prompt, name, help, setup, nullptr, disarm, destroy, echo, OffEcho);
}

}  // namespace

// Delivers a single VtxPnt, which Echo1 highlights.
ColObjRec Hit1MshVertex = Make(
    "Specify a vertex of mesh model", "Mesh Vertex Collector",
    "The Mesh Vertex collector allows you to enter an arbitrary point which \ncorresponds to "
    "a vertex of the mesh model.  Adjust (rotate, translate, \nand use clipping planes) the "
    "object view on the screen so that the target \nvertex is visible.  Then, just hit that "
    "point on the screen.\n",
    Echo1, Setup1, Disarm1, Destroy1);

ColObjRec Hit2MshVertex = Make(
    "Specify 2 vertices on the screen", "2 Vertex (MSH) Collector",
    "The 2 Vertex collector allows you to enter 2 points which correspond\nto vertices on the "
    "mesh model.  Adjust (rotate, translate, and use \nclipping planes) the object view on "
    "the screen so that the target vertices\nare visible.  Then, hit the points on the "
    "screen.\n",
    Echo2, Setup2, Release<ColHit2VtxData>, Destroy<ColHit2VtxData>);

// Delivers a gblMshFaceVertex, whose vertex may be a mate of the one hit.
ColObjRec HitMshFaceVertex = Make(
    "Specify a face of mesh model. Then select a vertex on the face.",
    "A Mesh Face Vertex Collector",
    "The Mesh Face & Vertex Collector allows you to select a mesh face \nand a mesh vertex on "
    "that face.  Adjust (rotate, translate, and use \nclipping planes) the object view on the "
    "screen so that the target \nface is visible. ",
    Echo3, Setup3, Release<ColMshFaceVertexData>, Destroy<ColMshFaceVertexData>);
