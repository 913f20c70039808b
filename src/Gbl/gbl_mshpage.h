#pragma once
// The "Surface Mesh Level Menu" page and its mapped-meshing sub-page: the
// page's hooks and status list ("ACTIVE SURFACE MESHING DATA"), the mapped
// meshers run on picked surface-region faces, clearing face meshes, and
// the highlight of surfaces without a complete mesh. The settings,
// arbitrary-region, automatic, quality and correction commands the page
// offers are those of gbl_mshsurf.h; the construction sub-page is
// gbl_mshcons.h.
#include "Gbl/gbl_collect.h"  // gblPtCollection, gblFaceCollection
#include "Gbl/gbl_map.h"      // VtxPnt
#include "Men/uik.h"

extern UikCluster MshSurfMenu;        // "Surface Mesh Level Menu"
extern UikCluster MappedMshSurfMenu;  // the mapped sub-page

// Page hooks of the page (and, for the command set-up and availability,
// of the mapped sub-page).
int gbl_bldup_mshsurfpage();
int gbl_trdwn_mshsurfpage();
int gbl_bldup_mappedmshsurfpage();
int gbl_trdwn_mappedmshsurfpage();
int gbl_bldup_mshcmd();
int gbl_avail_mshsurfpage(const char* print_name = nullptr);

// 1 from the page's build-up to its tear-down: the status list was set up
// (on a display) and is not set up again.
int gbl_msh_page_list_up();

// Mapped meshing of picked surface-region faces. The collection variants
// mesh the face of every point and redraw the mesh level; bimapcoll (in
// gbl_crkncl.h) answers 1 only when every face was meshed. The corner
// variants mesh the face of one point with the picked corners and redraw
// only on success; they answer the mesher's result. Transition mapping
// makes five-node transition quadrilaterals whatever the element type.
int gbl_msh_bimap(gblPtCollection* col);
int gbl_msh_bimapcorn(Map_pnt* pt, VtxPnt* corners4);
int gbl_msh_bimapcollcorn(Map_pnt* pt, VtxPnt* corners3);
int gbl_msh_transmap(gblPtCollection* col);
int gbl_msh_transcorn(Map_pnt* pt, VtxPnt* corners4);
int gbl_msh_trimap(gblPtCollection* col);
int gbl_msh_trimapcorn(Map_pnt* pt, VtxPnt* corners3);
// The collapsed mapping as the menu runs it: every face, then the redraw.
int gbl_msh_bimapcoll_col(gblPtCollection* col);

// Clearing: the volume meshes on both sides of each picked face, then its
// surface mesh. The second asks first (0 when cancelled) and clears every
// surface-region face.
int gbl_msh_deleteFaces(_gblFaceCollection* faces);
int gbl_msh_delete_allFaces();

// Highlights the surface-region faces whose mesh holds a face that is no
// boundary element; with none, says "All faces are meshed!" and leaves no
// highlight. Returns 1.
int gbl_msh_hilite_unFaces();
// The faces the last such highlight listed, in walk order.
const std::vector<Face*>& gbl_msh_unmeshed_faces();
