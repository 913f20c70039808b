// The modelling window's menus.
#include "Ugn/ugn.h"
#include "Utl/utl_echo.h"

// The "Model" and "Display" pull-downs come with the graphics window's menu
// bar; until then the window has no menus of its own.
void MakeModelingWindowMenus(Widget) {
  if (batch_run) return;
}
