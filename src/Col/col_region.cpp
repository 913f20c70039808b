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

struct ColRgData {
  ColObj col_region;  // this instance
  RegData reg_data;
  TdgSegment segment;  // the echo
  void* regid_button;
  void* regpt_button;
  RegData* result;  // what ContinFunc built
};

ColRgData* State(ColObj col) { return static_cast<ColRgData*>(col->arg_data); }

void RemoveButtons(ColRgData* s) {
  ColCancelButton(&s->regid_button);
  ColCancelButton(&s->regpt_button);
}

void ColContin(void* value, void* data);

void StartPoint(ColRgData* s, const char* prompt) {
  ColInterp(&TdPoint, s->col_region, ColContin, s, prompt);
}

void ColContin(void* value, void* data) {
  auto* s = static_cast<ColRgData*>(data);
  const int level = ColCurrentLevel();
  Region* region = nullptr;
  if (value && gbl_chk_region(level, static_cast<GeoPoint*>(value), &region) && region) {
    s->reg_data = RegData{region, level};
    ColFinish(s->col_region);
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
    ColFinish(s->col_region);
    return;
  }
  ColMessage("Multiple regions exist. Choose desired region.");
  std::vector<Region*> list(static_cast<size_t>(n), nullptr);
  gbl_chk_GetReg(n, list.data());
  DgbRegID rec{n, list.data(), 1};
  if (DgbRegShow(&rec) && rec.reg_id >= 1 && rec.reg_id <= n) {
    s->reg_data.region = list[static_cast<size_t>(rec.reg_id - 1)];
    ColFinish(s->col_region);
    return;
  }
  s->reg_data.region = nullptr;
  StartPoint(s, nullptr);
}

void SetupFunc(ColObj col) {
  auto* s = new ColRgData{col, RegData{nullptr, 0}, nullptr, nullptr, nullptr, nullptr};
  col->arg_data = s;
  int n = 0;
  Region* only = nullptr;
  gbl_chk_NumReg(&n, &only);
  if (n < 1) {
    ColMessage("Only the free region exists.");
    collector_status = -1;
    return;
  }
  if (n == 1) {
    s->reg_data = RegData{only, ColCurrentLevel()};
    collector_status = 0;
    ColMessage("Only region in model automatically selected.");
  }
  ColSetupButton(-450, -150, " Pick Region ID ", RegionIDCallback, s, &s->regid_button);
  ColSetupButton(-450, -125, "Pick Region Point", RegionPointCallback, s, &s->regpt_button);
}

void DrawRegion(void* data) {
  auto* s = static_cast<ColRgData*>(data);
  gsw_hilite_region(s->reg_data.r_type, s->reg_data.region);
}

void ContinFunc(ColObj col) {
  auto* s = State(col);
  RemoveButtons(s);
  s->result = static_cast<RegData*>(utl_malloc(sizeof(RegData)));
  *s->result = s->reg_data;
  ColSegRebuild(&s->segment, DrawRegion, s);
  ColDeliver(col, s->result);
}

void Release(ColObj col) {
  auto* s = State(col);
  if (!s) return;
  RemoveButtons(s);
  ColSegRemove(&s->segment);
  utl_free(s->result);
  delete s;
  col->arg_data = nullptr;
}

int Disarm(ColObj col) {
  Release(col);
  return 0;
}

}  // namespace

ColObjRec TdRegion = [] {
  ColObjRec c{};
  c.type = Collectable;
  c.prompt_string = "Indicate a region on the screen";
  c.print_name = "Region Collector";
  c.help_text =
      "The Region collector allows you to choose a region of the current model. \nThis "
      "collector currently utilizes the Arbitrary Point collector and then \nuses this point "
      "to find the region in which it lies.";
  c.setup_func = SetupFunc;
  c.col_contin = ContinFunc;
  c.disarm = Disarm;
  c.destroy = Release;
  return c;
}();
