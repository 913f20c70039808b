// The crack records of the model file: the Crack and ThreeDCrk parts in
// binary and ASCII form, older file versions, the history records, the
// front starts, and damaged records refused without a half-read crack.
#include <cstring>
#include <string>
#include <vector>

#include "Gas/gas.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mem.h"
#include "crk_model_testing.h"

namespace {

// Gives the crack a history of the given steps (points per step) and the
// trailing empty record.
void set_history(ThreeDCrkRec* c, const std::vector<int>& steps) {
  // The inner arrays go first because they can be reached only through the step records, which are
  // freed right after this loop.
  for (int i = 0; i < c->fatig_step_num; ++i) {
    FatigueData& d = c->fatig_step_data[i];
    // The four arrays of a step are allocated together below, so a set pts stands for all of them;
    // an empty record is skipped.
    if (d.pts) utl_free(d.pts), utl_free(d.Ki), utl_free(d.Kii), utl_free(d.Kiii);
  }
  utl_free(c->fatig_step_data);
  // One record more than the steps given: {3, 3} makes three records, the last of them empty.
  c->fatig_step_num = static_cast<int>(steps.size()) + 1;
  // The trailing record gets no points or arrays below, so its zero count and null pointers come
  // from the zeroed allocation. The cleanup loop above depends on that null pts when a history is
  // replaced again.
  c->fatig_step_data =
      static_cast<FatigueData*>(utl_calloc(static_cast<unsigned>(c->fatig_step_num), sizeof(FatigueData)));
  for (std::size_t s = 0; s < steps.size(); ++s) {
    FatigueData& d = c->fatig_step_data[s];
    const int n = steps[s];
    // Each step gets its own area, 0.5 then 1.5, so records read back in the wrong order would
    // show up.
    d.area = 0.5f + static_cast<float>(s);
    d.n_frt = 1;
    d.n_pts = n;
    d.pts = static_cast<GeoPoint*>(utl_calloc(static_cast<unsigned>(n), sizeof(GeoPoint)));
    d.Ki = static_cast<float*>(utl_calloc(static_cast<unsigned>(n), sizeof(float)));
    d.Kii = static_cast<float*>(utl_calloc(static_cast<unsigned>(n), sizeof(float)));
    d.Kiii = static_cast<float*>(utl_calloc(static_cast<unsigned>(n), sizeof(float)));
    // The values differ by point and by factor. Point 2 gets x = 0.2, Ki = 12, Kii = -3 and Kiii =
    // 0.125, so a mixed-up column or a shifted point fails the comparison.
    for (int p = 0; p < n; ++p) {
      d.pts[p] = {0.1f * static_cast<float>(p), 0.25f, static_cast<float>(s)};
      d.Ki[p] = 10.0f + static_cast<float>(p);
      d.Kii[p] = -1.5f * static_cast<float>(p);
      d.Kiii[p] = 0.125f;
    }
  }
  // The empty slot may carry an area; it is written as 0.0.
  c->fatig_step_data[steps.size()].area = 7.0f;
}

// Holds the crack that the round-trip tests share. The helpers that write a crack to bytes, read
// it back and capture printed text come from the base class or its header.
class CrackRecords : public CrkModelTest {
 protected:
  // The penny crack with the values of the record tests.
  OdcObject prepared() {
    // EXPECT is used because the fatal ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    const kt::CrkBlockCrack p = kt::crk_penny_block();
    EXPECT_TRUE(p.ok);
    ThreeDCrkRec* c = crk_3d(p.crack);
    c->area = 1.5f;
    c->volume = 0.25f;
    c->tolerance = 0.1f;
    c->front_region = 1;
    c->front_radius = 0.05f;
    // Two steps of three points plus the empty record. The size check in the round-trip test
    // counts on exactly these numbers.
    set_history(c, {3, 3});
    return p.crack;
  }
};

TEST_F(CrackRecords, BinaryRecordSizeAndRoundTripInBothForms) {
  const OdcObject crk = prepared();
  ThreeDCrkRec* c = crk_3d(crk);
  ASSERT_EQ(c->num_fronts, 1);
  ASSERT_NE(c->end_bdry_vt[0], nullptr);
  const std::string name = c->crack.name;
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(name.rfind("ThreeDCrack_", 0), 0u);
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii);
    int r = 0;
    const std::string bytes = written(crk, ascii, &r);
    EXPECT_EQ(r, 1);
    if (!ascii) {
      // n is the number of front starts, s the history records including the empty one, pts the
      // points of all steps together and l the length of the name.
      const std::size_t n = 1, s = 3, pts = 6, l = name.size();
      // In order: type, name length, name, number of starts, three floats (area, volume,
      // tolerance), two marks per start, number of records, three words per record (area, n_frt,
      // n_pts), six floats per point, then front region and radius. With the values above that is
      // 224 bytes plus the name.
      EXPECT_EQ(bytes.size(), 4 + 4 + l + 4 + 12 + 8 * n + 4 + 12 * s + 24 * pts + 8);
    }
    int ok = 0;
    const OdcObject back = read_back(bytes, ascii, &ok);
    ASSERT_EQ(ok, 1);
    ASSERT_NE(back, 0u);
    ThreeDCrkRec* b = crk_3d(back);
    EXPECT_EQ(OdcSendMsg(back, "typeOf"), 1);
    EXPECT_STREQ(OdcPtrResult<const char>(OdcSendMsg(back, "nameOf")), name.c_str());
    // Exact equality is asked of the ASCII pass too, so the text must carry enough digits to
    // restore a float, which takes nine significant ones.
    EXPECT_EQ(b->area, 1.5f);
    EXPECT_EQ(b->volume, 0.25f);
    EXPECT_EQ(b->tolerance, 0.1f);
    EXPECT_EQ(b->num_fronts, 1);
    EXPECT_EQ(b->alloc_fronts, 1);
    // The file holds marks, not pointers. The model stays in memory between writing and reading,
    // so the marks must lead back to the very same vertex and edge.
    EXPECT_EQ(b->end_bdry_vt[0], c->end_bdry_vt[0]);
    EXPECT_EQ(b->end_bdry_edge[0], c->end_bdry_edge[0]);
    EXPECT_EQ(b->front_region, 1);
    EXPECT_EQ(b->front_radius, 0.05f);
    // The size formula leaves no room for options, so these values are those the reading crack
    // sets up for itself.
    EXPECT_EQ(b->crk_options->n_sdv, 24);
    EXPECT_EQ(b->crk_options->save_sifs, 1);
    ASSERT_EQ(b->fatig_step_num, 3);
    for (int s = 0; s < 2; ++s) {
      const FatigueData& d = b->fatig_step_data[s];
      const FatigueData& e = c->fatig_step_data[s];
      EXPECT_EQ(d.area, e.area);
      ASSERT_EQ(d.n_pts, 3);
      for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(d.pts[p].x, e.pts[p].x);
        EXPECT_EQ(d.Ki[p], e.Ki[p]);
        EXPECT_EQ(d.Kii[p], e.Kii[p]);
        EXPECT_EQ(d.Kiii[p], e.Kiii[p]);
      }
    }
    // The empty record is read back as a record of its own and not dropped, although it has no
    // points.
    EXPECT_EQ(b->fatig_step_data[2].n_pts, 0);
    EXPECT_EQ(b->fatig_step_data[2].area, 0.0f);
    OdcSendMsg(back, "free");
  }
}

