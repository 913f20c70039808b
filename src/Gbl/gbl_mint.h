#pragma once
// Stress intensity factors along a crack front from FE results by the
// M-integral. Around every edge of the front the FE mesh holds a fan of
// eight 15-node wedges (type 13), each with one vertical edge on the
// front, and outside them eight 20-node bricks (type 10), one on the
// outer face of each wedge. The nodes of the two rings on both sides of a
// front node fill the 197-slot node template of the M-integral kernels
// (CrkObj/MIntegral.h): corner planes of 53 slots (the front node, then per
// ray k = 0..8 its four outer nodes, each ray below 8 followed by the two
// hoop mid-side nodes) and middle planes of 19 (the front edge's middle
// node, then per ray its two outer nodes along the front). Ray 0 lies on
// the crack's first side.
#include <functional>
#include <vector>

#include "Odcp/odc.h"

struct edge_desc;

// K_I, K_II, K_III of one front node.
struct FemSifRec {
  float K1, K2, K3;
};

// Constants handed to the kernel: the orthotropic set for MIntegral, or
// E1 and nu12 for IsoMIntegral when iso_kernel is 1.
struct FemMintMaterial {
  int iso_kernel;
  double E1, E2, E3, nu12, nu23, nu13, G12, G23, G31;
  double angle_z, angle_x, angle_y;
};

// One FE edge of the front: its ends, its middle node and the elements
// that use it.
struct FemFrontEdge {
  int nodes[3];  // end, end, middle (FE node positions)
  std::vector<int> elems;
};

struct FemMintFront {
  std::vector<FemFrontEdge> edges;  // in any order and orientation
  int start_node = -1;  // FE node the chain starts at; -1 the first edge's first end
  int closed = 0;       // 1: a closed front (no end treatment)
  int ring_count = 2;
  int end_option = 1;   // 1 neighbours' factors at the ends, 2 extrapolated
  FemMintMaterial mat{};
  // 1 when this 8-node face (FE nodes in loop order) of the wedge lies on
  // the crack's first side.
  std::function<int(int wedge, const int face[8])> first_side;
};

// The factors of every node of the front chain (in chain order) from the
// FE results response set and the FE element and node tables (FemNode
// element uses locate the bricks). 1 with *count records in *records (the
// program's heap; the caller frees with utl_free); 0 with *count 0 and a
// message when there is no response set, the edges do not form one chain,
// or no edge has a complete fan. An edge whose fan is not eight wedges
// with eight bricks outside, or whose template nodes cannot all be found,
// is left out with its message; nodes without an evaluated neighbour
// take the record of the nearest evaluated node before them (after them
// at the start).
int gbl_fem_front_Mintegral(const FemMintFront& front, int* count, FemSifRec** records);

// The factors of front `front` of a crack object: the FE edges on the
// front's geometry edges (fracture category 3, this crack and front), the
// chain started at the front's first tip vertex, the material of the region
// about front_edge (gbl_crkfrt_region) and the first crack side from the
// fracture codes of the FE faces' parents. Results as
// gbl_fem_front_Mintegral; also 0 with a message when no region is found.
int gbl_fem_compute_Mintegral(OdcObject crack, int front, edge_desc* front_edge, int ring_count,
                              int end_option, int* count, FemSifRec** records);

// Walks the regions of the subdivision level that are no crack regions for
// crack-front edges and computes the factors (two rings, the neighbours'
// factors at the ends) of each crack front found, once per front. The
// number of fronts found.
int gbl_fem_define_MIntegral();
