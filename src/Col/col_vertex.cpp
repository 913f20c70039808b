// Vertex collectors: HitVertex, HitNVertex, Hit3Vertex, Hit4Vertex and
// TdHit8VtsOnReg. Vertices are picked at the current hierarchy level.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Col/col_picks.h"
#include "Col/col_picks_msh.h"
#include "Col/col_screen.h"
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

void Say(const char* text) { uikglobal.gbl_message(UIK_MSG_INFO, text); }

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
  if (!col_segment_open(seg)) return;
  if (reg && reg->region) gsw_hilite_region(reg->r_type, reg->region);
  HiliteVts(n, pts);
  col_segment_show(*seg);
}

const char* const kMiss = "Hit a vertex on the screen.  Try again or quit";

// ---------------------------------------------------------------------------
// HitNVertex

struct ColHitNVtxData {
  ColObj col;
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
  col_count_list(line, &st->list);
}

void Grow(ColHitNVtxData* st) {
  st->alloc_size += 20;
  st->pts = static_cast<VtxPnt*>(utl_realloc(st->pts, st->alloc_size * sizeof(VtxPnt)));
}

void IntContin(TdgPickVector* pick, void* data) {
  ColHitNVtxData* st = static_cast<ColHitNVtxData*>(data);
  if (st->n_colpts == st->alloc_size) Grow(st);
  VtxPnt* slot = &st->pts[st->n_colpts];
  if (PickTest(pick, slot)) {
    if (!Among(st->pts, st->n_colpts, slot->vertex)) {
      ++st->n_colpts;
      UpdateColVertList(st);
    }
    Redraw(&st->segment, st->n_colpts, st->pts);
  } else {
    Say(kMiss);
    Say("Hit FINISH when all the vertices are collected.");
  }
  col_arm_pick(IntContin, st);
}

void UnSelectContin(void* data) {
  ColHitNVtxData* st = static_cast<ColHitNVtxData*>(data);
  col_disarm_pick();
  col_segment_off(&st->segment);
  if (st->n_colpts > 0) {
    --st->n_colpts;
    UpdateColVertList(st);
    Say("Previously added vertex removed from list.");
    if (st->n_colpts > 0) Redraw(&st->segment, st->n_colpts, st->pts);
  }
  col_arm_pick(IntContin, st);
}

void SelectContin(void* data) {
  ColHitNVtxData* st = static_cast<ColHitNVtxData*>(data);
  col_disarm_pick();
  col_segment_off(&st->segment);
  const int level = Level();
  st->n_colpts = 0;
  red_each<Vertex>(VERTEX, [&](Vertex* v) {
    if (st->n_colpts == st->alloc_size) Grow(st);
    VtxPnt& p = st->pts[st->n_colpts++];
    p = VtxPnt{};
    p.vertex = v;
    p.v_type = level;
  });
  UpdateColVertList(st);
  Redraw(&st->segment, st->n_colpts, st->pts);
  Say("All vertices collected. Hit FINISH when done.");
  col_arm_pick(IntContin, st);
}

void RemoveScreen(ColHitNVtxData* st) {
  col_disarm_pick_of(st);
  col_cancel_count_list(&st->list);
  col_cancel_button(&st->finish_data);
  col_cancel_button(&st->select_data);
  col_cancel_button(&st->unselect_data);
}

void Finish(ColHitNVtxData* st) {
  col_disarm_pick();
  col_segment_off(&st->segment);
  gblVtCollection* r = static_cast<gblVtCollection*>(utl_calloc(1, sizeof(gblVtCollection)));
  r->num_vts = int(st->n_colpts);
  if (st->n_colpts > 0) {
    r->vt_data = static_cast<VtData*>(utl_malloc(st->n_colpts * sizeof(VtData)));
    for (unsigned i = 0; i < st->n_colpts; ++i)
      r->vt_data[i] = VtData{st->pts[i].vertex, st->pts[i].v_type};
  }
  RemoveScreen(st);
  st->result = r;
  ColDeliver(st->col, r);
}

void FinishButton(void* data) { Finish(static_cast<ColHitNVtxData*>(data)); }

