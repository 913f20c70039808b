#pragma once
// What the load pages share between their source files: the active
// entries, the search for the boundary condition that uses a coordinate
// system, BC set or response set, and the refusal naming it.
#include <string>

namespace gbl_sim_local {

extern int cur_model_bcnum;
extern int cur_face_bcnum;
extern int cur_edge_bcnum;
extern int cur_vert_bcnum;
extern int cur_bc_set_num;
extern int cur_cs_num;
extern int cur_mrp_num;

// The layer field a user search compares.
enum BcField { BC_CS_NUM, BC_SET_ID, BC_MRP_NUM };
// The name of the first boundary condition one of whose layers has the
// field equal to value: model, face, edge and vertex tables in this order
// (those that carry the field), entries by position, layers in order;
// empty when none.
std::string bc_user(BcField field, int value);
// The two-line refusal "<what> used in <name>", "cannot delete selected
// entry".
void refuse_used(const char* what, const std::string& name);

}  // namespace gbl_sim_local
