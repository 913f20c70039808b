// Collector prototypes of the pages.
#include "Col/col_picks.h"


ColObjRec DynamicValueCol = [] {
  ColObjRec c{};
  c.type = DynamicValue;
  c.print_name = "Pop-up Choice";
  c.help_text = "The choice of the option's pop-up list.";
  return c;
}();
