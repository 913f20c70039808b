#pragma once
// Deleting wire edges (edges bounding no face) on their own level and on
// every level below, after the split vertices along them were squeezed
// out. The end vertices stay. Each answers 1 on success, 0 for an edge
// lying in a face loop (nothing changes) or when a step fails.
#include "Red/red_geom.h"

int red_d_nm_ge(Edge* e);
int red_d_nm_hde(Edge* e);
int red_d_nm_hse(Edge* e);
int red_d_nm_hve(Edge* e);
int red_d_nm_hme(Edge* e);
