// Vertex collectors: HitVertex, HitNVertex, Hit3Vertex, Hit4Vertex and
// TdHit8VtsOnReg. Vertices are picked at the current hierarchy level.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Col/col_picks.h"
#include "Col/col_picks_msh.h"
#include "Col/col_work.h"
#include "Dgb/dgb.h"
#include "Gbl/gbl_anlpage.h"  // gblVtCollection
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_modchk.h"
#include "Gbl/gbl_mshvol.h"  // VtsReg
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_hilite.h"
#include "Gsw/gsw_hilite_ids.h"
#include "Red/red_each.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_mem.h"

namespace {

// Turns screen picks into vertex results: one vertex, an open-ended list, exactly three or four,
// or eight corners on a region. Each collector keeps its progress in a zeroed state block, and its
// callbacks test a pick, store the vertex and arm the next step, or the same step after a miss.
// Those that gather several vertices also redraw a working segment as the count grows. The result
// is recorded in the state as it is handed to the client closure, so the destroy function can free
// it later. Echoes use a separate segment that one shared function removes.
void Say(const char* text) { uikglobal.gbl_message(UIK_MSG_INFO, text); }

// The level comes back through the address passed as an integer argument, and GEO is what the
// caller gets if the call leaves it unwritten.
int Level() {
  int level = GEO;
  gbl_kalvcurr(GET_HCHY_LEVEL, reinterpret_cast<intptr_t>(&level), 0);
  return level;
}

// The vertex of the current level nearest the front of the pick ray.
int PickTest(const TdgPickVector* pick, VtxPnt* out) {
  const int level = Level();
  Pick_pnt p{pick->p0, pick->p1, pick->t0, pick->t1};
  if (!gbl_hit_vertex(level, &p, out)) return 0;
  out->v_type = level;
  return 1;
}

bool Among(const VtxPnt* pts, unsigned n, const Vertex* v) {
  for (unsigned i = 0; i < n; ++i)
    if (pts[i].vertex == v) return true;
  return false;
}

// A marker at each vertex, into the open segment.
void HiliteVts(unsigned n, const VtxPnt* pts) {
  std::vector<Vertex*> vts;
  vts.reserve(n);
  for (unsigned i = 0; i < n; ++i) vts.push_back(pts[i].vertex);
  if (!vts.empty()) gsw_hilite_vts(int(vts.size()), vts.data());
}

// The working segment rebuilt with the vertices (and the region when given).
void Redraw(TdgSegment* seg, unsigned n, const VtxPnt* pts, const RegData* reg = nullptr) {
  if (!ColSegOpen(seg)) return;
  if (reg && reg->region) gsw_hilite_region(reg->r_type, reg->region);
  HiliteVts(n, pts);
  ColSegShow(*seg);
}

// The echo: a new segment with a marker at each vertex.
void EchoVts(unsigned n, const VtxPnt* pts, void** echo_data) {
  TdgSegment seg = nullptr;
  // The count is tested before the open, so an empty result creates no segment; *echo_data is then
  // left as it was.
  if (n == 0 || !ColSegOpen(&seg)) return;
  HiliteVts(n, pts);
  ColSegShow(seg);
  *echo_data = seg;
}

void OffEcho(void*, void** echo_data) {
  // A typed local is needed because ColSegRemove takes the address of a TdgSegment. *echo_data is
  // cleared afterwards so that a second call does not try to remove the same segment again.
  TdgSegment seg = static_cast<TdgSegment>(*echo_data);
  ColSegRemove(&seg);
  *echo_data = nullptr;
}

const char* const kMiss = "Hit a vertex on the screen.  Try again or quit";

// ---------------------------------------------------------------------------
// HitNVertex

struct ColHitNVtxData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  unsigned n_colpts;
  unsigned alloc_size;
  VtxPnt* pts;
  TdgSegment segment;
  void* finish_data;
  void* select_data;
  void* unselect_data;
  void* list;                  // the count list
  gblVtCollection* result;     // made here, freed by Destroy
};

