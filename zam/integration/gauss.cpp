/*
 * Supplies quadrature points and weights for lines, squares and triangles from constant tables.
 * gauss finds the requested order and mirrors the stored half rule about zero into the caller's
 * arrays; gauss_quadri_01 calls it first and multiplies the result with itself to cover the
 * square. The triangle rule stands apart, with its own table. The caller owns the output arrays
 * and must size them for the order asked for.
 */
#include "gauss.h"

#include "errors.h"
#include "f_format.h"

namespace {

// Gauss-Legendre rules by their non-negative abscissas, largest first, with
// the weights. Orders up to 12 are held in single precision, order 24 in
// double, order 48 with single-precision abscissas and double weights.
const double x1[] = {0.0f};
const double w1[] = {2.0f};
// The f suffix rounds the literal to float before it is widened to double, so the value is good to
// about seven digits; dropping the suffix would slightly shift every result computed with this
// rule.
const double x2[] = {0.5773502691896258f};
const double w2[] = {1.0f};
const double x3[] = {0.7745966692414834f, 0.0f};
const double w3[] = {0.5555555555555556f, 0.8888888888888889f};
const double x4[] = {0.8611363115940526f, 0.3399810435848563f};
const double w4[] = {0.3478548451374539f, 0.6521451548625461f};
const double x5[] = {0.906179845938664f, 0.5384693101056831f, 0.0f};
const double w5[] = {0.2369268850561891f, 0.4786286704993665f, 0.5688888888888889f};
const double x6[] = {0.932469514203152f, 0.6612093864662645f, 0.2386191860831969f};
const double w6[] = {0.1713244923791703f, 0.3607615730481386f, 0.467913934572691f};
const double x8[] = {0.9602898564975362f, 0.7966664774136267f, 0.525532409916329f,
                     0.1834346424956498f};
const double w8[] = {0.1012285362903763f, 0.2223810344533745f, 0.3137066458778873f,
                     0.362683783378362f};
const double x10[] = {0.9739065285171717f, 0.8650633666889845f, 0.6794095682990244f,
                      0.4333953941292472f, 0.1488743389816312f};
const double w10[] = {0.0666713443086881f, 0.1494513491505806f, 0.219086362515982f,
                      0.2692667193099964f, 0.2955242247147529f};
const double x12[] = {0.9815606342467193f, 0.9041172563704749f, 0.7699026741943047f,
                      0.5873179542866174f, 0.3678314989981802f, 0.1252334085114689f};
const double w12[] = {0.0471753363865118f, 0.1069393259953184f, 0.1600783285433462f,
                      0.2031674267230659f, 0.2334925365383548f, 0.2491470458134028f};
const double x24[] = {0.9951872199970213, 0.9747285559713095, 0.9382745520027328,
                      0.8864155270044011, 0.820001985973903,  0.7401241915785544,
                      0.6480936519369755, 0.5454214713888396, 0.4337935076260451,
                      0.3150426796961634, 0.1911188674736163, 0.06405689286260563};
const double w24[] = {0.0123412297999872,  0.028531388628933663, 0.04427743881741981,
                      0.05929858491543678, 0.0733464814110803,   0.08619016153195327,
                      0.09761865210411388, 0.10744427011596563,  0.1155056680537256,
                      0.12167047292780339, 0.1258374563468283,   0.12793819534675216};
const double x48[] = {
    0.9987710072524261f, 0.9935301722663508f, 0.9841245837228269f, 0.9705915925462473f,
    0.9529877031604309f, 0.9313866907065543f, 0.9058791367155697f, 0.8765720202742479f,
    0.8435882616243935f, 0.8070662040294426f, 0.7671590325157403f, 0.7240341309238147f,
    0.6778723796326639f, 0.6288673967765136f, 0.5772247260839727f, 0.523160974722233f,
    0.4669029047509584f, 0.4086864819907167f, 0.3487558862921607f, 0.2873624873554556f,
    0.2247637903946891f, 0.1612223560688917f, 0.0970046992094627f, 0.0323801709628694f};
const double w48[] = {
    0.0031533460523058385, 0.0073275539012762625, 0.01147723457923454,  0.015579315722943849,
    0.01961616045735553,   0.02357076083932438,   0.027426509708356948, 0.03116722783279809,
    0.03477722256477044,   0.03824135106583071,   0.04154508294346475,  0.04467456085669428,
    0.04761665849249048,   0.05035903555385447,   0.05289018948519367,  0.055199503699984165,
    0.057277292100403214,  0.059114839698395635,  0.06070443916589388,  0.062039423159892665,
    0.06311419228625402,   0.06392423858464819,   0.06446616443595009,  0.06473769681268392};

// One tabulated order. x and w must each hold (order + 1) / 2 entries; gauss derives that length
// from the order because it is not recorded here.
struct HalfRule {
  int order;
  const double* x;
  const double* w;
};

// Searched from the front for an exact match, so a new rule needs its row here. An order between
// the rows, such as 7 or 9, is refused and not replaced by a neighbour.
const HalfRule rules[] = {{1, x1, w1},    {2, x2, w2},    {3, x3, w3},   {4, x4, w4},
                          {5, x5, w5},    {6, x6, w6},    {8, x8, w8},   {10, x10, w10},
                          {12, x12, w12}, {24, x24, w24}, {48, x48, w48}};

}  // namespace

