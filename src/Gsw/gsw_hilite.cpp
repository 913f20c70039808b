#include "Gsw/gsw_hilite.h"

#include <vector>

namespace {
std::vector<float> last_pts;
int last_count = 0;
std::vector<Edge*> last_edges;
}  // namespace

void gsw_hilite_edges(int count, Edge** edges) {
  last_edges.assign(edges, edges + (count > 0 && edges ? count : 0));
}

int gsw_hilite_edges_count() { return static_cast<int>(last_edges.size()); }
Edge* const* gsw_hilite_edges_last() { return last_edges.data(); }

void gsw_hilite_pts(int count, const float* pts) {
  last_count = count > 0 && pts ? count : 0;
  last_pts.assign(pts, pts + 3 * last_count);
}

int gsw_hilite_pts_count() { return last_count; }
const float* gsw_hilite_pts_last() { return last_pts.data(); }
