// Until the squeezes and splits below GEO are built: nothing is squeezed
// (success) and no edge is split (refused).
#include "Red/red_split.h"
#include "Red/red_squeeze.h"

int red_sqz_de(Edge*) { return 1; }
int red_sqz_se(Edge*) { return 1; }
int red_sqz_hde(Edge*) { return 1; }
int red_spt_ge(EdgPnt*, Edge** edge, Vertex** vsplit) {
  *edge = nullptr;
  *vsplit = nullptr;
  return 0;
}
int red_spt_de(EdgPnt*) { return 0; }
int red_spt_se(EdgPnt*) { return 0; }
