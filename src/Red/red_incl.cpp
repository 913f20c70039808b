// Attribute values read through the schema, and the inclusion and
// orientation tests: points against loops and faces in the parameter
// plane, the turning sense of a loop, lines against the faces of a shell
// and the orientation of a shell's face-uses.
#include <algorithm>
#include <vector>

#include "Red/red_geom.h"
#include "Red/red_link.h"
#include "Red/red_loopbox.h"
#include "Red/red_loopsegs.h"

// ---------------------------------------------------------------------------
// Attribute values

void red_vertex_xyz(Vertex* v, GeoPoint* pt) {
  // The zeros stand when the schema call writes nothing, so the point is not left unset.
  float xyz[3] = {0.0f, 0.0f, 0.0f};
  red_sas_vertex(GET_XYZ, v->a_ptr, xyz);
  *pt = {xyz[0], xyz[1], xyz[2]};
}

// Every use of vu's block moves from its parameters to uv; the kept loop
// boxes hear of it (the uses' loops are not known here).
void red_vu_set_uv(Vertexuse* vu, const float uv[2]) {
  if (vu->a_ptr == nullptr) return;
  float was[2];
  // The old position has to be read before the store overwrites it, since red_lbox_moved is given
  // both.
  red_vu_uv(vu, &was[0], &was[1]);
  red_sas_vertexuse(SET_UV, vu->a_ptr, const_cast<float*>(uv));
  red_lbox_moved(was, uv);
  red_lsegs_touch_key(vu->a_ptr);
}

// The schema call sits between the changing and changed notices, in that order. A use given as its
// own source is left alone.
void red_vu_share_uv(Vertexuse* to, Vertexuse* from) {
  if (from == to) return;
  red_lbox_block_changing(to);
  red_sas_vertexuse(CPY_VU_ATTR, to, from);
  red_lbox_block_changed(to);
}

void red_vu_release_uv(Vertexuse* vu) {
  if (vu->a_ptr == nullptr) return;
  red_lbox_block_changing(vu);
  red_sas_vertexuse(DELETE, vu->a_ptr, nullptr);
  // Cleared before the changed notice, so that the notice finds a use without a block and a second
  // release returns at once.
  vu->a_ptr = nullptr;
  red_lbox_block_changed(vu);
}

void red_vu_fresh_uv(Vertexuse* vu, const float uv[2]) {
  // The old block goes first, while a_ptr still names it. If INSTANCE then yields null, the use
  // stays without a block and no position is stored.
  red_vu_release_uv(vu);
  red_lbox_block_changing(vu);
  vu->a_ptr = reinterpret_cast<Attr_ptr>(red_sas_vertexuse(INSTANCE, nullptr, nullptr));
  if (vu->a_ptr != nullptr) red_sas_vertexuse(SET_UV, vu->a_ptr, const_cast<float*>(uv));
  red_lbox_block_changed(vu);
}

void red_face_box(Face* f, float box[4]) {
  for (int i = 0; i < 4; ++i) box[i] = 0.0f;
  red_sas_face(GET_FACE_BOX, f->a_ptr, box);
}

void red_region_box(Region* r, float box[6]) {
  for (int i = 0; i < 6; ++i) box[i] = 0.0f;
  red_sas_region(GET_REGION_BOX, r->a_ptr, box);
}

Fgeomdesc_attr* red_face_geomdesc(Face* f) {
  return reinterpret_cast<Fgeomdesc_attr*>(red_sas_face(GET_F_GEOMDESC, f->a_ptr, nullptr));
}

// ---------------------------------------------------------------------------
// The parameter plane

int red_eu_intrct(Edgeuse* eu, Map_pnt* coords) {
  float u0, v0, u1, v1;
  red_vu_uv(eu->euvu_ptr, &u0, &v0);
  // The far end of the segment is the vertex-use of the mate edge-use.
  red_vu_uv(eu->eueu_mate_ptr->euvu_ptr, &u1, &v1);
  return red_seg_intrct(u0, v0, u1, v1, coords);
}

int red_i_linclsn(Map_pnt* coords, Loop* l) {
  int n = 0;
  red_each_eu_uv_of_loop(l, [&](Edgeuse*, float u0, float v0, float u1, float v1) {
    n += red_seg_intrct(u0, v0, u1, v1, coords);
  });
  return n;
}

int red_i_finclsn(Map_pnt* coords, Face* f) {
  int n = 0;
  for (Loop* l : red_face_loops(f)) n += red_i_linclsn(coords, l);
  // Parity over the loops together: one crossing of an outer loop gives 1, inside, while a further
  // crossing of a hole's loop makes 2 and gives 0, outside.
  return n % 2;
}

