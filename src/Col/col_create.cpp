// The collectors of new geometry: the points of a new wire-frame edge
// (CreateEdge), the bounding edges and corners of a new face (CreateFace)
// and the vertices of a new interface face given by its boundary
// (IntrFcFromBdy). Each may first fix the region the new entity lies in.
#include <algorithm>
#include <string>
#include <vector>

#include "Col/col_picks.h"
#include "Col/col_work.h"
#include "Dgb/dgb.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_modchk.h"
#include "Gbl/gbl_newgeom.h"
#include "Gsw/gsw_hilite.h"
#include "Gsw/gsw_hilite_ids.h"
#include "Gsw/gsw_prim.h"
#include "Red/red_chain.h"
#include "Red/red_ops.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_mem.h"

namespace {

void Say(const char* text) { uikglobal.gbl_message(UIK_MSG_INFO, text); }
void Caution(const char* text) { uikglobal.gbl_message(UIK_MSG_CAUTION, text); }

Pick_pnt RayOf(const TdgPickVector* pick) {
  return Pick_pnt{pick->p0, pick->p1, pick->t0, pick->t1};
}

// The vertex of the current level under the pick; 1 with *out.
int HitVertexAt(const TdgPickVector* pick, VtxPnt* out) {
  const int level = ColCurrentLevel();
  Pick_pnt ray = RayOf(pick);
  if (!gbl_hit_vertex(level, &ray, out)) return 0;
  // v_type is filled in on a hit only, so callers may read it just after a return of 1.
  out->v_type = level;
  return 1;
}

// The tolerance of a point of a new edge: a thousandth of the model's
// half size.
float PointTolerance() {
  // For a model with a half size of 50 the tolerance comes out as 0.05. It is worked out afresh on
  // each call, so it follows a model that grows.
  float center[3] = {0, 0, 0}, half = 0;
  gbl_chk_modelsize(center, &half);
  return 0.001f * half;
}

// How the "Specify Region" button of the three collectors ends: the
// region taken and the collector's own follow-up.
struct RegionChoice {
  // When this is 1, the caller must return at once and leave the rest to its on_region function.
  int sub = 0;  // a region sub-collector was started
};

// The region step shared by the collectors: two or more regions start the
// region collector below `parent` (its answer goes to on_region); with one
// region that one is taken, with none the free region (null), each with
// its message. *reg and *reg_flag are set in the last two cases.
RegionChoice ChooseRegion(ColObj parent, ColClosureFunc on_region, void* data, Region** reg,
                          unsigned* reg_flag) {
  // In the sub-collector case neither *reg nor *reg_flag is touched here, because the answer comes
  // later through on_region. With one region or none there is no callback, so the caller runs its
  // own follow-up after the return.
  RegionChoice r;
  int n_reg = 0;
  Region* only = nullptr;
  gbl_chk_NumReg(&n_reg, &only);
  if (n_reg >= 2) {
    r.sub = 1;
    ColObj sub = ColInterp(&TdRegion, parent, on_region, data, nullptr);
    if (collector_status == 0) ColFinish(sub);
    return r;
  }
  *reg = n_reg == 1 ? only : nullptr;
  *reg_flag = 1;
  return r;
}

// A null region stands for the free region, which is why the message depends on the pointer alone.
void SayRegionTaken(Region* reg) {
  Say(reg ? "Only one region exists, it has been selected automatically."
          : "Only the free region exists.");
}

// ---------------------------------------------------------------------------
// CreateEdge

const char* const kRegionButton = "       Specify Region       ";
const char* const kEdgeKeyIn = "    Key In Coordinates    ";
const char* const kEdgeFile = "      Points From File      ";

// State of one edge collection. It is allocated with utl_calloc and released with utl_free, so no
// constructor or destructor runs: the members must stay plain data, and zero must remain a valid
// start value for each of them.
struct ColCreateEdgeData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  // Set while the points come from a file. FileCallback has disarmed the pick by then, so
  // ContinFunc skips that step.
  unsigned file_flag;
  // Tells that the region step was done. It is needed beside reg.region because a null region is
  // also a valid outcome, namely the free region.
  unsigned reg_flag;
  // Capacity of pts. Between picks n_pts stays below it, so Append can store a point before it
  // checks for room.
  unsigned alloc_size;
  unsigned n_pts;
  Map_pnt* pts;
  TdgSegment segment;
  void* file_button;
  void* colreg_button;
  RegData reg;
  // Asks IntContin0 to offer the coordinates of the next vertex hit for editing.
  unsigned keycoords_flag;
  unsigned keycoords_set;
  void* keycoord_button;
  ColObj parent_col;
  void* finish_data;
  CreateEdgeDsc* result;  // made here, freed by Destroy
};

