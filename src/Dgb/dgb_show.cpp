// The face and region stepping dialogs.
#include "Dgb/dgb_show.h"

#include "Dgb/dgb_step.h"
#include "Gsw/gsw_hilite_ids.h"

namespace {

// Hands a face or region list to one shared stepping dialog, with a callback that casts the entry
// back to its type and highlights it. Regions also need a level, asked for at each highlight.
int geo_level() { return 0; }
int (*level_source)() = geo_level;

void hilite_face(void* e) { gsw_hilite_faceid((Face*)e); }
void hilite_region(void* e) { gsw_hilite_region(level_source(), (Region*)e); }

}  // namespace

int DgbFaceShow(DgbFaceID* rec) {
  return dgb_step_run(DGB_STEP_FACES, rec->num_face, (void* const*)rec->faces, &rec->face_id,
                      hilite_face);
}

int DgbRegShow(DgbRegID* rec) {
  return dgb_step_run(DGB_STEP_REGIONS, rec->num_reg, (void* const*)rec->regions, &rec->reg_id,
                      hilite_region);
}

// Null restores the default level 0.
void DgbSetHierarchyLevelSource(int (*level)()) { level_source = level ? level : geo_level; }
