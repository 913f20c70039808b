#pragma once
// The global attribute tables: materials, geometric property sets,
// boundary conditions, response sets, volume meshes, cracks, coordinate
// systems, springs, spreadsheets, rivet orientations, cohesive surfaces
// and groups. Each is a keyed slot table (Att/tbl.h); entries are known to
// the model by their slot key, which stays the same for the entry's life
// and across saving and reading; -1 means none.
//
// Names are 32-byte fields: a longer name is cut to 31 characters.
// Every change of an entry is reported to the program-state dispatcher as
// SET_CHANGES_MADE, except where a function says otherwise.
#include <cstdint>
#include <cstdio>

#include "Att/cs_mp.h"
#include "Att/mrp.h"
#include "Att/msh_mesh.h"
#include "Att/tbl.h"
#include "Odcp/odc.h"

typedef enum : int { gasFalse = 0, gasTrue = 1 } gasBoolean;
typedef int gasTag;

// ---------------------------------------------------------------------------
// Life cycle and the model-file section

// Resets every table to its defaults ("steel", "data_1", "spring_1",
// "geom_set_1", "default BC set", "default coord sys"), then asks the
// commands to take their current choices from the new tables.
void gas_init();
// The global-table section; gasFalse at the first section that fails.
gasBoolean gas_write(FILE* fp, gasBoolean ascii);
// Reads the section of a model file of version file_vers {major, minor}.
// Every section is read into new tables; they replace the current ones
// only when all sections have read. On failure the tables stay as they
// were and a message names the file (fname, when given) and the section.
gasBoolean gas_read(FILE* fp, gasBoolean ascii, int* cur_vers, int* file_vers,
                    const char* fname = nullptr);

// Calls the tables make to the commands (installed by the program state;
// each may be null).
struct GasServices {
  void (*set_curr_tables_mp)();
  void (*set_curr_tables_gp)();
  void (*set_curr_tables_au)();
  void (*group_rebuild)();
};
extern GasServices gas_services;

// Copies a name into a 32-byte field, cut to 31 characters and terminated;
// the rest of the field is zeroed.
void gas_CopyName(char* field, const char* name);

// ---------------------------------------------------------------------------
// Materials

typedef struct _gasMatProps {
  mpHandle* mp_handle;  // owned by the entry
  char name[32];
} gasMatProps;

// Most temperature-dependent property sets of one material.
constexpr int GAS_MAX_TEMP_SETS = 20;

void gas_InitMPs();
void gas_DefaultMP(gasMatProps* mat);
// Add and replace refuse (gasFalse, with a message) more than 20
// temperature sets.
gasBoolean gas_AddMPs(gasMatProps* mat_props, int num_temp, gasMatProps* temp_data, int* mat_num);
gasBoolean gas_SetMPs(gasMatProps* mat_props, int num_temp, gasMatProps* temp_data, int mat_num);
void gas_DeleteMPs(int mat_num);
gasBoolean gas_GetMPs(int mat_num, gasMatProps* mat);
// The temperature sets of a material in a new heap array of 20 records
// (utl_free); returns their number.
int gas_GetMPs_Temp(gasMatProps ref_mat, int* num_temp, gasMatProps** temp_data);
gasBoolean gas_GetMPFromName(const char* name, int* mat_num);
gasBoolean gas_ReferenceMPName(const char* name);
void gas_GetFirstMP(int* num);
void gas_GetNextMP(int* num);
int gas_ValidMPNum();
void gas_GetNumMPs(int* num);
void gas_GetNumMPsTotal(int* num);
void gas_GetMatnumMPs(int slot, int* mat_num);
void gas_GetSlotMPs(int mat_num, int* slot);
gasBoolean gas_WriteMPs(FILE* fp, gasBoolean ascii);
gasBoolean gas_ReadMPs(FILE* fp, gasBoolean ascii, int* cur_vers, int* file_vers);

// ---------------------------------------------------------------------------
// Geometric property sets

struct gasLP {
  int geo_type;
  float thickness;
  float offset;
  int mp_num;
  int conn_low_layer;
  int low_rp_num;
  int low_adh_num;
  float dist_paral;
  float dist_perpen;
  int num_rivet_rows;
  float space_row;
  int rivets_each_row;
  float space_column;
};

