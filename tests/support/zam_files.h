#pragma once
// The solver's command and solution files as tests read them: node
// coordinates and element node lists of a command file, displacements and
// tractions per element and slot of a ".zamout" file.
#include <map>
#include <string>
#include <vector>

namespace kt {

struct Vec {
  double v[3];
};

// Nodes and element node lists of a command file.
struct Mesh {
  std::map<int, Vec> nodes;
  std::map<int, std::vector<int>> elements;
};
Mesh read_mesh(const std::string& text);

// Displacements and tractions per element and slot of a solution file.
struct Solution {
  std::map<int, std::vector<Vec>> u, p;
};
Solution read_solution(const std::string& text);

}  // namespace kt
