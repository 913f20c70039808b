#pragma once
// The attribute schema: the attribute blocks of every entity of the five
// level models, the accessors that answer numbered messages about them,
// the geometry descriptors of faces and edges, the crack information of
// crack entities, and the routines through which the attribute store saves
// and restores the blocks.
//
// Every accessor is a function (message, up to four words) -> word. An
// entity accessor (sas_face and its kin) answers its own messages and
// routes level work by the entity's level to the level accessor of its
// kind (sas_sdm_face and its kin); a level accessor passes every message
// it does not answer to its level base (sas_geo .. sas_msh). A message that
// nobody on that path answers prints "Invalid message passed to class :
// <name> \n" and aborts.
//
// Blocks live in the attribute store with native pointers for their links.
// Their file forms are the 32-bit layouts: the field lists of sas_getdesc
// give the order and types (links as 32-bit marks, function pointers as
// 32-bit zeros); the sizes of the 32-bit layouts are those of sas_b_size.
#include <cstdint>
#include <cstdio>

#include "Att/att.h"
#include "Geo/geo.h"
#include "Red/red.h"
#include "Red/red_geom.h"
#include "Sas/sas_msg.h"
#include "Spl/spl.h"

// One argument or result of an accessor.
typedef intptr_t Sas_word;

template <class T>
inline Sas_word sas_w(T* p) {
  return reinterpret_cast<Sas_word>(p);
}
template <class T>
inline T* sas_p(Sas_word w) {
  return reinterpret_cast<T*>(w);
}

typedef Sas_word (*Sas_accessor)(int message, Sas_word a1, Sas_word a2, Sas_word a3,
                                 Sas_word a4);

// ---------------------------------------------------------------------------
// Kinds and levels

// Attribute kinds: the type of every block in the store and in the file.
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
  MSH_MODEL_ATTR = 12,
  GEO_REGION_ATTR = 13,
  SDM_REGION_ATTR = 14,
  SRG_REGION_ATTR = 15,
  SDV_REGION_ATTR = 16,
  MSH_REGION_ATTR = 17,
  GEO_FACE_ATTR = 18,
  SDM_FACE_ATTR = 19,
  SRG_FACE_ATTR = 20,
  SDV_FACE_ATTR = 21,
  MSH_FACE_ATTR = 22,
  GEO_EDGE_ATTR = 23,
  SDM_EDGE_ATTR = 24,
  SRG_EDGE_ATTR = 25,
  SDV_EDGE_ATTR = 26,
  MSH_EDGE_ATTR = 27,
  GEO_VERT_ATTR = 28,
  SDM_VERT_ATTR = 29,
  SRG_VERT_ATTR = 30,
  SDV_VERT_ATTR = 31,
  MSH_VERT_ATTR = 32,
  MSH_VERTUSE_ATTR = 33,
  F_GEOM_DESC_ATTR = 34,
  E_GEOM_DESC_ATTR = 35,
  PLAN_SURF_ATTR = 36,
  SPL_QUA_ATTR = 37,
  SPL_TRI_ATTR = 38,
  SPL_CRV_ATTR = 39,
  GENERIC_ATTR = 40,
} Att_type;

enum { SAS_NUM_KINDS = 41 };

// Hierarchy levels; the sub_type of an entity block is the level + 1
// (0 while the entity has no level yet).
typedef enum _hchy_level : int { GEO = 0, SDM = 1, SRG = 2, SDV = 3, MSH = 4 } Hchy_level;

typedef enum : int {
  GEN_REGION = 0,
  GEO_REGION = 1,
  SDM_REGION = 2,
  SRG_REGION = 3,
  SDV_REGION = 4,
  MSH_REGION = 5
} R_sub_type;
typedef enum : int {
  GEN_FACE = 0,
  GEO_FACE = 1,
  SDM_FACE = 2,
  SRG_FACE = 3,
  SDV_FACE = 4,
  MSH_FACE = 5
} F_sub_type;
typedef enum : int {
  GEN_EDGE = 0,
  GEO_EDGE = 1,
  SDM_EDGE = 2,
  SRG_EDGE = 3,
  SDV_EDGE = 4,
  MSH_EDGE = 5
} E_sub_type;
typedef enum : int {
  GEN_VERT = 0,
  GEO_VERT = 1,
  SDM_VERT = 2,
  SRG_VERT = 3,
  SDV_VERT = 4,
  MSH_VERT = 5
} V_sub_type;
typedef enum : int { GEN_VERTUSE = 0, MSH_VERTUSE = 1 } Vu_sub_type;

