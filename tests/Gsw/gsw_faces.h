#pragma once
// A plane face made by hand from topology records: an outer loop and any
// number of holes, each a polygon of points, with its own vertex
// attribute blocks and the plane display function in its face block. Only
// the links the face and loop walks follow are made.
#include <deque>
#include <vector>

#include "Red/red.h"
#include "Sas/sas.h"

namespace gt {

class HandFace {
public:
  // loops[0] the outer loop, the rest holes; orient the face-use's
  // orientation (SAME walks the loops forwards, OPPOSITE backwards).
  explicit HandFace(const std::vector<std::vector<GeoPoint>>& loops, Orient orient = SAME);
  HandFace(const HandFace&) = delete;
  HandFace& operator=(const HandFace&) = delete;
  Face* face() { return &f_; }
  // The edges of every loop, for drawing them.
  const std::vector<Edge*>& edges() const { return edge_list_; }

private:
  Face f_{};
  Faceuse fu_{};
  F_attrib fa_{};
  std::deque<Loop> loops_;
  std::deque<Loopuse> lus_;
  std::deque<Edgeuse> eus_;
  std::deque<Edgeuse> mates_;
  std::deque<Vertexuse> vus_;
  std::deque<Vertex> vs_;
  std::deque<V_attrib> vas_;
  std::deque<Edge> es_;
  std::vector<Edge*> edge_list_;
};

}  // namespace gt
