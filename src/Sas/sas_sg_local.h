#pragma once
// What the surface and edge queries share: the descriptors, kinds and
// boxes of GEO faces and edges read through the schema's accessors.
#include <initializer_list>

#include "Sas/sas.h"
#include "Sas/sas_surfgeom.h"

namespace sg {

inline int face_type(Face* f) { return static_cast<int>(sas_face(GET_F_GEOTYPE, sas_w(f->a_ptr))); }
inline Fgeomdesc_attr* face_desc(Face* f) {
  return sas_p<Fgeomdesc_attr>(sas_face(GET_F_GEOMDESC, sas_w(f->a_ptr)));
}
inline int edge_type(Edge* e) { return static_cast<int>(sas_edge(GET_E_GEOTYPE, sas_w(e->a_ptr))); }
inline Egeomdesc_attr* edge_desc(Edge* e) {
  return sas_p<Egeomdesc_attr>(sas_edge(GET_E_GEOMDESC, sas_w(e->a_ptr)));
}
inline void face_box(Face* f, float box[4]) { sas_face(GET_FACE_BOX, sas_w(f->a_ptr), sas_w(box)); }

// Components of magnitude below 1e-6 become 0.
inline void clean(GeoPoint* p) {
  for (float* c : {&p->x, &p->y, &p->z})
    if (*c > -1e-6f && *c < 1e-6f) *c = 0.0f;
}

inline void to_floats(const GeoPoint& p, float out[3]) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

}  // namespace sg