struct gasGPs {
  char name[32];
  int num_layers;
  tblHandle layerTB;  // gasLP, keys 0 .. num_layers-1, owned
};

void gas_InitGPs();
void gas_NewGPs(const char* name, int num_layers, int* gp_num);
void gas_FreeGPs(int gp_num);
void gas_SetGPName(int gp_num, const char* name);
void gas_SetGPs(int gp_num, int layer, gasLP* prop);
char* gas_GetGPName(int gp_num);
int gas_GetGPNumLayers(int gp_num);
void gas_GetGPs(int gp_num, int layer, gasLP* prop);
gasBoolean gas_ReferenceGPName(const char* name);
void gas_GetFirstGP(int* num);
void gas_GetNextGP(int* num);
void gas_GetNumGPs(int* num);
int gas_ValidGPNum();
void gas_GetGpnumGPs(int slot, int* gp_num);
void gas_GetSlotGPs(int gp_num, int* slot);
gasBoolean gas_WriteGPs(FILE* fp, gasBoolean ascii);
gasBoolean gas_ReadGPs(FILE* fp, gasBoolean ascii, int* cur_vers, int* file_vers);

// ---------------------------------------------------------------------------
// Boundary-condition sets and named boundary-condition sets

typedef unsigned gasFaceBdryCond;
typedef unsigned gasEdgeBdryCond;
typedef unsigned gasVtBdryCond;

struct gasModelBCs {
  int model_bc;
  float rotation[3];
  float acceleration[3];
  int bc_setid;
  int mrp_num;
};

struct gasFaceBCs {
  int local;
  int bc_setid;
  int cs_num;
  gasFaceBdryCond force[6];
  float unif_val[6];
  int mrp_num;
};

struct gasEdgeBCs {
  int local;
  int bc_setid;
  int cs_num;
  gasEdgeBdryCond force[6];
  float unif_val[6];
  int mrp_num;
};

struct gasVtBCs {
  int local;
  int bc_setid;
  int cs_num;
  gasVtBdryCond force[6];
  float unif_val[6];
};

struct gasModelBCsTB {
  char fname[32];
  tblHandle layerTB;
};

struct gasFaceBCsTB {
  char fname[32];
  int num_layers;
  tblHandle layerTB;
};
typedef gasFaceBCsTB gasEdgeBCsTB;
typedef gasFaceBCsTB gasVtBCsTB;

struct gasBCSet {
  char name[32];
};

void gas_InitBCs();
void gas_NewModelBCs(const char* name, int* bc_num);
void gas_NewFaceBCs(const char* name, int num_layers, int* bc_num);
void gas_NewEdgeBCs(const char* name, int num_layers, int* bc_num);
void gas_NewVertBCs(const char* name, int num_layers, int* bc_num);
void gas_FreeModelBCs(int bc_num);
void gas_FreeFaceBCs(int bc_num);
void gas_FreeEdgeBCs(int bc_num);
void gas_FreeVertBCs(int bc_num);
void gas_SetModelBCs(int bc_num, int layer, gasModelBCs* bc);
void gas_SetFaceBCs(int bc_num, int layer, gasFaceBCs* bc);
void gas_SetEdgeBCs(int bc_num, int layer, gasEdgeBCs* bc);
void gas_SetVtBCs(int bc_num, int layer, gasVtBCs* bc);
void gas_GetModelBCs(int bc_num, int layer, gasModelBCs* bc);
void gas_GetFaceBCs(int bc_num, int layer, gasFaceBCs* bc);
void gas_GetEdgeBCs(int bc_num, int layer, gasEdgeBCs* bc);
void gas_GetVtBCs(int bc_num, int layer, gasVtBCs* bc);
char* gas_GetModelBCName(int bc_num);
char* gas_GetFaceBCName(int bc_num);
char* gas_GetEdgeBCName(int bc_num);
char* gas_GetVertBCName(int bc_num);
int gas_GetFaceBCNumLayers(int bc_num);
int gas_GetEdgeBCNumLayers(int bc_num);
int gas_GetVertBCNumLayers(int bc_num);
void gas_GetNumModelBCs(int* num);
void gas_GetNumFaceBCs(int* num);
void gas_GetNumEdgeBCs(int* num);
void gas_GetNumVertBCs(int* num);
void gas_GetFirstModelBC(int* num);
void gas_GetNextModelBC(int* num);
void gas_GetFirstFaceBC(int* num);
void gas_GetNextFaceBC(int* num);
void gas_GetFirstEdgeBC(int* num);
void gas_GetNextEdgeBC(int* num);
void gas_GetFirstVertBC(int* num);
void gas_GetNextVertBC(int* num);
void gas_GetBcnumModelBCs(int slot, int* bc_num);
void gas_GetBcnumFaceBCs(int slot, int* bc_num);
void gas_GetBcnumEdgeBCs(int slot, int* bc_num);
void gas_GetBcnumVertBCs(int slot, int* bc_num);
// entity: 0 vertex, 1 edge, 2 face, 3 model; any other value answers 1.
gasBoolean gas_ReferenceBCName(const char* name, int entity);
int gas_ZeroVal(float* val);
gasBoolean gas_WriteBCs(FILE* fp, gasBoolean ascii);
gasBoolean gas_ReadBCs(FILE* fp, gasBoolean ascii, int* cur_vers, int* file_vers);

