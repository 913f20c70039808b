// FE deck conversion: deck -> geometry file of its outer faces, material
// file and load-case response records, then the geometry file read in as
// the model; and the facet file read for the conversion.
#include "Gbl/gbl_fem_convert.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Dgb/dgb.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_material.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_update.h"
#include "Red/red_box.h"
#include "Trn/trn.h"
#include "Ugn/ugn_filebox.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

// A whole word read as an int; false when it is not one.
bool whole_int(const std::string& t, int* v) {
  // strtol stops at the first character it cannot use, so "12a" leaves end at the 'a' and is
  // refused. An empty word would leave end at the terminator and needs its own test.
  char* end = nullptr;
  const long x = std::strtol(t.c_str(), &end, 10);
  if (t.empty() || *end != '\0' || x < -2147483647L || x > 2147483647L) return false;
  *v = static_cast<int>(x);
  return true;
}

}  // namespace

int gbl_fem_ReadFacets(const char* path, std::vector<_FacetInfo>* facets, int* count) {
  facets->clear();
  *count = 0;
  if (path == nullptr || *path == '\0') return 1;
  std::ifstream in(path);
  if (!in) {
    std::printf("Could not open the selected file (%s)\n", path);
    return 0;
  }
  // The file length bounds the counts below, so that a corrupt count is refused before memory is
  // reserved for it.
  in.seekg(0, std::ios::end);
  const long long size = in.tellg();
  in.seekg(0);
  // Facets gather in a local list that reaches the caller only after the last one is read, so a
  // failure midway leaves the caller's list empty.
  std::vector<_FacetInfo> out;
  auto bad = [&](const std::string& what) {
    std::printf("Facet file %s: %s\n", path, what.c_str());
    return 0;
  };
  std::string word, t;
  int n = 0;
  if (!(in >> word >> t) || !whole_int(t, &n)) return bad("no facet count");
  // Every facet takes at least a name, a type and two counts.
  if (n < 0 || n > size / 8) return bad("facet count " + t + " is invalid");
  for (int f = 0; f < n; ++f) {
    std::string name;
    int type = 0;
    if (!(in >> name >> t) || !whole_int(t, &type))
      return bad("facet " + std::to_string(f + 1) + " has no name and type");
    if (type != 2) {
      std::printf("add more surf types\n");
      return bad("facet " + name + " has type " + std::to_string(type) +
                 ", whose node numbers cannot be read");
    }
    int m = 0, nn = 0;
    std::string tm, tn;
    // A node number takes at least a digit and a separator, hence size / 2. The product is formed
    // in 64 bits: m = n = 99999 would give 10^10 numbers, beyond an int.
    if (!(in >> tm >> tn) || !whole_int(tm, &m) || !whole_int(tn, &nn) || m < 0 || nn < 0 ||
        (m + 1LL) * (nn + 1LL) > size / 2)
      return bad("facet " + name + " has invalid sizes");
    _FacetInfo fi;
    fi.m = m;
    fi.n = nn;
    // With m = 3 and n = 2 this makes 3 rows of 4, so 12 numbers are read, row by row.
    fi.node_ids.assign(nn + 1, std::vector<int>(m + 1, 0));
    for (std::vector<int>& row : fi.node_ids)
      for (int& id : row)
        if (!(in >> t) || !whole_int(t, &id))
          return bad("facet " + name + " ends before its node numbers");
    out.push_back(std::move(fi));
  }
  *facets = std::move(out);
  *count = static_cast<int>(facets->size());
  return 1;
}

