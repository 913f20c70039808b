// The collectors that point at an existing crack: a crack front edge and
// one of its vertices (HitCrkEdgeVt), a crack edge (HitCrkEdge), a front
// edge and a path on the crack surface (TdRegLine), and the edges and
// faces of a shell crack (NclShellCrk).
#include <algorithm>
#include <cstdint>

#include "Col/col_face.h"
#include "Col/col_picks.h"
#include "Col/col_work.h"
#include "CrkObj/crk_shell.h"  // ShellCrkDsc
#include "Gbl/gbl_autoprop.h"  // CrkObjEdgeDsc
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_crkpage.h"
#include "Gbl/gbl_map.h"
#include "Gsw/gsw_hilite.h"
#include "Gsw/gsw_prim.h"
#include "Red/red_ops.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mem.h"

namespace {

// Gives 1 only when the hit test succeeds and also fills in an edge, so callers can use out->edge
// without a null test of their own. The pick is turned into a ray first because gbl_hit_edge takes
// a Pick_pnt.
int HitEdgeAt(int level, const TdgPickVector* pick, EdgPnt* out) {
  Pick_pnt ray = ColPickRay(pick);
  return gbl_hit_edge(level, &ray, out) && out->edge;
}

// ---------------------------------------------------------------------------
// HitCrkEdgeVt and HitCrkEdge

struct HitCrkEdgeData {
  // Run by the last pick step once the fields below are filled. It builds the result, while
  // client_contin is what receives it.
  ColContinFunc contin_func;
  ColClosure* client_contin;
  OdcObject crk_obj;
  Edge* frt_edge;
  // May be null in the result of the edge collector: the echo tests it before highlighting. With
  // HitCrkEdgeVt the vertex picked second replaces the one found along with the edge.
  Vertex* frt_tip;
  TdgSegment segment;
  CrkObjEdgeDsc* result;  // made at delivery, freed by Destroy
};

// The working segment: the edge, and the vertex when given.
void ShowEdge(HitCrkEdgeData* st, Vertex* v) {
  if (!ColSegOpen(&st->segment)) return;
  gsw_hilite_edges(1, &st->frt_edge);
  if (v) gsw_hilite_vts(1, &v);
  ColSegShow(st->segment);
}

// The zeroed memory matters: a null result and a null frt_edge are what EdgeContinFunc tests to
// tell whether there is something to deliver, and a null segment means nothing is shown yet.
HitCrkEdgeData* NewEdgeData(ColContinFunc contin, ColClosure* closure) {
  auto* st = static_cast<HitCrkEdgeData*>(utl_calloc(1, sizeof(HitCrkEdgeData)));
  st->contin_func = contin;
  st->client_contin = closure;
  return st;
}

// The picked edge: 1 when it is a crack edge (crack, edge and tip kept).
// The working segment shows it while it is asked about.
int CrackEdgePicked(HitCrkEdgeData* st, const TdgPickVector* pick) {
  ColSegRemove(&st->segment);
  EdgPnt hit{};
  if (!HitEdgeAt(ColCurrentLevel(), pick, &hit)) return 0;
  // Stored before the edge is known to be a crack edge, because ShowEdge draws from the state.
  st->frt_edge = hit.edge;
  ShowEdge(st, nullptr);
  OdcObject crk = 0;
  Vertex* tip = nullptr;
  if (!gbl_crk_hitedge(hit.edge, &crk, &tip)) {
    ColSegRemove(&st->segment);
    // Clears the rejected edge again, so that EdgeContinFunc would refuse to deliver it.
    st->frt_edge = nullptr;
    return 0;
  }
  st->crk_obj = crk;
  st->frt_tip = tip;
  return 1;
}

// Delivers at most once: with a result already made, or with no edge chosen, it returns without
// doing anything. The result is stored in the state before the hand-over, so a second call stops
// at that test and the later tear-down can find the descriptor.
void EdgeContinFunc(void* arg_data) {
  HitCrkEdgeData* st = static_cast<HitCrkEdgeData*>(arg_data);
  if (!st || st->result || !st->frt_edge) return;
  ColDisarmPickOf(st);
  ColSegRemove(&st->segment);
  st->result = static_cast<CrkObjEdgeDsc*>(utl_calloc(1, sizeof(CrkObjEdgeDsc)));
  *st->result = CrkObjEdgeDsc{st->crk_obj, st->frt_edge, st->frt_tip};
  ColHandOver(st->client_contin, st->result);
}

// The tear-down of a state with a working segment and a plain result:
// 1 when the segment was shown.
template <class State>
int FreeState(void* arg_data) {
  State* st = static_cast<State*>(arg_data);
  if (!st) return 0;
  ColDisarmPickOf(st);
  const int had = ColSegRemove(&st->segment);
  ColFree(st->result);
  ColFree(st);
  return had;
}

int EdgeDisarm(void*, void* arg_data) { return FreeState<HitCrkEdgeData>(arg_data); }

void EdgeDestroy(void* argument, void* arg_data) { EdgeDisarm(argument, arg_data); }

void EdgeEchoDraw(void* argument) {
  CrkObjEdgeDsc* r = static_cast<CrkObjEdgeDsc*>(argument);
  gsw_hilite_edges(1, &r->frt_edge);
  if (r->frt_tip) gsw_hilite_vts(1, &r->frt_tip);
}

void EdgeEcho(void* argument, void** echo_data) {
  if (argument) ColEchoShow(echo_data, EdgeEchoDraw, argument);
}

// Needs nothing but the echo data, so all four collectors of the file share it.
void EdgeOffEcho(void*, void** echo_data) { ColEchoOff(echo_data); }

namespace edgevt {

void IntContin1(TdgPickVector* pick, void* data);

// Second step, armed only once frt_edge holds a crack edge. The vertex must pass gbl_crk_hitvt
// together with that edge; a vertex hit elsewhere counts as a miss. After a miss the edge stays
// chosen and only the vertex is asked for again.
void IntContin2(TdgPickVector* pick, void* data) {
  HitCrkEdgeData* st = static_cast<HitCrkEdgeData*>(data);
  Pick_pnt ray = ColPickRay(pick);
  VtxPnt hit{};
  // The segment comes down before the hit test, and both outcomes draw it anew: with the vertex
  // when it is accepted, with the edge alone when it is not.
  ColSegRemove(&st->segment);
  if (gbl_hit_vertex(ColCurrentLevel(), &ray, &hit) && hit.vertex &&
      gbl_crk_hitvt(st->frt_edge, hit.vertex)) {
    st->frt_tip = hit.vertex;
    ShowEdge(st, hit.vertex);
    st->contin_func(st);
    return;
  }
  ShowEdge(st, nullptr);
  ColMessage("Hit a crack tip vertex.  Try again or Quit");
  ColArmPick(IntContin2, st);
}

// A miss arms this same step again, while a hit passes control to IntContin2. The tip that
// CrackEdgePicked stored is not delivered as it stands, because the user still has to name the
// vertex.
void IntContin1(TdgPickVector* pick, void* data) {
  HitCrkEdgeData* st = static_cast<HitCrkEdgeData*>(data);
  if (CrackEdgePicked(st, pick)) {
    ColMessage("Hit a crack 'tip' vertex on the edge.");
    ColArmPick(IntContin2, st);
    return;
  }
  ColMessage("Hit a crack edge on the screen.  Try again or Quit");
  ColArmPick(IntContin1, st);
}

void SetupFunc(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj) {
  HitCrkEdgeData* st = NewEdgeData(col_contin, closure);
  *arg_data = st;
  ColArmPick(IntContin1, st);
}

}  // namespace edgevt

namespace edge {

// One pick is enough here: the tip found with the edge is kept, and the continuation delivers at
// once. The state is not used after that call.
void IntContin1(TdgPickVector* pick, void* data) {
  HitCrkEdgeData* st = static_cast<HitCrkEdgeData*>(data);
  if (CrackEdgePicked(st, pick)) {
    st->contin_func(st);
    return;
  }
  ColMessage("Hit a crack edge on the screen.  Try again or Quit");
  ColArmPick(IntContin1, st);
}

// With exactly one crack front in the model that front is taken at once.
int IntContin0(HitCrkEdgeData* st) {
  OdcObject crk = 0;
  Edge* e = nullptr;
  Vertex* tip = nullptr;
  if (!gbl_crk_crkobj(&crk, &e, &tip)) return 0;
  st->crk_obj = crk;
  st->frt_edge = e;
  st->frt_tip = tip;
  collector_status = 0;
  return 1;
}

void SetupFunc(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj) {
  HitCrkEdgeData* st = NewEdgeData(col_contin, closure);
  *arg_data = st;
  // Starts at 0, so the shortcut is taken only if the count is really reported as 1. With 0, 2 or
  // more fronts the user has to pick.
  int fronts = 0;
  gbl_num_crack_fronts(&fronts);
  if (fronts == 1) {
    // On success no pick is armed, and setup ends with collector_status at 0. If the lookup fails,
    // the collector falls back to picking like any other case.
    if (IntContin0(st)) return;
    ColMessage("Hit a crack edge on the screen.");
  }
  ColArmPick(IntContin1, st);
}

}  // namespace edge

// ---------------------------------------------------------------------------
// TdRegLine

struct ColRegLineData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  TdgSegment segment;
  TdgPickVector vec[3];  // the front-edge pick, the path start, the path end
  // An array of three picks in the order of vec, allocated at the last pick and freed by
  // FreeState.
  TdgPickVector* result;
};

