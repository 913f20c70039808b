#pragma once
// Frames of the menu interpreter: what is open, as a tree. A page frame has
// one child slot per option (the command or page opened from it); a command
// frame carries the values and collectors of its parameters.
#include "Col/col.h"
#include "Men/uik.h"

typedef struct _GenericFrame {
  UikType type;                    // Command or Cluster
  struct _GenericFrame* parent;    // frame this one was opened from; null for a root page
  void** childptr;                 // the slot of the parent that holds this frame
} GenericFrame;

typedef struct _ClsterFrame {
  UikType type;                    // Cluster
  GenericFrame* parent;
  void** childptr;
  UikCluster* cluster;
  unsigned char* avail_data;       // one byte per option: 1 available, 0 not
  void* cluster_data;              // owned by the page's buildup and teardown hooks
  void* realize_data;              // owned by its realize and destroy hooks
  // followed by num_opts child slots
} ClsterFrame;

typedef struct _CmdFrame {
  UikType type;                    // Command
  GenericFrame* parent;            // the page it was started from, or null
  void** childptr;
  UikCommand* command;
  unsigned param_cnt;              // num_prms
  unsigned param_cur;              // parameters started; param_cnt + 1 once confirmed
  void* intrpt_data;               // owned by the interrupt-menu hooks
  void* child;                     // a frame opened from this command, or null
  unsigned intrpts;                // 1 once the interrupt menu is up
  unsigned confirm;
  int sub_option;                  // pop-up index the command was started with
  unsigned removed;                // its page went while the application function ran
  // followed by param_cnt values, then param_cnt collectors
} CmdFrame;

// Child slot of option i of a page frame.
void** UikClsterSlot(ClsterFrame* frame, unsigned i);
// Values and collectors of a command frame, indexed from 0 (parameter 1 at 0).
void** UikCmdValues(CmdFrame* frame);
ColObj* UikCmdCollectors(CmdFrame* frame);

// Interpreter state.
extern ClsterFrame** root_list;    // root page frames in activation order
extern int num_root;
extern int num_root_alloc;         // grows by 10
extern const char* const** sub_menu_cache;  // pop-up labels handed to realize
extern int sub_menu_size;
extern int dynamic_avail;

// Help stream of the interrupt menu's "Help": help_fd when set, else the
// console-echo stream (null when echo is off).
FILE* UikHelpStream();
