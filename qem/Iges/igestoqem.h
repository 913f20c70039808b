#pragma once
// IGES import: one IGES file into an ASCII model file of the modeller.
// Geometric entities become points, curves and patches of a scratch model
// as the reader delivers them; topological and compound entities become
// holders (igesholder.h), built after the whole file is read so that a
// pointer may name an entity that comes later. Solids, trimmed surfaces,
// composite curves and vertex lists are then assembled into the output
// model, which is written with "script". Curves used only in a surface's
// parameter space (the parameter curve of a curve on a surface, the
// parameter curves of a loop) make no model curve.
#include <cstdio>

#include "Odcp/odc.h"

// Material group given to each solid read from now on; 1 at start, kept
// between imports, set by ANSYS attribute tables (list type 5004).
extern int mat_group;

// When set, called with the output model just before it is written and
// with the scratch model (tests look at what the file does not show, such
// as materials and the surfaces made for faces).
extern void (*iges_output_hook)(OdcObject output_geom, OdcObject scratch);

// Converts the IGES file in (read from its first byte) into an ASCII model
// written to out; name names the file in messages. 1 when the file was
// read (entities it could not use are skipped with a message), 0 when it is
// not readable as IGES: nothing is then written.
int IgesToQem(FILE* in, FILE* out, const char* name = nullptr);

// The progress line of a percentage (50 columns, amount / 2 stars).
void ShowProg(void* data, int amount);

// The assembly steps, each on one holder, into the output model.
void qem_do_msbo(OdcObject msbo, OdcObject output_geom);
void qem_do_trimmed(OdcObject surf, OdcObject output_geom);
void qem_do_edges(OdcObject comp, OdcObject output_geom);
void qem_do_vertices(OdcObject vertex, OdcObject output_geom);
// The curve of one edge between its vertices (vrt[0] at indx[0] to vrt[1]
// at indx[1]), not yet in a model; 0 when the edge's curve is no line,
// spline curve or arc, or a vertex is missing.
OdcObject GenOutputCurve(OdcObject curve, const OdcObject vrt[2], const int indx[2]);
