// The model's share of the ASCII model file and the boundary-surface file.
#include "qem/Gobj/qemfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Utl/utl_echo.h"
#include "qem/Gobj/qemobject.h"
#include "qem/Gobj/qemsolid.h"

// Answers the model's file messages by walking its item table and leaving each item to write or
// read its own part. model_items supplies the writers with the table's live entries in table
// order. The text writers stream to a FILE and return 0 on a write error, while the binary pair
// carries items through the arrays of a Qem_ClassDesc_. On reading, the groups have to be rebuilt
// before the points, curves and patches, because place looks a group up by its stored id.
static QemObjectRec* rec(OdcObject h) {
  return reinterpret_cast<QemObjectRec*>(OdcObjectAddress(h));
}

// Returns copies of the entries, so the callers hold no table cursor while they send messages to
// the items. Entries whose object is 0 are left out.
static std::vector<gcmItem> model_items(OdcObject self) {
  std::vector<gcmItem> out;
  tblHandle t = rec(self)->gcm.itemTBL;
  tblPtr p;
  tblKey key;
  for (tblBoolean ok = tblFIRST(t, &p, &key); ok; ok = tblNEXT(t, &p, &key)) {
    const gcmItem& it = *static_cast<gcmItem*>(p);
    if (it.obj) out.push_back(it);
  }
  return out;
}

// A null text counts as empty, so a null prefix equals the initial "" and yields no line.
static bool differs(const char* text, const char* initial) {
  return std::strcmp(text ? text : "", initial) != 0;
}

OdcReturnVal qem_model_script(OdcObject self, const char*, OdcArg a1, OdcArg, OdcArg, OdcArg,
                              OdcArg, OdcArg) {
  FILE* fd = OdcPtrResult<FILE>(a1);
  QemObjectPart& q = rec(self)->qem;
  std::fprintf(fd, "configure version %d\n", int(qem_version));
  const bool prefix = differs(q.name_prefix, "");
  const bool pname = differs(q.point_name, "Point");
  const bool cname = differs(q.curve_name, "Curve");
  const bool sname = differs(q.surface_name, "Surface");
  // The heading appears only when at least one setting follows it; a counter of 0 is the initial
  // state and is not written.
  if (prefix || pname || cname || sname || q.cur_point || q.cur_curve || q.cur_surface) {
    std::fputs("\n#\n# name generation configuration\n#\n", fd);
    if (prefix) std::fprintf(fd, "configure prefix %s\n", q.name_prefix);
    if (pname) std::fprintf(fd, "configure point name %s\n", q.point_name);
    if (cname) std::fprintf(fd, "configure curve name %s\n", q.curve_name);
    if (sname) std::fprintf(fd, "configure surface name %s\n", q.surface_name);
    if (q.cur_point) std::fprintf(fd, "configure point number %d\n", q.cur_point);
    if (q.cur_curve) std::fprintf(fd, "configure curve number %d\n", q.cur_curve);
    if (q.cur_surface) std::fprintf(fd, "configure surface number %d\n", q.cur_surface);
    std::fputs("\n", fd);
  }
  for (const gcmItem& it : model_items(self)) OdcSendMsg(it.obj, "script", a1);
  return std::ferror(fd) ? 0 : self;
}

OdcReturnVal qem_model_script_pts(OdcObject self, const char*, OdcArg a1, OdcArg, OdcArg, OdcArg,
                                  OdcArg, OdcArg) {
  for (const gcmItem& it : model_items(self))
    if (it.obj_type == GCM_POINT) OdcSendMsg(it.obj, "scriptPts", a1);
  return std::ferror(OdcPtrResult<FILE>(a1)) ? 0 : self;
}

