// Points on the model's faces and edges: one point mapped onto a face
// (TdMapPoint), several points on one face (MapNPts), one point on each of
// several faces (TdMapNFacePoints) and one point on an edge (HitEdge).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Col/col_face.h"
#include "Col/col_picks.h"
#include "Col/col_picks_msh.h"
#include "Col/col_work.h"
#include "Dgb/dgb.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_meshparm.h"
#include "Gbl/gbl_modchk.h"
#include "Gbl/gbl_mshlevel.h"
#include "Gbl/gbl_newgeom.h"
#include "Gsw/gsw_hilite.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_mem.h"

namespace {

void Say(const char* text) { uikglobal.gbl_message(UIK_MSG_INFO, text); }
void Caution(const char* text) { uikglobal.gbl_message(UIK_MSG_CAUTION, text); }

// Point markers at the points, into the open segment.
void MarkPoints(const std::vector<Map_pnt>& pts, size_t from = 0) {
  // With no context or nothing after the first from points there is nothing to draw. MapNPts
  // passes from = 1 to skip its face pick: 5 points then give 12 floats and a count of 4.
  if (!ColContext() || pts.size() <= from) return;
  std::vector<float> xyz;
  for (size_t i = from; i < pts.size(); ++i) {
    xyz.push_back(pts[i].x);
    xyz.push_back(pts[i].y);
    xyz.push_back(pts[i].z);
  }
  gsw_HilightPts(ColContext(), static_cast<int>(xyz.size() / 3), xyz.data());
}

void OffEcho(void*, void** echo_data) { ColEchoOff(echo_data); }

// ---------------------------------------------------------------------------
// TdMapPoint

struct MapPtData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  // Set by the key-in button and cleared by the next point hit, so one press covers one hit.
  unsigned keycoords_flag;
  // Once set it stays set for this run: later point picks are tested against face_pt.face alone.
  unsigned facecollected;
  unsigned ptcollected;
  Map_pnt face_pt;
  void* keycoord_button;
  void* promptface_button;
  TdgSegment segment;
  // Kept in the record rather than on the stack because DrawHit and the key-in step read it from
  // here.
  Map_pnt hit;        // the point of the last pick
  Map_pnt* result;    // made here, freed by Destroy
};