void gas_InitBCSet();
void gas_AddBCSet(gasBCSet* set, int* bc_set_num);
void gas_SetBCSet(gasBCSet* set, int bc_set_num);
void gas_DeleteBCSet(int bc_set_num);
gasBoolean gas_GetBCSet(int bc_set_num, gasBCSet* set);
gasBoolean gas_GetBCSetName(int slot, char* name);
void gas_GetFirstBCSet(int* num);
void gas_GetNextBCSet(int* num);
void gas_GetNumBCSet(int* num);
int gas_ValidBCSetNum();
gasBoolean gas_ReferenceBCSetName(const char* name);
void gas_GetBCSetnumBCSet(int slot, int* num);
gasBoolean gas_WriteBCSet(FILE* fp, gasBoolean ascii);
gasBoolean gas_ReadBCSet(FILE* fp, gasBoolean ascii, int* cur_vers, int* file_vers);

// ---------------------------------------------------------------------------
// Response sets and volume meshes

typedef struct _gasMrpTB {
  elcHandle* mrp;  // indexed form, owned
  char fname[32];
} gasMRPTB;

void gas_InitMRP();
// Replaces *mrp_handle (file form) by a new record in indexed form: node
// data at dense indices 0 .. num_nodes-1 in node order, connectivity by
// index, element boxes and the tolerance set. The old record is freed.
// gasFalse (the record unchanged, a message) when a connectivity entry
// names no node of the set.
gasBoolean gas_HashMRP(elcHandle** mrp_handle);
gasBoolean gas_UnHashMRP(elcHandle** mrp);
void gas_KDTreeMRP(elcHandle* mrp);
void gas_AddMRP(const char* fname, elcHandle* handle, int* mrp_num);
gasBoolean gas_SetMRP(const char* name, elcHandle* handle, int mrp_num);
void gas_DeleteMRP(int mrp_num);
gasBoolean gas_GetMRP(int mrp_num, elcHandle** handle);
gasBoolean gas_GetMRPfname(int mrp_num, char** pers_fname);
int gas_ReferenceMRPName(const char* mrp_name, int* mrp_num);
void gas_GetFirstMRP(int* num);
void gas_GetNextMRP(int* num);
void gas_GetNumMRP(int* num);
int gas_ValidMRPNum();
void gas_GetMRPnumMRP(int slot, int* num);
gasBoolean gas_WriteMRP(FILE* fp, gasBoolean ascii);
gasBoolean gas_ReadMRP(FILE* fp, gasBoolean ascii, int* cur_vers, int* file_vers);

struct gasMsh {
  mshMesh3dHandle msh_handle;  // owned
  int persistent;
  char fname[32];
};

void gas_InitMSH();
void gas_AddMSH(gasBoolean persistent, const char* pers_fname, mshMesh3dHandle handle,
                int* msh_num);
void gas_DeleteMSH(int msh_num);
gasBoolean gas_GetMSH(int msh_num, mshMesh3dHandle* handle);
gasBoolean gas_WriteMSH(FILE* fp, gasBoolean ascii);
gasBoolean gas_ReadMSH(FILE* fp, gasBoolean ascii, int* cur_vers, int* file_vers);

