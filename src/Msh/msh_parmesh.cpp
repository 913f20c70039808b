// Unstructured meshing of one SRG face in the parameter space of its
// geometry: the boundary loops of the face's mesh-level face, crack-front
// templates, one smoothing pass and the elements stored as mesh faces.
#include <cstdio>
#include <vector>

#include "Geo/geo2d.h"
#include "Msh/msh2d.h"
#include "Msh/msh_surf.h"
#include "Odcp/odc.h"
#include "Red/red_chk.h"
#include "Red/red_delmanif.h"
#include "Red/red_geom.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"
#include "Uik/uikglobal.h"

namespace {

// Vertex-uses of the last loop MakeLoopStartAtCorner looked at.
std::vector<Vertexuse*> g_loop_start_list;

Face* sdv_of(Face* f_srg) { return sas_p<Face>(sas_srg_face(GET_S_V_PTR, sas_w(f_srg->a_ptr))); }
Face* mesh_face_of(Face* fs) { return sas_p<Face>(sas_sdv_face(GET_V_M_PTR, sas_w(fs->a_ptr))); }
bool sdv_meshed(Face* fs) { return sas_sdv_face(TST_MESH_FLAG, sas_w(fs->a_ptr)) != 0; }

// Whether the mesh vertex stands for the tip of a shell crack that lies on
// one face only.
bool shell_crack_tip(Vertex* v) {
  sasTopEntity top{};
  top.type = REGION;
  top.top.v = nullptr;
  sas_GetMshVtParentEntity(v, 0, &top);
  if (top.type != VERTEX || top.top.v == nullptr) return false;
  Vertex* g = top.top.v;
  if (sas_GetDCvt(g) != vMixedBdry) return false;
  OdcObject crk = 0;
  if (!sas_GetCrkGeoVt(g, &crk) || crk == 0) return false;
  if (static_cast<int>(OdcSendMsg(crk, "typeOf")) != 0) return false;
  int nf = 0;
  red_g_nfv(g, &nf);
  return nf == 1;
}

// The loop's first edge has two of its edge-uses in the loop's face-use
// (an edge dangling inside the face, walked along both of its sides).
}  // namespace

bool msh_dangling_first_edge(Loop* l) {
  Loopuse* lu = l->llu_ptr;
  if (lu == nullptr || lu->downptr != EDGEUSE || lu->dwn.lueu_ptr == nullptr) return false;
  Edge* e = lu->dwn.lueu_ptr->eue_ptr;
  Faceuse* fu = lu->lufu_ptr;
  int uses = 0;
  Loopuse* first = fu != nullptr ? fu->fulu_ptr : lu;
  for (Loopuse* x = first; x != nullptr;) {
    if (x->downptr == EDGEUSE && x->dwn.lueu_ptr != nullptr) {
      Edgeuse* f0 = x->dwn.lueu_ptr;
      for (Edgeuse* eu = f0; eu != nullptr;) {
        if (eu->eue_ptr == e) ++uses;
        eu = eu->fwd.lueu_cw;
        if (eu == f0) break;
      }
    }
    if (fu == nullptr) break;
    x = x->fulu_next;
    if (x == first) break;
  }
  return uses >= 2;
}

void MakeLoopStartAtCorner(Loop* l, double tol) {
  g_loop_start_list = msh_loop_vertexuses(l);
  const std::vector<Vertexuse*>& vus = g_loop_start_list;
  if (vus.empty()) return;
  for (Vertexuse* vu : vus) {
    if (shell_crack_tip(vu->vuv_ptr)) {
      red_setfirst_vl(vu->vuv_ptr, l);
      return;
    }
  }
  const size_t n = vus.size();
  Vertexuse* prev = vus[n - 1];
  for (size_t i = 0; i < n; ++i) {
    Vertexuse* cur = vus[i];
    Vertexuse* next = vus[(i + 1) % n];
    g2dPt pts[3];
    red_vu_uv(prev, &pts[0].x, &pts[0].y);
    red_vu_uv(cur, &pts[1].x, &pts[1].y);
    red_vu_uv(next, &pts[2].x, &pts[2].y);
    float ang = 0.0f;
    g2dIncAngle(pts, &ang);
    if (ang >= 90.0 - tol && ang <= 90.0 + tol) {
      red_setfirst_vl(cur->vuv_ptr, l);
      return;
    }
    prev = cur;
  }
}

// ---------------------------------------------------------------------------
// Shared by the parameter-space and planar drivers