namespace mappt {

void IntContinPoint(TdgPickVector* pick, void* data);

void DrawFace(void* data) { gsw_hilite_face(static_cast<MapPtData*>(data)->face_pt.face); }

void DrawHit(void* data) {
  auto* st = static_cast<MapPtData*>(data);
  MarkPoints({st->hit});
  gsw_hilite_face(st->hit.face);
}

// Picks the construction face first. A miss arms the same step again; a hit stores the face,
// highlights it and passes the next pick to IntContinPoint, where the point itself is chosen.
void IntContinFace(TdgPickVector* pick, void* data) {
  auto* st = static_cast<MapPtData*>(data);
  Map_pnt hit{};
  if (!ColFacePick(ColSurfaceLevel(), pick, &hit)) {
    Say("Hit a point on a surface. Select face again.");
    ColArmPick(IntContinFace, st);
    return;
  }
  st->face_pt = hit;
  st->facecollected = 1;
  ColSegRebuild(&st->segment, DrawFace, st);
  Say("Pick point on this surface.");
  ColArmPick(IntContinPoint, st);
}

// Replaces the waiting point pick with a face pick. It can be pressed again after a face was
// chosen, and the new face then takes the old one's place.
void PromptFaceCallback(void* data) {
  auto* st = static_cast<MapPtData*>(data);
  ColDisarmPick();
  Say("Indicate the surface for construction.");
  ColArmPick(IntContinFace, st);
}

// Only raises the flag; the pick already armed stays armed, and IntContinPoint opens the key-in
// step after its next hit.
void KeyInCoordsCallback(void* data) {
  static_cast<MapPtData*>(data)->keycoords_flag = 1;
  Say("First hit a point on a surface.  Then key in coordinates.");
}

// Turns one click into the delivered point. Each way out either arms this step again or hands over
// the point, so the collector does not stall after a miss.
void IntContinPoint(TdgPickVector* pick, void* data) {
  auto* st = static_cast<MapPtData*>(data);
  Map_pnt hit{};
  int ok = 0;
  // With a face chosen beforehand the ray is intersected with that face only, which lets the user
  // reach a face that another one covers. Otherwise the pick decides the face as well.
  if (st->facecollected) {
    Pick_pnt ray = ColPickRay(pick);
    hit.face = st->face_pt.face;
    ok = gbl_i_hit_face(ColCurrentLevel(), &ray, &hit);
  } else {
    ok = ColFacePick(ColSurfaceLevel(), pick, &hit);
  }
  if (!ok) {
    ColSegRemove(&st->segment);
    Say("Hit a point on a surface.  Try again or Quit");
    ColArmPick(IntContinPoint, st);
    return;
  }
  // Stored before the redraw, since DrawHit draws from st->hit.
  st->hit = hit;
  ColSegRebuild(&st->segment, DrawHit, st);
  if (st->keycoords_flag) {
    // Cleared before the coordinates are asked for, so after a refused entry the next click counts
    // as a plain hit unless the button is pressed again.
    st->keycoords_flag = 0;
    if (!ColKeyInOnFace(&st->hit)) {
      ColSegRemove(&st->segment);
      Say("Hit a point on a surface.  Try again, Rubout or Quit");
      ColArmPick(IntContinPoint, st);
      return;
    }
  }
  // The temporary highlight goes before the hand-over; the delivered point is shown separately by
  // Echo.
  ColSegRemove(&st->segment);
  ColHandOverCopy(st->client_contin, &st->result, st->hit);
}

void SetupFunc(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj) {
  // Zeroed memory matters here: flags start off, and the null segment, button handles and result
  // tell Disarm what was never made.
  auto* st = static_cast<MapPtData*>(utl_calloc(1, sizeof(MapPtData)));
  st->contin_func = col_contin;
  st->client_contin = closure;
  *arg_data = st;
  ColSetupButton(-550, -150, "Indicate Face First", PromptFaceCallback, st,
                 &st->promptface_button);
  ColSetupButton(-550, -120, "Key In Coordinates", KeyInCoordsCallback, st,
                 &st->keycoord_button);
  ColArmPick(IntContinPoint, st);
}

// Releases all that the run holds: its own pick, segment, buttons, the delivered copy and the
// record. The delivered point is gone after this, so a client that needs it longer must copy it.
// The result tells whether a segment was on the screen.
int Disarm(void*, void* arg_data) {
  auto* st = static_cast<MapPtData*>(arg_data);
  if (!st) return 0;
  ColDisarmPickOf(st);
  const int had = ColSegRemove(&st->segment);
  ColCancelButton(&st->promptface_button);
  ColCancelButton(&st->keycoord_button);
  if (st->result) utl_free(st->result);
  utl_free(st);
  return had;
}

// Disarm already frees the record, so one run must end through one of the two, not both.
void Destroy(void* argument, void* arg_data) { Disarm(argument, arg_data); }

void DrawResult(void* argument) {
  // Works on a copy, because gbl_chk_mapcoords gets a non-const pointer and the delivered point
  // should not change through being drawn.
  Map_pnt at = *static_cast<Map_pnt*>(argument);
  gbl_chk_mapcoords(ColCurrentLevel(), &at);
  gsw_hilite_face(at.face);
  MarkPoints({at});
}

void Echo(void* argument, void** echo_data) {
  if (argument) ColEchoShow(echo_data, DrawResult, argument);
}

}  // namespace mappt

// ---------------------------------------------------------------------------
// HitEdge

struct HitEdgeData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  // One-shot, as in the mapped point collector: the next edge hit clears it.
  unsigned keycoords_flag;
  void* keycoord_button;
  TdgSegment segment;
  EdgPnt hit;
  EdgPnt* result;  // made here, freed by Destroy
};

