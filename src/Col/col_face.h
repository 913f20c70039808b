#pragma once
// The face pick shared by the face collectors: the faces of a level the
// pick ray meets at the nearest depth; several coincident ones are offered
// in the "FACE ID" dialog.
#include "Gbl/gbl_map.h"
#include "Tdg/tdg_pick.h"

// The pick ray of a pick vector as the hit tests take it.
Pick_pnt ColPickRay(const TdgPickVector* pick);
// The pick box of the modelling window's corners (ColWindowCorners: their
// near ends, then their far ends); 0 when there are none.
int ColWindowBox(Pick_box* box);
// 1 with the chosen face's entry in *out; 0 for a miss (nothing hit, or
// the choice among coincident faces cancelled).
int ColFacePick(int level, const TdgPickVector* pick, Map_pnt* out);
// The keyed-in version of a point picked on a face: the coordinate dialog
// opens with the point; the accepted point is projected onto the point's
// face (its level, its pick tolerance c_tol, a failure reported) and
// replaces *pt. 0 when the dialog is cancelled or the point is not close
// to the face (*pt unchanged).
int ColKeyInOnFace(Map_pnt* pt);
