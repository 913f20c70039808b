// IGES to model conversion: the entity callbacks, the holders built after
// the parse, the assembly steps and the driver.
#include "qem/Iges/igestoqem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Utl/hash.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "qem/Gobj/bzapatch.h"
#include "qem/Gobj/line.h"
#include "qem/Gobj/point.h"
#include "qem/Gobj/qemobject.h"
#include "qem/Gobj/qemwarn.h"
#include "qem/Gobj/splcrv.h"
#include "qem/Gobj/splpatch.h"
#include "qem/Iges/igeseval.h"
#include "qem/Iges/igesholder.h"
#include "qem/Iges/igesparse.h"

int mat_group = 1;
void (*iges_output_hook)(OdcObject output_geom, OdcObject scratch) = nullptr;

namespace {

// ---- conversion state ----

// A topological or compound entity kept until the whole file is read.
struct Pending {
  int type = 0;
  int de = 0;
  int mat = 0;
  int a = 0, b = 0, c = 0, d = 0, e = 0;
  std::vector<int> p, q, r, s, t;
  std::vector<double> x, y, z;
  double start = 0, finish = 0;
  double rm[9] = {};
  double tv[3] = {};
};

OdcObject iges_qemobj = 0;
OdcObject iges_top = 0;
HashTable hash_tbl = nullptr;
std::string source = "IGES file";
std::vector<Pending> pending;
std::vector<OdcObject> made;     // objects that may belong to no model
std::vector<OdcObject> holders;  // every holder of the import
std::unordered_set<int> param_only;
// Scratch curves the composite-curve step already gave the output model.
std::unordered_set<OdcObject> shared;
// References seen by the silent first pass.
std::vector<int> param_refs, model_refs;
std::unordered_map<int, std::vector<int>> comp_members;
// The directory index of every holder; the faces the holder steps tried
// and the faces they made (a face found as a duplicate counts as made).
std::unordered_map<OdcObject, int> holder_de;
// The kept entity each holder was built from.
std::unordered_map<OdcObject, size_t> holder_pending;
// The entity type of every directory entry of the file.
std::vector<int> de_types;
// Surfaces of revolution refused (their curve is no line).
std::unordered_set<int> refused_rev;
// The faces a solid's shells reached.
std::unordered_set<OdcObject> faces_seen;
// Points of a face's loop closer than this are one point.
double point_tol = 1e-6;
int faces_tried = 0, faces_made = 0;

OdcObject Obj(OdcReturnVal v) { return static_cast<OdcObject>(v); }

// The object of a directory index, nil when the entity made none.
OdcObject Lookup(int de) {
  if (!hash_tbl || de < 0) return 0;
  const int v = HashRetrieve(hash_tbl, de);
  return v <= 0 ? 0 : static_cast<OdcObject>(v);
}

void Enter(int de, OdcObject obj) {
  if (hash_tbl && de >= 0 && obj) HashAssign(hash_tbl, de, static_cast<int>(obj));
}

std::string Name(OdcObject model, const char* sel) {
  const char* n = model ? OdcPtrResult<const char>(OdcSendMsg(model, sel)) : nullptr;
  return n ? n : "";
}

GeoPoint Pt(double x, double y, double z) {
  return GeoPoint{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// Offers a point to a model; a refused one is released.
void OfferPoint(OdcObject model, const GeoPoint& p) {
  const std::string name = Name(model, "uniquePointName");
  OdcObject pt = Obj(OdcSendFactoryMsg(PointClass, "new", OdcPtrArg(&p), OdcPtrArg(name.c_str())));
  if (!pt) return;
  if (!OdcSendMsg(model, "addUniquePoint", pt)) OdcSendMsg(pt, "free");
}

// Offers a curve to the scratch model and enters it, accepted or not.
void OfferCurve(int de, OdcObject curve) {
  if (!curve) return;
  made.push_back(curve);
  OdcSendMsg(iges_qemobj, "addCurve", curve);
  Enter(de, curve);
}

bool scanned = false;
void FindParamOnly();

// Whether an entity is a curve of parameter space only; the references are
// gathered by the reader's first pass, which ends before any handler runs.
bool ParamOnly(int de) {
  if (scanned) {
    FindParamOnly();
    scanned = false;
  }
  return param_only.count(de) != 0;
}

// ---- geometry callbacks ----

void qem_circ_arc_handler(int, void*, void* data) {
  auto* r = static_cast<IgesCircArcDataRec*>(data);
  if (ParamOnly(r->directory_entry)) return;
  GeoPoint c = Pt(r->t1[0], r->t1[1], r->t1[2]);
  GeoPoint s = Pt(r->t2[0], r->t2[1], r->t2[2]);
  GeoPoint e = Pt(r->t3[0], r->t3[1], r->t3[2]);
  const std::string name = Name(iges_qemobj, "uniqueCurveName");
  OdcObject arc = 0;
  switch (r->flag) {
    case 0:
      arc = Obj(OdcSendFactoryMsg(ArcCrvClass, "new", OdcPtrArg(&s), OdcPtrArg(&e), OdcPtrArg(&c),
                                  OdcPtrArg(name.c_str())));
      break;
    case 1:
      arc = Obj(OdcSendFactoryMsg(ArcCrvClass, "newBigArc", OdcPtrArg(&s), OdcPtrArg(&e),
                                  OdcPtrArg(&c), OdcPtrArg(name.c_str())));
      break;
    case 2:
      arc = Obj(OdcSendFactoryMsg(ArcCrvClass, "newClosed", OdcPtrArg(&s), OdcPtrArg(&e),
                                  OdcPtrArg(&c), OdcPtrArg(name.c_str())));
      break;
    case 180: {
      // A half circle: the third point lies a quarter turn on, the end is
      // opposite the start.
      GeoPoint end = Pt(2.0 * r->t1[0] - r->t2[0], 2.0 * r->t1[1] - r->t2[1],
                        2.0 * r->t1[2] - r->t2[2]);
      arc = Obj(OdcSendFactoryMsg(ArcCrvClass, "new180Arc", OdcPtrArg(&s), OdcPtrArg(&end),
                                  OdcPtrArg(&c), OdcPtrArg(&e), OdcPtrArg(name.c_str())));
      break;
    }
    default: break;
  }
  OfferCurve(r->directory_entry, arc);
}

void qem_plane_handler(int, void*, void* data) {
  if (static_cast<IgesPlaneDataRec*>(data)->form == 1) utl_echo("Ignored bounded plane\n");
}

void qem_line_handler(int, void*, void* data) {
  auto* r = static_cast<IgesLineDataRec*>(data);
  if (ParamOnly(r->directory_entry)) return;
  GeoPoint a = Pt(r->p1[0], r->p1[1], r->p1[2]), b = Pt(r->p2[0], r->p2[1], r->p2[2]);
  const std::string name = Name(iges_qemobj, "uniqueCurveName");
  OfferCurve(r->directory_entry, Obj(OdcSendFactoryMsg(LineClass, "new", OdcPtrArg(&a),
                                                       OdcPtrArg(&b), OdcPtrArg(name.c_str()))));
}

void qem_param_spl_crv_handler(int, void*, void* data) {
  auto* r = static_cast<IgesParamSplCrvDataRec*>(data);
  if (ParamOnly(r->directory_entry)) return;
  for (int i = 0; i < r->n; ++i) {
    GeoPoint pts[5];
    for (int k = 0; k <= 4; ++k) {
      double x, y, z;
      IgesParamSplCrvEval(r, r->t[i] + k * (r->t[i + 1] - r->t[i]) / 4, &x, &y, &z);
      pts[k] = Pt(x, y, z);
    }
    const std::string name = Name(iges_qemobj, "uniqueCurveName");
    OdcObject crv =
        Obj(OdcSendFactoryMsg(SplCrvClass, "new", 5, OdcPtrArg(pts), OdcPtrArg(name.c_str())));
    if (!crv) continue;
    if (!OdcSendMsg(iges_qemobj, "addCurve", crv)) {
      OdcSendMsg(crv, "free");
      continue;
    }
    OdcSendMsg(crv, "uniformParam");
    Enter(r->directory_entry, crv);
  }
}

// A new patch of the scratch model, or its duplicate; entered either way.
void OfferPatch(int de, OdcObject patch) {
  if (!patch) return;
  OdcObject dup = 0;
  if (OdcSendMsg(iges_qemobj, "duplicatePatch", patch, OdcPtrArg(&dup)) && dup) {
    OdcSendMsg(patch, "free");
    Enter(de, dup);
    return;
  }
  OdcSendMsg(iges_qemobj, "addSurface", patch);
  Enter(de, patch);
}

void qem_param_spl_surf_handler(int, void*, void* data) {
  auto* r = static_cast<IgesParamSplSurfDataRec*>(data);
  GeoPoint grid[25];
  for (int i = 0; i < r->m; ++i) {
    for (int j = 0; j < r->n; ++j) {
      for (int k = 0; k <= 4; ++k) {
        const double u = r->tu[i] + k * (r->tu[i + 1] - r->tu[i]) / 4;
        for (int l = 0; l <= 4; ++l) {
          const double v = r->tv[j] + l * (r->tv[j + 1] - r->tv[j]) / 4;
          double x, y, z;
          IgesParamSplSurfEval(r, u, v, &x, &y, &z);
          grid[5 * k + l] = Pt(x, y, z);
        }
      }
      const std::string name = Name(iges_qemobj, "uniqueSurfaceName");
      OfferPatch(r->directory_entry,
                 Obj(OdcSendFactoryMsg(SplPatchClass, "new", 5, 5, OdcPtrArg(grid),
                                       OdcPtrArg(name.c_str()))));
    }
  }
}

void qem_point_handler(int, void*, void* data) {
  auto* r = static_cast<IgesPointDataRec*>(data);
  GeoPoint p = Pt(r->x, r->y, r->z);
  const std::string name = Name(iges_qemobj, "uniquePointName");
  OdcObject pt = Obj(OdcSendFactoryMsg(PointClass, "new", OdcPtrArg(&p), OdcPtrArg(name.c_str())));
  if (!pt) return;
  if (OdcSendMsg(iges_qemobj, "addUniquePoint", pt))
    Enter(r->directory_entry, pt);
  else
    OdcSendMsg(pt, "free");
}

void qem_b_spl_crv_handler(int, void*, void* data) {
  auto* r = static_cast<IgesBSplCrvDataRec*>(data);
  if (ParamOnly(r->directory_entry) || r->k < 1) return;
  auto E = [r](double u) {
    double x, y, z;
    IgesBSplCrvEval(r, u, &x, &y, &z);
    return std::vector<double>{x, y, z};
  };
  auto P = [](const std::vector<double>& v) { return Pt(v[0], v[1], v[2]); };
  const std::string name = Name(iges_qemobj, "uniqueCurveName");
  const double v0 = r->v_0, v1 = r->v_1;
  OdcObject crv = 0;
  if (r->m == 1 || r->form == 1) {
    GeoPoint a = P(E(v0)), b = P(E(v1));
    OfferPoint(iges_qemobj, a);
    OfferPoint(iges_qemobj, b);
    crv = Obj(OdcSendFactoryMsg(LineClass, "new", OdcPtrArg(&a), OdcPtrArg(&b),
                                OdcPtrArg(name.c_str())));
  } else if (r->form == 2) {
    std::vector<double> p0, p1, p2;
    if (r->closed_flag) {
      p0 = E(v0);
      p1 = E((3 * v0 + v1) / 4);
      p2 = E((v0 + v1) / 2);
    } else {
      p0 = E(v0);
      p2 = E(v1);
      p1 = E((v0 + v1) / 2);
    }
    // The circumcentre of the three points.
    auto dot3 = [](const std::vector<double>& a, const std::vector<double>& b,
                   const std::vector<double>& o) {
      return (a[0] - o[0]) * (b[0] - o[0]) + (a[1] - o[1]) * (b[1] - o[1]) +
             (a[2] - o[2]) * (b[2] - o[2]);
    };
    const double d0 = dot3(p2, p1, p0), d1 = dot3(p2, p0, p1), d2 = dot3(p0, p1, p2);
    const double c0 = d1 * d2, c1 = d2 * d0, c2 = d0 * d1, cs = 2 * (c0 + c1 + c2);
    std::vector<double> cc(3);
    for (int i = 0; i < 3; ++i)
      cc[i] = cs != 0 ? ((c1 + c2) * p0[i] + (c2 + c0) * p1[i] + (c0 + c1) * p2[i]) / cs : p0[i];
    GeoPoint A = P(p0), M = P(p1), B = P(p2), C = P(cc);
    if (r->closed_flag) {
      OfferPoint(iges_qemobj, A);
      OfferPoint(iges_qemobj, C);
      crv = Obj(OdcSendFactoryMsg(ArcCrvClass, "newClosed", OdcPtrArg(&A), OdcPtrArg(&M),
                                  OdcPtrArg(&C), OdcPtrArg(name.c_str())));
    } else {
      OfferPoint(iges_qemobj, A);
      OfferPoint(iges_qemobj, B);
      OfferPoint(iges_qemobj, C);
      crv = Obj(OdcSendFactoryMsg(ArcCrvClass, "new", OdcPtrArg(&A), OdcPtrArg(&B), OdcPtrArg(&C),
                                  OdcPtrArg(name.c_str())));
      if (!crv) {
        utl_echo("Arc not created: 180 degree arc?\n");
        crv = Obj(OdcSendFactoryMsg(ArcCrvClass, "new180Arc", OdcPtrArg(&A), OdcPtrArg(&B),
                                    OdcPtrArg(&C), OdcPtrArg(&M), OdcPtrArg(name.c_str())));
      }
      if (!crv) {
        utl_echo("Straight line created instead!\n");
        crv = Obj(OdcSendFactoryMsg(LineClass, "new", OdcPtrArg(&A), OdcPtrArg(&B),
                                    OdcPtrArg(name.c_str())));
      }
    }
  } else {
    const int n = 3 * r->k + 1;
    std::vector<GeoPoint> pts(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) pts[i] = P(E(v0 + i * (v1 - v0) / (3.0 * r->k)));
    OfferPoint(iges_qemobj, pts.front());
    OfferPoint(iges_qemobj, pts.back());
    crv = Obj(OdcSendFactoryMsg(SplCrvClass, "new", n, OdcPtrArg(pts.data()),
                                OdcPtrArg(name.c_str())));
    if (crv) OdcSendMsg(crv, "uniformParam");
  }
  OfferCurve(r->directory_entry, crv);
}

void qem_b_spl_surf_handler(int, void*, void* data) {
  auto* r = static_cast<IgesBSplSurfDataRec*>(data);
  if (r->k1 < 1 || r->k2 < 1) return;
  std::vector<GeoPoint> grid(static_cast<size_t>(r->k1 + 1) * static_cast<size_t>(r->k2 + 1));
  size_t at = 0;
  for (int i = 0; i <= r->k1; ++i) {
    const double u = r->u_0 + i * (r->u_1 - r->u_0) / r->k1;
    for (int j = 0; j <= r->k2; ++j) {
      const double v = r->v_0 + j * (r->v_1 - r->v_0) / r->k2;
      double x, y, z;
      IgesBSplSurfEval(r, u, v, &x, &y, &z);
      grid[at++] = Pt(x, y, z);
    }
  }
  const std::string name = Name(iges_qemobj, "uniqueSurfaceName");
  OfferPatch(r->directory_entry,
             Obj(OdcSendFactoryMsg(SplPatchClass, "new", r->k2 + 1, r->k1 + 1,
                                   OdcPtrArg(grid.data()), OdcPtrArg(name.c_str()))));
}

void ansys_att_handler(int, void*, void* data) {
  auto* r = static_cast<IgesAttTblDataRec*>(data);
  if (r->list_type != 5004) return;
  if (r->num_attributes < 2 || !r->value || !r->value[1] || r->att_value_cnt[1] < 1) return;
  switch (r->att_data_type[1]) {
    case 1:
    case 6: mat_group = r->value[1][0].integer; break;
    case 2:
      if (std::isfinite(r->value[1][0].real) && std::fabs(r->value[1][0].real) < 2e9)
        mat_group = static_cast<int>(r->value[1][0].real);
      break;
    default: break;
  }
}

// ---- topology and compound entities: kept, built after the parse ----

std::vector<int> Ints(const int* a, int n) {
  return a && n > 0 ? std::vector<int>(a, a + n) : std::vector<int>();
}

void qem_comp_crv_handler(int type, void*, void* data) {
  Pending k;
  k.type = type;
  auto* r = static_cast<IgesCompCrvDataRec*>(data);
  k.de = r->directory_entry;
  if (ParamOnly(k.de)) return;
  k.p = Ints(r->entities, r->num_entities);
  pending.push_back(std::move(k));
}

void qem_surf_rev_handler(int type, void*, void* data) {
  Pending k;
  k.type = type;
  auto* r = static_cast<IgesSurfRevDataRec*>(data);
  k.de = r->directory_entry;
  k.a = r->line;
  k.b = r->curve;
  k.start = r->start;
  k.finish = r->finish;
  for (int i = 0; i < 9; ++i) k.rm[i] = r->r[i / 3][i % 3];
  for (int i = 0; i < 3; ++i) k.tv[i] = r->t[i];
  pending.push_back(std::move(k));
}

void qem_crv_on_param_surf_handler(int type, void*, void* data) {
  Pending k;
  k.type = type;
  auto* r = static_cast<IgesCrvOnParamSurfDataRec*>(data);
  k.de = r->directory_entry;
  k.a = r->creation_type;
  k.b = r->surface;
  k.c = r->param_curve;
  k.d = r->curve;
  k.e = r->preferred_rep;
  pending.push_back(std::move(k));
}

void qem_trim_param_surf_handler(int type, void*, void* data) {
  Pending k;
  k.type = type;
  auto* r = static_cast<IgesTrimParamSurfDataRec*>(data);
  k.de = r->directory_entry;
  k.a = r->surface;
  k.p = Ints(r->bounds, r->num_in_bound + 1);
  pending.push_back(std::move(k));
}

void qem_msbo_handler(int type, void*, void* data) {
  Pending k;
  k.type = type;
  auto* r = static_cast<IgesMsboDataRec*>(data);
  k.de = r->directory_entry;
  k.mat = mat_group;
  k.p.push_back(r->shell);
  k.q.push_back(r->orientation);
  for (int i = 0; i < r->num_voids; ++i) {
    k.p.push_back(r->void_ptr[i]);
    k.q.push_back(r->v_orient[i]);
  }
  pending.push_back(std::move(k));
}

void qem_vertex_handler(int type, void*, void* data) {
  Pending k;
  k.type = type;
  auto* r = static_cast<IgesVertexDataRec*>(data);
  k.de = r->directory_entry;
  if (r->num_vert > 0) {
    k.x.assign(r->X, r->X + r->num_vert);
    k.y.assign(r->Y, r->Y + r->num_vert);
    k.z.assign(r->Z, r->Z + r->num_vert);
  }
  pending.push_back(std::move(k));
}

void qem_edge_handler(int type, void*, void* data) {
  Pending k;
  k.type = type;
  auto* r = static_cast<IgesEdgeDataRec*>(data);
  k.de = r->directory_entry;
  const int n = r->num_edges;
  k.p = Ints(r->curves, n);
  k.q = Ints(r->start_vert_ptr, n);
  k.r = Ints(r->start_vert_indx, n);
  k.s = Ints(r->end_vert_ptr, n);
  k.t = Ints(r->end_vert_indx, n);
  pending.push_back(std::move(k));
}

void qem_loop_handler(int type, void*, void* data) {
  Pending k;
  k.type = type;
  auto* r = static_cast<IgesLoopDataRec*>(data);
  k.de = r->directory_entry;
  const int n = r->num_edges;
  k.p = Ints(r->edge_type, n);
  k.q = Ints(r->edge_ptr, n);
  k.r = Ints(r->edge_indx, n);
  k.s = Ints(r->orientation, n);
  pending.push_back(std::move(k));
}

void qem_face_handler(int type, void*, void* data) {
  Pending k;
  k.type = type;
  auto* r = static_cast<IgesFaceDataRec*>(data);
  k.de = r->directory_entry;
  k.a = r->surface;
  k.b = r->outer_loop;
  k.p = Ints(r->loop_ptr, r->num_loops);
  pending.push_back(std::move(k));
}

void qem_shell_handler(int type, void*, void* data) {
  Pending k;
  k.type = type;
  auto* r = static_cast<IgesShellDataRec*>(data);
  k.de = r->directory_entry;
  k.p = Ints(r->face_ptr, r->num_faces);
  k.q = Ints(r->orientation, r->num_faces);
  k.q.resize(k.p.size());
  pending.push_back(std::move(k));
}

// The directory indices a kept entity points to that may be kept too.
std::vector<int> Children(const Pending& k) {
  switch (k.type) {
    case 102: return k.p;
    case 120: return {k.a, k.b};
    case 142: return {k.b, k.c, k.d};
    case 144: return k.p;
    case 186: return k.p;
    case 504: {
      std::vector<int> c = k.q;
      c.insert(c.end(), k.s.begin(), k.s.end());
      return c;
    }
    case 508: return k.q;
    case 510: {
      std::vector<int> c = k.p;
      c.push_back(k.a);
      return c;
    }
    case 514: return k.p;
    default: return {};
  }
}

std::vector<OdcObject> Resolve(const std::vector<int>& des) {
  std::vector<OdcObject> o;
  o.reserve(des.size());
  for (int de : des) o.push_back(Lookup(de));
  return o;
}

OdcObject Build(const Pending& k) {
  switch (k.type) {
    case 102: {
      std::vector<OdcObject> e = Resolve(k.p);
      return Obj(OdcSendFactoryMsg(IgesCompCrvClass, "new", static_cast<OdcArg>(e.size()),
                                   OdcPtrArg(e.data())));
    }
    case 120: {
      OdcObject axis = Lookup(k.a), gen = Lookup(k.b);
      if (!IgesIsKind(gen, LineClass)) {
        utl_echo("currently can only revolve lines : \n");
        refused_rev.insert(k.de);
        return 0;
      }
      OdcObject h = Obj(OdcSendFactoryMsg(SurfRevClass, "new", 1, axis, OdcPtrArg(&gen),
                                          OdcPtrArg(&k.start), OdcPtrArg(&k.finish)));
      OdcSendMsg(h, "setTrans", OdcPtrArg(k.rm), OdcPtrArg(k.tv));
      return h;
    }
    case 142:
      return Obj(OdcSendFactoryMsg(IgesCrvOnParamSurfClass, "new", Lookup(k.b), Lookup(k.c),
                                   Lookup(k.d), k.a, k.e));
    case 144: {
      std::vector<OdcObject> b = Resolve(k.p);
      return Obj(OdcSendFactoryMsg(IgesTrimParamSurfClass, "new", k.a,
                                   static_cast<OdcArg>(b.size()), OdcPtrArg(b.data())));
    }
    case 186: {
      std::vector<OdcObject> s = Resolve(k.p);  // as many as orientations
      return Obj(OdcSendFactoryMsg(IgesMsboClass, "new", static_cast<OdcArg>(s.size()),
                                   OdcPtrArg(s.data()), OdcPtrArg(k.q.data()), k.mat));
    }
    case 502:
      return Obj(OdcSendFactoryMsg(IgesVertexClass, "new", static_cast<OdcArg>(k.x.size()),
                                   OdcPtrArg(k.x.data()), OdcPtrArg(k.y.data()),
                                   OdcPtrArg(k.z.data())));
    case 504: {
      const size_t n = std::min({k.p.size(), k.q.size(), k.r.size(), k.s.size(), k.t.size()});
      std::vector<OdcObject> curves = Resolve(k.p), verts(2 * n);
      curves.resize(n);
      std::vector<int> idx(2 * n);
      for (size_t i = 0; i < n; ++i) {
        verts[2 * i] = Lookup(k.q[i]);
        verts[2 * i + 1] = Lookup(k.s[i]);
        idx[2 * i] = k.r[i] - 1;
        idx[2 * i + 1] = k.t[i] - 1;
      }
      return Obj(OdcSendFactoryMsg(IgesEdgeClass, "new", static_cast<OdcArg>(n),
                                   OdcPtrArg(curves.data()), OdcPtrArg(verts.data()),
                                   OdcPtrArg(idx.data())));
    }
    case 508: {
      const size_t n = std::min({k.p.size(), k.q.size(), k.r.size(), k.s.size()});
      std::vector<OdcClassRec*> types(n);
      std::vector<OdcObject> edges = Resolve(k.q);
      edges.resize(n);
      std::vector<int> offs(n), orient(n);
      for (size_t i = 0; i < n; ++i) {
        types[i] = k.p[i] == 0 ? IgesEdgeClass : IgesVertexClass;
        offs[i] = k.r[i] - 1;
        orient[i] = k.s[i] == 1 ? 1 : 0;
      }
      return Obj(OdcSendFactoryMsg(IgesLoopClass, "new", static_cast<OdcArg>(n),
                                   OdcPtrArg(types.data()), OdcPtrArg(edges.data()),
                                   OdcPtrArg(offs.data()), OdcPtrArg(orient.data())));
    }
    case 510: {
      std::vector<OdcObject> loops = Resolve(k.p);
      return Obj(OdcSendFactoryMsg(IgesFaceClass, "new", static_cast<OdcArg>(loops.size()),
                                   OdcPtrArg(loops.data()), Lookup(k.a), k.b));
    }
    case 514: {
      std::vector<OdcObject> faces = Resolve(k.p);
      return Obj(OdcSendFactoryMsg(IgesShellClass, "new", static_cast<OdcArg>(faces.size()),
                                   OdcPtrArg(faces.data()), OdcPtrArg(k.q.data())));
    }
    default: return 0;
  }
}

// Builds every kept entity, each after the kept entities it points to
// (an explicit stack, so long chains cannot exhaust the call stack; a
// cycle leaves its back pointer absent), then lists them in file order.
void BuildHolders() {
  std::unordered_map<int, size_t> by_de;
  for (size_t i = 0; i < pending.size(); ++i) by_de.emplace(pending[i].de, i);
  std::vector<char> state(pending.size(), 0);  // 0 new, 1 on the stack, 2 built
  std::vector<OdcObject> built(pending.size(), 0);
  for (size_t root = 0; root < pending.size(); ++root) {
    if (state[root]) continue;
    std::vector<std::pair<size_t, bool>> stack{{root, false}};
    while (!stack.empty()) {
      auto [i, expanded] = stack.back();
      if (state[i] == 2) {
        stack.pop_back();
        continue;
      }
      if (!expanded) {
        stack.back().second = true;
        state[i] = 1;
        for (int de : Children(pending[i])) {
          auto it = by_de.find(de);
          if (it != by_de.end() && state[it->second] == 0) stack.push_back({it->second, false});
        }
        continue;
      }
      stack.pop_back();
      built[i] = Build(pending[i]);
      state[i] = 2;
      if (built[i]) {
        Enter(pending[i].de, built[i]);
        holder_de.emplace(built[i], pending[i].de);
        holder_pending.emplace(built[i], i);
        holders.push_back(built[i]);
      }
    }
  }
  for (size_t i = 0; i < pending.size(); ++i)
    if (built[i] && pending[i].type != 120) OdcSendMsg(iges_top, "addObject", built[i]);
}

// ---- the first pass: which curves lie only in parameter space ----

void Scan(int type, void*, void* data) {
  scanned = true;
  switch (type) {
    case 102: {
      auto* r = static_cast<IgesCompCrvDataRec*>(data);
      comp_members[r->directory_entry] = Ints(r->entities, r->num_entities);
      break;
    }
    case 142: {
      auto* r = static_cast<IgesCrvOnParamSurfDataRec*>(data);
      param_refs.push_back(r->param_curve);
      model_refs.push_back(r->curve);
      break;
    }
    case 504: {
      auto* r = static_cast<IgesEdgeDataRec*>(data);
      for (int i = 0; i < r->num_edges; ++i) model_refs.push_back(r->curves[i]);
      break;
    }
    case 120: {
      auto* r = static_cast<IgesSurfRevDataRec*>(data);
      model_refs.push_back(r->line);
      model_refs.push_back(r->curve);
      break;
    }
    case 508: {
      auto* r = static_cast<IgesLoopDataRec*>(data);
      for (int i = 0; i < r->num_edges; ++i)
        for (int j = 0; r->space_curve_ptr && r->space_curve_ptr[i] && r->num_space_curves &&
                        j < r->num_space_curves[i];
             ++j)
          param_refs.push_back(r->space_curve_ptr[i][j]);
      break;
    }
    default: break;
  }
}

// The entities reached from roots through composite curves.
std::unordered_set<int> Reach(const std::vector<int>& roots) {
  std::unordered_set<int> seen;
  std::vector<int> stack(roots.begin(), roots.end());
  while (!stack.empty()) {
    const int de = stack.back();
    stack.pop_back();
    if (de < 0 || !seen.insert(de).second) continue;
    auto it = comp_members.find(de);
    if (it != comp_members.end()) stack.insert(stack.end(), it->second.begin(), it->second.end());
  }
  return seen;
}

void FindParamOnly() {
  param_only.clear();
  const std::unordered_set<int> p = Reach(param_refs);
  // Composite curves that no parameter curve list reaches are model curves.
  std::vector<int> roots = model_refs;
  for (const auto& [de, members] : comp_members)
    if (!p.count(de)) roots.push_back(de);
  const std::unordered_set<int> m = Reach(roots);
  for (int de : p)
    if (!m.count(de)) param_only.insert(de);
}

// ---- assembly ----

bool IsPatch(OdcObject o) { return IgesIsKind(o, SplPatchClass) || IgesIsKind(o, BzaPatchClass); }

// The directory pointer of a holder's entity, as the file numbers it; -1
// for none.
int DirPointer(OdcObject holder) {
  auto it = holder_de.find(holder);
  return it == holder_de.end() ? -1 : 2 * it->second + 1;
}

// Names a face the import leaves out: its entity type and directory
// pointer.
void LeftOut(OdcObject holder, int type, const std::string& why) {
  ++faces_tried;
  qem_warn("%s: face (entity %d, directory entry %d) left out: %s\n", source.c_str(), type,
           DirPointer(holder), why.c_str());
}

// A directory index as the file numbers it: "entity 510, directory entry
// 7", or the pointer that lies outside the directory.
std::string Entry(int de) {
  char t[96];
  if (de < 0 || de >= static_cast<int>(de_types.size()))
    std::snprintf(t, sizeof t, "a directory entry outside the directory of %d entries",
                  static_cast<int>(de_types.size()));
  else
    std::snprintf(t, sizeof t, "entity %d, directory entry %d", de_types[size_t(de)], 2 * de + 1);
  return t;
}

bool IsType(int de, int type) {
  return de >= 0 && de < static_cast<int>(de_types.size()) && de_types[size_t(de)] == type;
}

// Why the entity a holder points to gave nothing of the kind wanted.
std::string Missing(int de, int type, const char* kind) {
  if (de < 0 || de >= static_cast<int>(de_types.size())) return Entry(de);
  return Entry(de) + (IsType(de, type) ? ", which could not be read" : ", which is no " +
                                                                          std::string(kind));
}

// The directory index of the i-th pointer of a holder's list (p of its
// kept entity), or -1.
int PointerOf(OdcObject holder, size_t i) {
  auto it = holder_pending.find(holder);
  if (it == holder_pending.end() || i >= pending[it->second].p.size()) return -1;
  return pending[it->second].p[i];
}

// Why a face on its surface cannot be made from its sides, or "" when it
// can: a surface of revolution of a curve that is no line, a sphere, a
// torus, or a spline surface the reader skipped. Planes, cylinders, cones
// and the spline surfaces are ruled or made as patches of their own.
std::string SurfaceProblem(OdcObject face) {
  auto it = holder_pending.find(face);
  if (it == holder_pending.end()) return "";
  const int de = pending[it->second].a;
  if (refused_rev.count(de))
    return "its surface (" + Entry(de) + ") revolves a curve that is no line, which cannot be made";
  if (IsType(de, 196) || IsType(de, 198))
    return "its surface (" + Entry(de) + ") is a sphere or torus, which cannot be made";
  if ((IsType(de, 114) || IsType(de, 128)) && !Lookup(de))
    return "its surface (" + Entry(de) + ") could not be read";
  return "";
}

// The boundary curve of one loop element into the output model, with both
// vertices offered as points; 0 when the element gives no curve. When ring
// is given, the element's start vertex and the curve's middle, in the
// direction the loop runs along it, are appended to it.
OdcObject ElementCurve(OdcObject loop, int j, OdcObject out,
                       std::vector<GeoPoint>* ring = nullptr) {
  OdcClassRec* type = nullptr;
  OdcObject edge = 0;
  int offs = -1, orient = 0;
  if (!OdcSendMsg(loop, "getEdge", j, OdcPtrArg(&type), OdcPtrArg(&edge), OdcPtrArg(&offs),
                  OdcPtrArg(&orient)))
    return 0;
  if (!IgesIsKind(edge, IgesEdgeClass)) return 0;
  OdcObject curve = 0, verts[2] = {0, 0};
  int idx[2] = {-1, -1};
  if (!OdcSendMsg(edge, "getEdge", offs, OdcPtrArg(&curve), OdcPtrArg(verts), OdcPtrArg(idx)))
    return 0;
  if (!curve) return 0;
  OdcObject c = GenOutputCurve(curve, verts, idx);
  if (!c) return 0;
  made.push_back(c);
  OdcSendMsg(out, "addCurve", c);
  GeoPoint ends[2];
  for (int e = 0; e < 2; ++e) {
    double x, y, z;
    OdcSendMsg(verts[e], "getVertex", idx[e], OdcPtrArg(&x), OdcPtrArg(&y), OdcPtrArg(&z));
    ends[e] = Pt(x, y, z);
    OfferPoint(out, ends[e]);
  }
  if (ring) {
    float half = 0.5f;
    GeoPoint mid = ends[0];
    OdcSendMsg(c, "evaluate", OdcPtrArg(&half), OdcPtrArg(&mid));
    ring->push_back(orient == 1 ? ends[0] : ends[1]);
    ring->push_back(mid);
  }
  return c;
}

// The normal of a closed ring of points by the right-hand rule (Newell's
// sum; its length is twice the area the ring encloses).
std::array<double, 3> RingNormal(const std::vector<GeoPoint>& ring) {
  std::array<double, 3> n = {0, 0, 0};
  for (size_t i = 0; i < ring.size(); ++i) {
    const GeoPoint& a = ring[i];
    const GeoPoint& b = ring[(i + 1) % ring.size()];
    n[0] += (double(a.y) - b.y) * (double(a.z) + b.z);
    n[1] += (double(a.z) - b.z) * (double(a.x) + b.x);
    n[2] += (double(a.x) - b.x) * (double(a.y) + b.y);
  }
  return n;
}

// Turns the patch so that its normal points against the face normal the
// shell's flag defines. The surface's normal is taken where a probe through
// the patch centre meets it; where the surface cannot be probed (a plane or
// another surface the import makes no patch of, or a probe that misses) it
// is the normal of the loop, which runs counterclockwise about its
// surface's normal.
void Reconcile(OdcObject face, OdcObject patch, OdcObject surface, int orient,
               const std::vector<GeoPoint>& ring) {
  float half = 0.5f, tol = 0.0f;
  GeoPoint n0{}, p{};
  OdcSendMsg(patch, "normal", OdcPtrArg(&half), OdcPtrArg(&half), OdcPtrArg(&n0));
  OdcSendMsg(patch, "evaluate", OdcPtrArg(&half), OdcPtrArg(&half), OdcPtrArg(&p));
  OdcSendMsg(patch, "tolerance", OdcPtrArg(&tol));
  GeoPoint a{p.x + 100 * tol * n0.x, p.y + 100 * tol * n0.y, p.z + 100 * tol * n0.z};
  GeoPoint b{p.x - 100 * tol * n0.x, p.y - 100 * tol * n0.y, p.z - 100 * tol * n0.z};
  float t = 0;
  GeoSurfPar sp{0, 0};
  std::array<double, 3> n1 = {0, 0, 0};
  if (IsPatch(surface) &&
      OdcSendMsg(surface, "lineIntersect", OdcPtrArg(&a), OdcPtrArg(&b), OdcPtrArg(&t),
                 OdcPtrArg(&sp))) {
    // The patches of B-spline and parametric spline surfaces run along the
    // surface's second parameter first, so their normal is v x u: the
    // surface's own normal (u x v) is its reverse.
    GeoPoint s{};
    OdcSendMsg(surface, "normal", OdcPtrArg(&sp.u), OdcPtrArg(&sp.v), OdcPtrArg(&s));
    n1 = {-double(s.x), -double(s.y), -double(s.z)};
  } else {
    n1 = RingNormal(ring);
  }
  const double dot = double(n0.x) * n1[0] + double(n0.y) * n1[1] + double(n0.z) * n1[2];
  const double len = std::sqrt(n1[0] * n1[0] + n1[1] * n1[1] + n1[2] * n1[2]);
  const double len0 = std::sqrt(double(n0.x) * n0.x + double(n0.y) * n0.y + double(n0.z) * n0.z);
  if (!(len > 0) || !(len0 > 0) || !std::isfinite(dot) || std::fabs(dot) < 1e-6 * len * len0) {
    utl_echo("Could not reconcile surface normal directions.\n");
    utl_echo("Check surface normals manually!\n");
    qem_warn("%s: face (entity 510, directory entry %d) kept as made: its direction could not be "
             "settled; check its normal\n",
             source.c_str(), DirPointer(face));
    return;
  }
  if ((orient == 1 && dot >= 0) || (orient != 1 && dot < 0)) OdcSendMsg(patch, "reverse");
}

void DoLoop(OdcObject face, OdcObject loop, OdcObject surface, int orient, bool first,
            int material, OdcObject out) {
  const int n = static_cast<int>(OdcSendMsg(loop, "getNumEdges"));
  if (first && (n == 3 || n == 4)) {
    OdcObject curves[4] = {0, 0, 0, 0};
    std::vector<GeoPoint> ring;
    int got = 0;
    for (int j = 0; j < n; ++j)
      if (OdcObject c = ElementCurve(loop, j, out, &ring)) curves[got++] = c;
    if (got != n) {  // a side without a curve: curves and points only
      LeftOut(face, 510, "a side of it has no curve");
      return;
    }
    const std::string problem = SurfaceProblem(face);
    if (!problem.empty()) {
      LeftOut(face, 510, problem);
      return;
    }
    // A loop whose corners are all one point (the seam vertex of a closed
    // surface) bounds no patch.
    bool one_point = true;
    for (size_t i = 2; i < ring.size(); i += 2)
      one_point = one_point && std::fabs(double(ring[i].x) - ring[0].x) <= point_tol &&
                  std::fabs(double(ring[i].y) - ring[0].y) <= point_tol &&
                  std::fabs(double(ring[i].z) - ring[0].z) <= point_tol;
    if (one_point) {
      LeftOut(face, 510, "its corners are all one point");
      return;
    }
    const std::string name = Name(out, "uniqueSurfaceName");
    OdcObject dup = 0;
    OdcObject patch = Obj(OdcSendMsg(out, "addPatchByCurves", n, OdcPtrArg(curves),
                                     OdcPtrArg(name.c_str()), OdcPtrArg(&dup)));
    if (!patch) {
      if (dup)
        ++faces_made, ++faces_tried;
      else
        LeftOut(face, 510, "its sides do not join into a patch");
      return;
    }
    ++faces_made;
    ++faces_tried;
    OdcSendMsg(patch, "setMaterial", material);
    Reconcile(face, patch, surface, orient, ring);
    return;
  }
  if (first) {
    utl_echo("%d edges in loop.\n", n);
    utl_echo("Extracting curves of surface.\n");
    LeftOut(face, 510, "only faces of 3 or 4 sides are made");
  }
  for (int j = 0; j < n && j < 100; ++j) ElementCurve(loop, j, out);
}

}  // namespace

OdcObject GenOutputCurve(OdcObject curve, const OdcObject vrt[2], const int indx[2]) {
  GeoPoint ends[2];
  for (int e = 0; e < 2; ++e) {
    double x, y, z;
    if (!IgesIsKind(vrt[e], IgesVertexClass) ||
        !OdcSendMsg(vrt[e], "getVertex", indx[e], OdcPtrArg(&x), OdcPtrArg(&y), OdcPtrArg(&z)))
      return 0;
    ends[e] = Pt(x, y, z);
  }
  const std::string name = Name(iges_qemobj, "uniqueCurveName");
  if (IgesIsKind(curve, LineClass))
    return Obj(OdcSendFactoryMsg(LineClass, "new", OdcPtrArg(&ends[0]), OdcPtrArg(&ends[1]),
                                 OdcPtrArg(name.c_str())));
  if (!IgesIsKind(curve, SplCrvClass)) return 0;
  float us = 0, ue = 1;
  OdcSendMsg(curve, "findParameter", OdcPtrArg(&ends[0]), OdcPtrArg(&us));
  OdcSendMsg(curve, "findParameter", OdcPtrArg(&ends[1]), OdcPtrArg(&ue));
  int s = static_cast<int>(OdcSendMsg(curve, "getNumSegments"));
  if (s < 1) s = 1;
  std::vector<GeoPoint> pts(static_cast<size_t>(s) + 1);
  pts[0] = ends[0];
  for (int i = 1; i < s; ++i) {
    float u = us + i * (ue - us) / s;
    OdcSendMsg(curve, "evaluate", OdcPtrArg(&u), OdcPtrArg(&pts[i]));
  }
  pts[s] = ends[1];
  OdcObject c = Obj(OdcSendFactoryMsg(SplCrvClass, "new", s + 1, OdcPtrArg(pts.data()),
                                      OdcPtrArg(name.c_str())));
  if (c) OdcSendMsg(c, "uniformParam");
  return c;
}

void qem_do_msbo(OdcObject msbo, OdcObject out) {
  const int material = static_cast<int>(OdcSendMsg(msbo, "getMaterial"));
  OdcSendMsg(out, "setCurMaterial", material);
  const int ns = static_cast<int>(OdcSendMsg(msbo, "getNumShells"));
  for (int s = 0; s < ns; ++s) {
    OdcObject shell = 0;
    int shell_orient = 0;
    OdcSendMsg(msbo, "getShell", s, OdcPtrArg(&shell), OdcPtrArg(&shell_orient));
    if (!IgesIsKind(shell, IgesShellClass)) {
      // Its faces are named by the step's end, as faces no shell reached.
      qem_warn("%s: solid (entity 186, directory entry %d): its shell %d points to %s: the "
               "shell's faces are lost\n",
               source.c_str(), DirPointer(msbo), s + 1,
               Missing(PointerOf(msbo, size_t(s)), 514, "shell").c_str());
      continue;
    }
    const int nf = static_cast<int>(OdcSendMsg(shell, "getNumFaces"));
    for (int f = 0; f < nf; ++f) {
      OdcObject face = 0;
      int orient = 0;
      OdcSendMsg(shell, "getFace", f, OdcPtrArg(&face), OdcPtrArg(&orient));
      if (!IgesIsKind(face, IgesFaceClass)) {
        // A face entity left unread is lost here; any other face the
        // pointer should have named is named by the step's end.
        if (IsType(PointerOf(shell, size_t(f)), 510)) ++faces_tried;
        qem_warn("%s: shell (entity 514, directory entry %d): its face %d points to %s: that "
                 "face is lost\n",
                 source.c_str(), DirPointer(shell), f + 1,
                 Missing(PointerOf(shell, size_t(f)), 510, "face").c_str());
        continue;
      }
      faces_seen.insert(face);
      // A shell whose flag is 0 turns its faces' normals over (a CAD
      // kernel writes a solid made by sweeping a face so).
      if (shell_orient != 1) orient = orient == 1 ? 0 : 1;
      const int nl = static_cast<int>(OdcSendMsg(face, "getNumLoops"));
      // A face with holes is not made as its outer loop alone: its curves
      // and points come over, the face is named as left out.
      const bool holes = nl > 1;
      if (holes) LeftOut(face, 510, "its inner loops (holes) cannot be made");
      if (nl < 1) LeftOut(face, 510, "it has no loop");
      for (int l = 0; l < nl; ++l) {
        OdcObject surface = 0, loop = 0;
        int outer = 0;
        OdcSendMsg(face, "getLoop", l, OdcPtrArg(&surface), OdcPtrArg(&loop), OdcPtrArg(&outer));
        if (!IgesIsKind(loop, IgesLoopClass)) {
          if (l == 0 && !holes)
            LeftOut(face, 510, "its loop points to " + Missing(PointerOf(face, 0), 508, "loop"));
          continue;
        }
        DoLoop(face, loop, surface, orient, l == 0 && !holes, material, out);
      }
    }
  }
}

void qem_do_trimmed(OdcObject surf, OdcObject out) {
  if (OdcSendMsg(surf, "getNumBounds") != 1) {
    utl_echo("Currently can only deal with trimmed");
    utl_echo("surfaces with 1 boundary\n");
    LeftOut(surf, 144, "its inner boundaries (holes) cannot be made");
    return;
  }
  OdcObject bound = Obj(OdcSendMsg(surf, "getBound", 0));
  if (!IgesIsKind(bound, IgesCrvOnParamSurfClass)) {
    utl_echo("Currently can only deal with curves on");
    utl_echo("a param surface for a boundary\n");
    LeftOut(surf, 144, "its boundary is not a curve on a parametric surface");
    return;
  }
  OdcObject s = 0, pc = 0, curve = 0;
  int ct = 0, pref = 0;
  OdcSendMsg(bound, "getCurve", OdcPtrArg(&s), OdcPtrArg(&pc), OdcPtrArg(&curve), OdcPtrArg(&ct),
             OdcPtrArg(&pref));
  if (!IgesIsKind(curve, IgesCompCrvClass)) {
    utl_echo("Currently can only deal with a comp curve");
    utl_echo("boundary\n");
    LeftOut(surf, 144, "its boundary is not a composite curve");
    return;
  }
  const int n = static_cast<int>(OdcSendMsg(curve, "getNumEntities"));
  if (n != 3 && n != 4) {
    utl_echo("Currently can only deal with 3 or 4 edges on");
    utl_echo("a surface\n");
    LeftOut(surf, 144, "only faces of 3 or 4 sides are made");
    return;
  }
  OdcObject curves[4];
  for (int i = 0; i < n; ++i) {
    curves[i] = Obj(OdcSendMsg(curve, "getEntity", i));
    // Only curves of the model can bound a patch.
    if (!IgesIsKind(curves[i], LineClass) && !IgesIsKind(curves[i], SplCrvClass)) {
      LeftOut(surf, 144, "a side of it is no line or spline curve of the model");
      return;
    }
  }
  const std::string problem = SurfaceProblem(surf);
  if (!problem.empty()) {
    LeftOut(surf, 144, problem);
    return;
  }
  const std::string name = Name(out, "uniqueSurfaceName");
  OdcObject dup = 0;
  if (OdcSendMsg(out, "addPatchByCurves", n, OdcPtrArg(curves), OdcPtrArg(name.c_str()),
                 OdcPtrArg(&dup)) ||
      dup)
    ++faces_made, ++faces_tried;
  else
    LeftOut(surf, 144, "its sides do not join into a patch");
}

void qem_do_edges(OdcObject comp, OdcObject out) {
  const int n = static_cast<int>(OdcSendMsg(comp, "getNumEntities"));
  for (int i = 0; i < n; ++i) {
    OdcObject c = Obj(OdcSendMsg(comp, "getEntity", i));
    if (!IgesIsKind(c, LineClass) && !IgesIsKind(c, SplCrvClass)) continue;
    if (shared.count(c)) continue;  // a curve of two composites enters once
    if (OdcSendMsg(out, "addCurve", c)) shared.insert(c);
  }
}

void qem_do_vertices(OdcObject vertex, OdcObject out) {
  const int n = static_cast<int>(OdcSendMsg(vertex, "getNumVertex"));
  for (int i = 0; i < n; ++i) {
    double x, y, z;
    if (OdcSendMsg(vertex, "getVertex", i, OdcPtrArg(&x), OdcPtrArg(&y), OdcPtrArg(&z)))
      OfferPoint(out, Pt(x, y, z));
  }
}

void ShowProg(void*, int amount) {
  char bar[] = "         |         |         |         |         |";
  const int stars = amount / 2;
  for (int i = 0; i < stars && i < 50; ++i) bar[i] = '*';
  utl_echo("%s\n", bar);
}

namespace {

const int kScanned[] = {102, 120, 142, 504, 508};

void Register() {
  IgesRegisterHandler(100, qem_circ_arc_handler, nullptr);
  IgesRegisterHandler(108, qem_plane_handler, nullptr);
  IgesRegisterHandler(110, qem_line_handler, nullptr);
  IgesRegisterHandler(112, qem_param_spl_crv_handler, nullptr);
  IgesRegisterHandler(114, qem_param_spl_surf_handler, nullptr);
  IgesRegisterHandler(116, qem_point_handler, nullptr);
  IgesRegisterHandler(126, qem_b_spl_crv_handler, nullptr);
  IgesRegisterHandler(128, qem_b_spl_surf_handler, nullptr);
  IgesRegisterHandler(102, qem_comp_crv_handler, nullptr);
  IgesRegisterHandler(120, qem_surf_rev_handler, nullptr);
  IgesRegisterHandler(142, qem_crv_on_param_surf_handler, nullptr);
  IgesRegisterHandler(144, qem_trim_param_surf_handler, nullptr);
  IgesRegisterHandler(186, qem_msbo_handler, nullptr);
  IgesRegisterHandler(502, qem_vertex_handler, nullptr);
  IgesRegisterHandler(504, qem_edge_handler, nullptr);
  IgesRegisterHandler(508, qem_loop_handler, nullptr);
  IgesRegisterHandler(510, qem_face_handler, nullptr);
  IgesRegisterHandler(514, qem_shell_handler, nullptr);
  for (int t : kScanned) IgesRegisterScan(t, Scan, nullptr);
  IgesRegisterProgress(ShowProg, nullptr);
}

void Unregister() {
  for (int t : kScanned) IgesRegisterScan(t, nullptr, nullptr);
}

bool NotIges(const char* problem) {
  utl_echo("%s: not readable as IGES: %s\n", source.c_str(), problem);
  return false;
}

// Reads the file into the scratch model and the holder list; false when it
// is not readable as IGES.
bool ReadFile(FILE* in, IgesFileDataRec* fd) {
  char line[90];
  if (IgesReadLine(in, line) < 0) return NotIges("no complete record");
  if (line[72] != 'S' && line[72] != 'G') return NotIges("no start or global section");
  IgesReadStartLines(in, line, fd);
  if (!IgesReadGlobalLines(in, line, fd)) return NotIges("bad global section");
  OdcSendMsg(iges_qemobj, "setAddTol", [&] {
    OdcArg w = 0;
    std::memcpy(&w, &fd->min_resolution, sizeof(double));
    return w;
  }());
  if (fd->system_id && std::strcmp(fd->system_id, "ANSYS") == 0)
    IgesRegisterHandler(322, ansys_att_handler, nullptr);
  if (line[72] != 'D') return NotIges("no directory section");
  IgesReadDirectory(in, line, fd);
  if (line[72] != 'P') return NotIges("no parameter section");
  IgesProcessParameters(in, line, fd);
  if (line[72] != 'T') {
    char msg[120];
    std::snprintf(msg, sizeof msg, "record %d has no section letter (a short line or a cut file)",
                  IgesRecordNumber());
    return NotIges(msg);
  }
  return true;
}

OdcArg DoubleWord(double d) {
  OdcArg w = 0;
  std::memcpy(&w, &d, sizeof(double));
  return w;
}

template <typename F>
int Step(OdcClassRec* cls, F fn, OdcObject out) {
  int count = 0;
  const int n = static_cast<int>(OdcSendMsg(iges_top, "getNumberOfObjects"));
  for (int i = 0; i < n; ++i) {
    OdcObject h = Obj(OdcSendMsg(iges_top, "getObject", i));
    if (!IgesIsKind(h, cls)) continue;
    fn(h, out);
    ++count;
  }
  return count;
}

void Cleanup() {
  if (iges_qemobj) OdcSendMsg(iges_qemobj, "free");
  // What no model took (duplicate curves kept for their entities); objects
  // the models released ignore the message.
  for (OdcObject o : made) OdcSendMsg(o, "free");
  for (OdcObject h : holders) OdcSendMsg(h, "free");
  if (iges_top) OdcSendMsg(iges_top, "free");
  if (hash_tbl) HashFree(hash_tbl);
  iges_qemobj = iges_top = 0;
  hash_tbl = nullptr;
  made.clear();
  holders.clear();
  pending.clear();
  param_only.clear();
  param_refs.clear();
  model_refs.clear();
  comp_members.clear();
  shared.clear();
  holder_de.clear();
  holder_pending.clear();
  de_types.clear();
  refused_rev.clear();
  faces_seen.clear();
  faces_tried = faces_made = 0;
  point_tol = 1e-6;
  scanned = false;
}

}  // namespace

int IgesToQem(FILE* in, FILE* out, const char* name) {
  source = name ? name : "IGES file";
  iges_qemobj = Obj(OdcSendFactoryMsg(QemObjectClass, "new"));
  iges_top = Obj(OdcSendFactoryMsg(IgesTopologyClass, "new"));
  hash_tbl = NewHashTable();
  Register();
  IgesBeginFile(source.c_str());
  IgesFileDataRec fd{};
  const bool ok = ReadFile(in, &fd);
  Unregister();
  if (!ok) {
    IgesFreeFileData(&fd);
    Cleanup();
    return 0;
  }
  for (int i = 0; i < fd.num_entities; ++i) de_types.push_back(fd.entity_dir[i].type_number);
  if (std::isfinite(fd.min_resolution) && fd.min_resolution > point_tol)
    point_tol = fd.min_resolution;
  BuildHolders();
  OdcObject output_geom = Obj(OdcSendFactoryMsg(QemObjectClass, "new"));
  OdcSendMsg(output_geom, "setIgesMode", 1);
  OdcSendMsg(output_geom, "setAddTol", DoubleWord(fd.min_resolution));
  if (OdcSendMsg(iges_top, "getNumberOfObjects") > 0) {
    utl_echo("Model has %d volumes\n", Step(IgesMsboClass, qem_do_msbo, output_geom));
    // Faces of the file that no solid's shell reached are lost with a
    // shell or solid pointer that went astray.
    const int n = static_cast<int>(OdcSendMsg(iges_top, "getNumberOfObjects"));
    for (int i = 0; i < n; ++i) {
      OdcObject h = Obj(OdcSendMsg(iges_top, "getObject", i));
      if (IgesIsKind(h, IgesFaceClass) && !faces_seen.count(h))
        LeftOut(h, 510, "no shell of a solid points to it");
    }
    utl_echo("Model has %d additional faces \n",
             Step(IgesTrimParamSurfClass, qem_do_trimmed, output_geom));
    utl_echo("Model has %d additional edges \n", Step(IgesCompCrvClass, qem_do_edges, output_geom));
    utl_echo("Model has %d additional vertices \n",
             Step(IgesVertexClass, qem_do_vertices, output_geom));
  }
  OdcObject* items = OdcPtrResult<OdcObject>(OdcSendMsg(iges_qemobj, "itemList"));
  int curves = 0, points = 0;
  for (OdcObject* it = items; it && *it; ++it) {
    if ((IgesIsKind(*it, SplCrvClass) || IgesIsKind(*it, LineClass)) && !shared.count(*it))
      curves += OdcSendMsg(output_geom, "addCurve", *it) ? 1 : 0;
  }
  utl_echo("%d additional curves added \n", curves);
  for (OdcObject* it = items; it && *it; ++it) {
    if (IgesIsKind(*it, PointClass))
      points += OdcSendMsg(output_geom, "addUniquePoint", *it) ? 1 : 0;
  }
  utl_echo("%d additional points added \n", points);
  if (items) utl_free(items);
  if (iges_output_hook) iges_output_hook(output_geom, iges_qemobj);
  if (faces_tried > 0 && faces_made == 0)
    qem_warn("%s: none of its %d faces could be made; the model holds curves and points only\n",
             source.c_str(), faces_tried);
  OdcSendMsg(output_geom, "script", OdcPtrArg(out));
  OdcSendMsg(output_geom, "free");
  IgesFreeFileData(&fd);
  Cleanup();
  return 1;
}
