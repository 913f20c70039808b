#pragma once
// The stored responses of an element's nodes, the value record of one
// element node and the value record at a point of the current result
// mesh. Records hold up to 25 floats with a parallel array of response
// codes laid out per analysis type (resp_codes.h). Queries answer 1 on
// success and 0 on failure (an invalid analysis model, a type without a
// row, a point outside the mesh, missing responses); they print nothing.
#include "Att/mrp.h"
#include "Pos/resp_codes.h"

struct face_desc;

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

// The record of node nd of element el (el_nd its position in the element)
// for the current analysis type; the variants for one type each. Slots
// past the type's record are 0 with code -1.
int pos_ExtractElemNdVal(int el, int nd, int el_nd, float* val, int* codes);
int pos_ExtractBEMElemNdVal(int el, int nd, int el_nd, float* val, int* codes);
int pos_ExtractFEMElemNdVal(int el, int nd, int el_nd, float* val, int* codes);
int pos_ExtractSTAGSElemNdVal(int el, int nd, int el_nd, float* val, int* codes);
int pos_ExtractABAQUSElemNdVal(int el, int nd, int el_nd, float* val, int* codes);

// The record interpolated at point pt: boundary-element and finite-element
// results read the side 1 element of a crack face (side 2 with crk_flag
// 2); shell results read the element of the given layer on the found
// element's face (none: the record's values 0, answer 0). The BEM record
// ends with the query point in slots 22-24. face is not used.
int pos_InterpPtVal(int layer, const float pt[3], struct face_desc* face, float* val, int* codes,
                    int crk_flag);
int pos_InterpBEMPtVal(const float pt[3], struct face_desc* face, float* val, int* codes,
                       int crk_flag);
int pos_InterpFEMPtVal(const float pt[3], struct face_desc* face, float* val, int* codes,
                       int crk_flag);
int pos_InterpSTAGSPtVal(int layer, const float pt[3], float* val, int* codes);
int pos_InterpABAQUSPtVal(int layer, const float pt[3], float* val, int* codes);

// Point values read a found element's values through the places kept with
// the result mesh's search index (on, 1, the default) or locate them anew
// on every read (0); the same numbers either way. Returns the setting it
// replaces.
int pos_SetInterpValueBlock(int on);
