// Field descriptors: ASCII converters, the field walk and the 32-bit image.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Att/att.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// A record holding one field of every kind.
struct Rec {
  std::int32_t i;
  // The long kind is held in 32 bits here, matching the size 4 in its descriptor.
  std::int32_t l;
  std::int16_t s;
  // Declared signed so that -3 stays -3 on platforms where plain char is unsigned.
  signed char c;
  float f;
  double d;
  char str[8];
  // Wide enough for an address, but it must hold a small index when written. Both file forms
  // refuse a value that needs more than 32 bits.
  std::intptr_t index;
  void* raw;
  float v3[2][3];
  double d2[2];
};

// Each row gives type, offset, number of repetitions and the bytes from one repetition to the
// next; a row of zeros ends the walk. For the string the last number is the capacity, terminator
// included.
const AttItemDesc rec_desc[] = {
    {ATT_INT_TYPE, offsetof(Rec, i), 1, 4},
    {ATT_LONG_TYPE, offsetof(Rec, l), 1, 4},
    {ATT_SHORT_TYPE, offsetof(Rec, s), 1, 2},
    {ATT_CHAR_TYPE, offsetof(Rec, c), 1, 1},
    {ATT_FLOAT_TYPE, offsetof(Rec, f), 1, 4},
    {ATT_DOUBLE_TYPE, offsetof(Rec, d), 1, 8},
    {ATT_STRING_TYPE, offsetof(Rec, str), 1, 8},
    {ATT_PTRINT_TYPE, offsetof(Rec, index), 1, sizeof(std::intptr_t)},
    {ATT_PTR_TYPE, offsetof(Rec, raw), 1, sizeof(void*)},
    {ATT_FLOATV3_TYPE, offsetof(Rec, v3), 2, 12},
    {ATT_DOUBLEV2_TYPE, offsetof(Rec, d2), 1, 16},
    {0, 0, 0, 0},
};

// One pointer-sized index at offset 0.
const AttItemDesc index_desc[] = {{ATT_PTRINT_TYPE, 0, 1, sizeof(std::intptr_t)}, {0, 0, 0, 0}};

Rec sample() {
  Rec r{};
  r.i = -123456;
  // The largest 32-bit value, to show that the limit itself is accepted.
  r.l = 2147483647;
  r.s = -2;
  r.c = -3;
  // Neither 0.1 nor a third is exact in binary, so a format with too few digits would show up as a
  // changed value after reading back.
  r.f = 0.1f;
  r.d = 1.0 / 3.0;
  std::strcpy(r.str, "ab");
  r.index = 17;
  r.raw = &r;
  // Gives -2, -0.5, 1 in the first triple and 2.5, 4, 5.5 in the second, so swapped or skipped
  // components are noticed.
  for (int k = 0; k < 6; ++k) r.v3[k / 3][k % 3] = 1.5f * k - 2.0f;
  r.d2[0] = -1e300;
  r.d2[1] = 2.5e-300;
  return r;
}

std::string write_ascii(const void* record, const AttItemDesc* desc, int* ok = nullptr) {
  FILE* fp = std::tmpfile();
  // AttASCIIOut takes no stream and writes to the one set here, so this must come first on each
  // use.
  AttSetOutfile(fp);
  int r = AttASCIIOut(record, desc);
  if (ok) *ok = r;
  // The position after writing is the length of the text, so it has to be taken before the rewind.
  std::string text(std::ftell(fp), '\0');
  std::rewind(fp);
  EXPECT_EQ(std::fread(text.data(), 1, text.size(), fp), text.size());
  std::fclose(fp);
  return text;
}

// Reads a record from text; returns AttASCIIIn's result and what it printed.
int read_ascii(const std::string& text, void* record, const AttItemDesc* desc,
               std::string* printed = nullptr) {
  FILE* fp = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), fp);
  std::rewind(fp);
  // The reader likewise takes its stream from this setting. The file is already rewound, so
  // reading begins at the first value.
  AttSetInfile(fp);
  CaptureStdout();
  int r = AttASCIIIn(record, desc);
  std::string out = GetCapturedStdout();
  if (printed) *printed = out;
  std::fclose(fp);
  return r;
}

