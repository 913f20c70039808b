// The binary model file: its bytes, round trips, old versions and the
// checks of the decoder.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "qem/Gobj/bzapatch.h"
#include "qem/Gobj/group.h"
#include "qem/Gobj/plnpatch.h"
#include "qem/Gobj/qemobject.h"
#include "qem/Gobj/qemxdr.h"
#include "qem/Gobj/splpatch.h"
#include "Utl/utl_mem.h"
#include "qem_testing.h"

namespace {

// Owns one model for a test: the factory message makes it and the destructor frees it, so a failed
// ASSERT that leaves the test early still releases it. The helpers below move models through
// temporary files: encode writes a model, decode fills one from bytes, and encode_desc writes a
// description that a test has altered first.
struct Model {
  OdcObject h = static_cast<OdcObject>(OdcSendFactoryMsg(QemObjectClass, "new"));
  ~Model() { OdcSendMsg(h, "free"); }
  // The selector answers through the pointer it is sent, so n starts at 0 and stays 0 if nothing
  // is written to it.
  int count(const char* sel) const {
    int n = 0;
    OdcSendMsg(h, sel, OdcPtrArg(&n));
    return n;
  }
};

// Reads the stream from its start, wherever it was left. The flush comes first because stdio needs
// one, or a seek, between writing and reading the same stream. The caller still closes the file.
std::string file_bytes(FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string out;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof(buf), f)) > 0;) out.append(buf, n);
  return out;
}

std::string encode(OdcObject model) {
  FILE* f = std::tmpfile();
  // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a function
  // that returns one. After a failure the bytes written so far still come back.
  EXPECT_EQ(qem_xdr_output(model, f), 1);
  std::string out = file_bytes(f);
  std::fclose(f);
  return out;
}

// Takes the description instead of the model, so a test can change a field, such as the version,
// between building it and writing it. The description stays the caller's to free.
std::string encode_desc(Qem_ClassDesc_* d) {
  FILE* f = std::tmpfile();
  EXPECT_EQ(qem_trn_xdr_output(d, f), 1);
  std::string out = file_bytes(f);
  std::fclose(f);
  return out;
}

// Returns the decoder's result unchecked, because many tests expect a refusal; qem_xdr_error()
// then tells the reason. The bytes are written by length, so zero bytes inside them are kept.
int decode(OdcObject model, const std::string& bytes) {
  FILE* f = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  const int ok = qem_xdr_input(model, f);
  std::fclose(f);
  return ok;
}

// The lines of a script in sorted order, generated group names dropped.
std::vector<std::string> sorted_lines(std::string s) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < s.size()) {
    std::size_t end = s.find('\n', at);
    std::string line = s.substr(at, end - at);
    // A group without a given name gets a generated one, which need not be the same in two models;
    // only the fact that a group starts is compared. A name that was set, such as G, stays in the
    // line.
    if (line.rfind("group start Group_", 0) == 0) line = "group start";
    out.push_back(line);
    at = end + 1;
  }
  // Reading back moves nested groups up into the model, which changes the order of the script, so
  // two models are compared as sorted lines.
  std::sort(out.begin(), out.end());
  return out;
}

// Groups the digits by four bytes, one XDR word: the name P1 with its two bytes of padding shows
// as 50310000.
std::string hex(const std::string& s) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i && i % 4 == 0) out += ' ';
    // Through unsigned char, as a plain char of 0x80 or more may be negative and would index
    // before the digits.
    out += d[(unsigned char)s[i] >> 4];
    out += d[(unsigned char)s[i] & 15];
  }
  return out;
}

