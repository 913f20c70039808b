// Building the FE export data in one call: the entity hashes and the
// numbering of the mesh model, the shell mesh, materials, cohesive
// surfaces, groups, nodes, elements, incidence, boundary-condition numbers
// and coordinate systems.
#include "Gbl/gbl_femio.h"
#include "Red/red.h"
#include "Red/red_each.h"
#include "Sas/sas.h"

namespace {

bool quadratic(int mode) { return mode == 1 || mode == 3; }


}  // namespace

namespace {

// A failed step: the message, then what was built goes at once, so that
// no half-built table outlives the call.
int failed(const char* message, const char* echo_line) {
  gbl_fem_fail(message, echo_line);
  gbl_fem_done();
  return 0;
}

}  // namespace

int gbl_fem_initialize(int mode, int shell_flag) {
  gbl_fem_done();

  // Entity hashes and numbering of the mesh model.
  vt_hash = NewHashPtrTable();
  et_hash = NewHashPtrTable();
  int node_count = 0, face_count = 0;
  redPushModel();
  if (!red_i_emptydb()) red_setmodel(MSH_MODEL);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  if (m && red_model_level(m) == MSH_MODEL) {
    red_each<Vertex>(VERTEX, [](Vertex* v) { HashPtrInsert(vt_hash, v->cnt, v); });
    red_each<Edge>(EDGE, [](Edge* e) { HashPtrInsert(et_hash, e->cnt, e); });
    red_each<Vertex>(VERTEX, [&](Vertex* v) {
      if (v->a_ptr) sas_msh_vertex(SET_NODE_NUM, sas_w(v->a_ptr), node_count);
      ++node_count;
    });
    if (quadratic(mode))
      red_each<Edge>(EDGE, [&](Edge* e) {
        if (e->a_ptr) {
          sas_msh_edge(SET_MIDSIDE_ME, sas_w(e->a_ptr));
          sas_msh_edge(SET_NODE_NUM, sas_w(e->a_ptr), node_count);
        }
        ++node_count;
      });
    red_each<Face>(FACE, [&](Face* f) {
      if (f->a_ptr) sas_msh_face(SET_BEMELEM_NUM, sas_w(f->a_ptr), face_count);
      ++face_count;
    });
  }
  redPopModel();

  if (shell_flag == 1 && !gbl_fem_define_shellmesh(mode, node_count, face_count)) {
    return failed("Not able to handle more than one shell region", "gbl_fem_initialize: more than one shell region.");
  }

  gbl_fem_define_materials();
  bool full = mode == 0 || mode == 1;
  if (full) {
    gbl_fem_define_cohesive(mode);
    gbl_fem_define_groups();
  }

  if (!gbl_fem_define_nodes(mode, shell_flag, node_count)) {
    return failed("Invalid nodes", "gbl_fem_initialize:  Invalid nodes.");
  }
  if (!gbl_fem_define_elems(mode, shell_flag)) {
    return failed("Invalid elements", "gbl_fem_initialize:  Invalid elements.");
  }
  if (!gbl_fem_define_incidence()) {
    return failed("Invalid element incidence", "gbl_fem_initialize:  Invalid element incidence.");
  }

  if (full) {
    gbl_fem_define_bc_nums();
    gbl_fem_define_coords();
  }
  gbl_fem_initialized = mode;
  return 1;
}
