#pragma once
// The STAGS page commands: the node sets that the model deck releases into
// extra nodes, "Write COUPLER File", "Read COUPLER response set" and
// "Write Nodes File", and the nodes list of the points file.
#include <cstdio>

#include "Ait/ait_stags.h"
#include "Gbl/gbl_anlpage.h"   // gblVtCollection
#include "Gbl/gbl_facecol.h"   // _gblFaceCollection

// The program's node sets. Their vertices and faces point into the
// topology, so every program reset (and so every model read) clears them.
extern STAGSInpData stags_inp_data;

// Releases every set and zeroes the record.
void gbl_stags_clear_sets();
// Installs the coupler's calls into this layer (model file, nodes list).
void gbl_install_stags_hooks();

// The set commands: each replaces its set with the collected vertices (and
// faces); 1.
int gbl_free_bef_estsh_STAGS(gblVtCollection* vts, _gblFaceCollection* faces);
int gbl_master_bef_estsh_STAGS(gblVtCollection* vts, _gblFaceCollection* faces);
int gbl_crack_bef_estsh_STAGS(gblVtCollection* vts, _gblFaceCollection* faces);
int gbl_scrk_bef_estsh_STAGS(gblVtCollection* vts);
int gbl_closecrk_bef_estsh_STAGS(gblVtCollection* vts);

// "Write COUPLER File": the run dialog, then the coupler model under the
// current file name cut at its first "."; 1 on success.
int gbl_establish_STAGS();
// "Read COUPLER response set"; 1 on success.
int gbl_map_STAGS();
// "Write Nodes File": the current name twice and the node list into a
// chosen ".pts" file.
void gbl_write_nodes();

// The node list: the number of analysis nodes, then per mesh vertex
// "node<TAB>crack flag<TAB>x<TAB>y<TAB>z<TAB>" and, for a crack node, its
// normal and the side code and tangent of its crack edge. 1, or 0 when
// the analysis model cannot be built or the stream fails.
int gbl_write_nodes3(FILE* fp);
// The node list of a symmetric crack: the equivalence file's pairs add the
// record of the analysis node under the extra node's number. 1 or 0.
int gbl_write_nodes2(FILE* equiv, FILE* fp);
// 1 when the centroid of the first element about the node lies above or on
// the plane through the node spanned by normal and tangent, else 2.
int NodeOnLeftSide(int node, const float normal[3], const float tangent[3]);
