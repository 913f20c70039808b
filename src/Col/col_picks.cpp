// Collector prototypes of the analysis and results pages.
#include "Col/col_picks.h"

#include <string>

#include "Uik/uikglobal.h"

namespace {

// An interactive collector whose picking is not built: it says so and
// abandons the command.
void not_built(ColObj col) {
  const std::string text = std::string(col->print_name) + ": picking is not built yet.";
  uikglobal.gbl_message(UIK_MSG_CAUTION, text.c_str());
  collector_status = -1;
}

constexpr ColObjRec interactive(const char* print_name, const char* help) {
  ColObjRec c{};
  c.type = Collectable;
  c.print_name = print_name;
  c.help_text = help;
  c.setup_func = not_built;
  return c;
}

}  // namespace

ColObjRec HitNVertex = interactive("Vertex Collector", "Pick vertices, then finish.");
ColObjRec HitNFaces = interactive("Face Collector", "Pick faces, then finish.");
ColObjRec Keypad = interactive("Keypad", "Type a value.");
ColObjRec TdMapNLines = interactive("Line Collector", "Draw lines on the modeling window.");
ColObjRec TdMapPoint = interactive("Surface Point Collector", "Pick a point on a surface.");
ColObjRec Hit1MshVertex = interactive("Mesh Vertex Collector", "Pick a mesh vertex.");
ColObjRec Hit2MshVertex = interactive("Second Mesh Vertex Collector", "Pick a mesh vertex.");
ColObjRec HitMshFaceVertex =
    interactive("Mesh Face Vertex Collector", "Pick a mesh face, then one of its vertices.");
ColObjRec DynamicValueCol = [] {
  ColObjRec c{};
  c.type = DynamicValue;
  c.print_name = "Pop-up Choice";
  c.help_text = "The choice of the option's pop-up list.";
  return c;
}();