// ---------------------------------------------------------------------------
// Cracks

typedef enum : int {
  gasShellCrk = 0,
  gasThreeDCrk = 1,
  gasSurfCrk = 2,
  gasInternCrk = 3,
  gasSymCrk = 4,
} gasCrkType;

// The crack classes register themselves by name ("ShellCrk", "ThreeDCrk",
// "SurfCrk", "InternCrk", "SymCrk"); reading a crack of a class that is
// not registered fails with a message. A null class removes the name.
void gas_RegisterCrkClass(const char* name, OdcClassRec* cls);

void gas_InitCRK();
void gas_AddCRK(gasCrkType crk_type, OdcObject crk_obj);
void gas_RemoveCRK(OdcObject crk_obj);
gasBoolean gas_GetCRK(gasTag crk_tag, OdcObject* crk_obj);
gasTag gas_GetCRKtag(OdcObject crk_obj);
void gas_GetNumCRKs(int* num_crks);
int gas_CrknumOfSlot(int slot);
int gas_GetFirst();
void gas_GetNext(gasTag* crk_tag);
gasBoolean gas_GetCRKFromName(const char* name, OdcObject* crk_obj);
char* gas_UniqueCRKName(gasCrkType crk_type);
gasBoolean gas_WriteCRK(FILE* fp, gasBoolean ascii);
gasBoolean gas_ReadCRK(FILE* fp, gasBoolean ascii, int* cur_vers, int* file_vers);

// ---------------------------------------------------------------------------
// Coordinate systems

struct gasCoordSys {
  csHandle* cs_handle;  // owned
  char name[32];
};

void gas_InitCS();
void gas_DefaultCS(gasCoordSys* cs);
void gas_AddCS(gasCoordSys* cs, int* cs_num);
void gas_SetCS(gasCoordSys* cs, int cs_num);
void gas_DeleteCS(int cs_num);
gasBoolean gas_GetCS(int cs_num, gasCoordSys* cs);
int gas_GetCSnumCS(int slot, int* cs_num);
gasBoolean gas_GetCSName(int slot, char* name);
gasBoolean gas_GetCSName_num(int cs_num, char* name);
void gas_GetFirstCS(int* num);
void gas_GetNextCS(int* num);
void gas_GetNumCS(int* num);
int gas_ValidCSNum();
gasBoolean gas_ReferenceCSName(const char* name);
gasBoolean gas_WriteCS(FILE* fp, gasBoolean ascii);
gasBoolean gas_ReadCS(FILE* fp, gasBoolean ascii, int* cur_vers, int* file_vers);

// ---------------------------------------------------------------------------
// Groups and cohesive surfaces, with their records

struct region_desc;
struct face_desc;
struct edge_desc;
struct vertex_desc;

// A named set of entities of the geometry-level model.
struct groupHandle {
  int num_reg;
  int num_face;
  int num_edge;
  int num_vert;
  region_desc** regions;
  face_desc** faces;
  edge_desc** edges;
  vertex_desc** verts;
};

typedef struct _cohsurfMat {
  int mat_id;
  int mat_type;
  float sigma_crit;
  float initial_k;
  float delta_normal_crit;
  float delta_tangent_crit;
  float delta_soft_crit;
  float beta;
} cohsurfMat;

typedef struct _cohsurfHandle {
  int num_face;
  face_desc** faces;
  cohsurfMat mat;
} cohsurfHandle;

// The file forms refer to entities by id; a null entry is written as id
// 0 and reads back null, as does an id the geometry-level model lacks.
// Writers: 1, or 0 on an output error. Readers: 1 and a new record, or 0
// (no record) when the header is missing or foreign (length outside 2-79)
// or a count is negative or beyond the bytes left.
int groupWrite(FILE* fp, int ascii, groupHandle* group);
int groupRead(FILE* fp, int ascii, groupHandle** group);
void groupFree(groupHandle* group);
int cohsurfWrite(FILE* fp, int ascii, cohsurfHandle* cohsurf);
int cohsurfRead(FILE* fp, int ascii, cohsurfHandle** cohsurf);
void cohsurfFree(cohsurfHandle* cohsurf);

typedef struct _gasGroup {
  groupHandle* handle;  // owned
  char name[32];
} gasGroup;

