// ABAQUS runs and their results, and the commands of the ABAQUS page.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Ait/ait_cond.h"
#include "Ait/ait_query.h"
#include "Gbl/gbl_abaqus.h"
#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_ffr.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_state.h"
#include "Trn/trn_abaqus.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_spawn.h"

// Cuts by length and does not look for a dot, so the extension must have three letters:
// "plate.inp" gives "plate", while a name of four characters or fewer gives an empty string.
std::string abaqus_job_name(const std::string& fname) {
  return fname.size() > 4 ? fname.substr(0, fname.size() - 4) : std::string();
}

int run_abaqus_cmd(const char* fname) {
  const std::vector<std::string> argv = {"abaqus.bat", "interactive",
                                         std::string("job=") + (fname ? fname : ""), "-analysis"};
  const UtlSpawnResult r = utl_spawn(argv, 1);
  if (!r.started) {
    std::printf("Failed trying to execute ABAQUS\n");
    std::fflush(stdout);
    return 0;
  }
  // A run that started but did not end with status 0 gives 0 without a message here.
  return r.exited && r.status == 0 ? 1 : 0;
}

int abaqus_read_shell_ffr(const char* name) {
  FILE* fp = std::fopen(name, "r");
  if (fp == nullptr) {
    std::printf("Could not open the selected file (%s)\n", name);
    std::fflush(stdout);
    return 0;
  }
  int n_nodes = 0;
  AitGetNumNodes(&n_nodes);
  // Codes 1-6 at positions 0-5 and 10-15 at 6-11: the value order of a line.
  static const int index[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  struct Row {
    int node;
    float v[12];
  };
  // Rows are held back until the whole file has been read, so a bad line leaves the node responses
  // of the model unchanged.
  std::vector<Row> rows;
  char line[512];
  int line_no = 0;
  int ok = 1;
  while (std::fgets(line, sizeof line, fp)) {
    ++line_no;
    Row r = {};
    char tag = 0;
    // A good line converts 14 items: the tag, the node index and twelve values.
    const int got = std::sscanf(line, " %c %d %g %g %g %g %g %g %g %g %g %g %g %g", &tag, &r.node,
                                &r.v[0], &r.v[1], &r.v[2], &r.v[3], &r.v[4], &r.v[5], &r.v[6],
                                &r.v[7], &r.v[8], &r.v[9], &r.v[10], &r.v[11]);
    if (got <= 0) continue;  // a blank line
    // Node indices in the file start at 0: with 10 nodes, 0 to 9 pass and 10 stops the read.
    if (got != 14 || tag != 'D' || r.node < 0 || r.node >= n_nodes) {
      std::printf("abaqus results: %s, line %d: %s\n", name, line_no,
                  got == 14 && tag == 'D' ? "node outside the model" : "cannot read the line");
      ok = 0;
      break;
    }
    rows.push_back(r);
  }
  std::fclose(fp);
  if (!ok) {
    std::fflush(stdout);
    return 0;
  }
  AitDefineNodeRespCode();
  // The file's zero-based index becomes the 1-based node of the analysis model, so index 0 sets
  // node 1.
  for (const Row& r : rows) AitDefineNodeResponse(r.node + 1, 12, index, r.v);
  return 1;
}

// ---------------------------------------------------------------------------
// Commands

int write_abaqusSHELLinp(int quad_flag) {
  if (quad_flag == 2) return 0;
  if (gbl_kalvcurr(TST_EMPTY_DATABASE, 0, 0)) return 0;
  FILE* fp = nullptr;
  std::string name;
  if (!gbl_getopen_outputfile("inp", &fp, &name, 1) || fp == nullptr) return 0;
  // An analysis model built earlier, perhaps with the other interpolation order, must not be
  // reused. The writer called next builds its own and also closes fp.
  gbl_kalvcurr(CLR_AIT_VALID, 0, 0);
  return abaqus_write_shell_inp(fp, quad_flag);
}

int write_abaqusSOLIDinp() {
  if (gbl_kalvcurr(TST_EMPTY_DATABASE, 0, 0)) return 0;
  FILE* fp = nullptr;
  std::string name;
  if (!gbl_getopen_outputfile("inp", &fp, &name, 1) || fp == nullptr) return 0;
  // Only the chosen name is needed from here on; abaqus_convert_fem_inp opens the .inp file itself
  // from base.
  std::fclose(fp);
  const std::string base = abaqus_job_name(name);
  // The neutral file is written beside the input file and converted at once.
  if (gbl_kalvcurr(TST_CHANGES_MADE, 0, 0)) gbl_fem_done();
  // FE data that is already initialized is used as it is; gbl_fem_initialize runs only when the
  // flag is not 1.
  if (gbl_fem_initialized != 1 && !gbl_fem_initialize(1, 0)) return 0;
  const std::string fem = base + ".fem";
  FILE* ff = std::fopen(fem.c_str(), "w");
  if (ff == nullptr) {
    std::printf("write_abaqusSOLIDinp: %s cannot be written\n", fem.c_str());
    std::fflush(stdout);
    return 0;
  }
  int ok = gbl_write_femFmt(ff, base.c_str(), 1, 0, nullptr, 0, nullptr);
  // Buffered output may fail only when it is flushed, so the result of fclose counts as part of
  // the write. A neutral file known to be incomplete is not converted.
  if (std::fclose(ff) != 0) ok = 0;
  if (!ok) {
    std::printf("write_abaqusSOLIDinp: %s could not be written completely\n", fem.c_str());
    std::fflush(stdout);
    return 0;
  }
  return abaqus_convert_fem_inp(nullptr, base.c_str());
}

int run_abaqus() {
  if (gbl_kalvcurr(TST_EMPTY_DATABASE, 0, 0)) return 0;
  FILE* fp = nullptr;
  std::string name;
  if (!gbl_getopen_userfile("inp", &fp, &name, 1) || fp == nullptr) return 0;
  // The file was opened only to get its name, so it is closed before the run uses it.
  std::fclose(fp);
  return run_abaqus_cmd(abaqus_job_name(name).c_str());
}

int read_abaqusSHELLfil() {
  if (gbl_kalvcurr(TST_EMPTY_DATABASE, 0, 0)) return 0;
  FILE* fp = nullptr;
  std::string name;
  if (!gbl_getopen_userfile("fil", &fp, &name, 1) || fp == nullptr) return 0;
  gbl_kalvcurr(CLR_AIT_VALID, 0, 0);
  const std::string job = abaqus_job_name(name);
  const std::string inp = job + ".inp";
  int quad = 0;
  FILE* ip = std::fopen(inp.c_str(), "r");
  bool have_order = false;
  if (ip != nullptr) {
    char blank = 0;
    // abaqus_write_shell_inp starts the file with "** 0" or "** 1". The tests run from left to
    // right, so the two stars are consumed before fscanf takes the blank and the order. Any other
    // start leaves have_order false.
    have_order = std::fgetc(ip) == '*' && std::fgetc(ip) == '*' &&
                 std::fscanf(ip, "%c%d", &blank, &quad) == 2 && (quad == 0 || quad == 1);
    std::fclose(ip);
  }
  if (!have_order) {
    std::printf("read_abaqusSHELLfil: the interpolation order cannot be read from %s\n", inp.c_str());
    std::fflush(stdout);
    std::fclose(fp);
    return 0;
  }
  // The model has to be rebuilt with the order found in the .inp file, since quadratic elements
  // add midside nodes and the node count must match that of the results.
  AitSetGblAnalParams(quad, 4);
  if (AitInitialize(aitSET) != AIT_OK) {
    std::fclose(fp);
    return 0;
  }
  int n_nodes = 0;
  AitGetNumNodes(&n_nodes);
  const std::string ffr = job + ".ffr";
  if (!abaqus_convert_fil(fp, name.c_str(), ffr.c_str(), n_nodes)) {
    uikglobal.gbl_message(UIK_MSG_INFO, "Number of nodes in current model and chosen results file don't match.");
    uikglobal.gbl_message(UIK_MSG_INFO,
                          "Make sure the current .inp was written with the same interpolation order as the chosen .fil");
    return 0;
  }
  if (!abaqus_read_shell_ffr(ffr.c_str())) return 0;
  uikglobal.gbl_message(UIK_MSG_INFO, "ABAQUS results file was read successfully.");
  return 1;
}

int read_abaqusSOLIDfil() {
  if (gbl_kalvcurr(TST_EMPTY_DATABASE, 0, 0)) return 0;
  // Done before the file is chosen because the converter needs the node count of the FE data.
  if (!gbl_fem_initialize(1, 0)) return 0;
  const int n = gbl_fem_num_nodes();
  FILE* fp = nullptr;
  std::string name;
  if (!gbl_getopen_userfile("fil", &fp, &name, 1) || fp == nullptr) return 0;
  const std::string ffr = abaqus_job_name(name) + ".ffr";
  // A results file left by an earlier translation must not pass for this one.
  if (!abaqus_convert_fil(fp, name.c_str(), ffr.c_str(), n)) {
    std::printf("read_abaqusSOLIDfil: %s could not be translated\n", name.c_str());
    std::fflush(stdout);
    return 0;
  }
  FILE* rp = std::fopen(ffr.c_str(), "r");
  if (rp == nullptr) {
    std::printf("Could not open the selected file (%s)\n", ffr.c_str());
    std::fflush(stdout);
    return 0;
  }
  const int ok = gbl_input_fem_results(ffr.c_str(), rp, 0, 0);
  std::fclose(rp);
  return ok;
}