// A model of every record kind: loose items and a group with a nested group.
void fill(OdcObject m) {
  OdcSendMsg(m, "addPoint", qt::point({1, 2, 3}, "P1"));
  OdcSendMsg(m, "addCurve", qt::line({0, 0, 0}, {1, 0, 0}, "L"));
  OdcSendMsg(m, "addCurve", qt::spline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, "C"));
  GeoPoint quad[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  OdcObject pp = OdcObject(OdcSendFactoryMsg(PlnPatchClass, "new", 4, OdcPtrArg(quad), OdcPtrArg("F")));
  // Set away from the exterior flag the spline patch below is written with, so that the round trip
  // has both values to keep.
  OdcSendMsg(pp, "setInteriorFlag", 1);
  OdcSendMsg(m, "addSurface", pp);
  OdcObject g = OdcObject(OdcSendFactoryMsg(GroupClass, "new"));
  OdcSendMsg(g, "setName", OdcPtrArg("G"));
  OdcSendMsg(m, "addGroup", g, g);
  // Ten points in rows of 4, 3, 2 and 1 as x goes from 0 to 3: indices 0-3, 4-6, 7-8 and 9.
  GeoPoint tri[10] = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {1, 0, 0},
                      {1, 1, 0}, {1, 2, 0}, {2, 0, 0}, {2, 1, 0}, {3, 0, 0}};
  OdcObject bp = OdcObject(OdcSendFactoryMsg(BzaPatchClass, "new", OdcPtrArg(tri), OdcPtrArg("T")));
  // Indices into the ten points, both on the rim: 1 is (0, 1, 0) and 8 is (2, 1, 0) on the slanted
  // edge. Index 5, (1, 1, 0), lies inside and is refused in BadExtraPointsAndGrids.
  int nodes[2] = {1, 8};
  OdcSendMsg(bp, "insertExtraPoints", 2, OdcPtrArg(nodes));
  OdcSendMsg(g, "add", bp);
  OdcObject inner = OdcObject(OdcSendFactoryMsg(GroupClass, "new"));
  // Nesting takes two messages: the outer group gets the inner one as a member, and the inner one
  // is told which group holds it.
  OdcSendMsg(g, "addGroup", inner);
  OdcSendMsg(inner, "setGroup", g);
  GeoPoint grid[6] = {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {0, 1, 1}, {1, 1, 1}, {2, 1, 1}};
  OdcObject sp = OdcObject(OdcSendFactoryMsg(SplPatchClass, "new", 3, 2, OdcPtrArg(grid), OdcPtrArg("S")));
  // A spline patch names an extra point by its two grid indices, so one point takes two numbers:
  // (1, 0) is the middle of the first row, (1, 0, 1).
  int pairs[2] = {1, 0};
  OdcSendMsg(sp, "insertExtraPoints", 1, OdcPtrArg(pairs));
  OdcSendMsg(inner, "add", sp);
  OdcSendMsg(inner, "add", qt::point({4, 5, 6}, "Q"));
}

TEST(QemXdr, EmptyModelAndPointBytes) {
  Model empty;
  // The header is five words: the version, 0x12c = 300, then the numbers of groups, points, curves
  // and patches.
  EXPECT_EQ(hex(encode(empty.h)), "0000012c 00000000 00000000 00000000 00000000");
  Model one;
  OdcSendMsg(one.h, "addPoint", qt::point({1, 2, 3}, "P1"));
  const std::string b = encode(one.h);
  ASSERT_EQ(b.size(), 20u + 28u);
  // 28 bytes for the point: the name's length twice, the name padded to a word, the floats 1, 2
  // and 3, and -1 for a point in no group.
  EXPECT_EQ(hex(b.substr(20)), "00000002 00000002 50310000 3f800000 40000000 40400000 ffffffff");
  EXPECT_EQ(hex(b.substr(0, 20)), "0000012c 00000000 00000001 00000000 00000000");
}

TEST(QemXdr, RoundTripIsExact) {
  Model m;
  fill(m.h);
  const std::string first = encode(m.h);
  Model back;
  ASSERT_EQ(decode(back.h, first), 1) << qem_xdr_error();
  EXPECT_STREQ(qem_xdr_error(), "");
  EXPECT_EQ(back.count("numberOfPoints"), 1);  // loose items only
  EXPECT_EQ(back.count("numberOfSurfaces"), 1);
  // every record comes back with the same name, numbers and flags ("%16.9g"
  // keeps a float exactly); groups come back unnested, under new ids
  EXPECT_EQ(sorted_lines(qt::script(back.h)), sorted_lines(qt::script(m.h)));
  // the nested group comes back directly in the model, its items in it
  const std::string s = qt::script(back.h);
  EXPECT_NE(s.find("group start G\ndefine tri_patch T"), std::string::npos) << s;
  EXPECT_NE(s.find("group start Group_"), std::string::npos) << s;
  EXPECT_NE(s.find(" {  1 0 } { exterior }"), std::string::npos) << s;
  EXPECT_NE(s.find("} { interior }"), std::string::npos) << s;
}

