#pragma once
// Properties of the analysis model: material and geometric property
// numbers and values of elements, layers and eccentricities, and the
// springs that join shell layers (rivets on a rivet pattern, adhesive whose
// force scales with the area a node stands for). Property numbers returned
// are 1-based positions (slots) in the global tables unless stated.
// Statuses: 1 success, 3 not applicable, 8 bad node, 9 bad element, 11
// material slot out of range.
#include "Red/red.h"
#include "Utl/lst.h"

// Material and geometric properties
AitStatus AitGetNumMatPropEntries(int* num_materials);
AitStatus AitGetNumGeomPropEntries(int* num_entries);
AitStatus AitGetMatPropNum(int ait_elem_num, int* ait_mat_number);
AitStatus AitGetGeomPropNum(int ait_elem_num, int* ait_gp_number);
AitStatus AitGetGeomProps(int ait_elem_num, float* thickness, float* eccent, int* ait_mat_num,
                          int* connect_option, int* geo_type);
AitStatus AitGetMatProps(int ait_mat_number, float* e_mod, float* nu, float* ro);
// psn_mat: a list of aitPsnMat entries, cleared first.
AitStatus AitGetNumPSNMatPropEntries(lstHandle psn_mat, int* num_psn_materials);
AitStatus AitGetZamRegMatProp(int domain, int* ait_mat_number);
AitStatus AitGetZamMatPropNum(int ait_elem_num, int* ait_mat_number);

// Layers and eccentricity (no range checks)
int AitElemLayer(int ait_elem_num);
int AitNodeLayer(int ait_node_num);
int AitGetNdNumLayers(int ait_node_num);
int AitElemEccentOpt(int ait_elem_num);
int AitNodeRivetOpt(int ait_node_num);
AitStatus AitGetSpringConnNode(int ait_node_num, int* ait_nd_spring);
int AitElemConnOpt(int ait_elem_num);
int AitElemRelativeEccent(int ait_elem_num, float* rel_eccent);
// 1 with the element of the same mesh face on that layer, else 0.
int AitGetChildElemOnLayer(int ait_elem_num, int layer, int* child_elem);
// 1 with the node of the same mesh entity on that layer, else 0.
int AitGetChildNodeOnLayer(int ait_node_num, int layer, int* child_node);
void AitGetFaceRivetLoc(Face* face, int given_layer, int num_pts, Ait3DVect* pts);

// Rivets, adhesive and springs
AitStatus AitGetNumSpringElements(int* num_spring_elements);
AitStatus AitGetNumAdhElements(int* num_adh_elements);
AitStatus AitGetNumLeastSquare(int* num_least_square);
AitStatus AitGetRivetPropNum(int ait_node_num, int* ait_rivet_number);
AitStatus AitGetAdhPropNum(int ait_node_num, int* ait_adh_number);
AitStatus AitGetSpringElemType(int spring_num, int* spring_elem_type);
AitStatus AitGetRGScale(int spring_num, float* rg_scale);
AitStatus AitGetSpringSpdNum(int spring_num, int* spd_num);
AitStatus AitGetSpringType(int spring_num, int comp, int* type);
// The arrays hold 12 values.
AitStatus AitGetSpdProps(int spd_num, int* num_spd_vals, float* spd_stress, float* spd_strain);
AitStatus AitGetAdhProps(int nd, int spd_num, int* num_spd_vals, float* spd_stress,
                         float* spd_strain);
AitStatus AitGetAdhEffArea(int ait_node_num, float* eff_area);
// nd_rivet_pat has room for every corner about the node (4 per element;
// 3 per element for the least-squares form).
AitStatus AitGetRivetPatternNds(int ait_node_num, int* nd_rivet_pat, int* num_rv_pat);
AitStatus AitGetRivetPatternLeastSQNds(int ait_node_num, int* nd_rivet_pat, int* num_rv_pat);
void AitGetTotalRivetPatternNds(int* tot_rivet_pat_nds);
// 1 with a third node that fixes the orientation of the spring from
// ait_node_num to ait_node_spring, else 0.
int AitGetRefNodeNum(int ait_node_num, int ait_node_spring, int* ait_nd_ref);