TEST_F(CrackRecords, TheCrackTableReadsItsCracksBackAndRewritesThemByteIdentical) {
  // Through the crack table: the cracks read in take the place of the
  // written ones under the same keys, own the crack's faces again and
  // rewrite every byte the same.
  prepared();
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii);
    // Writes the whole crack table in the current form and returns its bytes. It is called before
    // and after the read, so both results come from the same path.
    auto table = [&] {
      FILE* fp = std::tmpfile();
      EXPECT_EQ(gas_WriteCRK(fp, static_cast<gasBoolean>(ascii)), gasTrue);
      std::string out;
      std::rewind(fp);
      // ch is an int so that a data byte of 0xFF is not taken for EOF.
      for (int ch; (ch = std::fgetc(fp)) != EOF;) out.push_back(static_cast<char>(ch));
      std::fclose(fp);
      return out;
    };
    const std::string first = table();
    // The handle is taken before the read, since afterwards the table holds a different object
    // under the first key.
    OdcObject old = 0;
    ASSERT_TRUE(gas_GetCRK(gas_GetFirst(), &old));
    FILE* fp = std::tmpfile();
    std::fwrite(first.data(), 1, first.size(), fp);
    std::rewind(fp);
    int vers[2] = {4, 0};
    ASSERT_EQ(gas_ReadCRK(fp, static_cast<gasBoolean>(ascii), vers, vers), gasTrue);
    std::fclose(fp);
    OdcObject now = 0;
    ASSERT_TRUE(gas_GetCRK(gas_GetFirst(), &now));
    // A new handle shows that the crack was really built from the file; otherwise the byte
    // comparison below could pass on the untouched old one.
    EXPECT_NE(now, old);
    EXPECT_EQ(OdcSendMsg(now, "isCrackValid"), 1);
    EXPECT_EQ(OdcSendMsg(now, "getNumFronts"), 1);
    EXPECT_EQ(table(), first);
  }
}

