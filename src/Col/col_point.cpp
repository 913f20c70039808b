// Space point collectors: TdPoint (one point) and TdNPoint (a collection).
#include "Col/col_point.h"

#include <cmath>
#include <string>
#include <vector>

#include "Col/col_picks.h"
#include "Col/col_work.h"
#include "Dgb/dgb.h"
#include "Dgb/dgb_points.h"
#include "Gbl/gbl_collect.h"
#include "Gsw/gsw_prim.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_mem.h"

// Turns two screen picks, typed coordinates or a point file into points in space. A first pick
// fixes a view line, and after the model is rotated a second pick selects the place on that line
// where the two pick lines come closest. Both collectors keep a state block that their pick,
// button and finish callbacks share, and each way of input ends in that collector's ColContin,
// which delivers the result or asks for the second pick again. Setup must run first, and Disarm or
// Destroy ends the state.
int IntscPickVecs(const TdgPickVector* a, const TdgPickVector* b, GeoPoint* pt) {
  GeoLine la, lb, perp;
  GeoGenLine(&a->p0, &a->p1, &la);
  GeoGenLine(&b->p0, &b->p1, &lb);
  float u = 0, v = 0, w = 0;
  if (GeoPerpLine(&la, &lb, &perp, &u, &v, &w) != GeoValid) return 0;
  // The perpendicular's direction need not have unit length, so its parameter w is scaled by that
  // length to give the true gap between the lines.
  const GeoPoint& e = perp.e;
  const float dist = std::fabs(w) * std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z);
  // The pick tolerance varies along the second line and is interpolated at v. With t0 = 1, t1 = 3
  // and v = 0.25 it is 0.75 + 0.75 = 1.5.
  const float tol = (1 - v) * b->t0 + v * b->t1;
  // The negated comparison also rejects a distance that is not a number. The u test keeps the
  // point between the two ends of the first pick, and pt is left unwritten on failure.
  if (!(dist <= tol) || u < 0 || u > 1) return 0;
  GeoPointPar par = u;
  // The point is taken on the first line, not midway between the two, so it lies on the view line
  // the user saw.
  GeoEvalLine(&par, &la, pt);
  return 1;
}

namespace {

void Say(const char* text) { uikglobal.gbl_message(UIK_MSG_INFO, text); }
void Caution(const char* text) { uikglobal.gbl_message(UIK_MSG_CAUTION, text); }

const char* const kKeyIn = "Key In Coordinates";
const char* const kFromFile = " Points From File ";

// The view line of the first pick, green, in the working segment.
void ShowViewLine(TdgSegment* segment, const TdgPickVector& vec) {
  // Without a segment the line is not drawn, but the caller still arms the second pick.
  if (!ColSegOpen(segment)) return;
  const float a[3] = {vec.p0.x, vec.p0.y, vec.p0.z}, b[3] = {vec.p1.x, vec.p1.y, vec.p1.z};
  const float green[3] = {0, 1, 0};
  gsw_DisplayLine(a, b, green);
  ColSegShow(*segment);
}

// The first pick of a point: its view line is kept and shown, and the
// second pick, along that line, is armed.
template <class State>
void FirstPickTaken(State* st, const TdgPickVector& pick, ColPickFunc second) {
  // The pick is copied into the state because the second pick is compared with it in a later
  // callback.
  st->vec1 = pick;
  st->picked = 1;
  ShowViewLine(&st->segment, st->vec1);
  Say("Now rotate the model and specify the target point along the view line.");
  ColArmPick(second, st);
}

// A new echo segment with a marker cube at each point.
void EchoPoints(int count, const GeoPoint* pts, void** echo_data) {
  TdgSegment seg = nullptr;
  // On failure the echo slot is left untouched.
  if (!ColSegOpen(&seg)) return;
  ColMarkerCubes(count, pts);
  ColSegShow(seg);
  *echo_data = seg;
}

void OffEchoPoints(void*, void** echo_data) {
  TdgSegment seg = static_cast<TdgSegment>(*echo_data);
  // Works through a local copy because the slot is an untyped pointer. The slot is then cleared so
  // that it no longer names the removed segment.
  ColSegRemove(&seg);
  *echo_data = nullptr;
}

// ---------------------------------------------------------------------------
// TdPoint

struct ColPtData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  TdgPickVector vec1;
  // Set once the dialog has been accepted. ColContin then takes the stored point and looks at no
  // pick.
  unsigned keycoords_flag;
  // Tells whether the key-in button is up, so RemoveKeyIn cancels it once however many paths call
  // it.
  unsigned keycoords_set;
  void* keycoord_button;
  // The last accepted typed point, which also fills the dialog when it opens. It is 0, 0, 0 at
  // first, as the state comes from calloc.
  GeoPoint point;
  TdgSegment segment;
  TdgVertex* result;  // made here, freed by Destroy
  int picked;         // the first pick was made
};

