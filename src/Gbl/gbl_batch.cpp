// The batch modes "-ZAM", "-FEM", "-in" and "-sifs" ("-vestro" is
// gbl_vestro_run.cpp).
//
// Keywords: every position of the argument vector (the program name and
// the mode word included) is compared with the mode's keywords; a match
// takes the next argument as its value, a later match replaces an earlier
// one, other words are skipped. Every failure prints its line and makes
// the mode's result 0; a "-FEM" run that fails before its growth loop
// leaves the model file as it found it.
#include "Gbl/gbl_batch.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <map>
#include <utility>

#include "CrkObj/crk_classes.h"
#include "CrkObj/crk_lib.h"
#include "Gbl/gbl_auto.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_fem_convert.h"
#include "Gbl/gbl_material.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_state.h"
#include "Red/red.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_newfile.h"

namespace {

// The value of the last occurrence of any of the keywords; null when none
// has a value.
const char* keyword(int argc, char** argv, std::initializer_list<const char*> words) {
  const char* value = nullptr;
  for (int i = 0; i + 1 < argc; ++i)
    for (const char* w : words)
      if (std::strcmp(argv[i], w) == 0) value = argv[i + 1];
  return value;
}

void lines(std::initializer_list<const char*> text) {
  for (const char* l : text) std::printf("%s\n", l);
}

// The current step of a crack-growth parameter file: a title word, then a
// label and the step. 0 when the file cannot be opened or read (a line is
// printed).
int current_step(const char* path, int* step) {
  std::ifstream in(path);
  if (!in) {
    std::printf("File %s could not be opened \n", path);
    return 0;
  }
  std::string title, label, value;
  char* end = nullptr;
  if (!(in >> title >> label >> value) ||
      (errno = 0, *step = static_cast<int>(std::strtol(value.c_str(), &end, 10)), *end != '\0') ||
      value.empty()) {
    std::printf("Error reading crack growth parameters.\n");
    return 0;
  }
  return 1;
}

// The model-file steps common to the modes after a successful read.
void after_read(const int version[2], const std::string& base, bool closure) {
  if (!(version[0] == 3 && version[1] == 2) && (version[0] == 2 || version[0] == 3))
    Reestablish_Consistency(version);
  if (!base.empty()) gbl_set_cur_file_name(base.c_str());
  if (closure) {
    gbl_kalvcurr(CLR_OPEN_MODEL, 0, 0);
    gbl_kalvcurr(gbl_chk_closemodel() ? CLR_SHELL_TOPOLOGY : SET_SHELL_TOPOLOGY, 0, 0);
  }
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
}

// Resets the program and reads a model file; 1 on success.
int read_model(const std::string& path, int ascii, int version[2]) {
  gbl_kalvreset();
  return gbl_read_fys(path.c_str(), version, ascii);
}

// Whether the current model has a face: a deck converted into nothing
// leaves none.
bool model_has_faces() {
  return red_model_head.model != nullptr && red_g_b(FIRST, FACE) != nullptr;
}

// The form selected by a name for "-in": scanning from the second
// component, the first "fys" (binary, 0) or "afys" (ASCII, 1); -1 for none.
int file_form(const std::string& name) {
  size_t pos = name.find('.');
  while (pos != std::string::npos) {
    size_t next = name.find('.', pos + 1);
    std::string comp = name.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
    if (comp == "fys") return 0;
    if (comp == "afys") return 1;
    pos = next;
  }
  return -1;
}

// The model file of a "-FEM" run, written more than once: its first write
// copies the file the run found to "<path>.bck", the later ones leave that
// copy as it is. A run that fails puts the file it found back from the
// copy (or removes the file it made), so that nothing of a failed run
// replaces a model.
class RunModelFile {
 public:
  explicit RunModelFile(std::string path) : path_(std::move(path)) {
    FILE* f = std::fopen(path_.c_str(), "rb");
    found_ = f != nullptr;
    if (f) std::fclose(f);
  }
  ~RunModelFile() { gbl_set_fys_backup(1); }
  RunModelFile(const RunModelFile&) = delete;
  RunModelFile& operator=(const RunModelFile&) = delete;