TEST_F(CrackRecords, OlderVersionsLackFields) {
  // Version 2.02: points of x, y, z and K_I only, no front region.
  struct Case {
    // Kii and Kiii appear in the record from 2.3 on and the front region from 3.1 on. The cases
    // stand on both sides of each step.
    int major, minor;
    bool k23, region;
  };
  const std::vector<Case> cases = {{2, 2, false, false}, {2, 3, true, false}, {3, 0, true, false},
                                   {3, 1, true, true}};
  for (const Case& v : cases) {
    SCOPED_TRACE(std::to_string(v.major) + "." + std::to_string(v.minor));
    for (int ascii : {0, 1}) {
      std::string s;
      // Both arms of the conditional must have the same type, so the text arm ends in void() to
      // match put_i.
      auto I = [&](int x) { ascii ? (s += std::to_string(x) + "\n", void()) : put_i(s, x); };
      auto F = [&](float x) {
        if (ascii) {
          char b[32];
          // Eight decimals in exponent form give nine significant digits, enough to bring any
          // float back unchanged.
          std::snprintf(b, sizeof b, "%14.8e\n", static_cast<double>(x));
          s += b;
        } else {
          put_f(s, x);
        }
      };
      I(1);
      // The ASCII form ends the name at the line end; the binary form puts its length, here 5, in
      // front and no terminator after it.
      if (ascii) {
        s += "Old_1\n";
      } else {
        put_i(s, 5);
        s += "Old_1";
      }
      // No front starts, then area, volume and tolerance, then one history record with area 3.0,
      // one front and one point. The order must match the reader's, since the values carry no
      // labels.
      I(0);
      F(2.0f);
      F(0.5f);
      F(0.01f);
      I(1);
      F(3.0f);
      I(1);
      I(1);
      F(1.0f), F(2.0f), F(3.0f), F(40.0f);
      if (v.k23) F(5.0f), F(6.0f);
      if (v.region) I(1), F(0.25f);
      const int vers[2] = {v.major, v.minor};
      int ok = 0;
      const OdcObject o = read_back(s, ascii, &ok, vers);
      ASSERT_EQ(ok, 1);
      ThreeDCrkRec* c = crk_3d(o);
      EXPECT_STREQ(c->crack.name, "Old_1");
      EXPECT_EQ(c->num_fronts, 0);
      // One slot is kept allocated even when the record has no starts.
      EXPECT_EQ(c->alloc_fronts, 1);
      ASSERT_EQ(c->fatig_step_num, 1);
      ASSERT_EQ(c->fatig_step_data[0].n_pts, 1);
      EXPECT_EQ(c->fatig_step_data[0].Ki[0], 40.0f);
      // Factors that the older version lacks must read as 0.0, not as the next values in the file
      // or leftover memory.
      EXPECT_EQ(c->fatig_step_data[0].Kii[0], v.k23 ? 5.0f : 0.0f);
      EXPECT_EQ(c->fatig_step_data[0].Kiii[0], v.k23 ? 6.0f : 0.0f);
      EXPECT_EQ(c->front_region, v.region ? 1 : 0);
      EXPECT_EQ(c->front_radius, v.region ? 0.25f : 0.0f);
      OdcSendMsg(o, "free");
    }
  }
}

