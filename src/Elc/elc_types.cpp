// The element type codes with their names and node counts.
#include "Elc/elc_types.h"

// Gives each element type code its name and its node count, in two constant tables where row i
// describes code i.
const _etypeTable etype_table[ELC_NUM_TYPES] = {
    {"NO_ELEMENT", 0}, {"L2", 1},   {"T3", 2},   {"Q4", 3},  {"T6", 4},
    {"Q8", 5},         {"T6F", 6},  {"Q8F", 7},  {"QT5", 8}, {"B8", 9},
    {"B20", 10},       {"B27", 11}, {"W6", 12},  {"W15", 13}, {"W18", 14},
    {"P5", 15},        {"P13", 16}, {"P14", 17}, {"T4", 18}, {"T10", 19},
};

// B27 lists 27 nodes, more than ELC_MAX_ELEM_NODES allows for.
const _etypeNnodes etype_nnodes[ELC_NUM_TYPES] = {
    {0, 0},   {1, 2},   {2, 3},   {3, 4},   {4, 6},   {5, 8},   {6, 6},
    {7, 8},   {8, 5},   {9, 8},   {10, 20}, {11, 27}, {12, 6},  {13, 15},
    {14, 18}, {15, 5},  {16, 13}, {17, 14}, {18, 4},  {19, 10},
};
