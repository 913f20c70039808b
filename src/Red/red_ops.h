#pragma once
// Operations on the radial-edge structure of the current model: the
// Euler-style make and kill primitives, the adjacency queries (red_g_*),
// the topological inquiries (red_i_*) and the shell traversals with the
// relinking of loops and shells.
//
// Results are ints (1 success or yes, 0 refusal or no); refusals are
// registered errors of facility RED raised before anything changes.
// Iterators take a q_type request (FIRST, then NEXT until the first result
// comes again); an empty ring prints "dll_query : empty list\n".
#include <vector>

#include "Red/red.h"

// ---------------------------------------------------------------------------
// Make primitives

int red_m_mr(Model** newm, Region** newr);
int red_m_sv(Region* r, Shell** news, Vertex** newv);
int red_m_vl(Face* f, Vertex** newv, Loop** newl);
int red_m_ev(Vertex* v, Region* r, Edge** newe, Vertex** newv);
int red_m_e(Vertex* v1, Vertex* v2, Region* r, Edge** newe);
int red_m_f(int n, Edge** e_list, Face** f_list, Orient* f_orients, Orient* e_orients,
            Orient newf_orient, Face** newf, Loop** newl, Region** newr, Shell** news);
int red_mm_ev(Vertex* v, Edge* e, Direction dir, Face* f, Orient orient, Edge** newe,
              Vertex** newv);
int red_mm_e(Vertex* v1, Edge* e1, Direction dir1, Vertex* v2, Edge* e2, Direction dir2,
             Face* f, Orient orient, Edge** newe, Face** newf, Loop** newl);
int red_esplit(Edge* e, Vertex* v, Edge** newe, Vertex** newv);
void red_lmove(Loop* l, Face* f);
void red_smove(Shell* s, Region* r);
// Puts a new vertex-use into a vertex's use ring so that the uses of one
// edge (or loop) stand together.
void link_vu(Vertexuse* newvu, Vertex* v_parent, Desc_type vu_type, Edge* e_parent,
             Loop* l_parent);
// Inserts the edge-uses of a new edge into loop-use lu and its mate at v,
// next to edge e (terminal error NO_WING_EU_VU when no use fits).
void link_wing(Vertex* v, Edge* e, Direction dir, Loopuse* lu, Edgeuse* eu1, Edgeuse* eu2,
               Edgeuse* eu3, Edgeuse* eu4, int m_ev);

// ---------------------------------------------------------------------------
// Kill primitives. A refusal leaves the model exactly as it was.

int red_k_f(Face* f, Orient orient);
int red_k_e(Edge* e, Vertex* v, Face* f_surv, Loop** newl, Shell** news);
// When an edge goes and a loop splits or two loops join, the uses of the
// shorter side are renamed; when those are the side that keeps its loop,
// two loop-use records trade places (ids and all), which no model or file
// shows. Off, the uses of the new or absorbed loop are always renamed (the
// plain way, whatever it costs), and red_k_e_exchanges counts the trades.
extern bool red_k_e_rename_shorter;
long red_k_e_exchanges();
int red_k_v(Vertex* v, Face** f_surv);
int red_esqueeze(Edge* e, Vertex* v, Vertex** v_surv);

// ---------------------------------------------------------------------------
// Queries: direct relations

void red_g_ve(Edge* e, Vertex** v1, Vertex** v2);
void red_g_vue(Edge* e, Vertexuse** vu1, Vertexuse** vu2);
void red_g_sf(Face* f, Shell** s1, Shell** s2);
void red_g_rf(Face* f, Region** r1, Region** r2);
void red_g_fmanife(Edge* e, Orient orient, Vertex* tail_v, Face** right_f, Face** left_f,
                   Loop** right_l, Loop** left_l);
void red_g_fefirst(Edge* e, Vertex* tail_v, Face** f_first);

// The edge of every edge-use round the loop-uses of the face-uses of a
// region's face shells, in that walk's order (an edge once per use).
std::vector<Edge*> red_region_loop_edges(Region* r);

