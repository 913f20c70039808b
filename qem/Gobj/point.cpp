// The Point class.
#include "qem/Gobj/point.h"

#include <cstddef>
#include <cstring>
#include <iterator>

#include "qem/Gobj/qemrec.h"

// Handles messages for a named object that holds a single coordinate, as two method tables over
// the GeoObject base. Handlers reach the record through rec and leave the name, attributes and
// storage to the superclass. Both factory messages end in pt_factory_new, since reading a binary
// record only unpacks it and sends "new". The octree flag is plain state that is set, cleared and
// read by message; it starts at 0 in new objects and in duplicates.
static PointRec* rec(OdcObject h) { return reinterpret_cast<PointRec*>(OdcObjectAddress(h)); }

// The field is zeroed first, so the bytes after the name are defined in a written record. At most
// QEM_REC_NAME - 1 characters are copied, which keeps a closing zero; longer names are cut and a
// null name leaves the field all zero.
void qem_rec_name(char dst[QEM_REC_NAME], const char* name) {
  std::memset(dst, 0, QEM_REC_NAME);
  if (name) std::strncpy(dst, name, QEM_REC_NAME - 1);
}

static ODC_METHOD(pt_is_in_oct_tree) { return rec(self)->point.added_to_oct_tree; }

static ODC_METHOD(pt_set_in_oct_tree) {
  rec(self)->point.added_to_oct_tree = 1;
  return self;
}

static ODC_METHOD(pt_clear_in_oct_tree) {
  rec(self)->point.added_to_oct_tree = 0;
  return self;
}

static ODC_METHOD(pt_location) {
  *OdcPtrResult<GeoCoord>(a1) = rec(self)->gobj.coords[0];
  return self;
}

static ODC_METHOD(pt_hit_centroid) {
  return qem_pick_near(OdcPtrResult<GeoPickRec>(a1), &rec(self)->gobj.coords[0], 10.0f,
                       OdcPtrResult<float>(a2));
}

static ODC_METHOD(pt_display) {
  OdcSendMsg(static_cast<OdcObject>(a1), "addPoints", 1, OdcPtrArg(rec(self)->gobj.coords));
  return self;
}

static ODC_METHOD(pt_duplicate) {
  OdcObject copy = static_cast<OdcObject>(OdcSendSuper(self, PointClass, "duplicate", a1));
  // The copy has not been put into an octree, whatever the flag of its source says.
  rec(copy)->point.added_to_oct_tree = 0;
  return copy;
}

static ODC_METHOD(pt_script) {
  FILE* fd = OdcPtrResult<FILE>(a1);
  const GeoObjectPart& g = rec(self)->gobj;
  const GeoCoord& p = g.coords[0];
  std::fprintf(fd, "define point %s = { %16.9g %16.9g %16.9g } ", g.name, double(p.x),
               double(p.y), double(p.z));
  // The superclass continues on the same line, so the newline has to wait until after it.
  OdcSendSuper(self, PointClass, "script", a1);
  std::fputs("\n", fd);
  return self;
}

static ODC_METHOD(pt_script_pts) {
  const GeoCoord& p = rec(self)->gobj.coords[0];
  std::fprintf(OdcPtrResult<FILE>(a1), "%16.9g %16.9g %16.9g\n", double(p.x), double(p.y),
               double(p.z));
  return self;
}

static ODC_METHOD(pt_xdr_write) {
  auto* r = OdcPtrResult<QemPointClass_>(a1);
  qem_rec_name(r->name, rec(self)->gobj.name);
  r->point = rec(self)->gobj.coords[0];
  r->group = static_cast<int>(a2);
  return self;
}

static ODC_METHOD(pt_free) { return OdcSendSuper(self, PointClass, "free"); }

static ODC_METHOD(pt_factory_new) {
  // The inserted 1 is the coordinate count that goes ahead of the location and the name.
  OdcObject h = static_cast<OdcObject>(OdcSendSuper(self, &_PointClassRec, "new", 1, a1, a2));
  rec(h)->point.added_to_oct_tree = 0;
  return h;
}

static ODC_METHOD(pt_factory_xdr_read) {
  auto* r = OdcPtrResult<QemPointClass_>(a1);
  // One byte longer than the field and zeroed, so a name that fills all QEM_REC_NAME bytes still
  // ends.
  char name[QEM_REC_NAME + 1] = {};
  std::memcpy(name, r->name, QEM_REC_NAME);
  return OdcSendMsg(self, "new", OdcPtrArg(&r->point), OdcPtrArg(name));
}

static const OdcSelEntry pt_selectors[] = {
    {"isInOctTree", pt_is_in_oct_tree}, {"setInOctTree", pt_set_in_oct_tree},
    {"clearInOctTree", pt_clear_in_oct_tree}, {"getCentroid", pt_location},
    {"location", pt_location},          {"hitCentroid", pt_hit_centroid},
    {"display", pt_display},            {"duplicate", pt_duplicate},
    {"script", pt_script},              {"scriptPts", pt_script_pts},
    {"xDR_Write", pt_xdr_write},        {"free", pt_free},
};

static const OdcInstItem pt_items[] = {
    {"added_to_oct_tree",
     int(offsetof(PointRec, point) + offsetof(PointPart, added_to_oct_tree))}};

static const OdcSelEntry pt_factory_selectors[] = {{"new", pt_factory_new},
                                                   {"xDR_Read", pt_factory_xdr_read}};

OdcClassRec _PointClassRec = {&_OdcObjectClassRec, &_GeoObjectClassRec, "Point Factory",
                              sizeof(OdcObjectRec), pt_factory_selectors,
                              unsigned(std::size(pt_factory_selectors)), 0, 0, nullptr};

OdcClassRec PointClassRec = {&_PointClassRec, &GeoObjectClassRec, "Point", sizeof(PointRec),
                             pt_selectors, unsigned(std::size(pt_selectors)), 0,
                             unsigned(std::size(pt_items)), pt_items};

OdcClassRec* PointClass = &PointClassRec;
