#pragma once
// The modeller's attribute schema: the blocks that the entities of its
// radial-edge database carry, the accessors that answer numbered messages
// about them (numbers of Sas/sas_msg.h), the geometry descriptors of faces
// and edges, and the hooks through which the shared topology reaches them.
//
// The modeller knows the geometry level only. Faces, edges and vertices
// point back to the modeller object (patch, curve, point) they were built
// from through qem_obj. Blocks are never written or read: the database
// lives only while the radial-edge object that built it exists.
//
// An accessor that receives a message it does not answer prints "Invalid
// message passed to class : <name> \n" and aborts; a level accessor hands
// such a message to sas_geo, which does the same under its own name.
#include <cstdint>

#include "Att/att.h"
#include "Geo/geo.h"
#include "Red/red.h"
#include "Red/red_geom.h"
#include "Sas/sas_msg.h"
#include "Spl/spl.h"

typedef intptr_t Sas_word;

template <class T>
inline Sas_word sas_w(T* p) {
  return reinterpret_cast<Sas_word>(p);
}
template <class T>
inline T* sas_p(Sas_word w) {
  return reinterpret_cast<T*>(w);
}

// ---------------------------------------------------------------------------
// Kinds

typedef enum att_type : int {
  MODEL_ATTR = 0,
  REGION_ATTR = 1,
  SHELL_ATTR = 2,
  FACE_ATTR = 3,
  LOOP_ATTR = 4,
  EDGE_ATTR = 5,
  VERTEX_ATTR = 6,
  FACEUSE_ATTR = 7,
  LOOPUSE_ATTR = 8,
  EDGEUSE_ATTR = 9,
  VERTEXUSE_ATTR = 10,
  GEO_MODEL_ATTR = 11,
  GEO_REGION_ATTR = 12,
  GEO_FACE_ATTR = 13,
  GEO_EDGE_ATTR = 14,
  GEO_VERT_ATTR = 15,
  F_GEOM_DESC_ATTR = 16,
  E_GEOM_DESC_ATTR = 17,
  PLAN_SURF_ATTR = 18,
  SPL_QUA_ATTR = 19,
  SPL_TRI_ATTR = 20,
  SPL_CRV_ATTR = 21,
  GENERIC_ATTR = 22,
} Att_type;

enum { SAS_NUM_KINDS = 23 };

// Sub type of a generic block: 1 once a geometry-level block is attached.
enum : int { GEO_MODEL_SUB = 1 };  // GEN_MODEL (0): Red/red.h
enum : int { GEN_REGION = 0, GEO_REGION = 1 };
enum : int { GEN_FACE = 0, GEO_FACE = 1 };
enum : int { GEN_EDGE = 0, GEO_EDGE = 1 };
enum : int { GEN_VERT = 0, GEO_VERT = 1 };

// ---------------------------------------------------------------------------
// Generic blocks

typedef struct m_attrib {
  int sub_type;
  Model* m_ptr;
  void* data;
} M_attrib;

typedef struct r_attrib {
  int sub_type;
  Region* r_ptr;
  float x_min, x_max, y_min, y_max, z_min, z_max;
  void* data;
} R_attrib;

struct egeomdesc_attr;

typedef struct f_attrib {
  int sub_type;
  int geo_type;
  Face* f_ptr;
  float u_min, u_max, v_min, v_max;
  int frac_code;
  Face* crk_mate;
  void* data;
  Fgeomdesc_attr* geo_ptr;
  long qem_obj;
} F_attrib;

typedef struct e_attrib {
  int sub_type;
  int geo_type;
  Edge* e_ptr;
  int frac_code;
  Edge* crk_mate;
  void* data;
  struct egeomdesc_attr* geo_ptr;
  long qem_obj;
} E_attrib;

typedef struct v_attrib {
  int sub_type;
  Vertex* v_ptr;
  float x_coord, y_coord, z_coord;
  int frac_code;
  Vertex* crk_mate;
  void* data;
  long qem_obj;
} V_attrib;

typedef struct vu_attrib {
  float u_coord, v_coord;
  void* data;  // never set
} Vu_attrib;

// ---------------------------------------------------------------------------
// Geometry-level blocks

enum { SAS_TEXT = 80 };

typedef struct geom_attr {
  float x_min, x_max, y_min, y_max, z_min, z_max;
  int bc_flag;
  char fem_conn[SAS_TEXT];
  char fem_stress[SAS_TEXT];
} Geom_attr;

typedef struct geor_attr {
  Region* dr_ptr;
  int mat_num;
  int es_num;
  int iv_num;
} Geor_attr;