TEST(AttAscii, WritesOneValuePerLineInTheFormatOfItsType) {
  // A float is written with nine significant digits, enough to restore it exactly, which is why
  // 0.1f appears as 1.00000001e-01. A string is written as its length and then one character code
  // per line: "ab" gives 2, 97, 98. A plain pointer writes nothing.
  Rec r = sample();
  struct Case {
    AttItemDesc item;
    const char* text;
  } cases[] = {
      {{ATT_INT_TYPE, offsetof(Rec, i), 1, 4}, "-123456\n"},
      {{ATT_LONG_TYPE, offsetof(Rec, l), 1, 4}, "2147483647\n"},
      {{ATT_SHORT_TYPE, offsetof(Rec, s), 1, 2}, "-2\n"},
      {{ATT_CHAR_TYPE, offsetof(Rec, c), 1, 1}, "-3\n"},
      {{ATT_FLOAT_TYPE, offsetof(Rec, f), 1, 4}, "1.00000001e-01\n"},
      {{ATT_DOUBLE_TYPE, offsetof(Rec, d), 1, 8}, "3.333333333333333148e-01\n"},
      {{ATT_STRING_TYPE, offsetof(Rec, str), 1, 8}, "2\n97\n98\n"},
      {{ATT_PTRINT_TYPE, offsetof(Rec, index), 1, 8}, "17\n"},
      {{ATT_PTR_TYPE, offsetof(Rec, raw), 1, 8}, ""},
      {{ATT_FLOATV3_TYPE, offsetof(Rec, v3), 2, 12},
       "-2.00000000e+00\n-5.00000000e-01\n1.00000000e+00\n2.50000000e+00\n4.00000000e+00\n"
       "5.50000000e+00\n"},
  };
  for (const Case& c : cases) {
    // Each item is walked alone, followed by the row of zeros that the walk needs to stop.
    AttItemDesc desc[2] = {c.item, {0, 0, 0, 0}};
    int ok = 0;
    EXPECT_EQ(write_ascii(&r, desc, &ok), c.text) << "type " << c.item.type;
    EXPECT_EQ(ok, 1);
  }
}

TEST(AttAscii, FloatTripleItemWalksItsRepetitionsByTheStride) {
  float buf[8] = {9, 9, 1, 2, 3, 4, 5, 6};
  // The offset of 8 bytes skips the two nines. The second triple begins at 8 + 12 = 20, which is
  // buf[5], the value 4.
  AttItemDesc desc[] = {{ATT_FLOATV3_TYPE, 8, 2, 12}, {0, 0, 0, 0}};
  EXPECT_EQ(write_ascii(buf, desc),
            "1.00000000e+00\n2.00000000e+00\n3.00000000e+00\n4.00000000e+00\n5.00000000e+00\n"
            "6.00000000e+00\n");
}

TEST(AttAscii, RecordReadsBackAsWrittenAndRewritesIdentically) {
  Rec r = sample();
  std::string text = write_ascii(&r, rec_desc);
  // Starts zeroed, so raw is null afterwards although the text has no entry for it.
  Rec back{};
  ASSERT_EQ(read_ascii(text, &back, rec_desc), 1);
  EXPECT_EQ(back.i, r.i);
  EXPECT_EQ(back.l, r.l);
  EXPECT_EQ(back.s, r.s);
  EXPECT_EQ(back.c, -3);
  EXPECT_EQ(back.f, r.f);
  EXPECT_EQ(back.d, r.d);
  EXPECT_STREQ(back.str, "ab");
  EXPECT_EQ(back.index, 17);
  EXPECT_EQ(back.raw, nullptr);  // not part of the file form
  EXPECT_EQ(std::memcmp(back.v3, r.v3, sizeof r.v3), 0);
  EXPECT_EQ(back.d2[0], r.d2[0]);
  EXPECT_EQ(back.d2[1], r.d2[1]);
  // Comparing the text again covers the whole descriptor at once and shows that no digits are lost
  // on a second pass.
  EXPECT_EQ(write_ascii(&back, rec_desc), text);
}