// Iterators whose out-parameter is also the cursor
void red_g_vuv(Vertex* v, Query_type q, Vertexuse** vu_t);
void red_g_lufu(Faceuse* fu, Query_type q, Loopuse** lu_t);
void red_g_eulu(Loopuse* lu, Query_type q, Edgeuse** eu_t);
void red_g_eul(Loop* l, Query_type q, Edgeuse** eu_t);
void red_g_sr(Region* r, Query_type q, Shell** s);
void red_g_fus(Shell* s, Query_type q, Faceuse** fu_t);
void red_g_eus(Shell* s, Query_type q, Edgeuse** eu_t);
void red_g_eue(Edge* e, Query_type q, Edgeuse** eu_t);
void red_g_radial_eue(Edge* e, Query_type q, Edgeuse** eu_t);

// Iterators with one cursor per query level
void red_g_fe(Edge* e, Vertex* tail_v, Query_type q, Face** f, Loop** l);
void red_g_lf(Face* f, Query_type q, Loop** l);
void red_g_vul(Loop* l, Query_type q, Vertexuse** vu_t);
void red_g_vulu(Loopuse* lu, Query_type q, Vertexuse** vu_t);
void red_g_vl(Loop* l, Query_type q, Vertex** v);
void red_g_vlu(Loopuse* lu, Query_type q, Vertex** v);
void red_g_el(Loop* l, Query_type q, Edge** e);
void red_g_fs(Shell* s, Query_type q, Face** f);
void red_g_ev(Vertex* v, Query_type q, Edge** e);
void red_g_fv(Vertex* v, Query_type q, Face** f);
void red_g_sv(Vertex* v, Query_type q, Shell** s);
void red_g_rv_new(Vertex* v, Query_type q, Region** r);

// Counts
void red_g_nvuv(Vertex* v, int* n);
void red_g_nlufu(Faceuse* fu, int* n);
void red_g_neulu(Loopuse* lu, int* n);
void red_g_neul(Loop* l, int* n);
void red_g_nsr(Region* r, int* n);
void red_g_nfus(Shell* s, int* n);
void red_g_neus(Shell* s, int* n);
void red_g_neue(Edge* e, int* n);
void red_g_nradial_eue(Edge* e, int* n);
void red_g_nfe(Edge* e, int* n);
void red_g_nfe_unique(Edge* e, int* n);
void red_g_nlf(Face* f, int* n);
void red_g_nvul(Loop* l, int* n);
void red_g_nvulu(Loopuse* lu, int* n);
void red_g_nvl(Loop* l, int* n);
void red_g_nvlu(Loopuse* lu, int* n);
void red_g_nel(Loop* l, int* n);
void red_g_nef(Face* f, int* n);
void red_g_nvf(Face* f, int* n);
void red_g_nfs(Shell* s, int* n);
void red_g_nev(Vertex* v, int* n);
void red_g_nfv(Vertex* v, int* n);
void red_g_nsv(Vertex* v, int* n);
void red_g_nrv_new(Vertex* v, int* n);
void red_g_nre(Edge* e, int* n);

// Lists: at most the given capacity of entries, in order of discovery
void red_g_felist(Edge* e, Vertex* tail_v, Face** f_list, Loop** l_list, int nf);
void red_g_f_on_e(Edge* e, Face** f_list, int nf);
void red_g_eflist(Face* f, Edge** e_list, int n);
void red_g_vflist(Face* f, Vertex** v_list, int n);
// Every vertex of the face (red_g_nvf of them, as red_g_vflist lists them)
// into *out, emptied first; its room is reused, so a caller walking many
// faces allocates only while the largest face grows it.
void red_g_vfvec(Face* f, std::vector<Vertex*>* out);
// The vertices of each of n faces, as red_g_vfvec lists them: those of
// faces[i] are (*verts)[(*first)[i]] and the (*count)[i] - 1 after it. The
// faces are walked several at a time, their loads overlapping, so that a
// model larger than the caches costs little more per face than a small one.
void red_g_vfvecs(Face* const* faces, int n, std::vector<Vertex*>* verts, std::vector<int>* first,
                  std::vector<int>* count);
void red_g_evlist(Vertex* v, Edge** e_list, int ne);
void red_g_fvlist(Vertex* v, Face** f_list, int n);
void red_g_svlist(Vertex* v, Shell** s_list, int n);
void red_g_rvlist(Vertex* v, Region** r_list, int n);
void red_g_relist(Edge* e, Region** r_list, int n);

// ---------------------------------------------------------------------------
// Inquiries

