// The growth loop of the "-vestro" batch mode, with ANSYS as the stress
// solver: crack-face tractions from a residual-stress profile, prescribed
// constraints, load cases as nodal forces, and either a volume mesh made
// here or a surface mesh that an ANSYS macro fills with volume elements.
//
// Step n (base b, m load cases) of gbl_auto_RunVestro stores and reloads
// b_STEP_n.fys, writes the neutral file b_STEP_n.fem (with the surface-mesh
// path also the shell file .sfem) and has it translated into the deck
// b_STEP_n.cdb (.scdb), writes the command file b_STEP_n.acf (and with the
// file option 1 the load-step files b_STEP_n_LC_k.lstp), runs ANSYS, reads
// the listings b_STEP_n_lc_k.dsp (b_STEP_n.dsp without load cases), grows
// the cracks, writes the grown model as b_STEP_<n+1>.fys, remeshes it
// (unless it is the last step's) and removes the step files of the listed
// extensions. A failed step leaves its files on disk.
#include <cstdio>
#include <string>
#include <vector>

#include "Gbl/gbl_auto.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_autoprop_ansys.h"
#include "Gbl/gbl_fem_out.h"
#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_remesh_local.h"
#include "Gbl/gbl_runzam.h"
#include "Gbl/gbl_state.h"
#include "Msh/msh3d.h"
#include "Odcp/odc.h"
#include "Red/red.h"
#include "Red/red_chk.h"
#include "Sas/sas.h"
#include "Sas/sas_hierarchy.h"
#include "Sas/sas_msg.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

// The arguments of a loop call.
struct VestroArgs {
  int compute_mint = 0;
  int front_region = 0;
  int num_resid = 0;
  const float* stresses = nullptr;
  const float* depths = nullptr;
  int num_lc = 0;
  const LoadCaseData* lc = nullptr;
  const FractureData* frac = nullptr;
  std::string base;   // the step base
  std::string model;  // the model name: the given one, else the base
  std::vector<std::string> exts;
};

// The arguments of a call, also kept in gbl_auto_layer.
VestroArgs loop_args(int compute_mint, int front_region, int num_resid, const float* resid2,
                     const float* resid1, int num_lc, const LoadCaseData* lc,
                     const FractureData* frac, const char* job, int num_delete,
                     const char* const* delete_names) {
  VestroArgs v;
  v.compute_mint = compute_mint;
  v.front_region = front_region;
  v.num_resid = resid1 && resid2 && num_resid > 0 ? num_resid : 0;
  v.stresses = resid2;
  v.depths = resid1;
  v.num_lc = lc && num_lc > 0 ? num_lc : 0;
  v.lc = lc;
  v.frac = frac;
  const std::string given = job ? job : "";
  v.base = gbl_auto_step_base(given.empty() ? std::string(gbl_get_cur_file_name()) : given);
  v.model = given.empty() ? v.base : given;
  for (int i = 0; i < num_delete && delete_names; ++i)
    v.exts.emplace_back(delete_names[i] ? delete_names[i] : "");
  // Kept for the loops' callers' tests.
  GblAutoLayer& l = gbl_auto_layer;
  l.compute_mint = compute_mint;
  l.front_region = front_region;
  l.resid1.assign(resid1, resid1 + v.num_resid);
  l.resid2.assign(resid2, resid2 + v.num_resid);
  l.num_lc = num_lc;
  l.frac = frac;
  l.job = given;
  l.delete_names = v.exts;
  return v;
}

int surface_mesh_flag() { return auto_prop.vol_mesh == 0 ? 1 : 0; }

// The crack-face loads of the residual-stress profile and the fixed nodes,
// then the neutral file (and the shell file); the FE data must be built.
bool write_neutral_files(const VestroArgs& v, const std::string& step, int surf,
                         const ResidualTractions& rt) {
  std::vector<CrackResid> resid(static_cast<size_t>(num_faces > 0 ? num_faces : 0) + 1);
  int num_resid = 0;
  if (v.num_resid > 0) {
    const ResidStressData data{rt.count, rt.vt_cnt.data(), rt.resid.data(), rt.norm.data()};
    gbl_fem_apply_residual(&data, &num_resid, resid.data());
  }
  std::vector<Constraint> fixed(static_cast<size_t>(num_global_nodes + num_shell_nodes) + 1);
  int num_fixed = 0;
  gbl_fem_apply_constraints(v.model.c_str(), &num_fixed, fixed.data());

  auto write = [&](const std::string& path, bool shell) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) {
      utl_echo("File %s could not be opened \n", path.c_str());
      return false;
    }
    const int written =
        shell ? gbl_write_femShellFmt(f, step.c_str(), 1, num_resid, resid.data(), num_fixed,
                                      fixed.data())
              : gbl_write_femFmt(f, step.c_str(), 1, num_resid, resid.data(), num_fixed,
                                 fixed.data());
    const bool stream_ok = std::ferror(f) == 0;
    const bool closed = std::fclose(f) == 0;
    if (written && stream_ok && closed) return true;
    utl_echo("Failed to write %s file \n", path.c_str());
    return false;
  };
  return write(step + ".fem", false) && (!surf || write(step + ".sfem", true));
}

