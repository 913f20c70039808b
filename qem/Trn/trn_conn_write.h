#pragma once
// The neutral mesh text of a translated deck: the header of element count,
// node count and largest node number, the elements in their written node
// orders and the nodes in reading order.
#include <string>
#include <vector>

#include "Trn/trn.h"

// Elements by shape code: 4 and 10 (ring order) as stored, 5, 6 and 8 with
// their bases reversed; each numbered by its num.
std::string trn_conn_text(const std::vector<ElemInfo>& elems, const std::vector<NodeInfo>& nodes, int max_node);
