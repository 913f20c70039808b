// Crack initiation at maximum tension: where the largest first principal
// stress lies, and the report and triad of the principal directions there.
#include <cmath>
#include <cstdio>

#include "Ait/Ait.h"
#include "Gbl/gbl_femio.h"
#include "Gsw/gsw_symseg.h"
#include "Gsw/gsw_triad.h"
#include "Pos/pos_bem.h"
#include "Pos/pos_points.h"
#include "Utl/utl_echo.h"

// The Finish button of the collectors (Ugn/ugn_collect.h, whose X
// headers clash with the topology's Region).
typedef void (*UgnActionFunc)(void*);
void SetupFinish(UgnActionFunc finish_func, void* client_data, void** finish_data);
void CancelFinish(void** finish_data);

namespace {

// Null while no triad is shown. It pairs with the handle below, which SetupFinish fills and
// CancelFinish takes; OffTriadSegment clears both together.
TdgSegment triad_segment = nullptr;
void* finish_triad_segment = nullptr;

// Record of the requests made through pos_crk_init. Removing the triad does not reset it.
int crk_init_count = 0;
float crk_init_pt[3] = {0, 0, 0};
float crk_init_stress[6] = {0, 0, 0, 0, 0, 0};

// Gives the first index holding code, or -1, so callers must test the sign before indexing a value
// array with it.
int position_of(const int* codes, int n, int code) {
  for (int i = 0; i < n; ++i)
    if (codes[i] == code) return i;
  return -1;
}

// The six stress components of a record by their codes (0 when absent).
void tensor_of(const float* v, const int* codes, int n, float stress[6]) {
  static const int tensor[6] = {SIGMA_XX, SIGMA_YY, SIGMA_ZZ, SIGMA_XY, SIGMA_XZ, SIGMA_YZ};
  for (int c = 0; c < 6; ++c) {
    const int p = position_of(codes, n, tensor[c]);
    stress[c] = p >= 0 ? v[p] : 0.0f;
  }
}

// Scalar triple product a . (b x c). Its sign tells the handedness of the three axes; the factors
// are widened to double before multiplying to limit rounding near zero.
double det3(const float a[3], const float b[3], const float c[3]) {
  return double(a[0]) * (double(b[1]) * c[2] - double(b[2]) * c[1]) -
         double(a[1]) * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
         double(a[2]) * (double(b[0]) * c[1] - double(b[1]) * c[0]);
}

}  // namespace

// Scans the element responses first, then the node responses, for the largest SIGMA_1. If an
// element record wins, *elem is its number and *node the zero-based position within it; if a node
// record wins, *node is the node number and *elem is 0. With no positive value it returns 0, both
// outputs are 0 and stress is left untouched.
int pos_MaxTension(int* node, int* elem, float stress[6]) {
  *node = 0;
  *elem = 0;
  // Starting at zero means only tension counts: values of -5 and 0 are both passed over, and 0.1
  // is taken.
  float best = 0.0f;
  const float* best_v = nullptr;
  const int* best_c = nullptr;
  int best_n = 0;
  for (int e = 1; e <= ait_num_elements && ait_elem_resp != nullptr; ++e) {
    int num = 0, connec[20];
    if (AitGetConnectivity(e, &num, connec) != AIT_OK) continue;
    for (int j = 0; j < num; ++j) {
      float* v = nullptr;
      int* codes = nullptr;
      if (AitGetElemResponse(e, j, &v, &codes) != AIT_OK || !v || !codes) continue;
      const int k = position_of(codes, ait_num_elem_resp, SIGMA_1);
      // Written as a negated comparison so that a NaN is skipped too, and an equal value keeps the
      // earlier find.
      if (k < 0 || !(v[k] > best)) continue;
      // Only pointers to the record are kept, together with its length, because element and node
      // records have separate counts.
      best = v[k], best_v = v, best_c = codes, best_n = ait_num_elem_resp;
      *node = j, *elem = e;
    }
  }
  // best carries over from the element pass, so a node must be strictly larger: with 120 found at
  // an element, a node at 120 changes nothing.
  for (int n = 1; n <= ait_num_nodes && ait_node_resp != nullptr; ++n) {
    float* v = nullptr;
    int* codes = nullptr;
    if (AitGetNodeResponse(n, &v, &codes) != AIT_OK || !v || !codes) continue;
    const int k = position_of(codes, ait_num_node_resp, SIGMA_1);
    if (k < 0 || !(v[k] > best)) continue;
    best = v[k], best_v = v, best_c = codes, best_n = ait_num_node_resp;
    *node = n, *elem = 0;
  }
  if (best_v == nullptr) {
    std::printf("Maximum tension is 0.0\n");
    std::printf("Possibly no stress data available!\n");
    return 0;
  }
  tensor_of(best_v, best_c, best_n, stress);
  return 1;
}

