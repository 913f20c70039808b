// Attribute blocks: references, marks and the attribute section.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Att/att.h"
#include "support/fake_schema.h"

namespace {

using kt::FakeGrown;
using kt::FakeLink;
using kt::FakePoint;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// The tests share one global store, att_store, so each starts by emptying it and installing the
// fake schema, which supplies the block types used here, and ends by emptying it again. Writing
// needs an order of calls: allocate, set the links and references, call att_mark, then att_write.
// The section text is then changed or passed as it is to att_read, which replaces the store on
// success and leaves it alone on failure.
class AttBlocks : public testing::Test {
protected:
  void SetUp() override {
    att_mm_delete();
    kt::fake_schema_install();
  }
  void TearDown() override { att_mm_delete(); }
};

std::string file_text(FILE* fp) {
  // The length comes from the stream position, so this must be called right after writing, while
  // the position is still at the end. After the rewind it would be 0.
  std::string text(std::ftell(fp), '\0');
  std::rewind(fp);
  EXPECT_EQ(std::fread(text.data(), 1, text.size(), fp), text.size());
  return text;
}

// The attribute section of the current store.
std::string write_section(int ascii) {
  FILE* fp = std::tmpfile();
  // The blocks must already carry their marks from att_mark or from an earlier read. A store with
  // an unnumbered block makes att_write return 0 and this check fail.
  EXPECT_EQ(att_write(fp, ascii), 1);
  std::string text = file_text(fp);
  std::fclose(fp);
  return text;
}

// Reads a section; returns att_read's result and what it printed.
int read_section(const std::string& bytes, int ascii, std::string* printed = nullptr) {
  FILE* fp = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), fp);
  // att_read starts at the current position, so without the rewind it would find the end of the
  // data at once.
  std::rewind(fp);
  // The messages of att_read go to standard output. Capturing them keeps the test log clear and
  // lets a caller compare the text.
  CaptureStdout();
  int r = att_read(fp, ascii);
  std::string out = GetCapturedStdout();
  if (printed) *printed = out;
  std::fclose(fp);
  return r;
}

// A store of one block of each kind, the link pointing at the point; the
// blocks numbered for writing.
struct Sample {
  FakePoint* point;
  FakeLink* link;
  FakeGrown* grown;
};

Sample make_sample() {
  Sample s;
  // The order of allocation fixes the marks, which count from the newest block: link 1, grown 2,
  // point 3. The damage tests below rely on the link being written first.
  s.point = static_cast<FakePoint*>(att_alloc(kt::FAKE_POINT, sizeof(FakePoint)));
  *s.point = {{1.5f, -2.0f, 1e-7f}, 42};
  s.grown = static_cast<FakeGrown*>(att_alloc(kt::FAKE_GROWN, sizeof(FakeGrown)));
  *s.grown = {7, -8, 0.25f, 9};
  s.link = static_cast<FakeLink*>(att_alloc(kt::FAKE_LINK, sizeof(FakeLink)));
  s.link->other = s.point;
  s.link->tag = -1;
  std::strcpy(s.link->name, "edge \"a\"");
  // Only a pointer that is not null matters here. It is never followed, and must come back as null
  // after a read.
  s.link->raw = &s;
  // Counts the link's use of the point, so the point's reference count is 2. The round trip checks
  // that this number survives.
  att_inc_ref(s.point);
  // Must stay after the last allocation, since a block made later has mark 0 and att_write refuses
  // it.
  att_mark();
  return s;
}

void put_int(std::string* bytes, std::size_t at, int value) {
  // Stores the low byte first, as the section does: INT_MAX becomes ff ff ff 7f and -1 becomes
  // four ff bytes. The four bytes from at must lie within the string.
  for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<char>(value >> (8 * i));
}

TEST_F(AttBlocks, SizeZeroMakesNoBlock) {
  EXPECT_EQ(att_alloc(1, 0), nullptr);
  EXPECT_EQ(att_store.num_nodes, 0);
  EXPECT_EQ(att_store.att_dll_head, nullptr);
}

