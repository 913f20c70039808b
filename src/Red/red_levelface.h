#pragma once
// The per-level state of a face being made on several levels at once, and
// the steps that give the made entities their level blocks, links and
// regions. Shared by the exterior and interior face operators.
#include <vector>

#include "Red/red_geom.h"

// One level's share of a face made through the levels.
struct Red_levelface {
  std::vector<Map_pnt> c;
  std::vector<Edge*> e;
  std::vector<int> fe;
  std::vector<Vertex*> v;
  std::vector<int> fv;
  Region* r = nullptr;
  Face* f = nullptr;
  Region* newr = nullptr;
  Shell* constsh = nullptr;
  Shell* news = nullptr;
};

// The corners' face parameters, the construction point and (when normal is
// not null) the normal there of a face of the given type (PLAN_FACE,
// BSPL_FACE, BZIE_FACE). The corner functions' status; 0 for another type.
int red_lvf_corners(Geo_type type, Tplgy_pts* vts, Intrp_pts* pts, Map_pnt* corners,
                    GeoPoint* cp, GeoPoint* normal);
// Blocks and links of the face, and of the edges and vertices made for it
// (found flags of the MSH level), on levels L[top] .. L[4] (top 0: GEO, 1:
// SDM). The top face takes the surface (type, pts, vts), the lower faces a
// copy. At SDM the top face, edges and vertices get geo_region as their
// parent region.
void red_lvf_blocks(Red_levelface* L, int top, int n, Geo_type type, Intrp_pts* pts,
                    Tplgy_pts* vts, Region* geo_region);
// When every level from top down made a new region: their blocks and
// links (at SDM the new region's parent is geo_region), the enclosed shells
// moved, the boxes of the old and new regions from the top level. 1 when
// new regions were made.
int red_lvf_regions(Red_levelface* L, int top, Region* geo_region);
