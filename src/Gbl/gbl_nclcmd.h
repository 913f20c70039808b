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
