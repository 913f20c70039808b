// The camera of a graphics context, its transformation matrix and inverse,
// and the mapping of screen picks to world rays.
#include <cmath>
#include <cstring>
#include <utility>

#include "Tdg/tdg.h"

// The eye sits 2 units from the reference point along +z with up along +y, so all three view
// angles come out 0; front 1 and back 3 enclose the reference point.
const TdgCameraAtts CameraAttsDef = {{0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 0.0f}, 1.0f, 3.0f, {0.0f, 1.0f, 0.0f},
                                     1u,                 35.0f};

namespace {

const double kDeg = 0.017453293;

void identity(TdgMatrix m) {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) m[i][j] = i == j ? 1.0f : 0.0f;
}

// c = a * b (c may alias neither).
void premult(const TdgMatrix a, const TdgMatrix b, TdgMatrix c) {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) {
      float s = 0.0f;
      for (int k = 0; k < 4; k++) s += a[i][k] * b[k][j];
      c[i][j] = s;
    }
}

struct Angles {
  double beta, theta, phi;
};

// The three view angles of a camera; an angle is 0 when both arguments of
// its atan2 are within zero of 0.
Angles view_angles(const TdgCameraAtts* c, double zero) {
  double dx = static_cast<double>(c->cam.x) - c->ref.x;
  double dy = static_cast<double>(c->cam.y) - c->ref.y;
  double dz = static_cast<double>(c->cam.z) - c->ref.z;
  Angles a{};
  // Beta turns the eye direction about y into the yz plane. An eye at (2, 0, 0) from the reference
  // gives atan2(2, 0), 90 degrees.
  a.beta = (std::fabs(dx) <= zero && std::fabs(dz) <= zero) ? 0.0 : std::atan2(dx, dz);
  // With beta removed, tz is the horizontal length of the offset and not negative, so theta stays
  // within -90 to 90 degrees.
  double tz = dx * std::sin(a.beta) + dz * std::cos(a.beta);
  a.theta = (std::fabs(dy) <= zero && std::fabs(tz) <= zero) ? 0.0 : std::atan2(dy, tz);
  // The up vector goes through the same two turns; phi is the roll still left between it and the y
  // axis. Up parallel to the line of sight leaves nothing to measure, so phi falls back to 0.
  double upz = c->up.x * std::sin(a.beta) + c->up.z * std::cos(a.beta);
  double upx = c->up.x * std::cos(a.beta) - c->up.z * std::sin(a.beta);
  double upy = c->up.y * std::cos(a.theta) - std::sin(a.theta) * upz;
  a.phi = (std::fabs(upx) <= zero && std::fabs(upy) <= zero) ? 0.0 : std::atan2(upx, upy);
  return a;
}

void rotations(const Angles& a, TdgMatrix ymat, TdgMatrix xmat, TdgMatrix zmat) {
  // Each matrix needs the identity first, because only four entries are set below. The signs suit
  // row vectors: (sin beta, 0, cos beta) times ymat gives (0, 0, 1).
  identity(ymat);
  identity(xmat);
  identity(zmat);
  ymat[0][0] = ymat[2][2] = static_cast<float>(std::cos(a.beta));
  ymat[0][2] = static_cast<float>(std::sin(a.beta));
  ymat[2][0] = static_cast<float>(-std::sin(a.beta));
  xmat[1][1] = xmat[2][2] = static_cast<float>(std::cos(a.theta));
  xmat[1][2] = static_cast<float>(std::sin(a.theta));
  xmat[2][1] = static_cast<float>(-std::sin(a.theta));
  zmat[0][0] = zmat[1][1] = static_cast<float>(std::cos(a.phi));
  zmat[0][1] = static_cast<float>(std::sin(a.phi));
  zmat[1][0] = static_cast<float>(-std::sin(a.phi));
}