bool gauss(int n, double* x, double* w) {
  for (const HalfRule& r : rules) {
    if (r.order != n) continue;
    int half = (n + 1) / 2;  // entries of the table, zero included
    // Filling from both ends inward turns the largest-first table into ascending order. For n = 3,
    // i = 0 puts -0.7746 in x[0] and 0.7746 in x[2]; i = 1 writes x[1] twice, since both indices
    // meet at the centre.
    for (int i = 0; i < half; ++i) {
      x[i] = -r.x[i];
      w[i] = r.w[i];
      x[n - 1 - i] = r.x[i];
      w[n - 1 - i] = r.w[i];
    }
    if (n % 2 == 1) x[half - 1] = 0.0;
    return true;
  }
  mark_error();
  (ListLine() << " Unsupported Gauss Request " << n).print();
  return false;
}

bool gauss_quadri_01(int n, double* x, double* w, double* points, double* weights, int ldc) {
  if (!gauss(n, x, w)) return false;
  // The first coordinate varies slowest: for n = 2, p = 1 is (-0.577, 0.577) and p = 2 is (0.577,
  // -0.577). The weights sum to 2 * 2 = 4, the area of the square.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      int p = i * n + j;
      // ldc must be at least 2; with a larger value the remaining entries of each point keep what
      // they held.
      points[ldc * p] = x[i];
      points[ldc * p + 1] = x[j];
      weights[p] = w[i] * w[j];
    }
  return true;
}

void triangular_gauss_points(int selector, double* points, double* weights, int& count) {
  // Set before the selector test, so an unsupported selector gives an empty rule and leaves points
  // and weights as they were.
  count = 0;
  if (selector != triangle_rule_points) return;
  // Dunavant's rule of degree 6: orbits of area coordinates with one weight
  const double a = 0.873821971016996f, b = 0.063089014491502f, wa = 0.050844906370207f;
  const double c = 0.501426509658179f, d = 0.249286745170910f, wc = 0.116786275726379f;
  const double e = 0.636502499121399f, f = 0.310352451033785f, g = 0.053145049844816f;
  const double we = 0.082851075618374f;
  // Each row's coordinates sum to 1, and permuting them gives orbits of 3, 3 and 6 points. The
  // weights add up as 3 * 0.050845 + 3 * 0.116786 + 6 * 0.082851 = 1, so an integral still has to
  // be scaled by the triangle's area.
  const double table[12][4] = {{a, b, b, wa}, {b, a, b, wa}, {b, b, a, wa}, {c, d, d, wc},
                               {d, c, d, wc}, {d, d, c, wc}, {e, f, g, we}, {e, g, f, we},
                               {f, e, g, we}, {f, g, e, we}, {g, e, f, we}, {g, f, e, we}};
  for (int p = 0; p < 12; ++p) {
    for (int k = 0; k < 3; ++k) points[3 * p + k] = table[p][k];
    weights[p] = table[p][3];
  }
  count = 12;
}
