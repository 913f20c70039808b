#pragma once
// Helpers shared by the 3D fracture page's command files.
#include <cstdint>
#include <vector>

#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_state.h"
#include "Odcp/odc.h"
#include "Red/red.h"

namespace gbl_crk {

inline OdcArg arg(const void* p) { return reinterpret_cast<OdcArg>(p); }
inline int state(int msg, std::intptr_t a1 = 0) { return gbl_kalvcurr(msg, a1, 0); }

// 1 when the edge is a crack-front edge.
bool front_edge(Edge* e);
// 1 when the record names a crack and a crack-front edge.
bool front_record(const CrkObjEdgeDsc* r);
// The cracks of the crack table in slot order whose type lies in
// [lo, hi] (shell cracks, type 0, never answer front queries).
std::vector<OdcObject> cracks(int lo, int hi);
int num_fronts(OdcObject crk);
// The front of an edge (-1 when the edge is on no front of the crack).
int front_of(OdcObject crk, Edge* e);
// Shows the lines in an acknowledge box, or with the buttons; the index of
// the button pressed.
int message_box(const char* const* lines, const char* const* buttons = nullptr);
// Rebuilds (segment closed) or updates (open) the GEO view and the crack
// features, clears the default segment and checks the model's faces.
void refresh_after_growth();
// Makes the end of the front joined by an edge to one of old_tips (tried
// in order) the front's tip; false when none is.
bool keep_tip(OdcObject crk, int front, const std::vector<Vertex*>& old_tips);

}  // namespace gbl_crk
