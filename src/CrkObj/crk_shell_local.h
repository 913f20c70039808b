#pragma once
// Shared inside the ShellCrk class: the methods kept in the path, factor,
// kink, growth and STAGS files.
#include <vector>

#include "CrkObj/crk_shell.h"

// The end (0, 1) whose vertex is v; -1 for neither.
int shell_end_of(ShellCrkRec* c, Vertex* v);
// Frees the crack points and their Point objects.
void shell_free_points(ShellCrkRec* c);
// Removes the increment display and its FINISH button.
void shell_drop_display(ShellCrkRec* c);

// The edge of f's first loop other than e that starts (or whose mate
// starts) at v; null when there is none.
Edge* FaceEdgeAtVt(Face* f, Edge* e, Vertex* v);
// The number of faces of an edge.
int NumFacesOfEdge(Edge* e);
// The geometry-level face a mesh face lies on (null when none).
Face* MshFaceParent(Face* f);
// The faces of a mesh edge that lie on the geometry face parent, at most
// the first two.
std::vector<Face*> FacesOfEdgeOnParent(Edge* e, Face* parent);

ODC_METHOD(shell_m_tipCoordSys);
ODC_METHOD(shell_m_crackLength);
ODC_METHOD(shell_m_tipMetric);
ODC_METHOD(shell_m_matAndGeomProps);
ODC_METHOD(shell_m_findInclinedAngle);
ODC_METHOD(shell_m_sigMaxAngle);
ODC_METHOD(shell_m_showGrowthInc);
ODC_METHOD(shell_m_extend);
ODC_METHOD(shell_m_grow);
ODC_METHOD(shell_m_merge);
ODC_METHOD(shell_m_computeKMCC);
ODC_METHOD(shell_m_computeTdsp);
ODC_METHOD(shell_m_computeTdspGN);
ODC_METHOD(shell_m_computeTint_BR);
ODC_METHOD(shell_m_computeTintGN_BR);
ODC_METHOD(shell_m_computeTint_PF);
ODC_METHOD(shell_m_computeTintGN_PF);
ODC_METHOD(shell_m_modeSeparation);
ODC_METHOD(shell_m_writeCplrDesc);
ODC_METHOD(shell_m_writeSTAGSDesc);
ODC_METHOD(shell_m_writeSTAGSPartDesc);
ODC_METHOD(shell_m_getNumSTAGSPartDesc);
