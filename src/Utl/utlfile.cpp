// Directory file lists: the directory is read here, without a shell or a
// listing file.
#include "Utl/utlfile.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Utl/utl_clib.h"

namespace {

char** rval = nullptr;  // the array handed out by the previous call
int num_entry = 0;      // its entries, "cancel" included

bool is_directory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Names matching the pattern, with the pattern's directory part in front as
// a shell listing shows them, sorted in byte order.
std::vector<std::string> list_matches(const std::string& pattern) {
  std::string::size_type slash = pattern.rfind('/');
  std::string prefix = slash == std::string::npos ? "" : pattern.substr(0, slash + 1);
  std::string dir = prefix.empty() ? "." : prefix;
  std::string name_pattern = pattern.substr(prefix.size());

  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (!d) return names;
  while (const dirent* e = readdir(d)) {
    if (fnmatch(name_pattern.c_str(), e->d_name, FNM_PERIOD) != 0) continue;
    std::string name = prefix + e->d_name;
    if (!is_directory(dir + "/" + e->d_name)) names.push_back(name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

char** UtlFileListNew(const char* search_str, const char* extn, int* num) {
  std::string suffix = std::string(".") + extn;
  std::vector<std::string> names = list_matches(search_str + suffix);

  for (int i = 0; i < num_entry; i++) std::free(rval[i]);
  *num = static_cast<int>(names.size()) + 1;
  rval = static_cast<char**>(
      utl_c_realloc(rval, sizeof(char*) * static_cast<std::size_t>(*num + 1)));

  int n = 0;
  for (std::string& name : names) {
    if (name.ends_with(suffix))
      name.resize(name.size() - suffix.size());
    rval[n++] = utl_c_strdup(name.c_str());
  }
  rval[n++] = utl_c_strdup("cancel");
  rval[n] = nullptr;
  num_entry = *num;
  return rval;
}
