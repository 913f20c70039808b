// Handles, selector codes and permanent memory. The tables live for the
// whole process; the cases that check the first numbers given out need a
// process of their own, which ctest gives every case.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Odcp/odcP.h"

namespace {

bool fresh_tables() { return alloc_OTB == 0 && nextScode == 1; }

TEST(OdcTable, HandlesCountUpAndTheTableGrowsByFiveHundred) {
  if (!fresh_tables()) GTEST_SKIP() << "needs a process of its own (run through ctest)";
  std::vector<OdcObject> got;
  for (int i = 0; i < 499; i++) {
    got.push_back(OdcNewObject(8));
    ASSERT_EQ(got.back(), OdcObject(i + 1));
  }
  EXPECT_EQ(alloc_OTB, 500u);
  EXPECT_EQ(first_free_slot, 0u);
  EXPECT_EQ(OdcNewObject(8), 500u);
  EXPECT_EQ(alloc_OTB, 1000u);
  EXPECT_EQ(OdcNewObject(8), 501u);
  // Every earlier object is still where its handle says.
  for (OdcObject h : got) {
    OdcObject back = 0;
    ASSERT_EQ(OdcGetObject(OdcObjectAddress(h), &back), 1);
    EXPECT_EQ(back, h);
  }
  EXPECT_TRUE(objTable[0].free);  // slot 0 is never handed out
}

TEST(OdcTable, FreedHandlesComeBackLastFreedFirst) {
  std::vector<OdcObject> h;
  for (int i = 0; i < 10; i++) h.push_back(OdcNewObject(16));
  OdcFreeObject(h[7]);
  EXPECT_EQ(OdcObjectAddress(h[7]), nullptr);
  EXPECT_EQ(OdcNewObject(16), h[7]);

  OdcFreeObject(h[3]);
  OdcFreeObject(h[5]);
  OdcFreeObject(h[5]);  // a free slot again: nothing changes
  EXPECT_EQ(OdcNewObject(16), h[5]);
  EXPECT_EQ(OdcNewObject(16), h[3]);
  OdcObject next = OdcNewObject(16);
  EXPECT_NE(next, h[3]);
  EXPECT_NE(next, h[5]);

  // Handles that name nothing are ignored.
  unsigned head = first_free_slot;
  for (OdcObject bad : {OdcObject(0), OdcObject(alloc_OTB), OdcObject(0xffffffffu)}) {
    OdcFreeObject(bad);
    OdcRemoveFromOTB(bad);
    EXPECT_EQ(OdcObjectAddress(bad), nullptr);
  }
  EXPECT_EQ(first_free_slot, head);
}

TEST(OdcTable, NewObjectsAreZeroedAndFoundByAddress) {
  OdcObject h = OdcNewObject(64);
  auto* bytes = reinterpret_cast<unsigned char*>(OdcObjectAddress(h));
  for (int i = 0; i < 64; i++) ASSERT_EQ(bytes[i], 0) << i;
  OdcObject back = 0;
  EXPECT_EQ(OdcGetObject(bytes, &back), 1);
  EXPECT_EQ(back, h);
  int elsewhere;
  back = 99;
  EXPECT_EQ(OdcGetObject(&elsewhere, &back), 0);
  EXPECT_EQ(back, 99u);
}

TEST(OdcScode, FirstTextGetsOneAndTextsKeepTheirCodes) {
  if (!fresh_tables()) GTEST_SKIP() << "needs a process of its own (run through ctest)";
  EXPECT_EQ(OdcStringToScode("new"), 1u);
  EXPECT_EQ(OdcStringToScode("new"), 1u);
  EXPECT_EQ(OdcStringToScode("free"), 2u);
  EXPECT_EQ(OdcFetchScode("new"), 1u);
  EXPECT_STREQ(OdcScodeToString(2), "free");
}

TEST(OdcScode, LookupsAndUnknownCodes) {
  OdcScode a = OdcStringToScode("alpha");
  OdcScode b = OdcStringToScode("beta");
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  EXPECT_EQ(OdcStringToScode(nullptr), 0u);
  EXPECT_EQ(OdcFetchScode(nullptr), 0u);
  EXPECT_EQ(OdcScodeToString(0), nullptr);
  EXPECT_EQ(OdcScodeToString(nextScode), nullptr);  // not given out yet
  EXPECT_EQ(OdcScodeToString(nextScode + 1000), nullptr);

  // A lookup of a new text creates nothing.
  OdcScode before = nextScode;
  EXPECT_EQ(OdcFetchScode("neverUsedAsASelector"), 0u);
  EXPECT_EQ(nextScode, before);
  EXPECT_EQ(OdcScodeToString(before), nullptr);

  // The empty text and texts with characters above 127 are texts too.
  OdcScode empty = OdcStringToScode("");
  OdcScode high = OdcStringToScode("\xe9t\xe9");
  EXPECT_NE(empty, 0u);
  EXPECT_NE(high, empty);
  EXPECT_STREQ(OdcScodeToString(empty), "");
  EXPECT_STREQ(OdcScodeToString(high), "\xe9t\xe9");
  EXPECT_EQ(OdcFetchScode("\xe9t\xe9"), high);
}

// Many texts: the code-to-text table grows several times and the buckets
// hold chains; every text keeps its own code.
TEST(OdcScode, ThousandsOfTexts) {
  std::vector<std::string> texts;
  std::vector<OdcScode> codes;
  std::set<OdcScode> distinct;
  for (int i = 0; i < 3000; i++) {
    texts.push_back("sel" + std::to_string(i * 7919));
    codes.push_back(OdcStringToScode(texts.back().c_str()));
    distinct.insert(codes.back());
  }
  EXPECT_EQ(distinct.size(), texts.size());
  EXPECT_GT(maxScodes, nextScode - 1);
  for (std::size_t i = 0; i < texts.size(); i++) {
    ASSERT_EQ(OdcFetchScode(texts[i].c_str()), codes[i]) << texts[i];
    ASSERT_EQ(OdcStringToScode(texts[i].c_str()), codes[i]) << texts[i];
    ASSERT_STREQ(OdcScodeToString(codes[i]), texts[i].c_str());
  }
}

TEST(OdcPerm, BlocksAreAlignedRoundedAndDisjoint) {
  struct Req {
    unsigned length;
    unsigned char fill;
    unsigned char* p;
  } reqs[] = {{1, 0x11, nullptr},    {7, 0x22, nullptr},     {8, 0x33, nullptr},
              {9, 0x44, nullptr},    {8180, 0x55, nullptr},  {20000, 0x66, nullptr},
              {3, 0x77, nullptr},    {0, 0x00, nullptr},     {4000, 0x88, nullptr},
              {4000, 0x99, nullptr}, {4000, 0xaa, nullptr}};
  for (Req& r : reqs) {
    unsigned left = neverFreeTableSize;
    r.p = static_cast<unsigned char*>(OdcPermAlloc(r.length));
    ASSERT_NE(r.p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(r.p) % 8, 0u) << r.length;
    unsigned rounded = (r.length + 7) / 8 * 8;
    if (left >= rounded) {
      EXPECT_EQ(neverFreeTableSize, left - rounded) << r.length;  // taken from the piece
    }
    std::memset(r.p, r.fill, r.length);
  }
  for (const Req& r : reqs)
    for (unsigned i = 0; i < r.length; i++) ASSERT_EQ(r.p[i], r.fill) << r.length << " " << i;

  char src[] = "overlapping copy";
  OdcByteCopy(src, src + 4, 8);
  EXPECT_STREQ(src, "overoverlappcopy");
}

}  // namespace
