#pragma once
// Pick collectors as the command interpreter sees them. A command parameter
// names a collector template; an interactive template is copied into a
// running instance by ColInterp, which prompts the user and runs the
// template's set-up. When the instance has its value it hands it on through
// its closure to whoever started it.
//
// The hooks of a collector, in the order the interpreter calls them:
//   prompt(prompt_string, &prompt_data, dyn_prompt)     at the start
//   setup_func(col_contin, &interp_closure, &arg_data, instance)
//                                                       creates arg_data, arms picks
//   col_contin(arg_data)                                finishing (FINISH, ColFinish):
//                                                       builds the value, calls the closure
//   off_prompt(prompt_string, &prompt_data)             value delivered, or abort
//   echo(argument, &echo_data)                          value delivered
//   disarm(argument, arg_data) -> 0/1                   abort while collecting
//   destroy(argument, arg_data)                         end of the command
//   off_echo(argument, &echo_data)                      destroyed after delivering
// Every slot may be null.
#include <cstdio>

typedef enum {
  Collectable = 0,   // interactive; Rubout may return to it
  FixedValue = 1,    // not collected: a ColFixedRec carries the value
  DynamicValue = 2,  // not collected: the value is the command's pop-up index
  CollectOnce = 3    // interactive; Rubout passes over it
} ColType;

struct _ColObj;
typedef struct _ColObj* ColObj;
typedef ColObj Collector;

// A continuation with its data, called as func(value, data, delivering collector).
typedef void (*ColClosureFunc)(void* value, void* data, ColObj collector);
typedef struct _ColClosure {
  ColClosureFunc func;
  void* data;
} ColClosure;

typedef void (*ColPrompt)(const char* prompt_string, void** prompt_data, const char* dyn_prompt);
typedef void (*ColOffPrompt)(const char* prompt_string, void** prompt_data);
typedef void (*ColEcho)(void* argument, void** echo_data);
typedef void (*ColOffEcho)(void* argument, void** echo_data);
typedef void (*ColContinFunc)(void* arg_data);
typedef void (*ColSetupFunc)(ColContinFunc col_contin, ColClosure* closure, void** arg_data,
                             ColObj instance);
typedef int (*ColDisarm)(void* argument, void* arg_data);
typedef void (*ColDestroy)(void* argument, void* arg_data);

typedef struct _ColObj {
  ColType type;
  ColPrompt prompt;
  ColOffPrompt off_prompt;
  const char* prompt_string;  // the collector's own prompt (may be null)
  void* prompt_data;
  ColEcho echo;
  ColOffEcho off_echo;
  void* echo_data;            // the echo's display segment
  ColSetupFunc setup_func;
  ColContinFunc col_contin;   // what FINISH does
  void* arg_data;             // working state, made by setup_func
  void* argument;             // the value once delivered
  ColDisarm disarm;
  ColDestroy destroy;
  void* interp_private;       // the interpreter's ColDynEntry of an instance
  const char* print_name;     // name used by help
  const char* help_text;
} ColObjRec;

// The interpreter's bookkeeping of one running instance.
typedef struct _ColDynEntry {
  Collector collector;
  ColClosure client_closure;  // whoever started the collector
  ColClosure interp_closure;  // {ColInterpContin, the instance}
  short num_children;
  short num_alloc;
  unsigned char active;       // 1 until the value is delivered
  Collector* children;        // sub-collectors in start order
  unsigned char in_setup;     // 1 while setup_func runs
  unsigned char ready;        // a value was handed over during the set-up
  Collector parent;           // the collector that started this one, or null
} ColDynEntry;

// Records that stand in a command's parameter list beside collectors.
typedef struct _ColFixedRec {
  ColType type;  // FixedValue
  void* value;
} ColFixedRec;
typedef struct _ColDynamicRec {
  ColType type;  // DynamicValue
} ColDynamicRec;

// A fixed or dynamic record as a parameter's collector.
inline ColObj ColOf(ColFixedRec* rec) { return reinterpret_cast<ColObj>(rec); }
inline ColObj ColOf(ColDynamicRec* rec) { return reinterpret_cast<ColObj>(rec); }

// 1 while a collector waits for input; a set-up may set 0 (the value is
// complete: finish at once) or -1 (nothing to collect: abandon the command).
extern int collector_status;

ColType ColGetType(ColObj col);
// The value of a FixedValue record, null for any other type.
void* ColFixedValue(ColObj col);

// Starts a collector: a copy of prototype, registered with parent (may be
// null). Clears the message list, prompts, sets collector_status to 1 and
// runs the set-up. Returns the instance.
ColObj ColInterp(ColObj prototype, ColObj parent, ColClosureFunc continuation, void* con_data,
                 const char* dyn_prompt);
// The function of every instance's interp_closure: records the value, takes
// the prompt down, shows the echo, marks the instance inactive and calls the
// client's continuation.
void ColInterpContin(void* collected_data, void* closure_data, ColObj collector);

// Hands a value to the instance as its own closure would. An instance that
// already delivered ignores further values. During the set-up the value is
// only kept and collector_status set to 0: the starter finishes the collector
// once ColInterp has returned.
void ColDeliver(ColObj instance, void* value);

// Makes the collector finish now, as its FINISH button does.
void ColFinish(ColObj instance);
// Abandons the command that owns the collector.
void ColQuit(ColObj instance);
// Destroys a collector and its sub-collectors, sparing col_save (may be null).
void ColInterpDestroy(ColObj instance, ColObj col_save);
// Aborts the running collection below a parameter's collector and frees it
// with its sub-collectors. Returns 1 when the aborted collector had collected
// something.
int ColInterpDisarm(ColObj instance);
// Writes the help of the collector chain to stream (nothing when null).
void ColInterpHelp(ColObj instance, FILE* stream);

// The interpreter's entry of an instance (null for a template).
inline ColDynEntry* ColEntry(ColObj instance) {
  return static_cast<ColDynEntry*>(instance->interp_private);
}
// 1 while the instance collects.
int ColActive(ColObj instance);
