// The crack definition collectors' common steps, and the part-through
// crack collector NclPartThruCrk: the crack-edge line, two corner vertices
// on it and the crack front.
#include "Col/col_crack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "Dgb/dgb.h"
#include "Gbl/gbl_chk.h"
#include "Gsw/gsw_hilite.h"
#include "Gsw/gsw_prim.h"
#include "Sas/sas_surfgeom.h"
#include "Ugn/ugn_filebox.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_mem.h"
#include "Utl/utl_points.h"
#include "Col/col_point.h"  // IntscPickVecs

// Shared by the crack collectors: ColCrkNormLine sets it from the tip distance and ColCrkCircFront
// reads it, so the normal line has to be computed before a curved front.
float col_crk_toler = 0.0f;

const float COL_CRK_RED[3] = {1, 0, 0};
const float COL_CRK_GREEN[3] = {0, 1, 0};

namespace {

const char* const kFinishLine = "Hit FINISH when all the crack edges are collected.";

GeoPoint Sub(const GeoPoint& a, const GeoPoint& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Len(const GeoPoint& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

// Only raises a flag and prompts; the coordinate dialog opens in ColCrkKeyIn at the next pick that
// hits the normal line or the front. After a result exists the button has no effect.
void KeyInCoordsCallback(void* data) {
  ColCrkNclData* st = static_cast<ColCrkNclData*>(data);
  if (st->result) return;
  st->keycoords_flag = 1;
  ColMessage(st->kind->key_in);
  if (st->kind->key_in2) ColMessage(st->kind->key_in2);
}

}  // namespace

// ---------------------------------------------------------------------------
// Drawing

void ColCrkLine(const GeoPoint& a, const GeoPoint& b, const float rgb[3]) {
  const float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
  gsw_DisplayLine(pa, pb, rgb);
}

void ColCrkPolyline(int npts, const float* pts, const float rgb[3]) {
  // Points are packed as three floats each, and npts points give npts - 1 lines, so a single point
  // draws nothing.
  for (int i = 0; i + 1 < npts; ++i) gsw_DisplayLine(pts + 3 * i, pts + 3 * i + 3, rgb);
}

void ColCrkEdges(const CrkNclDsc& d) {
  if (d.n_crke > 0) gsw_hilite_edges(d.n_crke, d.e_list);
}

void ColCrkTipMarkers(const CrkNclDsc& d) {
  const GeoPoint tips[2] = {ColCrkXyz(d.v_begin), ColCrkXyz(d.v_end)};
  ColMarkerCubesAs(2, tips, COL_CRK_GREEN, 1.0f);
}

// The kind's draw function repaints the whole segment from the state, so callers update the state
// first and redraw afterwards.
void ColCrkRedraw(ColCrkNclData* st) {
  if (!ColSegOpen(&st->segment)) return;
  st->kind->draw(st);
  ColSegShow(st->segment);
}

void ColCrkOffEcho(void*, void** echo_data) { ColEchoOff(echo_data); }

namespace {
void EchoDraw(void* argument) {
  const CrkNclDsc* r = static_cast<const CrkNclDsc*>(argument);
  ColCrkEdges(*r);
  // The record counts segments, so frntpts must hold one point more than n_frntseg.
  ColCrkPolyline(r->n_frntseg + 1, r->frntpts, COL_CRK_GREEN);
  ColCrkTipMarkers(*r);
}
}  // namespace

void ColCrkEcho(void* argument, void** echo_data) {
  if (argument) ColEchoShow(echo_data, EchoDraw, argument);
}

// ---------------------------------------------------------------------------
// State and edge collection

ColCrkNclData* ColCrkNew(ColContinFunc contin, ColClosure* closure, const ColCrkKind* kind,
                         int v_extra, bool with_corners, const char* first_line) {
  // The zeroed memory matters: a null result, segment, file_pts or front is what later steps test
  // to learn that nothing has been made yet.
  auto* st = static_cast<ColCrkNclData*>(utl_calloc(1, sizeof(ColCrkNclData)));
  st->contin_func = contin;
  st->client_contin = closure;
  st->kind = kind;
  st->alloc_size = 20;
  st->v_extra = v_extra;
  st->crkdata.e_list = static_cast<Edge**>(utl_calloc(20, sizeof(Edge*)));
  // v_extra is the difference between vertices and edges. An open line of n edges has n - 1 inner
  // vertices, so -1 gives 19 vertex slots for 20 edges.
  st->crkdata.v_list = static_cast<Vertex**>(utl_calloc(unsigned(20 + v_extra), sizeof(Vertex*)));
  if (with_corners) st->crkdata.v_corners = static_cast<Vertex**>(utl_calloc(2, sizeof(Vertex*)));
  ColMessage(first_line);
  ColMessage(kFinishLine);
  ColSetupFinish(kind->finish, st, &st->finish_data);
  ColArmPick(ColCrkEdgeStep, st);
  return st;
}

// Handles one edge pick. A miss or an edge already in e_list changes nothing but the messages, and
// each outcome arms this step again, so collecting goes on until the finish step takes over.
void ColCrkEdgeStep(TdgPickVector* pick, void* data) {
  ColCrkNclData* st = static_cast<ColCrkNclData*>(data);
  CrkNclDsc& d = st->crkdata;
  // Room is made before the pick is examined, so the store below cannot overrun: at 20 edges the
  // edge list grows to 40 entries and, with v_extra -1, the vertex list to 39.
  if (unsigned(d.n_crke) == st->alloc_size) {
    st->alloc_size += 20;
    d.e_list = static_cast<Edge**>(utl_realloc(d.e_list, st->alloc_size * sizeof(Edge*)));
    d.v_list = static_cast<Vertex**>(
        utl_realloc(d.v_list, size_t(int(st->alloc_size) + st->v_extra) * sizeof(Vertex*)));
  }
  const int level = ColCurrentLevel();
  Pick_pnt ray{pick->p0, pick->p1, pick->t0, pick->t1};
  EdgPnt hit{};
  if (!gbl_hit_edge(level, &ray, &hit) || !hit.edge) {
    ColMessage(st->kind->miss);
    ColMessage(kFinishLine);
  } else if (std::find(d.e_list, d.e_list + d.n_crke, hit.edge) != d.e_list + d.n_crke) {
    ColMessage(st->kind->duplicate);
    ColMessage(kFinishLine);
  } else {
    d.e_list[d.n_crke++] = hit.edge;
    ColCrkRedraw(st);
  }
  ColArmPick(ColCrkEdgeStep, st);
}

void ColCrkRestartEdges(ColCrkNclData* st, const std::vector<const char*>& lines) {
  for (const char* line : lines) ColMessage(line);
  ColSegRemove(&st->segment);
  // Resetting the count is enough to start over; both arrays and alloc_size stay valid and are
  // filled again from the front.
  st->crkdata.n_crke = 0;
  // The finish step cancelled this button before asking for a restart, so it has to be set up
  // again.
  ColSetupFinish(st->kind->finish, st, &st->finish_data);
  ColArmPick(ColCrkEdgeStep, st);
}

void ColCrkFrontButtons(ColCrkNclData* st, ColButtonFunc file_cb) {
  ColSetupButton(-550, -150, "Key In Coordinates", KeyInCoordsCallback, st, &st->keycoord_button);
  st->keycoords_setup = 1;
  ColSetupButton(-550, -120, "Crack Front File", file_cb, st, &st->front_file_button);
  st->file_button_setup = 1;
}

// ---------------------------------------------------------------------------
// Normal line and fronts

int ColCrkNormLine(ColCrkNclData* st, bool nearest_edge_first) {
  CrkNclDsc& d = st->crkdata;
  const GeoPoint tip0 = ColCrkXyz(d.v_begin), tip1 = ColCrkXyz(d.v_end);
  st->tip_line[0] = tip0;
  st->tip_line[1] = tip1;
  const float size = GeoDist(&tip0, &tip1);
  col_crk_toler = size / 50.0f;
  // The tip line and the tolerance are already updated at this point, but has_norm and the normal
  // line keep their former state.
  if (d.n_crke < 3) return 0;
  GeoPoint mid{(tip0.x + tip1.x) / 2, (tip0.y + tip1.y) / 2, (tip0.z + tip1.z) / 2};
  GeoPoint dir = Sub(tip1, tip0);
  // This plane passes through the midpoint between the tips, square to the line joining them.
  // Where it cuts the crack edges is the preferred start of the normal line.
  GeoNormPlane plane{};
  GeoPtNormToParPlan(&mid, &dir, &plane);
  EdgPnt at{};
  at.x = mid.x;
  at.y = mid.y;
  at.z = mid.z;
  int found = gbl_chk_intsctplanelist(d.n_crke, d.e_list, &plane, &at);
  if (!found && nearest_edge_first) {
    float tol = size / 50.0f;
    GeoPoint p = mid;
    found = gbl_clstpt_edge(ColCurrentLevel(), &tol, &p, &at, 0);
  }
  // Last resort when the searches above found no edge: of three edges this takes e_list[1], of six
  // e_list[3].
  if (!found) {
    // The middle crack edge at its parametric middle.
    Edge* e = d.e_list[d.n_crke == 3 ? 1 : d.n_crke / 2];
    GeoPointPar par = 0.5f;
    segParCenter(e, &par);
    float pt[3] = {0, 0, 0};
    segPtAtPar(e, &par, pt);
    at = EdgPnt{};
    at.edge = e;
    at.x = pt[0];
    at.y = pt[1];
    at.z = pt[2];
    at.ratio = 0.5f;
  }
  // Set here for whichever way the point was found, since the fallback has just cleared the whole
  // record.
  at.e_type = static_cast<M_sub_type>(ColCurrentLevel());
  GeoPoint n{0, 0, 0};
  gbl_chk_enormal(&at, &n);
  GeoPoint proj{0, 0, 0};
  // Projecting the surface normal into the plane makes the line square to the tip line. If the
  // projection fails or has no length, the normal is used unchanged, which also avoids dividing by
  // zero.
  if (GeoProjVecPlane(&n, &plane, &proj) == GeoValid && Len(proj) > 0.0f) {
    const float l = Len(proj);
    n = GeoPoint{proj.x / l, proj.y / l, proj.z / l};
  }
  const GeoPoint start{at.x, at.y, at.z};
  // The line runs from the crack edge against the normal. With a unit normal it is twice the tip
  // distance long: tips 10 apart give a line of 20 and a tolerance of 0.2.
  st->norm_line[0] = start;
  st->norm_line[1] = GeoPoint{start.x - 2 * size * n.x, start.y - 2 * size * n.y,
                              start.z - 2 * size * n.z};
  st->has_norm = 1;
  st->midcrkept = at;
  d.midcrkept[0] = at.x;
  d.midcrkept[1] = at.y;
  d.midcrkept[2] = at.z;
  return 1;
}

// The state owns the front points. The record is cleared along with them, so a repeated call is
// harmless and a null points pointer means that there is no front.
void ColCrkDropFront(ColCrkNclData* st) {
  if (st->frntpts.points) ColFree(st->frntpts.points);
  st->frntpts = Intrp_pts{0, 0, nullptr};
}

void ColCrkStraightFront(ColCrkNclData* st, const GeoPoint& a, const GeoPoint& b) {
  ColCrkDropFront(st);
  st->frntpts.points = static_cast<float*>(utl_malloc(6 * sizeof(float)));
  const float p[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
  std::memcpy(st->frntpts.points, p, sizeof p);
  // n counts segments, not points: two points make one segment.
  st->frntpts.n = 1;
}

// Tries to lay a curved front through mid between the two tips. The old front is dropped before
// the attempt, so a return of 0 leaves the state without any front and the caller must supply one
// if it needs it.
int ColCrkCircFront(ColCrkNclData* st, const GeoPoint& mid) {
  ColCrkDropFront(st);
  GeoPoint tip1 = ColCrkXyz(st->crkdata.v_end), tip0 = ColCrkXyz(st->crkdata.v_begin);
  GeoPoint m = mid;
  Intrp_pts front{0, 0, nullptr};
  if (!gbl_chk_circfrnpts(&tip1, &tip0, &m, &col_crk_toler, &front) || !front.points) return 0;
  st->frntpts = front;
  return 1;
}

// ---------------------------------------------------------------------------
// Pick test

int ColCrkSegHit(const GeoPoint& a, const GeoPoint& b, const TdgPickVector* pick, GeoPoint* pt) {
  // The two points are dressed up as a pick vector so that the routine which intersects two pick
  // vectors can serve as a segment test.
  const TdgPickVector seg{a, b, 0, 0};
  return IntscPickVecs(&seg, pick, pt);
}

// Answers 1 for the normal line, 0 for the front and -1 for neither. The normal line is tested
// first, so it wins where both are hit.
int ColCrkFrontHit(ColCrkNclData* st, const TdgPickVector* pick, int count, const float* pts,
                   bool closed, GeoPoint* pt) {
  if (st->has_norm && ColCrkSegHit(st->norm_line[0], st->norm_line[1], pick, pt)) return 1;
  if (pts) {
    for (int i = 0; i < count; ++i) {
      // count means points for a closed front and segments for an open one. With count 3, closed
      // tests 0-1, 1-2 and 2-0, while open tests 0-1, 1-2 and 2-3 and so reads four points.
      const int j = (closed && i == count - 1) ? 0 : i + 1;
      if (ColCrkSegHit(ColCrkPt(pts + 3 * i), ColCrkPt(pts + 3 * j), pick, pt)) return 0;
    }
  }
  return -1;
}

// Lets typed coordinates replace the picked point, which seeds the dialog. The request lasts for
// one pick: the flag drops even when the dialog is declined, and the picked point then stands.
void ColCrkKeyIn(ColCrkNclData* st, GeoPoint* pt) {
  if (!st->keycoords_flag) return;
  DgbCoordinates c{pt->x, pt->y, pt->z};
  if (DgbBlockingCoordinates(&c)) *pt = GeoPoint{c.x, c.y, c.z};
  st->keycoords_flag = 0;
}

// One round of shaping an open front. A hit on the front accepts it and ends the collection; a hit
// on the normal line bends the front through that point and arms the next round, so the shape can
// be changed repeatedly; a miss only prompts again.
void ColCrkOpenFrontPick(ColCrkNclData* st, const TdgPickVector* pick,
                         const std::vector<const char*>& miss, bool straight_back) {
  const char* const normal[] = {"Indicate a point along the normal to surface, or",
                                "point on the proposed crack front to accept it."};
  GeoPoint pt{0, 0, 0};
  const int where = ColCrkFrontHit(st, pick, st->frntpts.n, st->frntpts.points, false, &pt);
  if (where < 0) {
    for (const char* line : miss) ColMessage(line);
    ColArmPick(st->kind->front_step, st);
    return;
  }
  ColCrkKeyIn(st, &pt);
  ColSegRemove(&st->segment);
  if (where == 0) {
    // This hands the result on to the client, so nothing here touches the state afterwards.
    st->contin_func(st);
    return;
  }
  const int made = ColCrkCircFront(st, pt);
  // The failed attempt has already dropped the old front. Without straight_back none is left, and
  // the redraw shows only the rest of the state.
  if (!made && straight_back)
    ColCrkStraightFront(st, ColCrkXyz(st->crkdata.v_end), ColCrkXyz(st->crkdata.v_begin));
  ColCrkRedraw(st);
  if (made) {
    for (const char* line : normal) ColMessage(line);
  } else {
    ColMessage("This point was too close to edge, Try again or Quit.");
    ColMessage("Indicate a point along the normal to surface.");
    ColMessage("This point is going to be the on the crack front.");
  }
  ColArmPick(st->kind->front_step, st);
}

// ---------------------------------------------------------------------------
// Crack front point file

int ColCrkFileFront(std::vector<float>* xyz, int* lines, bool* stopped) {
  ColMessage("Enter file name for crack front points ");
  char* name = BlockingFileBox("frt");
  if (!name) return 0;
  const std::string path = name;
  // path holds its own copy of the name, so the box's string can go before the file is read.
  ColFree(name);
  std::ifstream in(path);
  std::string err;
  xyz->clear();
  // The stream only proves that the file opens and counts its lines further down; the points come
  // from utl_read_points, which opens the path itself.
  if (!in || utl_read_points(path.c_str(), true, xyz, &err, stopped) < 0) {
    uikglobal.gbl_message(UIK_MSG_CAUTION, "Could not open the selected file");
    return 0;
  }
  int count = 0;
  std::string line;
  while (std::getline(in, line)) ++count;
  *lines = count;
  return 1;
}

void ColCrkOpenFrontFile(ColCrkNclData* st) {
  // The pick is off while the file box is up. Each way out without a usable front must therefore
  // arm front_step again.
  ColDisarmPickOf(st);
  std::vector<float> xyz;
  int lines = 0;
  bool stopped = false;
  if (!ColCrkFileFront(&xyz, &lines, &stopped)) {
    ColArmPick(st->kind->front_step, st);
    return;
  }
  // A crack front needs two points at least.
  if (stopped || xyz.size() < 6) uikglobal.gbl_message(UIK_MSG_CAUTION, "Error reading the file");
  if (xyz.size() < 6) {
    ColArmPick(st->kind->front_step, st);
    return;
  }
  // Afterwards the last point is the one nearer v_begin, matching the direction of the straight
  // front, which runs from v_end to v_begin.
  ColCrkOrient(&xyz, ColCrkXyz(st->crkdata.v_begin));
  st->file_button_flag = 1;
  if (!st->file_pts) st->file_pts = new std::vector<float>;
  st->file_pts->swap(xyz);
  ColSegRemove(&st->segment);
  st->contin_func(st);
}

void ColCrkOpenContin(void* arg_data) {
  ColCrkNclData* st = static_cast<ColCrkNclData*>(arg_data);
  // An existing result blocks a second delivery, for example when FINISH comes after the front was
  // accepted.
  if (!st || st->result) return;
  const int n_vts = st->crkdata.n_crke - 1;
  // Points from a file take precedence over a front shaped by picks. Seven file points give six
  // segments; a straight front has n = 1 and passes two points. With neither, nothing is delivered
  // and the collection stays open.
  if (st->file_button_flag && st->file_pts) {
    const int npts = int(st->file_pts->size() / 3);
    ColCrkDeliver(st, n_vts, npts - 1, st->file_pts->data(), npts);
  } else if (st->frntpts.points) {
    ColCrkDeliver(st, n_vts, st->frntpts.n, st->frntpts.points, st->frntpts.n + 1);
  }
}

// Reverses the points in place when the last one is farther from p than the first. With p at 0 and
// points at 0, 1 and 2 the order becomes 2, 1, 0; equal distances or fewer than two points leave
// it alone.
void ColCrkOrient(std::vector<float>* xyz, const GeoPoint& p) {
  const size_t n = xyz->size() / 3;
  if (n < 2) return;
  auto dist2 = [&](size_t i) {
    const GeoPoint d = Sub(ColCrkPt(xyz->data() + 3 * i), p);
    return d.x * d.x + d.y * d.y + d.z * d.z;
  };
  if (dist2(n - 1) > dist2(0)) {
    for (size_t i = 0, j = n - 1; i < j; ++i, --j)
      for (int k = 0; k < 3; ++k) std::swap((*xyz)[3 * i + k], (*xyz)[3 * j + k]);
  }
}

// ---------------------------------------------------------------------------
// Result and tear-down

namespace {

template <class T>
T* CopyOf(const T* src, int n) {
  // An empty list becomes a null pointer, which is also how a descriptor without corner vertices
  // is passed on.
  if (!src || n <= 0) return nullptr;
  T* out = static_cast<T*>(utl_malloc(unsigned(n) * sizeof(T)));
  std::memcpy(out, src, size_t(n) * sizeof(T));
  return out;
}

// Frees the record and its arrays; the edges and vertices listed in them are not touched.
void FreeResult(CrkNclDsc* r) {
  if (!r) return;
  ColFree(r->e_list);
  ColFree(r->v_list);
  ColFree(r->v_corners);
  ColFree(r->frntpts);
  ColFree(r);
}

void RemoveButtons(ColCrkNclData* st) {
  ColCancelButton(&st->finish_data);
  ColCancelButton(&st->keycoord_button);
  ColCancelButton(&st->front_file_button);
  st->keycoords_setup = st->file_button_setup = 0;
}

// Releases the working state except for st->result, which the callers free first because its
// pointer is lost with the state.
void FreeState(ColCrkNclData* st) {
  ColDisarmPickOf(st);
  ColSegRemove(&st->segment);
  RemoveButtons(st);
  ColCrkDropFront(st);
  // This vector was made with new and so needs delete, unlike the heap arrays around it.
  delete st->file_pts;
  ColFree(st->crkdata.e_list);
  ColFree(st->crkdata.v_list);
  ColFree(st->crkdata.v_corners);
  ColFree(st);
}

}  // namespace

void ColCrkDeliver(ColCrkNclData* st, int n_vts, int n_frntseg, const float* pts, int npts) {
  ColDisarmPickOf(st);
  ColSegRemove(&st->segment);
  const CrkNclDsc& d = st->crkdata;
  // The result gets its own copies of the lists, so it shares no array with the working state and
  // each side can be freed separately.
  auto* r = static_cast<CrkNclDsc*>(utl_calloc(1, sizeof(CrkNclDsc)));
  r->n_crke = d.n_crke;
  r->e_list = CopyOf(d.e_list, d.n_crke);
  r->v_list = CopyOf(d.v_list, n_vts);
  r->v_corners = CopyOf(d.v_corners, d.v_corners ? 2 : 0);
  r->v_begin = d.v_begin;
  r->v_end = d.v_end;
  std::memcpy(r->midcrkept, d.midcrkept, sizeof r->midcrkept);
  r->n_frntseg = n_frntseg;
  // At least one zeroed point is allocated, so an empty front never asks for a block of size zero.
  r->frntpts = static_cast<float*>(utl_calloc(unsigned(3 * std::max(npts, 1)), sizeof(float)));
  if (pts && npts > 0) std::memcpy(r->frntpts, pts, size_t(npts) * 3 * sizeof(float));
  r->region = nullptr;
  // Stored before the hand-over, so that a button callback or a finish request arriving during it
  // finds the result and returns.
  st->result = r;
  ColHandOver(st->client_contin, r);
}

int ColCrkDisarm(void*, void* arg_data) {
  ColCrkNclData* st = static_cast<ColCrkNclData*>(arg_data);
  if (!st) return 0;
  // Must be read before FreeState, which removes the segment. The answer is 1 when something was
  // on display.
  const int had = st->segment != nullptr;
  FreeResult(st->result);
  FreeState(st);
  return had;
}

// The delivered record ends here too, so a client must copy whatever it needs beyond the life of
// the collector.
void ColCrkDestroy(void*, void* arg_data) {
  ColCrkNclData* st = static_cast<ColCrkNclData*>(arg_data);
  if (!st) return;
  FreeResult(st->result);
  FreeState(st);
}

// ---------------------------------------------------------------------------
// NclPartThruCrk

namespace {

const char* const kThird = "Indicate the third crack surface corner point along the crack edge line ";
const char* const kFourth =
    "Indicate the fourth crack surface corner point along the crack edge line ";

void FrontPrompts() {
  ColMessage("Indicate a point along the crack front line:");
  ColMessage("You can either select the line between tips, or");
  ColMessage("select a point on the normal to this line.");
}

void Draw(ColCrkNclData* st) {
  ColCrkEdges(st->crkdata);
  ColCrkTipMarkers(st->crkdata);
  // n_colpts tells how many corner slots are filled; the slots after that hold no valid choice and
  // must not be looked up.
  for (unsigned i = 0; i < st->n_colpts && i < 2; ++i) {
    GeoPoint p{0, 0, 0};
    gbl_chk_vcoords(st->crkdata.v_corners[i], &p);
    ColMarkerCubesAs(1, &p, COL_CRK_GREEN, 1.0f);
  }
  if (st->n_colpts == 2 && st->has_norm) ColCrkLine(st->norm_line[0], st->norm_line[1], COL_CRK_RED);
  if (st->frntpts.points) ColCrkPolyline(st->frntpts.n + 1, st->frntpts.points, COL_CRK_RED);
}

void IntContinFront(TdgPickVector* pick, void* data);
void IntContin2(TdgPickVector* pick, void* data);

// Both corners known: the normal line and the straight front from v_end
// to v_begin.
void CornersKnown(ColCrkNclData* st) {
  ColCrkNormLine(st, false);
  ColCrkStraightFront(st, ColCrkXyz(st->crkdata.v_end), ColCrkXyz(st->crkdata.v_begin));
}

// Chooses the next step from n_colpts: 0 or 1 asks for another corner, 2 moves on to the front.
// The step functions come back here after each change.
void ArmFrontOrCorner(ColCrkNclData* st) {
  if (st->n_colpts == 2) {
    FrontPrompts();
    ColArmPick(IntContinFront, st);
  } else {
    ColMessage(st->n_colpts == 0 ? kThird : kFourth);
    ColArmPick(IntContin2, st);
  }
}

// The front read from a crack front point file ends the collection.
void FrontFileCallback(void* data) {
  ColCrkNclData* st = static_cast<ColCrkNclData*>(data);
  if (st->result) return;
  // Returning here leaves the armed corner pick in place, so the user simply carries on with the
  // corners.
  if (st->n_colpts < 2) {
    ColMessage("Pick corner points first.");
    return;
  }
  ColCrkOpenFrontFile(st);
}

// Runs on FINISH while edges are being collected. It checks the edge line and either starts the
// edge collection over or goes on to the corners, or straight to the front.
void IntContin1(void* data) {
  ColCrkNclData* st = static_cast<ColCrkNclData*>(data);
  ColDisarmPickOf(st);
  ColCancelButton(&st->finish_data);
  CrkNclDsc& d = st->crkdata;
  if (!gbl_chk_crkedge(&d)) {
    ColCrkRestartEdges(st, {"Crack edge data is not consistent.  Collect lines again or Quit.",
                            kFinishLine});
    return;
  }
  // Both corners are inner vertices of the line, and fewer than three edges have fewer than two of
  // those.
  if (d.n_crke < 3) {
    ColCrkRestartEdges(
        st, {"This crack edge line needs at least 3 edges. Collect lines again or Quit.",
             kFinishLine});
    return;
  }
  st->n_colpts = 0;
  // Three edges have exactly two inner vertices, so the corners are settled without a pick and
  // already stand in line order.
  if (d.n_crke == 3) {
    d.v_corners[0] = d.v_list[0];
    d.v_corners[1] = d.v_list[1];
    st->n_colpts = 2;
    CornersKnown(st);
  }
  ColCrkRedraw(st);
  ColCrkFrontButtons(st, FrontFileCallback);
  ArmFrontOrCorner(st);
}

// Takes one corner vertex. A miss, a repeated vertex or one off the crack edge line leaves the
// corners as they were, repeats the prompt for the same corner and arms this step again.
void IntContin2(TdgPickVector* pick, void* data) {
  ColCrkNclData* st = static_cast<ColCrkNclData*>(data);
  CrkNclDsc& d = st->crkdata;
  const char* still = st->n_colpts == 0 ? kThird : kFourth;
  Pick_pnt ray{pick->p0, pick->p1, pick->t0, pick->t1};
  VtxPnt hit{};
  if (!gbl_hit_vertex(ColCurrentLevel(), &ray, &hit) || !hit.vertex) {
    ColMessage("A vertex was not found at this location.  Try again or Quit");
    ColMessage(still);
    ColArmPick(IntContin2, st);
    return;
  }
  if (st->n_colpts == 1 && hit.vertex == d.v_corners[0]) {
    ColMessage("This vertex was already selected.  Try again or Quit");
    ColMessage(kFourth);
    ColArmPick(IntContin2, st);
    return;
  }
  // End of the inner vertices: six edges have five of them, in v_list[0] to v_list[4].
  Vertex** inner_end = d.v_list + (d.n_crke - 1);
  if (std::find(d.v_list, inner_end, hit.vertex) == inner_end) {
    ColMessage("This vertex was not along the crack edge line.  Try again or Quit");
    ColMessage(still);
    ColArmPick(IntContin2, st);
    return;
  }
  d.v_corners[st->n_colpts++] = hit.vertex;
  if (st->n_colpts == 2) {
    const auto at = [&](Vertex* v) { return std::find(d.v_list, inner_end, v) - d.v_list; };
    // The corners are stored in order along the line, whatever order they were picked in:
    // positions 3 and then 1 end up as 1 and 3.
    if (at(d.v_corners[1]) < at(d.v_corners[0])) std::swap(d.v_corners[0], d.v_corners[1]);
    CornersKnown(st);
  }
  ColCrkRedraw(st);
  ArmFrontOrCorner(st);
}

// Asks for the straight front to be restored when no curve fits, so the front stays available to
// accept.
void IntContinFront(TdgPickVector* pick, void* data) {
  ColCrkOpenFrontPick(static_cast<ColCrkNclData*>(data), pick,
                      {"No line was hit, Try again or Quit.",
                       "Indicate a point along the crack front line:",
                       "You can either select the line between tips, or",
                       "select a point on the normal to this line."},
                      true);
}

// Filled by position, so the entries must keep the member order of ColCrkKind. The closing null
// means that the key-in prompt has no second line.
const ColCrkKind kPartThru = {IntContin1,
                              IntContinFront,
                              Draw,
                              "This line was already selected.  Try again or Quit",
                              "An edge was not found at this location.  Try again or Quit",
                              "First hit a point on the normal line.  Then key in coordinates.",
                              nullptr};

void SetupFunc(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj) {
  *arg_data = ColCrkNew(col_contin, closure, &kPartThru, -1, true,
                        "First specify the lines that form the crack edge line");
}

}  // namespace

ColObjRec NclPartThruCrk =
    ColTemplate("Specify the non-symmetry part-thru surface crack edge line and crack front.",
                "Part-Thru Surface Crack Nucleation Collector", "", SetupFunc, ColCrkOpenContin,
                ColCrkDisarm, ColCrkDestroy, ColCrkEcho, ColCrkOffEcho);
