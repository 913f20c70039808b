#pragma once
// The stored responses of an element's nodes, as the crack code and the
// plotting code read them.
#include "Att/mrp.h"

// Most nodes and values per node of one call.
constexpr int POS_MAX_ELEM_NODES = 20;
constexpr int POS_MAX_NODE_VALUES = 25;

// For each node of the element (its connectivity holds analysis node
// numbers): its first n_node_vals stored node responses, followed by its
// first n_elem_vals element responses at that node (zero when the element
// has none stored). *num_nodes gets the node count. 0 when a node has no
// stored response, the element has more than 20 nodes or the counts ask
// for more than 25 values; else 1.
int pos_GetElemNodeResp(elcElemInfo element, int* num_nodes,
                        double nodes[POS_MAX_ELEM_NODES][POS_MAX_NODE_VALUES], int n_node_vals,
                        int n_elem_vals);