TEST_F(AttBlocks, BlockIsZeroedAndLivesUntilItsLastReferenceGoes) {
  auto* p = static_cast<unsigned char*>(att_alloc(5, 24));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(p, p + 24), std::string(24, '\0'));
  EXPECT_EQ(att_get_type(p), 5);
  EXPECT_EQ(att_get_size(p), 24);
  void* other = att_alloc(6, 8);
  // The block now has two references. The first att_free only lowers the count, so both blocks
  // remain, and the second removes the block.
  att_inc_ref(p);
  att_free(p);
  EXPECT_EQ(att_store.num_nodes, 2);
  att_free(p);
  EXPECT_EQ(att_store.num_nodes, 1);
  // A block's header sits directly in front of its data, so stepping back one Att_internal from
  // the data address gives the header that the list links.
  EXPECT_EQ(att_store.att_dll_head, static_cast<Att_internal*>(other) - 1);
  att_free(other);
  EXPECT_EQ(att_store.num_nodes, 0);
  EXPECT_EQ(att_store.att_dll_head, nullptr);
}

TEST_F(AttBlocks, MarksCountFromTheNewestBlock) {
  void* a = att_alloc(1, 4);
  void* b = att_alloc(1, 4);
  void* c = att_alloc(1, 4);
  att_mark();
  EXPECT_EQ(att_get_mark(c), 1);
  EXPECT_EQ(att_get_mark(b), 2);
  EXPECT_EQ(att_get_mark(a), 3);
  // Null and mark 0 stand for each other in both directions, which lets an empty link be stored as
  // a number.
  EXPECT_EQ(att_get_mark(nullptr), 0);
  EXPECT_EQ(att_get_address(1), c);
  EXPECT_EQ(att_get_address(3), a);
  EXPECT_EQ(att_get_address(0), nullptr);
  // Three blocks exist, so 4 is the first mark past the end. Marks outside 1 to 3 give null and do
  // not end the program.
  EXPECT_EQ(att_get_address(4), nullptr);
  EXPECT_EQ(att_get_address(-1), nullptr);
  // Freeing the middle block keeps the circle whole.
  att_free(b);
  // The numbering is made afresh from the blocks that are left, so a moves up from 3 to 2.
  att_mark();
  EXPECT_EQ(att_get_mark(c), 1);
  EXPECT_EQ(att_get_mark(a), 2);
}

TEST_F(AttBlocks, TableIsBuiltOnFirstLookUpWithoutTouchingMarks) {
  void* a = att_alloc(1, 4);
  void* b = att_alloc(1, 4);
  EXPECT_EQ(att_get_address(1), b);
  EXPECT_EQ(att_get_address(2), a);
  // The table gives a the position 2 while its header still says 0. A look-up therefore doesn't
  // replace att_mark before writing.
  EXPECT_EQ(att_get_mark(a), 0);
}

TEST_F(AttBlocks, ForeignAddressEndsTheProgram) {
  // The address passed below is 64 bytes into this buffer, so a look at the header in front of it
  // reads zero bytes that belong to the test.
  alignas(16) static unsigned char fake[128];
  // The message goes to standard output; the death test reads stderr.
  auto to_stderr = [] {
    // Flushing first keeps text buffered earlier out of the stream the death test matches.
    std::fflush(stdout);
    dup2(2, 1);
  };
  // The comma runs the redirection before the call. Both happen in the child process of the death
  // test, so the test's own standard output is unchanged.
  EXPECT_DEATH((to_stderr(), att_free(fake + 64)), "Invalid attribute address\n");
  EXPECT_DEATH((to_stderr(), att_inc_ref(fake + 64)), "Invalid attribute address\n");
  EXPECT_DEATH((to_stderr(), att_get_mark(fake + 64)), "Invalid attribute address\n");
}

TEST_F(AttBlocks, EmptyStoreWritesTheCountOnlyAndReadsBackEmpty) {
  EXPECT_EQ(write_section(0), std::string(4, '\0'));
  EXPECT_EQ(write_section(1), "No. of Att Blks: 0\n");
  // A block is present before each read, so a count of 0 afterwards shows that an empty section
  // really replaced the store.
  att_alloc(1, 16);
  ASSERT_EQ(read_section(std::string(4, '\0'), 0), 1);
  EXPECT_EQ(att_store.num_nodes, 0);
  att_alloc(1, 16);
  ASSERT_EQ(read_section("No. of Att Blks: 0\n", 1), 1);
  EXPECT_EQ(att_store.num_nodes, 0);
  EXPECT_EQ(att_store.att_dll_head, nullptr);
}