namespace edge {

void IntContin0(TdgPickVector* pick, void* data);

// Drawing function for ColSegRebuild. It reads the state each time, so a change to the points or
// the region shows up after the next Redraw.
void DspColData(void* data) {
  auto* st = static_cast<ColCreateEdgeData*>(data);
  if (st->reg_flag && st->reg.region) gsw_hilite_region(ColCurrentLevel(), st->reg.region);
  std::vector<GeoPoint> at;
  for (unsigned i = 0; i < st->n_pts; ++i) at.push_back({st->pts[i].x, st->pts[i].y, st->pts[i].z});
  ColMarkerCubes(static_cast<int>(at.size()), at.data());
}

void Redraw(ColCreateEdgeData* st) { ColSegRebuild(&st->segment, DspColData, st); }

// Only ever enlarges the array; a smaller count returns early and keeps both the memory and the
// points in it.
void Reserve(ColCreateEdgeData* st, unsigned count) {
  if (count <= st->alloc_size) return;
  st->pts = static_cast<Map_pnt*>(utl_realloc(st->pts, count * sizeof(Map_pnt)));
  st->alloc_size = count;
}

// Makes a point that is tied to no face: face and vt are null, u and v are zero, and the one
// tolerance serves both parameter directions.
Map_pnt NewPoint(const GeoPoint& p, int level, float tol) {
  Map_pnt m{};
  m.face = nullptr;
  m.f_type = level;
  m.x = p.x;
  m.y = p.y;
  m.z = p.z;
  m.mu_tol = m.mv_tol = tol;
  m.u = m.v = 0;
  m.vt = nullptr;
  return m;
}

void Append(ColCreateEdgeData* st, const GeoPoint& p, int level, float tol) {
  // The point is stored first and the array grown afterwards, which relies on a free slot being
  // there on entry. With a capacity of 20, the twentieth point goes into slot 19 and the array
  // then grows to 40.
  st->pts[st->n_pts++] = NewPoint(p, level, tol);
  if (st->n_pts == st->alloc_size) Reserve(st, st->alloc_size + 20);
  Redraw(st);
}

void Arm(ColCreateEdgeData* st) { ColArmPick(IntContin0, st); }

void IntContinRegionData(void* value, void* data, ColObj) {
  auto* st = static_cast<ColCreateEdgeData*>(data);
  // A null answer leaves the region as it was, yet reg_flag is still set, so the region step
  // counts as done either way.
  if (value) st->reg.region = static_cast<RegData*>(value)->region;
  st->reg_flag = 1;
  Redraw(st);
  Say("Select points in the modeling window,");
  Say("hit Finish when done, or read points from a file.");
  Arm(st);
}

void SpecifyRegionCallback(void* data) {
  auto* st = static_cast<ColCreateEdgeData*>(data);
  // Picks are off while the region is being settled. They come back through Arm, either at the end
  // of this function or in IntContinRegionData.
  ColDisarmPick();
  ColCancelButton(&st->colreg_button);
  if (ChooseRegion(st->parent_col, IntContinRegionData, st, &st->reg.region, &st->reg_flag).sub)
    return;
  Redraw(st);
  SayRegionTaken(st->reg.region);
  Say("Select points in the modeling window,");
  Say("hit Finish when done, or read points from a file.");
  Arm(st);
}

void KeyInCoordsCallback(void* data) {
  auto* st = static_cast<ColCreateEdgeData*>(data);
  // Just records the wish; the dialog opens in IntContin0 once a vertex has been hit.
  st->keycoords_flag = 1;
  Say("First specify a point in the model.  Then key in exact coordinates.");
}

// Handles one pick of a point. A hit vertex supplies the coordinates, optionally edited in the
// dialog; a miss opens the dialog so that they can be typed. Both ways end in Arm, so collection
// goes on until FINISH.
void IntContin0(TdgPickVector* pick, void* data) {
  auto* st = static_cast<ColCreateEdgeData*>(data);
  const int level = ColCurrentLevel();
  const float tol = PointTolerance();
  // The first pick closes the chance to choose a region. With reg_flag still 0, ContinFunc then
  // skips the region check and delivers a null region.
  if (!st->reg_flag) ColCancelButton(&st->colreg_button);
  VtxPnt v{};
  if (HitVertexAt(pick, &v)) {
    GeoPoint p{v.x, v.y, v.z};
    // The model's own coordinates replace those of the hit whenever the hit names a vertex, so the
    // new edge meets it exactly.
    if (v.vertex) red_vertex_xyz(v.vertex, &p);
    if (st->keycoords_flag) {
      DgbCoordinates c{p.x, p.y, p.z};
      // Leaving the dialog without accepting keeps the vertex's own coordinates, and the point is
      // added all the same.
      if (DgbBlockingCoordinates(&c)) p = GeoPoint{c.x, c.y, c.z};
    }
    Append(st, p, level, tol);
    // The request covers one vertex hit; further hits take the coordinates directly until the
    // button is used again.
    st->keycoords_flag = 0;
  } else {
    DgbCoordinates c{0, 0, 0};
    // The dialog opens on the last point, or on the origin when there is none, so a nearby point
    // needs few changes. The values are copied into c before Append, which may move the array.
    if (st->n_pts > 0) {
      const Map_pnt& last = st->pts[st->n_pts - 1];
      c = DgbCoordinates{last.x, last.y, last.z};
    }
    if (DgbBlockingCoordinates(&c))
      Append(st, GeoPoint{c.x, c.y, c.z}, level, tol);
    else
      Say("Hit Finish if done or Quit/Rubout to start over.");
  }
  Arm(st);
}

// The free region of the geometry model (null without one); leaves that
// model current.
Region* FreeRegion() {
  red_setmodel(GEO_MODEL);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  return m ? m->mr_ptr : nullptr;
}

// Whether every point lies in the chosen region (or, with none chosen, in
// the first point's region): *in_region counts those that do. A point
// whose own region is another one still counts when it lies at a vertex
// of the chosen region or on a face the chosen region bounds. 0 when a
// point has no region at all.
int PointsInSameRegion(unsigned count, const Map_pnt* pts, Region** region, unsigned* in_region) {
  const int level = ColCurrentLevel();
  const float tol0 = PointTolerance();
  // FreeRegion makes the geometry model current, and that is still so when this function returns.
  Region* const free_r = FreeRegion();
  *in_region = 0;
  std::vector<Region*> found(count, nullptr);
  for (unsigned i = 0; i < count; ++i) {
    GeoPoint p{pts[i].x, pts[i].y, pts[i].z};
    Region* r = nullptr;
    // A failed lookup and a null region are treated alike: the point counts as lying in the free
    // region for now.
    if (!gbl_chk_region(GEO, &p, &r) || !r) r = free_r;
    // A point in the free region, or in a region other than the chosen
    // one, may still lie on the chosen region's boundary.
    const bool other = r == free_r ? *region != free_r : (*region && r != *region);
    if (other) {
      // The searches take the tolerance by address, so they work on a copy, which is reset from
      // tol0 before the face search.
      float tol = tol0;
      VtxPnt vp{};
      Map_pnt mp{};
      if (gbl_clstpt_vertex(level, &tol, &p, &vp, 0) && vp.vertex) {
        int n = 0;
        // The number of regions at the vertex is asked for first, so that the list has the right
        // size before red_g_rvlist fills it.
        red_g_nrv_new(vp.vertex, &n);
        std::vector<Region*> at(static_cast<size_t>(n > 0 ? n : 0), nullptr);
        if (n > 0) red_g_rvlist(vp.vertex, at.data(), n);
        // A vertex can belong to several regions. The chosen one wins if it is among them; failing
        // that, the first point takes the first region listed, while a later point keeps the
        // region it was found in.
        if (*region && std::find(at.begin(), at.end(), *region) != at.end())
          r = *region;
        else if (i == 0 && !at.empty())
          r = at[0];
      } else if ((tol = tol0, gbl_clstpt_face(level, &tol, &p, &mp, 0)) && mp.face) {
        Region* sides[2] = {nullptr, nullptr};
        gbl_face_regions(mp.face, sides);
        // The point is credited to the other side of the face: one found in sides[0] counts for
        // sides[1], and one found elsewhere counts for sides[0].
        r = r == sides[0] ? sides[1] : sides[0];
      } else {
        return 0;
      }
    }
    found[i] = r;
    // With no region chosen, the first point decides which one the remaining points are compared
    // with.
    if (i == 0 && !*region) *region = r;
  }
  for (unsigned i = 0; i < count; ++i)
    if (found[i] && found[i] == *region) ++*in_region;
  if (*region == free_r) *region = nullptr;  // delivered as "no region"
  return 1;
}

void FinishButton(void* data) {
  // FINISH goes through the function passed to SetupFunc and does not call ContinFunc directly.
  auto* st = static_cast<ColCreateEdgeData*>(data);
  st->contin_func(st);
}

// Checks the collected points and delivers them as a CreateEdgeDsc. If they are refused, nothing
// is delivered and the collector goes back to picking with an empty list.
void ContinFunc(void* arg_data) {
  auto* st = static_cast<ColCreateEdgeData*>(arg_data);
  if (!st->file_flag) ColDisarmPick();
  ColCancelButton(&st->finish_data);
  if (!st->reg_flag) ColCancelButton(&st->colreg_button);
  ColCancelButton(&st->keycoord_button);
  st->keycoords_set = 0;
  ColSegRemove(&st->segment);
  // An empty list is refused like a failed check, which also guarantees that pts[0] exists when
  // r_type is read further down.
  bool all_in = st->n_pts > 0;
  // The check may change the region, so it works on a local copy and a refused attempt leaves the
  // user's choice in place.
  Region* region = st->reg.region;
  if (all_in && st->reg_flag) {
    unsigned in_region = 0;
    // The return value alone is not enough: the check also succeeds when some points lie
    // elsewhere, so the count must equal n_pts.
    all_in = PointsInSameRegion(st->n_pts, st->pts, &region, &in_region) &&
             in_region == st->n_pts;
  }
  if (!all_in) {
    Say("All points are NOT in same region. ");
    Say("Quit or Rubout to start over. ");
    // Resetting the count is enough to drop the points, as the array and its capacity are used
    // again. Clearing file_flag makes the next finish disarm the pick again.
    st->n_pts = 0;
    st->file_flag = 0;
    ColSetupFinish(FinishButton, st, &st->finish_data);
    Arm(st);
    return;
  }
  auto* r = static_cast<CreateEdgeDsc*>(utl_calloc(1, sizeof(CreateEdgeDsc)));
  r->reg.region = st->reg_flag ? region : nullptr;
  r->reg.r_type = st->pts[0].f_type;
  r->n_points = static_cast<int>(st->n_pts);
  // The descriptor gets its own copy of the points, because Disarm frees st->pts while the
  // descriptor stays.
  r->pts = static_cast<Map_pnt*>(utl_malloc(st->n_pts * sizeof(Map_pnt)));
  std::copy(st->pts, st->pts + st->n_pts, r->pts);
  // Stored before the hand-over, so that Destroy can find the descriptor and free it.
  st->result = r;
  ColHandOver(st->client_contin, r, st->parent_col);
}

// The points of a file become the first points of the edge, and the edge
// is finished at once.
void IntContin1(ColCreateEdgeData* st, const std::vector<float>& xyz) {
  const int level = ColCurrentLevel();
  const float tol = PointTolerance();
  // Whole triples are counted, so an incomplete one at the end is dropped: 10 values give 3
  // points.
  const unsigned count = static_cast<unsigned>(xyz.size() / 3);
  // The room must be made before the loop, which writes by index and does no check of its own.
  Reserve(st, count);
  for (unsigned i = 0; i < count; ++i)
    st->pts[i] = NewPoint(GeoPoint{xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]}, level, tol);
  if (count > st->n_pts) st->n_pts = count;
  Redraw(st);
  st->contin_func(st);
}

