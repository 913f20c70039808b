// The crack variants of the generic split, merge and delete operators. No
// crack exists in the topology yet: each refuses (0) and changes nothing.
#include "Red/red_gensplit.h"

int red_gencrkesplit(Edge*, Vertex*, PtCoord, double, Edge** newe, Vertex** newv) {
  *newe = nullptr;
  *newv = nullptr;
  return 0;
}

int red_genbranchesplit(Edge*, Vertex*, PtCoord, double, Edge** newe, Vertex** newv) {
  *newe = nullptr;
  *newv = nullptr;
  return 0;
}

int red_gencrkemerge(Edge*, Vertex*) { return 0; }

int red_genbranchemerge(Edge*, Vertex*) { return 0; }

int red_dcrk_genev(Edge*, Face*, int* f_deleted) {
  *f_deleted = 0;
  return 0;
}

int red_dcrk_genv(Vertex*, Face** surv_face) {
  *surv_face = nullptr;
  return 0;
}

int red_homogcrkface(Face*) { return 0; }