struct gasCohSurf {
  cohsurfHandle* cohsurf_handle;  // owned
  char name[32];
};

void gas_InitGroup();
int gas_NewGroup(const char* name, gasGroup* group, int* num);
void gas_DeleteGroup(int num);
gasBoolean gas_GetGroup(int num, gasGroup* group);
int gas_GetGroupnumGroup(int slot, int* num);
void gas_GetFirstGroup(int* num);
void gas_GetNextGroup(int* num);
void gas_GetNumGroup(int* num);
gasBoolean gas_WriteGroup(FILE* fp, gasBoolean ascii);
gasBoolean gas_ReadGroup(FILE* fp, gasBoolean ascii, int* cur_vers, int* file_vers);

void gas_InitCohSurf();
int gas_NewCohSurf(const char* name, gasCohSurf* cohsurf, int* num);
void gas_DeleteCohSurf(int num);
void gas_SetCohSurf(gasCohSurf* cohsurf, int num);
gasBoolean gas_GetCohSurf(int num, gasCohSurf* cohsurf);
int gas_GetCohSurfnumCohSurf(int slot, int* num);
void gas_GetFirstCohSurf(int* num);
void gas_GetNextCohSurf(int* num);
void gas_GetNumCohSurf(int* num);
gasBoolean gas_WriteCohSurf(FILE* fp, gasBoolean ascii);
gasBoolean gas_ReadCohSurf(FILE* fp, gasBoolean ascii, int* cur_vers, int* file_vers);

// ---------------------------------------------------------------------------
// Springs, spreadsheets and rivet orientations

struct gasSpring {
  char name[32];
  int elem_type;
  float rg_scale;
  int spring_type[6];
  int sheet_table[6];
};

struct gasSpdSheet {
  char name[32];
  int num_vals;
  float stress[12];
  float strain[12];
};

struct gasRivet_ort {
  char name[32];
  int rivet_ort;
  float rivet_ref[9];
};

void gas_InitSprings();
void gas_AddSprings(gasSpring* spring, int* num);
void gas_SetSprings(gasSpring* spring, int num);
void gas_DeleteSprings(int num);
gasBoolean gas_GetSprings(int num, gasSpring* spring);
gasBoolean gas_GetSpringFromName(const char* name, int* num);
gasBoolean gas_ReferenceSpringName(const char* name);
int gas_ValidSpringNum();
void gas_GetNumSprings(int* num);
void gas_GetFirstSpring(int* num);
void gas_GetNextSpring(int* num);
void gas_GetSpringnumSprings(int slot, int* num);
gasBoolean gas_WriteSprings(FILE* fp, gasBoolean ascii);
gasBoolean gas_ReadSprings(FILE* fp, gasBoolean ascii, int* cur_vers, int* file_vers);

void gas_InitSpdSheets();
void gas_AddSpdSheets(gasSpdSheet* sheet, int* num);
void gas_SetSpdSheets(gasSpdSheet* sheet, int num);
void gas_DeleteSpdSheets(int num);
gasBoolean gas_GetSpdSheets(int num, gasSpdSheet* sheet);
gasBoolean gas_GetSpdSheetFromName(const char* name, int* num);
gasBoolean gas_ReferenceSpdSheetName(const char* name);
int gas_ValidSpdSheetNum();
void gas_GetNumSpdSheets(int* num);
void gas_GetFirstSpdSheet(int* num);
void gas_GetNextSpdSheet(int* num);
void gas_GetSpdSheetnumSpdSheets(int slot, int* num);
gasBoolean gas_WriteSpdSheets(FILE* fp, gasBoolean ascii);
gasBoolean gas_ReadSpdSheets(FILE* fp, gasBoolean ascii, int* cur_vers, int* file_vers);

void gas_InitRivet_orts();
void gas_AddRivet_orts(gasRivet_ort* gas_rivet_ort, int* rivet_ort_num);
gasBoolean gas_GetRivet_orts(int rivet_ort_num, gasRivet_ort* rivet_ort);
gasBoolean gas_WriteRivet_orts(FILE* fp, gasBoolean ascii);
gasBoolean gas_ReadRivet_orts(FILE* fp, gasBoolean ascii, int* cur_vers, int* file_vers);
