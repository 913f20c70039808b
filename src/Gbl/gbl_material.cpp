// The isotropic material file.
#include "Gbl/gbl_material.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Gbl/gbl_sim.h"

namespace {

bool to_int(const std::string& t, int* v) {
  char* end = nullptr;
  long x = std::strtol(t.c_str(), &end, 10);
  if (t.empty() || *end != '\0' || x < -2147483647L || x > 2147483647L) return false;
  *v = static_cast<int>(x);
  return true;
}

bool to_float(const std::string& t, float* v) {
  char* end = nullptr;
  float x = std::strtof(t.c_str(), &end);
  if (t.empty() || *end != '\0') return false;
  *v = x;
  return true;
}

}  // namespace

int gbl_read_material(const char* path) {
  std::ifstream in(path);
  if (!in) {
    std::printf("Error opening material file: %s\n", path);
    return 0;
  }
  std::string label, number, name, kind;
  int num = 0;
  if (!(in >> label >> number >> name >> kind) || !to_int(number, &num)) {
    std::printf("Error reading material file: %s\n", path);
    return 0;
  }
  if (kind != "ISOLE") {
    std::printf("Only ISOLE material supported now\n");
    return 0;
  }
  float temp = 0, e = 0, nu = 0, density = 0;
  std::string key, count_text;
  // Records of a key and a count, then that many values; the first value
  // of the keys known here is kept, every other value is read and dropped
  // (the exporter writes keys such as K1C between them).
  while (in >> key >> count_text) {
    int count = 0;
    if (!to_int(count_text, &count) || count < 0) break;
    float* slot = key == "TEMP" ? &temp : key == "EX" ? &e : key == "NUXY" ? &nu
                : key == "DENS" ? &density : nullptr;
    bool ok = true;
    for (int i = 0; i < count; ++i) {
      std::string t;
      float v = 0;
      if (!(in >> t) || !to_float(t, &v)) {
        ok = false;
        break;
      }
      if (i == 0 && slot != nullptr) *slot = v;
    }
    if (!ok) break;
  }
  gbl_sim_SetMP(0, name.c_str(), &temp, &e, &nu, &density);
  return 1;
}
