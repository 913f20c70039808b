// Straight lines with both ends on one face: one line (TdMapLine), whose
// ends may be keyed in or taken at vertices of a construction face, and
// any number of lines until FINISH (TdMapNLines).
#include <algorithm>
#include <vector>

#include "Col/col_face.h"
#include "Col/col_picks.h"
#include "Col/col_work.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_map.h"
#include "Gsw/gsw_hilite.h"
#include "Gsw/gsw_prim.h"
#include "Red/red_ops.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_mem.h"

namespace {

// Builds mapped lines through a chain of pick callbacks, each of which tests a pick, updates a
// state block and arms the next step or, on a miss, the same step again. For a single line the
// chain goes from an optional face pick to the first point and then the second, which delivers the
// line at once. For many lines it alternates between start and end points until the finish
// function checks and copies them. Button callbacks set flags in the state that later picks read,
// and disarming or destroying releases that state.
void Say(const char* text) { uikglobal.gbl_message(UIK_MSG_INFO, text); }

GeoPoint At(const Map_pnt& p) { return GeoPoint{p.x, p.y, p.z}; }

void MarkPoint(const Map_pnt& p) {
  if (!ColContext()) return;
  const float xyz[3] = {p.x, p.y, p.z};
  gsw_HilightPts(ColContext(), 1, xyz);
}

// A red marker cube at the point snapped to a nearby vertex or face
// boundary of the current level.
void SnappedCube(const Map_pnt& p) {
  Map_pnt copy = p;
  gbl_chk_mapcoords(ColCurrentLevel(), &copy);
  GeoPoint at = At(copy);
  ColMarkerCubes(1, &at);
}

void OffEcho(void*, void** echo_data) { ColEchoOff(echo_data); }

// ---------------------------------------------------------------------------
// TdMapLine

struct ColMapLineData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  unsigned keycoords_flag;
  unsigned pickvert_flag;
  unsigned ptcollected;
  // Set only by IntContinFace. A free first pick fills face_pt too but leaves this at 0, which is
  // how PromptVertCallback tells a face the user indicated from one implied by a point.
  unsigned facecollected;
  Map_pnt face_pt;
  Map_pnt pt0, pt1;
  TdgSegment segment;
  void* keycoord_button;
  void* promptface_button;
  void* promptvert_button;
  Vertex* shown_vt;  // the vertex the working segment shows
  MapLine* result;   // made here, freed by Destroy
};

