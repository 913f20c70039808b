/*
 * Stores a pointer-relative position in the form and also moves a frame that already exists; with
 * the pointer on another screen XQueryPointer fails and the old position stays.
 */
#include "Ftg/ftg_place.h"

#include <X11/StringDefs.h>

#include "Utl/utl_echo.h"
#include "Xtk/RealEstMngr.h"

void FtgPlaceAtPointer(DgbForm* f) {
  if (batch_run || !toplevel || !XtIsRealized(toplevel)) return;
  Window root, child;
  int rx, ry, x, y;
  unsigned int mask;
  if (!XQueryPointer(XtDisplay(toplevel), XtWindow(toplevel), &root, &child, &rx, &ry, &x, &y,
                     &mask))
    return;
  f->x = x - 20;
  f->y = y - 20;
  if (f->frame) XtVaSetValues(f->frame, XtNx, (Position)f->x, XtNy, (Position)f->y, nullptr);
}

