// Writes the seed inputs of the global-table target: make_gas_seeds
// <corpus folder>. Run it again when a table or record layout changes.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Gas/gas.h"
#include "Utl/utl_mem.h"

namespace {

// Saves the global tables as they stand at the moment of the call, behind one form byte whose bit
// 0 picks ASCII. main sets the tables up, writes the defaults, lets populate fill them and writes
// them again, so the default seeds must come before populate. mkdir makes one level only and its
// result is ignored: an existing folder is fine, and a missing parent shows when fopen fails.
void seed(const std::string& dir, const std::string& name, int form) {
  mkdir(dir.c_str(), 0755);
  std::string path = dir + "/" + name;
  FILE* fp = std::fopen(path.c_str(), "wb");
  if (fp == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::fputc(form, fp);
  gas_write(fp, (form & 1) ? gasTrue : gasFalse);
  std::fclose(fp);
}

// Tables of most kinds with entries, freed slots and owned records.
void populate() {
  // Takes the key of each new entry; only gas_FreeGPs reads it, so that call must directly follow
  // the adding of "gone".
  int k;
  gasMatProps al = {};
  gas_DefaultMP(&al);
  gas_CopyName(al.name, "alu");
  gasMatProps t = {};
  gas_DefaultMP(&t);
  gas_CopyName(t.name, "alu");
  t.mp_handle->ref_mat = 1;
  gas_AddMPs(&al, 1, &t, &k);
  gas_NewGPs("plate", 2, &k);
  gas_NewGPs("gone", 1, &k);
  gas_FreeGPs(k);
  gas_NewModelBCs("gravity", &k);
  gas_NewFaceBCs("pressure", 2, &k);
  gas_NewEdgeBCs("edge", 1, &k);
  gas_NewVertBCs("pin", 1, &k);
  gasRivet_ort r = {};
  r.rivet_ort = 1;
  gas_AddRivet_orts(&r, &k);
  gasCoordSys cs = {};
  gas_DefaultCS(&cs);
  gas_AddCS(&cs, &k);
  gasBCSet set = {};
  gas_CopyName(set.name, "case 2");
  gas_AddBCSet(&set, &k);

  auto* m = static_cast<elcHandle*>(utl_calloc(1, sizeof(elcHandle)));
  m->num_nodes = 2;
  m->node_info = static_cast<elcNodeInfo*>(utl_calloc(2, sizeof(elcNodeInfo)));
  m->node_resp = static_cast<elcNodeResp*>(utl_calloc(2, sizeof(elcNodeResp)));
  m->node_info[0] = {5, {0, 0, 0}};
  m->node_info[1] = {9, {1, 1, 0}};
  m->num_elems = 1;
  m->elem_info = static_cast<elcElemInfo*>(utl_calloc(1, sizeof(elcElemInfo)));
  m->elem_resp = static_cast<elcElemResp*>(utl_calloc(1, sizeof(elcElemResp)));
  m->elem_info[0] = {1, 1, 0, 2, static_cast<int*>(utl_calloc(2, sizeof(int))), {}, {}};
  // Connectivity names nodes by the ids given above, 9 then 5, not by their positions 1 and 0.
  m->elem_info[0].connectivity[0] = 9;
  m->elem_info[0].connectivity[1] = 5;
  // Gets the address of m, so it comes before gas_AddMRP, which takes m as it then stands.
  gas_HashMRP(&m);
  gas_AddMRP("r.mrp", m, &k);

  mshMesh3dHandle mesh = mshNewRep(4, 1);
  mesh->con_elems[0] = {4, 1, 4, {0, 1, 2, 3}};
  gas_AddMSH(gasTrue, "block", mesh, &k);

  gasGroup g = {};
  gas_NewGroup("g", &g, &k);
  g.handle->num_face = 2;
  // The length must match num_face; calloc leaves both face pointers null.
  g.handle->faces = static_cast<face_desc**>(utl_calloc(2, sizeof(face_desc*)));
  gasCohSurf c = {};
  gas_NewCohSurf("c", &c, &k);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_gas_seeds <corpus folder>\n");
    return 1;
  }
  std::string dir = std::string(argv[1]) + "/global_tables";
  gas_init();
  seed(dir, "binary_defaults", 0);
  seed(dir, "ascii_defaults", 1);
  populate();
  seed(dir, "binary_tables", 0);
  seed(dir, "ascii_tables", 1);
  // The same bytes read as older versions.
  seed(dir, "binary_tables_v2_2", 2);
  // 6 has 3 in bits 1-2, which the target takes as version 2.0; the 2 above has 1 there, for 2.2.
  seed(dir, "binary_tables_v2_0", 6);
  return 0;
}
