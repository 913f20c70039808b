#pragma once
// Walks of the topology for the model display.
#include "Gsw/gsw_tdgfwd.h"
#include "Red/red.h"
#include "Red/red_each.h"
#include "Sas/sas.h"

namespace gsw_local {

// The position of a vertex.
TdgVertex VertexXyz(Vertex* v);

// 1 when there is no model (the program state says so).
int NoModel();

// Draw the entity by the display function of its attribute block (nothing
// without a block or a function).
void DrawVertex(Vertex* v);
void DrawEdge(Edge* e);

}  // namespace gsw_local