namespace line {

void IntContinFace(TdgPickVector* pick, void* data);
void IntContin0(TdgPickVector* pick, void* data);
void IntContin1(TdgPickVector* pick, void* data);

// What the working segment shows.
enum Show { kFace = 1, kPt0 = 2, kPt1 = 4, kVertex = 8, kConstruction = 16 };
struct Drawing {
  ColMapLineData* st;
  int what;
};

// kFace takes its face from pt0 and kConstruction from face_pt, so kFace may be asked for only
// once pt0 is set. A mask of kPt0 | kFace is 2 + 1 = 3.
void DrawWork(void* data) {
  auto* d = static_cast<Drawing*>(data);
  ColMapLineData* st = d->st;
  if (d->what & kConstruction) gsw_hilite_face(st->face_pt.face);
  if (d->what & kFace) gsw_hilite_face(st->pt0.face);
  if (d->what & kPt0) MarkPoint(st->pt0);
  if (d->what & kPt1) MarkPoint(st->pt1);
  if ((d->what & kVertex) && st->shown_vt) gsw_hilite_vts(1, &st->shown_vt);
}

void ShowWork(ColMapLineData* st, int what) {
  Drawing d{st, what};
  ColSegRebuild(&st->segment, DrawWork, &d);
}

// The face hit with the choice among coincident faces, at the level.
int FaceHit(int level, TdgPickVector* pick, Map_pnt* out) { return ColFacePick(level, pick, out); }

// The picked point on the face `face` (at the current level).
int HitOn(Face* face, TdgPickVector* pick, Map_pnt* out) {
  Pick_pnt ray = ColPickRay(pick);
  Map_pnt p{};
  // The face is set before the call as input to the hit test, and *out is written only on a hit,
  // so a miss leaves the caller's point as it was.
  p.face = face;
  if (!gbl_i_hit_face(ColCurrentLevel(), &ray, &p)) return 0;
  *out = p;
  return 1;
}

// The key-in when it was asked for; the mode ends either way.
int KeyIn(ColMapLineData* st, Map_pnt* p) {
  if (!st->keycoords_flag) return 1;
  // Cleared before the keyboard entry, so a failed entry does not carry over: the retry is a plain
  // pick unless the button is pressed again.
  st->keycoords_flag = 0;
  return ColKeyInOnFace(p);
}

// A vertex the face uses, or the crack mate of one that it does not use;
// 1 with the vertex mapped onto the face in *out.
int VertexOn(ColMapLineData* st, TdgPickVector* pick, Face* face, Map_pnt* out) {
  const int level = ColCurrentLevel();
  Pick_pnt ray = ColPickRay(pick);
  VtxPnt v{};
  if (!gbl_hit_vertex(level, &ray, &v) || !v.vertex) return 0;
  Vertex* vt = v.vertex;
  auto uses = [face](Vertex* x) {
    Vertexuse* vu = nullptr;
    Edgeuse* eu = nullptr;
    Loopuse* lu = nullptr;
    Faceuse* fu = nullptr;
    return red_i_vf(x, face, &vu, &eu, &lu, &fu) != 0;
  };
  // Crack mates share a location, so the ray may return the vertex of the other side. The mate is
  // tried only in that case, and it must itself be used by the face.
  if (!uses(vt)) {
    if (!sas_VtHasMate(vt)) return 0;
    vt = sas_GetMateVt(vt);
    if (!vt || !uses(vt)) return 0;
  }
  float tol = st->face_pt.c_tol;
  Map_pnt m{};
  if (!gbl_mapvt_face(level, vt, face, &tol, &m)) return 0;
  m.vt = vt;
  *out = m;
  st->shown_vt = vt;
  return 1;
}

// The state keeps the same pointer that the client is given, so the client's line lasts only until
// the state is released. The hand-over comes last, and the callers return right after it without
// touching st again.
void Deliver(ColMapLineData* st) {
  ColSegRemove(&st->segment);
  st->result = static_cast<MapLine*>(utl_malloc(sizeof(MapLine)));
  st->result->pt0 = st->pt0;
  st->result->pt1 = st->pt1;
  ColHandOver(st->client_contin, st->result);
}

void PromptFaceCallback(void* data) {
  auto* st = static_cast<ColMapLineData*>(data);
  ColDisarmPick();
  if (st->ptcollected) {
    Say("Surface chosen by first picked point.");
    Say("Pick second point or Rubout and try again.");
    ColArmPick(IntContin1, st);
    return;
  }
  Say("Indicate the surface for construction.");
  ColArmPick(IntContinFace, st);
}

// A vertex is mapped onto face_pt.face, so a face has to be indicated first. If the first point
// came from a free pick, facecollected is still 0; that point is given up and the sequence
// restarts at the face.
void PromptVertCallback(void* data) {
  auto* st = static_cast<ColMapLineData*>(data);
  ColDisarmPick();
  st->pickvert_flag = 1;
  if (!st->facecollected) {
    Say("First indicate the surface.  Then indicate the vertex.");
    st->ptcollected = 0;
    ColArmPick(IntContinFace, st);
  } else if (st->ptcollected) {
    Say("Indicate a vertex as the second point.");
    ColArmPick(IntContin1, st);
  } else {
    Say("Indicate a vertex as the first point.");
    ColArmPick(IntContin0, st);
  }
}

// Raises the flag and leaves the armed pick alone: the next hit supplies the face, and KeyIn then
// asks for the coordinates on it.
void KeyInCoordsCallback(void* data) {
  static_cast<ColMapLineData*>(data)->keycoords_flag = 1;
  Say("Hit a point on a surface and then key in coordinates");
}

void IntContinFace(TdgPickVector* pick, void* data) {
  auto* st = static_cast<ColMapLineData*>(data);
  Map_pnt hit{};
  if (!FaceHit(ColSurfaceLevel(), pick, &hit)) {
    Say("Hit a point on a surface. Select face again.");
    ColArmPick(IntContinFace, st);
    return;
  }
  st->face_pt = hit;
  st->facecollected = 1;
  ShowWork(st, kConstruction);
  Say("Pick first point on this surface.");
  ColArmPick(IntContin0, st);
}

// The first point is a vertex on the indicated face, a hit on that face or, with no face
// indicated, a hit on a face the ray meets, which then becomes face_pt as well. A failure at any
// stage arms this callback again.
void IntContin0(TdgPickVector* pick, void* data) {
  auto* st = static_cast<ColMapLineData*>(data);
  ColSegRemove(&st->segment);
  st->pt0.vt = nullptr;
  if (st->pickvert_flag) {
    Map_pnt m{};
    if (VertexOn(st, pick, st->face_pt.face, &m)) {
      st->pt0 = m;
      st->pickvert_flag = 0;
      st->keycoords_flag = 0;
      st->ptcollected = 1;
      ShowWork(st, kConstruction | kVertex);
      Say("Pick second point on selected surface ");
      Say("or select Pick Vertex button and then ");
      Say("select a vertex as the second point ");
      ColArmPick(IntContin1, st);
      return;
    }
    ShowWork(st, kConstruction);
    Say("Pick first vertex on selected surface ");
    ColArmPick(IntContin0, st);
    return;
  }
  Map_pnt p{};
  int ok = 0;
  if (st->facecollected) {
    ok = HitOn(st->face_pt.face, pick, &p);
  } else {
    ok = FaceHit(ColCurrentLevel(), pick, &p);
    if (ok) st->face_pt = p;
  }
  if (ok) ok = KeyIn(st, &p);
  if (ok) {
    p.vt = nullptr;
    st->pt0 = p;
    st->ptcollected = 1;
    ShowWork(st, kPt0 | kFace);
    ColArmPick(IntContin1, st);
    return;
  }
  if (st->facecollected) {
    ShowWork(st, kConstruction);
    Say("Pick first point on selected surface ");
  } else {
    Say("Pick first point on a surface ");
  }
  ColArmPick(IntContin0, st);
}

// The second hit is tested against pt0.face, which keeps both ends on one face. A miss leaves pt0
// intact and asks for the second point again, while success ends the collection through Deliver.
void IntContin1(TdgPickVector* pick, void* data) {
  auto* st = static_cast<ColMapLineData*>(data);
  ColSegRemove(&st->segment);
  st->pt1.vt = nullptr;
  if (st->pickvert_flag) {
    Map_pnt m{};
    if (VertexOn(st, pick, st->face_pt.face, &m)) {
      st->pt1 = m;
      st->pickvert_flag = 0;
      st->keycoords_flag = 0;
      ShowWork(st, kFace | kPt0 | kVertex);
      Deliver(st);
      return;
    }
    ShowWork(st, kPt0 | kFace);
    Say("Pick second vertex on selected surface ");
    ColArmPick(IntContin1, st);
    return;
  }
  Map_pnt p{};
  int ok = HitOn(st->pt0.face, pick, &p);
  if (ok) ok = KeyIn(st, &p);
  if (ok) {
    p.vt = nullptr;
    st->pt1 = p;
    ShowWork(st, kPt0 | kPt1 | kFace);
    Deliver(st);
    return;
  }
  ShowWork(st, kPt0 | kFace);
  Say("Pick second point on same surface ");
  ColArmPick(IntContin1, st);
}

void SetupFunc(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj) {
  auto* st = static_cast<ColMapLineData*>(utl_calloc(1, sizeof(ColMapLineData)));
  st->contin_func = col_contin;
  st->client_contin = closure;
  *arg_data = st;
  ColSetupButton(-550, -150, "Indicate Face First", PromptFaceCallback, st,
                 &st->promptface_button);
  ColSetupButton(-550, -120, " Key In Coordinates ", KeyInCoordsCallback, st,
                 &st->keycoord_button);
  ColSetupButton(-550, -90, "Pick Vertex as Point", PromptVertCallback, st,
                 &st->promptvert_button);
  ColArmPick(IntContin0, st);
}

// Picks and buttons hold st as their callback data, so they are withdrawn before st is freed.
// Returns what ColSegRemove reported, or 0 for a null state.
int Disarm(void*, void* arg_data) {
  auto* st = static_cast<ColMapLineData*>(arg_data);
  if (!st) return 0;
  ColDisarmPickOf(st);
  const int had = ColSegRemove(&st->segment);
  ColCancelButton(&st->promptface_button);
  ColCancelButton(&st->keycoord_button);
  ColCancelButton(&st->promptvert_button);
  utl_free(st->result);
  utl_free(st);
  return had;
}

void Destroy(void* argument, void* arg_data) { Disarm(argument, arg_data); }

void DrawResult(void* argument) {
  MapLine copy = *static_cast<MapLine*>(argument);
  const int level = ColCurrentLevel();
  gbl_chk_mapcoords(level, &copy.pt0);
  gbl_chk_mapcoords(level, &copy.pt1);
  GeoPoint ends[2] = {At(copy.pt0), At(copy.pt1)};
  ColMarkerCubes(2, ends);
  int n = 0;
  GeoPoint* pts = nullptr;
  gbl_map_line(&copy, &n, &pts);
  const float green[3] = {0, 1, 0};
  // n points make n - 1 segments: for n = 4, i runs over 0, 1 and 2. With n of 0 or 1 nothing is
  // drawn.
  for (int i = 0; i + 1 < n; ++i) {
    const float a[3] = {pts[i].x, pts[i].y, pts[i].z};
    const float b[3] = {pts[i + 1].x, pts[i + 1].y, pts[i + 1].z};
    gsw_DisplayLine(a, b, green);
  }
  utl_free(pts);
  gsw_hilite_face(static_cast<MapLine*>(argument)->pt0.face);
}

void Echo(void* argument, void** echo_data) {
  if (argument) ColEchoShow(echo_data, DrawResult, argument);
}

}  // namespace line