// The nodal forces of every load case; false after a message.
bool load_case_forces(const VestroArgs& v, std::vector<std::vector<FemNodeLoad>>* cases) {
  const std::string prefix = v.model + "_kvx";
  for (int k = 0; k < v.num_lc; ++k) {
    FemNodeLoad* forces = nullptr;
    int count = 0;
    if (!gbl_fem_apply_load_case(k, v.lc, &forces, &count, prefix.c_str())) {
      utl_echo("Failed to apply load case %d\n", v.lc[k].load_case);
      return false;
    }
    cases->emplace_back(forces, forces + (count > 0 ? count : 0));
    utl_free(forces);
  }
  return true;
}

// The results of the step's analysis read and the cracks grown; false
// after a message. With convert_always false an existing result file is
// read as it is.
bool grow_from_results(const VestroArgs& v, const std::string& step, int surf,
                       bool convert_always) {
  if (v.num_lc > 0) {
    for (int k = 1; k <= v.num_lc; ++k) {
      const std::string stem = step + "_lc_" + std::to_string(k);
      if (!gbl_auto_read_ansys_results(stem, k - 1, surf, convert_always)) return false;
      gbl_auto_KsForAllCrks(k - 1, v.base.c_str());
    }
    if (!gbl_auto_PropCrk_LoadCase(v.base.c_str(), v.num_lc, v.frac, v.front_region)) {
      utl_echo("Failed to grow cracks\n");
      return false;
    }
    return true;
  }
  if (!gbl_auto_read_ansys_results(step, 0, surf, convert_always)) return false;
  if (!gbl_ansys_steps.propagate(step.c_str(), v.front_region)) {
    utl_echo("Failed to propagate crack(s). \n");
    return false;
  }
  return true;
}

// The remeshing of a grown model stored at fys: with the front-region flag
// 1 the finite-element remesher with choice 0, then the model again with
// choice 2; after that (or at once with another flag) the boundary-element
// remesher and the region-less choice -1, from then on with displacement
// correlation.
int remesh(const VestroArgs& v, const std::string& fys, int surf) {
  DgbAutoProp& p = auto_prop;
  const int n_front = gbl_auto_step_front_elems(cur_step);
  int choice = 0;
  auto fem = [&](int c) {
    choice = c;
    return gbl_auto_Remesh_FEM(&choice, n_front, &p.surf_trans, &p.surf_bdry, &p.vol_mesh_trans,
                               p.surf_mesh_size, surf);
  };
  auto zam_then_last = [&]() {
    gbl_auto_Remesh_ZAM(n_front, 1, &p.surf_trans, &p.surf_bdry, p.surf_mesh_size);
    const int r = fem(-1);
    compute_MInt = 0;
    return r;
  };
  if (v.front_region != 1) {
    compute_MInt = 0;
    return zam_then_last();
  }
  int r = fem(0);
  compute_MInt = v.compute_mint;
  if (r == 1) return r;
  if (!gbl_auto_reload_model(fys)) return 0;
  r = fem(2);
  if (r == 1) return r;
  if (!gbl_auto_reload_model(fys)) return 0;
  return zam_then_last();
}

// Remeshes the model stored at fys, writes it there again, releases the FE
// data and removes the step's files of the listed extensions; the remesh
// result, or 0 after "Failed to rebuild mesh after crack growth".
int remesh_and_store(const VestroArgs& v, const std::string& step, const std::string& fys,
                     int surf) {
  const int r = remesh(v, fys, surf);
  if (r == 0 || !gbl_write_fys(fys.c_str(), "", 0)) {
    utl_echo("Failed to rebuild mesh after crack growth\n");
    return 0;
  }
  gbl_fem_done();
  gbl_auto_remove_step_files(step, v.exts);
  return r;
}

