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

ColObjRec TdMapNLines = ColWaiting("Line Collector", "Draw lines on the modeling window.");
ColObjRec TdMapPoint = ColWaiting("Surface Point Collector", "Pick a point on a surface.");
ColObjRec HitEdge = ColWaiting("Edge Collector", "Pick an edge.");
ColObjRec TdMapLine = ColWaiting("Surface Line Collector", "Pick two points on one face.");
ColObjRec MapNPts = ColWaiting("Surface Points Collector", "Pick a face, then points on it.");
ColObjRec CreateEdge = ColWaiting("Edge Path Collector", "Pick the points of the new edge.");
ColObjRec CreateFace = ColWaiting("Edge Loop Collector", "Pick the edges of the new face.");
ColObjRec IntrFcFromBdy =
    ColWaiting("Face Boundary Collector", "Pick the vertices that bound the new face.");
ColObjRec DynamicValueCol = [] {
  ColObjRec c{};
  c.type = DynamicValue;
  c.print_name = "Pop-up Choice";
  c.help_text = "The choice of the option's pop-up list.";
  return c;
}();