namespace nvtx {

void IntContin(TdgPickVector* pick, void* data);

void UpdateColVertList(ColHitNVtxData* st) {
  char line[32];
  std::snprintf(line, sizeof line, "%u vertices", st->n_colpts);
  if (st->list)
    ColModifyCountList(line, &st->list);
  else
    ColSetupCountList(line, &st->list);
}

void Grow(ColHitNVtxData* st) {
  st->alloc_size += 20;
  st->pts = static_cast<VtxPnt*>(utl_realloc(st->pts, st->alloc_size * sizeof(VtxPnt)));
}

void IntContin(TdgPickVector* pick, void* data) {
  ColHitNVtxData* st = static_cast<ColHitNVtxData*>(data);
  // Grown before the slot is taken, because the reallocation can move pts. With 20 collected and a
  // size of 20 the array goes to 40 and the pick lands in slot 20.
  if (st->n_colpts == st->alloc_size) Grow(st);
  VtxPnt* slot = &st->pts[st->n_colpts];
  if (PickTest(pick, slot)) {
    // PickTest has already written to the slot, but it belongs to the list only once n_colpts goes
    // up. A repeated vertex leaves the count alone, and its slot is reused by the next pick.
    if (!Among(st->pts, st->n_colpts, slot->vertex)) {
      ++st->n_colpts;
      UpdateColVertList(st);
    }
    Redraw(&st->segment, st->n_colpts, st->pts);
  } else {
    Say(kMiss);
    Say("Hit FINISH when all the vertices are collected.");
  }
  ColArmPick(IntContin, st);
}

// Undoes the latest addition. The segment is removed first and redrawn only if vertices remain, so
// taking back the last one leaves no markers; on an empty list the pick is simply armed again.
void UnSelectContin(void* data) {
  ColHitNVtxData* st = static_cast<ColHitNVtxData*>(data);
  ColDisarmPick();
  ColSegRemove(&st->segment);
  if (st->n_colpts > 0) {
    --st->n_colpts;
    UpdateColVertList(st);
    Say("Previously added vertex removed from list.");
    if (st->n_colpts > 0) Redraw(&st->segment, st->n_colpts, st->pts);
  }
  ColArmPick(IntContin, st);
}

void SelectContin(void* data) {
  ColHitNVtxData* st = static_cast<ColHitNVtxData*>(data);
  ColDisarmPick();
  ColSegRemove(&st->segment);
  const int level = Level();
  // The walk replaces the earlier list instead of adding to it, so vertices picked by hand before
  // are not entered twice.
  st->n_colpts = 0;
  red_each<Vertex>(VERTEX, [&](Vertex* v) {
    if (st->n_colpts == st->alloc_size) Grow(st);
    VtxPnt& p = st->pts[st->n_colpts++];
    // Slots come from malloc and may hold old values, so the entry is cleared before its fields
    // are set.
    p = VtxPnt{};
    p.vertex = v;
    p.v_type = level;
  });
  UpdateColVertList(st);
  Redraw(&st->segment, st->n_colpts, st->pts);
  Say("All vertices collected. Hit FINISH when done.");
  ColArmPick(IntContin, st);
}

// Finish runs this before the hand-over and Destroy runs it again later, so each cancel here must
// tolerate a second call on the same handle.
void RemoveScreen(ColHitNVtxData* st) {
  ColDisarmPickOf(st);
  ColCancelCountList(&st->list);
  ColCancelButton(&st->finish_data);
  ColCancelButton(&st->select_data);
  ColCancelButton(&st->unselect_data);
}

// Shared by the FINISH button and ContinFunc. An empty list is a valid outcome: num_vts is 0 and
// vt_data stays null from calloc. The screen items are removed and the result is stored in st
// before the hand-over, after which st is not used here.
void Finish(ColHitNVtxData* st) {
  ColDisarmPick();
  ColSegRemove(&st->segment);
  gblVtCollection* r = static_cast<gblVtCollection*>(utl_calloc(1, sizeof(gblVtCollection)));
  r->num_vts = int(st->n_colpts);
  if (st->n_colpts > 0) {
    r->vt_data = static_cast<VtData*>(utl_malloc(st->n_colpts * sizeof(VtData)));
    for (unsigned i = 0; i < st->n_colpts; ++i)
      r->vt_data[i] = VtData{st->pts[i].vertex, st->pts[i].v_type};
  }
  RemoveScreen(st);
  st->result = r;
  ColHandOver(st->client_contin, r);
}

void FinishButton(void* data) { Finish(static_cast<ColHitNVtxData*>(data)); }

void SetupFunc(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj) {
  ColHitNVtxData* st = static_cast<ColHitNVtxData*>(utl_calloc(1, sizeof(ColHitNVtxData)));
  st->contin_func = col_contin;
  st->client_contin = closure;
  *arg_data = st;
  st->alloc_size = 20;
  st->pts = static_cast<VtxPnt*>(utl_malloc(20 * sizeof(VtxPnt)));
  ColSetupFinish(FinishButton, st, &st->finish_data);
  ColSetupSelectAll(SelectContin, st, &st->select_data);
  ColSetupUnSelect(UnSelectContin, st, &st->unselect_data);
  UpdateColVertList(st);
  ColArmPick(IntContin, st);
}

void ContinFunc(void* arg_data) {
  if (arg_data) Finish(static_cast<ColHitNVtxData*>(arg_data));
}

int Disarm(void*, void* arg_data) {
  ColHitNVtxData* st = static_cast<ColHitNVtxData*>(arg_data);
  if (!st) return 0;
  RemoveScreen(st);
  // The removal stands on the left of || so that it runs in every case; with the operands swapped,
  // a non-zero count would skip it.
  const int had = ColSegRemove(&st->segment) || st->n_colpts > 0;
  utl_free(st->pts);
  utl_free(st);
  return had;
}

void Echo(void* argument, void** echo_data) {
  const gblVtCollection* c = static_cast<const gblVtCollection*>(argument);
  TdgSegment seg = nullptr;
  // ColSegOpen is last in the test, so no segment is opened unless there is something to draw. The
  // collection holds VtData and not VtxPnt, so EchoVts cannot take it.
  if (!c || !ColContext() || c->num_vts <= 0 || !c->vt_data || !ColSegOpen(&seg)) return;
  std::vector<Vertex*> vts;
  for (int i = 0; i < c->num_vts; ++i) vts.push_back(c->vt_data[i].vt);
  gsw_hilite_vts(int(vts.size()), vts.data());
  ColSegShow(seg);
  *echo_data = seg;
}

void Destroy(void*, void* arg_data) {
  ColHitNVtxData* st = static_cast<ColHitNVtxData*>(arg_data);
  if (!st) return;
  RemoveScreen(st);
  ColSegRemove(&st->segment);
  if (st->result) {
    if (st->result->vt_data && st->result->num_vts != 0) utl_free(st->result->vt_data);
    utl_free(st->result);
  }
  utl_free(st->pts);
  utl_free(st);
}

}  // namespace nvtx