TEST(QemXdr, OlderVersionWithoutTails) {
  Model m;
  fill(m.h);
  auto* d = static_cast<Qem_ClassDesc_*>(utl_calloc(1, sizeof(Qem_ClassDesc_)));
  OdcSendMsg(m.h, "xDR_Write", OdcPtrArg(d));
  // Only the version number changes; the records in d still hold their extra points. The script
  // check below shows that these do not come back from a file of version 202.
  d->version = 202;
  std::string old = encode_desc(d);
  qem_free_desc(d);
  Model back;
  ASSERT_EQ(decode(back.h, old), 1) << qem_xdr_error();
  EXPECT_EQ(qt::script(back.h).find(" { 1 8 }"), std::string::npos);
  // Words are big-endian, so byte 3 is the low byte of the version: 0xca becomes 0xcb, 202 becomes
  // 203, and the rest of the file stays as it was.
  old[3] = char(203);
  Model refused;
  EXPECT_EQ(decode(refused.h, old), 0);
  EXPECT_EQ(refused.count("numberOfSurfaces"), 0);
  EXPECT_EQ(refused.count("numberOfPoints"), 0);
}

TEST(QemXdr, TruncatedAndCorruptedFilesBuildNothing) {
  Model m;
  fill(m.h);
  const std::string good = encode(m.h);
  // Held over the whole test: the decoder must report through qem_xdr_error() and print nothing.
  testing::internal::CaptureStdout();
  // Steps of 3 against words of 4 bytes cut the file at every remainder, on a word boundary as
  // well as inside a word. The full length is left out, as it would decode.
  for (std::size_t n = 0; n < good.size(); n += 3) {
    Model back;
    EXPECT_EQ(decode(back.h, good.substr(0, n)), 0) << n;
    EXPECT_EQ(back.count("numberOfPoints"), 0);
  }
  // Gives a copy with one big-endian word replaced; s is taken by value, so calls can be nested to
  // change two words and the source stays good.
  auto word = [](std::string s, std::size_t at, unsigned v) {
    const char big_endian[4] = {char(v >> 24), char((v >> 16) & 0xff), char((v >> 8) & 0xff),
                                char(v & 0xff)};
    return s.replace(at, 4, big_endian, 4);
  };
  Model one;
  OdcSendMsg(one.h, "addPoint", qt::point({1, 2, 3}, "P1"));
  const std::string pt = encode(one.h);
  Model line;
  OdcSendMsg(line.h, "addCurve", qt::line({0, 0, 0}, {1, 0, 0}, "L"));
  const std::string ln = encode(line.h);
  // Offsets count from the file's start: 8 is the point count and 20 the first record. In the
  // line's record the name takes 12 bytes, so the type is at 32 and the coordinate count at 36.
  // 0xffffffff reads as -1. The last case also changes the type, so that the huge count is not
  // refused as a line without two points.
  const struct {
    std::string bytes;
    const char* why;
  } cases[] = {
      {word(pt, 8, 0x7fffffff), "counts beyond the file"},
      {word(pt, 8, 0xffffffff), "negative count"},
      {word(word(pt, 20, 200), 24, 200), "name longer than 79 characters"},
      {word(pt, 20, 40), "truncated name"},
      {word(ln, 20 + 8 + 4, 7), "unknown curve type"},
      {word(ln, 20 + 8 + 8, 3), "line without two points"},
      {word(word(ln, 20 + 8 + 4, 1), 20 + 8 + 8, 0x10000000), "coordinate count beyond the file"},
  };
  for (const auto& c : cases) {
    Model back;
    EXPECT_EQ(decode(back.h, c.bytes), 0) << c.why;
    EXPECT_STREQ(qem_xdr_error(), c.why);
    EXPECT_EQ(back.count("numberOfPoints") + back.count("numberOfCurves"), 0);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The fuzz target's mixed seed (a group, a point, a line and a spline, a
// planar, a triangular and a spline patch, extra points) decodes whole:
// every record is built, and the model writes the same counts and as many
// bytes back, so the fuzzer starts from a file that reaches every codec.
TEST(QemXdr, MixedSeedDecodesCompletely) {
  FILE* f = std::fopen(QEM_XDR_CORPUS_DIR "/mixed.qem", "rb");
  ASSERT_NE(f, nullptr);
  const std::string seed = file_bytes(f);
  std::fclose(f);
  Model m;
  ASSERT_EQ(decode(m.h, seed), 1) << qem_xdr_error();
  EXPECT_STREQ(qem_xdr_error(), "");
  auto* d = static_cast<Qem_ClassDesc_*>(utl_calloc(1, sizeof(Qem_ClassDesc_)));
  OdcSendMsg(m.h, "xDR_Write", OdcPtrArg(d));
  // The four counts after the version word, in the order groups, points, curves, patches; the
  // fields of d checked next must agree with them.
  EXPECT_EQ(hex(seed.substr(4, 16)), "00000001 00000001 00000002 00000003");
  EXPECT_EQ(d->num_groups, 1);
  EXPECT_EQ(d->num_points, 1);
  EXPECT_EQ(d->num_curves, 2);
  EXPECT_EQ(d->num_patches, 3);
  int extra = 0;
  for (int i = 0; i < d->num_patches; ++i) extra += d->patches[i].num_extra;
  EXPECT_GT(extra, 0);
  EXPECT_EQ(encode_desc(d).size(), seed.size());
  qem_free_desc(d);
  const std::string script = qt::script(m.h);
  for (const char* name : {"define point Q", "define line L", "define curve C", "pln_patch F",
                           "tri_patch T", "define patch S", "group start G"})
    EXPECT_NE(script.find(name), std::string::npos) << name << "\n" << script;
}

TEST(QemXdr, BadExtraPointsAndGrids) {
  // Spline extra points are pairs: in a 3 x 3 grid (0, 1) is on the rim, (1, 1) is the inner
  // point, (3, 0) is past the last index 2, and a single number is half a pair. A 3 x 4 grid would
  // need 12 points, not 9.
  const struct {
    int type, num_coord, nu, nv, num_extra;
    std::vector<int> extra;
    const char* why;  // null: accepted
  } cases[] = {
      {QEM_PATCH_TRIANGULAR, 10, 0, 0, 2, {1, 8}, nullptr},
      {QEM_PATCH_TRIANGULAR, 10, 0, 0, 1, {5}, "bad extra points"},
      {QEM_PATCH_TRIANGULAR, 10, 0, 0, 1, {-1}, "bad extra points"},
      {QEM_PATCH_TRIANGULAR, 9, 0, 0, 0, {}, "triangular patch without ten points"},
      {QEM_PATCH_SPLINE, 9, 3, 3, 2, {0, 1}, nullptr},
      {QEM_PATCH_SPLINE, 9, 3, 3, 2, {1, 1}, "bad extra points"},
      {QEM_PATCH_SPLINE, 9, 3, 3, 2, {3, 0}, "bad extra points"},
      {QEM_PATCH_SPLINE, 9, 3, 3, 1, {0}, "bad extra points"},
      {QEM_PATCH_SPLINE, 9, 3, 4, 0, {}, "spline patch grid does not match its points"},
      {QEM_PATCH_PLANAR, 4, 0, 0, 1, {1}, "bad extra points"},
      {QEM_PATCH_PLANAR, 2, 0, 0, 0, {}, "planar patch of fewer than three vertices"},
      {5, 4, 0, 0, 0, {}, "unknown patch type"},
  };
  for (const auto& c : cases) {
    std::vector<GeoCoord> pts(std::size_t(c.num_coord));
    // A spline's points fill its grid row by row: with nu = 3, point 4 is (1, 1, 0). The others
    // have nu = 0, so they must not reach that division; they run (0, 0), (1, 0), (2, 0), (3, 1),
    // the last one raised so that four points do not lie on one line.
    for (int i = 0; i < c.num_coord; ++i)
      pts[std::size_t(i)] = c.type == QEM_PATCH_SPLINE
                                ? GeoCoord{float(i % c.nu), float(i / c.nu), 0}
                                : GeoCoord{float(i % 4), float(i / 4 + (i % 4 == 3)), 0};
    QemPatchClass_ r{};
    std::strcpy(r.name, "S");
    r.patch_type = c.type;
    r.num_coord = c.num_coord;
    r.coords = pts.data();
    r.num_u = c.nu;
    r.num_v = c.nv;
    r.num_extra = c.num_extra;
    // The case is const and the record wants a pointer it could write through, so it gets a copy,
    // which must outlive the encoding.
    std::vector<int> extra = c.extra;
    r.extra_pts = extra.data();
    r.group = -1;
    Qem_ClassDesc_ d{};
    d.version = 300;
    d.num_patches = 1;
    d.patches = &r;
    FILE* f = std::tmpfile();
    // The XDR routine takes the address of a pointer to the description, hence dp. Description,
    // record and arrays all belong to this loop, so nothing here goes to qem_free_desc.
    Qem_ClassDesc_* dp = &d;
    XDR x;
    xdrstdio_create(&x, f, XDR_ENCODE);
    ASSERT_TRUE(xdr_Qem_ClassDesc(&x, &dp));
    xdr_destroy(&x);
    const std::string bytes = file_bytes(f);
    std::fclose(f);
    Model back;
    // Output is only kept off the test's log here; its text is not compared.
    testing::internal::CaptureStdout();
    const int ok = decode(back.h, bytes);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ok, c.why ? 0 : 1) << c.type << " " << c.num_coord;
    if (c.why) {
      EXPECT_STREQ(qem_xdr_error(), c.why);
    }
  }
}

}  // namespace
