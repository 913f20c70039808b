#pragma once
// The kind of an object by its class: 1 point (Point), 2 curve (Line,
// ArcCrv, SplCrv), 3 patch (BzaPatch, SplPatch, PlnPatch), 4 group
// (Group), 0 any other class (PolyCrv among them) or no object. The
// containers file their items by the same four codes.
#include "Odcp/odc.h"

int QemClassify(OdcObject obj);