TEST(AttAscii, ReaderTakesNumbersAcrossAnyWhiteSpace) {
  std::int32_t v[3] = {};
  AttItemDesc desc[] = {{ATT_INT_TYPE, 0, 3, 4}, {0, 0, 0, 0}};
  // The mix of blanks, a tab and a carriage return stands for files from other systems. The last
  // number has nothing behind it, so the end of the data also ends a number.
  EXPECT_EQ(read_ascii("  1\r\n\t-2 3", v, desc), 1);
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[1], -2);
  EXPECT_EQ(v[2], 3);
}

TEST(AttAscii, BadValuesFailWithTheConvertersMessage) {
  struct Case {
    AttItemDesc item;
    // A value must be a number to its last character, so 12x and 1.0.0 fail as a whole and are not
    // read as 12 and 1.0. 2147483648 and -2147483649 are each one step outside 32 bits.
    const char* text;
    // The conversion sign in these texts is printed literally; it is part of the expected message
    // and not a format to fill in.
    const char* message;
  } cases[] = {
      {{ATT_INT_TYPE, 0, 1, 4}, "", " AttCvtIntToASCII %d : fscanf error \n"},
      {{ATT_INT_TYPE, 0, 1, 4}, "12x\n", " AttCvtIntToASCII %d : fscanf error \n"},
      {{ATT_INT_TYPE, 0, 1, 4}, "2147483648\n", " AttCvtIntToASCII %d : fscanf error \n"},
      {{ATT_LONG_TYPE, 0, 1, 4}, "-2147483649\n", " AttCvtLongToASCII %ld : fscanf error \n"},
      {{ATT_FLOAT_TYPE, 0, 1, 4}, "1.0.0\n", " AttCvtFloatToASCII %f : fscanf error \n"},
      {{ATT_DOUBLE_TYPE, 0, 1, 8}, "one\n", " AttCvtDoubleToASCII %lf : fscanf error \n"},
      // no model holds a value that is not finite, nor one past its type
      {{ATT_FLOAT_TYPE, 0, 1, 4}, "inf\n", " AttCvtFloatToASCII : \"inf\" is not a finite number\n"},
      {{ATT_FLOAT_TYPE, 0, 1, 4}, "nan\n", " AttCvtFloatToASCII : \"nan\" is not a finite number\n"},
      {{ATT_FLOAT_TYPE, 0, 1, 4}, "-1e39\n", " AttCvtFloatToASCII : \"-1e39\" is not a finite number\n"},
      {{ATT_DOUBLE_TYPE, 0, 1, 8}, "1e309\n", " AttCvtDoubleToASCII : \"1e309\" is not a finite number\n"},
      {{ATT_PTRINT_TYPE, 0, 1, 8}, "99999999999\n", " AttCvtPtrIntToAscii %d : fscanf error \n"},
      // a string must leave room for its terminator
      {{ATT_STRING_TYPE, 0, 1, 8}, "8\n1\n2\n3\n4\n5\n6\n7\n8\n",
       " AttCvtStringToASCII %d : fscanf error \n"},
      {{ATT_STRING_TYPE, 0, 1, 8}, "-1\n", " AttCvtStringToASCII %d : fscanf error \n"},
      {{ATT_STRING_TYPE, 0, 1, 8}, "3\n97\n", " AttCvtStringToASCII %d : fscanf error \n"},
      // no capacity known: the field could not be bounded
      {{ATT_STRING_TYPE, 0, 1, 0}, "1\n97\n", " AttCvtStringToASCII %d : fscanf error \n"},
  };
  for (const Case& c : cases) {
    // The items use at most the first 8 bytes. The other 8 are a guard that must still be zero
    // after the failed read.
    alignas(8) char field[16] = {};
    AttItemDesc desc[2] = {c.item, {0, 0, 0, 0}};
    std::string printed;
    EXPECT_EQ(read_ascii(c.text, field, desc, &printed), 0) << c.text;
    // Two lines are expected: the converter's own, then the walk's line naming the type number.
    EXPECT_EQ(printed, std::string(c.message) + "Could not convert type " +
                           std::to_string(c.item.type) + " to ASCII\n")
        << c.text;
    EXPECT_EQ(std::string(field + 8, field + 16), std::string(8, '\0')) << "wrote past the field";
  }
}

