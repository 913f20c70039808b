// The penny-shaped surface crack collector NclPnySurfCrk: a crack-edge line
// of four edges or more and a circular crack front offered at once.
#include <cmath>

#include "Col/col_crack.h"
#include "Col/col_picks.h"
#include "Gbl/gbl_chk.h"
#include "Uik/uikglobal.h"

namespace {

// Two kinds of pick are offered because IntContinFront serves both: a point on the normal line, or
// one on the proposed front.
void NormalPrompts() {
  ColMessage("Indicate a point along the normal to surface, or");
  ColMessage("point on the proposed crack front to accept it.");
}

void Draw(ColCrkNclData* st) {
  ColCrkEdges(st->crkdata);
  ColCrkTipMarkers(st->crkdata);
  if (st->has_norm) ColCrkLine(st->norm_line[0], st->norm_line[1], COL_CRK_RED);
  // n counts the segments of the front, so the polyline has n + 1 points. While there is no front,
  // points is null and nothing is drawn for it.
  if (st->frntpts.points) ColCrkPolyline(st->frntpts.n + 1, st->frntpts.points, COL_CRK_RED);
}

// The suggested front point: on the normal line, as far from its start as
// v_end is; the circular fronts' tolerance follows from that distance.
GeoPoint SuggestFrontPoint(ColCrkNclData* st) {
  const GeoPoint start = st->norm_line[0], end = ColCrkXyz(st->crkdata.v_end);
  const float d = GeoDist(&start, &end);
  // This sets a global, so SuggestFrontPoint has to run before ColCrkCircFront. With v_end 100
  // away from the start, d is 100, the tolerance becomes 2 and the suggested point lies 100 along
  // the normal.
  col_crk_toler = d / 50.0f;
  GeoPoint u{st->norm_line[1].x - start.x, st->norm_line[1].y - start.y,
             st->norm_line[1].z - start.z};
  const float l = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
  // A normal of zero length skips the division and leaves u at zero, so the start point itself is
  // returned.
  if (l > 0.0f) u = GeoPoint{u.x / l, u.y / l, u.z / l};
  return GeoPoint{start.x + d * u.x, start.y + d * u.y, start.z + d * u.z};
}

void IntContinFront(TdgPickVector* pick, void* data);

void FrontFileCallback(void* data) {
  ColCrkNclData* st = static_cast<ColCrkNclData*>(data);
  // Once a result exists, the file button does nothing.
  if (!st->result) ColCrkOpenFrontFile(st);
}

void IntContin1(void* data) {
  ColCrkNclData* st = static_cast<ColCrkNclData*>(data);
  ColDisarmPickOf(st);
  CrkNclDsc& d = st->crkdata;
  // With three edges or fewer the pick returns to edge collection. The finish button is still up,
  // because it is cancelled after this test.
  if (d.n_crke <= 3) {
    ColMessage("Need at least 4 edges.");
    ColArmPick(ColCrkEdgeStep, st);
    return;
  }
  ColCancelButton(&st->finish_data);
  if (!gbl_chk_crkedge(&d)) {
    ColCrkRestartEdges(st, {"Crack edge data is not consistent.",
                            "Collect crack edge lines again or Quit.",
                            "Hit FINISH when all the crack edges are collected."});
    return;
  }
  // The normal line must be set first, since SuggestFrontPoint measures from its start and along
  // its direction.
  ColCrkNormLine(st, true);
  const GeoPoint suggested = SuggestFrontPoint(st);
  // If the circular front fails, a straight one from v_begin to v_end is proposed, so the user
  // still has something to accept.
  if (!ColCrkCircFront(st, suggested))
    ColCrkStraightFront(st, ColCrkXyz(d.v_begin), ColCrkXyz(d.v_end));
  ColSegRemove(&st->segment);
  ColCrkRedraw(st);
  ColCrkFrontButtons(st, FrontFileCallback);
  NormalPrompts();
  ColArmPick(IntContinFront, st);
}

void IntContinFront(TdgPickVector* pick, void* data) {
  ColCrkOpenFrontPick(static_cast<ColCrkNclData*>(data), pick,
                      {"Neither the normal to surface nor the proposed ",
                       "crack front was hit, Try again or Quit.",
                       "Indicate a point along the normal to surface, or",
                       "point on the proposed crack front to accept it."},
                      false);
}

// ColCrkNew receives this table, which supplies the steps, drawing and messages particular to this
// collector.
const ColCrkKind kPenny = {IntContin1,
                           IntContinFront,
                           Draw,
                           "This line was already selected.  Try again or Quit",
                           "An edge  was not found at this location.  Try again or Quit",
                           "First hit a point on the normal line.  Then key in coordinates",
                           nullptr};

void SetupFunc(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj) {
  *arg_data = ColCrkNew(col_contin, closure, &kPenny, -1, false,
                        "First specify the lines that form the crack edge line.");
}

}  // namespace

ColObjRec NclPnySurfCrk =
    ColTemplate("Specify the non-symmetry penny shape surface crack edge line and crack front.",
                "Penny Surface Crack Nucleation Collector", "", SetupFunc, ColCrkOpenContin,
                ColCrkDisarm, ColCrkDestroy, ColCrkEcho, ColCrkOffEcho);