TEST_F(CrackRecords, NoStartsAndNoHistoryReadAsOneEmptyRecord) {
  // A negative count must act like zero: no start or record is read for it, and the front region
  // follows directly.
  for (int n : {0, -3}) {
    for (int steps : {0, -1}) {
      std::string s;
      put_i(s, 1);
      put_i(s, 3);
      s += "C_0";
      put_i(s, n);
      put_f(s, 0), put_f(s, 0), put_f(s, 0);
      put_i(s, steps);
      // These are the front region and radius. If a negative count made the reader skip or take
      // extra words, it would miss them and the read would fail.
      put_i(s, 0), put_f(s, 0);
      int ok = 0;
      const OdcObject o = read_back(s, 0, &ok);
      ASSERT_EQ(ok, 1);
      ThreeDCrkRec* c = crk_3d(o);
      EXPECT_EQ(c->num_fronts, 0);
      EXPECT_EQ(c->alloc_fronts, 1);
      EXPECT_EQ(c->fatig_step_num, 1);
      EXPECT_EQ(c->fatig_step_data[0].n_pts, 0);
      EXPECT_EQ(c->fatig_step_data[0].area, 0.0f);
      OdcSendMsg(o, "free");
    }
  }
}

TEST_F(CrackRecords, AStartThatLeftTheCrackIsNotWritten) {
  const kt::CrkBlockCrack p = kt::crk_penny_block();
  ASSERT_TRUE(p.ok);
  ThreeDCrkRec* c = crk_3d(p.crack);
  ASSERT_EQ(c->num_fronts, 1);
  const std::string with = written(p.crack, 0);
  // A block corner belongs to no crack.
  Vertex* corner = nullptr;
  // curr_model is used below, so the geometry model has to be made current first.
  red_setmodel(GEO_MODEL);
  for (Vertex* v = curr_model->mv_ptr; v; v = v->v_next) {
    if (!sas_VtIsPartOfCrk(v)) {
      corner = v;
      break;
    }
    // The list may close on its head, in which case next is never null; this ends the walk after
    // one round.
    if (v->v_next == curr_model->mv_ptr) break;
  }
  ASSERT_NE(corner, nullptr);
  Vertex* was = c->end_bdry_vt[0];
  // The crack's start now points at a vertex outside the crack, which the writer has to notice by
  // itself.
  c->end_bdry_vt[0] = corner;
  const std::string without = written(p.crack, 0);
  // Put back at once, so that the crack is whole again for whatever uses or frees it later.
  c->end_bdry_vt[0] = was;
  // The missing start accounts for two 4-byte marks, vertex and edge. The count word stays and
  // must say 0, which the read below confirms.
  EXPECT_EQ(without.size(), with.size() - 8);
  int ok = 0;
  const OdcObject o = read_back(without, 0, &ok);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(crk_3d(o)->num_fronts, 0);
  OdcSendMsg(o, "free");
}