// ---------------------------------------------------------------------------
// TdMapNLines

struct ColNLinesData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  unsigned keycoords_flag;
  unsigned promptface_flag;
  unsigned ptcollected;
  // Counts the points of completed lines, so it is even. The start of the line under way sits at
  // pts[n_colpts] and is not counted until its end point is accepted.
  unsigned n_colpts;
  unsigned alloc_size;
  Map_pnt* pts;
  TdgSegment segment;
  void* keycoord_button;
  void* promptface_button;
  void* finish_data;
  gblPtCollection* result;  // made here, freed by Destroy
};

namespace nlines {

void IntContin0(TdgPickVector* pick, void* data);
void IntContin1(TdgPickVector* pick, void* data);
void IntContin2(TdgPickVector* pick, void* data);

struct Redrawing {
  ColNLinesData* st;
  unsigned markers;  // entries 0 .. markers - 1 get a cube
  unsigned face_of;  // the entry whose face is highlighted
};

void DrawWork(void* data) {
  auto* d = static_cast<Redrawing*>(data);
  ColNLinesData* st = d->st;
  for (unsigned i = 0; i < d->markers; ++i) SnappedCube(st->pts[i]);
  const float green[3] = {0, 1, 0};
  for (unsigned k = 0; k + 1 < st->n_colpts; k += 2) {
    const float a[3] = {st->pts[k].x, st->pts[k].y, st->pts[k].z};
    const float b[3] = {st->pts[k + 1].x, st->pts[k + 1].y, st->pts[k + 1].z};
    gsw_DisplayLine(a, b, green);
  }
  gsw_hilite_face(st->pts[d->face_of].face);
}

// The working segment after a line start (with the line under way) or
// after a completed line.
void Redraw(ColNLinesData* st, bool line_under_way) {
  // With n_colpts = 4, a line under way gives 5 cubes and the face of entry 4; a completed line
  // gives 4 cubes and the face of entry 2, the start of the last line. The subtraction is
  // unsigned, so it needs n_colpts of at least 2, which IntContin2 ensures by adding 2 first.
  Redrawing d{st, line_under_way ? st->n_colpts + 1 : st->n_colpts,
              line_under_way ? st->n_colpts : st->n_colpts - 2};
  ColSegRebuild(&st->segment, DrawWork, &d);
}

void HideWork(ColNLinesData* st) { ColSegRemove(&st->segment); }

int KeyIn(ColNLinesData* st, Map_pnt* p) {
  if (!st->keycoords_flag) return 1;
  st->keycoords_flag = 0;
  return ColKeyInOnFace(p);
}

// The level comes from the earlier hit's f_type and not from the current level, so the remaining
// points of a line are tested at the level on which its face was picked.
int HitOn(const Map_pnt& on, TdgPickVector* pick, Map_pnt* out) {
  Pick_pnt ray = ColPickRay(pick);
  Map_pnt p{};
  p.face = on.face;
  if (!gbl_i_hit_face(on.f_type, &ray, &p)) return 0;
  *out = p;
  return 1;
}

void DrawFace(void* data) { gsw_hilite_face(static_cast<Map_pnt*>(data)->face); }

// The hit goes into the first free entry whether it is the start itself or only names the face. In
// the second case it is a placeholder that gives IntContin1 its face and level and is then
// overwritten with the real start.
void IntContin0(TdgPickVector* pick, void* data) {
  auto* st = static_cast<ColNLinesData*>(data);
  // Room is made for both ends at once, so IntContin1 and IntContin2 write without a check. At
  // n_colpts = 18 the test 20 > 20 fails and entries 18 and 19 are used; at 20, 22 > 20 raises the
  // size to 40.
  if (st->n_colpts + 2 > st->alloc_size) {
    st->alloc_size += 20;
    st->pts = static_cast<Map_pnt*>(utl_realloc(st->pts, st->alloc_size * sizeof(Map_pnt)));
  }
  Map_pnt hit{};
  if (!ColFacePick(ColSurfaceLevel(), pick, &hit)) {
    Say("Hit a point on a surface.  Try again or Quit");
    ColArmPick(IntContin0, st);
    return;
  }
  // Taken after the reallocation, which may move the array and would leave an earlier reference
  // dangling.
  Map_pnt& start = st->pts[st->n_colpts];
  start = hit;
  ColSegRebuild(&st->segment, DrawFace, &start);
  if (st->keycoords_flag) {
    // A failed entry drops the hit and returns to this step. promptface_flag is left as it is, so
    // a request for a face still holds on the retry.
    if (!KeyIn(st, &start)) {
      st->ptcollected = 0;
      HideWork(st);
      Say("Specify a point on a surface.");
      if (st->promptface_flag) Say("First indicate surface.  Then indicate line.");
      ColArmPick(IntContin0, st);
      return;
    }
    // A typed point is a complete start, so it also settles a pending face request and IntContin1
    // is skipped.
    st->promptface_flag = 0;
    st->ptcollected = 1;
  } else {
    st->ptcollected = st->promptface_flag ? 0 : 1;
  }
  Redraw(st, true);
  if (st->ptcollected) {
    Say("Hit the end point of the line on the indicated face. ");
    ColArmPick(IntContin2, st);
  } else {
    st->promptface_flag = 0;
    Say("Hit the first point of the line on the indicated face. ");
    ColArmPick(IntContin1, st);
  }
}

// Replaces the placeholder from IntContin0 with a point on the same face. On a miss the
// placeholder is untouched and still supplies the face for the retry, though its highlight is
// removed.
void IntContin1(TdgPickVector* pick, void* data) {
  auto* st = static_cast<ColNLinesData*>(data);
  Map_pnt& start = st->pts[st->n_colpts];
  Map_pnt p{};
  if (!HitOn(start, pick, &p)) {
    st->ptcollected = 0;
    HideWork(st);
    Say("Point was not on the indicated face");
    Say("Pick the point again or Rubout/Quit");
    ColArmPick(IntContin1, st);
    return;
  }
  start = p;
  if (!KeyIn(st, &start)) {
    st->ptcollected = 0;
    HideWork(st);
    Say("Keyed-in point was not on the indicated face.");
    Say("Pick the point again or Rubout/Quit");
    ColArmPick(IntContin1, st);
    return;
  }
  Redraw(st, true);
  st->ptcollected = 0;
  Say("Hit the end point of the line. ");
  ColArmPick(IntContin2, st);
}

// The end point is built in a local and stored only when both the hit and any key-in succeed. A
// failure keeps the start and the drawn segment, so only the end is picked again.
void IntContin2(TdgPickVector* pick, void* data) {
  auto* st = static_cast<ColNLinesData*>(data);
  const Map_pnt& start = st->pts[st->n_colpts];
  Map_pnt end{};
  int ok = HitOn(start, pick, &end);
  if (ok) ok = KeyIn(st, &end);
  if (!ok) {
    Say("Pick the end point on the same surface.  Try again or quit");
    ColArmPick(IntContin2, st);
    return;
  }
  st->pts[st->n_colpts + 1] = end;
  st->n_colpts += 2;
  Redraw(st, false);
  Say("Pick the first point of next line or FINISH. ");
  ColArmPick(IntContin0, st);
}

void PromptFaceCallback(void* data) {
  auto* st = static_cast<ColNLinesData*>(data);
  if (st->ptcollected) return;
  st->promptface_flag = 1;
  Say("First indicate surface for construction.  Then indicate line.");
}

void KeyInCoordsCallback(void* data) {
  static_cast<ColNLinesData*>(data)->keycoords_flag = 1;
  Say("First hit a point on a surface.  Then key in coordinates.");
}

void FinishButton(void* data) {
  auto* st = static_cast<ColNLinesData*>(data);
  st->contin_func(st);
}

// Only completed lines are checked and copied; a start without an end is left out because n_colpts
// does not include it. With no lines the result is still delivered, with num_pts 0 and a null
// pt_data from calloc.
void ContinFunc(void* arg_data) {
  auto* st = static_cast<ColNLinesData*>(arg_data);
  ColDisarmPickOf(st);
  ColSegRemove(&st->segment);
  for (unsigned k = 0; k + 1 < st->n_colpts; k += 2) {
    GeoPoint a = At(st->pts[k]), b = At(st->pts[k + 1]);
    // One line with its ends closer than 1e-6 rejects the whole set: the count returns to 0 and
    // picking starts over. FINISH stays available because its button is cancelled only further
    // down, on success.
    if (GeoDist(&a, &b) < 1e-6f) {
      Say("At least one of the lines has zero length. Try again or Quit");
      st->n_colpts = 0;
      st->ptcollected = 0;
      ColArmPick(IntContin0, st);
      return;
    }
  }
  auto* r = static_cast<gblPtCollection*>(utl_calloc(1, sizeof(gblPtCollection)));
  r->num_pts = static_cast<int>(st->n_colpts);
  if (st->n_colpts > 0) {
    r->pt_data = static_cast<Map_pnt*>(utl_malloc(st->n_colpts * sizeof(Map_pnt)));
    std::copy(st->pts, st->pts + st->n_colpts, r->pt_data);
  }
  ColCancelButton(&st->finish_data);
  st->result = r;
  ColHandOver(st->client_contin, r);
}

void SetupFunc(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj) {
  auto* st = static_cast<ColNLinesData*>(utl_calloc(1, sizeof(ColNLinesData)));
  st->contin_func = col_contin;
  st->client_contin = closure;
  st->alloc_size = 20;
  st->pts = static_cast<Map_pnt*>(utl_calloc(20, sizeof(Map_pnt)));
  *arg_data = st;
  ColSetupButton(-550, -150, "Indicate Face First", PromptFaceCallback, st,
                 &st->promptface_button);
  ColSetupButton(-550, -120, " Key In Coordinates ", KeyInCoordsCallback, st,
                 &st->keycoord_button);
  ColSetupFinish(FinishButton, st, &st->finish_data);
  ColArmPick(IntContin0, st);
}

int Disarm(void*, void* arg_data) {
  auto* st = static_cast<ColNLinesData*>(arg_data);
  if (!st) return 0;
  ColDisarmPickOf(st);
  const int had = ColSegRemove(&st->segment);
  ColCancelButton(&st->finish_data);
  ColCancelButton(&st->promptface_button);
  ColCancelButton(&st->keycoord_button);
  if (st->result) {
    if (st->result->pt_data) utl_free(st->result->pt_data);
    utl_free(st->result);
  }
  utl_free(st->pts);
  utl_free(st);
  return had;
}

void Destroy(void* argument, void* arg_data) { Disarm(argument, arg_data); }

// Reads pt_data[0], so it needs at least one point; Echo ensures that by testing num_pts. Only the
// face of the first line is highlighted, even when later lines lie on other faces.
void DrawResult(void* argument) {
  auto* r = static_cast<gblPtCollection*>(argument);
  for (int i = 0; i < r->num_pts; ++i) {
    GeoPoint at = At(r->pt_data[i]);
    ColMarkerCubes(1, &at);
  }
  gsw_hilite_face(r->pt_data[0].face);
}

void Echo(void* argument, void** echo_data) {
  auto* r = static_cast<gblPtCollection*>(argument);
  if (r && r->num_pts > 0) ColEchoShow(echo_data, DrawResult, argument);
}

}  // namespace nlines

}  // namespace