// Sums a triangle fan from the first point, signed so that clockwise is positive: (0,0), (0,1),
// (1,1), (1,0) gives 1 + 1, halved to 1. A loop that is a lone vertex-use returns 0 at once.
int red_i_cwloop(Loop* l, Face* f) {
  if (l->llu_ptr->downptr == VERTEXUSE) return 0;
  std::vector<GeoSurfPar> p;
  Vertexuse* first = nullptr;
  red_g_vul(l, FIRST, &first);
  for (Vertexuse* vu = first; vu != nullptr;) {
    GeoSurfPar uv;
    red_vu_uv(vu, &uv.u, &uv.v);
    p.push_back(uv);
    red_g_vul(l, NEXT, &vu);
    if (vu == first) break;
  }
  float area = 0.0f;
  for (size_t i = 1; i + 1 < p.size(); ++i)
    area += (p[i + 1].u - p[0].u) * (p[i].v - p[0].v) - (p[i + 1].v - p[0].v) * (p[i].u - p[0].u);
  area *= 0.5f;
  float box[4];
  red_face_box(f, box);
  float box_area = (box[1] - box[0]) * (box[3] - box[2]);
  // The threshold scales with the face's parameter box, so that rounding on a sliver does not
  // decide the sense: a 10 by 10 box needs an area above 1e-6.
  return area > 1e-8f * box_area ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Lines and shells

int red_sup_SetCrkFacesNull(int n_faces, Face** f_list) {
  // When both sides of a crack are listed, both entries become null; a side whose mate is not
  // listed stays. Entries are not erased, so positions still match the caller's parallel arrays.
  for (int i = 0; i < n_faces; ++i) {
    Face* f = f_list[i];
    if (f == nullptr) continue;
    int side = red_face_crack_side(f);
    if (side != 1 && side != 2) continue;
    Face* mate = red_face_crack_mate(f);
    if (mate == nullptr) continue;
    for (int j = 0; j < n_faces; ++j)
      if (f_list[j] == mate) {
        f_list[j] = nullptr;
        f_list[i] = nullptr;
        break;
      }
  }
  return 1;
}

namespace {

// The diagonal of a face's space box; 0 without geometry.
float face_size(Face* f) {
  Fgeomdesc_attr* gd = red_face_geomdesc(f);
  if (gd == nullptr || gd->geo_func == nullptr || gd->geo_func->bndbox_func == nullptr) return 0.0f;
  // Ordered low x, high x, low y, high y, low z, high z.
  float box[6];
  gd->geo_func->bndbox_func(f->a_ptr, box);
  GeoPoint lo{box[0], box[2], box[4]}, hi{box[1], box[3], box[5]};
  return GeoDist(&lo, &hi);
}

}  // namespace

// Keeps entry pos and nulls the others that repeat the face or are adjacent to it. With at given,
// an adjacent face goes only if its hit point lies close to that of pos: for diagonals 10 and 50
// the tolerance is 0.005. Repeats of the face itself skip the distance test.
int red_sup_SetAdjFacesNull(int pos, Face* face, int n_faces, Face** f_list, const GeoPoint* at) {
  float size = -1.0f;  // face's, computed when first needed
  for (int j = 0; j < n_faces; ++j) {
    if (j == pos || f_list[j] == nullptr) continue;
    if (f_list[j] != face) {
      if (at != nullptr) {
        if (size < 0.0f) size = face_size(face);
        float tol = 1e-4f * std::max(size, face_size(f_list[j]));
        if (GeoDist(&at[pos], &at[j]) > tol) continue;
      }
      if (!red_sup_IsFaceAdj(face, f_list[j])) continue;
    }
    f_list[j] = nullptr;
  }
  return 1;
}

namespace {

// The normal of a face-use: its face's, turned for the second use.
bool faceuse_normal(Faceuse* fu, GeoPoint* n) {
  Face* f = fu->fuf_ptr;
  Fgeomdesc_attr* gd = red_face_geomdesc(f);
  if (gd == nullptr || gd->geo_func == nullptr || gd->geo_func->facenorm_func == nullptr) return false;
  *n = {0.0f, 0.0f, 0.0f};
  gd->geo_func->facenorm_func(f->a_ptr, n);
  if (fu != f->ffu_ptr) *n = {-n->x, -n->y, -n->z};
  return true;
}

// Clears both entries of every pair of adjacent faces that the line meets
// at one point on their shared edge while passing from the outer side of
// one face-use to the inner side of the other: it touches the edge
// without crossing the shell there.
void clear_touched_edges(const GeoLine& line, std::vector<Face*>& list,
                         const std::vector<Faceuse*>& uses, const std::vector<GeoPoint>& at) {
  size_t n = list.size();
  // Marks are collected and applied after the pair loops, so a face already found touching can
  // still be paired with later ones.
  std::vector<bool> touched(n, false);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      if (list[i] == nullptr || list[j] == nullptr || list[i] == list[j]) continue;
      GeoPoint ni, nj;
      if (!faceuse_normal(uses[i], &ni) || !faceuse_normal(uses[j], &nj)) continue;
      // Only opposite signs go on: 0.6 and -0.8 means the line leaves through one face and enters
      // through the other, while equal signs mean a real crossing. A zero product is not taken as
      // touching.
      if (GeoDotProd(&line.e, &ni) * GeoDotProd(&line.e, &nj) >= 0.0f) continue;
      // A two-entry copy lets red_sup_SetAdjFacesNull serve as a test: a null second entry says
      // the faces are adjacent and hit at one point, and the real list is unchanged.
      Face* pair[2] = {list[i], list[j]};
      GeoPoint pts[2] = {at[i], at[j]};
      red_sup_SetAdjFacesNull(0, pair[0], 2, pair, pts);
      if (pair[1] == nullptr) touched[i] = touched[j] = true;
    }
  for (size_t i = 0; i < n; ++i)
    if (touched[i]) list[i] = nullptr;
}

}  // namespace