void SetupFunc(ColObj col) {
  ColHitNVtxData* st = static_cast<ColHitNVtxData*>(utl_calloc(1, sizeof(ColHitNVtxData)));
  st->col = col;
  col->arg_data = st;
  st->alloc_size = 20;
  st->pts = static_cast<VtxPnt*>(utl_malloc(20 * sizeof(VtxPnt)));
  col_finish_button(FinishButton, st, &st->finish_data);
  col_selectall_button(SelectContin, st, &st->select_data);
  col_unselect_button(UnSelectContin, st, &st->unselect_data);
  UpdateColVertList(st);
  col_arm_pick(IntContin, st);
}

void ContinFunc(ColObj col) {
  if (col->arg_data) Finish(static_cast<ColHitNVtxData*>(col->arg_data));
}

int Disarm(ColObj col) {
  ColHitNVtxData* st = static_cast<ColHitNVtxData*>(col->arg_data);
  if (!st) return 0;
  RemoveScreen(st);
  const int had = col_segment_off(&st->segment) || st->n_colpts > 0;
  utl_free(st->pts);
  utl_free(st);
  col->arg_data = nullptr;
  return had;
}

void Destroy(ColObj col) {
  ColHitNVtxData* st = static_cast<ColHitNVtxData*>(col->arg_data);
  if (!st) return;
  RemoveScreen(st);
  col_segment_off(&st->segment);
  if (st->result) {
    if (st->result->vt_data && st->result->num_vts != 0) utl_free(st->result->vt_data);
    utl_free(st->result);
  }
  utl_free(st->pts);
  utl_free(st);
  col->arg_data = nullptr;
}

}  // namespace nvtx

// ---------------------------------------------------------------------------
// HitVertex

struct HitVtData {
  ColObj col;
  unsigned keycoords_flag;
  void* keycoord_button;
  VtxPnt* result;  // made here, freed by Destroy
};

namespace vtx {

void PickContin(TdgPickVector* pick, void* data);

void Deliver(HitVtData* st, const VtxPnt& v) {
  col_cancel_button(&st->keycoord_button);
  st->result = static_cast<VtxPnt*>(utl_malloc(sizeof(VtxPnt)));
  *st->result = v;
  ColDeliver(st->col, st->result);
}

// A pick, or (in key-in mode, pick null) the keyed-in point.
void ContinFunc(HitVtData* st, TdgPickVector* pick) {
  VtxPnt found{};
  if (st->keycoords_flag) {
    col_disarm_pick();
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
  col_arm_pick(PickContin, st);
}

void PickContin(TdgPickVector* pick, void* data) {
  ContinFunc(static_cast<HitVtData*>(data), pick);
}

void KeyInCoordsCallback(void* data) {
  HitVtData* st = static_cast<HitVtData*>(data);
  st->keycoords_flag = 1;
  Say("Key in coordinates");
  ContinFunc(st, nullptr);
}

void SetupFunc(ColObj col) {
  HitVtData* st = static_cast<HitVtData*>(utl_calloc(1, sizeof(HitVtData)));
  st->col = col;
  col->arg_data = st;
  col_button(-550, -150, "Key In Coordinates", KeyInCoordsCallback, st, &st->keycoord_button);
  col_arm_pick(PickContin, st);
}

void FreeState(ColObj col, HitVtData* st) {
  col_disarm_pick_of(st);
  col_cancel_button(&st->keycoord_button);
  utl_free(st);
  col->arg_data = nullptr;
}

int Disarm(ColObj col) {
  if (HitVtData* st = static_cast<HitVtData*>(col->arg_data)) FreeState(col, st);
  return 0;
}

void Destroy(ColObj col) {
  HitVtData* st = static_cast<HitVtData*>(col->arg_data);
  if (!st) return;
  if (st->result) utl_free(st->result);
  FreeState(col, st);
}

}  // namespace vtx

// ---------------------------------------------------------------------------
// Hit3Vertex and Hit4Vertex

struct ColHitNxVtxData {
  ColObj col;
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
    col_arm_pick(ContinPick, st);
    return;
  }
  col_segment_off(&st->segment);
  st->result = static_cast<VtxPnt*>(utl_malloc(st->count * sizeof(VtxPnt)));
  for (unsigned i = 0; i < st->n_colpts; ++i) st->result[i] = st->pts[i];
  st->result[st->count - 1] = last;
  ColDeliver(st->col, st->result);
}

