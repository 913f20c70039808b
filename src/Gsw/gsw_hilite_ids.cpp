/*
 * Draws the edges of one chosen face or region in its own colour and remembers the choice. The
 * record is made before the drawing tests, so the query functions answer with the last entity
 * given even if it was not drawn.
 */
#include "Gsw/gsw_hilite_ids.h"

#include "Gsw/gsw_color.h"
#include "Gsw/gsw_hilite_local.h"
#include "Gsw/gsw_prim.h"
#include "Gsw/gsw_seg.h"
#include "Gsw/gsw_walk.h"
#include "Red/red_ops.h"
#include "Utl/utl_echo.h"

namespace {
Face* face_shown = nullptr;
Region* region_shown = nullptr;
int region_level = 0;
}  // namespace

void gsw_hilite_faceid(Face* face) {
  face_shown = face;
  if (!face || batch_run || !ctx) return;
  gsw_set_colormode(DEFMESH_COLOR);
  gsw_open_vecbuff(ctx);
  gsw_hilite_local::FaceEdges(face);
  gsw_close_vecbuff();
}

void gsw_hilite_region(int level, Region* region) {
  region_shown = region;
  region_level = level;
  // Levels outside 0 to 4 are recorded but not drawn, which keeps the model number below in range.
  if (!region || batch_run || !ctx || level < 0 || level > 4) return;
  // The model must be switched before the walk, so that red_each visits the edges of the requested
  // level.
  red_setmodel(static_cast<M_sub_type>(GEO_MODEL + level));
  gsw_set_colormode(HILITE_REGION);
  gsw_open_vecbuff(ctx);
  red_each<Edge>(EDGE, [region](Edge* e) {
    Edgeuse* eu = nullptr;
    Loopuse* lu = nullptr;
    Faceuse* fu = nullptr;
    Shell* s = nullptr;
    if (red_i_er(e, region, &eu, &lu, &fu, &s) == 1) gsw_local::DrawEdge(e);
  });
  gsw_close_vecbuff();
}

Face* gsw_hilite_faceid_current() { return face_shown; }
Region* gsw_hilite_region_current() { return region_shown; }
int gsw_hilite_region_level() { return region_level; }
