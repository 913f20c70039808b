#include "support/tmpdir.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace kt {

std::vector<std::string> dir_names(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

void remove_tree(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    for (const auto& n : dir_names(path)) remove_tree(path + "/" + n);
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

// The directories alive in this process, each with the process that made
// it. A death test's child ends by exit() inside the code under test, and
// its directories' destructors never run: at exit the ones this process
// made are removed. A forked child's copies of its parent's entries name
// the parent and are left to it.
std::map<std::string, pid_t>& live() {
  static std::map<std::string, pid_t>* dirs = [] {
    auto* m = new std::map<std::string, pid_t>;
    std::atexit([] {
      for (const auto& [path, pid] : live())
        if (pid == getpid()) remove_tree(path);
    });
    return m;
  }();
  return *dirs;
}

}  // namespace

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/kalv-test-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
  live()[path_] = getpid();
}

TempDir::~TempDir() {
  remove_tree(path_);
  live().erase(path_);
}

std::string TempDir::write(const std::string& name, const std::string& text) const {
  std::string p = file(name);
  std::ofstream out(p, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + p);
  return p;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

ScopedChdir::ScopedChdir(const std::string& dir) {
  char buf[4096];
  if (!getcwd(buf, sizeof buf)) throw std::runtime_error("getcwd failed");
  old_ = buf;
  if (chdir(dir.c_str()) != 0) throw std::runtime_error("chdir failed: " + dir);
}

ScopedChdir::~ScopedChdir() {
  if (chdir(old_.c_str()) != 0) {
    // nothing sensible to do in a destructor
  }
}

}  // namespace kt
