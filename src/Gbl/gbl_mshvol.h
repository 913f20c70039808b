#pragma once
// The "Volume Mesh Menu" page: mapped, swept, tetrahedral and automatic
// meshing of the sub-domain regions, clearing their meshes, and two
// highlights (unmeshed regions, mesh faces that are not triangles).
//
// Every meshing command hands the mesher a tolerance of a millionth of the
// model's half size. After a volume change the mesh level, the
// finite-element mesh view and the feature views are redrawn.
#include "Gbl/gbl_crkncl.h"  // SweptMeshDsc
#include "Gbl/gbl_map.h"     // VtxPnt
#include "Gbl/gbl_newgeom.h" // RegData
#include "Men/uik.h"

extern UikCluster MshVolMenu;  // "Volume Mesh Menu"

// A region with eight picked vertices (the corners of a mapped mesh).
typedef struct {
  RegData reg;
  VtxPnt vert[8];
} VtsReg;

// Page hooks. The availability test also sets the sub-domain level.
int gbl_bldup_msh3dpage();
int gbl_trdwn_msh3dpage();
int gbl_bldup_msh3dcmd();
int gbl_avail_msh3dpage(const char* print_name = nullptr);

// The tolerance the volume meshers get.
float gbl_msh3d_tol();

// Commands: 1 on success, 0 when the mesher failed or the input was refused.
int gbl_msh3d_trimap(RegData* reg);
int gbl_msh3d_trimapcorn(VtsReg* reg);
int gbl_msh3d_sweep(SweptMeshDsc* dsc);
// The crack-front sweep as the page runs it (tolerance and redraws of the
// page; the crack code calls gbl_msh3d_sweep_crkfrt).
int gbl_msh3d_sweep_crkfrt_cmd(SweptMeshDsc* dsc);
void gbl_msh3d_arbmesh(RegData* reg);
// 1 when every region got a mesh.
int gbl_msh3d_automatic();
int gbl_msh3d_delete(RegData* reg);
void gbl_msh3d_autodelete();

// Highlights of unmeshed regions (counted without the outer region and
// crack voids) and of mesh faces whose element type is no triangle. The
// first returns 1, the second the number of faces highlighted.
int gbl_msh_hilite_unRegions();
int gbl_msh3d_nontri_faces();
// The regions the last unmeshed-region highlight listed and counted.
int gbl_msh3d_unmeshed_listed();
int gbl_msh3d_unmeshed_total();
// Whether each highlight is shown.
int gbl_msh3d_unregions_up();
int gbl_msh3d_nontri_up();
