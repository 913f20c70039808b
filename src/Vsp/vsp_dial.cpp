#include "Vsp/vsp_dial.h"

namespace {

float mag_fac = 0.1f;

}  // namespace

void DialSetMagFac(float* new_mag_fac) {
  if (new_mag_fac) mag_fac = *new_mag_fac;
}

float DialGetMagFac() { return mag_fac; }

// No dial exists yet (it is made when a drawing area binds its graphics
// context), so there is nothing to change.
void MouseViewControl(Widget, XtPointer, XtPointer) {}
void MouseCutPlaneControl(Widget, XtPointer, XtPointer) {}
