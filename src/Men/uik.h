#pragma once
// Menu records of the command-menu interpreter. The whole menu tree is
// static data: pages (clusters) list options, options are bound to
// commands, sub-pages, the remove action or a pop-up bind list.

typedef enum { Nulltype = 0, Command = 1, Cluster = 2, Remove = 3, BindList = 4 } UikType;

// Every menu record begins with its kind.
typedef struct _UikGeneric {
  UikType type;
} UikGeneric;
typedef UikGeneric* UikObject;

struct _ColObj;  // a collector prototype or instance (pick collectors)
typedef struct _ColObj* ColObj;

// Option callback handed to a page's realize hook: the widget layer calls it
// with the chosen option, the page frame and the chosen pop-up label.
typedef void (*UikOptCallback)(int call_option, void* client_data, int sub_option);

typedef void (*ClsterBuildup)(void** cluster_data);
typedef void (*ClsterTeardown)(void** cluster_data);
typedef void (*ClsterRealize)(char** opt_strings, unsigned char* avail_data,
                              void** realize_data, UikOptCallback callback,
                              void* client_data, int has_popups,
                              const char* const* const* sub_options, int first);
typedef void (*ClsterDestroy)(void** realize_data);
typedef void (*ClsterCmdBuildup)(void** realize_data);

typedef int (*OptAvailPred)(const char* print_name);

typedef struct _UikOption {
  UikObject binding;                // command, page, remove or bind list
  OptAvailPred avail;               // null: always available
  const char* print_name;
  const char* help_text;
  const char* const* sub_options;   // null, or null-terminated pop-up labels
} UikOption;

typedef struct _UikCluster {
  UikType type;                     // Cluster
  unsigned num_opts;
  ClsterBuildup buildup;
  ClsterTeardown teardown;
  ClsterRealize realize;
  ClsterDestroy destroy;
  ClsterCmdBuildup cmd_buildup;
  char** opt_strings;               // filled at the page's first activation
  const char* print_name;
  const char* help_text;
  UikOption* const* options;        // num_opts options in display order
} UikCluster;

typedef struct _UikBindList {
  UikType type;                     // BindList
  UikObject const* bind_list;       // one entry per pop-up label, in label order
} UikBindList;

typedef struct _UikRemove {
  UikType type;                     // Remove
} UikRemove;

// The binding of every page's "return" option.
extern UikRemove Return;

// Interrupt callbacks of a command ("Rubout", "Quit", "Help").
typedef void (*UikIntrptCallback)(void* data);
typedef void (*CmdSetupIntrpts)(UikIntrptCallback rubout, UikIntrptCallback quit,
                                UikIntrptCallback help, void* client_data,
                                void** intrpt_data);
typedef void (*CmdCancelIntrpts)(void** intrpt_data);

// An application function takes num_prms words (0 to 7), the collected
// values in parameter order. It is stored untyped and called with exactly
// that many void* arguments.
typedef void (*CmdApplFunc)();

typedef struct _ColRec {
  ColObj col;          // collector prototype
  const char* prompt;
} ColRec;

enum { UIK_MAX_PRMS = 7 };

typedef struct _UikCommand {
  UikType type;                     // Command
  unsigned num_prms;                // 0 to 7
  CmdApplFunc appl_func;            // may be null
  CmdSetupIntrpts setup_intrpts;
  CmdCancelIntrpts cancel_intrpts;
  const char* print_name;
  const char* help_text;
  const ColRec* prms;               // num_prms collector/prompt pairs
} UikCommand;

// Casts an application function of any arity to the stored type.
template <typename F>
inline CmdApplFunc UikApplFunc(F* f) { return reinterpret_cast<CmdApplFunc>(f); }

// Any menu record as the object an option is bound to.
template <typename T>
inline UikObject UikObj(T* record) { return reinterpret_cast<UikObject>(record); }

// An application function that does nothing (the "cancel" entries of pop-ups).
void NoAction();

// Page interpreter.
void UikInterpClster(UikCluster* cluster, void* parent, void** childptr_hook);
void UikClsterAction(int call_option, void* client_data, int sub_option);
void UikInterpRmv(void* frame);
void UikRmvRec(void* frame);
void UikClsterRmv(void* frame);
void UikSetDynamicAvailChecks(int status);
void UikAvailCheck();

// Command interpreter.
void UikInterpCmd(UikCommand* command, void* parent, void** childptr_hook, int sub_option);
void UikCmdContinuation(void* arg, void* data, ColObj collector = nullptr);
void UikCmdConfirmed(void* data);
void UikCmdRubout(void* data);
void UikCmdQuit(void* data);
void UikCmdHelp(void* data);
void UikCmdRmv(void* frame);
