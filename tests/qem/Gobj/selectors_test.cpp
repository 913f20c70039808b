// Every selector that the modeller's code sends to the geometric classes,
// the groups and the model is answered by a method of the class or of one
// it inherits from, and not by a placeholder that ends the program. The
// table lists, class by class, what is sent: the requests to every item
// class, to points, curves and patches, to groups and to the model, and
// the messages the selection, file and construction code sends them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Odcp/odcP.h"
#include "qem/Gobj/bzapatch.h"
#include "qem/Gobj/group.h"
#include "qem/Gobj/line.h"
#include "qem/Gobj/plnpatch.h"
#include "qem/Gobj/point.h"
#include "qem/Gobj/polycrv.h"
#include "qem/Gobj/qemobject.h"
#include "qem/Gobj/splcrv.h"
#include "qem/Gobj/splpatch.h"

namespace {

using List = std::vector<const char*>;

// Joins lists so that a table row can be written as a sum. The left list is taken by value and
// extended, which leaves the shared constants unchanged. Duplicates stay: "tolerance" is in both
// kGeo and kCurve, so if it were missing it would be named twice.
List operator+(List a, const List& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Selectors with a real method (inherited ones count).
std::string unanswered(OdcClassRec* cls, const List& sels) {
  // Looks each selector up by its code without sending it, so no object is needed and no method
  // runs. The result is the missing names, each followed by a space; an empty string means that
  // all are answered.
  std::string missing;
  for (const char* s : sels) {
    OdcMethod m = OdcFindMethod(cls, OdcStringToScode(s));
    // Two ways to be missing: no method found in the class or above it, or the placeholder found,
    // which is a method pointer like any other and would pass a plain null test.
    if (!m || m == OdcSubclassResponsible) missing += std::string(s) + " ";
  }
  return missing;
}

// What is asked of every item, groups included; the rows below add the narrower lists to it.
const List kItem = {"maxAndMin", "display", "hitTest", "hitCentroid", "hitBox", "free",
                    "name", "setGroup", "getGroup", "isKindOf", "duplicate", "translate",
                    "rotateAxis", "mirror", "xDR_Write", "script"};
// For the geometric classes but not for groups, whose own list names "tolerance" itself.
const List kGeo = {"setStringAtt", "tolerance"};
const List kPoint = {"location", "getCentroid", "isInOctTree", "setInOctTree", "clearInOctTree",
                     "scriptPts"};
// Shared by lines, splines and arcs; a line adds kLine to it.
const List kCurve = {"evaluate", "tolerance", "getNumSegments", "length", "getCentroid",
                     "isInOctTree", "setInOctTree", "clearInOctTree", "fineTuneGeometry",
                     "reNew", "uniformParam", "findParameter"};
const List kLine = {"tangent", "getReference"};
const List kPatch = {"evaluate", "corners", "tolerance", "getInteriorFlag",
                     "setInteriorFlag", "getMaterial", "setMaterial", "report", "reverse",
                     "setNormal", "returnExtraPoints", "boundCurves", "overlayCurve"};
// Only for the triangular and spline patches; the planar patch is not asked for these.
const List kInterp = {"interpPoints", "insertExtraPoints", "normal"};
// Added to kItem for the group row, so names that kItem already holds, such as "display" or
// "free", are not repeated here.
const List kGroup = {"add", "addPoint", "addCurve", "addSurface", "addGroup", "delete",
                     "itemList", "duplicateCurve", "duplicatePatch", "joiningCurve", "endPoints",
                     "insertInOctTree", "octTreeBndBox", "makePointsEqual", "nearestPoints",
                     "numberOfObjects", "numberOfSurfaces", "numberOfCurves", "numberOfPoints",
                     "addSurfaceToRED", "printFSYSFile", "tolerance", "sweep", "sweepAxis",
                     "setName"};
// Complete in itself and not added to kItem, since the model is not asked for item selectors such
// as "setGroup", "name" or "duplicate". "xDR_Read" stands here because the model reads into an
// existing object, while the item classes make a new one from a record and have it among their
// factory selectors.
const List kModel = {
    "free", "validDataExists", "setVersionNumber", "setDisplayType", "getDisplayType",
    "setSurfaceType", "setDispScale", "display", "hitTest", "hitCentroid", "hitBox", "itemList",
    "getObject", "add", "addPoint", "addCurve", "addSurface", "addGroup", "addUniquePoint",
    "setAddTol", "delete", "forAll", "uniquePointName", "uniqueCurveName", "uniqueSurfaceName",
    "setNamePrefix", "setItemName", "setItemNumber", "getGroup", "duplicatePoint",
    "duplicatePatch", "duplicateCurve", "locatePoint", "findCurve", "joiningCurve", "endPoints",
    "obtainJoinedCurves", "createCurve", "addPatchByCorners", "addPatchByCurves",
    "addPatchByCurvesAndCorners", "addPlanarPolygon", "sweep", "sweepAxis", "translate",
    "translateAxis", "mirror", "congruentEdges", "nearestPoints", "makePointsEqual",
    "octTreeBndBox", "insertInOctTree", "addSurfaceToRED", "numberOfSurfaces", "numberOfCurves",
    "numberOfPoints", "setIgesMode", "setCurMaterial", "script", "scriptPts", "printFSYSFile",
    "xDR_Write", "xDR_Read"};

TEST(QemSelectors, EveryClassAnswersWhatIsSentToIt) {
  // Each row keeps two lists because they are looked up in different places: instance selectors in
  // the class, factory selectors in the class of the class. PolyCrv has a list of its own, shorter
  // than the common ones. A selector newly sent to a class belongs in its row or in one of the
  // lists above.
  const struct {
    const char* what;
    OdcClassRec* cls;
    List instance;
    List factory;
  } rows[] = {
      {"Point", PointClass, kItem + kGeo + kPoint, {"new", "xDR_Read"}},
      {"Line", LineClass, kItem + kGeo + kCurve + kLine, {"new", "xDR_Read"}},
      {"SplCrv", SplCrvClass, kItem + kGeo + kCurve, {"new", "xDR_Read"}},
      {"ArcCrv", ArcCrvClass, kItem + kGeo + kCurve,
       {"new", "newBigArc", "newClosed", "new180Arc", "xDR_Read"}},
      {"PolyCrv", PolyCrvClass,
       {"tolerance", "getNumSegments", "evaluate", "report", "display", "duplicate", "script",
        "hitTest", "uniformParam", "free", "name", "setStringAtt"},
       {"newFromCoefs"}},
      {"PlnPatch", PlnPatchClass, kItem + kGeo + kPatch, {"new", "xDR_Read"}},
      {"BzaPatch", BzaPatchClass, kItem + kGeo + kPatch + kInterp, {"new", "xDR_Read"}},
      {"SplPatch", SplPatchClass, kItem + kGeo + kPatch + kInterp + List{"lineIntersect"},
       {"new", "xDR_Read"}},
      {"Group", GroupClass, kItem + kGroup, {"new", "xDR_Read"}},
      {"QemObject", QemObjectClass, kModel, {"new"}},
  };
  for (const auto& r : rows) {
    // Names the class in a failure, as the compared strings hold only selectors.
    SCOPED_TRACE(r.what);
    EXPECT_EQ(unanswered(r.cls, r.instance), "");
    // Factory messages go to the class object, so their methods are found through class_ and not
    // through the class's own table.
    EXPECT_EQ(unanswered(r.cls->class_, r.factory), "");
  }
  // and the check itself tells a missing selector
  EXPECT_EQ(unanswered(PointClass, {"evaluate", "noSuchSelectorAnywhere"}),
            "evaluate noSuchSelectorAnywhere ");
}

}  // namespace
