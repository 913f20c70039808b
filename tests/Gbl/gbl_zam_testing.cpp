/*
 * These helpers stand on both sides of the command-file writer: some build a geometry text and put
 * materials and conditions on the loaded model, others catch the written text and split it into
 * records. Faces, edges and vertices are found by position, so tests need not know how the model
 * numbers them. The searches make the geometry model current for their own duration and then give
 * the caller's model back. The geometry must be loaded before any search, material or condition,
 * since these all work on its entities.
 */
#include "Gbl/gbl_zam_testing.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "Att/cs_mp.h"
#include "Gbl/gbl_zam.h"
#include "Red/red_each.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "support/ait_models.h"

namespace kzam {

// A line that starts with "cd_" in its first column opens a record, and the lines up to the next
// keyword become its values, joined by newlines. So "cd_clear_domain" followed by " 0" gives that
// key with the value " 0", leading blank kept. Lines before the first keyword are dropped.
std::vector<Record> records(const std::string& text) {
  std::vector<Record> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] != ' ' && line.rfind("cd_", 0) == 0) {
      out.push_back(Record{line, ""});
    } else if (!out.empty()) {
      if (!out.back().values.empty()) out.back().values += "\n";
      out.back().values += line;
    }
  }
  return out;
}

std::vector<Record> with_key(const std::vector<Record>& recs, const std::string& key) {
  std::vector<Record> out;
  for (const auto& r : recs)
    if (r.key == key) out.push_back(r);
  return out;
}

// Sends the writer to a stream in memory and returns what it wrote; the writer's answer is passed
// out separately so that a test can check both.
std::string write_zam(int order, int* result) {
  char* buf = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&buf, &size);
  ZAM_cd_set_file(f);
  *result = gbl_writezam(order);
  // Takes the stream away from the writer before it is closed, so that no later record goes to a
  // closed stream.
  ZAM_cd_set_file(nullptr);
  // open_memstream guarantees the buffer and its size only after a flush or close, so the close
  // comes before the string is built. The buffer then belongs to the caller, hence the free.
  std::fclose(f);
  std::string text(buf, size);
  std::free(buf);
  return text;
}

// Walks the regions of the geometry model and leaves out the outer one, known by the first face
// use of its shell being oriented OUTSIDE. A region without a shell, or whose shell does not hold
// face uses, is kept.
std::vector<Region*> geo_regions() {
  std::vector<Region*> out;
  redPushModel();
  red_setmodel(GEO_MODEL);
  auto* first = static_cast<Region*>(red_g_b(FIRST, REGION));
  for (Region* r = first; r != nullptr;) {
    Shell* s = r->rs_ptr;
    const bool outer =
        s && s->downptr == FACEUSE && s->dwn.sfu_ptr && s->dwn.sfu_ptr->orientation == OUTSIDE;
    if (!outer) out.push_back(r);
    r = static_cast<Region*>(red_g_b(NEXT, REGION));
    // The list may be a ring: the walk ends on null or on coming back to the first region.
    if (r == first) break;
  }
  redPopModel();
  return out;
}

// Fills all three directions with the same constants, so the orthotropic kinds also describe an
// isotropic body. The shear modulus follows from E and nu: 1000 and 0.25 give 1000 / 2.5 = 400.
int add_material(int kind, float E, float nu, float density) {
  gasMatProps m{};
  // Has to come first, since the lines below write through the handle it sets up.
  mpInit(&m.mp_handle);
  m.mp_handle->mat_type = kind;
  m.mp_handle->E11 = m.mp_handle->E22 = m.mp_handle->E33 = E;
  m.mp_handle->v12 = m.mp_handle->v23 = m.mp_handle->v13 = nu;
  m.mp_handle->G12 = m.mp_handle->G23 = m.mp_handle->G31 = E / (2.0f * (1.0f + nu));
  m.mp_handle->density = density;
  // Counts over the whole test program, so every material gets a name of its own: mat1, mat2 and
  // so on.
  static int count = 0;
  gas_CopyName(m.name, ("mat" + std::to_string(++count)).c_str());
  int num = -1;
  gas_AddMPs(&m, 0, nullptr, &num);
  return num;
}

int set_material(int kind, float E, float nu, float density) {
  const int num = add_material(kind, E, nu, density);
  for (Region* r : geo_regions()) sas_geo_region(SET_MATNUM, sas_w(r->a_ptr), num);
  return num;
}