void FileCallback(void* data) {
  auto* st = static_cast<ColCreateEdgeData*>(data);
  ColDisarmPick();
  Say("Enter file name for points defining edge");
  std::vector<float> xyz;
  bool stopped = false;
  // When no points could be read, the collector returns to picking, with file_flag still 0 and the
  // points collected so far untouched.
  if (ColReadPointFile(&xyz, &stopped) != 1) {
    Arm(st);
    return;
  }
  st->file_flag = 1;
  // A read that stopped early is reported, but the values already in xyz are still used for the
  // edge.
  if (stopped) Caution("Error reading the file");
  IntContin1(st, xyz);
}

void SetupFunc(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj instance) {
  auto* st = static_cast<ColCreateEdgeData*>(utl_calloc(1, sizeof(ColCreateEdgeData)));
  st->contin_func = col_contin;
  st->client_contin = closure;
  st->parent_col = instance;
  st->alloc_size = 20;
  // The size has to match alloc_size, which Append and Reserve trust.
  st->pts = static_cast<Map_pnt*>(utl_calloc(20, sizeof(Map_pnt)));
  *arg_data = st;
  ColSetupButton(-550, -150, kRegionButton, SpecifyRegionCallback, st, &st->colreg_button);
  ColSetupButton(-550, -120, kEdgeKeyIn, KeyInCoordsCallback, st, &st->keycoord_button);
  st->keycoords_set = 1;
  ColSetupButton(-550, -90, kEdgeFile, FileCallback, st, &st->file_button);
  ColSetupFinish(FinishButton, st, &st->finish_data);
  Say("Specify Region before adding the edge.  Hit a point in the model");
  Say("window. If a vertex is hit, it is used. Otherwise the coordinates");
  Say("must be keyed in or points read from a file.");
  Arm(st);
}

// Disarm and Destroy call this even after ContinFunc has cancelled some of the buttons, so it
// relies on ColCancelButton accepting one that is already gone.
void RemoveButtons(ColCreateEdgeData* st) {
  ColCancelButton(&st->finish_data);
  ColCancelButton(&st->colreg_button);
  ColCancelButton(&st->keycoord_button);
  ColCancelButton(&st->file_button);
  st->keycoords_set = 0;
}

// Frees the collecting state but keeps a delivered descriptor, which is left to Destroy. The
// return value is what ColSegRemove reported for the segment.
int Disarm(void*, void* arg_data) {
  auto* st = static_cast<ColCreateEdgeData*>(arg_data);
  if (!st) return 0;
  ColDisarmPickOf(st);
  const int had = ColSegRemove(&st->segment);
  RemoveButtons(st);
  utl_free(st->pts);
  utl_free(st);
  return had;
}