namespace pt {

void IntContin(TdgPickVector* pick, void* data);
void PickContin(TdgPickVector* pick, void* data);

void RemoveKeyIn(ColPtData* st) {
  if (!st->keycoords_set) return;
  ColCancelButton(&st->keycoord_button);
  st->keycoords_set = 0;
}

// The second pick, or the keyed-in point (pick null).
void ColContin(ColPtData* st, TdgPickVector* pick) {
  RemoveKeyIn(st);
  GeoPoint found{0, 0, 0};
  // The typed point is tested first, since in that case pick is null. A null pick without a typed
  // point counts as a miss and arms the second pick again.
  if (st->keycoords_flag) {
    found = st->point;
  } else if (!pick || !IntscPickVecs(&st->vec1, pick, &found)) {
    Say("This point is not along the view line specified in first hit.");
    Say("Specify the target point along the view line.  Try again or Quit");
    ColArmPick(PickContin, st);
    return;
  }
  ColSegRemove(&st->segment);
  ColHandOverCopy(st->client_contin, &st->result, found);
}

void PickContin(TdgPickVector* pick, void* data) { ColContin(static_cast<ColPtData*>(data), pick); }

// The key-in button goes away with the first pick, so typing coordinates is offered only before a
// view line exists.
void IntContin(TdgPickVector* pick, void* data) {
  ColPtData* st = static_cast<ColPtData*>(data);
  RemoveKeyIn(st);
  FirstPickTaken(st, *pick, PickContin);
}

void KeyInCoordsCallback(void* data) {
  ColPtData* st = static_cast<ColPtData*>(data);
  // The pick is withdrawn before the blocking dialog, so the model cannot deliver a first pick
  // while coordinates are being typed.
  ColDisarmPick();
  RemoveKeyIn(st);
  Say("Key in coordinates");
  DgbCoordinates c{st->point.x, st->point.y, st->point.z};
  if (DgbBlockingCoordinates(&c)) {
    st->keycoords_flag = 1;
    st->point = GeoPoint{c.x, c.y, c.z};
    ColContin(st, nullptr);
    return;
  }
  st->keycoords_flag = 0;
  Say("Specify a point in the model, then get a view line perpendicular to it");
  Say("or Rubout and try again or Quit.");
  ColArmPick(IntContin, st);
}

void SetupFunc(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj) {
  ColPtData* st = static_cast<ColPtData*>(utl_calloc(1, sizeof(ColPtData)));
  st->contin_func = col_contin;
  st->client_contin = closure;
  *arg_data = st;
  ColSetupButton(-550, -150, kKeyIn, KeyInCoordsCallback, st, &st->keycoord_button);
  st->keycoords_set = 1;
  Say("First specify a point in the model.");
  ColArmPick(IntContin, st);
}

// Finishing from outside: the keyed-in point, or the second pick's test
// again (nothing before the view line exists).
void Finish(void* arg_data) {
  ColPtData* st = static_cast<ColPtData*>(arg_data);
  // Needs a first pick or a typed point. After a first pick alone, ColContin gets a null pick, so
  // it delivers nothing, repeats the prompt and waits for the second pick.
  if (st && (st->picked || st->keycoords_flag)) ColContin(st, nullptr);
}

int Disarm(void*, void* arg_data) {
  ColPtData* st = static_cast<ColPtData*>(arg_data);
  if (!st) return 0;
  ColDisarmPickOf(st);
  // ColSegRemove has to stay on the left of the or: on the right it would be skipped whenever
  // picked is set, and the view line would stay up.
  const int had = ColSegRemove(&st->segment) || st->picked;
  RemoveKeyIn(st);
  utl_free(st);
  return had;
}

// Unlike Disarm, this also frees the point handed to the client, so that pointer must not be used
// afterwards.
void Destroy(void*, void* arg_data) {
  ColPtData* st = static_cast<ColPtData*>(arg_data);
  if (!st) return;
  ColDisarmPickOf(st);
  ColSegRemove(&st->segment);
  RemoveKeyIn(st);
  if (st->result) utl_free(st->result);
  utl_free(st);
}

void Echo(void* argument, void** echo_data) {
  if (argument && ColContext()) EchoPoints(1, static_cast<TdgVertex*>(argument), echo_data);
}

}  // namespace pt

