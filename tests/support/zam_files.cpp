/*
 * Turns the text of a command file or a solution file into maps keyed by node or element number,
 * scanning it line by line.
 */
#include "support/zam_files.h"

#include <sstream>

namespace kt {

Mesh read_mesh(const std::string& text) {
  Mesh mesh;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // The numbers stand on the line after the keyword, so the condition itself moves on to that
    // line.
    if (line.rfind("cd_define_node", 0) == 0 && std::getline(in, line)) {
      std::istringstream a(line);
      int n;
      Vec x;
      a >> n >> x.v[0] >> x.v[1] >> x.v[2];
      mesh.nodes[n] = x;
    } else if (line.rfind("cd_define_element", 0) == 0 && std::getline(in, line)) {
      std::istringstream a(line);
      int e, count;
      a >> e >> count;
      std::vector<int> list(count);
      for (int& n : list) a >> n;
      mesh.elements[e] = list;
    }
  }
  return mesh;
}

Solution read_solution(const std::string& text) {
  Solution s;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream h(line);
    std::string key;
    int e, count;
    // A line without a key and two integers, such as a closing "quit", ends the reading.
    if (!(h >> key >> e >> count)) break;
    std::vector<Vec>& into = key == "UES" ? s.u[e] : s.p[e];
    for (int k = 0; k < count && std::getline(in, line); ++k) {
      Vec v;
      std::istringstream a(line);
      a >> v.v[0] >> v.v[1] >> v.v[2];
      into.push_back(v);
    }
  }
  return s;
}

}  // namespace kt