namespace {

GeoPoint vertex_xyz(Vertex* v) { return kt::ait_xyz(v); }

float coord(const GeoPoint& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// Gathers the entities into a vector first, so that callers can leave their loop early. Callers
// make the geometry model current before the call.
template <class T>
std::vector<T*> all_of(Desc_type type) {
  std::vector<T*> out;
  red_each<T>(type, [&out](T* x) { out.push_back(x); });
  return out;
}

}  // namespace

Face* geo_face_in_plane(int axis, float value) {
  const std::vector<Face*> all = geo_faces_in_plane(axis, value);
  return all.empty() ? nullptr : all.front();
}

// Treats the plane as a box of no thickness: both bounds equal value on the given axis and are
// infinite on the other two. The tolerance in geo_faces_in_box lets vertices on the plane pass.
std::vector<Face*> geo_faces_in_plane(int axis, float value) {
  float lo[3] = {-HUGE_VALF, -HUGE_VALF, -HUGE_VALF}, hi[3] = {HUGE_VALF, HUGE_VALF, HUGE_VALF};
  lo[axis] = hi[axis] = value;
  return geo_faces_in_box(lo, hi);
}

std::vector<Face*> geo_faces_in_box(const float lo[3], const float hi[3]) {
  redPushModel();
  red_setmodel(GEO_MODEL);
  std::vector<Face*> found;
  for (Face* f : all_of<Face>(FACE)) {
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex*> vs(n);
    red_g_vflist(f, vs.data(), n);
    // A face without vertices would otherwise pass the test below and be returned for every box.
    bool all = n > 0;
    for (Vertex* v : vs)
      for (int axis = 0; axis < 3; ++axis) {
        const float c = coord(vertex_xyz(v), axis);
        all = all && c > lo[axis] - 1e-5f && c < hi[axis] + 1e-5f;
      }
    if (all) found.push_back(f);
  }
  redPopModel();
  return found;
}

// Accepts the two end points in either order, each within 1e-5 on every axis, and returns the
// first match or null.
Edge* geo_edge_between(const float a[3], const float b[3]) {
  redPushModel();
  red_setmodel(GEO_MODEL);
  auto near = [](GeoPoint p, const float q[3]) {
    return std::fabs(p.x - q[0]) < 1e-5f && std::fabs(p.y - q[1]) < 1e-5f &&
           std::fabs(p.z - q[2]) < 1e-5f;
  };
  Edge* found = nullptr;
  for (Edge* e : all_of<Edge>(EDGE)) {
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(e, &v0, &v1);
    const GeoPoint p0 = vertex_xyz(v0), p1 = vertex_xyz(v1);
    if ((near(p0, a) && near(p1, b)) || (near(p0, b) && near(p1, a))) {
      found = e;
      // Leaves only the loop and does not return, so that the model is still popped below.
      break;
    }
  }
  redPopModel();
  return found;
}

// Compares with the same tolerance of 1e-5 per axis; the first match wins.
Vertex* geo_vertex_at(const float p[3]) {
  redPushModel();
  red_setmodel(GEO_MODEL);
  Vertex* found = nullptr;
  for (Vertex* v : all_of<Vertex>(VERTEX)) {
    const GeoPoint q = vertex_xyz(v);
    if (std::fabs(q.x - p[0]) < 1e-5f && std::fabs(q.y - p[1]) < 1e-5f &&
        std::fabs(q.z - p[2]) < 1e-5f) {
      found = v;
      break;
    }
  }
  redPopModel();
  return found;
}

// Makes a new face condition, fills it under the number received and adds that number to the
// face's attributes, in this order, since the later steps need the number. A force flag of 1 makes
// the value a load and 0 a prescribed displacement. With local set, the components follow the
// face's own axes.
void face_condition(Face* geo, const int force[6], const float values[6], int local) {
  gasFaceBCs l{};
  l.local = local;
  l.cs_num = -1;
  l.mrp_num = -1;
  for (int k = 0; k < 6; ++k) {
    l.force[k] = static_cast<gasFaceBdryCond>(force[k]);
    l.unif_val[k] = values[k];
  }
  int num = -1;
  gas_NewFaceBCs("face", 1, &num);
  gas_SetFaceBCs(num, 0, &l);
  sas_geo_face(ADD_BC, sas_w(geo->a_ptr), num);
}

// Takes the same three steps as face_condition, with the edge tables and the attributes of the
// edge.
void edge_condition(Edge* geo, const int force[6], const float values[6], int local) {
  gasEdgeBCs l{};
  l.local = local;
  l.cs_num = -1;
  l.mrp_num = -1;
  for (int k = 0; k < 6; ++k) {
    l.force[k] = static_cast<gasEdgeBdryCond>(force[k]);
    l.unif_val[k] = values[k];
  }
  int num = -1;
  gas_NewEdgeBCs("edge", 1, &num);
  gas_SetEdgeBCs(num, 0, &l);
  sas_geo_edge(ADD_BC, sas_w(geo->a_ptr), num);
}

// The same steps for a vertex.
void vertex_condition(Vertex* geo, const int force[6], const float values[6], int local) {
  gasVtBCs l{};
  l.local = local;
  l.cs_num = -1;
  for (int k = 0; k < 6; ++k) {
    l.force[k] = static_cast<gasVtBdryCond>(force[k]);
    l.unif_val[k] = values[k];
  }
  int num = -1;
  gas_NewVertBCs("vertex", 1, &num);
  gas_SetVtBCs(num, 0, &l);
  sas_geo_vertex(ADD_BC, sas_w(geo->a_ptr), num);
}

// In the face's own axes the first component is the normal: flag 0 with value 0 holds it, while
// the other five are loads of zero and so leave the face free to slide.
void symmetry_plane(Face* geo) {
  const int force[6] = {0, 1, 1, 1, 1, 1};
  const float values[6] = {0, 0, 0, 0, 0, 0};
  face_condition(geo, force, values, 1);
}

void face_traction(Face* geo, float tx, float ty, float tz) {
  const int force[6] = {1, 1, 1, 1, 1, 1};
  const float values[6] = {tx, ty, tz, 0, 0, 0};
  face_condition(geo, force, values, 0);
}


// Gives six faces, or one fewer for each side left open. For example, the face at x0 runs (0,0),
// (0,1), (1,1), (1,0) in y and z, which turns its normal towards negative x, out of the box.
std::vector<Face4> box_faces(float x0, float x1, bool open_x0, bool open_x1) {
  std::vector<Face4> f;
  if (!open_x0) f.push_back({{{x0, 0, 0}, {x0, 0, 1}, {x0, 1, 1}, {x0, 1, 0}}});
  if (!open_x1) f.push_back({{{x1, 0, 0}, {x1, 1, 0}, {x1, 1, 1}, {x1, 0, 1}}});
  f.push_back({{{x0, 0, 0}, {x1, 0, 0}, {x1, 0, 1}, {x0, 0, 1}}});
  f.push_back({{{x0, 1, 0}, {x0, 1, 1}, {x1, 1, 1}, {x1, 1, 0}}});
  f.push_back({{{x0, 0, 0}, {x0, 1, 0}, {x1, 1, 0}, {x1, 0, 0}}});
  f.push_back({{{x0, 0, 1}, {x1, 0, 1}, {x1, 1, 1}, {x0, 1, 1}}});
  return f;
}

// Writes each face as a name with its type, the count 4 and four points; boundary faces get type 1
// and interior ones type 4. The names f1, f2 and so on run through both lists, so none repeats.
// Reversing takes points 3, 2, 1, 0 and applies to interior faces too.
std::string geometry(const std::vector<Face4>& faces, bool reversed,
                     const std::vector<Face4>& interior) {
  std::ostringstream t;
  t << "0.001\n";
  int k = 0;
  auto put = [&](const Face4& f, int type) {
    t << "f" << ++k << " " << type << "\n4\n";
    for (int i = 0; i < 4; ++i) {
      const float* p = f.p[reversed ? 3 - i : i];
      t << p[0] << " " << p[1] << " " << p[2] << "\n";
    }
  };
  for (const auto& f : faces) put(f, 1);
  for (const auto& f : interior) put(f, 4);
  t << "END -1\n";
  return t.str();
}

// Five boundary faces of each cube and the shared one make eleven in all.
std::string two_cubes_text() {
  std::vector<Face4> faces = box_faces(0, 1, false, true);
  for (const auto& f : box_faces(1, 2, true, false)) faces.push_back(f);
  const std::vector<Face4> shared = {{{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}}};
  return geometry(faces, false, shared);
}

}  // namespace kzam
