// Stress intensity factors of every crack front from one set of analysis
// results, written as one table per front ("-sifs" batch mode).
#include <cstdio>
#include <string>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Gas/gas.h"
#include "Gbl/gbl_auto.h"
#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_ffr.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_zam.h"
#include "Odcp/odc.h"
#include "Red/red_ops.h"
#include "Sas/sas_fraccode.h"
#include "Trn/trn_abaqus.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_newfile.h"

Edge* gbl_auto_front_edge(Vertex* tip) {
  if (tip == nullptr) return nullptr;
  int n = 0;
  red_g_nev(tip, &n);
  if (n <= 0) return nullptr;
  std::vector<Edge*> edges(static_cast<size_t>(n), nullptr);
  red_g_evlist(tip, edges.data(), n);
  for (Edge* e : edges)
    if (e != nullptr && sas_GetDCedge(e) == eFrntBdry) return e;
  return nullptr;
}

namespace {

bool ends_with(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Reads the finite-element results named by base and ext; false after a
// message.
bool read_fem_results(const std::string& base, const std::string& ext) {
  gbl_fem_initialize(1, 0);
  const int nodes = gbl_fem_num_nodes();
  const std::string given = base + "." + ext;
  const std::string ffr = base + ".ffr";
  FILE* in = std::fopen(given.c_str(), "r");
  if (in == nullptr) {
    std::printf("Could not open the selected file (%s)\n", given.c_str());
    return false;
  }
  if (ext == "fil") {
    // The translation closes the results file; an old result file must not
    // pass for this one.
    if (!abaqus_convert_fil(in, given.c_str(), ffr.c_str(), nodes)) {
      std::printf("%s could not be translated\n", given.c_str());
      return false;
    }
  } else if (ext == "dsp") {
    std::fclose(in);
    std::printf("ANSYS not done yet\n");
    return false;
  } else {
    std::fclose(in);
  }
  FILE* res = std::fopen(ffr.c_str(), "r");
  if (res == nullptr) {
    std::printf("Could not open the selected file (%s)\n", given.c_str());
    return false;
  }
  const int ok = gbl_input_fem_results(ffr.c_str(), res, 0, 0);
  std::fclose(res);
  return ok != 0;
}

}  // namespace

int gbl_auto_ComputeSifs(const char* base_in, const char* ext_in, int kind, int npts) {
  if (gbl_kalvcurr(TST_EMPTY_DATABASE, 0, 0) == 1) return 0;
  std::string base = base_in ? base_in : "";
  const std::string ext = ext_in ? ext_in : "";
  if (kind == -1) {
    if (ext == "zamout") {
      // The solver's results are base.l.zamout or base.q.zamout; a base
      // given with its ".l"/".q" loses it.
      if (ends_with(base, ".l") || ends_with(base, ".q")) base.resize(base.size() - 2);
      if (!gbl_input_zam_withname(base.c_str())) {
        std::printf("Failed attempting to read zamout file\n");
        return 0;
      }
    }
  } else if (kind >= 0) {
    if (!read_fem_results(base, ext)) return 0;
  }

  const std::string out_name = base + ".SIFs";
  UtlNewFile file;
  std::string why;
  if (!utl_newfile_begin(&file, out_name.c_str(), &why)) {
    utl_echo("Error open %s for SIFs \n", out_name.c_str());
    std::printf("%s\n", why.c_str());
    return 0;
  }
  FILE* out = file.fp;
  utl_echo("Dump out the SIFs information to %s\n", out_name.c_str());

  DgbCrkOpt opt{0, npts, 0, 0, 0, 1, 1};
  int result = 1;
  for (OdcObject crk : gbl_auto_cracks_3d()) {
    const int fronts = static_cast<int>(OdcSendMsg(crk, "getNumFronts"));
    for (int f = 0; f < fronts; ++f) {
      Vertex* tip = reinterpret_cast<Vertex*>(OdcSendMsg(crk, "getTipVertex", f));
      Edge* e = gbl_auto_front_edge(tip);
      if (e == nullptr) continue;
      const OdcArg edge = reinterpret_cast<OdcArg>(e);
      if (!OdcSendMsg(crk, "getSifsAuto", edge, reinterpret_cast<OdcArg>(&opt)) ||
          !OdcSendMsg(crk, "printSifsAuto", edge, reinterpret_cast<OdcArg>(out)))
        result = 0;
    }
  }
  if (!result && !std::ferror(out)) {
    // Factors that could not be computed leave the old file as it was.
    utl_newfile_abandon(&file);
    return 0;
  }
  if (!utl_newfile_commit(&file, &why) || !result) {
    std::printf("%s\n", why.c_str());
    return 0;
  }
  return result;
}