TEST_F(CrackRecords, DamagedRecordsAreRefusedWithTheProblemNamed) {
  const kt::CrkBlockCrack p = kt::crk_penny_block();
  ASSERT_TRUE(p.ok);
  set_history(crk_3d(p.crack), {2});
  const std::string good = written(p.crack, 0);
  const int name_len = static_cast<int>(std::strlen(crk_3d(p.crack)->crack.name));
  // Offsets in the good record.
  const std::size_t at_len = 4, at_n = 8 + name_len, at_marks = at_n + 16, at_s = at_marks + 8,
                    at_npts = at_s + 4 + 8;
  // Swaps one 4-byte word and leaves the length and all other bytes alone, so a case has just one
  // thing wrong with it.
  auto with_word = [&](std::size_t at, int v) {
    std::string s = good;
    std::string w;
    put_i(w, v);
    s.replace(at, 4, w);
    return s;
  };
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"name length 80", with_word(at_len, 80), "name length 80"},
      {"negative name length", with_word(at_len, -1), "name length -1"},
      {"starts beyond the file", with_word(at_n, 1000000), "front starts do not fit"},
      {"vertex mark of no vertex", with_word(at_marks, 9999999), "names no live vertex"},
      {"edge mark of no edge", with_word(at_marks + 4, 0), "names no live edge"},
      {"history beyond the file", with_word(at_s, 500000), "history records do not fit"},
      {"negative point count", with_word(at_npts, -2), "negative number of points"},
      {"points beyond the file", with_word(at_npts, 100000), "points do not fit"},
      {"cut in the name", good.substr(0, 10), "ioREAD"},
      {"cut in the history", good.substr(0, at_npts + 20), "ThreeDCrk.Read"},
      {"cut before the front region", good.substr(0, good.size() - 4), "front region"},
  };
  // Taken before the damaged reads, to show that a refused record leaves no crack behind in the
  // table.
  int before = 0;
  gas_GetNumCRKs(&before);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Both results start at values that the checks reject, so a reader that sets nothing cannot
    // pass.
    int ok = -1;
    OdcObject o = 1;
    const std::string out = printed([&] { o = read_back(k.bytes, 0, &ok); });
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(o, 0u);
    EXPECT_NE(out.find(k.says), std::string::npos) << out;
    int now = 0;
    gas_GetNumCRKs(&now);
    EXPECT_EQ(now, before);
  }
  // ASCII: a missing value and a name that is not there.
  const std::string asc = written(p.crack, 1);
  // Cut at a line end: the last value (the front radius) is missing.
  const std::size_t last_line = asc.rfind('\n', asc.size() - 2) + 1;
  for (std::size_t cut : {std::size_t{2}, asc.size() / 2, last_line}) {
    SCOPED_TRACE(cut);
    int ok = -1;
    OdcObject o = 1;
    printed([&] { o = read_back(asc.substr(0, cut), 1, &ok); });
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(o, 0u);
  }
}

TEST_F(CrackRecords, AFailedWriteReturnsZero) {
  const kt::CrkBlockCrack p = kt::crk_penny_block();
  ASSERT_TRUE(p.ok);
  // On Linux this device opens normally, but writes to it fail as on a full disk.
  FILE* full = std::fopen("/dev/full", "w");
  if (!full) GTEST_SKIP() << "no /dev/full";
  // Without a buffer the failure shows in the write call itself; with one, a short record could
  // seem to succeed until the flush.
  std::setvbuf(full, nullptr, _IONBF, 0);
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii);
    int r = -1;
    const std::string out = printed([&] { r = static_cast<int>(OdcSendMsg(p.crack, "write", OdcPtrArg(full), ascii)); });
    EXPECT_EQ(r, 0);
    EXPECT_NE(out.find("macro failed in Crack.Write()"), std::string::npos) << out;
  }
  std::fclose(full);
}

