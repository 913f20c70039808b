#pragma once
// The simulation attribute pages: the page tree the main page opens for
// the model's attributes, the active entry of each global table, the pick lists, and
// the commands on materials, geometric property sets and rivets, springs
// and data tables, and cohesive surfaces; and the upkeep of the groups
// before they are saved.
#include "Dgb/dgb_sim.h"
#include "Gas/gas.h"
#include "Gbl/gbl_facecol.h"
#include "Gbl/gbl_newgeom.h"
#include "Gbl/gbl_simmenu.h"
#include "Men/uik.h"
#include "Red/red_geom.h"
#include "Red/red_split.h"

// Take the first valid key of the freshly initialised tables.
void gbl_sim_SetCurrTablesMP();
void gbl_sim_SetCurrTablesGP();
void gbl_sim_SetCurrTablesAU();

// The active entries (-1: none).
int gbl_sim_CurrMP();
int gbl_sim_CurrGP();
int gbl_sim_CurrSpring();
int gbl_sim_CurrSpdSheet();

// Drops from every group's lists the entities that no longer exist (null,
// or an id that is not positive) and closes the gaps.
void gbl_group_rebuild();

// The active group and the active cohesive surface of the group and
// attribute pages; -1 means none (as after a reset).
extern int active_group_num;
extern int active_cohsurf_num;

// Gives the global tables these calls (done at program start).
void gbl_sim_install();

// Overwrites the active material (a new one when there is none, which
// becomes active): its name, kind, reference temperature, Young's
// modulus, Poisson's ratio and density; its temperature rows are dropped
// and its other values stay.
void gbl_sim_SetMP(int mat_type, const char* name, const float* temp, const float* e,
                   const float* nu, const float* density);

// ---------------------------------------------------------------------------
// Pages

extern UikCluster SimMPMenu;      // "Material Properties Menu"
extern UikCluster SimGPMenu;      // "Geometric Properties Menu"
extern UikCluster SimAUXMenu;     // "Auxiliary Properties Menu"
extern UikCluster SimBCMenu;      // "Boundary Conditions Menu"
extern UikCluster SimCSMenu;      // "Coordinate Systems Menu"
extern UikCluster SimCohSurfMenu; // "Cohesive Surface Menu"

// 1 unless the database is empty, the model open, or a dangling face or
// edge flag of the geometry, sub-domain (or subregion edge) level is set.
int gbl_avail_simpage(const char* print_name = nullptr);
// Build-up: the geometry level and the simulation page become current.
void gbl_bldup_simpage();
// Before each command: the same when another page became active.
void gbl_bldup_simcmd();
// Tear-down: removes the material, geometric property, coordinate system
// and boundary-condition highlights; 1.
int gbl_trdwn_simpage();
void gbl_bldup_simMPpage();
void gbl_trdwn_simMPpage();
void gbl_bldup_simGPpage();
void gbl_trdwn_simGPpage();
void gbl_trdwn_cohsurfpage();

// ---------------------------------------------------------------------------
// Pick lists: MPList and GPList answer 0 for "cancel" or nothing chosen,
// else the position; the scroll lists the position (0: nothing chosen);
// CohesiveSurfaceList the 0-based index (negative: nothing chosen).
int MPList();
int GPList();
int SpringList();
int SpdSheetList();
int CohesiveSurfaceList();
// The names in table order (heap copies, utl_free each and the array).
void GetSpringList(char*** names, int* count);
void GetSpdSheetList(char*** names, int* count);
void GetCohesiveSurfaceList(char*** names, int* count);

// The entity records of the last show command (regions or faces) and the
// rivet points drawn by the last rivet show; cleared when they are removed.
int gbl_sim_HilitedCount();
void* gbl_sim_Hilited(int index);
int gbl_sim_RivetPointsShown();

// The text of the active-entry boxes (material, geometric property set)
// and the two lines of the cohesive surface box.
const char* gbl_sim_MPBoxLine();
const char* gbl_sim_GPBoxLine();
const char* gbl_sim_CohSurfBoxLine(int line);

// ---------------------------------------------------------------------------
// Springs and data tables