// Counts the line's crossings of the shell. Each face-use that is hit adds one entry to list, uses
// and at, which share their indexes; later steps null entries of list, and what is left is the
// count. A shell without face-uses gives 0.
int red_i_sinclsn(GeoLine* line, Shell* s) {
  std::vector<Face*> list;
  std::vector<Faceuse*> uses;
  std::vector<GeoPoint> at;
  list.reserve(10);
  uses.reserve(10);
  at.reserve(10);
  if (s->downptr == FACEUSE && s->dwn.sfu_ptr != nullptr) {
    Faceuse* first = nullptr;
    red_g_fus(s, FIRST, &first);
    for (Faceuse* fu = first; fu != nullptr;) {
      Face* f = fu->fuf_ptr;
      Fgeomdesc_attr* gd = red_face_geomdesc(f);
      float t = 0.0f;
      if (gd != nullptr && gd->geo_func != nullptr && gd->geo_func->intsctline_func != nullptr &&
          gd->geo_func->intsctline_func(f->a_ptr, line, &t) > 0) {
        list.push_back(f);
        uses.push_back(fu);
        GeoPoint p;
        GeoEvalLine(&t, line, &p);
        at.push_back(p);
      }
      red_g_fus(s, NEXT, &fu);
      if (fu == first) break;
    }
  }
  int n = static_cast<int>(list.size());
  red_sup_SetCrkFacesNull(n, list.data());
  if (n > 1) {
    // Must come before the merging below, which would null one face of a touching pair and leave
    // the other counted as a crossing.
    clear_touched_edges(*line, list, uses, at);
    // A line that crosses at a shared edge hits both neighbours there; one entry is kept, so it
    // counts once.
    for (int i = 0; i < n; ++i)
      if (list[i] != nullptr) red_sup_SetAdjFacesNull(i, list[i], n, list.data(), at.data());
  }
  int count = 0;
  for (Face* f : list)
    if (f != nullptr) ++count;
  return count;
}

// Adds position times normal times area over the face-uses, which comes to about three times the
// enclosed volume, positive for outward normals. A cube of side 2 centred on the origin gives 6 *
// 1 * 4 = 24 when ratios are 1, and -24 when turned inside out.
int red_i_revshell(Shell* s, Region* r) {
  if (s->downptr != FACEUSE) return 0;
  float vol = 0.0f;
  if (s->dwn.sfu_ptr != nullptr) {
    Faceuse* first = nullptr;
    red_g_fus(s, FIRST, &first);
    for (Faceuse* fu = first; fu != nullptr;) {
      Face* f = fu->fuf_ptr;
      Fgeomdesc_attr* gd = red_face_geomdesc(f);
      // One face without geometry makes the sum meaningless, so the shell is reported as not
      // reversed.
      if (gd == nullptr || gd->geo_func == nullptr) return 0;
      float box[4], ratio[2] = {1.0f, 1.0f};
      red_face_box(f, box);
      gd->geo_func->maptol_func(gd, ratio);
      // The ratios scale the parameter box: sides 4 and 2 with ratios 2 and 1 give 2 * 2 = 4. The
      // whole box counts, whatever the loops cut away.
      float area = ((box[1] - box[0]) / ratio[0]) * ((box[3] - box[2]) / ratio[1]);
      Map_pnt mp{};
      mp.face = f;
      mp.u = (box[0] + box[1]) * 0.5f;
      mp.v = (box[2] + box[3]) * 0.5f;
      GeoPoint normal{0.0f, 0.0f, 0.0f};
      // One sample at the middle of the box stands for the whole face; if evaluation fails there,
      // the low corner is tried.
      if (gd->geo_func->eval_func(gd, &mp, 1, &normal) == 0) {
        mp.u = box[0];
        mp.v = box[2];
        gd->geo_func->eval_func(gd, &mp, 1, &normal);
      }
      if (fu != f->ffu_ptr) normal = {-normal.x, -normal.y, -normal.z};
      GeoPoint at{mp.x, mp.y, mp.z};
      vol += GeoDotProd(&at, &normal) * area;
      red_g_fus(s, NEXT, &fu);
      if (fu == first) break;
    }
  }
  float rb[6];
  red_region_box(r, rb);
  float volume = (rb[1] - rb[0]) * (rb[3] - rb[2]) * (rb[5] - rb[4]);
  // The small share of the region's box makes a sum near zero count as reversed too: for a box of
  // volume 8 the limit is 0.0008.
  return 0.0001f * volume > vol ? 1 : 0;
}
