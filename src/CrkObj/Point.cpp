// The Point class.
#include "CrkObj/Point.h"

#include <cstddef>
#include <cstdio>
#include <iterator>

// Implements a geometry object holding one coordinate as a pair of class records, whose selector
// tables route messages to the static methods. Instance methods reach their data through this cast
// from handle to record, while construction is forwarded to the superclass factory. The cast
// checks nothing, so self must be a handle to an instance laid out as PointRec.
static GeoObjectPart* geo_part(OdcObject self) {
  return &reinterpret_cast<PointRec*>(OdcObjectAddress(self))->geo_object;
}

static ODC_METHOD(point_location) {
  *OdcPtrResult<GeoPoint>(a1) = geo_part(self)->coords[0];
  return self;
}

static ODC_METHOD(point_display) {
  // The pointer refers to the object's own storage, not to a copy.
  OdcSendMsg(static_cast<OdcObject>(a1), "addPoints", 1, OdcPtrArg(geo_part(self)->coords));
  return self;
}

static ODC_METHOD(point_script) {
  const GeoObjectPart* g = geo_part(self);
  const GeoPoint& p = g->coords[0];
  // A null name is written as nothing, and %g keeps six significant digits, so 1234567 comes out
  // as 1.23457e+06.
  std::fprintf(OdcPtrResult<FILE>(a1), "define point %s = { %g %g %g }\n", g->name ? g->name : "",
               p.x, p.y, p.z);
  return self;
}

static ODC_METHOD(point_factory_new) {
  return OdcSendSuper(self, &_PointClassRec, "new", 1, a1, a2);
}

static const OdcSelEntry point_selectors[] = {
    {"location", point_location},
    {"display", point_display},
    {"script", point_script},
};

// Offsets count from the start of the whole record, hence the sum of two.
static const OdcInstItem point_items[] = {
    {"empty", offsetof(PointRec, point) + offsetof(PointPart, empty)},
};

static const OdcSelEntry point_factory_selectors[] = {{"new", point_factory_new}};

OdcClassRec _PointClassRec = {&_OdcObjectClassRec,
                              &_GeoObjectClassRec,
                              "Point Factory",
                              sizeof(OdcObjectRec),
                              point_factory_selectors,
                              unsigned(std::size(point_factory_selectors)),
                              0,
                              0,
                              nullptr};

OdcClassRec PointClassRec = {&_PointClassRec,
                             &GeoObjectClassRec,
                             "Point",
                             sizeof(PointRec),
                             point_selectors,
                             unsigned(std::size(point_selectors)),
                             0,
                             unsigned(std::size(point_items)),
                             point_items};

OdcClassRec* PointClass = &PointClassRec;
