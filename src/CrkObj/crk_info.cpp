// The per-front ".info" result file, and the growth of a front by a
// sequence of load cases read back from such files.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CrkObj/crk_grow.h"
#include "CrkObj/crk_sif.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

// The blocks of the file, one bit of the selection mask each.
enum {
  // The values are bit positions in save_data. Their order matters: the literal 0xff in fileInfo
  // selects the first eight, from INFO_FRTCOORD to INFO_FRTDIST, so a new entry belongs at the
  // end.
  INFO_FRTCOORD = 0,
  INFO_LOCBASIS,
  INFO_CRKDISPL,
  INFO_CRKCOORD,
  INFO_MISIF,
  INFO_MIISIF,
  INFO_MIIISIF,
  INFO_FRTDIST,
  INFO_PROPDIR,
  INFO_PROPEXT,
  INFO_NEWCOORD,
  INFO_FITCOORD,
  INFO_TEMPERATURE,
  INFO_EMODULUS,
  INFO_POISSON,
  INFO_CRKANGLE,
};

bool has(int mask, int bit) { return (mask >> bit) & 1; }

// The leading line breaks are needed because a block ends in "-1 END" without one. The tag has to
// start its line as "-1 " and the name, since find_tag compares from the first character.
void block_head(FILE* f, const char* tag, const char* comment) {
  std::fprintf(f, "\n\n-1 %s\n%s", tag, comment);
}

void points_block(FILE* f, const char* tag, const char* comment, int n, const GeoPoint* p) {
  block_head(f, tag, comment);
  for (int i = 0; i < n; ++i) std::fprintf(f, "  %f\t%f\t%f\n", p[i].x, p[i].y, p[i].z);
  std::fprintf(f, "-1 END");
}

// fmt must hold exactly one conversion for a double and its own line break, because nothing else
// separates the values.
void values_block(FILE* f, const char* tag, const char* comment, const char* fmt, int n,
                  const float* v) {
  block_head(f, tag, comment);
  for (int i = 0; i < n; ++i) std::fprintf(f, fmt, double(v[i]));
  std::fprintf(f, "-1 END");
}

