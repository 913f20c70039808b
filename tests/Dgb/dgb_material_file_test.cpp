// The material file: the exact text per kind, write-read-write identity,
// the reader's tolerance (key order, foreign keys, blanks) and the files
// it refuses without touching its output.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Dgb/dgb_material_file.h"
#include "support/tmpdir.h"

namespace {

// Builds DgbMP records on the stack, turns them into text or a file, and takes that back into a
// DgbMaterialData, whose record() gives a DgbMP that can be written again. The records point at
// names and row arrays held in the test's own locals, so these must outlive every call that takes
// the record. text_of is for records that must be writable: a refusal is reported with the
// writer's message, yet the test runs on.
std::string text_of(const DgbMP& mp) {
  std::string text, err;
  EXPECT_TRUE(DgbMaterialFileText(&mp, &text, &err)) << err;
  return text;
}

TEST(DgbMaterialFile, IsotropicElasticWithTwoTemperatures) {
  // A row ends with its temperature, but the file opens with TEMP and then gives one block per
  // property. The two rows thus turn into columns: 2.1e11 and 1.9e11 come out side by side under
  // EX 2.
  dgbLEIsoMat rows[2] = {{2.1e11f, 0.3f, 5e7f, 7850, 1.2e-5f, 50, 460, 20},
                         {1.9e11f, 0.31f, 4e7f, 7800, 1.3e-5f, 45, 500, 300}};
  char name[] = "steel";
  DgbMP mp{};
  mp.name = name;
  mp.id = 1;
  mp.mat_type = 0;
  mp.le_iso.ref_mat = rows[0];
  mp.le_iso.num_temp = 2;
  mp.le_iso.temp_data = rows;
  // A blank follows every value, the last one included, and numbers take their short form: 5e7f
  // becomes 5e+07 while 7850 stays as it is. ref_mat equals row 0 and adds no third value, since a
  // table is present.
  EXPECT_EQ(text_of(mp),
            "Material:  1  steel  ISOLE\n"
            "TEMP 2\n20 300 \n"
            "EX 2\n2.1e+11 1.9e+11 \n"
            "NUXY 2\n0.3 0.31 \n"
            "K1C 2\n5e+07 4e+07 \n"
            "DENS 2\n7850 7800 \n"
            "ALPX 2\n1.2e-05 1.3e-05 \n"
            "KXX 2\n50 45 \n"
            "C 2\n460 500 \n");
}

TEST(DgbMaterialFile, OrthotropicStartsWithItsSystemAndOneRowGivesOneValue) {
  char name[] = "ply";
  DgbMP mp{};
  mp.name = name;
  mp.id = 4;
  mp.mat_type = 2;
  mp.le_ortho.ref_mat.E11 = 1.5e11f;
  mp.le_ortho.ref_mat.v23 = 0.4f;
  mp.le_ortho.ref_mat.ref_temp = 25;
  const std::string t = text_of(mp);  // no table: the reference row alone
  // rfind from position 0 can match only at the very start, so this tests a prefix. EY was never
  // set and still gets its block, with the value 0.
  EXPECT_EQ(t.rfind("Material:  4  ply  ORTHOLE\nCS_NUM 0\nTEMP 1\n25 \nEX 1\n1.5e+11 \nEY 1\n0 \n",
                    0),
            0u)
      << t;
  EXPECT_NE(t.find("NUYZ 1\n0.4 \n"), std::string::npos) << t;
  // The same record under another kind is written from another sub-record: CS_NUM 6 can come only
  // from ep_ortho, as le_ortho still holds 0.
  mp.mat_type = 3;
  mp.ep_ortho.cs_num = 6;
  EXPECT_EQ(text_of(mp).rfind("Material:  4  ply  ORTHOEP\nCS_NUM 6\nTEMP 1\n", 0), 0u);
}

// Each kind with three distinct rows: write, read, write gives the same
// bytes, and the rows come back.
TEST(DgbMaterialFile, WriteReadWriteIsIdenticalForEveryKind) {
  for (int kind = 0; kind < 4; ++kind) {
    SCOPED_TRACE(kind);
    // Rows of any kind: every float field gets a distinct value.
    struct Any {
      dgbLEIsoMat a[3];
      dgbEPIsoMat b[3];
      dgbLEOrthoMat c[3];
      dgbEPOrthoMat d[3];
    } rows{};
    // Overlays the row with a float array, so it may be used only on row types made of floats
    // alone. In row 2 the third float becomes 1.5 * 3 + 100 * 2 = 204.5.
    auto fill = [](auto* r, int row) {
      float* f = reinterpret_cast<float*>(r);
      const size_t n = sizeof *r / sizeof(float);
      for (size_t i = 0; i < n; ++i) f[i] = 1.5f * float(i + 1) + 100.0f * float(row);
    };
    for (int r = 0; r < 3; ++r) {
      fill(&rows.a[r], r);
      // The elastic-plastic rows do not go through fill: dgbEPOrthoMat has the pointer
      // harden_name, which float patterns would turn into a bad address. They start zeroed and get
      // two marked fields a row.
      rows.b[r] = dgbEPIsoMat{};
      rows.d[r] = dgbEPOrthoMat{};
      fill(&rows.c[r], r);
      rows.b[r].sigma_eff = 3.25f + float(r);
      rows.b[r].ref_temp = 10.0f * float(r);
      rows.d[r].CTOAc2 = 0.125f * float(r + 1);
      rows.d[r].ref_temp = -10.0f * float(r);
    }
    char name[] = "m";
    DgbMP mp{};
    mp.name = name;
    mp.id = 12;
    mp.mat_type = kind;
    mp.le_iso = {rows.a[0], 3, rows.a};
    mp.ep_iso = {rows.b[0], 3, rows.b};
    mp.le_ortho = {rows.c[0], 2, 3, rows.c};
    mp.ep_ortho = {rows.d[0], 5, 3, rows.d};
    kt::TempDir dir;
    const std::string path = dir.file("m.mat");
    std::string err;
    ASSERT_TRUE(DgbWriteMaterialFile(path.c_str(), &mp, &err)) << err;
    DgbMaterialData back;
    ASSERT_TRUE(DgbReadMaterialFile(path.c_str(), &back, &err)) << err;
    EXPECT_EQ(back.number, 12);
    EXPECT_EQ(back.name, "m");
    EXPECT_EQ(back.mat_type, kind);
    EXPECT_EQ(back.rows(), 3);
    EXPECT_EQ(back.cs_num, kind == 2 ? 2 : kind == 3 ? 5 : 0);
    DgbMP again = back.record();
    EXPECT_EQ(text_of(again), text_of(mp));
  }
}

TEST(DgbMaterialFile, KeysInAnyOrderAndForeignBlocksAreReadPast) {
  // CS_NUM carries its number on the key's own line and has no value line; read as a count, the 3
  // would swallow the EX block after it. PRXY 0 announces no values and is followed by an empty
  // line.
  const std::string text =
      "Material:  2  alu  ISOLE\n"
      "TEMP 2 \n20 300 \n"
      "FOO 2\n1 2 \n"
      "DENS 2\n2700 2650\n"
      "CS_NUM 3\n"
      "EX 2\n7e10 6.5e10 \n"
      "PRXY 0\n\n";
  DgbMaterialData d;
  std::string err;
  ASSERT_TRUE(DgbParseMaterialText(text, "alu.mat", &d, &err)) << err;
  ASSERT_EQ(d.le_iso.size(), 2u);
  EXPECT_FLOAT_EQ(d.le_iso[1].ref_temp, 300);
  EXPECT_FLOAT_EQ(d.le_iso[0].density, 2700);
  EXPECT_FLOAT_EQ(d.le_iso[1].young_modulus, 6.5e10f);
  EXPECT_FLOAT_EQ(d.le_iso[0].poisson_ratio, 0);  // not in the file
  EXPECT_EQ(d.cs_num, 0);                         // isotropic: no system
}

TEST(DgbMaterialFile, BadFilesAreRefusedNamingFileAndKey) {
  const std::string head = "Material:  1  steel  ISOLE\n";
  // Foreign keys are read past but still checked: FOO needs a count that is not negative, numeric
  // values, and as many of them as it announces, so 99999999 with one value is refused.
  const struct {
    std::string text;
    const char* said;
  } cases[] = {
      {"", "bad.mat: no header"},
      {"Material:  1  steel\n", "bad.mat: no header"},
      {"Materials  1  steel  ISOLE\nTEMP 1\n20 \n", "bad.mat: no header"},
      {"Material:  one  steel  ISOLE\nTEMP 1\n20 \n", "bad.mat: no header"},
      {"Material:  1  steel  ISOLX\nTEMP 1\n20 \n", "unknown material kind ISOLX"},
      {std::string("Material:  1  st") + '\0' + "eel  ISOLE\nTEMP 1\n20 \n", "material name holds a NUL byte"},
      {head, "bad.mat: no TEMP block"},
      {head + "EX 1\n2e11 \n", "bad.mat: no TEMP block"},
      {head + "TEMP 0\n\n", "key TEMP: count 0 is not 1 to 20"},
      {head + "TEMP 21\n" + std::string(21 * 3, ' ') + "\n", "key TEMP: count 21 is not 1 to 20"},
      {head + "TEMP 2\n20 300 \nEX 1\n2e11 \n", "key EX: count 1 differs from TEMP's 2"},
      {head + "TEMP 1\n20 \nEX x\n", "key EX: count x is not a whole number"},
      {head + "TEMP 1\n20 \nEX 1\nsteel \n", "key EX: value steel is not a number"},
      {head + "TEMP 1\n20 \nEX 1\nnan \n", "key EX: value nan is not a number"},
      {head + "TEMP 1\n20 \nFOO 2\n1 x \n", "key FOO: value x is not a number"},
      {head + "TEMP 1\n20 \nFOO -1\n", "key FOO: count -1 is negative"},
      {head + "TEMP 2\n20 \n", "key TEMP: the file ends inside the block"},
      {head + "TEMP 1\n20 \nEX", "key EX: the file ends inside the block"},
      {head + "TEMP 1\n20 \nFOO 99999999\n1 \n", "key FOO: the file ends inside the block"},
      {head + "TEMP 1\n20 \nTEMP 1\n30 \n", "key TEMP is given twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    DgbMaterialData d;
    // The output starts with a name and one row, because an empty one could not show whether a
    // refused parse had cleared it.
    d.name = "kept";
    d.le_iso.resize(1);
    std::string err;
    EXPECT_FALSE(DgbParseMaterialText(c.text, "bad.mat", &d, &err));
    EXPECT_EQ(err.rfind("Material file bad.mat: ", 0), 0u) << err;
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    EXPECT_EQ(d.name, "kept");
    EXPECT_EQ(d.le_iso.size(), 1u);
  }
}

TEST(DgbMaterialFile, WriterRefusesWhatNoReaderCouldTakeBack) {
  char spaced[] = "mild steel";
  char fine[] = "steel";
  dgbLEIsoMat rows[21] = {};
  // A blank in the name would shift the header's words, leaving steel where the kind belongs. Kind
  // 7 lies outside 0 to 3, and 21 rows are one more than the reader accepts for TEMP.
  const struct {
    char* name;
    int mat_type;
    int rows;
    const char* said;
  } cases[] = {
      {spaced, 0, 1, "is not one word"},
      {fine, 7, 1, "kind 7"},
      {fine, 0, 21, "more than 20"},
  };
  for (const auto& c : cases) {
    DgbMP mp{};
    mp.name = c.name;
    mp.mat_type = c.mat_type;
    mp.le_iso.num_temp = c.rows;
    mp.le_iso.temp_data = rows;
    kt::TempDir dir;
    const std::string path = dir.file("x.mat");
    std::string err;
    EXPECT_FALSE(DgbWriteMaterialFile(path.c_str(), &mp, &err));
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    EXPECT_EQ(std::fopen(path.c_str(), "r"), nullptr);
  }
  // A missing folder is a failure too.
  DgbMP mp{};
  mp.name = fine;
  std::string err;
  EXPECT_FALSE(DgbWriteMaterialFile("/nonexistent-dir/x.mat", &mp, &err));
  EXPECT_NE(err.find("cannot be created"), std::string::npos);
  DgbMaterialData d;
  // err still holds the writer's message here; comparing the whole text shows that the reader
  // replaces it and does not append.
  EXPECT_FALSE(DgbReadMaterialFile("/nonexistent-dir/x.mat", &d, &err));
  EXPECT_EQ(err, "Error opening material file: /nonexistent-dir/x.mat");
}

}  // namespace