// ---------------------------------------------------------------------------
// HitVertex

struct HitVtData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  unsigned keycoords_flag;
  void* keycoord_button;
  VtxPnt* result;  // made here, freed by Destroy
};

namespace vtx {

void PickContin(TdgPickVector* pick, void* data);

void Deliver(HitVtData* st, const VtxPnt& v) {
  ColCancelButton(&st->keycoord_button);
  ColHandOverCopy(st->client_contin, &st->result, v);
}

// A pick, or (in key-in mode, pick null) the keyed-in point.
void ContinFunc(HitVtData* st, TdgPickVector* pick) {
  VtxPnt found{};
  if (st->keycoords_flag) {
    // The armed pick is withdrawn before the blocking prompt, so that picking does not compete
    // with typing. A vertex found for the typed point is delivered like a picked one, with its
    // level filled in here because PickTest is not involved.
    ColDisarmPick();
    DgbCoordinates c{0, 0, 0};
    if (DgbBlockingCoordinates(&c)) {
      const int level = Level();
      float tol = 0.0001f;
      GeoPoint p{c.x, c.y, c.z};
      if (gbl_clstpt_vertex(level, &tol, &p, &found, 1)) {
        found.v_type = level;
        Deliver(st, found);
        return;
      }
    }
    // Cancelled, or no vertex there: back to picking.
    st->keycoords_flag = 0;
  } else if (pick && PickTest(pick, &found)) {
    Deliver(st, found);
    return;
  }
  Say("Hit a vertex on the screen.  Try again or Quit");
  ColArmPick(PickContin, st);
}

void PickContin(TdgPickVector* pick, void* data) {
  ContinFunc(static_cast<HitVtData*>(data), pick);
}

// Does not wait for a pick: the prompt runs inside this call, and the null pick is never read
// because key-in mode takes the other branch.
void KeyInCoordsCallback(void* data) {
  HitVtData* st = static_cast<HitVtData*>(data);
  st->keycoords_flag = 1;
  Say("Key in coordinates");
  ContinFunc(st, nullptr);
}

void SetupFunc(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj) {
  HitVtData* st = static_cast<HitVtData*>(utl_calloc(1, sizeof(HitVtData)));
  st->contin_func = col_contin;
  st->client_contin = closure;
  *arg_data = st;
  ColSetupButton(-550, -150, "Key In Coordinates", KeyInCoordsCallback, st, &st->keycoord_button);
  ColArmPick(PickContin, st);
}

void FreeState(HitVtData* st) {
  ColDisarmPickOf(st);
  ColCancelButton(&st->keycoord_button);
  utl_free(st);
}

int Disarm(void*, void* arg_data) {
  if (HitVtData* st = static_cast<HitVtData*>(arg_data)) FreeState(st);
  return 0;
}

void Destroy(void*, void* arg_data) {
  HitVtData* st = static_cast<HitVtData*>(arg_data);
  if (!st) return;
  if (st->result) utl_free(st->result);
  FreeState(st);
}

void Echo(void* argument, void** echo_data) {
  EchoVts(argument ? 1 : 0, static_cast<const VtxPnt*>(argument), echo_data);
}

}  // namespace vtx