int red_i_vr(Vertex* v, Region* r, Vertexuse** vu, Edgeuse** eu, Loopuse** lu, Faceuse** fu,
             Shell** s);
int red_i_vus(Vertexuse* vu, Shell* s);
int red_i_vf(Vertex* v, Face* f, Vertexuse** vu, Edgeuse** eu, Loopuse** lu, Faceuse** fu);
int red_i_vl(Vertex* v, Loop* l);
int red_i_er(Edge* e, Region* r, Edgeuse** eu, Loopuse** lu, Faceuse** fu, Shell** s);
int red_i_ef(Edge* e, Face* f, Edgeuse** eu, Loopuse** lu, Faceuse** fu);
int red_i_fr(Face* f, Region* r, Faceuse** fu, Shell** s);
int red_i_eufu(Vertex* vt, Edge* e, Face* f, Orient f_orient, Orient e_orient, Edgeuse** eu,
               Loopuse** lu, Faceuse** fu);
int red_i_cmnface(Vertex* v0, Vertex* v1, Face* f, Loop** l);
// 1 with *vu the first use of v (in its use ring) that lies in a loop of f;
// 0 for a lone vertex (*vu untouched) or a vertex without a use on f.
int red_chk_vuonface(Vertex* v, Face* f, Vertexuse** vu);
int red_i_el(int n, Edge** e_list, Face** f_list, Orient* f_orients, Orient* e_orients,
             Vertex** v_first, Shell** s);
int red_i_manifechain(int n, Edge** e_list, Vertex* v_begin, Vertex* v_end, Vertex** v_list,
                      Orient f_orient, Shell** s_first, Shell** s_other);
int red_i_closed_manifechain(int* loop_state, int n, Edge** e_list, Vertex* v_begin,
                             Vertex* v_end, Vertex** v_list, Orient f_orient, Shell** s_first,
                             Shell** s_other);
int red_i_face_exists(int num_edges, Edge** edges, Face** f);
int red_setfirst_vl(Vertex* v, Loop* l);
int red_get_vposl(Vertex* v, Loop* l, int* pos);
void red_chg_edgedir(Edge* e);
int red_i_homogface(Face* f, Vertex** v);
int red_i_homogvert(Vertex* v, Edge** e0, Edge** e1);
int red_i_manife(Edge* e, Face** f0, Face** f1);
int red_i_manifvert(Vertex* v);
int red_i_v2bdry_nm(Vertex* v);
int red_i_manifsector(Edge* e1, Edge* e2, Face* f1, Orient surf_side, Vertex** common_vt,
                      int* num_faces, Edgeuse** eu1);
// 1 when no face next to f (across an edge of its edge loops), other than
// f's crack mate, lies on f's surface (shares its geometry descriptor);
// otherwise 0 with e the edge leading to the first such face. A face
// without a descriptor shares no surface.
int red_i_surfface(Face* f, Edge** e);

// ---------------------------------------------------------------------------
// Shell traversal (marks are negated ids; all ids are positive again after
// each call, except after red_i_enclose answering 1, whose marks the two
// red_fill_shell_fu calls that follow consume)

void red_traverse_fu_shell(Faceuse* fu, Shell* s, int mark_flag, int pflag);
void red_fill_shell_fu(Faceuse* fu, Shell* s);
int red_i_enclose(Face* newf, Shell* s, int pflag);
void red_traverse_v_shell(Vertex* v, Shell* s, Shell* plac_s, int mark);
int red_i_sameshell(Vertex* v1, Vertex* v2, Shell* s);
int red_fill_shell_eufu(Vertex* v, Shell* s, Shell* plac_s);

// Crack sides of faces and edges for the traversal trace and the crack
// tests (1 or 2 for the two sides of a crack, 0 otherwise); installed by the
// attribute schema, until then every entity answers 0.
typedef int (*Red_crack_side_fn)(void* descriptor);
extern Red_crack_side_fn red_face_crack_side;
extern Red_crack_side_fn red_edge_crack_side;
// Whether an edge is part of a crack (fracture code not zero); until
// installed no edge is.
extern Red_crack_side_fn red_edge_is_crack;
// The crack mate of a face (the coincident face on the other crack side);
// installed by the attribute schema, until then no face has one.
typedef Face* (*Red_face_mate_fn)(Face* f);
extern Red_face_mate_fn red_face_crack_mate;