// The first line is the bare point count that read_count expects. The blocks follow in a fixed
// order which the readers rely on, as they only search forward; moving MISIF behind MIISIF, for
// example, would make ComputeSequenceLoadExtensions fail.
void write_info(FILE* f, const ThreeDCrkRec* c, const SifResp* r, int front, float length,
                int mask) {
  const int n = r->n_sdv + 1;
  std::fprintf(f, "%d\n", n);
  std::fprintf(f, "\n# %s", c->crack.name);
  std::fprintf(f, "\n#\tcrack_front:  %d", front);
  std::fprintf(f, "\n#\tcrack front length:  %f", double(length));
  std::fprintf(f, "\n#\tcrack surface area:  %f", double(c->area));
  std::fprintf(f, "\n#\tcrack volume:  %f", double(c->volume));
  if (r->sif_avail) {
    if (has(mask, INFO_FRTCOORD))
      points_block(f, "FRTCOORD", "# Crack Front Coordinates (x, y, z)\n", n, r->pt_list);
    if (has(mask, INFO_LOCBASIS)) {
      block_head(f, "LOCBASIS", "# Local Crack Front Coordinate System (e1, e2, e3)\n");
      for (int i = 0; i < n; ++i) {
        const LocBasis& b = r->loc_triad[i];
        std::fprintf(f, "  %f %f %f\t%f %f %f\t%f %f %f \n", b.e1.x, b.e1.y, b.e1.z, b.e2.x,
                     b.e2.y, b.e2.z, b.e3.x, b.e3.y, b.e3.z);
      }
      std::fprintf(f, "-1 END");
    }
    if (has(mask, INFO_CRKDISPL)) {
      block_head(f, "CRKDISPL", "# Crack Displacements (csd, cod, ctd)\n");
      for (int i = 0; i < n; ++i)
        std::fprintf(f, "  %g\t%g\t%g\n", r->cd_disp[i].u, r->cd_disp[i].v, r->cd_disp[i].w);
      std::fprintf(f, "-1 END");
    }
    if (has(mask, INFO_CRKCOORD))
      points_block(f, "CRKCOORD", "# Coordinates of Crack Displacement Point (x, y, z)\n", n,
                   r->cd_points);
    if (has(mask, INFO_MISIF))
      values_block(f, "MISIF", "# Mode I Stress Intensity Factor\n", "  %g\n", n, r->ki);
    if (has(mask, INFO_MIISIF))
      values_block(f, "MIISIF", "# Mode II Stress Intensity Factor\n", "  %g\n", n, r->kii);
    if (has(mask, INFO_MIIISIF))
      values_block(f, "MIIISIF", "# Mode III Stress Intensity Factor\n", "  %g\n", n, r->kiii);
    if (has(mask, INFO_FRTDIST))
      values_block(f, "FRTDIST", "# Normalized Distance Along Front\n", "  %f\n", n, r->csi);
    if (has(mask, INFO_TEMPERATURE))
      values_block(f, "TEMPERATURE", "# Temperatures\n", "  %f\n", n, r->temp);
    if (has(mask, INFO_EMODULUS))
      values_block(f, "EMODULUS", "# Young's modulus\n", "  %f\n", n, r->emod);
    if (has(mask, INFO_POISSON))
      values_block(f, "POISSON", "# Poissons's ratio\n", "  %f\n", n, r->nu);
    // The mask alone does not bring out a block: extension data also needs ext_avail, and the
    // fitted points need fit_avail on top. A bit chosen in the dialog for data that is not there
    // therefore writes nothing.
    if (r->ext_avail) {
      if (has(mask, INFO_PROPDIR))
        points_block(f, "PROPDIR", "# Direction of Crack Extension\n", n, r->dir);
      if (has(mask, INFO_PROPEXT)) {
        block_head(f, "PROPEXT", "# Amount of Crack Extension\n");
        for (int i = 0; i < n; ++i) std::fprintf(f, "  %g\n", double(r->ext[i]));
        std::fprintf(f, "\n-1 END");
      }
      if (has(mask, INFO_NEWCOORD))
        points_block(f, "NEWCOORD", "# Coordinates of New Crack Front Points\n", n, r->new_pts);
      if (has(mask, INFO_CRKANGLE))
        values_block(f, "CRKANGLE", "# Angle of crack growth in local coordinates\n", "  %f\n", n,
                     r->angle);
      if (r->fit_avail && has(mask, INFO_FITCOORD)) {
        block_head(f, "FITCOORD", "# Coordinates of Fitted Crack Front Points\n");
        for (int i = 0; i < n; ++i)
          std::fprintf(f, "  %f\t%f\t%f\n", r->fit_pts[i].pt.x, r->fit_pts[i].pt.y,
                       r->fit_pts[i].pt.z);
        std::fprintf(f, "-1 END");
      }
    }
  }
  std::fprintf(f, "\n");
}

}  // namespace

// Takes the number behind the last underscore, so "crack_12" gives 12 and "a_3_b" gives 0. A null
// name or one without an underscore gives 0 as well.
int crk_crack_number(const char* name) {
  const char* u = name ? std::strrchr(name, '_') : nullptr;
  return u ? std::atoi(u + 1) : 0;
}