// Smooths the mesher's movable nodes once, in index order, through the
// face: each moves to the mean of the 3D points of its distinct element
// neighbours, mapped back to the face. A node whose mean cannot be mapped
// keeps its place (the message names the caller).
void msh_smooth_nodes(mshMesh* mesh, const char* who) {
  const int nn = mesh->num_nodes;
  std::vector<std::vector<int>> nbr(static_cast<size_t>(nn > 0 ? nn : 0));
  for (int e = 0; e < mesh->num_elems; ++e) {
    const mshElemConn& c = mesh->elemconn[e];
    for (int i = 0; i < c.num_nodes; ++i) {
      const int a = c.nodenum[i];
      if (a < 0 || a >= nn) continue;
      for (int j = 0; j < c.num_nodes; ++j) {
        const int b = c.nodenum[j];
        if (b == a || b < 0 || b >= nn) continue;
        std::vector<int>& na = nbr[static_cast<size_t>(a)];
        bool seen = false;
        for (int x : na) seen = seen || x == b;
        if (!seen) na.push_back(b);
      }
    }
  }
  for (int k = 0; k < nn; ++k) {
    mshPt& p = mesh->nodal_coord[k];
    const std::vector<int>& na = nbr[static_cast<size_t>(k)];
    if (p.m_type_msh != 0 || na.empty()) continue;
    double sx = 0.0, sy = 0.0, sz = 0.0;
    for (int b : na) {
      mshPt& q = mesh->nodal_coord[b];
      float x = 0.0f, y = 0.0f, z = 0.0f;
      msh_map_to_3D(&q.u, &q.v, &x, &y, &z);
      sx += x;
      sy += y;
      sz += z;
    }
    const double m = static_cast<double>(na.size());
    float x = static_cast<float>(sx / m), y = static_cast<float>(sy / m),
          z = static_cast<float>(sz / m);
    float u = p.u, v = p.v;
    if (msh_map_to_UV(&x, &y, &z, &u, &v)) {
      p.u = u;
      p.v = v;
    } else {
      std::printf("%s: failed to map xyx to uv space\n", who);
    }
  }
}

// Stores the mesher's elements in f_sdv, nodes in reverse order, each
// node's vertex kept for the elements after it. 1 when all were stored.
int msh_store_elements(mshMesh* mesh) {
  std::vector<Vertex*> made(static_cast<size_t>(mesh->num_nodes > 0 ? mesh->num_nodes : 0));
  for (int k = 0; k < mesh->num_nodes; ++k)
    made[static_cast<size_t>(k)] = mesh->nodal_coord[k].vt;
  std::vector<float> uv;
  std::vector<Vertex*> vts;
  for (int e = 0; e < mesh->num_elems; ++e) {
    const mshElemConn& c = mesh->elemconn[e];
    int n = c.num_nodes;
    uv.assign(static_cast<size_t>(2 * n), 0.0f);
    vts.assign(static_cast<size_t>(n), nullptr);
    for (int i = 0; i < n; ++i) {
      const int k = c.nodenum[n - 1 - i];
      const mshPt& p = mesh->nodal_coord[k];
      uv[static_cast<size_t>(2 * i)] = p.u;
      uv[static_cast<size_t>(2 * i + 1)] = p.v;
      vts[static_cast<size_t>(i)] = made[static_cast<size_t>(k)];
    }
    if (msh_put_elem2d(&n, uv.data(), vts.data()) != 1) return 0;
    for (int i = 0; i < n; ++i) {
      const int k = c.nodenum[n - 1 - i];
      if (made[static_cast<size_t>(k)] == nullptr) made[static_cast<size_t>(k)] = vts[static_cast<size_t>(i)];
    }
  }
  return 1;
}

// Removes what a failed storing left in f_sdv, and its meshed flag.
void msh_drop_partial_mesh() {
  redPushModel();
  red_setmodel(SDV_MODEL);
  if (sdv_meshed(f_sdv)) red_d_mesharea(f_sdv);
  sas_sdv_face(CLR_MESH_FLAG, sas_w(f_sdv->a_ptr));
  redPopModel();
}

// The mesh face of f_sdv after templates were laid: when the templates
// split it, the mesh-level face with the original loop count.
Face* msh_face_after_templates(Face* m, int loops_before) {
  int nl = 0;
  red_g_nlf(m, &nl);
  if (nl == loops_before) return m;
  red_setmodel(MSH_MODEL);
  Model* md = nullptr;
  red_getcurrmodel(&md);
  Face* first = md != nullptr ? md->mf_ptr : nullptr;
  for (Face* f = first; f != nullptr;) {
    int k = 0;
    red_g_nlf(f, &k);
    if (k == loops_before) return f;
    f = f->f_next;
    if (f == first) break;
  }
  return m;
}

