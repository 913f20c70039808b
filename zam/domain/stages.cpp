#include "stages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dense_coffs.h"
#include "DM.h"
#include "errors.h"
#include "field_dump.h"
#include "field_dofs.h"
#include "nodal_quantities.h"
#include "ocit.h"
#include "f_format.h"
#include "field.h"
#include "flex.h"
#include "mmf.h"
#include "point_results.h"
#include "ZamMain.h"

namespace {

// Writes the result files of a solved case; false when one could not be
// written.
bool write_results(const ZamArgs& args) {
  bool ok = cd_dump_solution_wrapper(out_zam, static_cast<int>(std::strlen(out_zam))) == 1;
  if (args.stress_output == 1)
    ok = cd_dump_nodal_stress_wrapper(out_con, static_cast<int>(std::strlen(out_con))) == 1 && ok;
  return ok;
}

[[noreturn]] void fail_run(const std::string& text) {
  out_line(text);
  std::fflush(stdout);
  std::exit(1);
}

// The points the command file asked about, from the solution in the domain.
void answer_points() {
  if (point_requests.empty() || cd_answer_point_requests()) return;
  halt_if_errors();
  std::exit(1);
}

void stage_end(ZamStage stage) {
  if (zam_stage_end) zam_stage_end(stage);
}

}  // namespace

void (*zam_stage_end)(ZamStage stage) = nullptr;

void zam_run_stages(ZamArgs& args) {
  if (!determine_traction_scale()) halt_if_errors();
  if (args.mem_size != 0) set_solver_buffer_size(args.mem_size);
  if (args.solution == 106) cd_flex_cracks(1);
  if (args.solution == 108) cd_flex_cracks(2);
  if (args.compatiblity == 111) {
    std::printf("Nonconforming sparse matrix\n");
    cd_sparse_part(2);
  } else {
    std::printf("Conforming sparse matrix\n");
    cd_sparse_part(1);
  }
  cd_select_up_collocation();
  stage_end(ZamStage::sparse_part);
  std::printf("Dense matrix\n");
  cd_build_dense_part(0);
  cd_build_dense_tract();
  gm_halt_if_not_finite();
  stage_end(ZamStage::integration);
  switch (args.solution) {
    case 104:
      // The stored solution is in physical units: recover its stresses with
      // the unscaled moduli.
      unscale_properties();
      if (!read_dts(out_zam)) fail_run(" No stresses written: the solution file could not be read");
      if (!cd_nodal_stresses_finite()) halt_if_errors();
      halt_if_errors();
      if (!cd_dump_nodal_stress_wrapper(out_con, static_cast<int>(std::strlen(out_con))))
        std::exit(1);
      answer_points();
      return;
    case 106:
    case 108:
      if (args.it_choice != 0) mm_choose_method(args.it_choice);
      set_file_name(out_flex, std::string(in_zam) + ".q.flex");
      if (!cd_factor_and_solve_all_flex(out_flex, static_cast<int>(std::strlen(out_flex))))
        fail_run(" No flexibility file written");
      return;
    case 107:
      if (args.it_choice != 0) mm_choose_method(args.it_choice);
      if (!cd_factor_and_solve_flexloads(out_zam, static_cast<int>(std::strlen(out_zam)), out_con,
                                         static_cast<int>(std::strlen(out_con))))
        fail_run(" No load case solutions written");
      return;
    default: {
      int status = args.it_choice != 0
                       ? cd_iterative_solve(args.it_choice)
                       : cd_solve([] { stage_end(ZamStage::factorization); });
      stage_end(ZamStage::backsub);
      if (status == DM_SOLUTION_NOT_FINITE) halt_if_errors();
      if (status != 0)
        fail_run(" No solution written: the dense solve failed with status " +
                 std::to_string(status));
      cd_dump_dof_range();
      cd_average_nodal_u(1);
      // nothing is written unless all of it is finite
      if (args.stress_output == 1 && !cd_nodal_stresses_finite()) halt_if_errors();
      // An error counted on the way (a region an element does not have, a
      // value out of range) makes the answer another model's.
      halt_if_errors();
      if (!write_results(args)) std::exit(1);
      answer_points();
      stage_end(ZamStage::stresses);
    }
  }
}
