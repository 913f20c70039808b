// A point against a region (votes of lines through it), a parameter point
// against a face's boundary, the drawn normal of a face and the refresh of
// the region boxes of one level.
#include "Red/red_box.h"
#include "Red/red_edge.h"
#include "Red/red_link.h"
#include "Red/red_region_incl.h"

int red_i_rinclsn(GeoPoint* pt, Region* r) {
  int odd = 0, even = 0;
  // The index is read as three base-3 digits, one per component. For i = 14 the digits are 1, 1, 2
  // and the direction is about (0.667, 0.667, 0.334). No component reaches zero, so the direction
  // is never null.
  for (int i = 0; i < 27; ++i) {
    GeoLine line;
    line.d = *pt;
    // a slowest, c fastest: 1.0, 0.667, 0.334 each.
    float a = 1.0f, b = 1.0f, c = 1.0f;
    for (int k = 0; k < i / 9; ++k) a -= 0.333f;
    for (int k = 0; k < (i / 3) % 3; ++k) b -= 0.333f;
    for (int k = 0; k < i % 3; ++k) c -= 0.333f;
    line.e = {a, b, c};
    int n = 0;
    Shell* first = nullptr;
    red_g_sr(r, FIRST, &first);
    for (Shell* s = first; s != nullptr;) {
      if (s->downptr == FACEUSE) n += red_i_sinclsn(&line, s);
      red_g_sr(r, NEXT, &s);
      if (s == first) break;
    }
    // Zero crossings would pass as even, so such a line is dropped before the parity test.
    if (n == 0) continue;
    if (n % 2 == 1)
      ++odd;
    else
      ++even;
    if (even > 3) return 0;
    if (odd > 1) return 1;
  }
  return 0;
}

int red_i_proxfbdry(Map_pnt* coords, Face* f, Edgeuse** eu) {
  for (Loop* l : red_face_loops(f)) {
    // A loop of a single vertex has no edge-use to test.
    if (l->llu_ptr->downptr != EDGEUSE) continue;
    Edgeuse* first = nullptr;
    red_g_eul(l, FIRST, &first);
    for (Edgeuse* e = first; e != nullptr;) {
      int r = red_eu_proxmty(e, coords);
      if (r != 0) {
        *eu = e;
        return r;
      }
      red_g_eul(l, NEXT, &e);
      if (e == first) break;
    }
  }
  return 0;
}

int red_i_face_normal(Face* face, GeoPoint pts[2]) {
  Fgeomdesc_attr* d = red_face_geomdesc(face);
  if (d == nullptr || d->geo_func == nullptr) return 0;
  float pbox[4];
  red_face_box(face, pbox);
  Map_pnt mp{};
  mp.face = face;
  mp.u = (pbox[0] + pbox[1]) * 0.5f;
  mp.v = (pbox[2] + pbox[3]) * 0.5f;
  // Without a box function the box stays zero, h becomes 0 and both points coincide.
  float box[6] = {0, 0, 0, 0, 0, 0};
  if (d->geo_func->bndbox_func != nullptr) d->geo_func->bndbox_func(face->a_ptr, box);
  GeoPoint lo{box[0], box[2], box[4]}, hi{box[1], box[3], box[5]};
  float h = 0.5f * GeoDist(&lo, &hi);
  GeoPoint normal{0, 0, 0};
  // Must run before pts[0] is set, as the surface position is taken from mp afterwards.
  int status = d->geo_func->eval_func(d, &mp, 1, &normal);
  pts[0] = {mp.x, mp.y, mp.z};
  GeoPoint step;
  GeoProdScalVec(&normal, &h, &step);
  GeoSumVec(&pts[0], &step, &pts[1]);
  return status;
}

void red_set_regbndbox(int level) {
  // The current model is saved here and restored at the end, so the switch to another level does
  // not leak to the caller.
  redPushModel();
  if (level >= 0 && level <= 4) red_setmodel(static_cast<M_sub_type>(GEO_MODEL + level));
  // The first region delivered is the free one. It is skipped below and also marks the end of the
  // round.
  auto* free_region = static_cast<Region*>(red_g_b(FIRST, REGION));
  for (auto* r = free_region; r != nullptr;) {
    if (r != free_region) {
      float box[6] = {0, 0, 0, 0, 0, 0};
      red_chk_bndbox(r, box);
      red_sas_region(SET_REGION_BOX, r->a_ptr, box);
    }
    r = static_cast<Region*>(red_g_b(NEXT, REGION));
    if (r == free_region) break;
  }
  redPopModel();
}
