// The modeller's forms of the topology's variant points: no dangling-edge
// test when a face is killed, and a line on standard output where kalvern
// reports a refusal by its result alone.
#include <cstdio>

#include "Red/red_variant.h"

int red_kf_dangle_ok(Face*) { return 1; }

void red_lst_sqr_sample_failed(float u, float v) {
  std::printf("Error evaluating surface at u=%f and v=%f\n", u, v);
}

void red_squeezebspl_refused(Red_sqzbspl_refusal why) {
  static const char* const lines[] = {
      " One or both faces are not b_splines.\n",
      " B_splines do not have free end net boundary conditions.\n",
      " Edge is not manifold.\n",
      " Found face does not correspond to given attribute block.\n",
      " Face does not correspond with a surface.\n",
      " Number of vertices on face not equal to four.\n",
      "Could not generate b_spline surface from found edges.\n",
  };
  std::printf("%s", lines[why]);
}

int red_squeezebspl_onto_surfaces() { return 0; }

void red_wire_failed(Red_wire_failure what) {
  static const char* const lines[] = {
      "red_nm_genesplit:  Could not split edge.\n",
      "red_genesplit: Failed splitting wireframe edge.\n",
      "red_nm_genemerge: red_esqueeze failed.\n",
      "red_genemerge:  Failed merging wireframe edges.\n",
  };
  std::printf("%s", lines[what]);
}