OdcReturnVal qem_model_print_fsys_file(OdcObject self, const char*, OdcArg a1, OdcArg a2, OdcArg,
                                       OdcArg, OdcArg, OdcArg) {
  FILE* out = OdcPtrResult<FILE>(a1);
  const std::vector<gcmItem> all = model_items(self);
  // A file of no surface is no solid or shell kalvern could read.
  bool surfaces = false;
  // A group counts as a surface here without a look at its contents.
  for (const gcmItem& it : all)
    surfaces = surfaces || it.obj_type == GCM_SURFACE || it.obj_type == GCM_GROUP;
  if (!surfaces) {
    utl_echo("The model has no surface: no KALVERN file is written\n");
    return 0;
  }
  // the last surface or group directly in the model decides; none: 0.001
  float tol = 0.001f;
  // Each surface or group overwrites the result of the one before. A tolerance outside 0.00001 to
  // 0.001 is replaced by 0.001, so 0.0005 is kept, but a following item with 0.01 sets the result
  // back to 0.001.
  for (const gcmItem& it : all) {
    if (it.obj_type != GCM_SURFACE && it.obj_type != GCM_GROUP) continue;
    float t = 0.001f;
    OdcSendMsg(it.obj, "tolerance", OdcPtrArg(&t));
    tol = (t > 0.001f || t < 0.00001f) ? 0.001f : t;
  }
  // A 3D solid is written first to memory, then checked and written out
  // with its faces turned to face out of it.
  char* buf = nullptr;
  size_t len = 0;
  FILE* fd = a2 == 0 ? open_memstream(&buf, &len) : out;
  if (!fd) return 0;
  // From here a1 names the stream actually written, so the items' output lands behind the
  // tolerance line, in memory or in the file.
  a1 = OdcPtrArg(fd);
  std::fprintf(fd, "%16.9g\n", double(tol));
  // The first exterior surface is reported with 0 in place of the file type. Groups get the flag
  // by address, so the state carries over between loose surfaces and groups.
  int first = 1;
  // Pass 0 takes the exterior surfaces and pass 1 the interior ones. A group is asked in both
  // passes and told which one is running.
  for (int pass = 0; pass < 2; ++pass)
    for (const gcmItem& it : all) {
      if (it.obj_type == GCM_GROUP) {
        OdcSendMsg(it.obj, "printFSYSFile", a1, a2, OdcPtrArg(&first), pass);
        continue;
      }
      if (it.obj_type != GCM_SURFACE) continue;
      const bool interior = OdcSendMsg(it.obj, "getInteriorFlag") != 0;
      if (pass == 0 && !interior) {
        OdcSendMsg(it.obj, "report", a1, first ? 0 : a2);
        first = 0;
      } else if (pass == 1 && interior) {
        OdcSendMsg(it.obj, "report", a1, a2);
      }
    }
  std::fputs("END   -1\n", fd);
  // A thin shell went straight to the caller's stream, which stays open.
  if (fd == out) return std::ferror(fd) ? 0 : self;
  // The error state must be read before fclose ends the stream, and buf and len are dependable
  // only after that close. The buffer comes from open_memstream, so it is released with free and
  // not with utl_free.
  const bool in_memory = std::ferror(fd) == 0;
  std::fclose(fd);
  const std::string text(buf ? buf : "", len);
  std::free(buf);
  if (!in_memory) return 0;
  return qem_write_solid_file(out, text) ? self : 0;
}

// ------------------------------------------------------------ binary records

#include "qem/Gobj/bzapatch.h"
#include "qem/Gobj/group.h"
#include "qem/Gobj/line.h"
#include "qem/Gobj/octtree.h"
#include "qem/Gobj/plnpatch.h"
#include "qem/Gobj/point.h"
#include "qem/Gobj/qemdesc.h"
#include "qem/Gobj/splcrv.h"
#include "qem/Gobj/splpatch.h"

OdcReturnVal qem_model_xdr_write(OdcObject self, const char*, OdcArg a1, OdcArg, OdcArg, OdcArg,
                                 OdcArg, OdcArg) {
  auto* d = OdcPtrResult<Qem_ClassDesc_>(a1);
  rec(self)->qem.version = qem_version;
  d->version = qem_version;
  for (const gcmItem& it : model_items(self)) {
    switch (it.obj_type) {
      case GCM_POINT:
        // The count is passed before it is raised, since it selects the record to fill and tells
        // when the array must grow. Growth may move the array, so no record pointer is kept from
        // one item to the next. The -1 marks an item lying directly in the model, which place
        // recognises on reading.
        OdcSendMsg(it.obj, "xDR_Write",
                   OdcPtrArg(qem_desc_grow(reinterpret_cast<void**>(&d->points), d->num_points,
                                           sizeof(QemPointClass_))),
                   -1);
        d->num_points++;
        break;
      case GCM_CURVE:
        OdcSendMsg(it.obj, "xDR_Write",
                   OdcPtrArg(qem_desc_grow(reinterpret_cast<void**>(&d->curves), d->num_curves,
                                           sizeof(QemCurveClass_))),
                   -1);
        d->num_curves++;
        break;
      case GCM_SURFACE:
        OdcSendMsg(it.obj, "xDR_Write",
                   OdcPtrArg(qem_desc_grow(reinterpret_cast<void**>(&d->patches), d->num_patches,
                                           sizeof(QemPatchClass_))),
                   -1);
        d->num_patches++;
        break;
      // A group receives the whole description instead of one record, along with its own handle.
      case GCM_GROUP: OdcSendMsg(it.obj, "xDR_Write", a1, it.obj); break;
    }
  }
  return self;
}

