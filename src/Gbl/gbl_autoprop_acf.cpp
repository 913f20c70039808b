// The ANSYS command files of the growth loops and the load-step files of
// the Vestro loop. The lines are built first and written in one go, so a
// refused name or a failed write leaves no half-written command file
// behind that ANSYS could run.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Gbl/gbl_autoprop_ansys.h"
#include "Utl/utl_echo.h"

namespace {

// The text is cut at 63 characters, so format must hold a single double conversion and only a few
// characters around it.
std::string fmt(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

void append(std::vector<std::string>* out, std::initializer_list<const char*> lines) {
  for (const char* l : lines) out->emplace_back(l);
}

// A model name alone is not enough: with connect at 0 the model is treated as absent, and its load
// line, node components and merges all drop out of the command file.
bool has_model(const DgbRunFEM& fem) { return !fem.model.empty() && fem.connect > 0; }

}  // namespace

// An empty name passes, which gbl_auto_RunFEM relies on when it hands over an empty title.
bool gbl_auto_acf_name_ok(const std::string& name) {
  return name.find_first_of("\n\r,'\"$!") == std::string::npos;
}

bool gbl_auto_acf_names_ok(const std::string& base, const std::string& title,
                           const DgbRunFEM& fem) {
  for (const std::string* n : {&base, &title, &fem.model}) {
    if (gbl_auto_acf_name_ok(*n)) continue;
    utl_echo("Name not usable in an ANSYS command file: %s\n", n->c_str());
    return false;
  }
  return true;
}

// Parts must match exactly, in lower case, and the first match wins: "wing.v2.db" skips "v2" and
// gives "resum,wing.v2.db", while "a.db.cdb" also gives a resum line. The text before the first
// dot is never tested.
std::string gbl_auto_acf_model_line(const std::string& model) {
  size_t at = model.find('.');
  while (at != std::string::npos) {
    const size_t end = model.find('.', at + 1);
    const std::string part =
        model.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    if (part == "cdb") return "/INPUT," + model;
    if (part == "db") return "resum," + model;
    at = end;
  }
  return "";
}

std::vector<std::string> gbl_auto_fem_acf_lines(const DgbRunFEM& fem, const std::string& step) {
  std::vector<std::string> l;
  l.emplace_back("/BATCH,LIST");
  l.push_back("/FIL," + step);
  l.emplace_back("/CONFIG,NOELDBW,1");
  l.emplace_back("/CONFIG,NPROC,1");
  l.emplace_back("/FORMAT,9,G,20,12");
  const std::string model = gbl_auto_acf_model_line(fem.model);
  if (!model.empty()) l.push_back(model);
  append(&l, {"/PREP7", "cm,ansys_part,node", "nsel,r,ext", "cm,ansys_surf,node"});
  l.push_back("/INPUT," + step + ".cdb");
  // The first nummrg carries the action sele, so it only selects coincident nodes; dropping
  // ansys_surf then leaves the deck's matching nodes as kvx_surf. The second nummrg, without sele,
  // does the merging. crack_nodes leaves the selection beforehand, so its nodes stay out of the
  // matching.
  append(&l, {"/PREP7", "cmsel,u,ansys_part", "cm,kalvern_part,node", "cmsel,u,crack_nodes",
              "nsel,r,ext", "cmsel,a,ansys_surf", "nummrg,node,1.0e-5,,sele,low",
              "cmsel,u,ansys_surf", "cm,kvx_surf,node", "esln", "emid,remove,both",
              "cmsel,a,ansys_surf", "nummrg,node,1.0e-5,,,low", "allsel,all,all"});
  l.emplace_back("/SOLU");
  if (fem.solver == 0) l.emplace_back("eqslv,PCG,1.0e-8");
  if (fem.solver == 1) l.emplace_back("eqslv,SPARSE,1.0e-8");
  if (fem.solver == 2) l.emplace_back("eqslv,FRONT");
  // Selecting kalvern_part limits the later prnsol to the deck's own nodes. The bare /OUTPUT after
  // the listing ends the redirection into the .dsp file.
  append(&l, {"solve", "fini", "save", "/PREP7", "resum", "cmsel,,kalvern_part", "/POST1",
              "set,last"});
  l.push_back("/OUTPUT," + step + ",dsp");
  append(&l, {"prnsol,dof", "/OUTPUT", "fini", "/EXIT,nosav"});
  return l;
}

std::vector<std::string> gbl_auto_force_lines(const std::vector<FemNodeLoad>& forces) {
  std::vector<std::string> l;
  for (const FemNodeLoad& f : forces) {
    // ANSYS numbers nodes from 1, so node 0 is written as "F,1".
    const std::string node = "F," + std::to_string(f.node + 1);
    l.push_back(node + fmt(",FX,%f", f.force[0]));
    l.push_back(node + fmt(",FY,%f", f.force[1]));
    l.push_back(node + fmt(",FZ,%f", f.force[2]));
  }
  return l;
}

std::vector<std::string> gbl_auto_vestro_acf_lines(const DgbRunFEM& fem, const GblVestroAcf& a) {
  const std::string step = a.base + "_STEP_" + std::to_string(a.step);
  const int m = static_cast<int>(a.cases.size());
  std::vector<std::string> l;
  l.emplace_back("/BATCH,LIST");
  if (a.surface_mesh) l.push_back("Z_MESH,'" + step + "','scdb'");
  l.push_back("/FIL," + step);
  l.emplace_back("/CONFIG,NOELDBW,1");
  l.push_back("/CONFIG,NPROC," + std::to_string(fem.processors));
  append(&l, {"/NOPR", "/FORMAT,9,G,20,12"});
  // The macro gets base, step and case count as separate arguments, for example "Z_FRAC,'b',3,2"
  // for step 3 with two cases. The forces are not in this file; gbl_auto_write_load_steps puts
  // them in the .lstp files.
  if (fem.file_option == 1) {
    l.push_back("Z_FRAC,'" + a.base + "'," + std::to_string(a.step) + "," + std::to_string(m));
    append(&l, {"fini", "/EXIT,nosav"});
    return l;
  }
  if (fem.file_option != 0) return l;

  l.push_back("/TITLE, " + a.title);
  const bool model = has_model(fem);
  const std::string model_line = gbl_auto_acf_model_line(fem.model);
  if (model) {
    if (!model_line.empty()) l.push_back(model_line);
    append(&l, {"/PREP7", "cm,ansys_part,node"});
    // Run before the deck is read, this selects nodes that already coincide within the model
    // itself. They become cp_nodes, or an empty component when nummrg leaves a nonzero _status.
    l.push_back(fmt("nummrg,node,%f,,sele,", fem.merge_tol));
    append(&l, {"ar21=_status", "*if,ar21,ne,0,then", "  nsel,none", "*endif",
                "cm,cp_nodes,node", "allsel,all,all", "nsel,r,ext", "cm,ansys_surf,node",
                "allsel,all,all"});
  } else {
    l.emplace_back("/PREP7");
  }
  // Must precede the /INPUT of the deck, so that its elements are read with shape checking off.
  if (fem.shape_check == 0) l.emplace_back("SHPP,OFF");
  l.push_back("/INPUT," + step + ".cdb");
  l.emplace_back("/PREP7");
  if (model) {
    append(&l, {"cmsel,u,ansys_part", "cm,kalvern_part,node", "cmsel,u,crack_nodes",
                "nsel,r,ext", "cmsel,a,ansys_surf"});
    l.push_back(fmt("nummrg,node,%f,,sele,low", fem.merge_tol));
    append(&l, {"cmsel,u,ansys_surf", "cm,kvx_surf,node"});
    // Removing midside nodes from the elements at the surface leaves those nodes without an
    // element there. nsle,u keeps just these selected for ndele, and modmsh,nocheck permits the
    // deletion.
    if (fem.connect == 1)
      append(&l, {"esln", "emid,remove,both", "modmsh,nocheck", "nsle,u", "ndele,all,all",
                  "modmsh,check"});
    // Taking cp_nodes out keeps the final merge from joining nodes that were already coincident in
    // the given model.
    append(&l, {"allsel,all,all", "cmsel,s,kvx_surf", "cmsel,a,ansys_surf", "cmsel,u,cp_nodes"});
    l.push_back(fmt("nummrg,node,%f,,,low", fem.merge_tol));
  }
  append(&l, {"allsel,all,all", "/SOLU"});
  // Without a positive tolerance the argument is left off and ANSYS uses its default.
  if (fem.solver == 0)
    l.push_back(fem.solver_tol > 0 ? fmt("eqslv,PCG,%g", fem.solver_tol) : "eqslv,PCG");
  if (fem.solver == 1) l.emplace_back("eqslv,SPARSE");
  if (fem.solver == 2) l.emplace_back("eqslv,FRONT");
  l.emplace_back("antype,static,new");
  if (fem.solver_kuse != 0) l.emplace_back("kuse,1");
  if (m > 0) {
    for (const std::vector<FemNodeLoad>& c : a.cases) {
      for (std::string& f : gbl_auto_force_lines(c)) l.push_back(std::move(f));
      // fdele clears the forces after each LSWRITE; otherwise they would carry over into the next
      // load step.
      append(&l, {"LSWRITE,", "fdele,all,all,"});
    }
    l.push_back("lssolve,1," + std::to_string(m) + ",1");
  } else {
    l.emplace_back("solve");
  }
  append(&l, {"fini", "save", "/PREP7", "resum"});
  // The component is defined only in the model branch above; without a model all nodes are listed.
  if (model) l.emplace_back("cmsel,,kalvern_part");
  append(&l, {"/POST1", "rsys,0"});
  if (m > 0) {
    // Results are read in solution order, so listing k belongs to load case k: with two cases,
    // set,first fills "_lc_1" and set,next fills "_lc_2".
    for (int k = 1; k <= m; ++k) {
      l.emplace_back(k == 1 ? "set,first" : "set,next");
      l.push_back("/OUTPUT," + step + "_lc_" + std::to_string(k) + ",dsp");
      append(&l, {"prnsol,dof", "/OUTPUT"});
    }
  } else {
    l.emplace_back("set,last");
    l.push_back("/OUTPUT," + step + ",dsp");
    append(&l, {"prnsol,dof", "/OUTPUT"});
  }
  append(&l, {"fini", "/EXIT,nosav"});
  return l;
}

bool gbl_auto_write_lines(const std::string& path, const std::vector<std::string>& lines) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) {
    utl_echo("File %s could not be opened \n", path.c_str());
    return false;
  }
  for (const std::string& l : lines) std::fprintf(f, "%s\n", l.c_str());
  const bool stream_ok = std::ferror(f) == 0;
  // Buffered output may fail only when fclose flushes it, so the close result counts too. The
  // stream error has to be read before, while f is still valid.
  const bool closed = std::fclose(f) == 0;
  if (stream_ok && closed) return true;
  utl_echo("Error writing file %s\n", path.c_str());
  return false;
}

// Without cases nothing is written and the result is true. A failure stops the loop, and files of
// earlier cases stay on disk.
bool gbl_auto_write_load_steps(const GblVestroAcf& a) {
  const std::string step = a.base + "_STEP_" + std::to_string(a.step);
  for (size_t k = 0; k < a.cases.size(); ++k) {
    const std::string path = step + "_LC_" + std::to_string(k + 1) + ".lstp";
    if (!gbl_auto_write_lines(path, gbl_auto_force_lines(a.cases[k]))) return false;
  }
  return true;
}
