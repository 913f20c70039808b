// The point file reader.
#include "Utl/utl_points.h"

#include <cstdio>
#include <fstream>

// Parses the file line by line and appends to xyz, so its earlier contents stay; after a read
// error the points already parsed remain there although the result is -1.
int utl_read_points(const char* path, bool stop_at_bad, std::vector<float>* xyz,
                    std::string* err, bool* stopped) {
  if (stopped) *stopped = false;
  std::ifstream in(path ? path : "", std::ios::binary);
  if (!in) {
    if (err) *err = std::string("File ") + (path ? path : "") + " could not be opened";
    return -1;
  }
  int n = 0;
  std::string line;
  while (std::getline(in, line)) {
    float p[3];
    // An empty line counts as bad too, while "1 2 3 4" gives a point and the 4 is ignored.
    if (std::sscanf(line.c_str(), "%f %f %f", &p[0], &p[1], &p[2]) != 3) {
      if (stop_at_bad) {
        if (stopped) *stopped = true;
        break;
      }
      continue;
    }
    xyz->insert(xyz->end(), p, p + 3);
    ++n;
  }
  if (in.bad()) {
    if (err) *err = std::string("File ") + path + " could not be read";
    return -1;
  }
  return n;
}
