// The analysis model tables: build, numbering, crack records, initial
// values and reset.
#include "Ait/ait_tables.h"

#include <cstdlib>

#include "Utl/utl_mem.h"

aitNodeMapping* node_table = nullptr;
aitElemMapping* elem_table = nullptr;
int ait_num_nodes = 0;
int ait_num_elements = 0;
int interp_order = 0;
int global_conn_opt = 0;
int num_tris = 0, num_quads = 0;
int num_bricks = 0, num_wedges = 0, num_pyrs = 0, num_tets = 0;
elcHandle* aitElc = nullptr;
elcNodeInfo* ait_nodes = nullptr;
elcElemInfo* ait_elems = nullptr;
elcNodeResp* ait_node_resp = nullptr;
int* ait_node_resp_code = nullptr;
int ait_num_node_resp = 0;
elcElemResp* ait_elem_resp = nullptr;
int* ait_elem_resp_code = nullptr;
int ait_num_elem_resp = 0;
aitCrkElemHandle aitCrkElem = {0, nullptr};
elcHandle* initial_values = nullptr;
int initial_values_exist = 0;
int prev_mode = 0;

AitMeshModelGuard::AitMeshModelGuard() {
  redPushModel();
  red_setmodel(MSH_MODEL);
}

AitMeshModelGuard::~AitMeshModelGuard() { redPopModel(); }

void ait_Reset() {}
