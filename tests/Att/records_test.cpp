// Every exchange record in both file forms: round trips, and truncated or
// corrupted files that must be refused without a crash.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Att/rec_samples.h"
#include "Att/rec_streams.h"

namespace {

using rect::read_back;
using rect::written;

// A record kind: writes a sample, and reads a record and writes it again
// (result of the read, and the bytes written when it succeeded).
struct Kind {
  // Also the key by which BinarySizesAndHeaderLength finds its kinds, so a rename has to be made
  // in both places.
  const char* name;
  // Text that a refusal must print: expect_refused looks for it in the captured output and leaves
  // the rest of the message open.
  const char* reader;
  // The int is the file form, 0 for binary and 1 for ASCII; the result is the writer's own, 1 on
  // success.
  std::function<int(FILE*, int)> write_sample;
  // The string is assigned only when the read succeeds; after a refusal it keeps what it held.
  std::function<int(FILE*, int, std::string*)> reread;
};

// T has to be named by the caller, since it cannot be deduced from the three callables. The lambda
// captures them by value, as it outlives this call inside kinds().
template <typename T, typename Read, typename Write, typename Free>
std::function<int(FILE*, int, std::string*)> rereader(Read rd, Write wr, Free fr) {
  return [=](FILE* fp, int ascii, std::string* out) {
    T* rec = reinterpret_cast<T*>(0x1);  // must be replaced by the reader
    int ok = rd(fp, ascii, &rec);
    if (!ok) {
      // Holds only if the reader itself stores null: the pointer went in as 0x1, so a reader that
      // fails without touching it is caught here.
      EXPECT_EQ(rec, nullptr) << "a failed read hands out no record";
      return 0;
    }
    *out = written([&](FILE* o) { EXPECT_EQ(wr(o, ascii, rec), 1); });
    fr(rec);
    return 1;
  };
}

// The record is freed whether or not the write worked, because WriteFailureIsReported runs this on
// a stream where it must fail.
template <typename Make, typename Write, typename Free>
std::function<int(FILE*, int)> sample_writer(Make mk, Write wr, Free fr) {
  return [=](FILE* fp, int ascii) {
    auto rec = mk();
    int r = wr(fp, ascii, rec);
    fr(rec);
    return r;
  };
}

const std::vector<Kind>& kinds() {
  // Built once, on the first call, and then shared. The two extra meshes cover zero counts: one
  // has neither nodes nor elements, the other has five elements and no nodes.
  static const std::vector<Kind> k = {
      {"mesh", "mshRead()", sample_writer(rect::sample_mesh, mshWrite, mshFreeRep),
       rereader<_mshMesh3d>(mshRead, mshWrite, mshFreeRep)},
      {"empty mesh", "mshRead()",
       sample_writer([] { return mshNewRep(0, 0); }, mshWrite, mshFreeRep),
       rereader<_mshMesh3d>(mshRead, mshWrite, mshFreeRep)},
      {"mesh without nodes", "mshRead()",
       sample_writer([] { return mshNewRep(0, 5); }, mshWrite, mshFreeRep),
       rereader<_mshMesh3d>(mshRead, mshWrite, mshFreeRep)},
      {"coordinate system", "csRead()", sample_writer(rect::sample_cs, csWrite, csFree),
       rereader<csHandle>(csRead, csWrite, csFree)},
      {"material", "mpRead()", sample_writer(rect::sample_mp, mpWrite, mpFree),
       rereader<mpHandle>(mpRead, mpWrite, mpFree)},
  };
  return k;
}

std::string sample_file(const Kind& k, int ascii) {
  return written([&](FILE* fp) { EXPECT_EQ(k.write_sample(fp, ascii), 1); });
}

// Reads the bytes; expects a refusal with a message from the reader.
void expect_refused(const Kind& k, int ascii, const std::string& bytes, const std::string& why) {
  // The capture has to enclose the read, as the message goes to stdout; it is ended before the
  // checks so that their own output is not swallowed.
  testing::internal::CaptureStdout();
  std::string again;
  int r = read_back(bytes, [&](FILE* fp) { return k.reread(fp, ascii, &again); });
  std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(r, 0) << k.name << (ascii ? " ascii" : " binary") << ": " << why;
  EXPECT_NE(said.find(k.reader), std::string::npos)
      << k.name << ": " << why << ": message was \"" << said << "\"";
}

// Compares files instead of records, so one test serves each kind without knowing its fields.
TEST(Records, WriteReadWriteGivesTheSameBytes) {
  for (const Kind& k : kinds())
    for (int ascii : {0, 1}) {
      SCOPED_TRACE(std::string(k.name) + (ascii ? " ascii" : " binary"));
      std::string first = sample_file(k, ascii);
      std::string second;
      // Must stop here on failure, since second is filled only by a successful read.
      ASSERT_EQ(read_back(first, [&](FILE* fp) { return k.reread(fp, ascii, &second); }), 1);
      EXPECT_EQ(first, second);
    }
}

TEST(Records, BinarySizesAndHeaderLength) {
  struct Case {
    const char* kind;
    std::size_t size;
    unsigned header_len;
  };
  // A file is a 4-byte header length, the header and the record. For the coordinate system 81 - 4
  // - 21 leaves 56 bytes: type, twelve floats and vec_rot at 4 bytes each.
  const Case cases[] = {{"empty mesh", 34, 22}, {"coordinate system", 81, 21}, {"material", 145, 21}};
  for (const Case& c : cases)
    for (const Kind& k : kinds())
      if (std::string(k.name) == c.kind) {
        std::string f = sample_file(k, 0);
        EXPECT_EQ(f.size(), c.size) << c.kind;
        EXPECT_EQ(f.substr(0, 4), rect::le32(c.header_len)) << c.kind;
        EXPECT_EQ(f.substr(4, 12), "%+ Creator: ") << c.kind;
      }
}

// Cut every file short: binary at every byte, ASCII at the start of every
// line (a cut inside a number can still read as a number).
TEST(Records, TruncatedFilesAreRefused) {
  for (const Kind& k : kinds()) {
    std::string bin = sample_file(k, 0);
    // Starts with the empty file and ends one byte short of the whole one.
    for (std::size_t n = 0; n < bin.size(); ++n)
      expect_refused(k, 0, bin.substr(0, n), "cut at byte " + std::to_string(n));
    std::string txt = sample_file(k, 1);
    // n moves to the start of the next line and reaches txt.size() after the last one. This relies
    // on the text ending in a newline: without it find() gives npos, npos + 1 is 0, and the loop
    // would start over.
    for (std::size_t n = 0; n < txt.size(); n = txt.find('\n', n) + 1)
      expect_refused(k, 1, txt.substr(0, n), "cut at byte " + std::to_string(n));
  }
}

TEST(Records, ForeignHeadersAreRefused) {
  for (const Kind& k : kinds()) {
    std::string bin = sample_file(k, 0);
    std::string txt = sample_file(k, 1);
    struct Case {
      int ascii;
      std::string bytes;
      const char* why;
    };
    std::string foreign_bin = bin;
    // Bytes 0 to 3 are the length and byte 4 is '%', so this turns the leading "%+" into "%-" and
    // leaves the length valid.
    foreign_bin[5] = '-';
    // The 80-character header really has 80 characters behind its length, so the refusal cannot
    // come from a short file. 0xffffffff is -1 as a signed 32-bit length, and a one-character
    // header is too short to hold "%+".
    const Case cases[] = {
        {0, foreign_bin, "header without %+"},
        {0, rect::le32(80) + std::string(80, '%') + bin.substr(4), "header of 80 characters"},
        {0, rect::le32(0xffffffffu) + bin.substr(4), "header length -1"},
        {0, rect::le32(0x7fffffffu) + bin.substr(4), "header length 2^31-1"},
        {0, rect::le32(1) + "%" + bin.substr(4 + 1), "header of 1 character"},
        {1, "+" + txt, "header without %+"},
        {1, "\n\n", "no header line"},
        {1, "garbage\n" + txt, "a line before the header"},
    };
    for (const Case& c : cases) expect_refused(k, c.ascii, c.bytes, c.why);
  }
}

// A value that is not a number in an ASCII record.
TEST(Records, AsciiWordInPlaceOfANumberIsRefused) {
  for (const Kind& k : kinds()) {
    std::string txt = sample_file(k, 1);
    // The first line is the header, so the second holds the record's first value. Only that line
    // changes; its newline stays, because the tail is taken from end onwards.
    std::size_t second_line = txt.find('\n') + 1;
    std::size_t end = txt.find('\n', second_line);
    std::string bad = txt.substr(0, second_line) + "x12" + txt.substr(end);
    expect_refused(k, 1, bad, "x12 as the first value");
  }
}

TEST(Records, SeveralRecordsFollowEachOtherInOneFile) {
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii ? "ascii" : "binary");
    std::string all;
    for (const Kind& k : kinds()) all += sample_file(k, ascii);
    std::string again;
    // Each reader has to stop exactly behind its own record, or the next one starts at the wrong
    // byte. The records are read in the order in which they were joined.
    read_back(all, [&](FILE* fp) {
      for (const Kind& k : kinds()) {
        std::string one;
        EXPECT_EQ(k.reread(fp, ascii, &one), 1) << k.name;
        again += one;
      }
      // Nothing may be left over, which in the ASCII form includes the newline of the last line.
      EXPECT_EQ(std::fgetc(fp), EOF);
      return 0;
    });
    EXPECT_EQ(again, all);
  }
}

TEST(Records, WriteFailureIsReported) {
  struct Case {
    int ascii;
    const char* message;
  };
  for (const Kind& k : kinds())
    for (const Case& c : {Case{0, "ioWRITE macro failed in "}, Case{1, "ioFPRINTF1 macro failed in "}}) {
      FILE* ro = std::fopen("/dev/null", "rb");  // a stream that cannot be written
      // Checked before the capture begins, because a failed ASSERT leaves the test at once and
      // would leave stdout captured.
      ASSERT_NE(ro, nullptr);
      testing::internal::CaptureStdout();
      int r = k.write_sample(ro, c.ascii);
      std::string said = testing::internal::GetCapturedStdout();
      std::fclose(ro);
      EXPECT_EQ(r, 0) << k.name;
      EXPECT_NE(said.find(c.message), std::string::npos) << k.name << ": " << said;
    }
}

}  // namespace