void IntContin(TdgPickVector* pick, void* data) {
  ColHitNxVtxData* st = static_cast<ColHitNxVtxData*>(data);
  if (PickTest(pick, &st->pts[st->n_colpts])) {
    ++st->n_colpts;
    Redraw(&st->segment, st->n_colpts, st->pts);
    col_arm_pick(st->n_colpts == st->count - 1 ? ContinPick : IntContin, st);
    return;
  }
  Say(kMiss);
  col_arm_pick(IntContin, st);
}

void Setup(ColObj col, unsigned count) {
  ColHitNxVtxData* st = static_cast<ColHitNxVtxData*>(utl_calloc(1, sizeof(ColHitNxVtxData)));
  st->col = col;
  st->count = count;
  col->arg_data = st;
  col_arm_pick(IntContin, st);
}
void Setup3(ColObj col) { Setup(col, 3); }
void Setup4(ColObj col) { Setup(col, 4); }

int Disarm(ColObj col) {
  ColHitNxVtxData* st = static_cast<ColHitNxVtxData*>(col->arg_data);
  if (!st) return 0;
  col_disarm_pick_of(st);
  const int had = col_segment_off(&st->segment) || st->n_colpts > 0;
  utl_free(st);
  col->arg_data = nullptr;
  return had;
}

void Destroy(ColObj col) {
  ColHitNxVtxData* st = static_cast<ColHitNxVtxData*>(col->arg_data);
  if (!st) return;
  col_disarm_pick_of(st);
  col_segment_off(&st->segment);
  if (st->result) utl_free(st->result);
  utl_free(st);
  col->arg_data = nullptr;
}

}  // namespace fixed

// ---------------------------------------------------------------------------
// TdHit8VtsOnReg

struct ColxVertsOnRegData {
  ColObj col;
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

void IntContinRegionData(void* value, void* data) {
  ColxVertsOnRegData* st = static_cast<ColxVertsOnRegData*>(data);
  if (value) st->reg = *static_cast<RegData*>(value);
  st->reg_flag = 1;
  Say("Select 8 corner vertices now");
  col_arm_pick(IntContin, st);
}

void SpecifyRegionCallback(void* data) {
  ColxVertsOnRegData* st = static_cast<ColxVertsOnRegData*>(data);
  col_disarm_pick();
  col_cancel_button(&st->colreg_button);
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
  col_arm_pick(IntContin, st);
}

// The pick test, the region test and the repeat test; the vertex appended
// when all pass.
bool Accept(ColxVertsOnRegData* st, TdgPickVector* pick) {
  const int level = Level();
  if (!st->reg_flag) {
    col_cancel_button(&st->colreg_button);
    int n_reg = 0;
    Region* only = nullptr;
    gbl_chk_NumReg(&n_reg, &only);
    st->reg = RegData{n_reg > 0 ? only : nullptr, level};
    st->reg_flag = 1;
  }
  col_segment_off(&st->segment);
  VtxPnt v{};
  bool ok = PickTest(pick, &v) != 0;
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
  col_arm_pick(st->n_colpts == 7 ? ContinPick : IntContin, st);
}

void ContinPick(TdgPickVector* pick, void* data) {
  ColxVertsOnRegData* st = static_cast<ColxVertsOnRegData*>(data);
  if (!Accept(st, pick)) {
    DrawBoxes(st);
    col_arm_pick(ContinPick, st);
    return;
  }
  col_segment_off(&st->segment);
  st->result = static_cast<VtsReg*>(utl_malloc(sizeof(VtsReg)));
  st->result->reg = st->reg;
  for (int i = 0; i < 8; ++i) st->result->vert[i] = st->pts[i];
  ColDeliver(st->col, st->result);
}

void SetupFunc(ColObj col) {
  ColxVertsOnRegData* st =
      static_cast<ColxVertsOnRegData*>(utl_calloc(1, sizeof(ColxVertsOnRegData)));
  st->col = col;
  st->parent_col = col;
  col->arg_data = st;
  col_button(-550, -150, "       Specify Region       ", SpecifyRegionCallback, st,
             &st->colreg_button);
  Say("Specify Region and then collect 8 corner vertices. ");
  col_arm_pick(IntContin, st);
}

void FreeState(ColObj col, ColxVertsOnRegData* st) {
  col_disarm_pick_of(st);
  col_cancel_button(&st->colreg_button);
  utl_free(st);
  col->arg_data = nullptr;
}

int Disarm(ColObj col) {
  ColxVertsOnRegData* st = static_cast<ColxVertsOnRegData*>(col->arg_data);
  if (!st) return 0;
  const int had = col_segment_off(&st->segment) || st->n_colpts > 0;
  FreeState(col, st);
  return had;
}

void Destroy(ColObj col) {
  ColxVertsOnRegData* st = static_cast<ColxVertsOnRegData*>(col->arg_data);
  if (!st) return;
  col_segment_off(&st->segment);
  if (st->result) utl_free(st->result);
  FreeState(col, st);
}

}  // namespace reg8