typedef struct geof_attr {
  Face* df_ptr;
  int mat_num, gp_num, es_num;
  unsigned int bdry_cond;
  float unif_val[3];
  int gv_num, iv_num;
  int crk_num;
  float rot_ang;
} Geof_attr;

typedef struct geoe_attr {
  Edge* de_ptr;
  Face* gf0_ptr;
  Face* gf1_ptr;
  int split_flag;
  Face* nf_ptr;
  unsigned int bdry_cond;
  float unif_val[6];
  int gv_num;
  int crk_num;
} Geoe_attr;

typedef struct geov_attr {
  Vertex* dv_ptr;
  Edge* ge0_ptr;
  Edge* ge1_ptr;
  int split_flag;
  unsigned int bdry_cond;
  float euler_ang[3];
  float unif_val[6];
} Geov_attr;

// The record of SET_GMODEL_BCS and GET_GMODEL_BCS.
typedef struct sas_model_bcs {
  int bc_flag;
  char fem_conn[SAS_TEXT];
  char fem_stress[SAS_TEXT];
} sasModelBCs;

// ---------------------------------------------------------------------------
// Geometry descriptors. A face descriptor is the topology's Fgeomdesc_attr
// (Red/red_geom.h): its operations sit in the table of its geometry type.
// An edge descriptor holds the table of its type and, for a spline edge,
// its curve.

typedef struct _edgegeomfunc {
  int (*hit_func)(Attr_ptr e_att, GeoLine* viewline, float toler[2], float* viewline_val,
                  GeoPoint* clst_pt, float* ratio);
  int (*proxmty_func)(float* tol, Attr_ptr e_att, GeoPoint* pt, float* prox_ratio,
                      GeoPoint* tang_dir);
  int (*split_func)(Attr_ptr e_att, double ratio_u, Intrp_pts* org_pts, Intrp_pts* new_pts);
  int (*squeeze_func)(Attr_ptr e_rem_att, Attr_ptr e_del_att, Intrp_pts* pts);
  int (*intsctplan_func)(Attr_ptr e_att, GeoPlane* plane, GeoPoint* pt, float* intsct_ratio);
  int (*minsubdv_func)(Attr_ptr e_att, int* n_seg);
  int (*subdvd_func)(Attr_ptr e_att, int n_seg, int tquad, double ratio, GeoPoint* coords);
  float (*len_func)(Attr_ptr e_att);
  int (*reverse_func)(struct egeomdesc_attr* edesc);
} edgegeomfunc;

typedef struct egeomdesc_attr {
  int geo_type;  // LINE_EDGE or BSPL_EDGE
  const edgegeomfunc* geo_func;
  Spl_crv* data;  // none for a line
} Egeomdesc_attr;

// The operation tables of the five geometry types.
const facegeomfunc* sas_face_funcs(int geo_type);
const edgegeomfunc* sas_edge_funcs(int geo_type);

// ---------------------------------------------------------------------------
// Accessors (message, up to four words)

#define SAS_ACCESSOR(name) \
  Sas_word name(int message, Sas_word a1 = 0, Sas_word a2 = 0, Sas_word a3 = 0, Sas_word a4 = 0)

SAS_ACCESSOR(sas_model);
SAS_ACCESSOR(sas_region);
SAS_ACCESSOR(sas_face);
SAS_ACCESSOR(sas_edge);
SAS_ACCESSOR(sas_vertex);
SAS_ACCESSOR(sas_vertexuse);
SAS_ACCESSOR(sas_edgeuse);
SAS_ACCESSOR(sas_geo);
SAS_ACCESSOR(sas_geo_model);
SAS_ACCESSOR(sas_geo_region);
SAS_ACCESSOR(sas_geo_face);
SAS_ACCESSOR(sas_geo_edge);
SAS_ACCESSOR(sas_geo_vertex);
SAS_ACCESSOR(sas_geomdesc);

// ---------------------------------------------------------------------------
// Set-up and hooks

// Empties the attribute store and the topology, registers the store's
// hooks and the topology's schema hooks, and empties the face-descriptor
// list.
void sas_init();
Attr_ptr sas_b_instance(Desc_type kind, void* descriptor);
void sas_b_delete(Desc_type kind, Attr_ptr block);
void out_rtn(int kind, void* block);
void in_rtn(int kind, void* block, int direction);
int sas_b_size(int kind);
void sas_getdesc(int kind, int size, const AttItemDesc** desc);

// The face-descriptor list: its head (none when empty), and emptying it.
Fgeomdesc_attr* sas_surf_head();
void sas_surf_reset();

// Prints "Invalid message passed to class : <name> \n" and aborts.
[[noreturn]] void sas_unanswered(const char* name);