namespace hitedge {

void HiliteEdge(Edge* e) { gsw_hilite_edges(1, &e); }

// While picking: a point marker at the hit and the edge.
void DrawHit(void* data) {
  // MarkPoints takes mapped points, so the edge hit is wrapped in one with only its coordinates
  // filled in; the face stays null and is not read there.
  const EdgPnt& p = static_cast<HitEdgeData*>(data)->hit;
  Map_pnt at{};
  at.x = p.x;
  at.y = p.y;
  at.z = p.z;
  MarkPoints({at});
  HiliteEdge(p.edge);
}

// The keyed-in point projected onto the hit edge, within a fiftieth of the
// edge's length; 0 when cancelled or too far.
int KeyIn(HitEdgeData* st) {
  // The dialog starts from the picked position, so the user can adjust one coordinate and leave
  // the others.
  DgbCoordinates c{st->hit.x, st->hit.y, st->hit.z};
  if (!DgbBlockingCoordinates(&c)) return 0;
  float length = 0;
  gbl_geo_edge_length(st->hit.edge, &length);
  // An edge of length 5 allows a distance of 0.1.
  float tol = 0.02f * length;
  GeoPoint at{c.x, c.y, c.z};
  EdgPnt projected{};
  if (!gbl_i_clstpt_edge(ColCurrentLevel(), &tol, st->hit.edge, &at, &projected, 1)) return 0;
  // projected is a fresh record, so the edge type is carried over from the pick. st->hit is
  // replaced only after the projection succeeded.
  projected.e_type = st->hit.e_type;
  st->hit = projected;
  return 1;
}

// One click gives an edge point, optionally refined by key-in. ok is reused for both steps, so a
// missed edge and a refused key-in share one path: highlight removed, message, pick armed again.
void ContinPick(TdgPickVector* pick, void* data) {
  auto* st = static_cast<HitEdgeData*>(data);
  Pick_pnt ray = ColPickRay(pick);
  EdgPnt hit{};
  int ok = gbl_hit_edge(ColCurrentLevel(), &ray, &hit);
  if (ok) {
    st->hit = hit;
    // Drawn before the key-in dialog blocks, so the user sees which edge the coordinates will be
    // projected onto.
    ColSegRebuild(&st->segment, DrawHit, st);
    if (st->keycoords_flag) {
      st->keycoords_flag = 0;
      ok = KeyIn(st);
    }
  }
  if (!ok) {
    ColSegRemove(&st->segment);
    Say("Hit a point on an edge on the screen. Try again or Quit");
    ColArmPick(ContinPick, st);
    return;
  }
  ColSegRemove(&st->segment);
  ColHandOverCopy(st->client_contin, &st->result, st->hit);
}

void KeyInCoordsCallback(void* data) {
  static_cast<HitEdgeData*>(data)->keycoords_flag = 1;
  Say("First hit a point on an edge.  Then key in coordinates");
}

void SetupFunc(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj) {
  auto* st = static_cast<HitEdgeData*>(utl_calloc(1, sizeof(HitEdgeData)));
  st->contin_func = col_contin;
  st->client_contin = closure;
  *arg_data = st;
  ColSetupButton(-550, -150, "Key In Coordinates", KeyInCoordsCallback, st,
                 &st->keycoord_button);
  ColArmPick(ContinPick, st);
}

// Same teardown as for the mapped point. The pick is released by its data pointer, so it must go
// before the record is freed.
int Disarm(void*, void* arg_data) {
  auto* st = static_cast<HitEdgeData*>(arg_data);
  if (!st) return 0;
  ColDisarmPickOf(st);
  const int had = ColSegRemove(&st->segment);
  ColCancelButton(&st->keycoord_button);
  if (st->result) utl_free(st->result);
  utl_free(st);
  return had;
}

void Destroy(void* argument, void* arg_data) { Disarm(argument, arg_data); }

// The delivered point: a marker cube at it and the edge.
void DrawResult(void* argument) {
  const EdgPnt& p = *static_cast<EdgPnt*>(argument);
  GeoPoint at{p.x, p.y, p.z};
  ColMarkerCubes(1, &at);
  HiliteEdge(p.edge);
}

void Echo(void* argument, void** echo_data) {
  if (argument) ColEchoShow(echo_data, DrawResult, argument);
}

}  // namespace hitedge

// ---------------------------------------------------------------------------
// MapNPts

