// Display updates of the displayable objects.
#include "Gsw/gsw_update.h"

#include "Utl/utl_echo.h"

namespace {
int updates = 0;
}  // namespace

void gsw_UpdateDisplayableObject(int object) {
  if (batch_run || object < 0 || object > 6) return;
  ++updates;
}

int gsw_UpdateCount() { return updates; }
