// The collectors of meshing commands: edges to subdivide, each with the
// subdivision settings current when it is picked (SubdvEdges), and the
// source faces, target faces and sweep-line edges of a swept mesh
// (SweptMesh, through face and edge sub-collectors).
#include <cstdint>
#include <unordered_map>

#include "Col/col_face.h"
#include "Col/col_picks_msh.h"
#include "Col/col_work.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_sdv.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_hilite.h"
#include "Utl/utl_mem.h"

namespace {

// ---------------------------------------------------------------------------
// Edges to subdivide.

struct ColEdgSdvData {
  ColContinFunc contin_func = nullptr;
  ColClosure* client_contin = nullptr;
  // Count of filled entries. It is copied to sbdv->num_edges after each change, because the
  // drawing loop reads that field and not this one.
  unsigned n_coledgs = 0;
  unsigned alloc_size = 1000;
  GblSbdvCol* sbdv = nullptr;  // the entries so far, room for alloc_size
  TdgSegment segment = nullptr;
  void* finish_data = nullptr;
  void* unselect_data = nullptr;
  // Lets a second pick of an edge rewrite its entry instead of adding a duplicate. The stored
  // slots stay right because entries are removed only from the end.
  std::unordered_map<Edge*, unsigned> index;  // entry of each collected edge
  ColObj self = nullptr;
  // Stays null until the collection is finished. SdvDisarm frees it along with this state.
  GblSbdvCol* result = nullptr;
};

// Accepts null, so SdvDisarm can pass a result that was never made. The array goes first, since
// its pointer lives in the struct.
void FreeSbdv(GblSbdvCol* col) {
  if (!col) return;
  if (col->sbdv_data) utl_free(col->sbdv_data);
  utl_free(col);
}

// The subdivision settings of the program state.
SbdvData CurrentSettings(Edge* e) {
  SbdvData d{};
  d.edge = e;
  d.sdv_opt = gbl_kalvcurr(GET_SDV_OPT, 0, 0);
  d.bias = gbl_kalvcurr(GET_SDV_BIAS, 0, 0);
  // Two of the settings are written through an address passed as an integer, while the others come
  // back as return values. intptr_t is wide enough to carry the pointer.
  gbl_kalvcurr(GET_LEN_SEGS, reinterpret_cast<std::intptr_t>(&d.len_seg), 0);
  d.n_seg = gbl_kalvcurr(GET_NUM_SEGS, 0, 0);
  gbl_kalvcurr(GET_SEG_SIZES, reinterpret_cast<std::intptr_t>(d.ratio_seg), 0);
  return d;
}

void DrawEntries(const GblSbdvCol* col) {
  for (int i = 0; i < col->num_edges; i++) gsw_hilite_esdv(&col->sbdv_data[i]);
}
void DrawSdv(void* data) { DrawEntries(static_cast<ColEdgSdvData*>(data)->sbdv); }
void DrawSdvResult(void* argument) { DrawEntries(static_cast<GblSbdvCol*>(argument)); }

void SdvIntContin(TdgPickVector* pick, void* data) {
  auto* s = static_cast<ColEdgSdvData*>(data);
  // The array grows one entry early and before the hit test: with 999 edges collected, 999 + 1 >=
  // 1000 holds and the room becomes 2000, even if this pick then misses.
  if (s->n_coledgs + 1 >= s->alloc_size) {
    s->alloc_size += 1000;
    s->sbdv->sbdv_data = static_cast<SbdvData*>(
        utl_realloc(s->sbdv->sbdv_data, s->alloc_size * sizeof(SbdvData)));
  }
  Pick_pnt ray = ColPickRay(pick);
  EdgPnt hit{};
  if (gbl_hit_edge(ColCurrentLevel(), &ray, &hit)) {
    const SbdvData d = CurrentSettings(hit.edge);
    auto found = s->index.find(hit.edge);
    if (found != s->index.end()) {
      s->sbdv->sbdv_data[found->second] = d;  // the later settings hold
    } else {
      // The slot and the index both use the count before it is raised, so the first edge takes
      // slot 0 and the count becomes 1.
      s->sbdv->sbdv_data[s->n_coledgs] = d;
      s->index[hit.edge] = s->n_coledgs;
      s->n_coledgs++;
      s->sbdv->num_edges = static_cast<int>(s->n_coledgs);
    }
    // The whole segment is rebuilt from the entries, which covers an added edge as well as one
    // whose settings were replaced.
    ColSegRebuild(&s->segment, DrawSdv, s);
  } else {
    ColMessage("A line was not found at this location.  Try again or Quit");
    ColMessage("Hit FINISH when all the lines are collected.");
  }
  // Armed again after a hit and after a miss, so picking goes on until the collector is finished
  // or disarmed.
  ColArmPick(SdvIntContin, s);
}

// Undo drops the last slot, and a repeated pick does not move an edge there. After picking A, B
// and then A again, undo removes B, and A keeps its newer settings.
void SdvUnSelectContin(void* data) {
  auto* s = static_cast<ColEdgSdvData*>(data);
  ColDisarmPick();
  ColSegRemove(&s->segment);
  if (s->n_coledgs > 0) {
    s->n_coledgs--;
    // The count is already lowered, so it is now the slot of the dropped entry. If the edge stayed
    // in the index, picking it again would write to a slot past the count, which is neither drawn
    // nor handed over.
    s->index.erase(s->sbdv->sbdv_data[s->n_coledgs].edge);
    s->sbdv->num_edges = static_cast<int>(s->n_coledgs);
    ColMessage("Previously added edge removed from list.");
    if (s->n_coledgs > 0) ColSegRebuild(&s->segment, DrawSdv, s);
  }
  ColArmPick(SdvIntContin, s);
}

// Copies the entries into a block of just their size, so 3 edges give 3 entries and not the 1000
// reserved. With no edges the client still gets a result, with a count of 0 and a null array from
// calloc.
void SdvContinFunc(void* arg_data) {
  auto* s = static_cast<ColEdgSdvData*>(arg_data);
  ColDisarmPick();
  s->result = static_cast<GblSbdvCol*>(utl_calloc(1, sizeof(GblSbdvCol)));
  s->result->num_edges = static_cast<int>(s->n_coledgs);
  if (s->n_coledgs > 0) {
    s->result->sbdv_data = static_cast<SbdvData*>(utl_malloc(s->n_coledgs * sizeof(SbdvData)));
    for (unsigned i = 0; i < s->n_coledgs; i++) s->result->sbdv_data[i] = s->sbdv->sbdv_data[i];
    ColSegRemove(&s->segment);
  }
  ColCancelButton(&s->unselect_data);
  ColCancelButton(&s->finish_data);
  // Comes last, when the pick, the highlight and both buttons have been withdrawn, so none of this
  // collector's input is active while the client runs.
  ColHandOver(s->client_contin, s->result, s->self);
}

// Goes through the function given at setup rather than calling SdvContinFunc, so the caller of
// SdvSetup decides what finishing does.
void SdvFinishButton(void* data) {
  auto* s = static_cast<ColEdgSdvData*>(data);
  s->contin_func(s);
}

// The state and its entry array are built before the buttons and the pick are set up, because
// those callbacks receive the state and use the array without testing it.
void SdvSetup(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj instance) {
  auto* s = new ColEdgSdvData();
  s->contin_func = col_contin;
  s->client_contin = closure;
  s->self = instance;
  s->sbdv = static_cast<GblSbdvCol*>(utl_calloc(1, sizeof(GblSbdvCol)));
  s->sbdv->sbdv_data = static_cast<SbdvData*>(utl_malloc(s->alloc_size * sizeof(SbdvData)));
  *arg_data = s;
  ColSetupFinish(SdvFinishButton, s, &s->finish_data);
  ColSetupUnSelect(SdvUnSelectContin, s, &s->unselect_data);
  ColArmPick(SdvIntContin, s);
}

void SdvEcho(void* argument, void** echo_data) {
  if (argument) ColEchoShow(echo_data, DrawSdvResult, argument);
}

int SdvDisarm(void*, void* arg_data) {
  auto* s = static_cast<ColEdgSdvData*>(arg_data);
  if (!s) return 0;
  // A pick armed for another collector is left alone. This state's own pick has to be withdrawn
  // before the delete, or it would keep a dangling pointer.
  if (ColPickArmedFor(s)) ColDisarmPick();
  const int had = ColSegRemove(&s->segment);
  ColCancelButton(&s->finish_data);
  ColCancelButton(&s->unselect_data);
  FreeSbdv(s->sbdv);
  FreeSbdv(s->result);
  delete s;
  return had;
}

// Disarming already frees the result, so nothing is left to do here. A result pointer kept by the
// client is invalid after either call.
void SdvDestroy(void* argument, void* arg_data) { SdvDisarm(argument, arg_data); }

void OffEcho(void*, void** echo_data) { ColEchoOff(echo_data); }

// ---------------------------------------------------------------------------
// Swept mesh: source faces, target faces, then sweep-line edges.

struct ColSweptMeshData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  int num_src;
  Face** src;
  int num_tgt;
  Face** tgt;
  int num_swp;
  Edge** swp;
  TdgSegment segment;
  ColObj parent_col;  // this instance, the parent of its stages
  SweptMeshDsc* result;
};