struct ColMapNPtsData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  // Set once a point file has been read. If no face is known yet, the next pick supplies it and
  // then leads to IntContin2 instead of to another pick.
  unsigned file_flag;
  std::vector<float> in_file;  // the chosen file's points, three floats each
  bool file_stopped;           // the file had a line without three numbers
  void* file_button;
  // Mirrors pts.size(), so code that adds or removes a point must change both.
  unsigned n_colpts;
  unsigned alloc_size;
  // pts[0] is the first pick, which fixes the face for all later points. It gets no marker but is
  // delivered with the rest: a face pick and three points give num_pts = 4.
  std::vector<Map_pnt> pts;
  TdgSegment segment;
  void* finish_data;
  void* unselect_data;
  gblPtCollection* result;  // made here, freed by Destroy
};

namespace npts {

void IntContin(TdgPickVector* pick, void* data);
void IntContin2(ColMapNPtsData* st);

// The face highlighted and a marker at every point but the face pick.
void DspColData(void* data) {
  auto* st = static_cast<ColMapNPtsData*>(data);
  // An empty list has no face to highlight; this happens when UnSelect redraws before the first
  // pick.
  if (st->pts.empty()) return;
  gsw_hilite_face(st->pts[0].face);
  MarkPoints(st->pts, 1);
}

void Redraw(ColMapNPtsData* st) { ColSegRebuild(&st->segment, DspColData, st); }

void Append(ColMapNPtsData* st, const Map_pnt& p) {
  st->pts.push_back(p);
  st->n_colpts++;
  if (st->n_colpts >= st->alloc_size) st->alloc_size += 20;
}

// The first pick may hit any face the pick finds; later ones are intersected with the face of
// pts[0], at the level stored with it. A miss adds nothing and keeps what was collected.
void IntContin(TdgPickVector* pick, void* data) {
  auto* st = static_cast<ColMapNPtsData*>(data);
  Map_pnt hit{};
  int ok = 0;
  if (st->pts.empty()) {
    ok = ColFacePick(ColSurfaceLevel(), pick, &hit);
  } else {
    Pick_pnt ray = ColPickRay(pick);
    hit.face = st->pts[0].face;
    ok = gbl_i_hit_face(st->pts[0].f_type, &ray, &hit);
  }
  if (ok) {
    Append(st, hit);
    Redraw(st);
  } else {
    Say(st->pts.empty() ? "Hit a point on a surface.  Try again or Quit"
                        : "Hit a point on the same surface.  Try again or quit");
  }
  // A point file is waiting for its face. IntContin2 deals with a miss too: with pts still empty
  // it asks again and arms this step.
  if (st->file_flag)
    IntContin2(st);
  else
    ColArmPick(IntContin, st);
}

// Clears the screen, then builds the delivered collection. With no points it is still delivered,
// with num_pts 0 and a null pt_data.
void Finish(ColMapNPtsData* st) {
  ColDisarmPickOf(st);
  ColSegRemove(&st->segment);
  auto* r = static_cast<gblPtCollection*>(utl_calloc(1, sizeof(gblPtCollection)));
  r->num_pts = static_cast<int>(st->pts.size());
  if (!st->pts.empty()) {
    r->pt_data = static_cast<Map_pnt*>(utl_malloc(st->pts.size() * sizeof(Map_pnt)));
    std::copy(st->pts.begin(), st->pts.end(), r->pt_data);
  }
  ColCancelButton(&st->unselect_data);
  ColCancelButton(&st->finish_data);
  ColCancelButton(&st->file_button);
  // Recorded before the hand-over, so the record owns the collection and Disarm frees it.
  st->result = r;
  ColHandOver(st->client_contin, r);
}

// The file's points projected onto the face of the first point; those
// that do not lie on it are left out.
void IntContin2(ColMapNPtsData* st) {
  ColDisarmPick();
  ColSegRemove(&st->segment);
  if (st->pts.empty()) {
    Say("Hit a point on a surface first.  Try again or Quit");
    ColArmPick(IntContin, st);
    return;
  }
  // The points that were read are still used after this message.
  if (st->file_stopped) Caution("Error reading points from the file");
  const Map_pnt first = st->pts[0];
  // Steps through whole triples; an incomplete one at the end is ignored, so 7 floats give 2
  // points.
  for (size_t i = 0; i + 2 < st->in_file.size(); i += 3) {
    GeoPoint at{st->in_file[i], st->in_file[i + 1], st->in_file[i + 2]};
    // Set again for each point, as it is passed by pointer and one projection must not affect the
    // tolerance of the next.
    float tol = first.c_tol;
    Map_pnt p{};
    if (gbl_i_clstpt_face(ColSurfaceLevel(), &tol, first.face, &at, &p, 0)) Append(st, p);
  }
  Redraw(st);
  // A file ends the collection: there is no further pick, and the points go straight to the
  // client.
  st->contin_func(st);
}

void FileCallback(void* data) {
  auto* st = static_cast<ColMapNPtsData*>(data);
  ColDisarmPick();
  Say("Enter file name for points");
  // Read into local variables, so the record takes the file's points only after a successful read.
  std::vector<float> xyz;
  bool stopped = false;
  if (ColReadPointFile(&xyz, &stopped) != 1) return;
  st->file_flag = 1;
  st->in_file.swap(xyz);
  st->file_stopped = stopped;
  // With the face already known the points are projected at once; otherwise the next pick has to
  // supply it.
  if (!st->pts.empty()) {
    IntContin2(st);
    return;
  }
  Say("Pick face to add points");
  ColArmPick(IntContin, st);
}

void UnSelectContin(void* data) {
  auto* st = static_cast<ColMapNPtsData*>(data);
  ColDisarmPick();
  ColSegRemove(&st->segment);
  // The face pick cannot be taken back: with one entry left the list stays as it is, because later
  // points depend on pts[0] for their face.
  if (st->pts.size() < 2) {
    Say("No points to remove from list.");
    Redraw(st);
  } else {
    st->pts.pop_back();
    st->n_colpts--;
    Say("Previously added point removed from list.");
    Redraw(st);
  }
  ColArmPick(IntContin, st);
}

void ContinFunc(void* arg_data) { Finish(static_cast<ColMapNPtsData*>(arg_data)); }
// Goes through the function given at set-up rather than calling Finish directly, the same way
// IntContin2 ends.
void FinishButton(void* data) {
  auto* st = static_cast<ColMapNPtsData*>(data);
  st->contin_func(st);
}

void SetupFunc(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj) {
  // Made with new because the record holds vectors, so it must go with delete. The delivered
  // collection comes from the utl allocator and goes with utl_free.
  auto* st = new ColMapNPtsData{};
  st->contin_func = col_contin;
  st->client_contin = closure;
  st->alloc_size = 20;
  st->pts.reserve(20);
  *arg_data = st;
  ColSetupButton(-550, -120, " Points From File ", FileCallback, st, &st->file_button);
  ColSetupFinish(FinishButton, st, &st->finish_data);
  ColSetupUnSelect(UnSelectContin, st, &st->unselect_data);
  ColArmPick(IntContin, st);
}

// Frees the array before the structure that points to it. TdMapNFacePoints uses it for its result
// too.
void FreeResult(gblPtCollection* r) {
  if (!r) return;
  utl_free(r->pt_data);
  utl_free(r);
}

int Disarm(void*, void* arg_data) {
  auto* st = static_cast<ColMapNPtsData*>(arg_data);
  if (!st) return 0;
  ColDisarmPickOf(st);
  const int had = ColSegRemove(&st->segment);
  ColCancelButton(&st->unselect_data);
  ColCancelButton(&st->finish_data);
  ColCancelButton(&st->file_button);
  FreeResult(st->result);
  delete st;
  return had;
}

void Destroy(void* argument, void* arg_data) { Disarm(argument, arg_data); }

void DrawResult(void* argument) {
  auto* r = static_cast<gblPtCollection*>(argument);
  // Reads the first point unconditionally, so the collection must not be empty; Echo checks that.
  gsw_hilite_face(r->pt_data[0].face);
  MarkPoints(std::vector<Map_pnt>(r->pt_data, r->pt_data + r->num_pts), 1);
}

void Echo(void* argument, void** echo_data) {
  auto* r = static_cast<gblPtCollection*>(argument);
  if (r && r->num_pts > 0) ColEchoShow(echo_data, DrawResult, argument);
}

}  // namespace npts

