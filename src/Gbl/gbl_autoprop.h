#pragma once
// The settings of the automatic crack-growth loops: the growth settings,
// the solver run settings and the ANSYS run settings, their flags, the
// setters and parameter-file readers of the batch modes, and the
// completion of the per-step lists.
#include "Dgb/dgb_autoprop.h"
#include "Dgb/dgb_runfem.h"
#include "Dgb/dgb_runzam.h"
#include "Odcp/odc.h"

#include <string>
#include <vector>

extern DgbAutoProp auto_prop;  // growth settings
extern DgbRunZAM auto_ZAM;     // solver run settings
extern DgbRunFEM auto_FEM;     // ANSYS run settings
extern int model_selected;     // 1 once auto_prop holds chosen settings
extern int ZAM_selected;       // 1 once auto_ZAM came from a parameter file
extern int FEM_selected;       // 1 once auto_FEM was set or read
extern int cur_step;           // step counter of the running loop
extern int compute_MInt;       // 0 displacement correlation, 1 M-integral, 2 both

// "Select Crack Growth Model": the growth-settings dialog on auto_prop
// (preset with the defaults until settings were chosen once); 1 accepted,
// 0 cancelled.
int gbl_auto_CrkGrowth();
// Copies *prop (its lists too) into auto_prop and completes the lists; 0
// for a record that is missing or inconsistent (a negative step count, a
// list count below 1 or beyond its list).
int gbl_auto_SetCrkGrowth(const DgbAutoProp* prop);
// Reads a growth-control file into auto_prop (strictly; see
// dgb_parmfile.h); 1, or 0 after an echoed message with auto_prop
// unchanged (a step count of 0 still stores cur_step and num_steps).
int gbl_auto_ReadCrkGrowth(const char* path);
// Reads a solver parameter file into auto_ZAM (zam_file kept) and sets
// ZAM_selected; 1, or 0 after an echoed message.
int gbl_auto_SetZAM(const char* path);
// Copies *fem (texts copied) into auto_FEM, sets FEM_selected; 1, or 0
// for a missing record or a text over 255 characters.
int gbl_auto_SetFEM(const DgbRunFEM* fem);
// Reads an ANSYS parameter file into auto_FEM and sets FEM_selected; 1, or
// 0 after an echoed message.
int gbl_auto_ReadFEM(const char* path);

// Completes both per-step lists of *p to num_steps entries by their
// options (the counts keep the given numbers).
void gbl_auto_CompleteLists(DgbAutoProp* p);
// The number of pieces of the given size nearest to the length (a
// fraction of exactly one half rounds down); 0 when either is 0.
int nearest_int(double length, double size);

// The two automatic-growth pages (solver and finite-element): build-up
// (nothing for an empty database; else the geometry level, surface type 0
// and the growth page), tear-down (clears the default display segment),
// the hook run before each command, and the availability of their
// commands (a model that is not empty, not open and without dangling
// geometry edges or faces).
int gbl_bldup_autoProppage();
int gbl_trdwn_autoProppage();
int gbl_bldup_autoPropcmd();
int gbl_avail_autoProppage();

struct edge_desc;
struct vertex_desc;
// The front edge at a crack tip: the first edge at the vertex with the
// crack-front code; null when there is none (or no tip).
edge_desc* gbl_auto_front_edge(vertex_desc* tip);

// The "-sifs" batch mode's work: reads the results named by base and ext
// (kind -1 the solver's results: with ext "zamout", base.l.zamout or
// base.q.zamout, a base ending ".l"/".q" losing it; kind 0..2 a
// finite-element result file, ".fil" converted first) and writes the
// factors of every front of every 3D crack, computed at npts points, to
// base.SIFs. 1, or 0 for an empty model, results that cannot be read, an
// output file that cannot be written, or any front whose factors failed.
int gbl_auto_ComputeSifs(const char* base, const char* ext, int kind, int npts);

// After growth: for each 3D crack, the first condition of its first
// main-side geometry face that holds one is attached to every other
// main-side face of the crack (a face already holding six says so and is
// skipped). Always 1.
int gbl_auto_ApplyBCs();
struct face_desc;
struct lstState;
// Attaches condition bc to every face of the list but holder. Always 1.
int gbl_auto_DuplicateFaceBC(lstState* faces, face_desc* holder, int bc);