void MapGasToDgbSpdSheet(const gasSpdSheet* entry, dgbSpdSheet* dialog);
void MapDgbToGasSpdSheet(const dgbSpdSheet* dialog, gasSpdSheet* entry);
void MapGasToDgbSpring(const gasSpring* entry, dgbSpring* dialog);
void MapDgbToGasSpring(const dgbSpring* dialog, gasSpring* entry);
int gbl_sim_SpdSheetAddEntry();
// Reads a data table from a file chosen in the file box (see the file
// reader below) and adds it after the dialog.
int gbl_sim_FileAddEntry();
// The file reader: the first word of the first line names the table,
// each further line holds a stress and a strain; at most 12 pairs. 1 and
// the table in *sheet, 0 with the console line of the fault, -1 when the
// file cannot be opened.
int gbl_sim_ReadSpdSheetFile(const char* path, gasSpdSheet* sheet);
int gbl_sim_SpdSheetEditEntry();
int gbl_sim_SpdSheetDeleteEntry();
int gbl_sim_SpringAddEntry();
int gbl_sim_SpringEditEntry();
int gbl_sim_SpringDeleteEntry();

// ---------------------------------------------------------------------------
// Materials

// The dialog record from an entry and its temperature rows (temp_data of
// the kind allocated for 20 rows), and back into the entry's property
// record: rows (room for 20) receives *num_temp rows with new property
// records, which the caller hands to the table or frees
// (gbl_sim_FreeMPRows). A record of more than 20 rows is refused with a
// message (0, nothing changed).
void MapGasToDgbMP(const gasMatProps* entry, int num_temp, const gasMatProps* temp,
                   dgbMP* dialog);
int MapDgbToGasMP(const dgbMP* dialog, int* num_temp, gasMatProps* rows, gasMatProps* entry);
void FreeDgbTempData(dgbMP* dialog);
void gbl_sim_FreeMPRows(int count, gasMatProps* rows);
int gbl_sim_MPAddEntry();
int gbl_sim_MPAlterActive();
int gbl_sim_MPSetActiveMatchRegion(RegData* region);
int gbl_sim_MPSetActive();
int gbl_sim_MPAttachActiveRegion(RegData* region);
// position: the list collector's value (null or below 1: nothing chosen).
int gbl_sim_MPAttachFromList(const int* position, RegData* region);
int gbl_sim_MPDeleteActive();
int gbl_sim_MPShowAll();
void OffHilightingMP(void* data = nullptr);

// ---------------------------------------------------------------------------
// Geometric property sets and rivets

// The working copy of the set being edited.
typedef struct _GPinfo {
  char* name;
  int num_layers;
  int cur_layer;
  gasLP layer_prop;
} GPinfo;
void MapGasToDgbGP(const GPinfo* info, dgbGP* dialog);
void MapDgbToGasGP(const dgbGP* dialog, GPinfo* info);
int gbl_sim_GPAddEntry();
int gbl_sim_GPAlterActive();
void gbl_sim_GPAlter_help(dgbGP* dialog, int new_layer);
int gbl_sim_GPSetActiveMatchFace(Map_pnt* point);
int gbl_sim_GPSetActive();
int gbl_sim_GPAttachActiveFace(_gblFaceCollection* faces);
// position: the list collector's value (null or below 1: nothing chosen).
int gbl_sim_GPAttachFromList(const int* position, _gblFaceCollection* faces);
int gbl_sim_GPDeleteActive();
int gbl_sim_GPShowAll();
void OffHilightingGP(void* data = nullptr);
// Records on the face the orientation of its rivet pattern from the edge
// parallel to the rows and the edge perpendicular to them.
int gbl_sim_GPOrientRivet(Map_pnt* face_point, EdgPnt* parallel, EdgPnt* perpendicular);
int gbl_sim_GPShowAllRivetLoc();
void OffAllRivetLoc(void* data = nullptr);

// ---------------------------------------------------------------------------
// Cohesive surfaces

int gbl_sim_add_CohesiveSurface();
int gbl_sim_select_CohesiveSurface();
int gbl_sim_edit_CohesiveSurface();
int gbl_sim_delete_CohesiveSurface();
int gbl_sim_add_FaceToCohSurf(_gblFaceCollection* faces);
int gbl_sim_delete_FaceFromCohSurf(_gblFaceCollection* faces);
int gbl_sim_show_CohesiveSurface();
void OffHilightingCohSurf(void* data = nullptr);

// The answer of the next selector list (MPList, GPList, the rivet layer
// list) instead of showing it; for tests and scripted runs.
void gbl_sim_SetSelectorAnswer(int index);
