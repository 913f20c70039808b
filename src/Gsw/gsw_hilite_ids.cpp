#include "Gsw/gsw_hilite_ids.h"

namespace {
Face* face_shown = nullptr;
Region* region_shown = nullptr;
int region_level = 0;
}  // namespace

void gsw_hilite_faceid(Face* face) { face_shown = face; }

void gsw_hilite_region(Region* region, int level) {
  region_shown = region;
  region_level = level;
}

Face* gsw_hilite_faceid_current() { return face_shown; }
Region* gsw_hilite_region_current() { return region_shown; }
int gsw_hilite_region_level() { return region_level; }