// Copies the pointers, not the faces or edges, into a block the caller must free with utl_free.
// The stages need this because their vectors end with the call. A count of zero or less gives
// null.
template <class T>
T** CopyList(int n, T** from) {
  if (n <= 0) return nullptr;
  auto** list = static_cast<T**>(utl_malloc(static_cast<size_t>(n) * sizeof(T*)));
  for (int i = 0; i < n; i++) list[i] = from[i];
  return list;
}

void DrawSource(void* data) {
  auto* s = static_cast<ColSweptMeshData*>(data);
  gsw_hilite_faces(s->num_src, s->src);
}

void DrawSourceTarget(void* data) {
  auto* s = static_cast<ColSweptMeshData*>(data);
  gsw_hilite_faces(s->num_src, s->src);
  gsw_hilite_faces(s->num_tgt, s->tgt);
}

void DrawSwept(void* argument) {
  auto* r = static_cast<SweptMeshDsc*>(argument);
  gsw_hilite_faces(r->num_src, r->src_face);
  gsw_hilite_faces(r->num_tgt, r->tgt_face);
  gsw_hilite_edges(r->num_swp, r->swp_edge);
}

void IntContin1(void* value, void* data, ColObj stage);
void SweptContinFunc(void* value, void* data, ColObj stage);

