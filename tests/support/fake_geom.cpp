/*
 * Serves geometry questions about topological entities from a table of records keyed by attribute
 * block. Installing points the program's accessor hooks at the functions here; the setters then
 * fill records, and the accessors copy values out or answer 0 when there is no record. Plane
 * surfaces carry a function table of their own, so evaluation and line tests run through the same
 * route as for real surfaces. Install before setting anything, because installing empties all the
 * shared tables.
 */
#include "support/fake_geom.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>

#include "Att/att.h"
#include "Sas/sas.h"

namespace kt {

std::vector<GeoLine> fake_lines_asked;

namespace {

// One record type serves all entities, and each accessor reads just the fields that fit its kind.
// Unset fields stay zero or null.
struct Record {
  float xyz[3] = {0, 0, 0};
  float uv[2] = {0, 0};
  float box[6] = {0, 0, 0, 0, 0, 0};  // a region's space box or a face's parameter box
  Fgeomdesc_attr* surface = nullptr;
  Face* face = nullptr;
  int crack_side = 0;
  Face* mate = nullptr;
};

std::map<Attr_ptr, Record> records;
// Deques, not vectors: push_back leaves the addresses of earlier elements valid, and both the
// surfaces and the faces' records hold such addresses.
std::deque<GeoNormPlane> planes;
std::deque<Fgeomdesc_attr> surfaces;

// Looks up without inserting, so asking about an unknown block leaves the table as it was;
// record_of is the one that creates.
Record* find(Attr_ptr a) {
  auto it = records.find(a);
  return it == records.end() ? nullptr : &it->second;
}

Record& record_of(Attr_ptr a) { return records[a]; }

intptr_t region_accessor(int message, Attr_ptr a, void* data) {
  Record* r = find(a);
  if (r == nullptr || message != GET_REGION_BOX) return 0;
  std::memcpy(data, r->box, 6 * sizeof(float));
  return 1;
}

intptr_t face_accessor(int message, Attr_ptr a, void* data) {
  Record* r = find(a);
  if (r == nullptr) return 0;
  switch (message) {
    // A face's parameter box takes the first four of the six floats, in the order u min, u max, v
    // min, v max.
    case GET_FACE_BOX: std::memcpy(data, r->box, 4 * sizeof(float)); return 1;
    // The descriptor comes back as the return value instead of through data; a face that was never
    // put on a surface answers 0.
    case GET_F_GEOMDESC: return reinterpret_cast<intptr_t>(r->surface);
    default: return 0;
  }
}

intptr_t vertex_accessor(int message, Attr_ptr a, void* data) {
  Record* r = find(a);
  if (r == nullptr || message != GET_XYZ) return 0;
  std::memcpy(data, r->xyz, 3 * sizeof(float));
  return 1;
}

intptr_t vertexuse_accessor(int message, Attr_ptr a, void* data) {
  Record* r = find(a);
  if (r == nullptr || message != GET_UV) return 0;
  std::memcpy(data, r->uv, 2 * sizeof(float));
  return 1;
}

int crack_side(void* f) {
  Record* r = find(static_cast<Face*>(f)->a_ptr);
  return r != nullptr ? r->crack_side : 0;
}

Face* crack_mate(Face* f) {
  Record* r = find(f->a_ptr);
  return r != nullptr ? r->mate : nullptr;
}

// The plane surface functions.

const GeoNormPlane& plane_of(const Fgeomdesc_attr* d) {
  return *static_cast<const GeoNormPlane*>(d->data);
}

void plane_maptol(Fgeomdesc_attr*, float ratio_tol[2]) { ratio_tol[0] = ratio_tol[1] = 1.0f; }

int plane_eval(Fgeomdesc_attr* d, Map_pnt* coords, int norm_flag, GeoPoint* normal) {
  GeoSurfPar par{coords->u, coords->v};
  GeoPoint p;
  GeoEvalPlane(&par, &plane_of(d), &p);
  coords->x = p.x;
  coords->y = p.y;
  coords->z = p.z;
  // The normal is written only when norm_flag is 1, so callers passing another flag may leave
  // normal null.
  if (norm_flag == 1) *normal = plane_of(d).n;
  return 1;
}

int plane_intsctline(Attr_ptr f_att, GeoLine* line, float* line_par) {
  // Logged before any test, so lines that miss the face are counted too.
  fake_lines_asked.push_back(*line);
  Record* r = find(f_att);
  GeoPoint pt;
  GeoPointPar t;
  GeoSurfPar par;
  // Hits with a positive line parameter are turned down: t = -2 goes on to the box test, t = 0.5
  // counts as a miss.
  if (GeoIntscLinePlane(line, &plane_of(r->surface), &pt, &t, &par) != GeoValid || t > 0.0f)
    return 0;
  // The box test is a quick rejection; a point inside the box can still lie outside the face's
  // loops, which red_i_finclsn settles.
  if (par.u < r->box[0] || par.u > r->box[1] || par.v < r->box[2] || par.v > r->box[3]) return 0;
  Map_pnt mp{};
  mp.face = r->face;
  mp.u = par.u;
  mp.v = par.v;
  if (!red_i_finclsn(&mp, r->face)) return 0;
  if (line_par != nullptr) *line_par = t;
  return 1;
}

// Entries not named here stay null, so a face on a fake plane supports just these three calls.
const facegeomfunc plane_functions = [] {
  facegeomfunc t{};
  t.maptol_func = plane_maptol;
  t.intsctline_func = plane_intsctline;
  t.eval_func = plane_eval;
  return t;
}();

// A vertex-use's record, giving it a block first.
Record& vu_record(Vertexuse* vu) {
  if (vu->a_ptr == nullptr) vu->a_ptr = sas_p<void>(sas_vertexuse(INSTANCE));
  return record_of(vu->a_ptr);
}

}  // namespace

// Planes made by fake_plane before this call are destroyed by it, so their pointers must not be
// used afterwards.
void fake_geom_install() {
  records.clear();
  planes.clear();
  surfaces.clear();
  fake_lines_asked.clear();
  red_sas_region = region_accessor;
  red_sas_face = face_accessor;
  red_sas_vertex = vertex_accessor;
  red_sas_vertexuse = vertexuse_accessor;
  red_face_crack_side = crack_side;
  red_face_crack_mate = crack_mate;
}

void fake_geom_forget(Attr_ptr a) { records.erase(a); }

void fake_set_xyz(Vertex* v, GeoPoint p) {
  Record& r = record_of(v->a_ptr);
  r.xyz[0] = p.x;
  r.xyz[1] = p.y;
  r.xyz[2] = p.z;
}

void fake_set_uv(Vertexuse* vu, float u, float v) {
  Record& r = vu_record(vu);
  r.uv[0] = u;
  r.uv[1] = v;
}

void fake_set_region_box(Region* reg, const float box[6]) {
  std::memcpy(record_of(reg->a_ptr).box, box, 6 * sizeof(float));
}

void fake_set_face_box(Face* f, const float box[4]) {
  Record& r = record_of(f->a_ptr);
  // The line test needs the face itself for its inside check but is handed only the attribute
  // block, so the record remembers the face.
  r.face = f;
  std::memcpy(r.box, box, 4 * sizeof(float));
}

Fgeomdesc_attr* fake_plane(GeoPoint origin, GeoPoint n, GeoPoint u_dir) {
  GeoNormPlane p;
  p.a = origin;
  GeoVecNormalize(&n, &p.n);
  // Removes the part of u_dir along the normal. With n = (0, 0, 2) and u_dir = (1, 0, 3), p.n is
  // (0, 0, 1), k is 3, u becomes (1, 0, 0) and v (0, 1, 0). A u_dir parallel to n leaves no
  // direction for u.
  float k = GeoDotProd(&u_dir, &p.n);
  GeoVecLinComb(1.0, &u_dir, -k, &p.n, &p.u);
  GeoVecNormalize(&p.u, &p.u);
  GeoCrossProd(&p.n, &p.u, &p.v);
  planes.push_back(p);
  Fgeomdesc_attr d{};
  d.geo_type = PLAN_FACE;
  d.geo_func = &plane_functions;
  d.data = &planes.back();
  surfaces.push_back(d);
  return &surfaces.back();
}

void fake_put_on(Face* f, Fgeomdesc_attr* surface) {
  const GeoNormPlane& p = plane_of(surface);
  // The box starts inside out, so the first vertex-use sets all four limits.
  float box[4] = {1e30f, -1e30f, 1e30f, -1e30f};
  for (Faceuse* fu : {f->ffu_ptr, f->ffu_ptr->fufu_mate_ptr}) {
    Loopuse* lu = fu->fulu_ptr;
    do {
      auto put = [&](Vertexuse* vu) {
        GeoPoint x, d;
        red_vertex_xyz(vu->vuv_ptr, &x);
        GeoDiffVec(&x, &p.a, &d);
        float u = GeoDotProd(&d, &p.u), v = GeoDotProd(&d, &p.v);
        fake_set_uv(vu, u, v);
        box[0] = std::min(box[0], u);
        box[1] = std::max(box[1], u);
        box[2] = std::min(box[2], v);
        box[3] = std::max(box[3], v);
      };
      // A loop may be a single vertex with no edges; otherwise its edge-uses form a ring, walked
      // clockwise until the first one comes round again.
      if (lu->downptr == VERTEXUSE) {
        put(lu->dwn.luvu_ptr);
      } else {
        Edgeuse* eu = lu->dwn.lueu_ptr;
        do {
          put(eu->euvu_ptr);
          eu = eu->fwd.lueu_cw;
        } while (eu != lu->dwn.lueu_ptr);
      }
      lu = lu->fulu_next;
    } while (lu != fu->fulu_ptr);
  }
  fake_set_face_box(f, box);
  record_of(f->a_ptr).surface = surface;
}

// Sets one direction only; for a pair of mates, call it once for each face.
void fake_set_crack(Face* f, int side, Face* mate) {
  Record& r = record_of(f->a_ptr);
  r.crack_side = side;
  r.mate = mate;
}

}  // namespace kt
