#pragma once
// Hand-made analysis model tables for the queries that read only the
// tables: the module's node and element tables and element records point
// at the vectors of this object while it lives, and are emptied again when
// it goes (the query indexes with them).
#include <vector>

#include "Ait/Ait.h"

namespace kt {

struct AitFakeTables {
  std::vector<aitNodeMapping> nodes;     // entry 0 unused
  std::vector<aitElemMapping> elems;     // entry 0 unused
  std::vector<elcElemInfo> records;      // entry 0 unused
  std::vector<std::vector<int>> connec;  // per element
  std::vector<elcNodeInfo> node_info;    // entry 0 unused

  AitFakeTables();
  ~AitFakeTables();
  AitFakeTables(const AitFakeTables&) = delete;
  AitFakeTables& operator=(const AitFakeTables&) = delete;

  // Appends a node; returns its number.
  int add_node(void* top, Desc_type type, float eccent, int layer = 0, int num_layers = 1,
               int rivet_opt = 0, int rivet_node = 0);
  // Appends an element record with that connectivity (table entry of
  // type FACE on no face); returns its number.
  int add_elem(const std::vector<int>& nodes_of_elem, int layer = 0, Face* face = nullptr);
  // Points the module's tables at the vectors (after every add).
  void install();
};

}  // namespace kt