  bool write(int ascii) {
    if (!gbl_write_fys(path_.c_str(), "", ascii)) {
      utl_echo("Error writing KALVERN file:  %s\n", path_.c_str());
      return false;
    }
    written_ = true;
    gbl_set_fys_backup(0);
    return true;
  }
  // The file stays as the run left it; later writes make their backups.
  void keep() {
    written_ = false;
    gbl_set_fys_backup(1);
  }
  // Puts back what the run found; the mode's result, 0.
  int undo() {
    gbl_set_fys_backup(1);
    if (!written_) return 0;
    written_ = false;
    std::string why;
    if (!found_) {
      if (std::remove(path_.c_str()) != 0)
        std::printf("Error removing file %s: %s\n", path_.c_str(), std::strerror(errno));
    } else if (!utl_newfile_copy((path_ + ".bck").c_str(), path_.c_str(), &why)) {
      std::printf("The model file %s found by the run could not be put back from %s.bck\n%s\n",
                  path_.c_str(), path_.c_str(), why.c_str());
    }
    return 0;
  }

 private:
  std::string path_;
  bool found_ = false;
  bool written_ = false;
};

}  // namespace

GblModelName gbl_batch_model_name(const std::string& name, const std::vector<std::string>& exts) {
  GblModelName r;
  size_t start = 0;
  bool first = true;
  for (;;) {
    size_t dot = name.find('.', start);
    std::string comp = name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!first) {
      for (const std::string& e : exts)
        if (comp == e) {
          r.ext = comp;
          return r;
        }
    }
    r.base += (first ? "" : ".") + comp;
    r.ext = comp;
    first = false;
    if (dot == std::string::npos) return r;
    start = dot + 1;
  }
}

std::string gbl_batch_step_name(const std::string& base, int step) {
  if (step <= 1) return base;
  size_t pos = base.find('_');
  while (pos != std::string::npos) {
    size_t next = base.find('_', pos + 1);
    if (base.compare(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1,
                     "STEP") == 0)
      return base;
    pos = next;
  }
  return base + "_STEP_" + std::to_string(step);
}

int gbl_kalv_batch_ZAM(int argc, char** argv) {
  batch_run = 1;
  const char* model = keyword(argc, argv, {"-file", "-f"});
  const char* crack = keyword(argc, argv, {"-crack", "-c"});
  const char* zam = keyword(argc, argv, {"-zam"});
  if (model == nullptr || crack == nullptr || zam == nullptr) {
    lines({"Invalid batch keywords:", "Use -ZAM followed by ",
           " -file or -f  followed by the KALVERN file name",
           " and -crack or -c  followed by the crack growth model file name",
           " and -zam  followed by the ZAM parameters file name"});
    return 0;
  }
  gbl_kalvinit();
  int step = 1;
  if (!current_step(crack, &step)) return 0;
  GblModelName n = gbl_batch_model_name(model, {"fys", "afys"});
  const std::string base = gbl_batch_step_name(n.base, step);
  const int ascii = n.ext == "afys" ? 1 : 0;
  const std::string path = base + (ascii ? ".afys" : ".fys");
  std::printf("Reading KALVERN file:  %s\n", path.c_str());
  std::fflush(stdout);
  int version[2] = {0, 0};
  if (!read_model(path, ascii, version)) return 0;
  after_read(version, base, true);
  if (!gbl_auto_ReadCrkGrowth(crack)) {
    std::printf("Error reading crack growth parameters.\n");
    return 0;
  }
  if (!gbl_auto_SetZAM(zam)) {
    std::printf("Error reading ZAM parameters.\n");
    return 0;
  }
  return gbl_auto_RunZAM() != 0 ? 1 : 0;
}

