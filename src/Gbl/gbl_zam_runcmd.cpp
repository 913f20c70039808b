// The "Run ZAM analysis" command: the run dialog, then the solver start.
#include <string>
#include <vector>

#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_zam.h"

int gbl_runZAM(const char* name) {
  // The dialog edits the name in place: room for any model name.
  const std::string preset = std::string(name ? name : "") + ".zam";
  const int size = static_cast<int>(preset.size()) + 256;
  std::vector<char> buffer(static_cast<size_t>(size), '\0');
  preset.copy(buffer.data(), preset.size());
  DgbRunZAM run{buffer.data(), 1, 0, 0, 0, 0, 1};
  if (!DgbBlockingRunZAM(&run, size)) return 0;
  buffer[static_cast<size_t>(size) - 1] = '\0';
  return gbl_zam_start(run);
}

int gbl_run_zam() {
  if (gbl_kalvcurr(TST_EMPTY_DATABASE, 0, 0)) return 0;
  return gbl_runZAM(gbl_get_cur_file_name()) == 1 ? 1 : 0;
}