bool store_grown(const std::string& fys) {
  if (gbl_write_fys(fys.c_str(), "", 0)) return true;
  utl_echo("Failed to write file: %s\n", fys.c_str());
  return false;
}

// The stems of the listings the step's analysis writes.
std::vector<std::string> result_stems(const VestroArgs& v, const std::string& step) {
  if (v.num_lc == 0) return {step};
  std::vector<std::string> stems;
  for (int k = 1; k <= v.num_lc; ++k) stems.push_back(step + "_lc_" + std::to_string(k));
  return stems;
}

// One step of the loop; 1 go on, 2 the last step's model is written, any
// other remesh result ends the loop after this step, 0 failure.
int vestro_step(const VestroArgs& v, int last) {
  const std::string step = gbl_auto_step_name(v.base, cur_step);
  if (!gbl_auto_store_and_reload(step + ".fys")) return 0;
  gbl_set_cur_file_name(step.c_str());
  gbl_kalvcurr(CLR_CHANGES_MADE, 0, 0);
  const int surf = surface_mesh_flag();

  ResidualTractions rt;
  if (v.num_resid > 0) gbl_residual_stress_on_crack(v.num_resid, v.depths, v.stresses, &rt);
  if (!gbl_fem_initialize(1, surf)) {
    utl_echo("Failed to initialize FEM database \n");
    return 0;
  }
  if (!write_neutral_files(v, step, surf, rt)) return 0;
  if (!gbl_ansys_steps.convert_deck(1, (step + ".fem").c_str(), surf,
                                    (step + (surf ? ".sfem" : ".fem")).c_str(), 1,
                                    (step + (surf ? ".scdb" : ".cdb")).c_str(), auto_FEM.out_mat,
                                    auto_FEM.out_cs)) {
    utl_echo("Failed to write the ANSYS deck %s\n", (step + (surf ? ".scdb" : ".cdb")).c_str());
    return 0;
  }

  GblVestroAcf acf;
  acf.base = v.base;
  acf.step = cur_step;
  acf.title = v.model;
  acf.surface_mesh = surf;
  if (!load_case_forces(v, &acf.cases)) return 0;
  if (!gbl_auto_write_lines(step + ".acf", gbl_auto_vestro_acf_lines(auto_FEM, acf))) return 0;
  if (auto_FEM.file_option == 1 && !gbl_auto_write_load_steps(acf)) return 0;
  for (const std::string& stem : result_stems(v, step))
    if (!gbl_auto_remove_results(stem)) return 0;

  if (!gbl_auto_run_ansys(gbl_auto_ansys_argv(auto_FEM, step), "gbl_auto_RunVestro")) return 0;
  if (!grow_from_results(v, step, surf, true)) return 0;
  utl_echo("Crack(s) successfully propagated.\n");
  gbl_auto_ApplyBCs();
  const std::string next = gbl_auto_step_name(v.base, cur_step + 1) + ".fys";
  if (!store_grown(next)) return 0;
  if (cur_step + 1 == last) {
    cur_step = last;
    gbl_fem_done();
    return 2;
  }
  const int r = remesh_and_store(v, step, next, surf);
  if (r == 0) return 0;
  utl_echo("Completed step %d\n", cur_step);
  return r;
}

// Settings, names and extensions checked before anything is written.
bool loop_may_start(const VestroArgs& v, bool command_file) {
  if (!gbl_auto_require(model_selected == 1, "No crack growth model defined.",
                        "No crack growth model.", "Define crack growth model!"))
    return false;
  if (!gbl_auto_require(FEM_selected == 1, "No ANSYS control defined.", "No ANSYS control.",
                        "Define ANSYS control!"))
    return false;
  if (command_file && !gbl_auto_acf_names_ok(v.base, v.model, auto_FEM)) return false;
  return gbl_auto_extensions_ok(v.exts);
}

// 1 when a sub-domain region other than the first and the crack voids has
// no volume mesh.
int some_region_unmeshed() {
  for (Region* r : gbl_fem_sdm_regions())
    if (r->a_ptr && sas_sdm_region(GET_FEMDOMAIN_NUM, sas_w(r->a_ptr)) == -1) return 1;
  return 0;
}

bool is_front_region(Region* sdm) {
  sasTopEntity top{};
  top.type = static_cast<Desc_type>(-1);
  sas_GetSdmRegionParentEntity(sdm, GEO, &top);
  return top.type == REGION && top.top.r != nullptr && red_chk_reg_is_crkfrt(top.top.r);
}