namespace regline {

void IntContin1(TdgPickVector* pick, void* data);

// Last step: any pick is accepted as the path end, without a hit test. It delivers straight to the
// client instead of going through contin_func, as the template of this collector names no
// continuation.
void ColContin(TdgPickVector* pick, void* data) {
  ColRegLineData* st = static_cast<ColRegLineData*>(data);
  ColSegRemove(&st->segment);
  st->vec[2] = *pick;
  st->result = static_cast<TdgPickVector*>(utl_malloc(3 * sizeof(TdgPickVector)));
  // Copies all three picks, so the delivered array does not point into the state.
  std::copy(st->vec, st->vec + 3, st->result);
  ColHandOver(st->client_contin, st->result);
}

// The path may start only on a face whose code is something other than fNot. A miss leaves vec[0]
// and the highlighted front edge as they are and asks for the start again.
void IntContin1(TdgPickVector* pick, void* data) {
  ColRegLineData* st = static_cast<ColRegLineData*>(data);
  Map_pnt hit{};
  if (ColFacePick(GEO, pick, &hit) && hit.face && sas_GetDCface(hit.face) != fNot) {
    st->vec[1] = *pick;
    ColMessage("Pick end of path");
    ColArmPick(ColContin, st);
    return;
  }
  ColMessage("Start path on crack surface near origin");
  ColArmPick(IntContin1, st);
}

// Both hit tests of this collector use GEO, whatever level is current. The edge must also carry
// the code eFrntBdry; other edges are treated as a miss and this step is armed again.
void IntContin0(TdgPickVector* pick, void* data) {
  ColRegLineData* st = static_cast<ColRegLineData*>(data);
  EdgPnt hit{};
  if (HitEdgeAt(GEO, pick, &hit) && sas_GetDCedge(hit.edge) == eFrntBdry) {
    st->vec[0] = *pick;
    // Marks the hit point and the edge. The segment stays up through the choice of the path start,
    // repeated misses included, until ColContin removes it.
    if (ColSegOpen(&st->segment)) {
      const float at[3] = {hit.x, hit.y, hit.z};
      gsw_HilightPts(ColContext(), 1, at);
      gsw_hilite_edges(1, &hit.edge);
      ColSegShow(st->segment);
    }
    ColMessage("Pick start and end point of path");
    ColArmPick(IntContin1, st);
    return;
  }
  ColMessage("Hit a crack front edge first");
  ColArmPick(IntContin0, st);
}

void SetupFunc(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj) {
  auto* st = static_cast<ColRegLineData*>(utl_calloc(1, sizeof(ColRegLineData)));
  st->contin_func = col_contin;
  st->client_contin = closure;
  *arg_data = st;
  ColArmPick(IntContin0, st);
}

int Disarm(void*, void* arg_data) { return FreeState<ColRegLineData>(arg_data); }

void Destroy(void* argument, void* arg_data) { Disarm(argument, arg_data); }

// Draws three sides of the quadrilateral spanned by the start and end picks; the front-edge pick
// v[0] is not drawn.
void EchoDraw(void* argument) {
  const TdgPickVector* v = static_cast<const TdgPickVector*>(argument);
  // Corners run start p0, start p1, end p1, end p0, three floats each. Line i joins corner i to
  // corner i + 1: for i = 1 it goes from quad[3] to quad[6], that is from start p1 to end p1. The
  // side between the two p0 points stays open.
  const float quad[12] = {v[1].p0.x, v[1].p0.y, v[1].p0.z, v[1].p1.x, v[1].p1.y, v[1].p1.z,
                          v[2].p1.x, v[2].p1.y, v[2].p1.z, v[2].p0.x, v[2].p0.y, v[2].p0.z};
  const float green[3] = {0, 1, 0};
  for (int i = 0; i < 3; ++i) gsw_DisplayLine(quad + 3 * i, quad + 3 * i + 3, green);
}

void Echo(void* argument, void** echo_data) {
  if (argument) ColEchoShow(echo_data, EchoDraw, argument);
}

}  // namespace regline