int gbl_fem_ConvertFE(int kind, const char* deck, int num_facets, _FacetInfo* facets,
                      int num_cm, char** cm_names, int num_lc, LoadCaseData* lc,
                      const char* base, int read_geom) {
  std::string deck_name;
  std::vector<std::string> components;
  if (deck == nullptr) {
    // Asked before the program is reset, so that a cancelled choice
    // leaves the model the user has.
    if (kind != 2) {
      gbl_kalvreset();
      return 0;
    }
    char* chosen = BlockingFileBox("cdb");
    std::string cm;
    // Leaving the component name out does not stop the conversion, which then runs with no
    // component.
    if (DgbBlockingName("Component Name:", "", &cm)) components.push_back(cm);
    if (chosen == nullptr) return 0;
    deck_name = chosen;
    utl_free(chosen);
    gbl_kalvreset();
  } else {
    gbl_kalvreset();
    deck_name = deck;
    // A null entry becomes an empty name, so that positions still match the caller's list.
    for (int i = 0; i < num_cm && cm_names; ++i) components.emplace_back(cm_names[i] ? cm_names[i] : "");
  }
  FILE* fd = std::fopen(deck_name.c_str(), "r");
  if (fd == nullptr) {
    std::printf("Could not open the selected file (%s)\n", deck_name.c_str());
    return 0;
  }
  gbl_set_cur_file_name(deck_name.c_str());
  // Completed once the deck reader has set mat_id: deck "job.cdb" with id 3 gives "job.cdb_mat_3".
  // The prefix falls back to "tmp_kvx" without a base.
  std::string mat_file = deck_name + "_mat_";
  const std::string prefix = std::string(base && *base ? base : "tmp") + "_kvx";
  if (kind != 2) {
    std::fclose(fd);
    return 0;
  }
  _FEMData data;
  data.num_facet = num_facets;
  data.facet = facets;
  std::vector<char*> cm_ptrs;
  // These point into the strings of components, which must stay unchanged until the reader has
  // returned.
  for (std::string& c : components) cm_ptrs.push_back(c.data());
  const int read = Trn_ReadAnsysCdb(fd, deck_name.c_str(), &data, static_cast<int>(cm_ptrs.size()),
                                    cm_ptrs.data(), num_lc, lc, prefix.c_str());
  std::fclose(fd);
  if (read == 0) return 0;
  mat_file += std::to_string(data.mat_id);
  const std::string geom = prefix + ".dat";
  // The geometry file named here is opened below, so this step has to come first.
  if (!Trn_ConnToShell(&data, geom.c_str())) return 0;
  trn_load_case_mrp(num_lc, lc, prefix.c_str());
  // The deck reader's node, element and component arrays belong to it;
  // nothing of them is kept here.
  FILE* gd = std::fopen(geom.c_str(), "r");
  if (gd == nullptr) {
    std::printf("Error opening file\n");
    return 0;
  }
  // With read_geom 0 the files are the result: the state stays reset and no model is loaded.
  if (!read_geom) {
    std::fclose(gd);
    return read;
  }
  const int result = gbl_readgeom(gd, geom.c_str());
  std::fclose(gd);
  gbl_read_material(mat_file.c_str());
  float centre[3];
  float half = 0;
  red_chk_modelsize(centre, &half);
  // Set before the batch return below, so batch runs get the model's centre and size too.
  for (int k = 0; k < 3; ++k) view_data.center[k] = centre[k];
  view_data.half_space = half;
  // A model that does not close is taken as a shell, not as an open solid. The open flag is
  // therefore cleared in both branches, and only the shell flag differs.
  if (gbl_chk_closemodel()) {
    gbl_kalvcurr(CLR_OPEN_MODEL, 0, 0);
    gbl_kalvcurr(CLR_SHELL_TOPOLOGY, 0, 0);
  } else {
    gbl_kalvcurr(CLR_OPEN_MODEL, 0, 0);
    gbl_kalvcurr(SET_SHELL_TOPOLOGY, 0, 0);
    if (uikglobal.gbl_message) {
      uikglobal.gbl_message(UIK_MSG_CLEAR, "");
      uikglobal.gbl_message(UIK_MSG_INFO, "Assuming shell model topology");
    }
    std::printf("Assuming shell model topology\n");
  }
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  // Everything after this serves the display, which a batch run skips.
  if (batch_run) return result;
  gbl_reset_view_and_name(centre, half, deck_name.c_str());
  for (int obj = 0; obj <= 5; ++obj) gsw_UpdateDisplayableObject(obj);
  return result;
}

// The null deck name makes gbl_fem_ConvertFE ask for the file, and the null base makes the
// geometry file "tmp_kvx.dat".
int gbl_fem_ConvertANSYS() {
  return gbl_fem_ConvertFE(2, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, nullptr, 1);
}

int gbl_fem_ConvertABAQUS() {
  gbl_kalvreset();
  return 0;
}