// ---------------------------------------------------------------------------
// Display functions held in the blocks

typedef void (*Sas_face_dsp)(Face* f);
typedef void (*Sas_edge_dsp)(Edge* e);
typedef void (*Sas_vert_dsp)(Vertex* v);

// ---------------------------------------------------------------------------
// Entity blocks

typedef struct m_attrib {
  int sub_type;
  Model* m_ptr;
  void* data;  // geom_attr of a GEO model, else none
} M_attrib;

typedef struct r_attrib {
  int sub_type;
  Region* r_ptr;
  float x_min, x_max, y_min, y_max, z_min, z_max;
  void* data;
} R_attrib;

typedef struct f_attrib {
  int sub_type;
  int geo_type;  // Geo_type: FREE_GEOT, PLAN_FACE, BSPL_FACE, BZIE_FACE
  Face* f_ptr;
  Sas_face_dsp dsp_func;
  float u_min, u_max, v_min, v_max;
  int frac_code;
  Face* crk_mate;
  void* data;
  Fgeomdesc_attr* geo_ptr;
} F_attrib;

struct egeomdesc_attr;

typedef struct e_attrib {
  int sub_type;
  int geo_type;  // FREE_GEOT, LINE_EDGE, BSPL_EDGE
  Edge* e_ptr;
  Sas_edge_dsp dsp_func;
  int frac_code;
  Edge* crk_mate;
  void* data;
  struct egeomdesc_attr* geo_ptr;
  Edge* branch_ptr;
  Edge* branch_fst;
} E_attrib;

typedef struct v_attrib {
  int sub_type;
  Vertex* v_ptr;
  Sas_vert_dsp dsp_func;
  float x_coord, y_coord, z_coord;
  int frac_code;
  Vertex* crk_mate;
  void* data;
  Vertex* branch_ptr;
  Vertex* branch_fst;
} V_attrib;

typedef struct vu_attrib {
  float u_coord, v_coord;
  void* data;  // never set
} Vu_attrib;

// The parameters of a vertex-use block into uv[2] (GET_UV).
inline void sas_vu_get_uv(const Vu_attrib* b, float uv[2]) {
  uv[0] = b->u_coord;
  uv[1] = b->v_coord;
}

// The mark of an edge use, a reference the surface mesher keeps while it
// works; it is not saved (a file holds 0 in its place).
typedef struct eu_attrib {
  intptr_t mark;
} Eu_attrib;

// ---------------------------------------------------------------------------
// Level blocks (field 0 the down link, then the up link and its kind)

typedef struct geom_attr {
  float x_min, x_max, y_min, y_max, z_min, z_max;
  int num_bc;
  int bc_num[6];
} Geom_attr;

typedef struct geor_attr {
  Region* dr_ptr;
  int mat_num;
  int tmpl;
} Geor_attr;

typedef struct geof_attr {
  Face* df_ptr;
  int gp_num;
  int crk_num;
  int num_bc;
  int rivet_ort_num;
  int f_opposite;
  float rot_ang;
  int bc_num[6];
  int tmpl;
  int retain;
} Geof_attr;

typedef struct geoe_attr {
  Edge* de_ptr;
  Face* gf0_ptr;
  Face* gf1_ptr;
  int split_flag;
  int crk_num;
  int num_bc;
  int e_opposite;
  int bc_num[6];
  int tmpl;
} Geoe_attr;

typedef struct geov_attr {
  Vertex* dv_ptr;
  Edge* ge0_ptr;
  Edge* ge1_ptr;
  int split_flag;
  int num_bc;
  int bc_num[6];
  int tmpl;
} Geov_attr;