TEST_F(AttBlocks, BinarySectionHasThe32BitLayout) {
  auto* p = static_cast<FakePoint*>(att_alloc(kt::FAKE_POINT, sizeof(FakePoint)));
  *p = {{1.0f, 0.0f, -2.0f}, 3};
  auto* l = static_cast<FakeLink*>(att_alloc(kt::FAKE_LINK, sizeof(FakeLink)));
  l->other = p;
  l->tag = 5;
  std::strcpy(l->name, "ab");
  // A pointer that is not null, so the four zero bytes expected for raw show that its value is not
  // written.
  l->raw = l;
  att_mark();
  std::string bytes = write_section(0);
  // count; the link (newest, mark 1): 4 + 4 + 12 + 4 image bytes with the
  // pointer written as zero; then the point: 16 bytes.
  const unsigned char expect[] = {
      2, 0, 0, 0,                                                          // count
      24, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 24, 0, 0, 0, 1, 0, 0, 0,        // link header
      2, 0, 0, 0, 5, 0, 0, 0, 'a', 'b', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,      // other = mark 2
      0, 0, 0, 0,                                                          // raw
      16, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 16, 0, 0, 0, 2, 0, 0, 0,        // point header
      0, 0, 0x80, 0x3f, 0, 0, 0, 0, 0, 0, 0, 0xc0, 3, 0, 0, 0};            // point
  // The size is settled first, since memcmp below would otherwise read past a section that came
  // out short.
  ASSERT_EQ(bytes.size(), sizeof expect);
  EXPECT_EQ(std::memcmp(bytes.data(), expect, sizeof expect), 0);
  // The in-routine turned the mark back into the address after writing.
  EXPECT_EQ(l->other, p);
  // One call of the out-routine and one of the in-routine for each of the two blocks: the second
  // undoes the change the first made to the links.
  EXPECT_EQ(kt::fake_schema_calls.out, 2);
  EXPECT_EQ(kt::fake_schema_calls.in_written, 2);
}

TEST_F(AttBlocks, AsciiSectionListsEachBlocksHeaderAndValues) {
  auto* p = static_cast<FakePoint*>(att_alloc(kt::FAKE_POINT, sizeof(FakePoint)));
  *p = {{1.0f, 0.0f, -2.0f}, 3};
  // Raises the reference count to 2 so that it differs from the mark. The header line "1 16 2 1"
  // then reads as type, size, reference count and mark.
  att_inc_ref(p);
  att_mark();
  EXPECT_EQ(write_section(1),
            "No. of Att Blks: 1\n1 16 2 1\n1.00000000e+00\n0.00000000e+00\n-2.00000000e+00\n3\n");
}

TEST_F(AttBlocks, SectionRoundTripsInBothForms) {
  for (int ascii : {0, 1}) {
    att_mm_delete();
    make_sample();
    std::string first = write_section(ascii);
    att_mm_delete();
    att_alloc(kt::FAKE_POINT, sizeof(FakePoint));  // replaced by the read
    ASSERT_EQ(read_section(first, ascii), 1) << ascii;
    ASSERT_EQ(att_store.num_nodes, 3);
    // The counter adds up over reads, so it is cleared at the end of the loop body. Otherwise the
    // second form would see 6.
    EXPECT_EQ(kt::fake_schema_calls.in_read, 3);
    // Newest first, as written: link, grown, point.
    auto* link = static_cast<FakeLink*>(att_get_address(1));
    auto* grown = static_cast<FakeGrown*>(att_get_address(2));
    auto* point = static_cast<FakePoint*>(att_get_address(3));
    EXPECT_EQ(att_get_type(link), kt::FAKE_LINK);
    EXPECT_EQ(link->other, point);
    EXPECT_STREQ(link->name, "edge \"a\"");
    EXPECT_EQ(link->raw, nullptr);
    EXPECT_EQ(grown->d, 9);
    EXPECT_EQ(point->xyz[2], 1e-7f);
    EXPECT_EQ(att_get_mark(point), 3);
    EXPECT_EQ(reinterpret_cast<Att_internal*>(point)[-1].ref_cnt, 2);
    // No att_mark is called in between: the marks restored by the read are enough to write the
    // same bytes again.
    EXPECT_EQ(write_section(ascii), first) << ascii;
    kt::fake_schema_calls = {};
  }
}

