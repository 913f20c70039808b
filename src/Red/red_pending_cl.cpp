// Until the area clearing and edge deletion are built: clearing leaves the
// areas as they are and no edge is deleted.
#include "Red/red_clear.h"
#include "Red/red_deledge.h"

void red_d_srgarea(Face*) {}
void red_d_locsdmarea(Edge*, Face*) {}
void red_d_locsrgarea(Edge*, Face*) {}
void red_d_hsdmarea(Face*) {}
void red_d_hlocsdmarea(Edge*, Face*) {}
int red_i_homogsdmface(Face*, Vertex** v) {
  *v = nullptr;
  return 1;
}
int red_i_homogsrgface(Face*, Vertex** v) {
  *v = nullptr;
  return 1;
}
int red_d_ge(Edge*) { return 0; }
int red_d_de(Edge*) { return 0; }
int red_d_se(Edge*) { return 0; }
int red_d_me(Edge*) { return 0; }
int red_d_hde(Edge*, Face*) { return 0; }
int red_d_hse(Edge*, Face*) { return 0; }
void red_d_hve(Edge*, Face*) {}
void red_chg_hierptrdelgeof(Face*, Face*) {}
void red_chg_hierptrdelsdmf(Face*, Face*) {}
