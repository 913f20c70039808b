#pragma once
// The counts at the head of a binary model file written by qem's mesh
// conversion: version, groups, points, curves, patches (big-endian).
#include <cstdio>
#include <string>

inline bool bench_model_counts(const std::string& file, int* c) {
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  unsigned char b[20];
  const bool ok = std::fread(b, 1, 20, f) == 20;
  std::fclose(f);
  for (int i = 0; i < 5; ++i) c[i] = (b[4 * i] << 24) | (b[4 * i + 1] << 16) | (b[4 * i + 2] << 8) | b[4 * i + 3];
  return ok;
}

// Whether the model of a block of nx * ny * nz bricks is its boundary: one
// patch per outer brick face, and points - curves + patches = 2.
inline bool bench_block_model_ok(const std::string& file, int nx, int ny, int nz) {
  int c[5];
  const int faces = 2 * (nx * ny + ny * nz + nx * nz);
  return bench_model_counts(file, c) && c[4] == faces && c[2] - c[3] + c[4] == 2;
}