void IntContin0(void* value, void* data, ColObj) {
  auto* s = static_cast<ColSweptMeshData*>(data);
  auto* faces = static_cast<_gblFaceCollection*>(value);
  // An empty selection runs the same stage again and leaves the state as it was, so the later
  // stages can count on at least one source face.
  if (!faces || faces->num_faces <= 0) {
    ColInterp(&HitNFaces, s->parent_col, IntContin0, s, "No source faces selected. Select again.");
    return;
  }
  std::vector<Face*> list = gbl_faces_of(faces);
  // Releases the list of an earlier pass through this stage, if there was one, before its pointer
  // is overwritten.
  if (s->src) utl_free(s->src);
  s->num_src = faces->num_faces;
  s->src = CopyList(s->num_src, list.data());
  ColSegRebuild(&s->segment, DrawSource, s);
  ColInterp(&HitNFaces, s->parent_col, IntContin1, s, "Specify sweep mesh target face(s)");
}

void IntContin1(void* value, void* data, ColObj) {
  auto* s = static_cast<ColSweptMeshData*>(data);
  auto* faces = static_cast<_gblFaceCollection*>(value);
  ColSegRemove(&s->segment);
  if (!faces || faces->num_faces <= 0) {
    ColInterp(&HitNFaces, s->parent_col, IntContin1, s, "No target faces selected. Select again.");
    return;
  }
  std::vector<Face*> list = gbl_faces_of(faces);
  if (s->tgt) utl_free(s->tgt);
  s->num_tgt = faces->num_faces;
  s->tgt = CopyList(s->num_tgt, list.data());
  ColSegRebuild(&s->segment, DrawSourceTarget, s);
  ColInterp(&HitNEdges, s->parent_col, SweptContinFunc, s, "Specify sweep line edge(s)");
}

