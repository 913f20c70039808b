// The view specification: view state, starting view and the 21 operations.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Utl/utl_mem.h"
#include "Vsp/vsp.h"

// Keeps a camera as eye, reference point, up vector and clipping distances, and changes it by
// numbered operations that index these labels. VspInit or VspReset sets the starting view;
// VspViewSpec then picks one of four update functions by the range of the code. Each update
// changes the state and returns bits for the fields it touched, and write_camera copies just those
// to the caller's block. VspSetView goes the other way, from a camera block into the state. The
// two step factors are shared by all views.
const char* const vsp_labels[21] = {
    "X Rotate", "Y Rotate", "Z Rotate", "X Trans ", "Y Trans ", "Z Trans ", "H Rotate",
    "V Rotate", "A Rotate", "H Trans",  "V Trans ", "A Trans ", "Forward",  "Move Up ",
    "Move R-L", "Look Up",  "Look R-L", "  Spin  ", " Front ",  "  Back  ", "  Zoom  "};

namespace {

constexpr double kDeg = 0.017453293;

// Degrees turned per unit of amount.
float rot_factor = 1.0f;
// Part of the eye-to-reference distance moved per unit of amount: with 0.01, amount 5 at distance
// 200 moves 10.
float tran_factor = 0.01f;

enum : unsigned { kCam = 0x01, kRef = 0x02, kFront = 0x04, kBack = 0x08, kUp = 0x10 };

// Rotation (and translation) acting on column vectors: p' = M p + t.
struct Mat34 {
  double m[3][4];
};

// The axis must have unit length. A positive angle turns against the right-hand rule: 90 degrees
// about z takes (1,0,0) to (0,-1,0). Moving the camera this way makes the model seem to turn the
// right-handed way.
Mat34 build_rotate(double angle, DVertex u) {
  const double c = std::cos(angle * kDeg), s = std::sin(angle * kDeg);
  const double x = u.x, y = u.y, z = u.z;
  return Mat34{{{x * x + (1 - x * x) * c, x * y * (1 - c) + z * s, x * z * (1 - c) - y * s, 0},
                {x * y * (1 - c) - z * s, y * y + (1 - y * y) * c, y * z * (1 - c) + x * s, 0},
                {x * z * (1 - c) + y * s, y * z * (1 - c) - x * s, z * z + (1 - z * z) * c, 0}}};
}

Mat34 build_translate(double tx, double ty, double tz) {
  return Mat34{{{1, 0, 0, tx}, {0, 1, 0, ty}, {0, 0, 1, tz}}};
}

void Transform(const Mat34& a, DVertex* p) {
  // The copy is needed because each output component uses all three old ones.
  const DVertex q = *p;
  p->x = a.m[0][0] * q.x + a.m[0][1] * q.y + a.m[0][2] * q.z + a.m[0][3];
  p->y = a.m[1][0] * q.x + a.m[1][1] * q.y + a.m[1][2] * q.z + a.m[1][3];
  p->z = a.m[2][0] * q.x + a.m[2][1] * q.y + a.m[2][2] * q.z + a.m[2][3];
}

void RotateOrigin(double angle, DVertex axis, DVertex* pnt) {
  Transform(build_rotate(angle, axis), pnt);
}

// Moves the point through to the origin, turns, and moves back; the matrices turn about the origin
// only, so the order matters.
void RotateGeneral(double angle, DVertex axis, DVertex through, DVertex* pnt) {
  Transform(build_translate(-through.x, -through.y, -through.z), pnt);
  Transform(build_rotate(angle, axis), pnt);
  Transform(build_translate(through.x, through.y, through.z), pnt);
}

DVertex sub(DVertex a, DVertex b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
DVertex add_scaled(DVertex a, double t, DVertex b) {
  return {a.x + t * b.x, a.y + t * b.y, a.z + t * b.z};
}
double length(DVertex a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
// With the view direction first and up second this gives the viewer's right: (0,0,-1) and (0,1,0)
// give (1,0,0).
DVertex cross(DVertex d, DVertex u) {
  return {d.y * u.z - d.z * u.y, d.z * u.x - d.x * u.z, d.x * u.y - d.y * u.x};
}
// Divides by the length, so the vector must not be zero.
void normalise(DVertex* v) {
  const double l = length(*v);
  v->x /= l;
  v->y /= l;
  v->z /= l;
}

TdgVertex to_float(DVertex v) {
  return TdgVertex{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// Writes the flagged fields of the state into the camera block.
void write_camera(const VspState& v, unsigned flags, TdgCameraAtts* cam, unsigned* camera_flags) {
  // The flags are added to *camera_flags, so callers clear it first to report only their own
  // changes.
  if (flags & kCam) cam->cam = to_float(v.cam);
  if (flags & kRef) cam->ref = to_float(v.ref);
  if (flags & kFront) cam->front = static_cast<float>(v.front);
  if (flags & kBack) cam->back = static_cast<float>(v.back);
  if (flags & kUp) cam->up = to_float(v.up);
  *camera_flags |= flags;
}

// Moves eye and reference point by t along dir.
void shift(VspState* v, double t, DVertex dir) {
  // Moving both points alike keeps the view direction and the distance between them.
  v->cam = add_scaled(v->cam, t, dir);
  v->ref = add_scaled(v->ref, t, dir);
}

// Handles codes 0 to 5, about the model's own axes. The camera is moved instead of the model, so
// translations are subtracted: the eye going by -t shows the model going by +t.
unsigned ObjectUpdate(VspState* v, int code, double r, double t) {
  if (code <= 2) {
    const DVertex axis = code == 0 ? DVertex{1, 0, 0} : code == 1 ? DVertex{0, 1, 0} : DVertex{0, 0, 1};
    RotateGeneral(r, axis, v->ObjCenter, &v->cam);
    RotateGeneral(r, axis, v->ObjCenter, &v->ref);
    // Up is a direction, not a point, so it turns about the origin without the shift to ObjCenter.
    RotateOrigin(r, axis, &v->up);
    normalise(&v->up);
    return kCam | kRef | kUp;
  }
  // Codes 3, 4 and 5 pick x, y and z through code - 3.
  double* c[3] = {&v->cam.x, &v->cam.y, &v->cam.z};
  double* f[3] = {&v->ref.x, &v->ref.y, &v->ref.z};
  *c[code - 3] -= t;
  *f[code - 3] -= t;
  return kCam | kRef;
}

// Handles codes 6 to 11, along the screen's axes. D is the unit vector from eye to reference
// point; turns swing the eye round the reference point, which stays put.
unsigned ScreenUpdate(VspState* v, int code, double r, double t, DVertex D) {
  // This is a unit axis, as build_rotate needs, only while up is a unit vector at right angles to
  // D.
  const DVertex right = cross(D, v->up);
  switch (code) {
    case 6:
      RotateGeneral(r, right, v->ref, &v->cam);
      RotateOrigin(r, right, &v->up);
      normalise(&v->up);
      return kCam | kUp;
    case 7:
      RotateGeneral(r, v->up, v->ref, &v->cam);
      normalise(&v->up);
      return kCam | kUp;
    case 8:
      RotateGeneral(r, D, v->ref, &v->cam);
      RotateOrigin(r, D, &v->up);
      normalise(&v->up);
      return kCam | kUp;
    case 9: shift(v, -t, right); return kCam | kRef;
    case 10: shift(v, -t, v->up); return kCam | kRef;
    default: shift(v, -t, D); return kCam | kRef;
  }
}

// Handles codes 12 to 17, where the camera itself is meant to move: shifts have the opposite sign
// to those of ScreenUpdate, and codes 15 and 16 swing the reference point round the eye.
unsigned WalkUpdate(VspState* v, int code, double r, double t, DVertex D) {
  const DVertex right = cross(D, v->up);
  switch (code) {
    case 12: shift(v, t, D); return kCam | kRef;
    case 13: shift(v, t, v->up); return kCam | kRef;
    case 14: shift(v, t, right); return kCam | kRef;
    case 15:
      RotateGeneral(r, right, v->cam, &v->ref);
      RotateOrigin(r, right, &v->up);
      normalise(&v->up);
      return kRef | kUp;
    // Up is the axis of this turn and so does not change.
    case 16: RotateGeneral(r, v->up, v->cam, &v->ref); return kRef;
    default:
      // Eye and reference point both lie on the axis D, so a spin alters up alone.
      RotateOrigin(r, D, &v->up);
      normalise(&v->up);
      return kUp;
  }
}

unsigned GenericUpdate(VspState* v, int code, double a, double dist, DVertex D) {
  // One step is limited to a tenth of the distance: amount 25 at distance 200 gives 50, cut to 20.
  // The sign is kept.
  double x = a * dist * tran_factor;
  if (std::fabs(x) > 0.1 * dist) x = std::copysign(0.1 * dist, x);
  if (std::fabs(v->ref.x - v->cam.x) < 0.0001 && std::fabs(v->ref.y - v->cam.y) < 0.0001 &&
      std::fabs(v->ref.z - v->cam.z) < 0.0001)
    x = 0;
  // Half a percent of the distance, used as the least clipping distance, since the front plane
  // must stay ahead of the eye.
  const double eps_dist = 0.005 * dist;
  if (code == 18) {
    if ((x < 0 && v->back + eps_dist > v->front) || (x > 0 && v->front > eps_dist)) {
      v->front -= x;
      // At distance 200, a front of 5 less a step of 20 would be -15 and becomes 1.
      if (v->front <= 0) v->front = eps_dist;
      return kFront;
    }
    return 0;
  }
  if (code == 19) {
    if (x < 0 || v->back > v->front + eps_dist) {
      v->back -= x;
      return kBack;
    }
    return 0;
  }
  // The eye stays where it is when it sits on the reference point (D is
  // undefined there).
  if (x != 0) v->cam = add_scaled(v->cam, x, D);
  // The planes are measured from the eye. Taking off the step the eye has made leaves them at the
  // same place in the model.
  if (x < 0 || v->front > eps_dist) {
    v->front -= x;
    v->back -= x;
    if (v->front <= 0) v->front = eps_dist;
    if (v->back <= 0) v->back = eps_dist;
    if (v->front == v->back) v->back -= v->back / 2;
  }
  return kCam | kFront | kBack;
}

}  // namespace

// The handle is allocated here and belongs to the caller until VspFreeHandle. The camera block and
// flags are filled as by VspReset.
VspHandle VspInit(const float center[3], double half_space, double pers_angle,
                  TdgCameraAtts* camera_spec, unsigned* camera_flags) {
  auto* v = static_cast<VspState*>(utl_malloc(sizeof(VspState)));
  VspReset(v, center, half_space, pers_angle, camera_spec, camera_flags);
  return v;
}

namespace {
constexpr double kTurnReach = 1.75;
}  // namespace

void VspReset(VspHandle v, const float center[3], double half_space, double pers_angle,
              TdgCameraAtts* camera_spec, unsigned* camera_flags) {
  v->ref = v->ObjCenter = DVertex{center[0], center[1], center[2]};
  v->fov = pers_angle;
  // At this distance half_space fills half the angle. Half size 10 and 90 degrees give 10, so the
  // eye stands 20 from the centre and the planes lie at 2.5 and 37.5. The angle must lie between 0
  // and 180 degrees.
  const double dis_out = half_space / std::tan(pers_angle / 2 * kDeg);
  v->cam = DVertex{center[0], center[1], center[2] + half_space + dis_out};
  v->up = DVertex{0, 1, 0};
  const double cam_to_ref = length(sub(v->cam, v->ref));
  // The planes hold the sphere round the cube of the half size (radius
  // sqrt(3) half sizes, with a little room), so that no turn about the
  // centre brings a part of the model past them.
  const double reach = kTurnReach * half_space;
  v->front = cam_to_ref - reach;
  // Above about 106 degrees the eye stands inside the reach and the difference turns negative, so
  // a small positive distance replaces it.
  if (v->front <= 0) v->front = 0.005 * cam_to_ref;
  v->back = cam_to_ref + reach;
  *camera_flags = 0;
  write_camera(*v, kCam | kRef | kFront | kBack | kUp, camera_spec, camera_flags);
  // The field of view has no bit in write_camera, so it is written here with its own flag 0x40;
  // the operations leave it alone.
  camera_spec->fov = static_cast<float>(v->fov);
  *camera_flags |= 0x40;
}

void VspViewSpec(VspHandle view, VspUpdateType update, double amount,
                 TdgCameraAtts* camera_spec, unsigned* camera_flags) {
  if (!view) {
    std::printf("Must execute VspInit before VspViewSpec\n");
    std::fflush(stdout);
    std::exit(1);
  }
  if (update > 20 || update < 0) {
    std::printf("VspViewSpec: Nonexistent Type \n");
    std::fflush(stdout);
    std::exit(1);
  }
  *camera_flags = 0;
  // Translations scale with this distance, so the same amount moves less when the eye is close.
  const double dist = length(sub(view->cam, view->ref));
  const DVertex diff = sub(view->ref, view->cam);
  const DVertex D = {diff.x / dist, diff.y / dist, diff.z / dist};
  const double r = amount * rot_factor;
  const double t = amount * dist * tran_factor;
  unsigned flags;
  if (update <= 5)
    flags = ObjectUpdate(view, update, r, t);
  else if (update <= 11)
    flags = ScreenUpdate(view, update, r, t, D);
  else if (update <= 17)
    flags = WalkUpdate(view, update, r, t, D);
  else
    flags = GenericUpdate(view, update, amount, dist, D);
  write_camera(*view, flags, camera_spec, camera_flags);
}

// Takes over only the flagged fields. ObjCenter stays as the last reset left it, so codes 0 to 2
// still turn about that centre.
void VspSetView(VspHandle view, const TdgCameraAtts* c, unsigned flags) {
  auto d = [](TdgVertex v) { return DVertex{v.x, v.y, v.z}; };
  if (flags & kCam) view->cam = d(c->cam);
  if (flags & kRef) view->ref = d(c->ref);
  if (flags & kFront) view->front = c->front;
  if (flags & kBack) view->back = c->back;
  if (flags & kUp) view->up = d(c->up);
}

void VspFreeHandle(VspHandle handle) { utl_free(handle); }

// The pointer must not be null; the new factor holds for every view from its next operation on.
void VspSetTranMagFac(const float* f) { tran_factor = *f; }
void VspGetTranMagFac(float* f) { *f = tran_factor; }
void VspSetRotMagFac(const float* f) { rot_factor = *f; }
void VspGetRotMagFac(float* f) { *f = rot_factor; }