// ---------------------------------------------------------------------------
// Hit3Vertex and Hit4Vertex

struct ColHitNxVtxData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  unsigned count;  // 3 or 4
  unsigned n_colpts;
  VtxPnt pts[3];  // all but the last vertex
  TdgSegment segment;
  VtxPnt* result;  // `count` vertices, made here, freed by Destroy
};

namespace fixed {

void IntContin(TdgPickVector* pick, void* data);

void ContinPick(TdgPickVector* pick, void* data) {
  ColHitNxVtxData* st = static_cast<ColHitNxVtxData*>(data);
  VtxPnt last{};
  if (!PickTest(pick, &last)) {
    Say("Hit the last point on a vertex on the screen.  Try again or quit");
    ColArmPick(ContinPick, st);
    return;
  }
  ColSegRemove(&st->segment);
  // The result is a bare array without a length: for count = 4, entries 0 to 2 come from pts and
  // entry 3 is the pick just made. Its reader must know the count, as Echo3 and Echo4 do.
  st->result = static_cast<VtxPnt*>(utl_malloc(st->count * sizeof(VtxPnt)));
  for (unsigned i = 0; i < st->n_colpts; ++i) st->result[i] = st->pts[i];
  st->result[st->count - 1] = last;
  ColHandOver(st->client_contin, st->result);
}

void IntContin(TdgPickVector* pick, void* data) {
  ColHitNxVtxData* st = static_cast<ColHitNxVtxData*>(data);
  if (PickTest(pick, &st->pts[st->n_colpts])) {
    ++st->n_colpts;
    Redraw(&st->segment, st->n_colpts, st->pts);
    // For count = 3 the second accepted vertex arms ContinPick, for count = 4 the third. Stopping
    // at count - 1 also keeps the write above inside pts, which has 3 entries.
    ColArmPick(st->n_colpts == st->count - 1 ? ContinPick : IntContin, st);
    return;
  }
  Say(kMiss);
  ColArmPick(IntContin, st);
}

// Takes the closure before the continue function, the reverse of the order in Setup3 and Setup4,
// which exist to add the count that the setup signature has no place for.
void Setup(ColClosure* closure, ColContinFunc col_contin, void** arg_data, unsigned count) {
  ColHitNxVtxData* st = static_cast<ColHitNxVtxData*>(utl_calloc(1, sizeof(ColHitNxVtxData)));
  st->contin_func = col_contin;
  st->client_contin = closure;
  st->count = count;
  *arg_data = st;
  ColArmPick(IntContin, st);
}
void Setup3(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj) {
  Setup(closure, col_contin, arg_data, 3);
}
void Setup4(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj) {
  Setup(closure, col_contin, arg_data, 4);
}

int Disarm(void*, void* arg_data) {
  ColHitNxVtxData* st = static_cast<ColHitNxVtxData*>(arg_data);
  if (!st) return 0;
  ColDisarmPickOf(st);
  const int had = ColSegRemove(&st->segment) || st->n_colpts > 0;
  utl_free(st);
  return had;
}

void Destroy(void*, void* arg_data) {
  ColHitNxVtxData* st = static_cast<ColHitNxVtxData*>(arg_data);
  if (!st) return;
  ColDisarmPickOf(st);
  ColSegRemove(&st->segment);
  if (st->result) utl_free(st->result);
  utl_free(st);
}

void Echo3(void* argument, void** echo_data) {
  EchoVts(argument ? 3 : 0, static_cast<const VtxPnt*>(argument), echo_data);
}
void Echo4(void* argument, void** echo_data) {
  EchoVts(argument ? 4 : 0, static_cast<const VtxPnt*>(argument), echo_data);
}

}  // namespace fixed