TEST_F(AttBlocks, StoredBlockShorterThanItsTypeReadsZeroFilled) {
  for (int ascii : {0, 1}) {
    att_mm_delete();
    // Under this schema the grown type is written from a block of two integers, 8 bytes.
    // Installing 2 before the read makes the same type longer, as if the data came from an older
    // program.
    kt::fake_schema_install(1);
    auto* old = static_cast<std::int32_t*>(att_alloc(kt::FAKE_GROWN, 8));
    old[0] = 11;
    old[1] = 12;
    att_mark();
    std::string bytes = write_section(ascii);
    kt::fake_schema_install(2);
    ASSERT_EQ(read_section(bytes, ascii), 1) << ascii;
    auto* g = static_cast<FakeGrown*>(att_get_address(1));
    // The new block takes the size of the current type, not the stored 8 bytes, so code that uses
    // c and d stays inside the block.
    EXPECT_EQ(att_get_size(g), static_cast<int>(sizeof(FakeGrown)));
    EXPECT_EQ(g->a, 11);
    EXPECT_EQ(g->b, 12);
    EXPECT_EQ(g->c, 0.0f);
    EXPECT_EQ(g->d, 0);
  }
}

TEST_F(AttBlocks, WriteRefusesUnnumberedBlocksAndUndescribedTypes) {
  make_sample();
  att_alloc(kt::FAKE_POINT, sizeof(FakePoint));  // after att_mark
  FILE* fp = std::tmpfile();
  CaptureStdout();
  // The block added after numbering is the newest, so it is at position 1 and its mark is still 0.
  EXPECT_EQ(att_write(fp, 0), 0);
  EXPECT_EQ(GetCapturedStdout(), "att_write: block 1 carries mark 0: blocks were not numbered\n");
  att_mm_delete();
  auto* link = static_cast<FakeLink*>(att_alloc(kt::FAKE_LINK, sizeof(FakeLink)));
  void* odd = att_alloc(kt::FAKE_UNDESCRIBED, 4);
  link->other = odd;
  att_mark();
  CaptureStdout();
  EXPECT_EQ(att_write(fp, 1), 0);
  EXPECT_EQ(GetCapturedStdout(), "att_write: no descriptor for block type 9\n");
  // A refused write must not leave a mark in the link where the address was.
  EXPECT_EQ(link->other, odd);
  std::fclose(fp);
}

TEST_F(AttBlocks, WriteFailureIsReportedAndLeavesAddressesInPlace) {
  Sample s = make_sample();
  for (int ascii : {0, 1}) {
    FILE* fp = std::fopen("/dev/full", "w");
    ASSERT_NE(fp, nullptr);
    // Without a buffer the device's error shows in the write call itself. With one, it could stay
    // hidden until the stream is flushed, after att_write has returned.
    std::setvbuf(fp, nullptr, _IONBF, 0);
    CaptureStdout();
    EXPECT_EQ(att_write(fp, ascii), 0);
    std::string out = GetCapturedStdout();
    EXPECT_NE(out.find(ascii ? "ioFPRINTF1 macro failed in att_write().\n"
                             : "ioWRITE macro failed in att_write().\n"),
              std::string::npos)
        << out;
    // The second form writes the same store, so it also depends on the address being back in the
    // link.
    EXPECT_EQ(s.link->other, s.point);
    std::fclose(fp);
  }
}

