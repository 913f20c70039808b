// The analysis classes and the holder of the current analysis object.
#include <gtest/gtest.h>

#include <string>

#include "Ait/ait_analysis.h"

namespace {

OdcObject make(const char* name) {
  return static_cast<OdcObject>(OdcSendFactoryMsg(AnalSTAGSClass, "new", OdcPtrArg(name)));
}

// The holder is program-wide; one test walks its life. Under ctest every
// test runs in a process of its own, so the holder starts empty there.
TEST(AitAnalysis, HolderFactoriesTagsAndFreeing) {
  const bool fresh = !AitAOExists();
  if (fresh) {
    EXPECT_EQ(AitAO(), 0u);
  }
  OdcObject first = make("first");
  ASSERT_NE(first, 0u);
  EXPECT_EQ(AitAOExists(), 1);
  EXPECT_EQ(AitAO(), first);
  AnalysisRec* rec = AitAnalysisRec(first);
  EXPECT_STREQ(rec->anl.fs_model, "first");
  EXPECT_EQ(rec->anl.my_type, aoSTAGS);
  EXPECT_EQ(OdcSendMsg(first, "fsTag"), 0);
  OdcSendMsg(first, "setFsTag", -42);
  EXPECT_EQ(OdcSendMsg(first, "fsTag"), -42);
  EXPECT_EQ(OdcSendMsg(first, "isKindOf", OdcPtrArg(AnalysisClass)), 1);

  // A later object frees exactly the current one.
  OdcObject bystander = make("bystander");
  EXPECT_EQ(OdcObjectAddress(first), nullptr);
  std::string long_name(79, 'n');
  OdcObject second = make(long_name.c_str());
  EXPECT_EQ(OdcObjectAddress(bystander), nullptr);
  ASSERT_NE(OdcObjectAddress(second), nullptr);
  EXPECT_EQ(std::string(AitAnalysisRec(second)->anl.fs_model), long_name);
  std::string longer(120, 'm');
  OdcObject third = make(longer.c_str());
  EXPECT_EQ(std::string(AitAnalysisRec(third)->anl.fs_model), longer.substr(0, 79));

  // Through the superclass factory with another type.
  OdcObject zam = static_cast<OdcObject>(
      OdcSendFactoryMsg(AnalysisClass, "new", aoZAM, OdcPtrArg("zam")));
  EXPECT_EQ(OdcObjectAddress(third), nullptr);
  EXPECT_EQ(AitAnalysisRec(zam)->anl.my_type, aoZAM);
  EXPECT_EQ(OdcSendMsg(zam, "isMemberOf", OdcPtrArg(AnalysisClass)), 1);

  // Freeing does not tell the holder.
  OdcObject last = make("last");
  OdcSendMsg(last, "free");
  EXPECT_EQ(OdcObjectAddress(last), nullptr);
  EXPECT_EQ(AitAO(), last);
  EXPECT_EQ(AitAOExists(), 1);
  // The next object may reuse the freed handle; it must not be freed as
  // the "previous" object, and neither may another object in that slot.
  OdcObject next = make("next");
  ASSERT_NE(OdcObjectAddress(next), nullptr);
  EXPECT_STREQ(AitAnalysisRec(next)->anl.fs_model, "next");
  OdcSendMsg(next, "free");
  OdcObject stranger = OdcNewObject(16);
  OdcObject after = make("after");
  EXPECT_NE(OdcObjectAddress(stranger), nullptr);
  EXPECT_NE(OdcObjectAddress(after), nullptr);
  OdcFreeObject(stranger);
}

TEST(AitAnalysis, CouplerSelectorsAnswerZeroAndStoreNothing) {
  OdcObject ao = make("coupler");
  int out = 77;
  EXPECT_EQ(OdcSendMsg(ao, "defineCplrModel", 0, 0), 0);
  EXPECT_EQ(OdcSendMsg(ao, "getSolution"), 0);
  EXPECT_EQ(OdcSendMsg(ao, "mapAitElNum", 5, OdcPtrArg(&out)), 0);
  EXPECT_EQ(OdcSendMsg(ao, "mapStagElNum", 5, OdcPtrArg(&out)), 0);
  EXPECT_EQ(out, 77);
  EXPECT_EQ(OdcSendMsg(ao, "respondsTo", OdcPtrArg("getSolution")), 1);
}

}  // namespace