// ---------------------------------------------------------------------------
// TdHit8VtsOnReg

struct ColxVertsOnRegData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  // Set once the region is settled, whether by the button, by the region collector or by the first
  // pick. A separate flag is needed because a null reg.region is also a settled state.
  unsigned reg_flag;
  void* colreg_button;
  RegData reg;
  unsigned n_colpts;
  VtxPnt pts[8];
  TdgSegment segment;
  ColObj parent_col;  // this instance, the parent of the region collector
  VtsReg* result;     // made here, freed by Destroy
};

namespace reg8 {

void IntContin(TdgPickVector* pick, void* data);
void ContinPick(TdgPickVector* pick, void* data);

void DrawBoxes(ColxVertsOnRegData* st) { Redraw(&st->segment, st->n_colpts, st->pts, &st->reg); }

// The region is copied into the state, so later picks do not depend on the region collector's
// storage. A null value keeps reg unchanged but still counts as settled.
void IntContinRegionData(void* value, void* data, ColObj) {
  ColxVertsOnRegData* st = static_cast<ColxVertsOnRegData*>(data);
  if (value) st->reg = *static_cast<RegData*>(value);
  st->reg_flag = 1;
  Say("Select 8 corner vertices now");
  ColArmPick(IntContin, st);
}

// With two or more regions the user must choose, so the region collector takes over and picking
// resumes in IntContinRegionData. A single region is taken at once, and with none the region is
// null; both cases go straight on to the vertex picks.
void SpecifyRegionCallback(void* data) {
  ColxVertsOnRegData* st = static_cast<ColxVertsOnRegData*>(data);
  ColDisarmPick();
  ColCancelButton(&st->colreg_button);
  int n_reg = 0;
  Region* only = nullptr;
  gbl_chk_NumReg(&n_reg, &only);
  const int level = Level();
  if (n_reg >= 2) {
    ColObj sub = ColInterp(&TdRegion, st->parent_col, IntContinRegionData, st, nullptr);
    if (collector_status == 0) ColFinish(sub);
    return;
  }
  st->reg = RegData{n_reg == 1 ? only : nullptr, level};
  st->reg_flag = 1;
  if (n_reg == 1) {
    DrawBoxes(st);
    Say("Only one region exists, it has been selected automatically.");
  } else {
    Say("Only the free region exists.");
  }
  ColArmPick(IntContin, st);
}

// The pick test, the region test and the repeat test; the vertex appended
// when all pass.
bool Accept(ColxVertsOnRegData* st, TdgPickVector* pick) {
  const int level = Level();
  // A first pick made without the button settles the region here, once. The button is cancelled,
  // so the region cannot change after vertices have been tested against it.
  if (!st->reg_flag) {
    ColCancelButton(&st->colreg_button);
    int n_reg = 0;
    Region* only = nullptr;
    gbl_chk_NumReg(&n_reg, &only);
    st->reg = RegData{n_reg > 0 ? only : nullptr, level};
    st->reg_flag = 1;
  }
  ColSegRemove(&st->segment);
  VtxPnt v{};
  bool ok = PickTest(pick, &v) != 0;
  // The tests are chained through ok, so each one reads v only if those before it passed. A vertex
  // off the region or already taken never reaches pts.
  if (ok && !gbl_chk_vr(st->reg.region, &v)) {
    Say("Vertex must lie on chosen region.");
    ok = false;
  }
  if (ok && Among(st->pts, st->n_colpts, v.vertex)) {
    Say("Vertex has already been chosen.");
    ok = false;
  }
  if (ok) st->pts[st->n_colpts++] = v;
  else Say("Hit a vertex on the chosen region.  Try again or quit");
  return ok;
}

void IntContin(TdgPickVector* pick, void* data) {
  ColxVertsOnRegData* st = static_cast<ColxVertsOnRegData*>(data);
  Accept(st, pick);
  DrawBoxes(st);
  // The outcome of Accept shows in the count: a rejected pick leaves it alone and the same step
  // repeats. The seventh vertex switches to ContinPick, which fills the last of the 8 entries.
  ColArmPick(st->n_colpts == 7 ? ContinPick : IntContin, st);
}

void ContinPick(TdgPickVector* pick, void* data) {
  ColxVertsOnRegData* st = static_cast<ColxVertsOnRegData*>(data);
  if (!Accept(st, pick)) {
    DrawBoxes(st);
    ColArmPick(ContinPick, st);
    return;
  }
  ColSegRemove(&st->segment);
  st->result = static_cast<VtsReg*>(utl_malloc(sizeof(VtsReg)));
  st->result->reg = st->reg;
  for (int i = 0; i < 8; ++i) st->result->vert[i] = st->pts[i];
  ColHandOver(st->client_contin, st->result);
}

void SetupFunc(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj col) {
  ColxVertsOnRegData* st =
      static_cast<ColxVertsOnRegData*>(utl_calloc(1, sizeof(ColxVertsOnRegData)));
  st->contin_func = col_contin;
  st->client_contin = closure;
  st->parent_col = col;
  *arg_data = st;
  ColSetupButton(-550, -150, "       Specify Region       ", SpecifyRegionCallback, st,
             &st->colreg_button);
  Say("Specify Region and then collect 8 corner vertices. ");
  ColArmPick(IntContin, st);
}

void FreeState(ColxVertsOnRegData* st) {
  ColDisarmPickOf(st);
  ColCancelButton(&st->colreg_button);
  utl_free(st);
}

int Disarm(void*, void* arg_data) {
  ColxVertsOnRegData* st = static_cast<ColxVertsOnRegData*>(arg_data);
  if (!st) return 0;
  const int had = ColSegRemove(&st->segment) || st->n_colpts > 0;
  FreeState(st);
  return had;
}

void Destroy(void*, void* arg_data) {
  ColxVertsOnRegData* st = static_cast<ColxVertsOnRegData*>(arg_data);
  if (!st) return;
  ColSegRemove(&st->segment);
  if (st->result) utl_free(st->result);
  FreeState(st);
}

void Echo(void* argument, void** echo_data) {
  // The null test has to come before ->vert is read. The echo marks the 8 vertices but does not
  // highlight the region.
  EchoVts(argument ? 8 : 0, argument ? static_cast<VtsReg*>(argument)->vert : nullptr, echo_data);
}

}  // namespace reg8

