#pragma once
// Deleting manifold edges through the levels: the two faces of the edge
// merge on the edge's level and on every level below.
#include "Red/red_geom.h"

int red_d_ge(Edge* e);
int red_d_de(Edge* e);
int red_d_se(Edge* e);
int red_d_me(Edge* e);
// The parts below a deleted GEO, SDM, SRG edge; f_* the surviving face.
int red_d_hde(Edge* e_geo, Face* f_geo);
int red_d_hse(Edge* e_sdm, Face* f_sdm);
void red_d_hve(Edge* e_srg, Face* f_srg);
// Re-parenting after a GEO (an SDM) face dele_face merged into surv_face.
void red_chg_hierptrdelgeof(Face* surv_face, Face* dele_face);
void red_chg_hierptrdelsdmf(Face* surv_face, Face* dele_face);
