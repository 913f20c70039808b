// Module state of the tetrahedral mesher.
#include "Msh3D/msh3d.h"

namespace msh3d {

int int_octree = 0;
double ref_factor = 0.0;
double tol_factor = 0.0;
double tol_inters = 0.0;
// At 0, Msh3DCheckValid also requires Msh3DTmp9 to pass.
int vomex_version = 1;
int int_offset = 0;
Msh3DBdryNodeList node_list = nullptr;
int node_alloc = 0;
int nbdrynode = 0;
int nintnode = 0;
Msh3DBdryStack bdry_stack = nullptr;
int bdry_count = 0;
Msh3DPolyFaceList poly_stack = nullptr;
Msh3DOctTree root = nullptr;
double gmin[3] = {0, 0, 0};
double gmax[3] = {0, 0, 0};

Msh3DBdryFace bdry_tail = nullptr, bdry_cursor = nullptr, bdry_use1 = nullptr,
              bdry_use2 = nullptr, bdry_last = nullptr, bdry_try = nullptr;
int push_version = 0;
Msh3DPolyFace poly_tail = nullptr, poly_cursor = nullptr;
// Indexed by face identifier, from 0 to below adtreesize; an entry can be null, which the validity
// test counts as clear.
Msh3DBdryFace* adtreehash = nullptr;
int adtreesize = 0;
int adtreeindx = 0;
int num_elem_alloced = 0;

}  // namespace msh3d