// The help of the collectors of a fixed number n of vertices.
#define COL_FIXED_VERTEX_HELP(n)                                                  \
  "The " #n " Vertex collector allows you to enter " #n " points which correspond\n" \
  "to vertices on the current model.  Adjust (rotate, translate, and use \n"        \
  "clipping planes) the object view on the screen so that the target vertices\n"    \
  "are visible.  Then, hit the points on the screen.\n"
// The macro's #n turns its argument into text, so 3 gives a help that begins with The 3 Vertex
// collector allows you to enter 3 points.
const char* const kHelp3 = COL_FIXED_VERTEX_HELP(3);
const char* const kHelp4 = COL_FIXED_VERTEX_HELP(4);
#undef COL_FIXED_VERTEX_HELP

}  // namespace

// The continue entry is null because delivery follows directly from the first vertex found;
// vtx::ContinFunc is an internal step with a different signature.
ColObjRec HitVertex = ColTemplate(
    "Specify a vertex", "Vertex Collector",
    "The Vertex collector allows you to enter an arbitrary point which \n"
    "corresponds to a vertex of the current model.  Adjust (rotate, translate, \n"
    "and use clipping planes) the object view on the screen so that the target \n"
    "vertex is visible.  Then, just hit that point on the screen.\n",
    vtx::SetupFunc, nullptr, vtx::Disarm, vtx::Destroy, vtx::Echo, OffEcho);