// ---------------------------------------------------------------------------
// TdMapNFacePoints

struct NMapPtsData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  unsigned n_colpts;
  unsigned alloc_size;
  // Makes the next hit on a collected face remove it instead of adding one.
  unsigned unpick_flag;
  // Runs in parallel with has_point: entry i of both describes the same face, so each insertion,
  // removal and clearing must touch both.
  std::vector<Map_pnt> pts;
  std::vector<bool> has_point;  // false for a face taken without a point
  TdgSegment segment;
  void* finish_data;
  void* select_data;
  void* unselect_data;
  void* visib_button;
  void* unpick_button;
  void* count_list;
  gblPtCollection* result;  // made here, freed by Destroy
};

namespace nface {

void IntContin(TdgPickVector* pick, void* data);

void HiliteAll(const Map_pnt* pts, int n) {
  std::vector<Face*> faces;
  for (int i = 0; i < n; ++i) faces.push_back(pts[i].face);
  if (!faces.empty()) gsw_hilite_faces(static_cast<int>(faces.size()), faces.data());
}

// Highlights all collected faces but marks only those with a real point; a face taken without one
// has zero coordinates, and its marker would land at the origin.
void DspColData(void* data) {
  auto* st = static_cast<NMapPtsData*>(data);
  std::vector<Map_pnt> marked;
  for (size_t i = 0; i < st->pts.size(); ++i)
    if (st->has_point[i]) marked.push_back(st->pts[i]);
  MarkPoints(marked);
  HiliteAll(st->pts.data(), static_cast<int>(st->pts.size()));
}

// Brings the screen in line with pts: count, list line and highlight. To be called after each
// change to pts, as n_colpts is updated only here.
void Show(NMapPtsData* st) {
  st->n_colpts = static_cast<unsigned>(st->pts.size());
  char line[32];
  std::snprintf(line, sizeof line, "%d faces", static_cast<int>(st->n_colpts));
  ColModifyCountList(line, &st->count_list);
  if (st->pts.empty())
    ColSegRemove(&st->segment);
  else
    ColSegRebuild(&st->segment, DspColData, st);
}

// Compares face pointers. Adding by pick or by visibility asks this first, which keeps a face from
// being listed twice.
bool Collected(const NMapPtsData* st, const Face* f) {
  return std::any_of(st->pts.begin(), st->pts.end(), [f](const Map_pnt& p) { return p.face == f; });
}

void Append(NMapPtsData* st, const Map_pnt& p, bool with_point) {
  if (st->pts.size() >= st->alloc_size) st->alloc_size += 20;
  st->pts.push_back(p);
  st->has_point.push_back(with_point);
}

// A pick toggles nothing by itself: without the flag, hitting a face already collected changes
// nothing; with it, hitting one not collected also changes nothing and the flag stays set for the
// next pick.
void IntContin(TdgPickVector* pick, void* data) {
  auto* st = static_cast<NMapPtsData*>(data);
  Map_pnt hit{};
  if (!ColFacePick(ColSurfaceLevel(), pick, &hit)) {
    Say("Hit a point on a surface.  Try again or Quit");
    ColArmPick(IntContin, st);
    return;
  }
  const bool have = Collected(st, hit.face);
  if (!st->unpick_flag && !have) {
    Append(st, hit, true);
  } else if (st->unpick_flag && have) {
    // Runs from the end so that erasing does not shift entries still to be looked at. The test
    // comes before the decrement, so the unsigned index stops cleanly: 3 entries are visited as 2,
    // 1, 0.
    for (size_t i = st->pts.size(); i-- > 0;)
      if (st->pts[i].face == hit.face) {
        st->pts.erase(st->pts.begin() + static_cast<long>(i));
        st->has_point.erase(st->has_point.begin() + static_cast<long>(i));
      }
    // One press of the button removes one face; after that picks add again.
    st->unpick_flag = 0;
  }
  Show(st);
  ColArmPick(IntContin, st);
}

// Sets the flag and arms the usual pick step, which does the removal.
void UnPickCallback(void* data) {
  auto* st = static_cast<NMapPtsData*>(data);
  ColDisarmPick();
  st->unpick_flag = 1;
  ColArmPick(IntContin, st);
}

void SelectVisibCallback(void* data) {
  auto* st = static_cast<NMapPtsData*>(data);
  ColDisarmPick();
  ColSegRemove(&st->segment);
  const int level = ColCurrentLevel();
  Pick_box box;
  // Without a window box no faces are added and the list stays as it was.
  if (ColWindowBox(&box)) {
    Map_pnt* list = nullptr;
    int count = 0;
    gbl_bound_face(level, &box, &list, &count);
    for (int i = 0; i < count; ++i) {
      // Adds to what is already collected, so a face picked earlier keeps its point.
      if (Collected(st, list[i].face)) continue;
      Map_pnt p{};
      p.face = list[i].face;
      p.f_type = level;
      // p has only its face and level, hence false: there is no point to mark.
      Append(st, p, false);
    }
    // The list filled by gbl_bound_face belongs to this function, which copies what it needs
    // before freeing it.
    utl_free(list);
  }
  Show(st);
  Say("Visible faces collected. Hit FINISH if done.");
  ColArmPick(IntContin, st);
}

void SelectContin(void* data) {
  auto* st = static_cast<NMapPtsData*>(data);
  ColDisarmPick();
  ColSegRemove(&st->segment);
  // Unlike the visible-faces button this starts afresh, dropping earlier picks and their points.
  st->pts.clear();
  st->has_point.clear();
  const int level = ColSurfaceLevel();
  // Makes the level's model type the current one before its faces are walked and points on them
  // computed.
  red_setmodel(static_cast<M_sub_type>(gblGetModelType(level)));
  for (Face* f : gbl_msh_level<Face>(gblGetModelType(level), FACE)) {
    Map_pnt p{};
    // Supplies a point on the face, so these entries are marked like picked ones.
    gbl_mappt_face(level, f, &p);
    Append(st, p, true);
  }
  Show(st);
  Say("All faces collected. Hit FINISH when done.");
  ColArmPick(IntContin, st);
}

// Removes the last entry, whichever button or pick added it. After "Select All" that is just the
// last face walked, not the whole selection.
void UnSelectContin(void* data) {
  auto* st = static_cast<NMapPtsData*>(data);
  ColSegRemove(&st->segment);
  if (!st->pts.empty()) {
    st->pts.pop_back();
    st->has_point.pop_back();
    Show(st);
    Say("Previously added surface removed from list.");
  } else {
    Say("No surfaces to remove from list.");
  }
  ColArmPick(IntContin, st);
}

// ContinFunc and Disarm both call this, so a collector that delivered its value comes through
// twice with the same handles.
void RemoveScreen(NMapPtsData* st) {
  ColCancelCountList(&st->count_list);
  ColCancelButton(&st->select_data);
  ColCancelButton(&st->unselect_data);
  ColCancelButton(&st->visib_button);
  ColCancelButton(&st->unpick_button);
  ColCancelButton(&st->finish_data);
}

// Delivers the list as it stands, possibly empty. The points are copied, so the collection does
// not depend on the vectors in the record.
void ContinFunc(void* arg_data) {
  auto* st = static_cast<NMapPtsData*>(arg_data);
  ColDisarmPickOf(st);
  ColSegRemove(&st->segment);
  auto* r = static_cast<gblPtCollection*>(utl_calloc(1, sizeof(gblPtCollection)));
  r->num_pts = static_cast<int>(st->pts.size());
  if (!st->pts.empty()) {
    r->pt_data = static_cast<Map_pnt*>(utl_malloc(st->pts.size() * sizeof(Map_pnt)));
    std::copy(st->pts.begin(), st->pts.end(), r->pt_data);
  }
  RemoveScreen(st);
  st->result = r;
  ColHandOver(st->client_contin, r);
}

void FinishButton(void* data) {
  auto* st = static_cast<NMapPtsData*>(data);
  st->contin_func(st);
}

void SetupFunc(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj) {
  auto* st = new NMapPtsData{};
  st->contin_func = col_contin;
  st->client_contin = closure;
  st->alloc_size = 20;
  st->pts.reserve(20);
  *arg_data = st;
  ColSetupFinish(FinishButton, st, &st->finish_data);
  ColSetupSelectAll(SelectContin, st, &st->select_data);
  ColSetupUnSelect(UnSelectContin, st, &st->unselect_data);
  ColSetupButton(-550, -120, "Select All Visible", SelectVisibCallback, st, &st->visib_button);
  ColSetupButton(-550, -90, "Pick To UnSelect", UnPickCallback, st, &st->unpick_button);
  // Same wording as Show produces, so the line reads alike before and after the first change.
  ColSetupCountList("0 faces", &st->count_list);
  ColArmPick(IntContin, st);
}

// Works after a finished run as well as in the middle of one; result is null if nothing was
// delivered yet.
int Disarm(void*, void* arg_data) {
  auto* st = static_cast<NMapPtsData*>(arg_data);
  if (!st) return 0;
  ColDisarmPickOf(st);
  const int had = ColSegRemove(&st->segment);
  RemoveScreen(st);
  npts::FreeResult(st->result);
  delete st;
  return had;
}

void Destroy(void* argument, void* arg_data) { Disarm(argument, arg_data); }

void DrawResult(void* argument) {
  auto* r = static_cast<gblPtCollection*>(argument);
  MarkPoints(std::vector<Map_pnt>(r->pt_data, r->pt_data + r->num_pts));
  HiliteAll(r->pt_data, r->num_pts);
}

void Echo(void* argument, void** echo_data) {
  auto* r = static_cast<gblPtCollection*>(argument);
  // An empty collection has a null pt_data and is not drawn.
  if (r && r->num_pts > 0) ColEchoShow(echo_data, DrawResult, argument);
}

}  // namespace nface

}  // namespace