Face* msh_prepare_face(Face* face, int tmpl_flag, int quad_flag, int layers,
                       std::vector<Vertex*>* tmpl_vts) {
  red_setmodel(SRG_MODEL);
  f_sdv = sdv_of(face);
  if (f_sdv == nullptr) return nullptr;
  red_setmodel(SDV_MODEL);
  if (sdv_meshed(f_sdv)) red_d_mesharea(f_sdv);
  red_setmodel(SDV_MODEL);
  Face* m = mesh_face_of(f_sdv);
  if (m == nullptr) return nullptr;
  int loops0 = 0;
  red_g_nlf(m, &loops0);
  tmpl_vts->clear();
  if (tmpl_flag) {
    int found = 0, fronts = 0;
    CheckTemplates(m, &found, &fronts);
    if (fronts != 0) {
      tmpl_vts->assign(static_cast<size_t>(31 * fronts), nullptr);
      int count = 0;
      if (!AddTemplates(m, quad_flag, layers, fronts, tmpl_vts->data(), &count)) return nullptr;
      tmpl_vts->resize(static_cast<size_t>(count));
      red_setmodel(SDV_MODEL);
      m = msh_face_after_templates(m, loops0);
    }
  }
  return m;
}

int msh_srg_ArbitraryRegion(Map_pnt* rec, int tmpl_flag, int quad_flag, int layers, int,
                            int user_only, int num_pts, mshPt* pts) {
  c_tol = 0.01f * rec->c_tol;
  mu_tol = 0.01f * rec->mu_tol;
  mv_tol = 0.01f * rec->mv_tol;
  // Every refusal before the generation releases what the caller's
  // msh_Init made.
  auto give_up = []() {
    msh_FreeBdryPts();
    return 0;
  };
  red_setmodel(SRG_MODEL);
  Face* face = rec->face;
  if (rec->f_type != 2) {
    face = nullptr;
    if (!red_chk_face(rec, &face) || face == nullptr) return give_up();
  }
  if (face == nullptr) return give_up();
  msh_clear_volume(face);
  surfc = face;
  surfc_level = 2;
  std::vector<Vertex*> tmpl_vts;
  Face* m = msh_prepare_face(face, tmpl_flag, quad_flag, layers, &tmpl_vts);
  if (m == nullptr) return give_up();
  auto in_template = [&](Vertex* v) {
    for (Vertex* t : tmpl_vts)
      if (t == v) return true;
    return false;
  };

  red_setmodel(MSH_MODEL);
  // Lone vertices become fixed points inside the region once every
  // boundary point is in (the mesher takes no boundary point after them).
  std::vector<mshPt> lone;
  int key = 0;
  for (Loop* l : msh_face_loops_from_cw(m)) {
    Loopuse* lu = l->llu_ptr;
    if (lu != nullptr && lu->downptr == VERTEXUSE) {
      Vertexuse* vu = lu->dwn.luvu_ptr;
      mshPt p{};
      red_vu_uv(vu, &p.u, &p.v);
      p.vt = vu->vuv_ptr;
      p.m_type_msh = in_template(vu->vuv_ptr) ? 2 : 1;
      lone.push_back(p);
      continue;
    }
    if (msh_dangling_first_edge(l)) {
      uikglobal.gbl_message(0, "Dangling edge on face; cannot mesh this face");
      return give_up();
    }
    MakeLoopStartAtCorner(l, 20.0);
    const int first = key;
    for (Vertexuse* vu : msh_loop_vertexuses(l)) {
      mshPt p{};
      red_vu_uv(vu, &p.u, &p.v);
      p.vt = vu->vuv_ptr;
      p.m_type_msh = in_template(vu->vuv_ptr) ? 2 : 1;
      msh_AddBdryPt(&p);
      if (key > first) msh_AddEdge(key - 1, key, mshFalse);
      ++key;
    }
    if (key > first) msh_AddEdge(key - 1, first, mshFalse);
  }
  for (const mshPt& p : lone) msh_AddInteriorBdryPt(&p);

  mshMesh mesh{};
  msh_AddInteriorPts(user_only ? mshTrue : mshFalse, pts, num_pts);
  if (!msh_CreateMesh(&mesh)) return 0;
  msh_smooth_nodes(&mesh, "msh_srg_ArbitraryRegion");
  const int stored = msh_store_elements(&mesh);
  msh_Free(&mesh);
  if (!stored) {
    msh_drop_partial_mesh();
    return 0;
  }
  red_setmodel(SRG_MODEL);
  sas_srg_face(SET_MESH_CLASS, sas_w(face->a_ptr), 5);
  red_setmodel(SDV_MODEL);
  sas_sdv_face(SET_MESH_FLAG, sas_w(f_sdv->a_ptr));
  return 1;
}
