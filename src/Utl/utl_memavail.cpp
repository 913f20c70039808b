// How much memory the program can still take: the machine's available
// memory and the room left under its control groups' limits.
#include "Utl/utl_memavail.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

// A small text file whole; false when it cannot be read.
bool read_text(const std::string& path, std::string& out) {
  FILE* fp = std::fopen(path.c_str(), "r");
  if (!fp) return false;
  out.clear();
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) out.append(buf, n);
  bool ok = !std::ferror(fp);
  std::fclose(fp);
  return ok;
}

// A whole non-negative decimal number (surrounding blanks allowed); v is
// left as it was when the text is not one.
bool parse_count(const std::string& text, long long& v) {
  const char* s = text.c_str();
  while (*s == ' ' || *s == '\t') ++s;
  if (*s < '0' || *s > '9') return false;
  errno = 0;
  char* end = nullptr;
  const long long n = std::strtoll(s, &end, 10);
  if (errno != 0) return false;
  while (*end == ' ' || *end == '\t' || *end == '\n') ++end;
  if (*end != '\0') return false;
  v = n;
  return true;
}

bool read_count(const std::string& path, long long& v) {
  std::string text;
  return read_text(path, text) && parse_count(text, v);
}

// The value of a "name value" line of a stat file such as memory.stat.
bool stat_value(const std::string& text, const char* name, long long& v) {
  std::istringstream in(text);
  std::string key, rest;
  while (in >> key && std::getline(in, rest))
    if (key == name) return parse_count(rest, v);
  return false;
}

// MemAvailable of a meminfo file, in bytes.
bool meminfo_available(const std::string& path, long long& v) {
  std::string text;
  if (!read_text(path, text)) return false;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    long long kb = -1;
    if (std::sscanf(line.c_str(), "MemAvailable: %lld kB", &kb) == 1 && kb >= 0) {
      v = kb * 1024;
      return true;
    }
  }
  return false;
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    std::size_t at = s.find(sep, from);
    out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

bool has_item(const std::string& list, const char* item) {
  for (const std::string& s : split(list, ','))
    if (s == item) return true;
  return false;
}

// One memory controller the process sits under: the group's path as
// /proc/self/cgroup gives it, and the controller's mount.
struct Hierarchy {
  bool v2 = false;
  std::string path, mount_root, mount_point;
};

std::vector<Hierarchy> memory_hierarchies(const std::string& root) {
  std::vector<Hierarchy> found;
  std::string groups, mounts;
  if (!read_text(root + "/proc/self/cgroup", groups) ||
      !read_text(root + "/proc/self/mountinfo", mounts))
    return found;
  std::string v2_path, v1_path;
  bool have_v2 = false, have_v1 = false;
  for (const std::string& line : split(groups, '\n')) {
    // id:controllers:path
    std::size_t a = line.find(':'), b = a == std::string::npos ? a : line.find(':', a + 1);
    if (b == std::string::npos) continue;
    const std::string id = line.substr(0, a), ctl = line.substr(a + 1, b - a - 1);
    const std::string path = line.substr(b + 1);
    if (id == "0" && ctl.empty()) have_v2 = true, v2_path = path;
    else if (has_item(ctl, "memory")) have_v1 = true, v1_path = path;
  }
  for (const std::string& line : split(mounts, '\n')) {
    // id parent dev root point options [optional...] - type source super
    std::vector<std::string> f = split(line, ' ');
    std::size_t dash = 6;
    while (dash < f.size() && f[dash] != "-") ++dash;
    if (dash + 3 >= f.size()) continue;
    const std::string& type = f[dash + 1];
    Hierarchy h;
    h.mount_root = f[3];
    h.mount_point = f[4];
    if (type == "cgroup2" && have_v2) {
      h.v2 = true;
      h.path = v2_path;
    } else if (type == "cgroup" && have_v1 && has_item(f[dash + 3], "memory")) {
      h.path = v1_path;
    } else {
      continue;
    }
    found.push_back(h);
  }
  return found;
}

// Room left under one group's limit, its inactive file cache counted as
// room; false when the group has no limit of its own.
bool room_in(const std::string& dir, bool v2, long long& room) {
  long long limit = 0, usage = 0, cache = 0;
  std::string text;
  if (v2) {
    // Without a limit version 2 shows "max", which is no count.
    if (!read_count(dir + "/memory.max", limit)) return false;
    if (!read_count(dir + "/memory.current", usage)) return false;
    if (read_text(dir + "/memory.stat", text)) stat_value(text, "inactive_file", cache);
  } else {
    if (!read_count(dir + "/memory.limit_in_bytes", limit)) return false;
    // Without a limit version 1 shows the largest page count in bytes.
    if (limit >= (1LL << 62)) return false;
    if (!read_count(dir + "/memory.usage_in_bytes", usage)) return false;
    if (read_text(dir + "/memory.stat", text) && !stat_value(text, "total_inactive_file", cache))
      stat_value(text, "inactive_file", cache);
  }
  const long long used = usage - cache > 0 ? usage - cache : 0;
  room = limit > used ? limit - used : 0;
  return true;
}

// The least room under the group of h and every group above it within the
// mount; false when none has a limit.
bool room_under(const std::string& root, const Hierarchy& h, long long& least) {
  std::string rel = h.path;
  const std::string& r = h.mount_root;
  if (r != "/" && rel.compare(0, r.size(), r) == 0 &&
      (rel.size() == r.size() || rel[r.size()] == '/'))
    rel = rel.substr(r.size());
  const std::string top = root + (h.mount_point == "/" ? "" : h.mount_point);
  // A path the mount does not show (a namespace's view) leads up to its top.
  std::string dir = top + (rel == "/" ? "" : rel);
  bool any = false;
  for (;;) {
    long long room = 0;
    if (room_in(dir, h.v2, room) && (!any || room < least)) least = room, any = true;
    if (dir.size() <= top.size()) break;
    const std::size_t cut = dir.rfind('/');
    if (cut == std::string::npos || cut < top.size()) break;
    dir.resize(cut);
  }
  return any;
}

}  // namespace

long long utl_memory_available_in(const std::string& root) {
  long long free = -1, v = 0;
  if (meminfo_available(root + "/proc/meminfo", v)) {
    free = v;
  } else if (root.empty()) {
    long pages = sysconf(_SC_AVPHYS_PAGES), page = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && page > 0) free = static_cast<long long>(pages) * page;
  }
  for (const Hierarchy& h : memory_hierarchies(root))
    if (room_under(root, h, v) && (free < 0 || v < free)) free = v;
  return free;
}

long long utl_memory_available() { return utl_memory_available_in(""); }