// A continue function is supplied because the list has no fixed length; it ends in the same Finish
// as the FINISH button.
ColObjRec HitNVertex = ColTemplate(
      "Specify a number of vertices on the screen", "A Number of Vertices Collector",
      "The A Number of Vertices collector allows you to enter a number of \n"
      "points which correspond to vertices of the current model on the screen.\n"
      "Adjust (rotate, translate, and use clipping planes) the object view on \n"
      "the screen so that the target vertices are visible.  Then, hit the points.\n"
      "To finish just hit the finish button.",
      nvtx::SetupFunc, nvtx::ContinFunc, nvtx::Disarm, nvtx::Destroy, nvtx::Echo, OffEcho);

ColObjRec Hit3Vertex = ColTemplate("Specify 3 vertices on the screen", "3 Vertex Collector",
                                   kHelp3, fixed::Setup3, nullptr, fixed::Disarm, fixed::Destroy,
                                   fixed::Echo3, OffEcho);
ColObjRec Hit4Vertex = ColTemplate("Specify 4 vertices on the screen", "4 Vertex Collector",
                                   kHelp4, fixed::Setup4, nullptr, fixed::Disarm, fixed::Destroy,
                                   fixed::Echo4, OffEcho);

ColObjRec TdHit8VtsOnReg = ColTemplate(
    "Specify a region, then 8 vertices on it", "8 Vertices on Region Collector",
    "The Hit-8-Vertices-on-Region collector allows you to choose a region of \n"
    "the current model and then choose 8 different vertices on that region.\n"
    "First, the region must be chosen.  It will remain highlighted throughout \n"
    "the remaining vertex collection process. \n"
    "Next, the 8 vertices must be chosen.  Only vertices which lie on the \n"
    "chosen region (and have not already been selected) may be selected.  \n",
    reg8::SetupFunc, nullptr, reg8::Disarm, reg8::Destroy, reg8::Echo, OffEcho);
