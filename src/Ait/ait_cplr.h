#pragma once
// The STAGS coupler: the coupler model file (both decks, the shell-crack
// descriptions, the tag), the points file, the coupler copy of the model
// file and the load-request file; and the reader of the response files that
// the coupling program writes back (displacements, stress resultants,
// crack-tip stress intensity factors in the numbering of the analysis
// model).
//
// The STAGS element numbering: the triangles first, in analysis order, then
// the quadrilaterals and five-node elements; made by AitSTAGInitialize and
// released by AitSTAGDone.
//
// The tag ties a model to the coupler files written from it: the calendar
// time in seconds when the coupler model was written; it is the title of
// the coupler copy of the model file, the fs_tag of the current analysis
// object and the first number of every response file.
#include <cstdio>
#include <string>

#include "Ait/Ait.h"
#include "Ait/ait_analysis.h"
#include "Ait/ait_stags.h"
#include "Dgb/dgb_runstags.h"

// One loaded element edge.
typedef struct {
  int edge_num;  // 1-based position in the element's edge list
  aitBoolean local;
  aitBoolean force[6];
  float bc_val[6];
} eBC;

// What the coupler needs of the program-state layer, installed by it at
// program reset (null: that step fails). write_fys: the model file (path,
// title, ascii), 1 on success. write_nodes: the node list into an open
// stream, 1 on success. choose_response: lets the user choose a response
// file; true with its name without ".cplr", false when cancelled.
struct AitCplrHooks {
  int (*write_fys)(const char* path, const char* title, int ascii);
  int (*write_nodes)(FILE* fp);
  bool (*choose_response)(std::string* name);
};
extern AitCplrHooks ait_cplr_hooks;

// Builds the analysis model in the mode (aitGET writing, aitSET reading
// results) and the element maps; 1, or 0 when the model cannot be built.
int AitSTAGInitialize(aitMode mode);
// Releases the element maps.
void AitSTAGDone();
void FreeElemMap();

// Opens "<base>.<ext>" with the mode; 1 with the stream, else 0 and null.
int OpenFile(const char* base, const char* ext, const char* mode, FILE** fp);

// The analysis element of STAGS element s; 1, or 0 (out untouched) when s
// is outside 1 .. count or no maps are held.
int ait_MapAitElNum(int s, int* elem);
// The STAGS number of an analysis element (0 when it has none); 1, or 0
// when the element is outside the table or no maps are held.
int ait_MapStagElNum(int elem, int* s);

// The coupler files of the current analysis object (MODEL = its name):
// MODEL.new.cplr, MODEL.pts, MODEL.cplr.fys and MODEL.rqst.cplr. 1 when
// every file and section was written; 0 otherwise ("Not a shell
// structure." and nothing written without shell topology).
int ait_DefineCplrModel(const DgbRunSTAGS* run, const STAGSInpData* sets);
// Lets the user choose a response file and reads it; 1 on success.
int ait_GetSolution();
// Reads the response file "<name>.cplr" (name: MODEL2.rsp.CASE) into the
// analysis model; 1 on success. A failed block leaves the responses of the
// blocks read before it.
int ait_ReadCplrResponse(const char* name);

// The request records of the load-request file; 1.
int ait_writeCPLRRqsts(FILE* fp, int load_system);
// Clears the list and appends the edge loads of one element (eBC entries).
void CPLRElemEdgeBCs(int elem, lstHandle list);

// The response blocks, the stream just after the keyword; 1 or 0.
int ait_chkSTAGSconsistency(FILE* fp);
int ait_readSTAGSdsp(FILE* fp);
int ait_readSTAGSsrs(FILE* fp);
int ait_readSTAGSsif(FILE* fp);

// Point values of a triangle (3) or quadrilateral (4, file order) to node
// values.
void ExtrapolateT3ToNodes(const float* pt_vals, float* nd_vals);
void ExtrapolateQ4ToNodes(const float* pt_vals, float* nd_vals);

// Prints the report of a failed read (reading set) or write; 0.
int STAGS_ioError(int reading, const char* func, const char* msg);
