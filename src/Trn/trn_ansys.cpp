// The deck translators until they are built: recorded calls and the
// answers their callers' tests set.
#include "Trn/trn.h"

TrnLayer trn_layer;

namespace {

int not_built(const char* name) {
  std::printf("%s: deck translation is not built yet\n", name);
  return 0;
}

}  // namespace

int Trn_ReadAnsysCdb(FILE*, const char* name, _FEMData* data, int num_cm, char**, int num_lc,
                     LoadCaseData*, const char* prefix) {
  trn_layer.calls.push_back("Trn_ReadAnsysCdb " + std::string(name ? name : "") + " " +
                            (prefix ? prefix : "") + " facets " +
                            std::to_string(data ? data->num_facet : 0) + " components " +
                            std::to_string(num_cm) + " load cases " + std::to_string(num_lc));
  if (trn_layer.read_answer < 0) return not_built("Trn_ReadAnsysCdb");
  if (data != nullptr && trn_layer.read_answer != 0) data->mat_id = trn_layer.read_mat_id;
  return trn_layer.read_answer;
}

int Trn_ConnToShell(_FEMData*, const char* geom_file) {
  trn_layer.calls.push_back("Trn_ConnToShell " + std::string(geom_file ? geom_file : ""));
  if (trn_layer.shell_answer < 0) return not_built("Trn_ConnToShell");
  return trn_layer.shell_answer;
}

int trn_load_case_mrp(int num_lc, LoadCaseData*, const char* prefix) {
  trn_layer.calls.push_back("trn_load_case_mrp " + std::to_string(num_lc) + " " +
                            (prefix ? prefix : ""));
  return 1;
}