ColObjRec Template(const char* prompt, const char* print_name, const char* help,
                   ColSetupFunc setup, ColDisarmFunc disarm, ColDestroyFunc destroy) {
  ColObjRec c{};
  c.type = Collectable;
  c.prompt_string = prompt;
  c.print_name = print_name;
  c.help_text = help;
  c.setup_func = setup;
  c.disarm = disarm;
  c.destroy = destroy;
  return c;
}

const char* const kHelp3 =
    "The 3 Vertex collector allows you to enter 3 points which correspond\n"
    "to vertices on the current model.  Adjust (rotate, translate, and use \n"
    "clipping planes) the object view on the screen so that the target vertices\n"
    "are visible.  Then, hit the points on the screen.\n";
const char* const kHelp4 =
    "The 4 Vertex collector allows you to enter 4 points which correspond\n"
    "to vertices on the current model.  Adjust (rotate, translate, and use \n"
    "clipping planes) the object view on the screen so that the target vertices\n"
    "are visible.  Then, hit the points on the screen.\n";

}  // namespace

ColObjRec HitVertex = Template(
    "Specify a vertex", "Vertex Collector",
    "The Vertex collector allows you to enter an arbitrary point which \n"
    "corresponds to a vertex of the current model.  Adjust (rotate, translate, \n"
    "and use clipping planes) the object view on the screen so that the target \n"
    "vertex is visible.  Then, just hit that point on the screen.\n",
    vtx::SetupFunc, vtx::Disarm, vtx::Destroy);

ColObjRec HitNVertex = [] {
  ColObjRec c = Template(
      "Specify a number of vertices on the screen", "A Number of Vertices Collector",
      "The A Number of Vertices collector allows you to enter a number of \n"
      "points which correspond to vertices of the current model on the screen.\n"
      "Adjust (rotate, translate, and use clipping planes) the object view on \n"
      "the screen so that the target vertices are visible.  Then, hit the points.\n"
      "To finish just hit the finish button.",
      nvtx::SetupFunc, nvtx::Disarm, nvtx::Destroy);
  c.col_contin = nvtx::ContinFunc;
  return c;
}();

ColObjRec Hit3Vertex = Template("Specify 3 vertices on the screen", "3 Vertex Collector", kHelp3,
                                fixed::Setup3, fixed::Disarm, fixed::Destroy);
ColObjRec Hit4Vertex = Template("Specify 4 vertices on the screen", "4 Vertex Collector", kHelp4,
                                fixed::Setup4, fixed::Disarm, fixed::Destroy);

ColObjRec TdHit8VtsOnReg = Template(
    "Specify a region, then 8 vertices on it", "8 Vertices on Region Collector",
    "The Hit-8-Vertices-on-Region collector allows you to choose a region of \n"
    "the current model and then choose 8 different vertices on that region.\n"
    "First, the region must be chosen.  It will remain highlighted throughout \n"
    "the remaining vertex collection process. \n"
    "Next, the 8 vertices must be chosen.  Only vertices which lie on the \n"
    "chosen region (and have not already been selected) may be selected.  \n",
    reg8::SetupFunc, reg8::Disarm, reg8::Destroy);