// ---------------------------------------------------------------------------
// TdNPoint

struct ColNPtData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  TdgPickVector vec1;
  unsigned file_flag;
  // Held by pointer because the state is raw calloc memory, in which no vector constructor runs.
  // It stays null until a file has been read.
  std::vector<float>* in_file;  // the file's points, three floats each
  void* file_button;
  unsigned keycoords_flag;
  void* keycoord_button;
  // Room in point, counted in points. It starts at 20 and never shrinks.
  int num_alloc;
  int num_points;
  GeoPoint* point;
  TdgSegment segment;
  gblTdPtCollection* result;  // made here, freed by Destroy
  int picked;
  int file_stopped;  // the file had a line without three numbers
};

namespace npt {

void IntContin(TdgPickVector* pick, void* data);
void PickContin(TdgPickVector* pick, void* data);

void RemoveButtons(ColNPtData* st) {
  ColCancelButton(&st->keycoord_button);
  ColCancelButton(&st->file_button);
}

// Builds the result from one of two sources: pts when it is given, else xyz with three floats a
// point, so point 1 reads xyz[3] to xyz[5]. The points are copied, so the result does not depend
// on the state's buffers.
void Deliver(ColNPtData* st, int count, const float* xyz, const GeoPoint* pts) {
  gblTdPtCollection* r =
      static_cast<gblTdPtCollection*>(utl_calloc(1, sizeof(gblTdPtCollection)));
  r->num_pts = count;
  if (count > 0) {
    r->pt_data = static_cast<GeoPoint*>(utl_malloc(size_t(count) * sizeof(GeoPoint)));
    for (int i = 0; i < count; ++i)
      r->pt_data[i] = pts ? pts[i] : GeoPoint{xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]};
  }
  st->result = r;
  ColHandOver(st->client_contin, r);
}

void ColContin(ColNPtData* st, TdgPickVector* pick) {
  RemoveButtons(st);
  // The order matters: file points win over typed ones, and both are tested before the pick, which
  // is null on those paths.
  if (st->file_flag) {
    // A file that broke off only brings a warning. The points stored from it are still delivered.
    if (st->file_stopped) Caution("Error reading points from the file");
    const std::vector<float>& xyz = *st->in_file;
    // Three floats make one point, so 6 floats give a count of 2.
    Deliver(st, int(xyz.size() / 3), xyz.data(), nullptr);
    return;
  }
  if (st->keycoords_flag) {
    Deliver(st, st->num_points, nullptr, st->point);
    return;
  }
  GeoPoint found{0, 0, 0};
  if (!pick || !IntscPickVecs(&st->vec1, pick, &found)) {
    Say("This point is not along the view line specified in first hit.");
    Say("Specify the target point along the view line.  Try again or Quit");
    ColArmPick(PickContin, st);
    return;
  }
  ColSegRemove(&st->segment);
  Deliver(st, 1, nullptr, &found);
}

void PickContin(TdgPickVector* pick, void* data) {
  ColContin(static_cast<ColNPtData*>(data), pick);
}

void IntContin(TdgPickVector* pick, void* data) {
  ColNPtData* st = static_cast<ColNPtData*>(data);
  RemoveButtons(st);
  FirstPickTaken(st, *pick, PickContin);
}

void KeyInCoordsCallback(void* data) {
  ColNPtData* st = static_cast<ColNPtData*>(data);
  ColDisarmPick();
  ColCancelButton(&st->keycoord_button);
  Say("Key in coordinates");
  int count = 0;
  DgbCoordinates* pts = nullptr;
  const int accepted = DgbBlockingAddPoints(&count, &pts, DgbEmptyList);
  // The dialog's list is freed here as well, since it may exist even when it was refused or is
  // empty. The user then starts again from the first pick.
  if (!accepted || count <= 0) {
    if (pts) utl_free(pts);
    st->keycoords_flag = 0;
    Say("No points added from dialog box.");
    Say("Rubout and try again or Quit.");
    ColArmPick(IntContin, st);
    return;
  }
  st->keycoords_flag = 1;
  // The buffer grows only when needed, and then to the exact count: 12 points fit in the 20
  // reserved, while 25 enlarge it to 25.
  if (count > st->num_alloc) {
    st->point = static_cast<GeoPoint*>(utl_realloc(st->point, size_t(count) * sizeof(GeoPoint)));
    st->num_alloc = count;
  }
  for (int i = 0; i < count; ++i) st->point[i] = GeoPoint{pts[i].x, pts[i].y, pts[i].z};
  st->num_points = count;
  utl_free(pts);
  ColContin(st, nullptr);
}

