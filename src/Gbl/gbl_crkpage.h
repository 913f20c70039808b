#pragma once
// The "3D Fracture Analysis Menu": its menu records and hooks, the choice
// of a crack front for the crack-edge collectors, the store of the last
// plotted stress-intensity history, and the commands on 3D crack fronts:
// crack description, stress intensity factors, new fronts and growth by
// hand, history plots and the hand-over to the fatigue life dialog.
//
// Every command taking a CrkObjEdgeDsc ends with 0 (and no message) unless
// its frt_edge is a crack-front edge (crack area and volume excepted).
// Commands that walk the crack table pass over shell cracks.
#include <string>
#include <vector>

#include "Col/col.h"
#include "Gbl/gbl_autoprop.h"
#include "Men/uik.h"
#include "Odcp/odc.h"

struct _SIFHist;
struct _TdgPickVector;

extern UikCluster Crk3DMenu;  // "3D Fracture Analysis Menu"

// The crack-edge collector (made with the other crack collectors in Col):
// with exactly one crack front in the model it delivers that front without
// a pick; otherwise it waits for a pick.
extern ColObjRec HitCrkEdge;

// Page hooks and availability.
int gbl_bldup_crkpage();
int gbl_trdwn_crkpage();
int gbl_bldup_crkcmd();
int gbl_avail_crkpage(const char* print_name = nullptr);

// Front selection.
// Sums the fronts of the 3D cracks (types 1 to 3) of the crack table.
void gbl_num_crack_fronts(int* count);
// The first 3D crack with a front edge and tips: 1 with the crack, that
// edge and the front's first tip; 0 when there is none.
int gbl_crk_crkobj(OdcObject* crk, edge_desc** edge, vertex_desc** tip);
// A picked front edge (tip: the front's first tip) or mouth edge (tip
// null): 1 with its crack; 0 otherwise.
int gbl_crk_hitedge(edge_desc* edge, OdcObject* crk, vertex_desc** tip);
// 1 when vertex is an end of edge.
int gbl_crk_hitvt(edge_desc* edge, vertex_desc* vertex);
// 1 with the crack of a front or mouth edge.
int gbl_crk_edge_init(edge_desc* edge, OdcObject* crk);

// The store of the last plotted history (FtgLife reads it).
extern _SIFHist sif_hist;
extern int sif_hist_avail;
void gbl_clear_sif_hist();

// Crack description (printed on standard output).
int gbl_file_crk_info(CrkObjEdgeDsc* r);
int gbl_crk_name(CrkObjEdgeDsc* r);
int gbl_crk_area(CrkObjEdgeDsc* r);
int gbl_crk_volume(CrkObjEdgeDsc* r);
int gbl_crk_frtlen(CrkObjEdgeDsc* r);

// Stress intensity factors. The results checks refuse with "No results
// available!" or "Model has been modified!"; the M-integral commands
// refuse boundary-element results.
int gbl_sif_show(CrkObjEdgeDsc* r);
int gbl_sif_dc(CrkObjEdgeDsc* r);
int gbl_sif_read(CrkObjEdgeDsc* r);
int gbl_sif_all_dc();
int gbl_crk_precompute_sifs(OdcObject crk, int front, struct _DgbCrkOpt* options);
int gbl_sif_Mintegral(CrkObjEdgeDsc* r);
int gbl_sif_all_Mintegral();
// Forgets the options of "compute DC SIF's for all cracks" (at a reset).
void gbl_sif_all_dc_reset();

// Reads a stress-intensity file (a count, then K_I K_II K_III per point)
// into values; 1, or 0 with *err saying what is wrong (a count below 0 or
// above 10 000, a missing value).
int gbl_read_sif_file(const char* path, int* n, std::vector<float>* values, std::string* err);
// Reads a crack-increment file (a count, then one value per point) or a
// front-points file (a count of at least 1, the maximum extension, then
// the points); as above.
int gbl_read_inc_file(const char* path, int* n, std::vector<float>* inc, std::string* err);
int gbl_read_pts_file(const char* path, int* n, float* max_ext, std::vector<float>* pts,
                      std::string* err);

// New fronts and growth by hand.
int gbl_get_new_front(CrkObjEdgeDsc* r);
int gbl_get_new_front_all();
int gbl_read_crack_inc(CrkObjEdgeDsc* r);
int gbl_read_crack_pts(CrkObjEdgeDsc* r);
int gbl_prg_crk_front(CrkObjEdgeDsc* r);
int gbl_prg_all_crks();

// History plots and the fatigue hand-over.
int gbl_sif_hist_maxKvsArea(CrkObjEdgeDsc* r);
int gbl_sif_hist_userPath(_TdgPickVector* picks);
int gbl_sif_hist_SIF_error(CrkObjEdgeDsc* r);
int gbl_fatig_life();