void drop_front_regions(int front_region) {
  for (OdcObject crk : gbl_auto_cracks_3d()) {
    OdcSendMsg(crk, "delSubVolume");
    if (front_region == 1) OdcSendMsg(crk, "setFrontRegionFlag", 1);
  }
}

}  // namespace

int gbl_auto_RunVestro(int compute_mint, int front_region, int num_resid, const float* resid2,
                       const float* resid1, int num_lc, const LoadCaseData* lc,
                       const FractureData* frac, const char* job, int num_delete,
                       const char* const* delete_names) {
  const VestroArgs v = loop_args(compute_mint, front_region, num_resid, resid2, resid1, num_lc,
                                 lc, frac, job, num_delete, delete_names);
  int queued = 0;
  if (gbl_remesh::queued_answer("gbl_auto_RunVestro", "", &queued)) return queued;

  compute_MInt = compute_mint;
  if (!loop_may_start(v, true)) return 0;
  cur_step = auto_prop.cur_step;
  const int last = auto_prop.tot_steps;
  for (;;) {
    const int r = vestro_step(v, last);
    if (r == 0) return 0;
    if (r == 2) break;
    ++cur_step;
    if (r != 1 || cur_step >= last) break;
  }
  return gbl_auto_finish_run(v.base);
}

int gbl_auto_GrowOneVestro(int compute_mint, int front_region, int num_resid, const float* resid2,
                           const float* resid1, int num_lc, const LoadCaseData* lc,
                           const FractureData* frac, const char* job, int num_delete,
                           const char* const* delete_names) {
  const VestroArgs v = loop_args(compute_mint, front_region, num_resid, resid2, resid1, num_lc,
                                 lc, frac, job, num_delete, delete_names);
  int queued = 0;
  if (gbl_remesh::queued_answer("gbl_auto_GrowOneVestro", "", &queued)) return queued;

  int surf = some_region_unmeshed();
  compute_MInt = compute_mint;
  if (!loop_may_start(v, false)) return 0;
  cur_step = auto_prop.cur_step;
  const std::string step = gbl_auto_step_name(v.base, cur_step);
  if (!grow_from_results(v, step, surf, false)) return 0;
  utl_echo("Crack(s) successfully propagated.\n");
  if (auto_prop.vol_mesh == 0) surf = 1;
  gbl_auto_ApplyBCs();
  const std::string next = gbl_auto_step_name(v.base, cur_step + 1) + ".fys";
  if (!gbl_write_fys(next.c_str(), "", 0)) {
    utl_echo("Failed to rebuild mesh after crack growth\n");
    return 0;
  }
  if (remesh_and_store(v, step, next, surf) == 0) return 0;
  ++cur_step;
  auto_prop.cur_step = cur_step;
  utl_echo("Ready to analyse step %d\n", cur_step);
  return 1;
}

int gbl_auto_MeshVestro(const char* job, int compute_mint, int front_region) {
  const VestroArgs v =
      loop_args(compute_mint, front_region, 0, nullptr, nullptr, 0, nullptr, nullptr, job, 0,
                nullptr);
  int queued = 0;
  if (gbl_remesh::queued_answer("gbl_auto_MeshVestro", "", &queued)) return queued;

  const int surf = surface_mesh_flag();
  compute_MInt = compute_mint;
  cur_step = auto_prop.cur_step;
  const std::string step = gbl_auto_step_name(v.base, cur_step);
  const std::string fys = step + ".fys";
  if (!gbl_auto_reload_model(fys)) return 0;
  gbl_set_cur_file_name(step.c_str());
  gbl_kalvcurr(CLR_CHANGES_MADE, 0, 0);

  bool front_missing = false;
  if (surf) {
    for (Region* r : gbl_fem_sdm_regions()) {
      if (!is_front_region(r)) {
        msh3d_delete(r);
      } else if (r->a_ptr && sas_sdm_region(GET_FEMDOMAIN_NUM, sas_w(r->a_ptr)) == -1) {
        front_missing = true;
      }
    }
  }
  if (!front_missing && gbl_fem_initialize(1, surf)) {
    gbl_fem_done();
    return 1;
  }
  drop_front_regions(front_region);
  const int r = remesh(v, fys, surf);
  if (r == 0 || !gbl_write_fys(fys.c_str(), "", 0)) {
    utl_echo("Failed to remesh\n");
    return 0;
  }
  gbl_fem_done();
  return r;
}