void FileCallback(void* data) {
  ColNPtData* st = static_cast<ColNPtData*>(data);
  ColDisarmPick();
  Say("Enter file name for points");
  std::vector<float> xyz;
  bool stopped = false;
  if (ColReadPointFile(&xyz, &stopped) != 1) return;
  st->file_flag = 1;
  st->file_stopped = stopped;
  if (!st->in_file) st->in_file = new std::vector<float>;
  // The swap hands over the new points without copying them, and any older ones are released with
  // the local vector.
  st->in_file->swap(xyz);
  ColContin(st, nullptr);
}

void SetupFunc(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj) {
  ColNPtData* st = static_cast<ColNPtData*>(utl_calloc(1, sizeof(ColNPtData)));
  st->contin_func = col_contin;
  st->client_contin = closure;
  *arg_data = st;
  st->num_alloc = 20;
  st->point = static_cast<GeoPoint*>(utl_malloc(20 * sizeof(GeoPoint)));
  ColSetupButton(-550, -150, kKeyIn, KeyInCoordsCallback, st, &st->keycoord_button);
  ColSetupButton(-550, -120, kFromFile, FileCallback, st, &st->file_button);
  Say("First specify a point in the model.");
  ColArmPick(IntContin, st);
}

// Shared by Disarm and Destroy. The pick and the buttons are withdrawn before the block is freed,
// because their callbacks hold its address. It leaves the result alone.
void FreeState(ColNPtData* st) {
  ColDisarmPickOf(st);
  ColSegRemove(&st->segment);
  RemoveButtons(st);
  delete st->in_file;
  utl_free(st->point);
  utl_free(st);
}

// Finishing from outside: what the key-in or the file gave, or the second
// pick's test again (nothing before the view line exists).
void Finish(void* arg_data) {
  ColNPtData* st = static_cast<ColNPtData*>(arg_data);
  if (st && (st->picked || st->keycoords_flag || st->file_flag)) ColContin(st, nullptr);
}

int Disarm(void*, void* arg_data) {
  ColNPtData* st = static_cast<ColNPtData*>(arg_data);
  if (!st) return 0;
  // Has to be worked out before FreeState, which releases the fields it reads.
  const int had = st->segment != nullptr || st->picked;
  FreeState(st);
  return had;
}

void Destroy(void*, void* arg_data) {
  ColNPtData* st = static_cast<ColNPtData*>(arg_data);
  if (!st) return;
  // The result is freed first, as its only pointer here is in the state. Its array may be null
  // when no points were delivered.
  if (st->result) {
    if (st->result->pt_data) utl_free(st->result->pt_data);
    utl_free(st->result);
  }
  FreeState(st);
}

void Echo(void* argument, void** echo_data) {
  if (!ColContext()) return;
  const gblTdPtCollection* c = static_cast<const gblTdPtCollection*>(argument);
  if (c && c->num_pts > 0 && c->pt_data) EchoPoints(c->num_pts, c->pt_data, echo_data);
}

}  // namespace npt

// How a point is given by two picks (the help texts share it).
#define COL_VIEW_LINE_HELP                                                    \
  "First pick a point on the screen.  Then rotate the view so that you can\n" \
  "see the trace of the pick vector along what was the axis of the screen.\n" \
  "You can then point to some point along this trace vector to finish\n"      \
  "specifying the point.\n"

}  // namespace

ColObjRec TdPoint = ColTemplate(
    "Specify a point in 3D space on the screen", "Point Collector",
    "The Point collector allows you to enter an arbitrary point in 3D space.\n" COL_VIEW_LINE_HELP,
    pt::SetupFunc, pt::Finish, pt::Disarm, pt::Destroy, pt::Echo, OffEchoPoints);
ColObjRec TdNPoint = ColTemplate(
    "Specify N points in 3D space on the screen", "N Points Collector",
    "The NPoints collector allows you to enter an arbitrary point in 3D space.\n" COL_VIEW_LINE_HELP,
    npt::SetupFunc, npt::Finish, npt::Disarm, npt::Destroy, npt::Echo, OffEchoPoints);
