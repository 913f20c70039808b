#pragma once
// Pick collectors as the command interpreter sees them. A command parameter
// names a collector prototype; an interactive prototype is copied into a
// running instance by ColInterp, which prompts the user and runs the
// prototype's set-up. When the instance has its value it hands it to the
// continuation given at the start.
#include <cstdio>

typedef enum {
  Collectable = 0,   // interactive; Rubout may return to it
  FixedValue = 1,    // not collected: the prototype carries the value
  DynamicValue = 2,  // not collected: the value is the command's pop-up index
  CollectOnce = 3    // interactive; Rubout passes over it
} ColType;

struct _ColObj;
typedef struct _ColObj* ColObj;

// Continuation of whoever started a collector: (value, client data).
typedef void (*ColContinFunc)(void* value, void* data);
// Hooks of a prototype; each may be null.
typedef void (*ColSetupFunc)(ColObj instance);    // starts collecting
typedef void (*ColFinishFunc)(ColObj instance);   // builds the value, then ColDeliver
typedef int (*ColDisarmFunc)(ColObj instance);    // abort; 1 when something was collected
typedef void (*ColDestroyFunc)(ColObj instance);  // frees the working state and the value

typedef struct _ColObj {
  ColType type;
  const char* prompt_string;  // the collector's own prompt (may be null)
  const char* print_name;     // name used by help
  const char* help_text;
  void* fixed_value;          // the value of a FixedValue prototype
  ColSetupFunc setup_func;
  ColFinishFunc col_contin;   // null: finishing delivers `argument`
  ColDisarmFunc disarm;       // null counts as "nothing collected"
  ColDestroyFunc destroy;
  void* proto_data;           // a prototype's own static word, copied to instances

  // Instance part: null in prototypes, set by ColInterp.
  void* arg_data;             // working state, owned by the hooks
  void* argument;             // the value once delivered (or made ready by the set-up)
  ColContinFunc continuation;
  void* con_data;
  ColObj parent;              // the collector that started this one, or null
  ColObj* children;           // sub-collectors in start order
  int num_children;
  int num_alloc;
  int active;                 // 1 until the value is delivered
  int in_setup;               // 1 while the set-up runs
  int ready;                  // the set-up made `argument` ready
} ColObjRec;

// 1 while a collector waits for input; a set-up may set 0 (the value is
// complete: finish at once) or -1 (nothing to collect: abandon the command).
extern int collector_status;

ColType ColGetType(ColObj col);
void* ColFixedValue(ColObj col);

// Starts a collector: a copy of prototype, registered with parent (may be
// null). Clears the message list, shows dyn_prompt (when given) and the
// prototype's prompt at level 0, sets collector_status to 1 and runs the
// set-up. Returns the instance.
ColObj ColInterp(ColObj prototype, ColObj parent, ColContinFunc continuation,
                 void* con_data, const char* dyn_prompt);

// Hands a value to the instance's continuation; the instance becomes
// inactive. An instance that already delivered ignores further values. During
// the set-up the value is only kept and collector_status set to 0, so that
// the starter finishes the collector once ColInterp has returned.
void ColDeliver(ColObj instance, void* value);

// Makes the collector deliver its value now.
void ColFinish(ColObj instance);
// Abandons the command that owns the collector.
void ColQuit(ColObj instance);
// Destroys a collector and its sub-collectors, sparing col_save (may be null).
void ColInterpDestroy(ColObj instance, ColObj col_save);
// Aborts the running collection below instance and frees instance and its
// sub-collectors. Returns 1 when the aborted collector had collected something.
int ColInterpDisarm(ColObj instance);
// Writes the help of the collector chain to stream (nothing when null).
void ColInterpHelp(ColObj instance, FILE* stream);