// There is no continue hook: one good pick completes the value, and IntContinPoint hands it over
// itself.
ColObjRec TdMapPoint = ColTemplate(
    "Specify a point on a surface", "Mapped Point Collector",
    "The Mapped Point collector allows you to enter an arbitrary point which is\n"
    "mapped onto a surface.  Adjust (rotate, translate, and use clipping planes)\n"
    "the object view on the screen so that the target surface is visible.\n"
    "If needed, indicate the construction face first.\n"
    "Then, just hit a point on the surface which appears on the screen.\n",
    mappt::SetupFunc, nullptr, mappt::Disarm, mappt::Destroy, mappt::Echo, OffEcho);

// The number of points is open, so the continue hook delivers the collection, reached through the
// finish button or after a point file.
ColObjRec MapNPts = ColTemplate(
    "Specify a number of points on a surface of the object on the screen",
    "A Number of Mapped Points Collector",
    "The A Number of Mapped Points collector allows you to enter a number of \n"
    "points which are mapped onto a surface.  Adjust (rotate, translate, and use \n"
    "clipping planes) the object view on the screen so that the target surface \n"
    "is visible.  Then, hit the points on this surface.\n"
    "To finish just hit the finish button.",
    npts::SetupFunc, npts::ContinFunc, npts::Disarm, npts::Destroy, npts::Echo, OffEcho);

ColObjRec TdMapNFacePoints = ColTemplate(
    "Specify a point on a number of surfaces of the object on the screen",
    "N Mapped Points on N Faces Collector",
    "The N Mapped Points on N Faces collector allows you to enter 'n'\n"
    "points which are mapped onto 'n' surfaces.  Adjust (rotate, translate,\n"
    "and use clipping planes) the object view on the screen so that the\n"
    "target surface is visible.  Then, hit the points on this surface.\n"
    "To finish, just hit the finish button.",
    nface::SetupFunc, nface::ContinFunc, nface::Disarm, nface::Destroy, nface::Echo, OffEcho);

// Like TdMapPoint it needs no continue hook, since ContinPick delivers the point.
ColObjRec HitEdge = ColTemplate(
    "Specify a point on an edge", "Edge Collector",
    "The Edge collector allows you to enter an arbitrary point which \n"
    "lies on a edge of the current model.  Adjust (rotate, translate, \n"
    "and use clipping planes) the object view on the screen so that the target \n"
    "edge is visible.  Then, just hit that point on the screen.\n",
    hitedge::SetupFunc, nullptr, hitedge::Disarm, hitedge::Destroy, hitedge::Echo, OffEcho);