void Destroy(void*, void* arg_data) {
  auto* st = static_cast<ColCreateEdgeData*>(arg_data);
  if (!st) return;
  ColDisarmPickOf(st);
  ColSegRemove(&st->segment);
  RemoveButtons(st);
  // A result exists only after a successful finish. Its point array must go first, since the
  // pointer to it is inside the descriptor.
  if (st->result) {
    utl_free(st->result->pts);
    utl_free(st->result);
  }
  utl_free(st->pts);
  utl_free(st);
}

// Draws from the descriptor alone, so the echo does not depend on the collector's state.
void DrawResult(void* argument) {
  auto* r = static_cast<CreateEdgeDsc*>(argument);
  std::vector<GeoPoint> at;
  for (int i = 0; i < r->n_points; ++i) at.push_back({r->pts[i].x, r->pts[i].y, r->pts[i].z});
  ColMarkerCubes(static_cast<int>(at.size()), at.data());
}

void Echo(void* argument, void** echo_data) {
  if (argument) ColEchoShow(echo_data, DrawResult, argument);
}

}  // namespace edge

// Shared by the three collectors, because echo_data is all it needs.
void OffEcho(void*, void** echo_data) { ColEchoOff(echo_data); }

// ---------------------------------------------------------------------------
// CreateFace

const char* const kCornerButton = "Specify Corner Vertices";
const char* const kFaceRegionButton = "       Specify Region      ";

// State of one face collection. It holds a std::vector, so it is made with new and released with
// delete, unlike the edge state.
struct ColCreateFaceData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  // Set when the patch dialog was accepted. It decides whether the user picks the corners or
  // gbl_chk_corners finds them.
  unsigned corner_flag;
  unsigned reg_flag;
  // First the number asked for in the dialog, later the number that gbl_chk_corners settled on.
  int n_corners;
  int n_edges;
  std::vector<EdgeData> edges;
  // Both are filled by gbl_chk_face_edges and passed on to gbl_chk_corners; v0 also becomes
  // v_begin of the result.
  Vertex* v0;
  Vertex* v1;
  // Room for four corners at most. IntContin1 turns down other counts before it copies picked ones
  // here.
  VtData corners[4];
  int face_type;
  TdgSegment segment;
  void* corner_button;
  unsigned c_button_set;
  unsigned r_button_set;
  void* colreg_button;
  Region* reg;
  ColObj parent_col;
  CreateFaceDsc* result;  // made here, freed by Destroy
};

