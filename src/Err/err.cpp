// Registration, report lines and their processing.
#include "Err/err.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "Utl/utl_echo.h"
#include "Utl/utl_heap.h"

namespace {

// Keeps a growing list of registered errors and turns a raised one into a report line.
// err_assert_error looks up the mnemonic and hands the entry to err_direct_error, which formats
// the parameter, joins the line and passes it on with the flag word of its severity; the bits of
// that word select printing, logging, the user routine and abort. The state lives in err_loc, and
// numeric parameters share one static buffer, so reports have to be raised from one thread at a
// time.
constexpr unsigned kInfoDefault = 0x0a;
constexpr unsigned kWarnDefault = 0x0a;
// 0x32 is the print bit 0x02 plus both abort bits 0x30; the 0x0a of the other levels is print 0x02
// plus user 0x08.
constexpr unsigned kTermDefault = 0x32;
constexpr char kLogName[] = "error.log";

Err_loc initial_state() {
  Err_loc s{};
  s.I_flags = kInfoDefault;
  s.W_flags = kWarnDefault;
  s.T_flags = kTermDefault;
  std::snprintf(s.log_name, sizeof s.log_name, "%s", kLogName);
  return s;
}

// The parameter text; the numeric kinds share one buffer, reused by every
// report.
char param_text[40];

const char* err_fmt_param(const void* parameter, P_type param_type) {
  const auto* p = static_cast<const Param*>(parameter);
  if (!parameter) return "";
  switch (param_type) {
    case ERR_INT_PARAM:
      std::snprintf(param_text, sizeof param_text, " %d ", p->param_i);
      return param_text;
    case ERR_FLOAT_PARAM:
      std::snprintf(param_text, sizeof param_text, " %g ", p->param_f);
      return param_text;
    case ERR_DOUBLE_PARAM:
      std::snprintf(param_text, sizeof param_text, " %g ", p->param_d);
      return param_text;
    case ERR_CHAR_PARAM:
      // The address of a Param works here as well, since param_s starts at the address of the
      // union.
      return static_cast<const char*>(parameter);
    default:
      return "";
  }
}

const char kSeverityLetter[] = "IWT";

std::string err_fmt_report(Sever severity, const char* facility, const char* mnemonic,
                           const char* text1, const char* param, const char* text2) {
  std::string rpt;
  if (facility) rpt += facility;
  rpt += '-';
  // Indexed by severity, which must already be limited to 0 to 2.
  rpt += kSeverityLetter[severity];
  rpt += '-';
  if (mnemonic) rpt += mnemonic;
  rpt += "   ";
  for (const char* part : {text1, param, text2}) {
    // Only null is skipped; an empty text still adds its blank. Texts ending in "[" and starting
    // with "]" around the int 7 give "[  7  ]".
    if (!part) continue;
    rpt += part;
    rpt += ' ';
  }
  return rpt;
}

void err_proc_report(unsigned flags, const std::string& rpt) {
  if (flags & ERR_FLAG_PRINT) utl_echo("\n%s\n", rpt.c_str());
  if (flags & ERR_FLAG_LOG) {
    // Opened on the first logged report with "w", which empties an old file; after a failed open
    // the next logged report tries again.
    if (!err_loc.log) err_loc.log = std::fopen(err_loc.log_name, "w");
    if (err_loc.log) {
      std::fprintf(err_loc.log, "\n%s\n", rpt.c_str());
      std::fflush(err_loc.log);
    }
  }
  if ((flags & ERR_FLAG_USER) && err_loc.err_routine) err_loc.err_routine(rpt.c_str());
  if (flags & ERR_FLAG_ABORT) {
    // abort need not flush open streams, so that is done first.
    std::fflush(nullptr);
    std::abort();
  }
}

unsigned level_flags(Sever severity) {
  switch (severity) {
    case ERR_INFORMATION:
      return err_loc.I_flags;
    case ERR_WARNING:
      return err_loc.W_flags;
    default:
      return err_loc.T_flags;
  }
}

void copy_bounded(char* to, std::size_t room, const char* from) {
  std::snprintf(to, room, "%s", from ? from : "");
}

}  // namespace

Err_loc err_loc = initial_state();

void err_report_control(unsigned I_flags, unsigned W_flags, unsigned T_flags) {
  auto with_defaults = [](unsigned flags, unsigned defaults) {
    // With defaults 0x0a, 1 becomes 0x0b, while 0x04 lacks the switch bit and stays 0x04.
    return (flags & ERR_FLAG_ON) ? flags | defaults : flags;
  };
  err_loc.I_flags = with_defaults(I_flags, kInfoDefault);
  err_loc.W_flags = with_defaults(W_flags, kWarnDefault);
  err_loc.T_flags = with_defaults(T_flags, kTermDefault);
}

void err_name_log_file(const char* file_name) {
  copy_bounded(err_loc.log_name, sizeof err_loc.log_name, file_name);
  err_loc.log_file = 1;
}

void err_user_action_routine(Err_routine err_routine) { err_loc.err_routine = err_routine; }

void err_register_error(const char* facility, const char* mnemonic, const char* text1,
                        const char* text2) {
  if (err_loc.list_size == err_loc.list_max) {
    unsigned max = err_loc.list_max + ERR_LIST_GROWTH;
    // A null list_head makes this the first allocation. Growth can move the entries, so a pointer
    // into the list may not survive a registration.
    auto* grown = static_cast<Err_list*>(std::realloc(err_loc.list_head, max * sizeof(Err_list)));
    if (!grown) utl_out_of_memory();
    err_loc.list_head = grown;
    err_loc.list_max = max;
  }
  Err_list* e = &err_loc.list_head[err_loc.list_size++];
  copy_bounded(e->facility, sizeof e->facility, facility);
  copy_bounded(e->mnemonic, sizeof e->mnemonic, mnemonic);
  e->text1 = text1;
  e->text2 = text2;
}

void err_assert_error(Sever severity, const char* mnemonic, const void* parameter,
                      P_type param_type) {
  for (unsigned i = 0; mnemonic && i < err_loc.list_size; ++i) {
    const Err_list& e = err_loc.list_head[i];
    if (std::strcmp(e.mnemonic, mnemonic) == 0) {
      err_direct_error(severity, e.facility, e.mnemonic, e.text1, e.text2, parameter, param_type);
      return;
    }
  }
  utl_echo("could not find the mnemonic\n");
}

void err_direct_error(Sever severity, const char* facility, const char* mnemonic, const char* text1,
                      const char* text2, const void* parameter, P_type param_type) {
  // An unknown severity is treated as terminal, which also keeps the severity letter lookup in
  // range.
  if (severity < ERR_INFORMATION || severity > ERR_TERMINAL) severity = ERR_TERMINAL;
  std::string rpt = err_fmt_report(severity, facility, mnemonic, text1,
                                   err_fmt_param(parameter, param_type), text2);
  err_proc_report(level_flags(severity), rpt);
}

void err_reset() {
  // Closing and freeing come first because the assignment below overwrites both pointers.
  if (err_loc.log) std::fclose(err_loc.log);
  std::free(err_loc.list_head);
  err_loc = initial_state();
}