// Every way a section can be cut short or corrupted fails with a message
// and keeps the store that was there.
TEST_F(AttBlocks, DamagedSectionsFailAndKeepTheStore) {
  make_sample();
  const std::string binary = write_section(0);
  const std::string ascii = write_section(1);
  att_mm_delete();
  auto* keep = static_cast<FakePoint*>(att_alloc(kt::FAKE_POINT, sizeof(FakePoint)));
  keep->id = 77;

  struct Case {
    std::string bytes;
    int ascii;
    std::string what;
  };
  std::vector<Case> cases;
  // Stops one byte short of the full size, because the complete section would be read
  // successfully.
  for (std::size_t cut = 0; cut < binary.size(); ++cut)
    cases.push_back({binary.substr(0, cut), 0, "binary cut at " + std::to_string(cut)});
  // Cuts only behind line ends and skips the last one, which would leave the text whole. A cut
  // inside a number could go unnoticed: the final 42 shortened to 4 is still a valid value.
  for (std::size_t at = ascii.find('\n'); at != std::string::npos; at = ascii.find('\n', at + 1))
    if (at + 1 < ascii.size())
      cases.push_back({ascii.substr(0, at + 1), 1, "ASCII cut after byte " + std::to_string(at)});
  // Header fields of the binary section: count at 0, first block at 4.
  struct Patch {
    // Byte offset in the section. After the count come the first block's size at 4, reference
    // count at 8, type at 12, size again at 16 and mark at 20.
    std::size_t at;
    // Several values are only just wrong: a count of 4 for three blocks, a mark of 2 where the
    // first block must have 1, and a second size of 4 that disagrees with the first, 24.
    int value;
  } patches[] = {{0, -1},      {0, INT_MAX}, {0, 4},  {4, -1}, {4, INT_MAX}, {4, 1 << 20},
                 {8, 0},       {8, -5},      {12, 9}, {16, 4}, {20, 2},      {20, 0},
                 {20, INT_MAX}};
  for (const Patch& p : patches) {
    std::string bad = binary;
    put_int(&bad, p.at, p.value);
    cases.push_back({bad, 0, "field at " + std::to_string(p.at) + " set to " +
                                 std::to_string(p.value)});
  }
  // An unterminated string in the link's name.
  {
    std::string bad = binary;
    // The name starts after the count (4), the header (20), and the link and tag (8), at byte 32.
    // Filling its 12 bytes leaves no terminator.
    std::memset(bad.data() + 4 + 20 + 8, 'x', 12);
    cases.push_back({bad, 0, "unterminated name"});
  }
  // ASCII: counts and fields replaced in the text.
  auto replace_line = [&](int line, const std::string& text) {
    std::size_t start = 0;
    for (int i = 0; i < line; ++i) start = ascii.find('\n', start) + 1;
    std::size_t end = ascii.find('\n', start);
    return ascii.substr(0, start) + text + ascii.substr(end);
  };
  // 2147483648 is one more than an int holds, and 4 is one more than the blocks present.
  for (const char* count : {"-1", "2147483647", "2147483648", "4", "x"})
    cases.push_back({replace_line(0, std::string("No. of Att Blks: ") + count), 1,
                     std::string("ASCII count ") + count});
  // In turn: a mark out of order, no references, a type without a descriptor, a missing mark and a
  // negative size.
  for (const char* head : {"2 24 1 2", "2 24 0 1", "9 4 1 1", "2 24 1", "2 -1 1 1"})
    cases.push_back({replace_line(1, head), 1, std::string("ASCII block line ") + head});
  cases.push_back({replace_line(0, "No. of Blocks: 3"), 1, "ASCII title"});
  cases.push_back({replace_line(4, "12"), 1, "ASCII name too long"});

  for (const Case& c : cases) {
    std::string printed;
    EXPECT_EQ(read_section(c.bytes, c.ascii, &printed), 0) << c.what;
    EXPECT_FALSE(printed.empty()) << c.what;
    ASSERT_EQ(att_store.num_nodes, 1) << c.what;
    // Compares the address, not just the content: the old block itself must still be in the list,
    // so pointers held elsewhere stay valid.
    EXPECT_EQ(att_store.att_dll_head, reinterpret_cast<Att_internal*>(keep) - 1) << c.what;
    EXPECT_EQ(keep->id, 77);
  }
}

// A stream that cannot tell its length: a huge count is read block by
// block and fails where the data ends.
TEST_F(AttBlocks, HugeCountFromAPipeFailsAtTheEndOfTheData) {
  std::string bytes(4, '\0');
  put_int(&bytes, 0, INT_MAX);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), 4);
  // With the writing end closed the reader meets the end of the data after the 4 count bytes. Left
  // open, it would wait forever.
  close(fds[1]);
  FILE* fp = fdopen(fds[0], "r");
  att_alloc(kt::FAKE_POINT, sizeof(FakePoint));
  CaptureStdout();
  EXPECT_EQ(att_read(fp, 0), 0);
  // The exact message shows that the failure came from reading a block, not from a check of the
  // count.
  EXPECT_EQ(GetCapturedStdout(), "ioREAD macro failed in att_read().\n");
  EXPECT_EQ(att_store.num_nodes, 1);
  std::fclose(fp);
}

}  // namespace