namespace face {

void IntContin0(void* value, void* data, ColObj);
void IntContin1(void* value, void* data, ColObj);

void DspColData(void* data) {
  auto* st = static_cast<ColCreateFaceData*>(data);
  if (st->reg) gsw_hilite_region(ColCurrentLevel(), st->reg);
}

void RemoveButtons(ColCreateFaceData* st) {
  ColCancelButton(&st->corner_button);
  ColCancelButton(&st->colreg_button);
  st->c_button_set = st->r_button_set = 0;
}

// Starts the edge sub-collector, whose answer arrives in IntContin0. A refused list comes back
// here with another prompt, so the user can try again without restarting the whole collector.
void CollectEdges(ColCreateFaceData* st, const char* prompt) {
  ColInterp(&HitNEdges, st->parent_col, IntContin0, st, prompt);
}

void CollectCorners(ColCreateFaceData* st, const char* prompt) {
  ColInterp(&HitNVertex, st->parent_col, IntContin1, st, prompt);
}

// The pick itself is ignored: a click in the window just means "continue", and the region steps
// call this directly with a null pick. The buttons go first, so the corner and region choices are
// fixed once edges are collected.
void IntContinEdges(TdgPickVector*, void* data) {
  auto* st = static_cast<ColCreateFaceData*>(data);
  RemoveButtons(st);
  CollectEdges(st, "Select bounding edges of face.");
}

void Arm(ColCreateFaceData* st) { ColArmPick(IntContinEdges, st); }

void CornersCallback(void* data) {
  auto* st = static_cast<ColCreateFaceData*>(data);
  ColDisarmPick();
  ColCancelButton(&st->corner_button);
  st->c_button_set = 0;
  DgbPatch patch{st->face_type, st->n_corners};
  // Zero means not set yet, so the dialog first shows type 1 with 4 corners. If it is not
  // accepted, corner_flag stays 0 and the corners are found automatically.
  if (patch.face_type == 0) patch.face_type = 1;
  if (patch.n_corners == 0) patch.n_corners = 4;
  if (DgbBlockingPatch(&patch)) {
    st->face_type = patch.face_type;
    st->n_corners = patch.n_corners;
    st->corner_flag = 1;
    Say("Specify Region or start selecting edges in model. ");
  }
  Arm(st);
}

void IntContinRegion(void* value, void* data, ColObj) {
  auto* st = static_cast<ColCreateFaceData*>(data);
  if (value) st->reg = static_cast<RegData*>(value)->region;
  st->reg_flag = 1;
  ColSegRebuild(&st->segment, DspColData, st);
  Say("Collect all the edges for new face. ");
  // No click is needed after a region has been chosen; edge collection starts straight away.
  IntContinEdges(nullptr, st);
}

void SpecifyRegionCallback(void* data) {
  auto* st = static_cast<ColCreateFaceData*>(data);
  ColDisarmPick();
  RemoveButtons(st);
  if (ChooseRegion(st->parent_col, IntContinRegion, st, &st->reg, &st->reg_flag).sub) return;
  ColSegRebuild(&st->segment, DspColData, st);
  SayRegionTaken(st->reg);
  Say("Select all the edges for new face. ");
  IntContinEdges(nullptr, st);
}

// The edges lie in the fixed region, or (none fixed) fix one region.
bool EdgesInRegion(ColCreateFaceData* st, Region** reg) {
  // A region step that ended in the free region leaves *reg null and is handled as if none were
  // fixed. The check then gets a null region through reg and may fill it in.
  if (!st->reg_flag || !*reg) return gbl_chk_reg_edges(st->edges.data(), st->n_edges, reg) != 0;
  if (red_chk_reg_edges(st->n_edges, st->edges.data(), reg)) return true;
  Say("Edges fall in multiple regions");
  return false;
}

void IntContin0(void* value, void* data, ColObj) {
  auto* st = static_cast<ColCreateFaceData*>(data);
  auto* col = static_cast<gblEdgeCollection*>(value);
  // A missing collection and an empty one are treated alike, and the edges are asked for again.
  if (!col || col->num_edges <= 0) {
    CollectEdges(st, "No edges selected. Select again.");
    return;
  }
  // The edges are copied into the collector's own vector, so later steps do not depend on the
  // sub-collector's data.
  st->edges.assign(col->edge_data, col->edge_data + col->num_edges);
  st->n_edges = col->num_edges;
  // A local copy keeps st->reg unchanged if the edges are refused.
  Region* reg = st->reg;
  // The order matters: the edges must first form a valid boundary, which also yields v0 and v1,
  // and only then is their region checked.
  if (gbl_chk_face_edges(st->edges.data(), st->n_edges, &st->v0, &st->v1) &&
      EdgesInRegion(st, &reg)) {
    st->reg = reg;
    if (st->corner_flag)
      CollectCorners(st, "Select corner vertices (# specified in dialog) ");
    else
      IntContin1(nullptr, st, nullptr);
    return;
  }
  CollectEdges(st, "Invalid list of edges. Select again.");
}

void ContinFunc(void* arg_data);

// Settles the corners and the face type, then finishes. It is reached as the answer of the corner
// sub-collector, or directly with a null value when the corners are to be found automatically.
void IntContin1(void* value, void* data, ColObj) {
  auto* st = static_cast<ColCreateFaceData*>(data);
  if (!st->corner_flag) {
    st->n_corners = 0;
    if (!gbl_chk_corners(st->n_edges, st->edges.data(), st->corners, &st->n_corners, st->v0,
                         st->v1))
      st->n_corners = 0;
    // No type was chosen by the user in this case, so gbl_chk_patch starts from -1 and not from a
    // dialog value.
    st->face_type = -1;
  } else {
    auto* col = static_cast<gblVtCollection*>(value);
    const int count = col ? col->num_vts : 0;
    // A null collection counts as zero corners, so it is turned down here before col is used.
    if (count != st->n_corners) {
      CollectCorners(st, "Incorrect number of corner points. Select again.");
      return;
    }
    // Keeps the copy below within the four slots of st->corners.
    if (count != 3 && count != 4) {
      CollectCorners(st, "Number of corner points must be three or four.");
      return;
    }
    std::copy(col->vt_data, col->vt_data + count, st->corners);
    if (!gbl_chk_corners(st->n_edges, st->edges.data(), st->corners, &st->n_corners, st->v0,
                         st->v1))
      st->n_corners = 0;
  }
  // Applies to picked and found corners alike, so they carry the same level in the result.
  for (int i = 0; i < st->n_corners; ++i) st->corners[i].v_type = ColCurrentLevel();
  if (st->n_corners > 0 &&
      gbl_chk_patch(st->n_edges, st->edges.data(), st->n_corners, &st->face_type)) {
    st->contin_func(st);
    return;
  }
  CollectEdges(st, "Invalid face type for given edges and corners.");
}

void ContinFunc(void* arg_data) {
  auto* st = static_cast<ColCreateFaceData*>(arg_data);
  if (st->n_edges <= 0) return;  // nothing collected yet
  ColDisarmPickOf(st);
  ColSegRemove(&st->segment);
  // The zeroed block leaves corners null when there are none to copy.
  auto* r = static_cast<CreateFaceDsc*>(utl_calloc(1, sizeof(CreateFaceDsc)));
  r->reg = st->reg;
  r->n_edges = st->n_edges;
  // Edges and corners are copied to memory of their own, which FreeResult releases together with
  // the descriptor.
  r->edges = static_cast<EdgeData*>(utl_malloc(size_t(st->n_edges) * sizeof(EdgeData)));
  std::copy(st->edges.begin(), st->edges.end(), r->edges);
  r->v_begin = st->v0;
  r->n_corners = st->n_corners;
  if (st->n_corners > 0) {
    r->corners = static_cast<VtData*>(utl_malloc(size_t(st->n_corners) * sizeof(VtData)));
    std::copy(st->corners, st->corners + st->n_corners, r->corners);
  }
  r->face_type = st->face_type;
  st->result = r;
  ColHandOver(st->client_contin, r, st->parent_col);
}

void SetupFunc(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj instance) {
  // The braces set the plain members to zero, so the flags, counts, region and result start out
  // empty.
  auto* st = new ColCreateFaceData{};
  st->contin_func = col_contin;
  st->client_contin = closure;
  st->parent_col = instance;
  st->edges.reserve(4);
  *arg_data = st;
  ColSetupButton(-550, -150, kCornerButton, CornersCallback, st, &st->corner_button);
  st->c_button_set = 1;
  ColSetupButton(-550, -120, kFaceRegionButton, SpecifyRegionCallback, st, &st->colreg_button);
  st->r_button_set = 1;
  Say("Hit Specify Corner Vertices first to set face type. ");
  Say("Specify Region next or hit modeling window to continue");
  Caution("(Buttons disappear when edge collection begins). ");
  Say("Collect edges in clockwise order looking from outside. ");
  Arm(st);
}

void FreeResult(CreateFaceDsc* r) {
  if (!r) return;
  utl_free(r->edges);
  utl_free(r->corners);
  utl_free(r);
}

// Releases the state together with the descriptor, so a delivered result must not be used after
// this call.
int Disarm(void*, void* arg_data) {
  auto* st = static_cast<ColCreateFaceData*>(arg_data);
  if (!st) return 0;
  ColDisarmPickOf(st);
  const int had = ColSegRemove(&st->segment);
  RemoveButtons(st);
  FreeResult(st->result);
  delete st;
  return had;
}

// Disarm already frees the result, so there is nothing further to do here.
void Destroy(void* argument, void* arg_data) { Disarm(argument, arg_data); }

void DrawResult(void* argument) {
  auto* r = static_cast<CreateFaceDsc*>(argument);
  std::vector<Edge*> edges;
  // The highlight calls take arrays of bare pointers, so these are gathered from the edge and
  // corner records first.
  for (int i = 0; i < r->n_edges; ++i) edges.push_back(r->edges[i].edge);
  std::vector<Vertex*> vts;
  for (int i = 0; i < r->n_corners; ++i) vts.push_back(r->corners[i].vt);
  if (!edges.empty()) gsw_hilite_edges(static_cast<int>(edges.size()), edges.data());
  if (!vts.empty()) gsw_hilite_vts(static_cast<int>(vts.size()), vts.data());
}

void Echo(void* argument, void** echo_data) {
  if (argument) ColEchoShow(echo_data, DrawResult, argument);
}

}  // namespace face

