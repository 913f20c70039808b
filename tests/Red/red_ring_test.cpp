// The list of a ring walked from both ends equals the list walked forwards,
// for rings of every parity and the rings left after members are taken out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Red/red_ring.h"

namespace {

struct Node {
  int id = 0;
  Node* next = nullptr;
  Node* last = nullptr;
};

std::vector<int> ids(const std::vector<Node*>& list) {
  std::vector<int> out;
  for (Node* n : list) out.push_back(n->id);
  return out;
}

void expect_same_both_ways(Node* head, const char* what) {
  EXPECT_EQ(ids(red_ring_list(head, &Node::next, &Node::last)),
            ids(red_ring_list(head, &Node::next)))
      << what;
}

TEST(RedRing, BothEndsWalkListsAsForwardWalk) {
  for (int size : {0, 1, 2, 3, 4, 5, 8, 9, 1001}) {
    std::vector<Node> nodes(static_cast<size_t>(size));
    Node* head = nullptr;
    // Pushed in front, so the list runs from the last pushed to the first.
    for (int i = 0; i < size; ++i) {
      nodes[static_cast<size_t>(i)].id = i + 1;
      red_ring_push(head, &nodes[static_cast<size_t>(i)], &Node::next, &Node::last);
    }
    const std::string what = "ring of " + std::to_string(size);
    expect_same_both_ways(head, what.c_str());
    std::vector<Node*> listed = red_ring_list(head, &Node::next, &Node::last);
    ASSERT_EQ(listed.size(), static_cast<size_t>(size));
    if (size > 0) {
      EXPECT_EQ(listed.front()->id, size) << what;
    }
    // Take out every third member, the head first: the walk follows the
    // relinked ring.
    for (int i = size - 1; i >= 0; i -= 3) {
      red_ring_unlink(head, &nodes[static_cast<size_t>(i)], &Node::next, &Node::last);
      expect_same_both_ways(head, (what + " less one").c_str());
    }
  }
}

}  // namespace
