/*
 * Runs Ghostscript on the file and rejects it on a nonzero exit status or the word "Error" in
 * either output stream.
 */
#include "support/ps_check.h"

#include "support/run_program.h"

namespace kt {

bool ghostscript_accepts(const std::string& path, std::string* log) {
  RunResult r = run_program(
      {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", path});
  if (log) *log = r.out + r.err;
  return r.exit_code == 0 && r.out.find("Error") == std::string::npos &&
         r.err.find("Error") == std::string::npos;
}

}  // namespace kt