typedef struct sdmr_attr {
  Region* sr_ptr;
  Region* gr_ptr;
  int bemdomain_num;
  int femdomain_num;
} Sdmr_attr;

typedef struct sdmf_attr {
  Face* sf_ptr;
  void* up;  // GEO face or region
  int upptr;
} Sdmf_attr;

typedef struct sdme_attr {
  Edge* se_ptr;
  void* up;  // GEO edge, face or region
  int upptr;
  Face* df0_ptr;
  Face* df1_ptr;
  int split_flag;
} Sdme_attr;

typedef struct sdmv_attr {
  Vertex* sv_ptr;
  void* up;  // GEO vertex, edge, face or region
  int upptr;
  Edge* de0_ptr;
  Edge* de1_ptr;
  int split_flag;
} Sdmv_attr;

typedef struct srgr_attr {
  Region* vr_ptr;
  Region* dr_ptr;
} Srgr_attr;

typedef struct srgf_attr {
  Face* vf_ptr;
  Face* df_ptr;
  int mesh_class;
} Srgf_attr;

typedef struct srge_attr {
  Edge* ve_ptr;
  void* up;  // SDM edge or face
  int upptr;
  int minsubdv;
  int n_seg;
  float ratio;
} Srge_attr;

typedef struct srgv_attr {
  Vertex* vv_ptr;
  void* up;  // SDM vertex, edge or face
  int upptr;
  Edge* se0_ptr;
  Edge* se1_ptr;
  int split_flag;
} Srgv_attr;

typedef struct sdvr_attr {
  Region* mr_ptr;
  Region* sr_ptr;
  int mesh_flg;
} Sdvr_attr;

typedef struct sdvf_attr {
  Face* mf_ptr;
  Face* sf_ptr;
  int mesh_flg;
} Sdvf_attr;

typedef struct sdve_attr {
  Edge* me_ptr;
  Edge* se_ptr;
} Sdve_attr;

typedef struct sdvv_attr {
  Vertex* mv_ptr;
  void* up;  // SRG vertex or edge
  int upptr;
  int minsubdv;
} Sdvv_attr;

typedef struct mshr_attr {
  Region* vr_ptr;
} Mshr_attr;

typedef struct mshf_attr {
  void* up;  // SDV face or region
  int upptr;
  int bemface_type;
  int bemelem_num;
} Mshf_attr;

typedef struct mshe_attr {
  void* up;  // SDV edge, face or region
  int upptr;
  int midside_code;
  int node_num;
} Mshe_attr;

typedef struct mshv_attr {
  void* up;  // SDV vertex, face or region
  int upptr;
  int node_num;
} Mshv_attr;

// ---------------------------------------------------------------------------
// Geometry descriptors (face descriptors: Fgeomdesc_attr of Red/red_geom.h)

// The operations of one kind of edge geometry. e_att is the edge's block.
// Polylines (Intrp_pts) are program-heap blocks owned by the caller.
typedef struct _edgegeomfunc {
  // Pick: 1 when the view line passes within the tolerance (toler[0] at its
  // start, toler[1] at its end) of the edge.
  int (*hit_func)(Attr_ptr e_att, GeoLine* viewline, float toler[2], float* viewline_val,
                  GeoPoint* clst_pt, float* ratio);
  // 1 when pt lies within *tol of the edge; pt is then moved onto it.
  int (*proxmty_func)(float* tol, Attr_ptr e_att, GeoPoint* pt, float* prox_ratio,
                      GeoPoint* tang_dir);
  int (*split_func)(Attr_ptr e_att, double ratio_u, Intrp_pts* org_pts, Intrp_pts* new_pts);
  // The merged polyline runs from the removed edge's start to the
  // remaining edge's end.
  int (*squeeze_func)(Attr_ptr e_rem_att, Attr_ptr e_del_att, Intrp_pts* pts);
  int (*intsctplan_func)(Attr_ptr e_att, GeoPlane* plane, GeoPoint* pt, float* intsct_ratio);
  // 1 when the edge is straight (one segment suffices).
  int (*minsubdv_func)(Attr_ptr e_att, int* n_seg);
  // Graded cuts (the first segment ratio times the last); 2 n - 1 points
  // with the mid-side points for quadratic elements.
  int (*subdvd_func)(Attr_ptr e_att, int n_seg, int tquad, double ratio, GeoPoint* coords);
  float (*len_func)(Attr_ptr e_att);
  int (*reverse_func)(struct egeomdesc_attr* edesc);
} edgegeomfunc;

