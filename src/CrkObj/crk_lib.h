#pragma once
// The current flaw: the control points and control edges (with their point
// chains, in model coordinates) that flaw insertion works on, one
// module-wide instance. Also the two flaw files around it: the flaw
// description file (a whole transformed flaw, read straight into the
// current flaw) and the ".frt" front point file.
#include <string>
#include <vector>

#include "CrkObj/arbcrack.h"

struct CrkLibCtrlPt {
  int index;
  int location;    // 1 on the model surface, 0 inside the body
  float x, y, z;
  void* vertex;    // the model vertex flaw insertion made here, or null
};

struct CrkLibEdge {
  int index;
  int edge_type;
  int location;    // 0 inside the body, 1 on the model surface
  int ctrl_pt0, ctrl_pt1;
  int num_pts;     // interior points + 2
  float (*pts)[3]; // ctrl_pt0's position, the interior points, ctrl_pt1's
  int num_new;
  void** new_edges;  // the model edges flaw insertion made for this edge
};

struct CrkLibFlaw {
  int nctrl_pts;
  CrkLibCtrlPt* ctrl_pts;
  int nlib_edges;
  CrkLibEdge* edge_lib;
  float plane_eqn[4];  // a x + b y + c z + d = 0
  float plane_pt[3];   // the flaw's reference point
  int front_region;    // handed to the new crack object
  float front_radius;
};

// The current flaw (never null).
CrkLibFlaw* crk_lib_Flaw();
// Frees the current flaw's points and edges.
void crk_lib_ClearGlobalData();
// Replaces the current flaw by a transformed description.
void crk_lib_FillGlobalData(const _arbCrackPointsDescRec* desc);

// The name of a flaw file to read: name when flag is non-zero, else the
// one the file box gives; false for none (or an empty one).
bool crk_lib_FileName(int flag, const char* name, std::string* path);

// Reads a flaw description file into the current flaw: the name given
// (flag non-zero) or the one the file box gives (flag 0). 1 when the file
// was read; 0 when there is no name, the file cannot be opened or is bad
// (a message names the file and the problem), the current flaw then
// unchanged.
int crk_lib_ReadFlawFile(int flag, const char* name);

// Writes a description's flaw description file ("All Data"); 1 on success.
int crk_lib_WriteFlawFile(const _arbCrackPointsDescRec* desc, const char* name);
// Writes its front point file ("Front Only") under crk_lib_FrontFileName;
// 1 on success.
int crk_lib_WriteFrontFile(const _arbCrackPointsDescRec* desc, const char* name);
// The name with ".frt" appended unless its extension is "frt".
std::string crk_lib_FrontFileName(const char* name);
// The front points of a description (transformed coordinates), in edge
// order: the first curved inner edge's start, then every such edge's
// interior points and end.
std::vector<ArbPoint> crk_lib_FrontPoints(const _arbCrackPointsDescRec* desc);

// One flaw of a template, as the "-vestro" input describes it.
struct _ArbCrackInfo {
  char crack_type[40];   // "QrtrEllipse", "HalfEllipse", "FullEllipse",
                         // "PartEllipse", "ExtHalfEllipse" or "ThroughCrk"
  float crk_len[4];      // the template's dimensions (2, 3 or 4 used)
  float trans[3];
  int rot_axis[3];       // 0 x, 1 y, 2 z
  float rot_deg[3];
  int euler_rot;         // 1: rot_deg are Euler angles
  int num_pts;           // front points; below 1 the template's default
  int crv_fit;
  int front_region;
  float front_radius;
};

// Creates the flaw of a template and nucleates it in the current model as
// a new crack; 0 on failure. The templates are not part of this build yet:
// unless a caller installed crk_lib_create_flaw_hook, it says so and
// refuses. Every record it is given is kept in crk_lib_flaws_given.
int crk_lib_CreateFlaw(const _ArbCrackInfo* info);
extern int (*crk_lib_create_flaw_hook)(const _ArbCrackInfo* info);
extern std::vector<_ArbCrackInfo> crk_lib_flaws_given;
