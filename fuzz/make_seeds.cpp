// Writes the seed inputs of the record targets from the samples of the
// tests: make_seeds <corpus folder>. The command-file seeds are the sample
// command files themselves. Run it again when a record layout changes.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "../tests/Att/mrp_samples.h"
#include "../tests/Att/rec_samples.h"
#include "../tests/Red/red_ops_testing.h"
#include "Att/att.h"
#include "Att/tbl.h"
#include "Red/red.h"
#include "records.h"
#include "support/ansys_decks.h"
#include "support/fake_schema.h"
#include "support/red_check.h"

namespace {

// Builds small samples, turns them into file bytes and stores each under root/target/name behind a
// form byte. The functions called by main each serve one or two targets: they set up a sample,
// pass its writer to written, hand the resulting string to seed and release the sample; the
// translator decks are plain text and skip written. root must be set before the first of them
// runs. The attribute and topology samples live in memory shared by the whole program, so they are
// cleared between rounds.
std::string root;

// What the writer put into a memory stream.
std::string written(const std::function<void(FILE*)>& write) {
  // buf and len are final only once the stream is closed, so the copy comes after fclose. It goes
  // by length because binary output may hold zero bytes.
  char* buf = nullptr;
  size_t len = 0;
  FILE* fp = open_memstream(&buf, &len);
  write(fp);
  std::fclose(fp);
  std::string out(buf, len);
  std::free(buf);
  return out;
}

// The form byte in front of the file, then the file.
void seed(const std::string& target, const std::string& name, int form, const std::string& file) {
  // Only this last level is created, so the corpus folder itself must exist. The result of mkdir
  // is ignored, as the folder is already there from the second seed of a target on.
  std::string dir = root + "/" + target;
  mkdir(dir.c_str(), 0755);
  std::string path = dir + "/" + name;
  FILE* fp = std::fopen(path.c_str(), "wb");
  if (fp == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::fputc(form, fp);
  std::fwrite(file.data(), 1, file.size(), fp);
  std::fclose(fp);
}

const char* form_name(int ascii) { return ascii ? "ascii" : "binary"; }

void attribute_blocks() {
  for (int version : {2, 1}) {
    kt::fake_schema_install(version);
    // Drops blocks left from before, so that each version's seeds hold only the blocks made in
    // this round.
    att_mm_delete();
    auto* p = static_cast<kt::FakePoint*>(att_alloc(kt::FAKE_POINT, sizeof(kt::FakePoint)));
    *p = {{1.5f, -2.0f, 3.25f}, 7};
    auto* l = static_cast<kt::FakeLink*>(att_alloc(kt::FAKE_LINK, sizeof(kt::FakeLink)));
    *l = {p, 42, "link", nullptr};
    // Version 1 of this record is 8 bytes, just a and b; c and d exist only in the 16 bytes of
    // version 2, so setting them for version 1 would write past the block.
    auto* g = static_cast<kt::FakeGrown*>(att_alloc(kt::FAKE_GROWN, version == 2 ? 16 : 8));
    g->a = 1;
    g->b = -2;
    if (version == 2) {
      g->c = 0.5f;
      g->d = 9;
    }
    auto* t = static_cast<kt::FakeTopo*>(att_alloc(kt::FAKE_TOPO, sizeof(kt::FakeTopo)));
    *t = {3, 0, 11};
    // Counts the reference that l holds to p.
    att_inc_ref(p);
    att_mark();
    // Bit 0 is the form and bit 1 marks version 1: ascii_v1 gets 1 | 2 = 3, binary_v2 gets 0.
    for (int ascii : {0, 1})
      seed("att_blocks", std::string(form_name(ascii)) + "_v" + std::to_string(version),
           ascii | (version == 1 ? 2 : 0), written([&](FILE* fp) { att_write(fp, ascii); }));
    att_mm_delete();
  }
}

void keyed_tables() {
  for (bool named : {false, true}) {
    // The descriptor must describe the record size given to tblINIT; the keyed table target picks
    // the same pair by bit 1 of the form byte.
    const AttItemDesc* desc = named ? kf::table_named_desc : kf::table_item_desc;
    tblHandle t = nullptr;
    tblINIT(&t, named ? sizeof(kf::TableNamed) : sizeof(kf::TableItem), 2);
    tblKey keys[5];
    for (int k = 0; k < 5; ++k) {
      if (named) {
        kf::TableNamed r{};
        // The record was zeroed first, so the bytes behind the short name are zero in the file
        // too.
        std::snprintf(r.name, sizeof r.name, "row%d", k);
        r.x = 0.5f * static_cast<float>(k);
        tblADD(t, &r, &keys[k]);
      } else {
        kf::TableItem r{};
        for (int i = 0; i < 6; ++i) r.v[i] = 10 * k + i;
        tblADD(t, &r, &keys[k]);
      }
    }
    // Records 0, 2 and 4 stay, with freed slots between them for the reader to restore.
    tblDELETE(t, keys[1]);
    tblDELETE(t, keys[3]);
    for (int ascii : {0, 1})
      seed("keyed_table", std::string(form_name(ascii)) + (named ? "_named" : "_ints"),
           ascii | (named ? 2 : 0), written([&](FILE* fp) { tblWRITE(fp, t, ascii, desc); }));
    tblFREE(&t);
  }
}

void mesh_and_cs_material() {
  mshMesh3dHandle m = rect::sample_mesh();
  csHandle* cs = rect::sample_cs();
  mpHandle* mp = rect::sample_mp();
  for (int ascii : {0, 1}) {
    seed("mesh", form_name(ascii), ascii, written([&](FILE* fp) { mshWrite(fp, ascii, m); }));
    // With bit 1 clear the file is a cs record followed by an mp record; with bit 1 set, as below,
    // it is the mp record alone.
    seed("cs_material", form_name(ascii), ascii, written([&](FILE* fp) {
           csWrite(fp, ascii, cs);
           mpWrite(fp, ascii, mp);
         }));
    seed("cs_material", std::string(form_name(ascii)) + "_material", ascii | 2,
         written([&](FILE* fp) { mpWrite(fp, ascii, mp); }));
  }
  mshFreeRep(m);
  csFree(cs);
  mpFree(mp);
}

void responses() {
  elcHandle* m = rect::mrp_sample();
  for (int ascii : {0, 1}) {
    seed("response", form_name(ascii), ascii, written([&](FILE* fp) { mrpWrite(fp, ascii, m); }));
    // Bit 1 sends the target to mrpRead_vers_2_1, so these bytes must be in the 2.1 layout, not
    // what mrpWrite gives.
    seed("response", std::string(form_name(ascii)) + "_v2.1", ascii | 2, rect::v21_image(m, ascii));
  }
  mrpFreeRep(m);
}

void topology() {
  const std::function<void()> builders[] = {[] { rt::sample(); }, [] { ot::tetrahedron(); }};
  const char* names[] = {"sample", "tetrahedron"};
  for (int b = 0; b < 2; ++b) {
    // Installed anew for each builder and cleared after it, so the second seed carries nothing of
    // the first; names runs parallel to builders.
    kt::red_fake_install();
    builders[b]();
    for (int ascii : {0, 1})
      seed("topology", std::string(form_name(ascii)) + "_" + names[b], ascii,
           written([&](FILE* fp) {
             // Marking comes before both writes, and the topology goes ahead of the attributes,
             // the order in which model_sections.cpp reads them.
             att_mark();
             red_mem_write(fp, ascii);
             att_write(fp, ascii);
           }));
    kt::red_fake_clear();
  }
}

// Decks of the translator: bricks with every kind of record the reader
// takes, old-form records, and listings.
void ansys_decks() {
  kt::BrickRow row;
  row.bricks = 2;
  // A negative number in a CMBLOCK closes a range: 3, -6, 10 are three entries that name nodes 3
  // to 6 and 10.
  row.extra =
      "CMBLOCK,CUT_SURF,NODE,       3\n(8i10)\n         3        -6        10\n"
      "MPTEMP,R5.0, 2, 1, 0.0, 100.0\nMPDATA,R5.0, 2,EX  , 1, 1, 200.0, 100.0\n"
      "MP,DENS,1,7.8\nBFUNIF,TEMP,20\nBF,3,TEMP,40\nD,1,UX,0.5\nF,12,FZ,3\n"
      "SFE,1,2,PRES,1\n1.0 2.0 3.0 4.0\n";
  seed("ansys_deck", "bricks", 0, kt::brick_row_deck(row));
  // Replaces the extra records but keeps the two bricks.
  row.extra = "CMBLOCK,SKIN,NODE,       2\n(8i10)\n         1        -4\n";
  seed("ansys_deck", "skin", 1, kt::brick_row_deck(row));
  // The node lines of the element hold 8 + 8 + 4 = 20 numbers, as its ATTR line says. Repeating 3
  // and 5 collapses the brick to a tetrahedron on nodes 1, 2, 3 and 5, and the zeros are absent
  // mid-side nodes. Number 4 is left out of the node list.
  seed("ansys_deck", "old_form", 0,
       "/COM,ANSYS RELEASE 5.3\nNUMOFF,NODE,8\nET,1,95\n"
       "N,R5.3,LOC,       1,     0,   0,   0.0, 0.0, 0.0\n"
       "N,R5.3,LOC,       2,     0,   0,   1.0, 0.0, 0.0\n"
       "N,R5.3,LOC,       3,     0,   0,   1.0, 1.0, 0.0\n"
       "N,R5.3,LOC,       5,     0,   0,   0.5, 0.5, 1.0\n"
       "EN,R5.4,ATTR,   20,    1,    1,    1,    0,    4\n"
       "EN,R5.4,NODE,    1,    2,    3,    3,    5,    5,    5,    5\n"
       "EN,R5.4,NODE,    0,    0,    0,    0,    0,    0,    0,    0\n"
       "EN,R5.4,NODE,    0,    0,    0,    0\n");
  // Row 2 has two numbers with no blank between them, 1.5E-03 and -2.1E-02, so splitting at blanks
  // would find too few columns. The heading also comes back in mid-listing, and a summary line
  // ends it.
  seed("ansys_listing", "displacements", 0,
       "  NODE  UX  UY  UZ\n  1 1.0 2.0 3.0\n  2 1.5E-03-2.1E-02 3.0E-04\n\n  NODE UX UY UZ\n"
       "  3 0 0 0\n MAXIMUM ABSOLUTE VALUES\n");
  std::string str = "  NODE  SX  SY  SZ  SXY  SYZ  SXZ\n";
  // Each row is a node number and six stress values, in the order of the heading.
  for (int n = 1; n <= 8; ++n) str += " " + std::to_string(n) + " 1 2 3 4 5 6\n";
  seed("ansys_listing", "stresses", 1, str);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds <corpus folder>\n");
    return 1;
  }
  root = argv[1];
  attribute_blocks();
  keyed_tables();
  mesh_and_cs_material();
  responses();
  topology();
  ansys_decks();
  return 0;
}