// ---------------------------------------------------------------------------
// IntrFcFromBdy

const char* const kBdyRegionButton = " Specify Region ";

// State of one interface collection. The lists run in parallel: index i names the same vertex in
// pts, picked and v_list, and piece i of e_list, found_edge and edpts runs from vertex i to the
// next one, with the last piece closing the loop.
struct ColIntrfcData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  unsigned alloc_size;
  std::vector<GeoPoint> pts;   // the picked vertices' positions
  std::vector<Vertex*> picked; // the vertices as picked
  // Kept equal to the size of corner_at; both change together.
  unsigned n_colcor;
  std::vector<int> corner_at;  // boundary index of each picked corner
  IntrFcBdyDsc facedata;       // v_list as picked, the rest once FINISH was hit
  std::vector<Vertex*> v_list;
  std::vector<Edge*> e_list;
  std::vector<int> found_vert, found_edge;
  std::vector<Intrp_pts> edpts;
  // True once the pieces have been built. DspColData must not read the piece lists before that,
  // and ContinFunc delivers nothing until then.
  bool boundary_known;
  TdgSegment segment;
  void* finish_data;
  void* colreg_button;
  ColObj parent_col;
  IntrFcBdyDsc* result;  // made here, freed by Destroy
};

namespace bdy {

void IntContin0(TdgPickVector* pick, void* data);
void IntContin2(TdgPickVector* pick, void* data);
void FinishButton(void* data);

// The point arrays come from utl_malloc, so clearing the vector alone would not release them.
void FreeEdpts(ColIntrfcData* st) {
  for (Intrp_pts& p : st->edpts)
    if (p.points) utl_free(p.points);
  st->edpts.clear();
}

void DrawPieces(int n, const Edge* const* e_list, const int* found_edge, const Intrp_pts* edpts) {
  const float green[3] = {0, 1, 0};
  std::vector<Edge*> edges;
  for (int i = 0; i < n; ++i) {
    if (found_edge[i]) {
      edges.push_back(const_cast<Edge*>(e_list[i]));
      continue;
    }
    const Intrp_pts& p = edpts[i];
    // A piece with n segments holds n + 1 points of three floats each. For n = 1 the single line
    // goes from points[0..2] to points[3..5].
    for (int k = 0; p.points && k < p.n; ++k)
      gsw_DisplayLine(&p.points[3 * k], &p.points[3 * k + 3], green);
  }
  if (!edges.empty()) gsw_hilite_edges(static_cast<int>(edges.size()), edges.data());
}

void DspColData(void* data) {
  auto* st = static_cast<ColIntrfcData*>(data);
  if (st->facedata.region) gsw_hilite_region(ColCurrentLevel(), st->facedata.region);
  const int n = static_cast<int>(st->pts.size());
  if (st->boundary_known)
    DrawPieces(n, st->e_list.data(), st->found_edge.data(), st->edpts.data());
  ColMarkerCubes(n, st->pts.data());
  std::vector<GeoPoint> corners;
  // Corners are kept as boundary indices, so their positions are looked up in pts.
  for (int i : st->corner_at) corners.push_back(st->pts[static_cast<size_t>(i)]);
  const float green[3] = {0, 1, 0};
  ColMarkerCubesAs(static_cast<int>(corners.size()), corners.data(), green, 2.0f);
}

void Redraw(ColIntrfcData* st) { ColSegRebuild(&st->segment, DspColData, st); }

void Arm(ColIntrfcData* st) { ColArmPick(IntContin0, st); }

void IntContinCookRegionData(void* value, void* data, ColObj) {
  auto* st = static_cast<ColIntrfcData*>(data);
  if (value) st->facedata.region = static_cast<RegData*>(value)->region;
  Arm(st);
}

void SpecifyRegionCallback(void* data) {
  auto* st = static_cast<ColIntrfcData*>(data);
  ColDisarmPick();
  ColCancelButton(&st->colreg_button);
  // ChooseRegion needs somewhere to put its flag, but this collector does not keep it: the region
  // pointer in facedata is enough.
  unsigned fixed = 0;
  if (ChooseRegion(st->parent_col, IntContinCookRegionData, st, &st->facedata.region, &fixed).sub)
    return;
  Redraw(st);
  SayRegionTaken(st->facedata.region);
  Say("Collect the vertices for new face. ");
  Arm(st);
}

void IntContin0(TdgPickVector* pick, void* data) {
  auto* st = static_cast<ColIntrfcData*>(data);
  if (st->picked.size() >= st->alloc_size) st->alloc_size += 20;
  VtxPnt v{};
  if (HitVertexAt(pick, &v)) {
    // A vertex may occur once in the circuit. A repeated pick is reported and changes nothing.
    if (std::find(st->picked.begin(), st->picked.end(), v.vertex) != st->picked.end()) {
      Say("This point was already selected.  Try again or Quit");
      Say("Hit FINISH when all the vertices are collected.");
    } else {
      GeoPoint p{v.x, v.y, v.z};
      red_vertex_xyz(v.vertex, &p);
      // Both lists must grow together, since later steps use one index for the vertex and its
      // position.
      st->picked.push_back(v.vertex);
      st->pts.push_back(p);
      Redraw(st);
    }
  } else {
    Say("Hit a vertex on the screen.  Try again or quit");
  }
  Arm(st);
}

// The boundary pieces without an edge: the line between their vertices
// mapped onto a face both lie on, else the straight segment.
void PiecePoints(ColIntrfcData* st) {
  const int n = static_cast<int>(st->v_list.size());
  // This overwrites old entries without freeing their point arrays, so edpts has to be empty on
  // entry, as Refuse leaves it.
  st->edpts.assign(static_cast<size_t>(n), Intrp_pts{0, 0, nullptr});
  for (int i = 0; i < n; ++i) {
    if (st->found_edge[static_cast<size_t>(i)]) continue;
    // Wraps round to close the boundary: with four vertices, piece 3 runs from vertex 3 to vertex
    // 0.
    const int j = (i + 1) % n;
    Intrp_pts& piece = st->edpts[static_cast<size_t>(i)];
    MapLine ml{};
    ml.pt0.c_tol = ml.pt1.c_tol = PointTolerance();
    ml.pt0.f_type = ml.pt1.f_type = ColCurrentLevel();
    int np = 0;
    GeoPoint* line = nullptr;
    // Without a common face np stays 0, which leads to the straight segment below.
    if (gbl_chk_cmnface(st->v_list[size_t(i)], st->v_list[size_t(j)], &ml))
      gbl_map_line(&ml, &np, &line);
    if (np >= 2 && line) {
      // Five mapped points give n = 4 and an array of 15 floats.
      piece.n = np - 1;
      piece.points = static_cast<float*>(utl_malloc(size_t(np) * 3 * sizeof(float)));
      for (int k = 0; k < np; ++k) {
        piece.points[3 * k] = line[k].x;
        piece.points[3 * k + 1] = line[k].y;
        piece.points[3 * k + 2] = line[k].z;
      }
    } else {
      const GeoPoint& a = st->pts[size_t(i)];
      const GeoPoint& b = st->pts[size_t(j)];
      piece.n = 1;
      piece.points = static_cast<float*>(utl_malloc(6 * sizeof(float)));
      const float xyz[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
      std::copy(xyz, xyz + 6, piece.points);
    }
    // The mapped points were copied into the piece, so the original array is released here in
    // either case.
    utl_free(line);
  }
}

// Refuses the circuit: everything built at FINISH and every vertex is
// dropped, and the vertices are collected again.
void Refuse(ColIntrfcData* st) {
  ColSegRemove(&st->segment);
  FreeEdpts(st);
  st->v_list.clear();
  st->e_list.clear();
  st->found_vert.clear();
  st->found_edge.clear();
  // Must go back to false along with the lists, or the next redraw would read pieces that no
  // longer exist.
  st->boundary_known = false;
  st->picked.clear();
  st->pts.clear();
  st->corner_at.clear();
  st->n_colcor = 0;
  Say("Circuit of points cannot form a surface.  Collect points again or Quit.");
  Say("Hit FINISH when all the vertices are collected.");
  // IntContin1 cancelled the button before its checks, so it has to be set up again. The region in
  // facedata is kept for the next attempt.
  ColSetupFinish(FinishButton, st, &st->finish_data);
  Arm(st);
}

// Runs at FINISH: builds the boundary from the picked vertices, checks it, and then either
// delivers at once or asks for the corners. A failed check ends in Refuse, which starts the
// collection over.
void IntContin1(ColIntrfcData* st) {
  ColDisarmPick();
  ColCancelButton(&st->finish_data);
  const int n = static_cast<int>(st->picked.size());
  IntrFcBdyDsc& d = st->facedata;
  st->v_list = st->picked;
  st->e_list.assign(static_cast<size_t>(n), nullptr);
  st->found_vert.assign(static_cast<size_t>(n), 1);
  st->found_edge.assign(static_cast<size_t>(n), 0);
  d.f_type = ColCurrentLevel();
  d.n_verts = n;
  d.n_found_v = n;
  d.n_found_e = 0;
  // These pointers refer to storage owned by the vectors. Resizing a vector makes its pointer
  // stale, which is why they are set again at each FINISH.
  d.v_list = st->v_list.data();
  d.e_list = st->e_list.data();
  d.found_vert = st->found_vert.data();
  d.found_edge = st->found_edge.data();
  if (n < 3 || !gbl_chk_ecircuit(&d)) {
    Refuse(st);
    return;
  }
  // Has to follow the circuit check and come before the type check: it reads found_edge to see
  // which pieces need points, and the type check receives those points through edpts_list.
  PiecePoints(st);
  d.edpts_list = st->edpts.data();
  st->boundary_known = true;
  if (!gbl_chk_intrfacetype(&d, st->pts.data()) || d.n_corners <= 0) {
    Refuse(st);
    return;
  }
  // When each vertex is a corner there is nothing to choose. With four vertices and four corners,
  // corner_at becomes 0, 1, 2, 3 and the result goes out at once.
  if (d.n_corners == n) {
    for (int i = 0; i < n; ++i) st->corner_at.push_back(i);
    st->n_colcor = static_cast<unsigned>(n);
    st->contin_func(st);
    return;
  }
  Redraw(st);
  Say("Indicate the surface corner points along the surface boundary");
  ColArmPick(IntContin2, st);
}

void FinishButton(void* data) { IntContin1(static_cast<ColIntrfcData*>(data)); }

// Takes one corner pick. A miss, a vertex off the boundary and a repeated corner are reported
// without changing the state, and the pick is armed again; the last corner needed finishes the
// collection.
void IntContin2(TdgPickVector* pick, void* data) {
  auto* st = static_cast<ColIntrfcData*>(data);
  VtxPnt v{};
  if (!HitVertexAt(pick, &v)) {
    Say("A vertex was not found at this location.  Try again or Quit");
  } else {
    int at = -1;
    for (size_t i = 0; i < st->picked.size(); ++i)
      if (st->picked[i] == v.vertex || st->v_list[i] == v.vertex) at = static_cast<int>(i);
    if (at >= 0 && std::find(st->corner_at.begin(), st->corner_at.end(), at) !=
                       st->corner_at.end()) {
      Say("This vertex was already selected.  Try again or Quit");
      Say("Indicate the next surface corner point along the surface boundary");
      ColArmPick(IntContin2, st);
      return;
    }
    if (at < 0) {
      Say("This vertex was not along the surface boundary.  Try again or Quit");
    } else {
      st->corner_at.push_back(at);
      st->n_colcor++;
      Redraw(st);
      // The required number comes from gbl_chk_intrfacetype, not from the user.
      if (static_cast<int>(st->n_colcor) >= st->facedata.n_corners) {
        st->contin_func(st);
        return;
      }
    }
  }
  Say("Indicate the next surface corner point along the surface boundary ");
  ColArmPick(IntContin2, st);
}

void FreeResult(IntrFcBdyDsc* r) {
  if (!r) return;
  // The point arrays hang off edpts_list, so they are released before the list itself.
  if (r->edpts_list)
    for (int i = 0; i < r->n_verts; ++i)
      if (r->edpts_list[i].points) utl_free(r->edpts_list[i].points);
  utl_free(r->v_list);
  utl_free(r->e_list);
  utl_free(r->found_vert);
  utl_free(r->found_edge);
  utl_free(r->v_corners);
  utl_free(r->edpts_list);
  utl_free(r);
}

template <class T>
T* HeapCopy(const std::vector<T>& v) {
  if (v.empty()) return nullptr;
  T* out = static_cast<T*>(utl_malloc(v.size() * sizeof(T)));
  std::copy(v.begin(), v.end(), out);
  return out;
}

void ContinFunc(void* arg_data) {
  auto* st = static_cast<ColIntrfcData*>(arg_data);
  if (!st->boundary_known || st->corner_at.empty()) return;  // nothing to deliver yet
  ColDisarmPickOf(st);
  ColSegRemove(&st->segment);
  const int n = static_cast<int>(st->v_list.size());
  auto* r = static_cast<IntrFcBdyDsc*>(utl_calloc(1, sizeof(IntrFcBdyDsc)));
  *r = st->facedata;
  r->f_type = ColCurrentLevel();
  // The structure copy above still points into the collector's vectors. Each of those pointers is
  // replaced by a separate heap copy, because FreeResult frees them and the vectors end with the
  // state.
  r->v_list = HeapCopy(st->v_list);
  r->e_list = HeapCopy(st->e_list);
  r->found_vert = HeapCopy(st->found_vert);
  r->found_edge = HeapCopy(st->found_edge);
  r->pt_list = nullptr;
  r->edpts_list = static_cast<Intrp_pts*>(utl_calloc(size_t(n), sizeof(Intrp_pts)));
  for (int i = 0; i < n; ++i) {
    const Intrp_pts& p = st->edpts[size_t(i)];
    r->edpts_list[i] = Intrp_pts{p.n, p.m, nullptr};
    if (p.points) {
      // One point more than there are segments, three floats each: n = 4 gives 15.
      const size_t len = size_t(p.n + 1) * 3;
      r->edpts_list[i].points = static_cast<float*>(utl_malloc(len * sizeof(float)));
      std::copy(p.points, p.points + len, r->edpts_list[i].points);
    }
  }
  // The corners in boundary order from the first one picked.
  const int first = st->corner_at.front();
  std::vector<int> order = st->corner_at;
  // Sorts by the distance along the boundary from the first corner; adding n keeps the remainder
  // from going negative. With n = 6 and picks 4, 1, 5, 3 the distances are 0, 3, 1, 5, so the
  // order becomes 4, 5, 1, 3.
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return (a - first + n) % n < (b - first + n) % n; });
  r->n_corners = static_cast<int>(order.size());
  r->v_corners = static_cast<VtxPnt*>(utl_malloc(order.size() * sizeof(VtxPnt)));
  for (size_t k = 0; k < order.size(); ++k) {
    const int i = order[k];
    const GeoPoint& p = st->pts[size_t(i)];
    r->v_corners[k] = VtxPnt{st->v_list[size_t(i)], r->f_type, p.x, p.y, p.z};
  }
  st->result = r;
  ColHandOver(st->client_contin, r, st->parent_col);
}

