// Collector prototypes of the pages.
#include "Col/col_picks.h"

#include <string>

#include "Uik/uikglobal.h"

// An interactive collector whose picking is not built: it says so and
// abandons the command.
void ColNotBuilt(ColObj col) {
  const std::string text = std::string(col->print_name) + ": picking is not built yet.";
  uikglobal.gbl_message(UIK_MSG_CAUTION, text.c_str());
  collector_status = -1;
}

ColObjRec HitCrkEdgeVt =
    ColWaiting("Crack Edge Vertex Collector", "Pick a crack front edge, then its tip.");
ColObjRec TdRegLine = ColWaiting("Crack Path Collector",
                                 "Pick a crack front edge, then the start and end of a path.");
ColObjRec NclShellCrk =
    ColWaiting("Shell Crack Collector", "Pick the edges of the crack, then its ends.");
ColObjRec NclPartThruCrk =
    ColWaiting("Part-Through Crack Collector", "Pick the crack-edge line and the front.");
ColObjRec NclPnySurfCrk =
    ColWaiting("Penny Crack Collector", "Pick the crack-edge line and the front.");
ColObjRec NclSurfLoopCrk =
    ColWaiting("Surface-Loop Crack Collector", "Pick the crack-edge line and the front.");
ColObjRec DynamicValueCol = [] {
  ColObjRec c{};
  c.type = DynamicValue;
  c.print_name = "Pop-up Choice";
  c.help_text = "The choice of the option's pop-up list.";
  return c;
}();