// The last stage: it builds the result from the lists the two face stages left in the state, so it
// must not be started before them.
void SweptContinFunc(void* value, void* data, ColObj) {
  auto* s = static_cast<ColSweptMeshData*>(data);
  auto* edges = static_cast<gblEdgeCollection*>(value);
  ColSegRemove(&s->segment);
  if (!edges || edges->num_edges <= 0) {
    ColInterp(&HitNEdges, s->parent_col, SweptContinFunc, s,
              "No sweep line edges selected. Select again.");
    return;
  }
  std::vector<Edge*> list = gbl_edges_of(edges);
  if (s->swp) utl_free(s->swp);
  s->num_swp = edges->num_edges;
  s->swp = CopyList(s->num_swp, list.data());
  // The result gets its own copy of each list and shares none with the state, so SweptDisarm can
  // free both sets without freeing a block twice.
  auto* r = static_cast<SweptMeshDsc*>(utl_calloc(1, sizeof(SweptMeshDsc)));
  r->num_src = s->num_src;
  r->src_face = CopyList(s->num_src, s->src);
  r->num_tgt = s->num_tgt;
  r->tgt_face = CopyList(s->num_tgt, s->tgt);
  r->num_swp = s->num_swp;
  r->swp_edge = CopyList(s->num_swp, s->swp);
  r->reg = nullptr;
  r->flag = 0;
  s->result = r;
  ColHandOver(s->client_contin, r, s->parent_col);
}

void SweptSetup(ColContinFunc col_contin, ColClosure* closure, void** arg_data,
                ColObj instance) {
  // The values are matched to the fields by position, so a change in the field order of
  // ColSweptMeshData has to be made here too.
  auto* s = new ColSweptMeshData{col_contin, closure, 0,       nullptr,  0,      nullptr,
                                 0,          nullptr, nullptr, instance, nullptr};
  *arg_data = s;
  // No pick is armed here. The face sub-collector does the picking, with this instance as parent,
  // and returns its value to IntContin0.
  ColInterp(&HitNFaces, instance, IntContin0, s, "Specify sweep mesh source face(s)");
}

void SweptEcho(void* argument, void** echo_data) {
  if (argument) ColEchoShow(echo_data, DrawSwept, argument);
}

int SweptDisarm(void*, void* arg_data) {
  auto* s = static_cast<ColSweptMeshData*>(arg_data);
  if (!s) return 0;
  const int had = ColSegRemove(&s->segment);
  // A result exists only after all three stages have succeeded, so its lists are freed untested.
  // The state's own lists may be missing if the collector stops midway, hence the tests below.
  if (s->result) {
    utl_free(s->result->src_face);
    utl_free(s->result->tgt_face);
    utl_free(s->result->swp_edge);
    utl_free(s->result);
  }
  if (s->src) utl_free(s->src);
  if (s->tgt) utl_free(s->tgt);
  if (s->swp) utl_free(s->swp);
  delete s;
  return had;
}

void SweptDestroy(void* argument, void* arg_data) { SweptDisarm(argument, arg_data); }

}  // namespace

ColObjRec SubdvEdges = ColTemplate(
    "Specify lines to be subdivided.  Hit FINISH when all the lines are collected.",
    "Edge Subdivision Collector",
    "The Edge Subdivision collector allows you to select a number of edges \nto be "
    "subdivided.  For each edge adjust (rotate, translate, and use clipping \nplanes) the "
    "object view on the screen so that the target edge is visible. \nAnd hit one edge at "
    "time.  To finish just hit the FINISH button.",
    SdvSetup, SdvContinFunc, SdvDisarm, SdvDestroy, SdvEcho, OffEcho);

// The finish function is null because no button ends this collector: it completes by itself once
// SweptContinFunc receives at least one edge.
ColObjRec SweptMesh = ColTemplate(
    " Specify swept mesh data ",
    "Swept Mesh Collector",
    "The Swept Mesh collector allows you to select source and\ntarget faces and edges to "
    "define the sweep direction.",
    SweptSetup, nullptr, SweptDisarm, SweptDestroy, SweptEcho, OffEcho);