// A string cut short in the file stays terminated within its field, even
// where the field held bytes behind an earlier terminator.
TEST(AttAscii, StringCutShortStaysTerminatedInItsField) {
  // Starts with a terminator and has no other. Writing characters over it without adding a new one
  // would leave a string that runs past the field.
  char field[8] = {'\0', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
  AttItemDesc desc[] = {{ATT_STRING_TYPE, 0, 1, 8}, {0, 0, 0, 0}};
  // The length promises 5 characters but only 2 follow, so the read fails after storing "ab".
  EXPECT_EQ(read_ascii("5\n97\n98\n", field, desc), 0);
  // strnlen stops at the field's end, so a missing terminator fails here before the string
  // comparison could read beyond it.
  ASSERT_LT(strnlen(field, sizeof field), sizeof field);
  EXPECT_STREQ(field, "ab");
}

TEST(AttAscii, CharsAndShortsKeepTheLowBitsOfWhatIsRead) {
  struct {
    std::int16_t s;
    signed char c;
  } r{};
  AttItemDesc desc[] = {{ATT_SHORT_TYPE, 0, 1, 2}, {ATT_CHAR_TYPE, 2, 1, 1}, {0, 0, 0, 0}};
  // 65534 is fffe in hexadecimal, which as a signed 16-bit value is -2; 253 is fd, which as a
  // signed byte is -3. Files that hold the unsigned form of a value are thus accepted.
  ASSERT_EQ(read_ascii("65534\n253\n", &r, desc), 1);
  EXPECT_EQ(r.s, -2);
  EXPECT_EQ(r.c, -3);
}

TEST(AttAscii, NullDescriptorAndUnknownTypesAreSkippedWithAMessage) {
  std::int32_t v[2] = {5, 6};
  CaptureStdout();
  EXPECT_EQ(write_ascii(v, nullptr), "");
  EXPECT_EQ(GetCapturedStdout(), " Skipping null descriptor !!\n");
  // Type 14 has no converter. Only that item is passed over: the walk goes on to offset 4 and
  // writes the 6.
  AttItemDesc desc[] = {{14, 0, 1, 4}, {ATT_INT_TYPE, 4, 1, 4}, {0, 0, 0, 0}};
  CaptureStdout();
  EXPECT_EQ(write_ascii(v, desc), "6\n");
  EXPECT_EQ(GetCapturedStdout(), " Type id 14 in ASCIIout \n");
}

TEST(AttAscii, IndexThatIsStillAnAddressIsNotWritten) {
  // One shifted by 40 needs more than 32 bits, as an address that was never turned into an index
  // may.
  std::intptr_t p = static_cast<std::intptr_t>(1) << 40;
  CaptureStdout();
  // Starts at 1 so that the 0 checked below must have come from AttASCIIOut.
  int ok = 1;
  EXPECT_EQ(write_ascii(&p, index_desc, &ok).find("1099511627776"), std::string::npos);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(GetCapturedStdout(),
            " AttCvtPtrIntToAscii  : printf error \nCould not convert type 8 to ASCII\n");
}

TEST(AttBinary, ImageKeepsThe32BitLayout) {
  struct {
    std::int32_t a;
    signed char c;
    void* p;
    std::int16_t s;
    double d;
    float f;
  } r{7, -3, &r, -2, 1.0, 2.0f};
  AttItemDesc desc[] = {{ATT_INT_TYPE, 0, 1, 4},
                        {ATT_CHAR_TYPE, offsetof(decltype(r), c), 1, 1},
                        {ATT_PTR_TYPE, offsetof(decltype(r), p), 1, 8},
                        {ATT_SHORT_TYPE, offsetof(decltype(r), s), 1, 2},
                        {ATT_DOUBLE_TYPE, offsetof(decltype(r), d), 1, 8},
                        {ATT_FLOAT_TYPE, offsetof(decltype(r), f), 1, 4},
                        {0, 0, 0, 0}};
  // int at 0, char at 4, pointer at 8, short at 12, double at 16 (aligned
  // to 4 as in the 32-bit layout), float at 24: 28 bytes.
  ASSERT_EQ(AttBinSize(desc), 28);
  // The fill shows which bytes the encoder leaves alone: the gaps at 5 to 7 and 14 to 15 keep ee.
  // A caller who wants them zero must clear the image first.
  std::vector<unsigned char> image(28, 0xee);
  ASSERT_EQ(AttBinEncode(&r, desc, image.data()), 1);
  // Low byte first: -3 is fd, -2 is fe ff, and the real 1.0 ends in f0 3f. The pointer takes 4
  // bytes, zero although p is set.
  const unsigned char expect[28] = {7, 0, 0, 0, 0xfd, 0xee, 0xee, 0xee, 0, 0, 0, 0, 0xfe, 0xff,
                                    0xee, 0xee, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f, 0, 0, 0, 0x40};
  EXPECT_EQ(std::memcmp(image.data(), expect, 28), 0);
  // A tail of a char gets padded to 4.
  AttItemDesc tail[] = {{ATT_INT_TYPE, 0, 1, 4}, {ATT_CHAR_TYPE, 4, 1, 1}, {0, 0, 0, 0}};
  // 4 bytes for the integer and 1 for the char make 5, rounded up to 8.
  EXPECT_EQ(AttBinSize(tail), 8);
}

TEST(AttBinary, RecordRoundTripsAndShortImagesReadAsZeroFilled) {
  Rec r = sample();
  int size = AttBinSize(rec_desc);
  ASSERT_GT(size, 0);
  std::vector<unsigned char> image(size);
  ASSERT_EQ(AttBinEncode(&r, rec_desc, image.data()), 1);
  Rec back{};
  ASSERT_EQ(AttBinDecode(&back, rec_desc, image.data(), size), 1);
  // Zeroed like the first image, so padding the encoder skips compares equal too.
  std::vector<unsigned char> again(size);
  ASSERT_EQ(AttBinEncode(&back, rec_desc, again.data()), 1);
  EXPECT_EQ(image, again);
  EXPECT_EQ(back.raw, nullptr);
  EXPECT_STREQ(back.str, "ab");

  // Only the first three values present: the rest reads as zero.
  Rec part;
  // A fill that is not zero, so the zeros checked below must have been written by the decoder.
  std::memset(&part, 0x55, sizeof part);
  // Twelve bytes end just before f: i takes 0 to 3, l takes 4 to 7, s takes 8 and 9, c is at 10
  // and one byte is padding.
  ASSERT_EQ(AttBinDecode(&part, rec_desc, image.data(), 12), 1);
  EXPECT_EQ(part.i, r.i);
  EXPECT_EQ(part.l, r.l);
  EXPECT_EQ(part.s, r.s);
  EXPECT_EQ(part.f, 0.0f);
  EXPECT_EQ(part.d2[0], 0.0);
}

TEST(AttBinary, ValuesWithoutA32BitFormAreRefused) {
  char unterminated[8];
  // Fills the whole capacity of 8, so no terminator lies within the field. Encoding and decoding
  // both refuse such a string.
  std::memset(unterminated, 'x', 8);
  AttItemDesc str[] = {{ATT_STRING_TYPE, 0, 1, 8}, {0, 0, 0, 0}};
  unsigned char image[8];
  EXPECT_EQ(AttBinEncode(unterminated, str, image), 0);
  std::memset(image, 'y', 8);
  char field[8];
  EXPECT_EQ(AttBinDecode(field, str, image, 8), 0);
  std::intptr_t address = static_cast<std::intptr_t>(1) << 40;
  EXPECT_EQ(AttBinEncode(&address, index_desc, image), 0);
  AttItemDesc unknown[] = {{14, 0, 1, 4}, {0, 0, 0, 0}};
  // The size is -1 when no layout can be given, so callers must test it before allocating or
  // adding with it.
  EXPECT_EQ(AttBinSize(unknown), -1);
  EXPECT_EQ(AttBinSize(AttString_desc), -1);
}

// A real that is not finite is no value of a model: the image holding one
// is refused with the byte it is at, and the field keeps what it held.
TEST(AttBinary, RealsThatAreNotFiniteAreRefused) {
  const float fbad[] = {std::nanf(""), HUGE_VALF, -HUGE_VALF};
  // Two bad doubles against three bad floats, which is why the loop over k has a bound that
  // depends on the width.
  const double dbad[] = {std::nan(""), HUGE_VAL};
  struct Case {
    AttType type;
    int width;  // of one value
    int at;     // the value replaced
  } cases[] = {{ATT_FLOAT_TYPE, 4, 0}, {ATT_FLOATV3_TYPE, 4, 2}, {ATT_FLOATV2_TYPE, 4, 1},
               {ATT_DOUBLE_TYPE, 8, 0}, {ATT_DOUBLEV3_TYPE, 8, 1}, {ATT_DOUBLEV2_TYPE, 8, 1}};
  for (const Case& c : cases) {
    const bool single = c.type == ATT_FLOAT_TYPE || c.type == ATT_DOUBLE_TYPE;
    const bool pair = c.type == ATT_FLOATV2_TYPE || c.type == ATT_DOUBLEV2_TYPE;
    // One value for the plain types, two for pairs, three for triples. This times the width is the
    // item's size: a triple of doubles takes 24 bytes, the size of the buffers below.
    const int values = single ? 1 : pair ? 2 : 3;
    const int at = c.at < values ? c.at : 0;
    AttItemDesc desc[] = {{c.type, 0, 1, values * c.width}, {0, 0, 0, 0}};
    for (int k = 0; k < (c.width == 4 ? 3 : 2); ++k) {
      SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(k));
      unsigned char image[24] = {};
      // Only one component is bad and the others are zero. For the float triple it is the third,
      // at byte 8, so the decoder has to check past the first component.
      if (c.width == 4) std::memcpy(image + 4 * at, &fbad[k], 4);
      else std::memcpy(image + 8 * at, &dbad[k], 8);
      unsigned char field[24];
      // Makes a change to the field visible, as the zeroed image would otherwise look like
      // untouched memory.
      std::memset(field, 0x55, sizeof field);
      testing::internal::CaptureStdout();
      EXPECT_EQ(AttBinDecode(field, desc, image, values * c.width), 0);
      EXPECT_EQ(testing::internal::GetCapturedStdout(),
                " AttBinDecode : the real at byte " + std::to_string(at * c.width) +
                    " is not a finite number\n");
      // Checks the place of the refused real itself; nothing is claimed about the components
      // before it.
      EXPECT_EQ(field[at * c.width], 0x55);
      // the same image with finite values reads
      std::memset(image, 0, sizeof image);
      // Shows that the descriptor and size are accepted, so the refusal above was due to the value
      // alone.
      EXPECT_EQ(AttBinDecode(field, desc, image, values * c.width), 1);
    }
  }
}

TEST(AttBinary, StreamHelpersWriteLittleEndianAndSeeShortReads) {
  FILE* fp = std::tmpfile();
  ASSERT_EQ(AttPutInt(fp, 21), 1);
  ASSERT_EQ(AttPutInt(fp, -2), 1);
  std::rewind(fp);
  // AttStreamLeft counts from the current position, so after the rewind it sees both integers, 8
  // bytes.
  EXPECT_EQ(AttStreamLeft(fp), 8);
  unsigned char raw[8];
  ASSERT_EQ(std::fread(raw, 1, 8, fp), 8u);
  const unsigned char expect[8] = {21, 0, 0, 0, 0xfe, 0xff, 0xff, 0xff};
  EXPECT_EQ(std::memcmp(raw, expect, 8), 0);
  // From byte 5 only 3 of the 8 bytes remain, one too few for an integer, so AttGetInt must return
  // 0.
  std::fseek(fp, 5, SEEK_SET);
  int v = 0;
  EXPECT_EQ(AttGetInt(fp, &v), 0);
  std::fclose(fp);
}

}  // namespace