TEST_F(CrackRecords, FactoriesNamesAndTypes) {
  const OdcObject a = kt::crk_new_threed();
  const OdcObject surf = static_cast<OdcObject>(OdcSendFactoryMsg(&SurfCrkClassRec, "new"));
  const OdcObject intern = static_cast<OdcObject>(OdcSendFactoryMsg(&InternCrkClassRec, "new"));
  const OdcObject sym = static_cast<OdcObject>(OdcSendFactoryMsg(&SymCrkClassRec, "new"));
  // The first three classes draw their numbers from one shared counter, while SymCrk has its own
  // prefix and starts at 0.
  EXPECT_STREQ(crk_3d(a)->crack.name, "ThreeDCrack_0");
  EXPECT_STREQ(crk_3d(surf)->crack.name, "ThreeDCrack_1");
  EXPECT_STREQ(crk_3d(intern)->crack.name, "ThreeDCrack_2");
  EXPECT_STREQ(crk_3d(sym)->crack.name, "SymCrack_0");
  EXPECT_EQ(OdcSendMsg(surf, "typeOf"), 1);
  EXPECT_EQ(OdcSendMsg(sym, "typeOf"), 4);
  EXPECT_EQ(OdcSendMsg(surf, "isMemberOf", OdcPtrArg(&SurfCrkClassRec)), 1);
  // A freed counter is taken again first.
  OdcSendMsg(surf, "free");
  // Number 1 is the gap left by surf; a counter that only grew would give 3 here.
  const OdcObject again = kt::crk_new_threed();
  EXPECT_STREQ(crk_3d(again)->crack.name, "ThreeDCrack_1");
  // A SurfCrk record reads back through the SymCrk factory as a SymCrk.
  int ok = 0;
  // The class of the result follows from the factory asked, not from the bytes, which were written
  // by an InternCrk.
  const OdcObject s2 = read_back(written(intern, 0), 0, &ok, nullptr, &SymCrkClassRec);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(OdcSendMsg(s2, "isMemberOf", OdcPtrArg(&SymCrkClassRec)), 1);
  OdcSendMsg(s2, "free");
  // A new crack's defaults.
  ThreeDCrkRec* c = crk_3d(a);
  EXPECT_EQ(c->alloc_fronts, 1);
  EXPECT_EQ(c->fatig_step_num, 1);
  EXPECT_EQ(c->crk_options->n_sdv, 24);
  EXPECT_EQ(c->crk_options->plt, 1);
  EXPECT_EQ(OdcSendMsg(a, "isCrackValid"), 0);
}

TEST_F(CrackRecords, SifRespAllocAndFree) {
  const OdcObject a = kt::crk_new_threed();
  ThreeDCrkRec* c = crk_3d(a);
  AllocSifResp(a, 0, 4);
  // The reference is kept across the later calls, which replace the arrays inside the slot but
  // must leave the slot where it is.
  SifResp& r = c->sif_resp[0];
  EXPECT_EQ(r.n_sdv, 4);
  EXPECT_EQ(r.sif_avail, CrkFalse);
  EXPECT_EQ(r.ext_avail, CrkFalse);
  EXPECT_EQ(r.fit_avail, CrkFalse);
  // The bound is inclusive: n_sdv divisions have n_sdv + 1 points, so four divisions need five
  // entries.
  for (int i = 0; i <= 4; ++i) {
    EXPECT_EQ(r.ki[i], 0.0f);
    EXPECT_EQ(r.pt_list[i].x, 0.0f);
    EXPECT_EQ(r.fit_pts[i].reg, nullptr);
    EXPECT_EQ(r.angle[i], 0.0f);
  }
  // Set by hand so that the next allocation has a flag to clear.
  r.sif_avail = CrkTrue;
  AllocSifResp(a, 0, 2);  // again: the old arrays go first
  EXPECT_EQ(r.n_sdv, 2);
  EXPECT_EQ(r.sif_avail, CrkFalse);
  FreeSifResp(a, 0);
  EXPECT_EQ(r.n_sdv, 0);
  EXPECT_EQ(r.pt_list, nullptr);
  FreeSifResp(a, 0);  // freeing again changes nothing
  EXPECT_EQ(r.n_sdv, 0);
  // The new crack has a single slot, so index 5 is out of range. There is nothing to compare; the
  // call just has to return.
  AllocSifResp(a, 5, 3);  // no such slot
}

}  // namespace