// Row vector (x, y, z, w) times m, divided by the resulting w.
TdgVertex unproject(const TdgMatrix m, float x, float y, float z) {
  float in[4] = {x, y, z, 1.0f}, out[4];
  for (int j = 0; j < 4; j++) {
    out[j] = 0.0f;
    for (int k = 0; k < 4; k++) out[j] += in[k] * m[k][j];
  }
  return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

float distance(const TdgVertex& a, const TdgVertex& b) {
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void TdgTransformPoint(const TdgMatrix m, const TdgVertex* p, TdgHVertex* out) {
  // No division by w here: the clipper compares x, y and z with w, so it needs the homogeneous
  // point.
  out->x = p->x * m[0][0] + p->y * m[1][0] + p->z * m[2][0] + m[3][0];
  out->y = p->x * m[0][1] + p->y * m[1][1] + p->z * m[2][1] + m[3][1];
  out->z = p->x * m[0][2] + p->y * m[1][2] + p->z * m[2][2] + m[3][2];
  out->w = p->x * m[0][3] + p->y * m[1][3] + p->z * m[2][3] + m[3][3];
}

void _TdgCompCtm(const TdgCameraAtts* c, TdgMatrix ctm) {
  TdgMatrix tmat, ymat, xmat, zmat, smat, pmat;
  identity(tmat);
  identity(smat);
  identity(pmat);
  double dx = static_cast<double>(c->cam.x) - c->ref.x;
  double dy = static_cast<double>(c->cam.y) - c->ref.y;
  double dz = static_cast<double>(c->cam.z) - c->ref.z;
  double dist = std::sqrt(dx * dx + dy * dy + dz * dz);
  // Keeps the scale below finite when the eye coincides with the reference point.
  if (dist <= 1e-6) dist = 1e-6;
  // The tolerance grows with the viewing distance, so rounding noise counts as zero at any scene
  // size.
  double zero = dist * 1e-6;

  double tanh = std::tan((c->fov / 2.0) * kDeg);
  // Scales the visible height at the reference point to 1; apart from the clamp this is the
  // inverse of TdgInqCharacteristicSize.
  double s = 1.0 / (tanh * 2.0 * dist);
  smat[0][0] = smat[1][1] = smat[2][2] = static_cast<float>(s);

  double F = c->front * s, B = c->back * s, dsc = s * dist, S = tanh * F;
  double p23 = -S / F, p33 = S * dsc / F;
  pmat[2][3] = static_cast<float>(p23);
  pmat[3][3] = static_cast<float>(p33);
  // These depth terms send the front distance to z/w = 1 and the back distance to -1, both
  // measured from the eye; front must be nonzero and differ from back. With the default camera the
  // reference point gets w = 0.5 and z = -0.25, hence a depth of -0.5.
  pmat[2][2] = static_cast<float>(p23 * (2.0 / (F / B - 1.0) + 1.0));
  pmat[3][2] = static_cast<float>(p33 + 2.0 * S / (F / B - 1.0) * (dsc / F - 1.0));

  rotations(view_angles(c, zero), ymat, xmat, zmat);

  tmat[3][0] = -c->ref.x;
  tmat[3][1] = -c->ref.y;
  tmat[3][2] = -c->ref.z;

  // Built from the right, so a row vector meets translation, y, x and z rotation, scale and
  // projection in that order. Changing the order changes the axes the angles refer to.
  TdgMatrix sp, zsp, xzsp, yxzsp;
  premult(smat, pmat, sp);
  premult(zmat, sp, zsp);
  premult(xmat, zsp, xzsp);
  premult(ymat, xzsp, yxzsp);
  premult(tmat, yxzsp, ctm);
}

void TdgCamera(TdgContext* ctx, TdgCameraAtts* att, TdgFlags flags) {
  TdgCameraAtts* c = &ctx->camera;
  if (flags & TdgCamCam) c->cam = att->cam;
  if (flags & TdgCamRef) c->ref = att->ref;
  if (flags & TdgCamFront) c->front = att->front;
  if (flags & TdgCamBack) c->back = att->back;
  if (flags & TdgCamUp) c->up = att->up;
  if (flags & TdgCamPerspective) c->perspective = att->perspective;
  if (flags & TdgCamFov) c->fov = att->fov;
  // The matrix is rebuilt before the traversal request, so a redraw can't pair the new camera with
  // the old matrix.
  _TdgCompCtm(c, ctx->ctm);
  TdgXRequestTraversal(ctx);
  TdgXRedrawAxis(ctx);
}

void TdgInqCameraMatrix(TdgContext* ctx, TdgMatrix ctm) { std::memcpy(ctm, ctx->ctm, sizeof(TdgMatrix)); }

void TdgInqInvCameraMatrix(TdgContext* ctx, TdgMatrix inv_ctm) {
  TdgMatrix a;
  // inv_mat overwrites its first argument, so the context's matrix must be copied.
  std::memcpy(a, ctx->ctm, sizeof(TdgMatrix));
  inv_mat(a, inv_ctm);
}

// Gauss-Jordan elimination with full pivoting; a ends as the inverse too.
// A singular matrix stops the elimination with b partly reduced.
void inv_mat(TdgMatrix a, TdgMatrix b) {
  const int n = 4;
  int indxc[n], indxr[n], ipiv[n] = {0, 0, 0, 0};
  identity(b);
  for (int i = 0; i < n; i++) {
    float big = 0.0f;
    int irow = -1, icol = -1;
    for (int j = 0; j < n; j++) {
      if (ipiv[j] == 1) continue;
      for (int k = 0; k < n; k++) {
        // Accepting equality lets an all-zero remainder still choose a pivot, which the zero test
        // below rejects; NaN entries fail the comparison and leave icol at -1.
        if (ipiv[k] == 0 && std::fabs(a[j][k]) >= big) {
          big = std::fabs(a[j][k]);
          irow = j;
          icol = k;
        } else if (ipiv[k] > 1) {
          return;
        }
      }
    }
    if (icol < 0) return;
    if (++ipiv[icol] > 1) return;
    if (irow != icol) {
      for (int l = 0; l < n; l++) {
        std::swap(a[irow][l], a[icol][l]);
        std::swap(b[irow][l], b[icol][l]);
      }
    }
    indxr[i] = irow;
    indxc[i] = icol;
    if (a[icol][icol] == 0.0f) return;
    float pivinv = 1.0f / a[icol][icol];
    // The pivot column is replaced in place by the inverse's column: starting from 1 here, and
    // from 0 in the other rows, leaves the right values after the row operations.
    a[icol][icol] = 1.0f;
    for (int l = 0; l < n; l++) {
      a[icol][l] *= pivinv;
      b[icol][l] *= pivinv;
    }
    for (int ll = 0; ll < n; ll++) {
      if (ll == icol) continue;
      float dum = a[ll][icol];
      a[ll][icol] = 0.0f;
      for (int l = 0; l < n; l++) {
        a[ll][l] -= a[icol][l] * dum;
        b[ll][l] -= b[icol][l] * dum;
      }
    }
  }
  // a holds the inverse with its columns interchanged; undo them.
  for (int l = n - 1; l >= 0; l--) {
    if (indxr[l] == indxc[l]) continue;
    for (int k = 0; k < n; k++) std::swap(a[k][indxr[l]], a[k][indxc[l]]);
  }
}

void TdgInqRotationMatrix(TdgContext* ctx, TdgMatrix rot_mat) {
  TdgMatrix ymat, xmat, zmat, xz;
  // A zero tolerance treats only exact zeros as degenerate, unlike _TdgCompCtm. Translation, scale
  // and projection are left out.
  rotations(view_angles(&ctx->camera, 0.0), ymat, xmat, zmat);
  premult(xmat, zmat, xz);
  premult(ymat, xz, rot_mat);
}

float TdgInqCharacteristicSize(TdgContext* ctx) {
  const TdgCameraAtts* c = &ctx->camera;
  float dist = distance(c->cam, c->ref);
  return static_cast<float>(std::tan((c->fov / 2.0f) * 0.017453293f) * 2.0f * dist);
}

void TdgGetWindowSize(TdgContext* ctx, int* width, int* height) {
  *width = ctx->width;
  *height = ctx->height;
}

void TdgPickTransform(TdgContext* ctx, int* p_data, TdgPickVector* pick) {
  TdgMatrix inv;
  TdgInqInvCameraMatrix(ctx, inv);
  float w = static_cast<float>(ctx->width), h = static_cast<float>(ctx->height);
  float aspect = w / h;
  float x = static_cast<float>(p_data[0]), y = static_cast<float>(p_data[1]);
  // x runs from -aspect to aspect, matching the clip volume, and y is flipped because window rows
  // grow downwards. In an 800 by 400 window, pixel (600, 100) gives x = 1 and y = 0.5.
  float x_ndc = 2.0f * x * aspect / w - aspect;
  float y_ndc = 1.0f - 2.0f * y / h;
  float y_tol = 1.0f - 2.0f * (y + static_cast<float>(p_data[2])) / h;
  // Depth 1 is the front plane and -1 the back plane, so p0 and p1 are the ends of the pick ray.
  TdgVertex p0 = unproject(inv, x_ndc, y_ndc, 1.0f);
  TdgVertex p1 = unproject(inv, x_ndc, y_ndc, -1.0f);
  TdgVertex q0 = unproject(inv, x_ndc, y_tol, 1.0f);
  TdgVertex q1 = unproject(inv, x_ndc, y_tol, -1.0f);
  pick->p0 = p0;
  pick->p1 = p1;
  // The same pixel tolerance is measured in world units at both ends, since perspective makes it
  // differ with depth.
  pick->t0 = distance(q0, p0);
  pick->t1 = distance(q1, p1);
}

void TdgPickTransformBox(TdgContext* ctx, int ll_x, int ll_y, int ur_x, int ur_y, TdgPickVector* pick_ll,
                         TdgPickVector* pick_lr, TdgPickVector* pick_ur, TdgPickVector* pick_ul) {
  // The corner order must match the out array below; the third value is the tolerance of 7 pixels.
  int d[4][3] = {{ll_x, ll_y, 7}, {ur_x, ll_y, 7}, {ur_x, ur_y, 7}, {ll_x, ur_y, 7}};
  TdgPickVector* out[4] = {pick_ll, pick_lr, pick_ur, pick_ul};
  for (int i = 0; i < 4; i++) TdgPickTransform(ctx, d[i], out[i]);
}
