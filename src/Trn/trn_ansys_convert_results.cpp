// ANSYS nodal solution listings (displacements, temperatures, stresses)
// into the program's finite-element result file. Node numbers in the
// result file are the listing's minus one: the neutral file's numbering.
#include <algorithm>
#include <cstdio>
#include <string>

#include "Trn/trn_ansys_convert.h"
#include "Trn/trn_ansys_parts.h"
#include "Utl/utl_echo.h"

namespace {

// Reads the blocks under the headers keys into out, nv values a line, the
// values put in the order order gives (null: as read).
int read_listing(FILE* fp, const char* const* keys, int nv, bool repair, const int* order,
                 AnsListing* out) {
  *out = AnsListing();
  out->nv = nv;
  int largest = 0;
  const int ok = trn_scan_listing(fp, keys, nv, repair, [&](int node, const double* v) {
    // Node numbers start at 1; anything else names no node of the model.
    if (node <= 0) return;
    largest = std::max(largest, node);
    out->nodes.push_back(node - 1);
    for (int k = 0; k < nv; ++k) out->values.push_back(v[order ? order[k] : k]);
  });
  out->n = largest;
  // A listing that repeats nodes keeps no more than n + 1 entries.
  const size_t keep = std::min(out->nodes.size(), static_cast<size_t>(largest) + 1);
  out->nodes.resize(keep);
  out->values.resize(keep * static_cast<size_t>(nv));
  return ok;
}

template <class Sink>
void write_lines(Sink* out, const AnsListing& l, const char* tag) {
  const size_t last = std::min(l.nodes.size(), static_cast<size_t>(l.n));
  for (size_t k = 0; k < last; ++k) {
    if (l.nodes[k] == -1) continue;
    const double* v = &l.values[k * static_cast<size_t>(l.nv)];
    trn_add(out, "%s  %d", tag, l.nodes[k]);
    for (int c = 0; c < l.nv; ++c) trn_add(out, " %22.12g", v[c]);
    out->push_back('\n');
  }
}

// The result lines: displacements, then temperatures, then stresses.
template <class Sink>
void write_all(Sink* out, const AnsListing& disp, const AnsListing& temp, const AnsListing& stress) {
  write_lines(out, disp, "D");
  write_lines(out, temp, "T");
  write_lines(out, stress, "S");
}

// Reads the listing named when its flag is 1 and it opens; empty otherwise.
int read_named(int use, const char* name, int (*reader)(FILE*, AnsListing*), AnsListing* out) {
  if (use != 1 || name == nullptr) return 1;
  FILE* fp = std::fopen(name, "r");
  if (fp == nullptr) return 1;
  const int ok = reader(fp, out);
  std::fclose(fp);
  if (!ok) utl_echo("Error reading file %s\n", name);
  return ok;
}

}  // namespace

int read_ansys_disp(FILE* fp, AnsListing* out) {
  static const char* const keys[] = {"UX", nullptr};
  return read_listing(fp, keys, 3, true, nullptr, out);
}

int read_ansys_temp(FILE* fp, AnsListing* out) {
  static const char* const keys[] = {"TEMP", "BFETEMP", "BF", nullptr};
  return read_listing(fp, keys, 1, false, nullptr, out);
}

int read_ansys_stress(FILE* fp, AnsListing* out) {
  static const char* const keys[] = {"SX", nullptr};
  static const int order[] = {0, 1, 2, 3, 5, 4};
  return read_listing(fp, keys, 6, true, order, out);
}

void write_fem_results(std::string* out, const AnsListing& disp, const AnsListing& temp,
                       const AnsListing& stress) {
  write_all(out, disp, temp, stress);
}

int ans_convert_results(int use_dsp, const char* dsp, int use_tmp, const char* tmp, int use_str,
                        const char* str, int /*use_ffr*/, const char* ffr) {
  AnsListing d, t, s;
  if (!read_named(use_dsp, dsp, read_ansys_disp, &d) ||
      !read_named(use_tmp, tmp, read_ansys_temp, &t) ||
      !read_named(use_str, str, read_ansys_stress, &s))
    return 0;
  if (d.n == 0) {
    utl_echo("No displacement results; return FALSE status\n");
    return 0;
  }
  TrnOut out;
  if (!trn_out_open(&out, ffr ? ffr : "", true)) return 0;
  write_all(&out, d, t, s);
  return trn_out_close(&out);
}
