/*
 * Covers the surface of a cube with n × n unit quads per side, stepping along two edge vectors
 * from each side's origin, and sends each quad to the model as a new patch.
 */
#include "support/qem_boxes.h"

#include "qem/Gobj/plnpatch.h"

void qem_add_box_quads(OdcObject model, int n) {
  struct Side {
    GeoCoord o, u, v;  // u x v points out
  } sides[6] = {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
                {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  const float side = float(n);
  for (const Side& s : sides)
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        GeoCoord q[4];
        const int a[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
        for (int k = 0; k < 4; ++k) {
          const float fu = float(a[k][0]), fv = float(a[k][1]);
          // The origin alone is scaled by n: with n = 2 the second side's cell (1, 0) starts at
          // (1, 0, 2).
          q[k] = {side * s.o.x + fu * s.u.x + fv * s.v.x, side * s.o.y + fu * s.u.y + fv * s.v.y,
                  side * s.o.z + fu * s.u.z + fv * s.v.z};
        }
        OdcSendMsg(model, "add",
                   OdcSendFactoryMsg(PlnPatchClass, "new", 4, OdcPtrArg(q), OdcPtrArg("q")));
      }
}
