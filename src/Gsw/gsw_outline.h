#pragma once
// Outlines of the analysis model in a result window: element outlines at
// the undeformed or displaced node positions, spring connections, the
// mesh edges that lie on geometry edges, and filled displaced elements.
// The caller has a segment open on the context; each function draws all
// of its picture or, when a position or displacement is missing, nothing.
#include <cstdint>

#include "Gsw/gsw_tdgfwd.h"

// Outlines of the elements that pass the filter (DEFAULT_COLOR), then the
// springs: nodes of rivet option 3 joined to their partners in
// DEFMESH_COLOR, those of option 2 in HILITE_VECTOR.
void gsw_UndeformMesh(TdgContext* context, const uint32_t mp_chk[4], const uint32_t gp_chk[4],
                      const uint32_t ly_chk[4]);
// Outlines of the passing elements at p + factor * u (DEFMESH_COLOR).
void gsw_DeformMesh(TdgContext* context, const float* factor, const uint32_t mp_chk[4],
                    const uint32_t gp_chk[4], const uint32_t ly_chk[4]);
// Mesh edges whose geometry-level parent is an edge (DEFAULT_COLOR).
void gsw_UndeformBdryMesh(TdgContext* context);
// The same edges displaced (DEFMESH_COLOR); an edge with a vertex without
// a position or displacement is left out.
void gsw_DeformBdryMesh(TdgContext* context, const float* factor);
// Each passing element as one flat polygon at the displaced positions, in
// the current colour mode.
void gsw_DeformSolidMesh(TdgContext* context, const float* factor, const uint32_t mp_chk[4],
                         const uint32_t gp_chk[4], const uint32_t ly_chk[4]);
