#pragma once
#include <string>
#include <vector>

namespace kt {

// A fresh directory under $TMPDIR (or /tmp), removed with its contents when
// the object goes.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Writes text to a file in the directory and returns its path.
  std::string write(const std::string& name, const std::string& text) const;

private:
  std::string path_;
};

// The names in a directory, "." and ".." left out, sorted.
std::vector<std::string> dir_names(const std::string& dir);

// Reads a whole file; throws std::runtime_error when it cannot.
std::string read_file(const std::string& path);

// Changes the working directory for the life of the object.
class ScopedChdir {
public:
  explicit ScopedChdir(const std::string& dir);
  ~ScopedChdir();
  ScopedChdir(const ScopedChdir&) = delete;
  ScopedChdir& operator=(const ScopedChdir&) = delete;

private:
  std::string old_;
};

}  // namespace kt