int gbl_kalv_batch_FEM(int argc, char** argv) {
  batch_run = 1;
  const char* model = keyword(argc, argv, {"-fys", "-dat", "-cdb"});
  const char* facet = keyword(argc, argv, {"-facet"});
  const char* flaw = keyword(argc, argv, {"-flaw"});
  const char* crack = keyword(argc, argv, {"-crack"});
  const char* ansys = keyword(argc, argv, {"-ansys"});
  const char* mat = keyword(argc, argv, {"-mat"});
  if (model == nullptr) {
    lines({"Invalid batch keywords:", "Use -FEM followed by ",
           " -fys or -dat or -cdb followed by the KALVERN file name",
           " and -flaw  followed by the intitial flaw file name",
           " and -crack  followed by the crack propagation file name",
           " and -ansys  followed by the ANSYS controls file name",
           " and -mat  followed by the material properties file name"});
    return 0;
  }
  gbl_kalvinit();
  int step = 1;
  if (crack != nullptr && !current_step(crack, &step)) return 0;
  GblModelName n = gbl_batch_model_name(model, {"fys", "afys", "dat", "cdb"});
  const std::string base = gbl_batch_step_name(n.base, step);
  std::string ext = n.ext;

  const int ascii = ext == "afys" ? 1 : 0;
  const std::string path = base + (ascii ? ".afys" : ".fys");
  RunModelFile model_file(path);

  if (ext == "cdb") {
    std::vector<_FacetInfo> facets;
    int num_facets = 0;
    if (facet != nullptr && !gbl_fem_ReadFacets(facet, &facets, &num_facets)) return 0;
    // The deck's outer faces become the model, as the menu's conversion
    // makes it; a deck that yields no model is refused.
    const int made = gbl_fem_ConvertFE(2, model, num_facets, facets.empty() ? nullptr : facets.data(),
                                       0, nullptr, 0, nullptr, base.c_str(), 1);
    if (!made || gbl_kalvcurr(TST_EMPTY_DATABASE, 0, 0) == 1 || !model_has_faces()) {
      std::printf("ANSYS deck %s: no model is made from it; nothing is written\n", model);
      return 0;
    }
    if (!model_file.write(0)) return 0;
    ext = "fys";
  } else if (ext == "dat") {
    FILE* fd = std::fopen(model, "r");
    if (fd == nullptr) {
      std::printf("File %s could not be opened \n", model);
      return 0;
    }
    gbl_kalvreset();
    const int ok = gbl_readgeom(fd, model);
    std::fclose(fd);
    if (!ok) return 0;
    if (!model_file.write(0)) return 0;
    ext = "fys";
  }

  int version[2] = {0, 0};
  if (!read_model(path, ascii, version)) {
    std::printf("Error reading KALVERN file:  %s\n", path.c_str());
    return model_file.undo();
  }
  after_read(version, base, true);

  if (mat != nullptr && !gbl_read_material(mat)) return model_file.undo();
  if (flaw != nullptr) {
    // A flaw refused leaves a model other than the one asked for: the run
    // ends, and the model file it found stays.
    if (!crk_lib_ReadFlawFile(1, flaw)) {
      utl_echo("Failed to read flaw from file:  %s\n", flaw);
      return model_file.undo();
    }
    if (!crk_lib_Nucleate()) {
      utl_echo("Failed to create flaw in model! \n");
      utl_echo("The flaw of %s could not be inserted in the model; nothing is written.\n", flaw);
      return model_file.undo();
    }
    if (!gbl_auto_InitMesh()) {
      utl_echo("Failed to create initial mesh model! \n");
      utl_echo("The model with the flaw of %s could not be meshed; nothing is written.\n", flaw);
      return model_file.undo();
    }
    if (!model_file.write(ascii)) return model_file.undo();
    int mode = 0;
    float surf_trans = 1.3f, surf_bdry = 0.8f, vol_trans = 0.4f;
    const int r = gbl_auto_Remesh_FEM(&mode, 24, &surf_trans, &surf_bdry, &vol_trans, 0, 0);
    if (r != 0 && r != -1) {
      if (!model_file.write(ascii)) return model_file.undo();
    } else {
      utl_echo("Failed to add subvolume and remesh.\n");
      utl_echo("The model with the flaw of %s could not be remeshed; nothing is written.\n", flaw);
      return model_file.undo();
    }
  }
  if (crack == nullptr || ansys == nullptr) {
    if (!model_file.write(ascii)) return model_file.undo();
    utl_echo("No crack growth model or ansys control given\n");
    return 1;
  }
  // The growth loop writes the files of its steps, and later models over
  // them, with their backups; the model prepared here stays for it.
  model_file.keep();
  if (!gbl_auto_ReadCrkGrowth(crack)) {
    utl_echo("Error reading crack growth parameters.\n");
    return 0;
  }
  if (!gbl_auto_ReadFEM(ansys)) {
    utl_echo("Error reading ANSYS control parameters.\n");
    return 0;
  }
  if (gbl_auto_RunFEM() == 0) {
    utl_echo("Error completing automated crack growth!\n");
    return 0;
  }
  return 1;
}