typedef struct egeomdesc_attr {
  int geo_type;  // LINE_EDGE or BSPL_EDGE
  const edgegeomfunc* geo_func;
  Spl_crv* data;  // none for a line
} Egeomdesc_attr;

// The five operation tables, filled by sas_init_geomfunc.
extern facegeomfunc planeface_func;
extern facegeomfunc bsplineface_func;
extern facegeomfunc bezierface_func;
extern edgegeomfunc lineedge_func;
extern edgegeomfunc bsplineedge_func;

// ---------------------------------------------------------------------------
// Initialisation, hooks and persistence

// Empties the store and the topology, registers the persistence routines,
// installs the topology hooks and fills the geometry tables.
void sas_init();
Attr_ptr sas_b_instance(Desc_type kind, void* descriptor);
void sas_b_delete(Desc_type kind, Attr_ptr block);
void out_rtn(int kind, void* block);
void in_rtn(int kind, void* block, int direction);
int sas_b_size(int kind);
void sas_getdesc(int kind, int size, const AttItemDesc** desc);

// Reads the attribute section that follows the topology section and ties
// the descriptors to their blocks. Every link of every block is checked
// against the file (kinds, ids, serial numbers, array sizes); on a bad
// section a message naming the block and field is printed, the topology
// and the store are emptied and 0 is returned. 1 on success.
int sas_read_section(FILE* fp, int ascii);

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
SAS_ACCESSOR(sas_msh_edgeuse);
SAS_ACCESSOR(sas_geomdesc);

SAS_ACCESSOR(sas_geo);
SAS_ACCESSOR(sas_geo_model);
SAS_ACCESSOR(sas_geo_region);
SAS_ACCESSOR(sas_geo_face);
SAS_ACCESSOR(sas_geo_edge);
SAS_ACCESSOR(sas_geo_vertex);

SAS_ACCESSOR(sas_sdm);
SAS_ACCESSOR(sas_sdm_region);
SAS_ACCESSOR(sas_sdm_face);
SAS_ACCESSOR(sas_sdm_edge);
SAS_ACCESSOR(sas_sdm_vertex);

SAS_ACCESSOR(sas_srg);
SAS_ACCESSOR(sas_srg_region);
SAS_ACCESSOR(sas_srg_face);
SAS_ACCESSOR(sas_srg_edge);
SAS_ACCESSOR(sas_srg_vertex);

SAS_ACCESSOR(sas_sdv);
SAS_ACCESSOR(sas_sdv_region);
SAS_ACCESSOR(sas_sdv_face);
SAS_ACCESSOR(sas_sdv_edge);
SAS_ACCESSOR(sas_sdv_vertex);

SAS_ACCESSOR(sas_msh);
SAS_ACCESSOR(sas_msh_model);
SAS_ACCESSOR(sas_msh_region);
SAS_ACCESSOR(sas_msh_face);
SAS_ACCESSOR(sas_msh_edge);
SAS_ACCESSOR(sas_msh_vertex);
SAS_ACCESSOR(sas_msh_vertexuse);

// ---------------------------------------------------------------------------
// Geometry descriptors and the surface list

void sas_init_geomfunc();
void sas_surf_reset();
// Moves the cursor over the circular list of face descriptors (FIRST, LAST,
// NEXT, PREVIOUS) and returns the descriptor at it; none on an empty list
// (after "dll_query : empty list\n").
Fgeomdesc_attr* sas_g_surf(Query_type q);
int sas_chk_crksurf();
int sas_chk_crksexist();

// ---------------------------------------------------------------------------
// Mesh-node geometry

void sas_GetENodeCoords(Edge* e, float xyz[3]);
void sas_GetENodeParCoords(Edge* e, Face* f, GeoSurfPar* par);
int sas_GetVFaceNormal(Vertex* v, Face* f, float normal[3]);