// One crack front: the crack, a geometry edge of the front and its tip.
typedef struct _CrkObjEdgeDsc {
  OdcObject crk_obj;
  edge_desc* frt_edge;
  vertex_desc* frt_tip;
} CrkObjEdgeDsc;

// One growth step of every crack from the analysis results: factors by
// displacement correlation (result files "<stem>_crk_<k>_frt_<f>.info"
// under gbl_auto_info_stem), directions and extensions with the step's
// maximum extension, one stop test over all fronts ("No crack growth;
// analysis stopped" when any extension is not positive), the new fronts
// grown and each front's tip moved to the end grown from its old tip.
// 1 when every front grew; 0 otherwise. front_region is handed to each
// grown crack.
int gbl_auto_PropagateAllCrks(const char* step_name, int front_region);
// The factors of every front for load case load_case (0 the first), each
// front's result file under the load case's stem and its history saved;
// 0 at the first front that fails ("Error computing displacement
// corelation SIFs") or without settings or results.
int gbl_auto_KsForAllCrks(int load_case, const char* step_name);
struct FractureData;
// Grows every front from the factors of n_cases load cases read back from
// the result files that gbl_auto_KsForAllCrks wrote for the running step
// (growth constants of frac's deepest layer): the new points, factors and
// history of each front, then every front with an extension grown and
// front_region handed to each crack. A front whose files cannot be
// combined says "Error computing SIF's for load cases" and does not grow.
// Prints the number of fronts grown; 1 when at least one grew.
int gbl_auto_PropCrk_LoadCase(const char* step_name, int n_cases, const FractureData* frac,
                              int front_region);
// Grows the front of r's edge to its new points; r's edge is replaced by
// the front edge found again at the old tip. 0 on failure.
int gbl_auto_prop_crack_front(CrkObjEdgeDsc* r);
// Removes the crack-front subregion of the front (when the crack has one);
// 0 when r's edge is no front edge.
int gbl_del_crkfrtreg(CrkObjEdgeDsc* r);
// The stem of a step's per-front result files: step_name, "_STEP_" with
// the step (two digits below 10), "_lc_" with the load case (0: the
// propagation's own "01"; else three digits below 100) and "_DCor" or,
// with mint, "_MInt".
std::string gbl_auto_info_stem(const char* step_name, int step, int load_case, int mint);
// The residual stress of a profile (n depths ascending, n stresses) at
// depth d: the first stress up to the first depth, 0 from the last depth
// on, linear in between.
float gbl_residual_stress_at(int n, const float* depths, const float* stresses, float d);
// Crack-face tractions of a residual-stress profile: per mesh vertex on a
// crack (its geometry parent a face, edge or vertex of the crack) its id,
// minus the profile's stress at its depth (the distance to the crack's
// mouth edges) and the unit normal of its crack face.
struct ResidualTractions {
  int count = 0;
  std::vector<int> vt_cnt;
  std::vector<float> resid;
  std::vector<float> norm;  // three per vertex
};
// Fills *out for every 3D crack from the profile (n depths ascending, n
// stresses; see gbl_residual_stress_at). Always 1.
int gbl_residual_stress_on_crack(int n, const float* depths, const float* stresses,
                                 ResidualTractions* out);
// The display bracket around a growth step outside batch runs.
int gbl_init_autoProp();
void gbl_close_autoProp();
// The cracks of the crack table whose kind lies in lo..hi, in slot order.
std::vector<OdcObject> gbl_auto_cracks(int lo, int hi);
// The 3D cracks (kinds 1 to 3) of the crack table in slot order.
std::vector<OdcObject> gbl_auto_cracks_3d();
// Makes the end of the front joined by an edge to old_tip the front's tip;
// false when neither end is. The front is walked from the tip along its
// first front edge (the joining edge lies off the front).
bool gbl_auto_keep_tip_end(OdcObject crk, int front, vertex_desc* old_tip);
