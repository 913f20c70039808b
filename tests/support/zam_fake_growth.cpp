// A fake boundary-element solver for the growth-loop tests, installed as
// cge_zam, cit_zam, cocit_zam and cocqr_zam in a folder of its own.
//
// It appends its argument vector, each argument followed by one blank, as
// one line to the file named by KALV_FAKEZAM_LOG (when set). With
// KALV_FAKEZAM_STATUS set to a non-zero value it ends with that status at
// once. Otherwise it reads the command file after "-file" and writes the
// displacements of a penny crack under remote tension in closed form:
// every element whose nodes all lie in the crack plane is a crack face,
// the crack's radius a is the largest distance of those nodes from the
// centre, and each node of such an element moves
//   u = -w(rho) n,  w(rho) = 4 (1 - nu^2) sigma / (pi E) sqrt(a^2 - rho^2)
// with n the element's normal pointing out of its material (the written
// normal when the element's first region is the material, else the
// opposite). The results go to "<stem>.l.zamout" ("<stem>.q.zamout" with
// "quad"), stem the command file without ".zam": one "UES" record per
// crack-face element, then "quit".
//
// KALV_FAKEZAM_PENNY "cx cy cz nx ny nz sigma E nu" sets the crack plane
// (a point and the normal) and the load; the default is the plane z = 0
// through the origin, sigma 100, E 200000, nu 0.3.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Penny {
  double c[3] = {0, 0, 0};
  double n[3] = {0, 0, 1};
  double sigma = 100.0, young = 200000.0, nu = 0.3;
};

struct Element {
  std::vector<int> nodes;
  int region1 = 0;
};

Penny penny_from_env() {
  Penny p;
  if (const char* s = std::getenv("KALV_FAKEZAM_PENNY")) {
    std::istringstream in(s);
    Penny q;
    if (in >> q.c[0] >> q.c[1] >> q.c[2] >> q.n[0] >> q.n[1] >> q.n[2] >> q.sigma >> q.young >>
        q.nu)
      p = q;
  }
  const double len = std::sqrt(p.n[0] * p.n[0] + p.n[1] * p.n[1] + p.n[2] * p.n[2]);
  for (double& v : p.n) v /= len > 0 ? len : 1.0;
  return p;
}

void log_argv(int argc, char** argv) {
  const char* path = std::getenv("KALV_FAKEZAM_LOG");
  if (path == nullptr || *path == '\0') return;
  std::FILE* f = std::fopen(path, "a");
  if (f == nullptr) return;
  for (int i = 0; i < argc; ++i) std::fprintf(f, "%s ", argv[i]);
  std::fprintf(f, "\n");
  std::fclose(f);
}

// Reads the nodes, elements and element regions of a command file.
bool read_command_file(const std::string& path, std::map<int, std::vector<double>>* nodes,
                       std::map<int, Element>* elems) {
  std::ifstream in(path);
  if (!in) return false;
  std::string key;
  while (in >> key) {
    if (key == "cd_define_node") {
      int id = 0;
      double x = 0, y = 0, z = 0;
      if (!(in >> id >> x >> y >> z)) return false;
      (*nodes)[id] = {x, y, z};
    } else if (key == "cd_define_element") {
      int id = 0, n = 0;
      if (!(in >> id >> n) || n < 3 || n > 8) return false;
      Element& e = (*elems)[id];
      e.nodes.resize(static_cast<size_t>(n));
      for (int& v : e.nodes)
        if (!(in >> v)) return false;
    } else if (key == "cd_element_regions") {
      int id = 0, r1 = 0, r2 = 0;
      if (!(in >> id >> r1 >> r2)) return false;
      (*elems)[id].region1 = r1;
    }
  }
  return true;
}

double along_normal(const Penny& p, const std::vector<double>& x) {
  return (x[0] - p.c[0]) * p.n[0] + (x[1] - p.c[1]) * p.n[1] + (x[2] - p.c[2]) * p.n[2];
}

double from_centre(const Penny& p, const std::vector<double>& x) {
  const double d[3] = {x[0] - p.c[0], x[1] - p.c[1], x[2] - p.c[2]};
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

int solve(const std::string& command_file, bool quad) {
  std::map<int, std::vector<double>> nodes;
  std::map<int, Element> elems;
  if (!read_command_file(command_file, &nodes, &elems)) return 2;
  const Penny p = penny_from_env();
  double size = 0.0;
  for (const auto& n : nodes) size = std::max(size, from_centre(p, n.second));
  const double tol = 1e-6 * (size > 0 ? size : 1.0);
  std::vector<int> crack;
  double a = 0.0;
  for (const auto& e : elems) {
    bool in_plane = !e.second.nodes.empty();
    for (int id : e.second.nodes) {
      auto it = nodes.find(id);
      if (it == nodes.end()) return 2;
      if (std::fabs(along_normal(p, it->second)) > tol) in_plane = false;
    }
    if (!in_plane) continue;
    crack.push_back(e.first);
    for (int id : e.second.nodes) a = std::max(a, from_centre(p, nodes[id]));
  }
  std::string stem = command_file;
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".zam") == 0)
    stem.resize(stem.size() - 4);
  const std::string out_path = stem + (quad ? ".q.zamout" : ".l.zamout");
  std::FILE* out = std::fopen(out_path.c_str(), "w");
  if (out == nullptr) return 4;
  const double pi = 3.14159265358979;
  for (int id : crack) {
    const Element& e = elems[id];
    // Newell's normal of the written node order.
    double nrm[3] = {0, 0, 0};
    const size_t k = e.nodes.size();
    for (size_t i = 0; i < k; ++i) {
      const auto& u = nodes[e.nodes[i]];
      const auto& v = nodes[e.nodes[(i + 1) % k]];
      nrm[0] += (u[1] - v[1]) * (u[2] + v[2]);
      nrm[1] += (u[2] - v[2]) * (u[0] + v[0]);
      nrm[2] += (u[0] - v[0]) * (u[1] + v[1]);
    }
    const double len = std::sqrt(nrm[0] * nrm[0] + nrm[1] * nrm[1] + nrm[2] * nrm[2]);
    const double sense = (e.region1 != 0 ? 1.0 : -1.0) / (len > 0 ? len : 1.0);
    std::fprintf(out, "UES %d %d\n", id, static_cast<int>(k));
    for (int node : e.nodes) {
      const double rho = from_centre(p, nodes[node]);
      const double w = rho >= a ? 0.0
                                : 4.0 * (1.0 - p.nu * p.nu) * p.sigma / (pi * p.young) *
                                      std::sqrt(a * a - rho * rho);
      std::fprintf(out, " %.9g %.9g %.9g\n", -w * sense * nrm[0], -w * sense * nrm[1],
                   -w * sense * nrm[2]);
    }
  }
  std::fprintf(out, "quit\n");
  const bool bad = std::ferror(out) != 0;
  return std::fclose(out) == 0 && !bad ? 0 : 4;
}

}  // namespace

int main(int argc, char** argv) {
  log_argv(argc, argv);
  if (const char* s = std::getenv("KALV_FAKEZAM_STATUS")) {
    const int status = std::atoi(s);
    if (status != 0) return status;
  }
  std::string command_file;
  bool quad = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "quad") quad = true;
    if (a == "-file" && i + 1 < argc) command_file = argv[++i];
  }
  if (command_file.empty()) return 2;
  return solve(command_file, quad);
}