int gbl_kalv_batch_read_write(int argc, char** argv) {
  batch_run = 1;
  const char* in = keyword(argc, argv, {"-in"});
  const char* out = keyword(argc, argv, {"-out"});
  if (in == nullptr || out == nullptr) {
    lines({"Invalid batch keywords:", "Use -in followed by the KALVERN file name and then",
           "use -out followed by the KALVERN file name."});
    return 0;
  }
  gbl_kalvinit();
  const int in_form = file_form(in);
  if (in_form < 0) {
    utl_echo("No file extension given!\n");
    return 0;
  }
  utl_echo("Reading KALVERN file:  %s\n", in);
  int version[2] = {0, 0};
  if (!read_model(in, in_form, version)) return 0;
  after_read(version, "", false);
  const int out_form = file_form(out);
  if (out_form < 0) {
    utl_echo("No file extension given!\n");
    return 0;
  }
  utl_echo("Writing KALVERN file:  %s\n", out);
  return gbl_write_fys(out, "", out_form) ? 1 : 0;
}

int gbl_kalv_batch_compute_sifs(int argc, char** argv) {
  batch_run = 1;
  const char* model = keyword(argc, argv, {"-sifs"});
  // The later of "-fem" and "-zam" names the results and their kind.
  const char* results = nullptr;
  bool fem = false;
  for (int i = 0; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "-fem") == 0 || std::strcmp(argv[i], "-zam") == 0) {
      results = argv[i + 1];
      fem = argv[i][1] == 'f';
    }
  }
  int npts = 24;
  if (const char* v = keyword(argc, argv, {"-npts"})) {
    char* end = nullptr;
    errno = 0;
    long x = std::strtol(v, &end, 10);
    if (end == v || *end != '\0' || errno == ERANGE || x < 1 || x > 1000000) {
      std::printf("Invalid number of points: %s\n", v);
      return 0;
    }
    npts = static_cast<int>(x);
  }
  if (model == nullptr) {
    lines({"Invalid batch keywords:", "Use -sifs followed by the KALVERN file name",
           "followed by -fem/-zam and the results file name.", "Optional: -npts 24"});
    return 0;
  }
  gbl_kalvinit();
  GblModelName n = gbl_batch_model_name(model, {"fys", "afys"});
  const int ascii = n.ext == "afys" ? 1 : 0;
  utl_echo("Reading KALVERN file:  %s\n", (n.base + (ascii ? ".afys" : ".fys")).c_str());
  int version[2] = {0, 0};
  if (!read_model(model, ascii, version)) return 0;
  after_read(version, n.base, false);
  if (!gbl_chk_closemodel()) {
    std::printf("The model in %s is not a closed solid.\n", model);
    return 0;
  }
  gbl_kalvcurr(CLR_OPEN_MODEL, 0, 0);
  gbl_kalvcurr(CLR_SHELL_TOPOLOGY, 0, 0);
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  if (results == nullptr) return 1;
  GblModelName r = gbl_batch_model_name(results, {"fil", "dsp", "ffr", "zamout"});
  static const std::map<std::string, int> fem_kinds = {{"fil", 2}, {"dsp", 1}, {"ffr", 0}};
  int kind;
  if (fem && fem_kinds.count(r.ext)) {
    kind = fem_kinds.at(r.ext);
  } else if (!fem && r.ext == "zamout") {
    kind = -1;
  } else {
    std::printf("Unknown results file extension: %s\n", results);
    return 0;
  }
  return gbl_auto_ComputeSifs(r.base.c_str(), r.ext.c_str(), kind, npts) ? 1 : 0;
}