ODC_METHOD(crk_m_fileInfo) {
  ThreeDCrkRec* c = crk_3d(self);
  const int no_dialog = int(a2);
  const char* base = OdcPtrResult<const char>(a3);
  const int front = int(a4);
  if (!c || !base || front < 0 || front >= c->num_fronts || front >= c->alloc_fronts) return 0;
  SifResp* r = &c->sif_resp[front];
  // A front with n_sdv 0, that is a single point, is turned away here too, so a written file holds
  // at least two points.
  if (!r->sif_avail || r->n_sdv <= 0) {
    uikglobal.gbl_message(UIK_MSG_INFO, "No SIF data for crack front\n");
    utl_echo("No SIF data for crack front.\n");
    return 0;
  }
  DgbCrkFile file{};
  // snprintf returns the length the full name would have had, so a result of at least the buffer
  // size means a truncated name. It is refused, as a cut name could point to another file. Base
  // "run", crack "c_2" and front 0 give "run_crk_2_frt_0.info".
  const int written = std::snprintf(file.file_name, sizeof file.file_name, "%s_crk_%d_frt_%d.info",
                                    base, crk_crack_number(c->crack.name), front);
  if (written < 0 || size_t(written) >= sizeof file.file_name) {
    utl_echo("Error opening file %s\n", base);
    return 0;
  }
  int mask = 0;
  // The mask starts with everything available: 0x70ff for factors alone, 0xf7ff with extensions
  // and 0xffff with fitted points as well.
  if (r->sif_avail) mask |= 0xff | (1 << INFO_TEMPERATURE) | (1 << INFO_EMODULUS) |
                            (1 << INFO_POISSON);
  if (r->ext_avail)
    mask |= (1 << INFO_PROPDIR) | (1 << INFO_PROPEXT) | (1 << INFO_NEWCOORD) | (1 << INFO_CRKANGLE);
  if (r->fit_avail) mask |= 1 << INFO_FITCOORD;
  file.save_data = mask;
  // The dialog receives the name and the mask by pointer, and both are read back from file below.
  // Declining it returns before a file is created or an old one emptied.
  if (!no_dialog && !DgbBlockingCrkFile(&file)) return 0;
  float length = 0.0f;
  int f_out = 0;
  OdcSendMsg(self, "crackFrontLength", a1, OdcPtrArg(&length), OdcPtrArg(&f_out));
  FILE* f = std::fopen(file.file_name, "w");
  if (!f) {
    utl_echo("Error opening file %s\n", file.file_name);
    return 0;
  }
  write_info(f, c, r, front, length, file.save_data);
  // The error flag has to be read while the stream is still open. fclose stands first in the next
  // condition so that it runs even after a failed write, and its own result counts because
  // buffered data may only be written then.
  const bool bad = std::ferror(f) != 0;
  if (std::fclose(f) != 0 || bad) {
    utl_echo("Error writing file %s\n", file.file_name);
    return 0;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Load sequences

double ComputeKopFactor(double alpha, double flow_stress, double max_stress) {
  // The result is the share of the maximum K that is effective, used by the caller as dkeff = u *
  // kmax. For alpha 3 the bracket is 0.825 - 1.02 + 0.45 = 0.255, so a max_stress of 0 gives
  // 0.745. flow_stress must not be 0, and a stress ratio from 0 to 1 keeps the cosine from going
  // negative, where pow would yield NaN.
  return 1.0 - (0.825 - 0.34 * alpha + 0.05 * alpha * alpha) *
                   std::pow(std::cos(1.570796326795 * max_stress / flow_stress), 1.0 / 3.0);
}

namespace {

void say(const char* fmt, const char* a = nullptr, const char* b = nullptr) {
  // Formats with fewer than two %s are fine here, since printf ignores surplus arguments.
  std::printf(fmt, a, b);
  std::fflush(stdout);
}

// An empty line still returns true, because its line break was seen; false means that the file has
// ended with nothing left. A last line without a line break is delivered like the others.
bool read_line(FILE* f, std::string& line) {
  line.clear();
  int ch;
  while ((ch = std::getc(f)) != EOF) {
    if (ch == '\n') return true;
    line.push_back(char(ch));
  }
  return !line.empty();
}

// Reads lines up to and including the first that begins with the tag.
bool find_tag(FILE* f, const char* tag) {
  std::string line;
  const size_t n = std::strlen(tag);
  // The search starts at the current position and does not rewind, so tags must be asked for in
  // the order in which they stand in the file.
  while (read_line(f, line))
    if (line.compare(0, n, tag) == 0) return true;
  return false;
}

// The next value line (comment lines skipped) with its k doubles.
bool read_values(FILE* f, int k, double* out) {
  std::string line;
  // Only lines starting with '#' are passed over. A blank line counts as a value line and fails
  // below, where strtod finds no number.
  do {
    if (!read_line(f, line)) return false;
  } while (!line.empty() && line[0] == '#');
  const char* p = line.c_str();
  for (int j = 0; j < k; ++j) {
    char* end = nullptr;
    out[j] = std::strtod(p, &end);
    // strtod leaves end at its start when it can convert nothing, which tells a missing number
    // from a real 0.
    if (end == p) return false;
    p = end;
  }
  return true;
}

// Values are stored row by row: column j of point i is at out[i * k + j], so the second axis of
// point 2 in a nine-column basis starts at 2 * 9 + 3 = 21. On failure out may be partly filled.
bool read_block(FILE* f, const char* tag, int n, int k, std::vector<double>& out) {
  if (!find_tag(f, tag)) return false;
  out.assign(size_t(n) * size_t(k), 0.0);
  for (int i = 0; i < n; ++i)
    if (!read_values(f, k, &out[size_t(i) * size_t(k)])) return false;
  return true;
}

// The point count on the first line of a file; -1 when there is none.
int read_count(FILE* f) {
  std::string line;
  if (!read_line(f, line)) return -1;
  char* end = nullptr;
  const long n = std::strtol(line.c_str(), &end, 10);
  // The upper limit keeps a damaged first line from causing huge allocations, since the count
  // sizes the vectors of the callers.
  if (end == line.c_str() || n <= 0 || n > 1000000) return -1;
  return int(n);
}

// The maximum hoop-stress kink angle (radians), 0 without mode II.
double hoop_angle(double k1, double k2) {
  // The guard is needed because the formula divides by K_II. The angle has the opposite sign of
  // K_II: for K_I = K_II = 1 the fraction is (1 - 3) / 4 = -0.5 and the angle about -0.927.
  if (std::fabs(k2) < 1e-30) return 0.0;
  return 2.0 * std::atan((k1 - std::sqrt(k1 * k1 + 8.0 * k2 * k2)) / (4.0 * k2));
}

}  // namespace

// Geometry comes from the first load case and factors from all of them. Each point gathers its
// growth as a vector in the plane of e1 and e2, and the vectors are then scaled so that the
// longest equals max_ext. The output pointers are set only on success; a return of 0 leaves them
// untouched.
int ComputeSequenceLoadExtensions(int n_cases, char** names, char** alt_names, double max_ext,
                                  double coef, double exponent, double flow_stress,
                                  double max_stress, double*** pts, int* count, float** max_ki,
                                  float** max_kii) {
  if (n_cases <= 0 || !names || !alt_names) return 0;
  FILE* f = std::fopen(names[0], "r");
  if (!f) {
    say("Error opening file: %s; try %s\n", names[0], alt_names[0]);
    f = std::fopen(alt_names[0], "r");
    if (!f) {
      say("Error opening file: %s\n", alt_names[0]);
      return 0;
    }
  }
  const int n = read_count(f);
  std::vector<double> xyz, basis, dist;
  const char* missing = nullptr;
  if (n <= 0)
    missing = "";
  else if (!read_block(f, "-1 FRTCOORD", n, 3, xyz))
    missing = "FRTCOORD not found in info file\n";
  else if (!read_block(f, "-1 LOCBASIS", n, 9, basis))
    missing = "LOCBASIS not found in info file\n";
  else if (!read_block(f, "-1 FRTDIST", n, 1, dist))
    missing = "FRTDIST not found in info file\n";
  // Closed before the outcome is looked at, so the success and failure paths share one fclose.
  std::fclose(f);
  if (missing) {
    say(missing);
    say("Error reading crack info file\n");
    return 0;
  }
  // K_I, K_II, K_III per load case and point.
  std::vector<std::vector<double>> k1(static_cast<size_t>(n_cases)), k2(static_cast<size_t>(n_cases)), k3(static_cast<size_t>(n_cases));
  // The first case is opened again as well, because only its geometry has been read so far. used
  // follows the name actually tried, for the messages.
  for (int k = 0; k < n_cases; ++k) {
    const char* used = names[k];
    FILE* g = std::fopen(names[k], "r");
    if (!g) {
      say("Error opening info file: %s; try %s\n", names[k], alt_names[k]);
      used = alt_names[k];
      g = std::fopen(alt_names[k], "r");
    }
    if (!g) {
      say("Error opening file: %s\n", used);
      say("Error building K tables\n");
      return 0;
    }
    // All cases are combined point by point under the same index, so a file with another count
    // cannot be used.
    const int nk = read_count(g);
    const char* bad = nullptr;
    if (nk != n)
      bad = "Point count differs from the first load case\n";
    else if (!read_block(g, "-1 MISIF", n, 1, k1[size_t(k)]))
      bad = "MISIF not found in info file\n";
    else if (!read_block(g, "-1 MIISIF", n, 1, k2[size_t(k)]))
      bad = "MIISIF not found in info file\n";
    else if (!read_block(g, "-1 MIIISIF", n, 1, k3[size_t(k)]))
      bad = "MIIISIF not found in info file\n";
    std::fclose(g);
    if (bad) {
      say(bad);
      say("Error reading SIFs from file: %s\n", used);
      say("Error building K tables\n");
      return 0;
    }
  }
  const double u = ComputeKopFactor(3.0, flow_stress, max_stress);
  std::vector<double> b1(size_t(n), 0.0), b2(size_t(n), 0.0);
  std::vector<float> kmax_out(static_cast<size_t>(n)), k2max_out(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Both maxima start at 0, so a point whose K_I is negative in every case ends with kmax 0 and
    // is skipped below. They are stored before that test, so skipped points are reported too.
    double kmax = 0.0, k2max = 0.0;
    for (int k = 0; k < n_cases; ++k) {
      kmax = std::max(kmax, k1[size_t(k)][size_t(i)]);
      k2max = std::max(k2max, k2[size_t(k)][size_t(i)]);
    }
    kmax_out[size_t(i)] = float(kmax);
    k2max_out[size_t(i)] = float(k2max);
    // Besides leaving the point in place, this keeps dkeff from being 0 as a divisor further down.
    if (kmax <= 0.0) continue;
    const double dkeff = u * kmax;
    const double kop = kmax - dkeff;
    const double g = coef * std::pow(dkeff, exponent);
    double prev = 0.0;
    for (int k = 0; k < n_cases; ++k) {
      const double ki = k1[size_t(k)][size_t(i)];
      // Growth is given to a case by its rise in K_I over the case before. Take u = 0.745 and K_I
      // values 2, 10, 6: kmax is 10, dkeff 7.45 and kop 2.55. The 2 lies below kop and adds
      // nothing, the rise of 8 adds g * 8 / 7.45, and the fall to 6 adds nothing.
      double da = g * (ki - prev) / dkeff;
      if (ki < kop || da < 0.0) da = 0.0;
      const double theta = hoop_angle(ki, k2[size_t(k)][size_t(i)]);
      // The steps are summed as components, so kinks to opposite sides cancel in b2 instead of
      // adding up.
      b1[size_t(i)] += std::cos(theta) * da;
      b2[size_t(i)] += std::sin(theta) * da;
      // Updated even when the case gave no growth, so the next rise is measured from the case just
      // before it and not from the last peak.
      prev = ki;
    }
  }
  double D = 0.0;
  for (int i = 0; i < n; ++i) D = std::max(D, std::hypot(b1[size_t(i)], b2[size_t(i)]));
  // D divides the scale below, so a front without any growth has to stop here.
  if (D == 0.0) {
    say("Maximum extension is 0\n");
    return 0;
  }
  // The result is a table of n separately allocated rows; the caller frees each row and then the
  // table.
  double** out = static_cast<double**>(utl_calloc(size_t(n), sizeof(double*)));
  for (int i = 0; i < n; ++i) {
    out[i] = static_cast<double*>(utl_calloc(3, sizeof(double)));
    const double* e1 = &basis[size_t(i) * 9];
    const double* e2 = e1 + 3;
    double d[3];
    double len2 = 0.0;
    for (int j = 0; j < 3; ++j) {
      d[j] = b1[size_t(i)] * e1[j] + b2[size_t(i)] * e2[j];
      len2 += d[j] * d[j];
    }
    const double len = std::sqrt(len2);
    // The basis was read from rounded text and may not be of exact unit length, hence the
    // normalization. A point without growth keeps a zero direction and stays where it is.
    if (len != 0.0)
      for (double& v : d) v /= len;
    // Only the ratios between points come from the growth law; the size comes from max_ext. With D
    // 0.004 and max_ext 0.2, a point with growth 0.001 moves by 0.05.
    const double a = std::hypot(b1[size_t(i)], b2[size_t(i)]) * max_ext / D;
    for (int j = 0; j < 3; ++j) out[i][j] = xyz[size_t(i) * 3 + size_t(j)] + a * d[j];
  }
  *pts = out;
  *count = n;
  *max_ki = static_cast<float*>(utl_calloc(size_t(n), sizeof(float)));
  *max_kii = static_cast<float*>(utl_calloc(size_t(n), sizeof(float)));
  std::memcpy(*max_ki, kmax_out.data(), sizeof(float) * size_t(n));
  std::memcpy(*max_kii, k2max_out.data(), sizeof(float) * size_t(n));
  return 1;
}

int crk_ext_load_case(const char* base, int step, int crack, int front, int n_cases, int unused,
                      double max_ext, double exponent, double coef, double max_stress,
                      double flow_stress, int* count, float** pts, float** max_ki,
                      float** max_kii) {
  (void)unused;
  if (!base || n_cases <= 0) return 0;
  // Steps are padded to two digits, 3 to "03", and load cases below to three, 7 to "007" and 42 to
  // "042". The padding must agree with the names under which the files were written.
  std::string step_text = step <= 9 ? "0" : "";
  step_text += std::to_string(step);
  const std::string crk = std::to_string(crack), frt = std::to_string(front);
  std::vector<std::string> first(static_cast<size_t>(n_cases)), alt(static_cast<size_t>(n_cases));
  for (int k = 1; k <= n_cases; ++k) {
    const std::string lc = (k <= 9 ? "00" : k <= 99 ? "0" : "") + std::to_string(k);
    const std::string head = std::string(base) + "_STEP_" + step_text + "_lc_" + lc + "_";
    const std::string tail = "_crk_" + crk + "_frt_" + frt + ".info";
    // Base "job", step 3, case 2, crack 1 and front 0 give
    // "job_STEP_03_lc_002_MInt_crk_1_frt_0.info"; the same name with DCor is tried when that one
    // cannot be opened.
    first[size_t(k - 1)] = head + "MInt" + tail;
    alt[size_t(k - 1)] = head + "DCor" + tail;
  }
  std::vector<char*> names, alt_names;
  for (int k = 0; k < n_cases; ++k) {
    // The pointers refer to the characters of the strings in first and alt, so both vectors must
    // stay unchanged until the call below has returned.
    names.push_back(first[size_t(k)].data());
    alt_names.push_back(alt[size_t(k)].data());
  }
  double** dpts = nullptr;
  int n = 0;
  float* kmax = nullptr;
  float* k2max = nullptr;
  // The order of the arguments differs between the two functions: here exponent precedes coef and
  // max_stress precedes flow_stress, there it is the reverse. The inner casts round each value to
  // single precision.
  const int ok = ComputeSequenceLoadExtensions(
      n_cases, names.data(), alt_names.data(), double(float(max_ext)), double(float(coef)),
      double(float(exponent)), double(float(flow_stress)), double(float(max_stress)), &dpts, &n,
      &kmax, &k2max);
  if (!ok) {
    say("ComputeSequenceLoadExtensions: returns false\n");
    return 0;
  }
  // The rows are packed into one array, point i at 3 * i to 3 * i + 2, and freed on the way. The
  // two factor arrays are passed on without copying, so the caller owns all three results.
  float* out = static_cast<float*>(utl_calloc(size_t(n) * 3, sizeof(float)));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < 3; ++j) out[3 * i + j] = float(dpts[i][j]);
    utl_free(dpts[i]);
  }
  utl_free(dpts);
  *count = n;
  *pts = out;
  *max_ki = kmax;
  *max_kii = k2max;
  return 1;
}
