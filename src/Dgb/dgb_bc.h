#pragma once
// The boundary-condition dialogs: new, edit and show dialogs of the four
// kinds (model, face, edge, vertex), the BC-set name, a titled pick list
// and the window that lists every BC. Edit dialogs answer 1 on "Accept"
// and 0 on "Cancel" (the record as it was); show dialogs answer 0. Texts
// handed back belong to the dialog until its next run. Queued answers:
// dgb_hook.h; a press of an item button (BC set, response set) is a
// queued value for that item, the text being ignored.
#include <string>
#include <vector>

// The name (and the layer count) of a new boundary condition.
typedef struct _dgbNewBC {
  char* name;
  int layers;
} dgbNewBC;
// "NEW FACE/EDGE/VERTEX BOUNDARY CONDITION": item 2 name, item 4 layers
// (a count below 1 is stored as 1).
int DgbBlockingNewFaceBC(dgbNewBC* rec);
int DgbBlockingNewEdgeBC(dgbNewBC* rec);
int DgbBlockingNewVertBC(dgbNewBC* rec);
// "NEW MODEL BOUNDARY CONDITION": item 2 name.
int DgbBlockingNewModelBC(dgbNewBC* rec);

// A model BC. model_bc: 0 none, 1 rotation, 2 linear acceleration.
typedef struct _dgbBCmodel {
  char* name;
  int bc_setid;
  int model_bc;
  float x_rot, y_rot, z_rot;
  float x_acc, y_acc, z_acc;
  int mrp_num;
} dgbBCmodel;

// One layer of a face or edge BC. global_local: 0 global Cartesian, 1 the
// entity's local system, 2 user defined (cs_num then names the system).
// disp_trac: 0 displacement (rotation), 1 traction (moment). mrp_num -1:
// no response set.
typedef struct _dgbBCface {
  char* name;
  int num_layers;
  int layer_num;
  int global_local;
  int cs_num;
  int bc_setid;
  int mrp_num;
  int disp_trac0;
  float unif0;
  int disp_trac1;
  float unif1;
  int disp_trac2;
  float unif2;
  int disp_trac3;
  float unif3;
  int disp_trac4;
  float unif4;
  int disp_trac5;
  float unif5;
} dgbBCface;
typedef dgbBCface dgbBCedge;

// One layer of a vertex BC.
typedef struct _dgbBCvt {
  char* name;
  int bc_setid;
  int num_layers;
  int layer_num;
  int global_local;
  int cs_num;
  int disp_trac0;
  float unif0;
  int disp_trac1;
  float unif1;
  int disp_trac2;
  float unif2;
  int disp_trac3;
  float unif3;
  int disp_trac4;
  float unif4;
  int disp_trac5;
  float unif5;
} dgbBCvt;

// The caller's layer hook: it saves the record's values as those of the
// layer shown until now and fills the record with layer new_layer
// (0-based).
typedef void (*DgbBCfacePager)(dgbBCface* rec, int new_layer);
typedef void (*DgbBCvtPager)(dgbBCvt* rec, int new_layer);
typedef void (*DgbBCmodelPager)(dgbBCmodel* rec, int new_layer);

// The edit dialogs, from the 0-based layer cur_layer of num_layers.
// Buttons "Accept", "Prev Layer", "Next Layer", "Cancel". Face and edge
// items: 2 name, 4 layer, 6 the system's name, 7 global / local / user,
// 9 BC set (button), 11 response set (button), then for degree of freedom
// i < 3 the choice at 13 + 3 i and the value at 14 + 3 i, for i >= 3 the
// choice at 21 + 2 (i - 3) and the value at 22 + 2 (i - 3). The vertex
// dialog has no response set: items from 10 on are two lower.
int DgbBlockingFaceBC(dgbBCface* rec, int cur_layer, int num_layers, DgbBCfacePager update);
int DgbBlockingEdgeBC(dgbBCedge* rec, int cur_layer, int num_layers, DgbBCfacePager update);
int DgbBlockingVertBC(dgbBCvt* rec, int cur_layer, int num_layers, DgbBCvtPager update);
// Model items: 2 name, 4 BC set (button), 5 kind, 8/10/12 rotation,
// 15/17/19 acceleration, 21 response set (button). The hook is not called.
int DgbBlockingModelBC(dgbBCmodel* rec, DgbBCmodelPager update);

// The show dialogs: the same items, "Dismiss", "Prev Layer", "Next Layer";
// no choice opens and nothing is stored into the record. 0 always.
int DgbBlockingShowFaceBC(dgbBCface* rec, int num_layers, DgbBCfacePager update);
int DgbBlockingShowEdgeBC(dgbBCedge* rec, int num_layers, DgbBCfacePager update);
int DgbBlockingShowVertBC(dgbBCvt* rec, int num_layers, DgbBCvtPager update);
int DgbBlockingShowModelBC(dgbBCmodel* rec);

// "BOUNDARY CONDITION SET": item 2 the set's name.
typedef struct _DgbBCSet {
  char* name;
} DgbBCSet;
int DgbBlockingBCSet(DgbBCSet* rec);

// A titled list: 1 with pick the chosen entry's 0-based index (headless:
// a queued value for item 1), 0 on "Cancel" with pick untouched.
typedef struct _DgbList {
  const char* title;
  const char* const* items;  // null-terminated
  int pick;
} DgbList;
int DgbBlockingList(DgbList* list);

// The window "SHOW BOUNDARY CONDITIONS": four lists (model, face, edge,
// vertex) filled anew on every call; it returns at once and stays up.
// Choosing entry i of a list shows that BC (the show hook with the 1-based
// position i + 1). Headless, the queued answers are taken at once: a
// value for item 5 to 8 chooses in that list, "Cancel" hides the window.
void DgbBCshow();
// The names the window lists, by kind (0 model ... 3 vertex).
std::vector<std::string> DgbBCshowNames(int kind);

// What the dialogs ask of the attribute tables, set by the program (all
// null until then: no choice, no names).
enum { DGB_BC_MODEL = 0, DGB_BC_FACE = 1, DGB_BC_EDGE = 2, DGB_BC_VERT = 3 };
typedef struct _DgbBCLists {
  // The BC-set list: 1 with *bc_setid the chosen set, 0 when none chosen.
  int (*pick_bc_set)(int* bc_setid);
  // The name of a BC set ("" when there is none).
  std::string (*bc_set_name)(int bc_setid);
  // The response-set list: 1 with *mrp_num the chosen set, 0 when none.
  int (*pick_mrp)(int* mrp_num);
  // The file name of a response set ("" when there is none).
  std::string (*mrp_name)(int mrp_num);
  // The coordinate-system list: the cs_num chosen, 0 when none.
  int (*pick_cs)();
  // The name of a coordinate system ("" when cs_num names none).
  std::string (*cs_name)(int cs_num);
  // The names of every BC of a kind, in list order.
  std::vector<std::string> (*bc_names)(int kind);
  // Shows the BC at a 1-based list position of its kind.
  void (*show_bc)(int kind, int position);
} DgbBCLists;
extern DgbBCLists dgb_bc_lists;