// No continue function is given, since the second accepted point completes the line and there is
// nothing to finish by hand.
ColObjRec TdMapLine = ColTemplate(
    "Specify an edge/line on a surface", "Mapped Line Collector",
    "The Mapped Line collector allows you to enter an arbitrary line which is\n"
    "mapped onto a surface.  Adjust (rotate, translate, and use clipping planes)\n"
    "the object view on the screen so that the target surface is visible.\n"
    "Then, hit the two line end points on this surface.\n"
    "If needed, indicate the construction face first.\n"
    "Hit the Key in Coordinates button to specify coordinates of an end \n"
    "point on the keyboard.\n",
    line::SetupFunc, nullptr, line::Disarm, line::Destroy, line::Echo, OffEcho);

ColObjRec TdMapNLines = ColTemplate(
    "Specify a number of edges/lines on surfaces", "A Number of Mapped Lines Collector",
    "The N-Mapped Lines collector allows you to enter a number of lines\n"
    "which are mapped onto a surface.  Adjust (rotate, translate, and use \n"
    "clipping planes) the object view on the screen so that the target surface \n"
    "is visible.  Then hit the points on this surface.\n"
    "To finish hit the finish button.",
    nlines::SetupFunc, nlines::ContinFunc, nlines::Disarm, nlines::Destroy, nlines::Echo,
    OffEcho);
