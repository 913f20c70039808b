#pragma once
// Running a peer program (Gmsh, TetGen) beside a benchmark: whether it is
// installed, a private folder for its files, and one run of it with its
// processor and wall time.
#include <string>
#include <vector>

namespace kb {

// Whether prog is an executable file in a folder of PATH.
bool peer_installed(const char* prog);

// A private folder under /tmp, its files and itself removed at the end.
// path is empty when it could not be made.
struct PeerDir {
  std::string path;
  explicit PeerDir(const char* prefix);
  ~PeerDir();
  PeerDir(const PeerDir&) = delete;
  PeerDir& operator=(const PeerDir&) = delete;
};

// Runs args (no shell) in dir with standard output and error into log and
// standard input from /dev/null, and waits for it. Returns its exit status
// (-1 when it could not start or did not exit); *cpu gets the program's
// processor seconds, *wall (when given) the wall seconds.
int peer_run(const std::vector<std::string>& args, const std::string& dir, const std::string& log,
             double* cpu, double* wall = nullptr);

}  // namespace kb