// ---------------------------------------------------------------------------
// NclShellCrk

struct ColShellCrkNclData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  // Room in edges, counted in pointers; it starts at 20 and grows by 20. n_falloc does the same
  // for faces.
  int n_ealloc;
  int n_edges;
  Edge** edges;
  int n_faces;
  int n_falloc;
  Face** faces;
  // The two ends are set from the edge list when edge collection finishes, and cleared when
  // collection starts over. Either may be null, so drawing code tests each one.
  Vertex* v_begin;
  Vertex* v_end;
  TdgSegment segment;
  void* finish_data;
  void* unselect_data;
  // Tells UnSelectContin which list to shorten and which pick step to arm, and tells Redraw
  // whether the ends are to be shown.
  int face_step;  // the faces are being collected
  ShellCrkDsc* result;
};

namespace shell {

const char* const kEdgesLine = "Hit FINISH when all the crack edges are collected.";
const char* const kFacesLine = "Hit FINISH when all the faces are collected.";

// The steps form a loop. IntContin0 collects edges until FINISH calls IntContin1, which either
// delivers through ContinFunc or moves on to the faces in IntContin2. There FINISH calls
// ContinFunc, which goes back to the edge stage if the check fails.
void IntContin0(TdgPickVector* pick, void* data);
void IntContin1(void* data);
void IntContin2(TdgPickVector* pick, void* data);
void UnSelectContin(void* data);
void ContinFunc(void* arg_data);

// Draws the whole collection from the lists, so the caller changes the lists first and then calls
// this.
void Redraw(ColShellCrkNclData* st) {
  if (!ColSegOpen(&st->segment)) return;
  if (st->n_faces > 0) gsw_hilite_faces(st->n_faces, st->faces);
  if (st->n_edges > 0) gsw_hilite_edges(st->n_edges, st->edges);
  Vertex* ends[2] = {st->v_begin, st->v_end};
  // The ends are worked out only after the edges are finished, so they are left out during edge
  // collection.
  if (st->face_step)
    for (Vertex* v : ends)
      if (v) gsw_hilite_vts(1, &v);
  ColSegShow(st->segment);
}

void RemoveButtons(ColShellCrkNclData* st) {
  ColCancelButton(&st->finish_data);
  ColCancelButton(&st->unselect_data);
}

// Edge collection (again) from the start of its stage: FINISH and UnSelect
// made, the edge step armed.
void EdgeStage(ColShellCrkNclData* st) {
  st->face_step = 0;
  ColSetupFinish(IntContin1, st, &st->finish_data);
  ColSetupUnSelect(UnSelectContin, st, &st->unselect_data);
  ColArmPick(IntContin0, st);
}

void IntContin0(TdgPickVector* pick, void* data) {
  ColShellCrkNclData* st = static_cast<ColShellCrkNclData*>(data);
  // Room is made before the hit test, so the append below always has a free slot. With 20 edges
  // held, the next pick raises n_ealloc to 40, even if that pick misses.
  if (st->n_edges == st->n_ealloc) {
    st->n_ealloc += 20;
    st->edges = static_cast<Edge**>(utl_realloc(st->edges, unsigned(st->n_ealloc) * sizeof(Edge*)));
  }
  EdgPnt hit{};
  if (!HitEdgeAt(ColCurrentLevel(), pick, &hit)) {
    ColMessage("An edge was not found at this location.  Try again or Quit");
    ColMessage(kEdgesLine);
  } else if (std::find(st->edges, st->edges + st->n_edges, hit.edge) != st->edges + st->n_edges) {
    ColMessage("This edge was already selected.  Try again or Quit");
    ColMessage(kEdgesLine);
  } else {
    st->edges[st->n_edges++] = hit.edge;
    Redraw(st);
  }
  ColArmPick(IntContin0, st);
}

// Serves both stages and takes back the latest entry by lowering the count; the array keeps its
// room. With an empty list nothing is removed, but the pick is still armed again because it was
// disarmed on entry.
void UnSelectContin(void* data) {
  ColShellCrkNclData* st = static_cast<ColShellCrkNclData*>(data);
  ColDisarmPickOf(st);
  ColSegRemove(&st->segment);
  if (st->face_step) {
    if (st->n_faces > 0) {
      --st->n_faces;
      ColMessage("Previously added face removed from list.");
    }
    // Redrawn even when no face was removed, since the segment taken down above also showed the
    // edges and the ends.
    Redraw(st);
    ColArmPick(IntContin2, st);
    return;
  }
  if (st->n_edges > 0) {
    --st->n_edges;
    ColMessage("Previously added edge removed from list.");
    Redraw(st);
  }
  ColArmPick(IntContin0, st);
}

// FINISH of the edge stage. The buttons are removed first because each way on that continues
// collecting makes new ones in the same two fields, with FINISH bound to a different function.
void IntContin1(void* data) {
  ColShellCrkNclData* st = static_cast<ColShellCrkNclData*>(data);
  ColDisarmPickOf(st);
  RemoveButtons(st);
  if (st->n_edges == 0) {
    ColMessage("Need at least 1 edge. Collect edges again or Quit.");
    ColMessage(kEdgesLine);
    EdgeStage(st);
    return;
  }
  gbl_chk_shcrk_edges(st->n_edges, st->edges, &st->v_begin, &st->v_end);
  bool branched = false;
  // Stops at the first edge whose count is 3 or more. One such edge makes the face stage
  // necessary; with counts of 0 to 2 throughout, the crack is delivered with no faces.
  for (int i = 0; i < st->n_edges && !branched; ++i) {
    int n = 0;
    red_g_nfe_unique(st->edges[i], &n);
    branched = n >= 3;
  }
  if (!branched) {
    ContinFunc(st);
    return;
  }
  ColMessage("Specify all the faces that lie on one side of the crack. ");
  st->face_step = 1;
  // From here FINISH runs ContinFunc, while UnSelect keeps its function and follows face_step.
  ColSetupFinish(ContinFunc, st, &st->finish_data);
  ColSetupUnSelect(UnSelectContin, st, &st->unselect_data);
  ColArmPick(IntContin2, st);
}

void IntContin2(TdgPickVector* pick, void* data) {
  ColShellCrkNclData* st = static_cast<ColShellCrkNclData*>(data);
  Map_pnt hit{};
  if (!ColFacePick(ColCurrentLevel(), pick, &hit) || !hit.face) {
    ColMessage("Face not found at this location.  Try again or Quit");
  } else if (std::find(st->faces, st->faces + st->n_faces, hit.face) !=
             st->faces + st->n_faces) {
    ColMessage("This face was already selected.  Try again or Quit");
  } else {
    // The slot is free because room is added after the append, not before: storing the 20th face
    // raises n_falloc to 40 at once. So n_faces is below n_falloc whenever a pick arrives.
    st->faces[st->n_faces++] = hit.face;
    if (st->n_faces == st->n_falloc) {
      st->n_falloc += 20;
      st->faces =
          static_cast<Face**>(utl_realloc(st->faces, unsigned(st->n_falloc) * sizeof(Face*)));
    }
    Redraw(st);
    ColArmPick(IntContin2, st);
    return;
  }
  ColMessage(kFacesLine);
  ColArmPick(IntContin2, st);
}

// Reached directly from IntContin1 or by FINISH of the face stage. Once a result exists it returns
// at once, so delivery happens only once.
void ContinFunc(void* arg_data) {
  ColShellCrkNclData* st = static_cast<ColShellCrkNclData*>(arg_data);
  if (!st || st->result) return;
  RemoveButtons(st);
  ColDisarmPickOf(st);
  ColSegRemove(&st->segment);
  // The edges and faces are checked together. On failure both lists are emptied and the ends
  // cleared, so nothing of the rejected choice is left, but the arrays keep their room for the
  // next round.
  if (!gbl_chk_faces_on_edges(st->n_edges, st->edges, st->n_faces, st->faces)) {
    ColMessage("Crack edge data is not consistent.  Collect lines again or Quit.");
    ColMessage(kEdgesLine);
    st->n_edges = 0;
    st->n_faces = 0;
    st->v_begin = st->v_end = nullptr;
    // Also resets face_step, which is still 1 when the failure comes after the face stage.
    EdgeStage(st);
    return;
  }
  auto* r = static_cast<ShellCrkDsc*>(utl_calloc(1, sizeof(ShellCrkDsc)));
  r->n_edges = st->n_edges;
  // The result gets arrays of its own, exactly as long as the counts, because FreeShell releases
  // the working arrays with the state.
  r->edges = static_cast<Edge**>(utl_malloc(unsigned(st->n_edges) * sizeof(Edge*)));
  std::copy(st->edges, st->edges + st->n_edges, r->edges);
  r->n_faces = st->n_faces;
  // With no faces, r->faces stays null from the zeroed allocation.
  if (st->n_faces > 0) {
    r->faces = static_cast<Face**>(utl_malloc(unsigned(st->n_faces) * sizeof(Face*)));
    std::copy(st->faces, st->faces + st->n_faces, r->faces);
  }
  r->v_begin = st->v_begin;
  r->v_end = st->v_end;
  st->result = r;
  ColHandOver(st->client_contin, r);
}

void SetupFunc(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj) {
  auto* st = static_cast<ColShellCrkNclData*>(utl_calloc(1, sizeof(ColShellCrkNclData)));
  st->contin_func = col_contin;
  st->client_contin = closure;
  // Must match the 20 pointers allocated for each array below, as the growth tests compare against
  // these counts.
  st->n_ealloc = st->n_falloc = 20;
  st->edges = static_cast<Edge**>(utl_calloc(20, sizeof(Edge*)));
  st->faces = static_cast<Face**>(utl_calloc(20, sizeof(Face*)));
  *arg_data = st;
  ColMessage("First specify the edges that form the crack ");
  ColMessage(kEdgesLine);
  EdgeStage(st);
}

// Takes care of the pick, the buttons and the working arrays. The segment has to be removed before
// the call, since its handle lies in the state freed here.
void FreeShell(ColShellCrkNclData* st) {
  ColDisarmPickOf(st);
  RemoveButtons(st);
  ColFree(st->edges);
  ColFree(st->faces);
  ColFree(st);
}

int Disarm(void*, void* arg_data) {
  ColShellCrkNclData* st = static_cast<ColShellCrkNclData*>(arg_data);
  if (!st) return 0;
  // Read before the state is freed, so the caller can still be told whether something was on
  // screen.
  const int had = ColSegRemove(&st->segment);
  FreeShell(st);
  return had;
}

void Destroy(void*, void* arg_data) {
  ColShellCrkNclData* st = static_cast<ColShellCrkNclData*>(arg_data);
  if (!st) return;
  ColSegRemove(&st->segment);
  // The arrays inside the result go first, because their pointers are lost once the descriptor
  // itself is freed.
  if (st->result) {
    ColFree(st->result->edges);
    ColFree(st->result->faces);
    ColFree(st->result);
  }
  FreeShell(st);
}

// Draws from the delivered descriptor alone, not from the collector's state.
void EchoDraw(void* argument) {
  ShellCrkDsc* r = static_cast<ShellCrkDsc*>(argument);
  if (r->n_edges > 0) gsw_hilite_edges(r->n_edges, r->edges);
  if (r->n_faces > 0) gsw_hilite_faces(r->n_faces, r->faces);
  Vertex* ends[2] = {r->v_begin, r->v_end};
  for (Vertex* v : ends)
    if (v) gsw_hilite_vts(1, &v);
}

void Echo(void* argument, void** echo_data) {
  if (argument) ColEchoShow(echo_data, EchoDraw, argument);
}

}  // namespace shell

}  // namespace

