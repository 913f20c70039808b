// The recording window class.
#include "support/rec_window.h"

#include <iterator>

namespace {

struct RecWindowObj {
  // The base record stays first because the address of an instance is read as this struct.
  OdcObjectRec core;
  kt::RecWindow* owner;
};

kt::RecWindow* owner(OdcObject h) {
  return reinterpret_cast<RecWindowObj*>(OdcObjectAddress(h))->owner;
}

kt::WinCall& log(OdcObject h, const char* sel) {
  // The reference handed back points into the calls vector and lasts until the next append, so a
  // method fills its entry before anything else is logged.
  owner(h)->calls.push_back({sel, {}, {}, {}});
  return owner(h)->calls.back();
}

const GeoPoint* pts(OdcArg a) { return OdcPtrResult<const GeoPoint>(a); }
float fl(OdcArg a) { return *OdcPtrResult<const float>(a); }

ODC_METHOD(rw_plain) {
  log(self, msg);
  return self;
}

ODC_METHOD(rw_int) {
  log(self, msg).ints.push_back(long(a1));
  return self;
}

ODC_METHOD(rw_open_seg) {
  // The log keeps the key as asked for, not the one given: a first call with -1 logs -1 and
  // returns 1, while an explicit 7 returns 7 and leaves next_key alone.
  long key = long(a1) == -1 ? owner(self)->next_key++ : long(a1);
  log(self, msg).ints = {long(a1)};
  return key;
}

ODC_METHOD(rw_color) {
  log(self, msg).floats = {fl(a1), fl(a2), fl(a3)};
  return self;
}

ODC_METHOD(rw_add_points) {
  kt::WinCall& c = log(self, msg);
  c.ints = {long(a1)};
  c.pts.assign(pts(a2), pts(a2) + a1);
  return self;
}

ODC_METHOD(rw_add_vectors) {
  kt::WinCall& c = log(self, msg);
  c.ints = {long(a1), long(a2)};
  // Here the second argument is the point count; the first is only logged.
  c.pts.assign(pts(a3), pts(a3) + a2);
  return self;
}

ODC_METHOD(rw_add_polygon) {
  kt::WinCall& c = log(self, msg);
  c.ints = {long(a1), long(a3)};
  c.pts.assign(pts(a2), pts(a2) + a1);
  return self;
}

ODC_METHOD(rw_reset_view) {
  kt::WinCall& c = log(self, msg);
  c.pts = {*pts(a1)};
  c.floats = {fl(a2), fl(a3)};
  return self;
}

ODC_METHOD(rw_char_size) {
  log(self, msg);
  *OdcPtrResult<float>(a1) = owner(self)->char_size;
  return self;
}

ODC_METHOD(rw_has_focus) {
  log(self, msg);
  return 1;
}

const OdcSelEntry rw_selectors[] = {
    {"openSeg", rw_open_seg},          {"closeSeg", rw_plain},
    {"onSeg", rw_int},                 {"offSeg", rw_int},
    {"freeSeg", rw_int},               {"startBatch", rw_plain},
    {"releaseBatch", rw_plain},        {"setVectorColor", rw_color},
    {"setPointFactor", rw_int},        {"defaultVectorColor", rw_plain},
    {"addPoints", rw_add_points},      {"addVectors", rw_add_vectors},
    {"addPolygon", rw_add_polygon},    {"resetView", rw_reset_view},
    {"characteristicSize", rw_char_size}, {"forceUpdate", rw_plain},
    {"hasFocus", rw_has_focus},        {"grabFocus", rw_plain},
};

OdcClassRec _RecWindowClassRec = {&_OdcObjectClassRec, &_OdcObjectClassRec, "RecWindow Factory",
                                  sizeof(OdcObjectRec), nullptr, 0, 0, 0, nullptr};
// The instance size must be that of RecWindowObj, or there would be no room for the owner pointer
// behind the base record.
OdcClassRec RecWindowClassRec = {&_RecWindowClassRec, &OdcObjectClassRec, "RecWindow",
                                 sizeof(RecWindowObj), rw_selectors,
                                 unsigned(std::size(rw_selectors)), 0, 0, nullptr};

}  // namespace

namespace kt {

RecWindow::RecWindow() {
  handle = static_cast<OdcObject>(OdcSendFactoryMsg(&RecWindowClassRec, "new"));
  // Each method in the table logs through this pointer, so it is set before the handle is used. It
  // holds the address of this RecWindow, which is why the struct cannot be copied.
  reinterpret_cast<RecWindowObj*>(OdcObjectAddress(handle))->owner = this;
}

// "free" has no entry in rw_selectors, so it is left to the superclass and adds nothing to calls.
RecWindow::~RecWindow() { OdcSendMsg(handle, "free"); }

std::vector<WinCall> RecWindow::of(const std::string& sel) const {
  std::vector<WinCall> out;
  for (const WinCall& c : calls)
    if (c.sel == sel) out.push_back(c);
  return out;
}

std::vector<std::string> RecWindow::selectors() const {
  std::vector<std::string> out;
  for (const WinCall& c : calls) out.push_back(c.sel);
  return out;
}

}  // namespace kt
