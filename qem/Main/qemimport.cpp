// The imports of the "FEM to QEM Menu" page: a finite-element deck through
// its translator and the mesh conversion, or an IGES file, each opened as
// a new model.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "Ugn/ugn_filebox.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_mem.h"
#include "qem/Dgb/qemdgb.h"
#include "qem/Gobj/qemwarn.h"
#include "qem/Iges/igestoqem.h"
#include "qem/Main/qemapp.h"
#include "qem/Main/qemfemtoqem.h"
#include "qem/Trn/qemtrn.h"

namespace {

void caution(const char* text) { uikglobal.gbl_message(UIK_MSG_CAUTION, text); }

// The chosen name (null when the box was cancelled).
bool choose(const char* ext, std::string* name) {
  char* chosen = BlockingFileBox(ext);
  if (!chosen) return false;
  *name = chosen;
  utl_free(chosen);
  return true;
}

bool empty_file(const std::string& name) {
  struct stat st;
  return stat(name.c_str(), &st) == 0 && st.st_size == 0;
}

// Closes a file written to; false when what was written did not all reach
// it.
bool close_written(FILE* fp) {
  const bool ok = std::ferror(fp) == 0;
  return std::fclose(fp) == 0 && ok;
}

int translate(int kind, FILE* in, FILE* out, const char* name) {
  switch (kind) {
    case 0: return Trn_StiToConn(in, out, name);
    case 1: return Trn_UnivToConn(in, out, name);
    case 2: return Trn_AnsysToConn(in, out, name);
    case 5: return Trn_NastranToConn(in, out, name);
    case 6: return Trn_PatranToConn(in, out, name);
    case 7: return Trn_AbaqusToConn(in, out, name);
    case 8: return Trn_MarcToConn(in, out, name);
    case 9: return Trn_DianaToConn(in, out, name);
    default: return 0;
  }
}

}  // namespace

void TranslateToQEM(int kind) {
  if (kind < 0 || kind > 9 || kind == 3 || kind == 4) return;
  std::string deck;
  if (!choose(kind == 2 ? ".cdb" : nullptr, &deck)) return;
  FILE* in = std::fopen(deck.c_str(), "r");
  if (!in) {
    caution("Could not open the selected file");
    return;
  }
  const std::string conn_name = deck + ".conn";
  FILE* conn = std::fopen(conn_name.c_str(), "w");
  if (!conn) {
    std::fclose(in);
    caution("Could not open the .conn file");
    return;
  }
  if (!trn_sti_material_list) trn_sti_material_list = DgbBlockingSTIMatList;
  const int translated = translate(kind, in, conn, deck.c_str());
  std::fclose(in);
  const bool written = close_written(conn);
  // The STI material list cancelled: nothing to read, nothing to say.
  if (kind == 0 && !translated && trn_sti_cancelled()) {
    std::remove(conn_name.c_str());
    return;
  }
  if (!translated || !written) {
    std::remove(conn_name.c_str());
    caution("Could not translate the selected file");
    return;
  }
  // A translator the user cancelled (the STI material list) leaves an
  // empty mesh: nothing to read.
  if (empty_file(conn_name)) {
    std::remove(conn_name.c_str());
    return;
  }
  conn = std::fopen(conn_name.c_str(), "r");
  if (!conn) {
    std::remove(conn_name.c_str());
    caution("Could not translate the selected file");
    return;
  }
  const std::string model_name = deck + ".qem";
  FILE* out = std::fopen(model_name.c_str(), "w");
  if (!out) {
    std::fclose(conn);
    caution("Could not open the .qem file");
    return;
  }
  const int converted = Trn_ConnToShell(conn, out, conn_name.c_str());
  std::fclose(conn);
  const bool model_written = close_written(out);
  if (!converted || !model_written) {
    std::remove(conn_name.c_str());
    std::remove(model_name.c_str());
    caution("Could not translate the selected file");
    return;
  }
  model_from_file = 1;
  QemReadModelHelp(model_name.c_str(), 1);
  model_from_file = 0;
}

void QemStiGeom3d() { TranslateToQEM(0); }
void QemUniversalIdeas() { TranslateToQEM(1); }
void QemAnsys() { TranslateToQEM(2); }
void QemNastran() { TranslateToQEM(5); }
void QemPatran() { TranslateToQEM(6); }
void QemAbaqus() { TranslateToQEM(7); }
void QemMarc() { TranslateToQEM(8); }
void QemDiana() { TranslateToQEM(9); }

void QemIges() {
  std::string iges;
  if (!choose(".igs,.iges", &iges)) return;
  FILE* in = std::fopen(iges.c_str(), "r");
  if (!in) {
    caution("Could not open the selected file");
    return;
  }
  const std::string mod_name = iges + ".mod";
  FILE* out = std::fopen(mod_name.c_str(), "w");
  if (!out) {
    std::fclose(in);
    caution("Could not open the .mod file");
    return;
  }
  // The import's warnings (entities skipped, faces left out or kept
  // unsettled) go to the message list as well as to the console.
  qem_warning_hook = caution;
  const int converted = IgesToQem(in, out, iges.c_str());
  qem_warning_hook = nullptr;
  std::fclose(in);
  const bool written = close_written(out);
  if (!converted || !written) {
    std::remove(mod_name.c_str());
    caution("Could not translate the selected file");
    return;
  }
  QemReadModelHelp(mod_name.c_str(), 0);
}