// Shares its continuation, tear-down and echo with HitCrkEdge; only the setup differs, and with it
// the number of picks asked for.
ColObjRec HitCrkEdgeVt = ColTemplate(
    "Specify a point on a crack front edge", "Crack Edge & Tip Vertex Collector",
    "The Crack Edge & Tip Vertex collector allows you to select a crack front. \n"
    "Adjust (rotate, translate, and use clipping planes) the object \n"
    "view on the screen so that the target edge and vertex are visible.  \n"
    "Then, select a point along the edge and then the vertex on the screen.\n",
    edgevt::SetupFunc, EdgeContinFunc, EdgeDisarm, EdgeDestroy, EdgeEcho, EdgeOffEcho);

ColObjRec HitCrkEdge = ColTemplate(
    "Specify a point on a crack front edge", "Crack Edge Collector",
    "The Crack Edge collector allows you to select a crack front edge. \n"
    "Adjust (rotate, translate, and use clipping planes) the object \n"
    "view on the screen so that the target edge is visible.  \n"
    "Then, select a point along the crack front edge on the screen.\n",
    edge::SetupFunc, EdgeContinFunc, EdgeDisarm, EdgeDestroy, EdgeEcho, EdgeOffEcho);

// The null continuation is deliberate in effect: the third pick delivers the result itself in
// regline::ColContin.
ColObjRec TdRegLine = ColTemplate(
    " Start path on crack surface near crack origin.", "Line in Region Collector",
    "The RegLine collector allows you to create a plane \n"
    "by collecting two pick vectors in space. ",
    regline::SetupFunc, nullptr, regline::Disarm, regline::Destroy, regline::Echo,
    EdgeOffEcho);

ColObjRec NclShellCrk = ColTemplate("Specify the edges which will comprise the shell crack.",
                                    "Shell Crack Nucleation Collector", "", shell::SetupFunc,
                                    shell::ContinFunc, shell::Disarm, shell::Destroy, shell::Echo,
                                    EdgeOffEcho);
