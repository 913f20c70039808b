// Drawing of model entities and surfaces. The model display draws nothing
// yet; the functions exist so that blocks and tables can name them.
#include "Gsw/gsw_dsp.h"

void gsw_dsp_planarface(Face*) {}
void gsw_dsp_splquaface(Face*) {}
void gsw_dsp_spltriface(Face*) {}
void gsw_dsp_lineedge(Edge*) {}
void gsw_dsp_splcrv(Edge*) {}
void gsw_dsp_vert(Vertex*) {}
void gsw_dsp_sdvvert(Vertex*) {}
void gsw_dsp_plansurf(Fgeomdesc_attr*) {}
void gsw_dsp_splqua(Fgeomdesc_attr*) {}
void gsw_dsp_spltri(Fgeomdesc_attr*) {}