void SetupFunc(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj instance) {
  auto* st = new ColIntrfcData{};
  st->contin_func = col_contin;
  st->client_contin = closure;
  st->parent_col = instance;
  st->alloc_size = 20;
  st->pts.reserve(20);
  st->picked.reserve(20);
  *arg_data = st;
  ColSetupButton(-550, -150, kBdyRegionButton, SpecifyRegionCallback, st, &st->colreg_button);
  Say("First specify the vertices that form the interface");
  Say("Hit FINISH when all the vertices are collected.");
  ColSetupFinish(FinishButton, st, &st->finish_data);
  Arm(st);
}

int Disarm(void*, void* arg_data) {
  auto* st = static_cast<ColIntrfcData*>(arg_data);
  if (!st) return 0;
  ColDisarmPickOf(st);
  ColCancelButton(&st->finish_data);
  ColCancelButton(&st->colreg_button);
  // The pieces are released before the state is deleted. The result holds copies of its own, so
  // freeing both does not release the same array twice.
  FreeEdpts(st);
  const int had = ColSegRemove(&st->segment);
  FreeResult(st->result);
  delete st;
  return had;
}

void Destroy(void* argument, void* arg_data) { Disarm(argument, arg_data); }

void DrawResult(void* argument) {
  auto* r = static_cast<IntrFcBdyDsc*>(argument);
  // The same routine draws the pieces during collection and in the echo, so both look alike.
  DrawPieces(r->n_verts, r->e_list, r->found_edge, r->edpts_list);
  std::vector<GeoPoint> corners;
  for (int i = 0; i < r->n_corners; ++i)
    corners.push_back({r->v_corners[i].x, r->v_corners[i].y, r->v_corners[i].z});
  const float green[3] = {0, 1, 0};
  ColMarkerCubesAs(static_cast<int>(corners.size()), corners.data(), green, 1.0f);
}

