// The growth-settings dialog as a scripted answer: it shows nothing and
// answers what a caller set, or accepts the record as shown.
#include "Dgb/dgb_autoprop.h"

namespace {

struct Answer {
  bool set = false;
  int accept = 0;
  bool has_values = false;
  DgbAutoProp values;
};

Answer& answer() {
  static Answer a;
  return a;
}

int shown = 0;

}  // namespace

int DgbBlockingAutoProp(DgbAutoProp* rec) {
  ++shown;
  Answer& a = answer();
  if (!a.set) return 1;
  a.set = false;
  if (!a.accept) return 0;
  if (a.has_values) *rec = a.values;
  return 1;
}

void DgbSetAutoPropAnswer(int accept, const DgbAutoProp* values) {
  Answer& a = answer();
  a.set = true;
  a.accept = accept;
  a.has_values = values != nullptr;
  if (values) a.values = *values;
}

int DgbAutoPropCount() { return shown; }
