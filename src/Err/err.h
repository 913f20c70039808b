#pragma once
// The error package: errors are registered once under a facility, a
// mnemonic and two texts, and raised by mnemonic with a severity and an
// optional parameter. A raised error becomes one report line,
//   FAC-L-MNEMONIC   text1 param text2
// which is printed, logged, passed to the user routine and/or ends the
// program, as the flag word of its level says.
//
// The package allocates with the C library, never with the program heap.
#include <cstdio>

typedef enum : int { ERR_INFORMATION = 0, ERR_WARNING = 1, ERR_TERMINAL = 2 } Sever;

typedef enum : int {
  ERR_NO_PARAM = 0,
  ERR_INT_PARAM = 1,
  ERR_FLOAT_PARAM = 2,
  ERR_DOUBLE_PARAM = 3,
  ERR_CHAR_PARAM = 4
} P_type;

// The parameter of a report. Callers pass its address; for ERR_CHAR_PARAM
// they may pass the address of any text instead.
typedef union {
  int param_i;
  float param_f;
  double param_d;
  char param_s[40];
} Param;

// Flag bits of a level.
enum {
  ERR_FLAG_ON = 0x01,     // switched on (no effect by itself)
  ERR_FLAG_PRINT = 0x02,  // print the report under the console-echo rule
  ERR_FLAG_LOG = 0x04,    // append the report to the log file
  ERR_FLAG_USER = 0x08,   // pass the report to the user routine
  ERR_FLAG_ABORT = 0x30,  // either bit aborts the program after the report
};

enum { ERR_FACILITY_LEN = 21, ERR_MNEMONIC_LEN = 31, ERR_LOG_NAME_LEN = 80, ERR_LIST_GROWTH = 50 };

typedef void (*Err_routine)(const char* rpt);

// One registered error. The facility and mnemonic are copies (cut to 20 and
// 30 characters); the texts belong to the caller, who keeps them alive.
typedef struct _err_list {
  char facility[ERR_FACILITY_LEN];
  char mnemonic[ERR_MNEMONIC_LEN];
  const char* text1;  // either text may be null
  const char* text2;
} Err_list;

// The package state.
typedef struct _err_loc {
  unsigned I_flags;         // information, initially 0x0a
  unsigned W_flags;         // warnings, initially 0x0a
  unsigned T_flags;         // terminal errors, initially 0x32
  Err_routine err_routine;  // user routine, null until installed
  int log_file;             // 1 once a log file is named
  FILE* log;                // the log stream, opened on first use
  char log_name[ERR_LOG_NAME_LEN];
  Err_list* list_head;  // registered errors in registration order
  unsigned list_size;   // entries used
  unsigned list_max;    // entries allocated
} Err_loc;

extern Err_loc err_loc;

// Sets the flag words. For each level an argument with bit 0x01 gets the
// level's default bits added (print and user routine for information and
// warnings, print and abort for terminal errors); an argument without it
// is stored as it is, so 0 silences the level.
void err_report_control(unsigned I_flags, unsigned W_flags, unsigned T_flags);
void err_name_log_file(const char* file_name);
void err_user_action_routine(Err_routine err_routine);

// Appends an entry; the array grows by 50 entries when full.
void err_register_error(const char* facility, const char* mnemonic, const char* text1,
                        const char* text2);

// Raises the first registered error with this mnemonic. parameter is a
// Param (or, for ERR_CHAR_PARAM, a text) or null. An unknown mnemonic
// prints "could not find the mnemonic" and nothing else happens.
void err_assert_error(Sever severity, const char* mnemonic, const void* parameter,
                      P_type param_type);

// The same without registration; any of the strings may be null.
void err_direct_error(Sever severity, const char* facility, const char* mnemonic, const char* text1,
                      const char* text2, const void* parameter, P_type param_type);

// The program's setup: levels on (information and warnings printed and
// shown through err_rpt, terminal errors printed and then abort), the log
// name "err_kalv.log", err_rpt as user routine, and every error the
// program raises registered.
void err_kalv();

// The program's user routine: shows a report in the message area as two
// lines of at most 79 characters, at the level of its severity letter.
void err_rpt(const char* rpt);

// Back to the state at program start: nothing registered, initial flags,
// no user routine, log closed. For tests.
void err_reset();