void Echo(void* argument, void** echo_data) {
  if (argument) ColEchoShow(echo_data, DrawResult, argument);
}

}  // namespace bdy

}  // namespace

// The four functions after setup act on the state SetupFunc stored in *arg_data or on the
// delivered descriptor, so all entries must come from the same namespace; OffEcho is the shared
// exception.
ColObjRec CreateEdge = ColTemplate(
    " Specify wire-frame edge data ", "Create Edge Collector",
    "The Create Edge collector allows you to enter an arbitrary line. \n"
    "Hit the Specify Region button to pick the region for the edge.   \n"
    "Hit the modeling window and specify coordinates of the points on \n"
    "the edge.  Hit the File button to read a set of points from a file.",
    edge::SetupFunc, edge::ContinFunc, edge::Disarm, edge::Destroy, edge::Echo, OffEcho);

ColObjRec CreateFace = ColTemplate(
    " Specify geometry face data ", "Create Face Collector",
    "The Create Face collector allows you to select a number of edges\n"
    "to define a new face. The corner points can be selected or will be\n"
    "found by getting the four (three for Bezier) smallest angles between\n"
    "edges.",
    face::SetupFunc, face::ContinFunc, face::Disarm, face::Destroy, face::Echo, OffEcho);

ColObjRec IntrFcFromBdy = ColTemplate(
    "Specify the interface vertices in clockwise order.",
    "Collector of Interface from its Boundaries", "", bdy::SetupFunc, bdy::ContinFunc,
    bdy::Disarm, bdy::Destroy, bdy::Echo, OffEcho);
