#pragma once
// The crack nucleation commands: shell cracks along edges, grown and
// extended at a tip, the three template surface cracks and symmetry
// cracks. Each hands the collected record to a crack object and refreshes
// the crack display; results are the crack's answers (0 on failure).
#include "CrkObj/crk_intern.h"
#include "CrkObj/crk_shell.h"
#include "Gbl/gbl_facecol.h"
#include "Gbl/gbl_pick.h"

int gbl_ncl_shellcrk(ShellCrkDsc* d);
// 0 when neither end vertex of the record lies on a crack.
int gbl_grow_shellcrk(ShellCrkDsc* d);
// Refuse a vertex that is no crack tip: "Vertex not a crack tip" and the
// echo "The vertex chosen is not a crack tip.".
int gbl_grow_virgin_shellcrk(VtxPnt* v);
int gbl_show_inc_shellcrk(VtxPnt* v);
int gbl_ncl_partthrucrk(CrkNclDsc* d);
// A crack-edge line of fewer than four edges makes nothing.
int gbl_ncl_pennysurfcrk(CrkNclDsc* d);
int gbl_ncl_surfloopcrk(CrkNclDsc* d);
// The corner vertex of a penny: v_list[1] for four edges; for more, the
// end of the crack-edge edge nearest midcrkept: its second vertex when
// midcrkept lies beyond the edge's middle, else its first. Null for fewer
// than four edges.
Vertex* gbl_ncl_penny_corner(const CrkNclDsc* d);

struct _CrkPickList;
#include "Men/uik.h"
// Symmetry crack from the picked faces, crack-edge edges and front edges.
int gbl_ncl_symmetrycrack(_CrkPickList* faces, _CrkPickList* edges, _CrkPickList* fronts);
// The flaw library commands.
int gbl_ncl_lib_flaw();
int gbl_ncl_read_simple_flaw();
int gbl_ncl_read_flaw();
int gbl_ncl_show_flaw();
int gbl_ncl_add_flaw();

// The crack nucleation pages and their hooks (page value 11).
extern UikCluster CrkNclMenu;     // "Crack Nucleation Menu"
extern UikCluster ShellCrkMenu;   // "Shell Crack Menu"
extern UikCluster ThreeDCrkMenu;  // "3D Crack Menu"
int gbl_bldup_crknclpage();
int gbl_trdwn_crknclpage();
int gbl_bldup_crknclcmd();
// The three geometry options: a model that is neither empty nor open.
int gbl_avail_crkncl_geo(const char* print_name = nullptr);