// Serves both as the Finish callback and as the cleanup before a new triad is drawn. With nothing
// displayed it does nothing.
void OffTriadSegment(void*) {
  if (triad_segment != nullptr) {
    gsw_FreeSymbolSeg(triad_segment);
    triad_segment = nullptr;
  }
  if (finish_triad_segment != nullptr) CancelFinish(&finish_triad_segment);
  finish_triad_segment = nullptr;
}

void pos_crk_init(const float pt[3], const float stress[6]) {
  ++crk_init_count;
  for (int k = 0; k < 3; ++k) crk_init_pt[k] = pt[k];
  for (int k = 0; k < 6; ++k) crk_init_stress[k] = stress[k];

  float p[3], d1[3], d2[3], d3[3];
  int nde = 0;
  pos_PStressDir(stress, p, d1, d2, d3, &nde);
  const float* dirs[3] = {d1, d2, d3};
  for (int k = 0; k < 3; ++k)
    utl_echo("Sigma_%d: (%lg) %lg %lg %lg \n", k + 1, double(p[k]), double(dirs[k][0]),
             double(dirs[k][1]), double(dirs[k][2]));

  // The triad: axes along d2, d3 and d1 (red, the largest stress).
  OffTriadSegment(nullptr);
  triad_segment = gsw_OpenSymbolSeg(nullptr);
  if (triad_segment != nullptr) {
    float ends[3][3];
    for (int c = 0; c < 3; ++c) {
      ends[0][c] = pt[c] + d2[c];
      ends[1][c] = pt[c] + d3[c];
      ends[2][c] = pt[c] + d1[c];
    }
    gsw_DisplayTriad(pt, ends);
    gsw_ShowSymbolSeg(triad_segment);
    SetupFinish(OffTriadSegment, nullptr, &finish_triad_segment);
  }

  // The crack frame (d2, d3, d1), made right-handed by reversing d2.
  float frame[9];
  // Reversing one axis changes the sign of the determinant while d1, the crack normal, stays as it
  // is. For d2=(1,0,0), d3=(0,1,0), d1=(0,0,-1) the determinant is -1, so the first row becomes
  // (-1,0,0) and the frame's determinant +1.
  const float flip = det3(d2, d3, d1) < 0.0 ? -1.0f : 1.0f;
  for (int c = 0; c < 3; ++c) {
    frame[c] = flip * d2[c];
    frame[3 + c] = d3[c];
    frame[6 + c] = d1[c];
  }
  const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  float m[9];
  MakeTransMatrix(frame, identity, m);
  float about_z = 0.0f, about_y = 0.0f, about_x = 0.0f;
  TransformRotationAngles(m, &about_z, &about_y, &about_x);
  const double deg = 180.0 / 3.141592653589793;
  utl_echo("\n");
  utl_echo("Origin for crack initiation: x=%f  y=%f  z=%f\n", double(pt[0]), double(pt[1]),
           double(pt[2]));
  utl_echo("Rotation:  about_z=%f, about_y=%f, about_x=%f\n", about_z * deg, about_y * deg,
           about_x * deg);
}

TdgSegment pos_TriadSegment() { return triad_segment; }

int pos_CrkInitCount() { return crk_init_count; }
// Gives zeros for both until the first request has been made.
void pos_CrkInitLast(float pt[3], float stress[6]) {
  for (int k = 0; k < 3; ++k) pt[k] = crk_init_pt[k];
  for (int k = 0; k < 6; ++k) stress[k] = crk_init_stress[k];
}