// Places an item read from a record in its group (by the id the group had
// when the file was written), or in the model.
static void place(OdcObject self, const char* sel, OdcObject obj, int group) {
  // A record that produced no object is passed over.
  if (!obj) return;
  OdcObject into = group == -1 ? self : OdcObject(OdcSendMsg(self, "getGroup", group));
  // If the target does not accept the item, nothing would own it, so it is freed here.
  if (!OdcSendMsg(into, sel, obj)) {
    OdcSendMsg(obj, "free");
    return;
  }
  // Sent only once the group has accepted the item.
  if (into != self) OdcSendMsg(obj, "setGroup", into);
}

OdcReturnVal qem_model_xdr_read(OdcObject self, const char*, OdcArg a1, OdcArg, OdcArg, OdcArg,
                                OdcArg, OdcArg) {
  auto* d = OdcPtrResult<Qem_ClassDesc_>(a1);
  QemObjectPart& q = rec(self)->qem;
  q.version = d->version;
  for (int i = 0; i < d->num_groups; ++i) {
    OdcObject g = OdcObject(OdcSendFactoryMsg(GroupClass, "xDR_Read", OdcPtrArg(&d->groups[i])));
    OdcSendMsg(g, "setGroup", 0);  // every group comes back directly in the model
    // The stored id goes along with the new group, so that getGroup can find it by the number its
    // members' records carry.
    OdcSendMsg(self, "addGroup", g, d->groups[i].grp_id);
  }
  for (int i = 0; i < d->num_points; ++i)
    place(self, "addPoint",
          OdcObject(OdcSendFactoryMsg(PointClass, "xDR_Read", OdcPtrArg(&d->points[i]))),
          d->points[i].group);
  for (int i = 0; i < d->num_curves; ++i) {
    QemCurveClass_& r = d->curves[i];
    OdcClassRec* cls = r.curve_type == QEM_CURVE_LINE     ? LineClass
                       : r.curve_type == QEM_CURVE_SPLINE ? SplCrvClass
                                                          : nullptr;
    // A record of an unknown curve type has no class and is skipped without failing the read;
    // patches below are treated alike.
    if (cls) place(self, "addCurve", OdcObject(OdcSendFactoryMsg(cls, "xDR_Read", OdcPtrArg(&r))), r.group);
  }
  for (int i = 0; i < d->num_patches; ++i) {
    QemPatchClass_& r = d->patches[i];
    OdcClassRec* cls = r.patch_type == QEM_PATCH_PLANAR       ? PlnPatchClass
                       : r.patch_type == QEM_PATCH_TRIANGULAR ? BzaPatchClass
                       : r.patch_type == QEM_PATCH_SPLINE     ? SplPatchClass
                                                              : nullptr;
    if (cls)
      place(self, "addSurface", OdcObject(OdcSendFactoryMsg(cls, "xDR_Read", OdcPtrArg(&r))),
            r.group);
  }
  // The tree and the bounding box are reset after the items are placed, which also discards
  // whatever placing them may have entered there. Done earlier, the reset would not cover that.
  if (q.oct_tree) OdcSendMsg(q.oct_tree, "free");
  q.oct_tree = static_cast<OdcObject>(OdcSendFactoryMsg(OctTreeClass, "new"));
  q.boundingbox = BndBox{};
  q.boundingbox_set = 0;
  return self;
}
