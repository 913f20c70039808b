// Face parameter boxes, region boxes and the model box.
#include <algorithm>

#include "Red/red_box.h"
#include "Red/red_link.h"
#include "Red/red_loopbox.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"

namespace {
// Works out the parameter box of a face, the space box of a region and the box of the whole model,
// and stores them through attribute messages. Face surface boxes are merged into region boxes, and
// these into the model box, which is built with the GEO model current. Space boxes hold min, max
// pairs for x, y and z in turn. red_chk_modelsize recomputes nothing: it reads back the model box
// that red_chk_modelbndbox stores, both through red_sas_geo_model. The default accessor here
// writes nothing, so a reader keeps its start values.
intptr_t no_accessor(int, Attr_ptr, void*) { return 0; }

void widen(float box[6], const float other[6]) {
  for (int k = 0; k < 3; ++k) {
    box[2 * k] = std::min(box[2 * k], other[2 * k]);
    box[2 * k + 1] = std::max(box[2 * k + 1], other[2 * k + 1]);
  }
}

bool face_box(Face* f, float box[6]) {
  Fgeomdesc_attr* d = red_face_geomdesc(f);
  if (d == nullptr || d->geo_func == nullptr || d->geo_func->bndbox_func == nullptr) return false;
  d->geo_func->bndbox_func(f->a_ptr, box);
  return true;
}

// Centre and half size of a box.
void centre_of(const float box[6], float center[3], float* half_size) {
  float h = 0.0f;
  for (int k = 0; k < 3; ++k) {
    center[k] = (box[2 * k] + box[2 * k + 1]) * 0.5f;
    // The longest side decides: a 4 x 2 x 1 box with a corner at the origin gives centre (2, 1,
    // 0.5) and half size 2.
    h = std::max(h, box[2 * k + 1] - box[2 * k]);
  }
  *half_size = 0.5f * h;
}

// Runs f with the GEO model current, the level current before restored.
template <class F>
bool at_geo_level(F f) {
  // The level has to be read before red_setmodel changes the current model. With no model current
  // f is not run, and the callers keep the zeros they wrote first.
  Model* m = nullptr;
  red_getcurrmodel(&m);
  if (m == nullptr) return false;
  int level = red_model_level(m);
  red_setmodel(GEO_MODEL);
  Model* g = nullptr;
  red_getcurrmodel(&g);
  f(g);
  red_setmodel(static_cast<M_sub_type>(level));
  return true;
}
}  // namespace

Red_sas_accessor red_sas_geo_model = no_accessor;

void red_chk_parbndbox(Face* f, float bnd_box[4]) {
  Loop* first = nullptr;
  red_g_lf(f, FIRST, &first);
  if (first == nullptr) return;
  float u = 0.0f, v = 0.0f;
  // Each visit overwrites u and v, so the last use visited in the first loop becomes the start
  // value.
  red_each_vu_of_loop(first, [&](Vertexuse* vu) {
    red_vu_uv(vu, &u, &v);
    return true;
  });
  // Each loop's box is its uses' bounds from +inf / -inf, each taken with a
  // strict comparison like the walk of all uses from the start value: the
  // start value stands against an equal loop bound, as against an equal use.
  float u_min = u, u_max = u, v_min = v, v_max = v;
  for (Loop* l : red_face_loops(f)) {
    float b[4];
    if (l->llu_ptr->downptr != EDGEUSE || !red_lbox_get(l, b)) continue;
    u_min = std::min(u_min, b[0]);
    u_max = std::max(u_max, b[1]);
    v_min = std::min(v_min, b[2]);
    v_max = std::max(v_max, b[3]);
  }
  bnd_box[0] = u_min;
  bnd_box[1] = u_max;
  bnd_box[2] = v_min;
  bnd_box[3] = v_max;
}

void red_store_face_box(Face* f) {
  if (f == nullptr || f->a_ptr == nullptr) return;
  // These zeros are what gets stored for a face without loops, since red_chk_parbndbox then
  // returns without writing.
  float box[4] = {0, 0, 0, 0};
  red_chk_parbndbox(f, box);
  red_sas_msg(FACE, 0, SET_FACE_BOX, f->a_ptr, reinterpret_cast<intptr_t>(box), 0, 0);
}

int red_chk_facebox(Face* f, float bnd_box[6]) { return face_box(f, bnd_box) ? 1 : 0; }

void red_chk_bndbox(Region* r, float bnd_box[6]) {
  Shell* first = nullptr;
  red_g_sr(r, FIRST, &first);
  if (first == nullptr) return;
  // The start has to come from the region itself: merging a face that spans x 5..6 into a box of
  // zeros would give 0..6.
  if (first->downptr == FACEUSE) {
    face_box(first->dwn.sfu_ptr->fuf_ptr, bnd_box);
  } else if (first->downptr == VERTEXUSE) {
    GeoPoint p;
    red_vertex_xyz(first->dwn.svu_ptr->vuv_ptr, &p);
    bnd_box[0] = bnd_box[1] = p.x;
    bnd_box[2] = bnd_box[3] = p.y;
    bnd_box[4] = bnd_box[5] = p.z;
  }
  for (Shell* s = first; s != nullptr;) {
    if (s->downptr == FACEUSE) {
      Faceuse* fu0 = nullptr;
      red_g_fus(s, FIRST, &fu0);
      for (Faceuse* fu = fu0; fu != nullptr;) {
        float box[6];
        if (face_box(fu->fuf_ptr, box)) widen(bnd_box, box);
        red_g_fus(s, NEXT, &fu);
        // The uses form a ring, so the walk ends on meeting the first one again.
        if (fu == fu0) break;
      }
    }
    red_g_sr(r, NEXT, &s);
    if (s == first) break;
  }
}

void red_chk_modelbndbox(float center[3], float* half_size) {
  center[0] = center[1] = center[2] = 0.0f;
  *half_size = 0.0f;
  float model_box[6] = {0, 0, 0, 0, 0, 0};
  bool done = at_geo_level([&](Model* g) {
    auto* free_region = static_cast<Region*>(red_g_b(FIRST, REGION));
    if (free_region == nullptr) return;
    red_chk_bndbox(free_region, model_box);
    // red_g_b is given no cursor, so code called in this loop must not start another region walk.
    for (auto* r = free_region; r != nullptr;) {
      if (r != free_region) {
        float box[6];
        // The model box so far serves as start value for a region whose first shell yields no box
        // of its own.
        std::copy(model_box, model_box + 6, box);
        red_chk_bndbox(r, box);
        red_sas_region(SET_REGION_BOX, r->a_ptr, box);
        widen(model_box, box);
      }
      r = static_cast<Region*>(red_g_b(NEXT, REGION));
      if (r == free_region) break;
    }
    if (g != nullptr) red_sas_geo_model(SET_GMODEL_BOX, g->a_ptr, model_box);
  });
  if (done) centre_of(model_box, center, half_size);
}

void red_chk_modelsize(float center[3], float* half_size) {
  center[0] = center[1] = center[2] = 0.0f;
  *half_size = 0.0f;
  float model_box[6] = {0, 0, 0, 0, 0, 0};
  bool done = at_geo_level([&](Model* g) {
    if (g != nullptr) red_sas_geo_model(GET_GMODEL_BOX, g->a_ptr, model_box);
  });
  if (done) centre_of(model_box, center, half_size);
}
