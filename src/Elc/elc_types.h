#pragma once
// Element type codes of the finite-element library. Every element of a
// mesh or a result record names its kind by one of these codes; the code
// indexes the tables below (and the element class table).

typedef int Mesh_type;

// Number of type codes: 0 ("NO_ELEMENT") to 19 ("T10").
constexpr int ELC_NUM_TYPES = 20;

// The most nodes an element handled by the library has ("B20"); records of
// result meshes hold at most this many nodes per element.
constexpr int ELC_MAX_ELEM_NODES = 20;

struct _etypeTable {
  const char* type;  // the type name, "NO_ELEMENT", "L2", "T3", ...
  int type_code;
};

struct _etypeNnodes {
  int type_code;
  int num_nodes;  // the number in the type name (0 for "NO_ELEMENT")
};

// Both tables have one row per type code, in code order.
extern const _etypeTable etype_table[ELC_NUM_TYPES];
extern const _etypeNnodes etype_nnodes[ELC_NUM_TYPES];
