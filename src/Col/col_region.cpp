// The region collector (TdRegion): the only region of the level at once,
// or one chosen by its id in the "REGION ID" dialog, or the region that
// holds a point given with the space-point collector.
#include "Col/col_picks.h"
#include "Col/col_work.h"
#include "Dgb/dgb_show.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_modchk.h"
#include "Gbl/gbl_newgeom.h"
#include "Gsw/gsw_hilite_ids.h"
#include "Utl/utl_mem.h"

#include <vector>

namespace {

// State of one run, made by SetupFunc and freed by Destroy. The id button, the point button and
// the point collector each end by filling reg_data and calling contin_func, so reg_data must be
// complete before that call.
struct ColRgData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  ColObj col_region;  // this instance
  RegData reg_data;
  void* segment;  // not used: the echo shows the region
  void* regid_button;
  void* regpt_button;
  ColObj parent_col;  // this instance, the parent of its point collectors
  RegData* result;    // what ContinFunc built
};

// Both ways of choosing take down both buttons first, so a second choice cannot start while a
// dialog or point collector is running. ContinFunc and Destroy call it again for the paths that
// skipped it.
void RemoveButtons(ColRgData* s) {
  ColCancelButton(&s->regid_button);
  ColCancelButton(&s->regpt_button);
}

void ColContin(void* value, void* data, ColObj point_collector);

void StartPoint(ColRgData* s, const char* prompt) {
  ColInterp(&TdPoint, s->parent_col, ColContin, s, prompt);
}

// Receives the point from TdPoint. A null value, a failed region check and a null region are
// treated alike: two messages, then a new point collector with a more explicit prompt, so the loop
// lasts until a region is found or the user quits.
void ColContin(void* value, void* data, ColObj) {
  auto* s = static_cast<ColRgData*>(data);
  const int level = ColCurrentLevel();
  Region* region = nullptr;
  if (value && gbl_chk_region(level, static_cast<GeoPoint*>(value), &region) && region) {
    s->reg_data = RegData{region, level};
    s->contin_func(s);
    return;
  }
  ColMessage("The external, free region cannot be selected.");
  ColMessage("Please specify another region or Quit ");
  StartPoint(s, "Select region other than external free region");
}

void RegionPointCallback(void* data) {
  auto* s = static_cast<ColRgData*>(data);
  RemoveButtons(s);
  StartPoint(s, nullptr);
}

void RegionIDCallback(void* data) {
  auto* s = static_cast<ColRgData*>(data);
  RemoveButtons(s);
  int n = 0;
  Region* only = nullptr;
  // The regions are counted again here rather than carried over from SetupFunc; with exactly one
  // region, its pointer comes back in the same call.
  gbl_chk_NumReg(&n, &only);
  s->reg_data.r_type = ColCurrentLevel();
  if (n < 1) {
    // Nothing but the free region: there is nothing to choose.
    ColMessage("Only the free region exists.");
    ColQuit(s->col_region);
    return;
  }
  if (n == 1) {
    s->reg_data.region = only;
    s->contin_func(s);
    return;
  }
  ColMessage("Multiple regions exist. Choose desired region.");
  std::vector<Region*> list(static_cast<size_t>(n), nullptr);
  gbl_chk_GetReg(n, list.data());
  DgbRegID rec{n, list.data(), 1};
  // Ids in the dialog count from 1 and the list from 0, so id 3 of 4 takes list[2]. A dialog that
  // fails or gives an id outside 1..n falls through to choosing by point.
  if (DgbRegShow(&rec) && rec.reg_id >= 1 && rec.reg_id <= n) {
    s->reg_data.region = list[static_cast<size_t>(rec.reg_id - 1)];
    s->contin_func(s);
    return;
  }
  s->reg_data.region = nullptr;
  StartPoint(s, nullptr);
}

void SetupFunc(ColContinFunc col_contin, ColClosure* closure, void** arg_data, ColObj instance) {
  auto* s = new ColRgData{col_contin, closure, instance, RegData{nullptr, 0}, nullptr,
                          nullptr,    nullptr, instance, nullptr};
  *arg_data = s;
  // The record is already stored in *arg_data here, so Destroy can free it even when the set-up is
  // refused below with status -1.
  int n = 0;
  Region* only = nullptr;
  gbl_chk_NumReg(&n, &only);
  if (n < 1) {
    ColMessage("Only the free region exists.");
    collector_status = -1;
    return;
  }
  if (n == 1) {
    // The region is stored before status 0 is set, so ContinFunc has a complete reg_data to hand
    // over.
    s->reg_data = RegData{only, ColCurrentLevel()};
    collector_status = 0;
    ColMessage("Only region in model automatically selected.");
  }
  ColSetupButton(-450, -150, " Pick Region ID ", RegionIDCallback, s, &s->regid_button);
  ColSetupButton(-450, -125, "Pick Region Point", RegionPointCallback, s, &s->regpt_button);
}

void ContinFunc(void* arg_data) {
  auto* s = static_cast<ColRgData*>(arg_data);
  RemoveButtons(s);
  ColHandOverCopy(s->client_contin, &s->result, s->reg_data, s->col_region);
}

// r_type holds the level the region was chosen at, which is why it goes in as the first argument.
void DrawRegion(void* argument) {
  auto* r = static_cast<RegData*>(argument);
  gsw_hilite_region(r->r_type, r->region);
}

void Echo(void* argument, void** echo_data) {
  if (argument) ColEchoShow(echo_data, DrawRegion, argument);
}

void OffEcho(void*, void** echo_data) { ColEchoOff(echo_data); }

void Destroy(void*, void* arg_data) {
  auto* s = static_cast<ColRgData*>(arg_data);
  if (!s) return;
  RemoveButtons(s);
  if (s->result) utl_free(s->result);
  delete s;
}

// Same teardown as Destroy. The result is 0 because this collector draws no segment of its own
// while choosing.
int Disarm(void* argument, void* arg_data) {
  Destroy(argument, arg_data);
  return 0;
}

}  // namespace

ColObjRec TdRegion = ColTemplate(
    "Indicate a region on the screen",
    "Region Collector",
    "The Region collector allows you to choose a region of the current model. \nThis "
    "collector currently utilizes the Arbitrary Point collector and then \nuses this point "
    "to find the region in which it lies.",
    SetupFunc, ContinFunc, Disarm, Destroy, Echo, OffEcho);
