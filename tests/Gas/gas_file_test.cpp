// The model-file section: keys and names through both forms, byte-stable
// rewrites, the version gates and old record layouts, the crack section,
// group records against the model, and damaged sections.
#include <cstddef>
#include <cstring>

#include "Att/tbl.h"
#include "Utl/utl_mem.h"
#include "gas_testing.h"

namespace {

// Makes an entity of the given kind and ties a new attribute to it, which the sas_ calls need,
// since they work on a_ptr. T must be the struct that belongs to kind, because the cast is not
// checked.
template <class T>
T* make(Desc_type kind) {
  auto* d = static_cast<T*>(red_make(kind));
  d->a_ptr = att_instance(kind, d);
  return d;
}

// A response set of two nodes and one line element, in file form.
elcHandle* small_response() {
  auto* r = static_cast<elcHandle*>(utl_calloc(1, sizeof(elcHandle)));
  r->num_nodes = 2;
  r->node_info = static_cast<elcNodeInfo*>(utl_calloc(2, sizeof(elcNodeInfo)));
  r->node_resp = static_cast<elcNodeResp*>(utl_calloc(2, sizeof(elcNodeResp)));
  r->num_fvs_per_node = 1;
  r->node_resp_code = static_cast<int*>(utl_calloc(1, sizeof(int)));
  r->node_resp_code[0] = 1;
  for (int i = 0; i < 2; ++i) {
    // The node numbers run downwards, 20 and then 19, so that a number cannot pass for an index.
    // The element is entered with the numbers 19 and 20; after the round trip the test expects its
    // first end as 1, the position of node 19 in node_info.
    r->node_info[i] = {20 - i, {static_cast<float>(i), 0.5f, 0}};
    r->node_resp[i].node_num = 20 - i;
    r->node_resp[i].real_resp = 1;
    r->node_resp[i].resp_value = static_cast<float*>(utl_calloc(1, sizeof(float)));
    r->node_resp[i].resp_value[0] = 1.5f * i;
  }
  r->num_elems = 1;
  r->elem_info = static_cast<elcElemInfo*>(utl_calloc(1, sizeof(elcElemInfo)));
  r->elem_resp = static_cast<elcElemResp*>(utl_calloc(1, sizeof(elcElemResp)));
  r->elem_info[0] = {4, 1, 0, 2, static_cast<int*>(utl_calloc(2, sizeof(int))), {}, {}};
  r->elem_info[0].connectivity[0] = 19;
  r->elem_info[0].connectivity[1] = 20;
  r->elem_resp[0].elem_num = 4;
  EXPECT_TRUE(gas_HashMRP(&r));
  return r;
}

}  // namespace

// Tables of every kind with a freed slot here and there, on a small
// geometry-level model.
class GasFileTest : public GasTest {
 protected:
  Face* f[3] = {};
  Vertex* v = nullptr;
  void SetUp() override {
    GasTest::SetUp();
    sas_init();
    // The model stack is global and outlives a test, so it is emptied by hand before this test
    // sets up its own model.
    red_model_stack.stack_ptr = 0;
    red_set_qlevel(0);
    Model* m = make<Model>(MODEL);
    sas_model(MAKE_GEO_MODEL, sas_w(m->a_ptr));
    red_setup_model(m);
    for (Face*& x : f) {
      x = make<Face>(FACE);
      sas_face(MAKE_GEO_FACE, sas_w(x->a_ptr));
    }
    v = make<Vertex>(VERTEX);
    sas_vertex(MAKE_GEO_VERTEX, sas_w(v->a_ptr));
  }
  // The base class goes first, as in SetUp, so that its teardown still finds the entities and
  // attributes in memory.
  void TearDown() override {
    GasTest::TearDown();
    red_mm_delete();
    att_mm_delete();
    sas_surf_reset();
  }

  void populate() {
    // Receives the slot of the latest addition. Several calls use it at once, so another addition
    // must not come between a gas_New or gas_Add call and the use of its key.
    int k;
    gasMatProps al = {};
    gas_DefaultMP(&al);
    gas_CopyName(al.name, "alu");
    gasMatProps t = {};
    gas_DefaultMP(&t);
    gas_CopyName(t.name, "alu");
    // A set names its material by slot. The reset leaves one material in slot 0, so alu takes slot
    // 1, this set slot 2 and titanium slot 3; an earlier addition would make the 1 here wrong.
    t.mp_handle->ref_mat = 1;
    t.mp_handle->ref_temp = 300.0f;
    gas_AddMPs(&al, 1, &t, &k);
    gasMatProps ti = {};
    gas_DefaultMP(&ti);
    gas_CopyName(ti.name, "titanium");
    gas_AddMPs(&ti, 0, nullptr, &k);
    gas_DeleteMPs(1);  // alu and its set: slots 1 and 2 free

    gas_NewGPs("plate", 3, &k);
    gasLP lp = {};
    lp.thickness = 0.25f;
    lp.conn_low_layer = 1;
    gas_SetGPs(k, 1, &lp);
    gas_NewGPs("gone", 1, &k);
    gas_FreeGPs(k);

    gas_NewModelBCs("gravity", &k);
    gasModelBCs mb = {};
    mb.acceleration[2] = -9.81f;
    mb.mrp_num = -1;
    gas_SetModelBCs(k, 0, &mb);
    gas_NewFaceBCs("pressure", 2, &k);
    gasFaceBCs fb;
    // Read first and then changed, so that the fields not set here keep the values gas_NewFaceBCs
    // gave them; fb itself has no initial value.
    gas_GetFaceBCs(k, 1, &fb);
    fb.unif_val[3] = 42.0f;
    fb.cs_num = 0;
    gas_SetFaceBCs(k, 1, &fb);
    gas_NewEdgeBCs("edge", 1, &k);
    gas_NewVertBCs("pin", 1, &k);
    gas_NewVertBCs("pin2", 1, &k);
    // Frees the slot before a used one: pin2 must still answer to key 1 after reading, not move
    // down to 0.
    gas_FreeVertBCs(0);

    gasRivet_ort r = {};
    gas_CopyName(r.name, "rows");
    r.rivet_ort = 2;
    r.rivet_ref[8] = 1.0f;
    gas_AddRivet_orts(&r, &k);
    gasSpring s = {};
    gas_CopyName(s.name, "stiff");
    s.sheet_table[5] = 3;
    gas_AddSprings(&s, &k);
    gasSpdSheet d = {};
    gas_CopyName(d.name, "curve");
    d.num_vals = 2;
    d.strain[11] = 0.5f;
    gas_AddSpdSheets(&d, &k);
    gasCoordSys cs = {};
    gas_DefaultCS(&cs);
    cs.cs_handle->rot[1] = 30.0f;
    gas_AddCS(&cs, &k);
    gasBCSet set = {};
    gas_CopyName(set.name, "case 2");
    gas_AddBCSet(&set, &k);

    gas_AddMRP("loads.mrp", small_response(), &k);

    mshMesh3dHandle mesh = mshNewRep(4, 1);
    for (int i = 0; i < 4; ++i) mesh->coo_nodes[i] = {0, -1, float(i), 0, 0};
    mesh->con_elems[0] = {4, 1, 4, {0, 1, 2, 3}};
    gas_AddMSH(gasTrue, "block", mesh, &k);
    gas_AddMSH(gasFalse, "scratch", mshNewRep(1, 0), &k);

    gt::new_crack(gasThreeDCrk, "ThreeDCrack_0");

    gasGroup g = {};
    // The call points g.handle at the new group's record, and what is then stored through the
    // handle belongs to the group in the table. Its contents must therefore be complete before g
    // is used again for "empty".
    gas_NewGroup("faces", &g, &k);
    g.handle->num_face = 2;
    g.handle->faces = static_cast<face_desc**>(utl_calloc(2, sizeof(face_desc*)));
    // Not in the order the faces were made, so a reader that sorted them or followed the model's
    // order would fail the test.
    g.handle->faces[0] = f[2];
    g.handle->faces[1] = f[0];
    g.handle->num_vert = 1;
    g.handle->verts = static_cast<vertex_desc**>(utl_calloc(1, sizeof(vertex_desc*)));
    g.handle->verts[0] = v;
    gas_NewGroup("empty", &g, &k);
    gasCohSurf c = {};
    gas_NewCohSurf("bond", &c, &k);
    c.cohsurf_handle->num_face = 1;
    c.cohsurf_handle->faces = static_cast<face_desc**>(utl_calloc(1, sizeof(face_desc*)));
    c.cohsurf_handle->faces[0] = f[1];
    c.cohsurf_handle->mat.beta = 0.75f;
  }
};

TEST_F(GasFileTest, KeysAndNamesSurviveBothFormsAndRewritesAreIdentical) {
  populate();
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii);
    std::string first = gt::write_section(ascii);
    // Back to the reset tables, so that what is checked below can only come from the file. The
    // model's entities stay, which is why the groups can find their faces again.
    gas_init();
    gt::fill_front_calls = 0;
    ASSERT_EQ(gt::read_section(first, ascii, 2, 3), 1);
    EXPECT_EQ(gt::write_section(ascii), first);
    // populate() makes one solid crack, and its front is filled once, by the read; writing does
    // not add to the count.
    EXPECT_EQ(gt::fill_front_calls, 1);

    gasMatProps m;
    ASSERT_TRUE(gas_GetMPs(3, &m));
    EXPECT_STREQ(m.name, "titanium");
    EXPECT_FALSE(gas_ReferenceMPName("alu"));
    EXPECT_STREQ(gas_GetGPName(1), "plate");
    gasLP lp;
    gas_GetGPs(1, 1, &lp);
    EXPECT_FLOAT_EQ(lp.thickness, 0.25f);
    EXPECT_EQ(lp.conn_low_layer, 1);
    gasFaceBCs fb;
    gas_GetFaceBCs(0, 1, &fb);
    EXPECT_FLOAT_EQ(fb.unif_val[3], 42.0f);
    EXPECT_EQ(fb.cs_num, 0);
    EXPECT_STREQ(gas_GetVertBCName(1), "pin2");
    gasCoordSys cs;
    ASSERT_TRUE(gas_GetCS(1, &cs));
    EXPECT_FLOAT_EQ(cs.cs_handle->rot[1], 30.0f);
    elcHandle* r = nullptr;
    ASSERT_TRUE(gas_GetMRP(0, &r));
    EXPECT_EQ(r->hash_created, 1);
    EXPECT_EQ(r->node_info[1].node_num, 19);
    EXPECT_EQ(r->elem_info[0].connectivity[0], 1);
    EXPECT_FLOAT_EQ(r->node_resp[1].resp_value[0], 1.5f);
    mshMesh3dHandle mesh = nullptr;
    ASSERT_TRUE(gas_GetMSH(0, &mesh));
    EXPECT_EQ(mesh->num_nodes, 4);
    ASSERT_TRUE(gas_GetMSH(1, &mesh));
    EXPECT_EQ(mesh, nullptr);  // not persistent: no mesh saved
    OdcObject crack;
    ASSERT_TRUE(gas_GetCRKFromName("ThreeDCrack_0", &crack));
    gasGroup g;
    ASSERT_TRUE(gas_GetGroup(0, &g));
    ASSERT_EQ(g.handle->num_face, 2);
    EXPECT_EQ(g.handle->faces[0], f[2]);
    EXPECT_EQ(g.handle->faces[1], f[0]);
    EXPECT_EQ(g.handle->verts[0], v);
    gasCohSurf c;
    ASSERT_TRUE(gas_GetCohSurf(0, &c));
    EXPECT_EQ(c.cohsurf_handle->faces[0], f[1]);
    EXPECT_FLOAT_EQ(c.cohsurf_handle->mat.beta, 0.75f);

    // Freed slots come back first, last freed first.
    int k;
    gasMatProps cu = {};
    gas_DefaultMP(&cu);
    gas_CopyName(cu.name, "copper");
    gas_AddMPs(&cu, 0, nullptr, &k);
    // Deleting alu freed its slot 1 and then slot 2 of its set, so the chain of free slots kept in
    // the file has to offer 2 before 1.
    EXPECT_EQ(k, 2);
    gas_DeleteMPs(k);
    gas_NewGPs("again", 1, &k);
    EXPECT_EQ(k, 2);
    // With copper deleted above and this set freed, the tables are as they were read. The second
    // pass writes these same tables in text form, so anything left over here would change what it
    // tests.
    gas_FreeGPs(k);
  }
}

TEST_F(GasFileTest, EntitiesNoLongerInTheModelReadBackNullInFileOrder) {
  int k;
  gasGroup g = {};
  gas_NewGroup("three", &g, &k);
  g.handle->num_face = 4;
  g.handle->faces = static_cast<face_desc**>(utl_calloc(4, sizeof(face_desc*)));
  g.handle->faces[0] = f[0];
  g.handle->faces[1] = f[1];
  g.handle->faces[2] = nullptr;  // written as id 0
  g.handle->faces[3] = f[2];
  std::string bytes = gt::write_section(0);
  // The attribute goes first, because its pointer is read from the face that the next line
  // destroys. The section was written before that, so it still names this face.
  att_delete(FACE, f[1]->a_ptr);
  red_kill(FACE, f[1]);
  gas_init();
  ASSERT_EQ(gt::read_section(bytes, 0, 2, 3), 1);
  ASSERT_TRUE(gas_GetGroup(0, &g));
  // The count stays at 4 and a lost face leaves a null in its place. Closing the gap would move
  // f[2] from position 3 to 1.
  ASSERT_EQ(g.handle->num_face, 4);
  EXPECT_EQ(g.handle->faces[0], f[0]);
  EXPECT_EQ(g.handle->faces[1], nullptr);
  EXPECT_EQ(g.handle->faces[2], nullptr);
  EXPECT_EQ(g.handle->faces[3], f[2]);
}

TEST_F(GasFileTest, ReadingTwoSolidCracksAndAShellCrackFillsTwoFronts) {
  // Written by hand: the table of three cracks and their records.
  char* buf = nullptr;
  size_t len = 0;
  FILE* fp = open_memstream(&buf, &len);
  // A section of version 2.0 holds just property sets, response sets and cracks. Reading as 2.0
  // below thus makes the crack table the last thing in the bytes, and its parts can be found by
  // counting back from the end.
  for (auto w : {gas_WriteGPs, gas_WriteMRP}) ASSERT_TRUE(w(fp, gasFalse));
  const int table[] = {5, 8, 5, 3, 3};  // growth, slot size, slots, used, first free
  for (int x : table) AttPutInt(fp, x);
  // Each slot is a handle word and a crack type. The three used slots have the types 1, 0 and 1: a
  // solid crack, a shell crack and another solid one, hence two filled fronts. The last two slots
  // are free.
  const int slots[5][2] = {{0, 1}, {0, 0}, {0, 1}, {0, 0}, {0, 0}};
  for (auto& s : slots)
    for (int x : s) AttPutInt(fp, x);
  // One link for each slot: -2 marks a used slot, while the free ones form a chain. The header
  // gives 3 as the first free slot, slot 3 leads to 4, and -1 ends the chain.
  for (int x : {-2, -2, -2, 4, -1}) AttPutInt(fp, x);
  for (int n : {0, 1, 2}) AttPutInt(fp, n);
  // The buffer and its length are valid only once the stream has been closed or flushed, so they
  // are read after this.
  std::fclose(fp);
  std::string bytes(buf, len);
  std::free(buf);
  std::string why;
  ASSERT_EQ(gt::read_section(bytes, 0, 2, 0, &why), 1) << why;
  EXPECT_EQ(gt::fill_front_calls, 2);
  int n;
  gas_GetNumCRKs(&n);
  EXPECT_EQ(n, 3);

  // A crack of type 5 ends the section; what was there stays.
  std::string bad = bytes;
  int five = 5;
  // The third slot's type: the records (12 bytes), the links (20) and two
  // slots and a handle (20) back from the end.
  std::memcpy(&bad[bytes.size() - 12 - 20 - 20], &five, 4);
  // Taken after the good read, so it holds the three cracks; both refusals below must leave
  // exactly these bytes.
  std::string before = gt::write_section(0);
  std::string out;
  EXPECT_EQ(gt::read_section(bad, 0, 2, 0, &out), 0);
  EXPECT_NE(out.find("type 5"), std::string::npos);
  EXPECT_NE(out.find("model.kvn: the crack section"), std::string::npos);
  EXPECT_EQ(gt::write_section(0), before);

  // Until the classes register, cracks cannot be read.
  gas_RegisterCrkClass("ShellCrk", nullptr);
  EXPECT_EQ(gt::read_section(bytes, 0, 2, 0, &out), 0);
  EXPECT_NE(out.find("no crack class ShellCrk"), std::string::npos);
  EXPECT_EQ(gt::write_section(0), before);
}

namespace {

// The material and coordinate-system records of older files.
#define OLD_F(T, f) {ATT_FLOAT_TYPE, offsetof(T, f), 1, 0}
// A row gives type, offset, count and the step between elements, and a row of zeros ends the list.
// Neighbouring floats are taken as one run: E11 with a count of 10 covers the ten floats from
// there on. The record adds up to 32 + 4 + 40 + 4 + 36 + 4 = 120 bytes; the 2.2 layout below has
// seven more floats and so 148.
const AttItemDesc v21_desc[] = {
    {ATT_STRING_TYPE, offsetof(gasMatProps_v2_1, name), 1, 32},
    {ATT_INT_TYPE, offsetof(gasMatProps_v2_1, mat_type), 1, 0},
    {ATT_FLOAT_TYPE, offsetof(gasMatProps_v2_1, E11), 10, 4},
    {ATT_INT_TYPE, offsetof(gasMatProps_v2_1, harden_num), 1, 0},
    {ATT_FLOAT_TYPE, offsetof(gasMatProps_v2_1, kIc1), 9, 4},
    {ATT_INT_TYPE, offsetof(gasMatProps_v2_1, ref_mat), 1, 0},
    {0, 0, 0, 0},
};
const AttItemDesc v22_desc[] = {
    {ATT_STRING_TYPE, offsetof(gasMatProps_v2_2, name), 1, 32},
    {ATT_INT_TYPE, offsetof(gasMatProps_v2_2, mat_type), 1, 0},
    {ATT_FLOAT_TYPE, offsetof(gasMatProps_v2_2, E11), 10, 4},
    {ATT_INT_TYPE, offsetof(gasMatProps_v2_2, harden_num), 1, 0},
    {ATT_FLOAT_TYPE, offsetof(gasMatProps_v2_2, kIc1), 16, 4},
    {ATT_INT_TYPE, offsetof(gasMatProps_v2_2, ref_mat), 1, 0},
    {0, 0, 0, 0},
};
const AttItemDesc cs22_desc[] = {
    {ATT_STRING_TYPE, offsetof(gasCoordSys_v2_2, name), 1, 32},
    {ATT_INT_TYPE, offsetof(gasCoordSys_v2_2, type), 1, 0},
    {ATT_FLOAT_TYPE, offsetof(gasCoordSys_v2_2, origin), 9, 4},
    {0, 0, 0, 0},
};

template <class Rec>
void put_table(FILE* fp, int ascii, const AttItemDesc* desc, const std::vector<Rec>& recs) {
  tblHandle t = nullptr;
  tblINIT(&t, sizeof(Rec), 1);
  int k;
  // Sized by the table's own entry size, which need not equal that of Rec. The record is copied
  // into this zeroed buffer, since adding it directly could read past its end.
  std::vector<unsigned char> slot(t->entry_size);
  for (const Rec& r : recs) {
    std::memcpy(slot.data(), &r, sizeof r);
    tblADD(t, slot.data(), &k);
  }
  EXPECT_TRUE(tblWRITE(fp, t, ascii, desc));
  tblFREE(&t);
}

// The section of a file of version 2.minor (0, 1 or 2) with the tables of
// gas_init and the older records where that version has them.
std::string old_section(int minor, int ascii) {
  char* buf = nullptr;
  size_t len = 0;
  FILE* fp = open_memstream(&buf, &len);
  // The tables must follow one another in the order the reader expects, as nothing here writes a
  // name or a length before them. Version 2.0 has no materials and begins with the property sets.
  if (minor == 1) {
    gasMatProps_v2_1 m = {};
    std::strcpy(m.name, "old steel");
    m.E11 = 3e7f;
    m.alpha11 = 6.5e-6f;
    // The reader is expected to ignore this value and give 70, and to use alpha11 for the second
    // and third directions too. The 2.2 record below stores its own alpha22 and keeps its 500.
    m.ref_temp = 500.0f;
    put_table<gasMatProps_v2_1>(fp, ascii, v21_desc, {m});
  } else if (minor == 2) {
    gasMatProps_v2_2 m = {};
    std::strcpy(m.name, "old steel");
    m.alpha22 = 2.0f;
    m.ref_temp = 500.0f;
    put_table<gasMatProps_v2_2>(fp, ascii, v22_desc, {m});
  }
  gas_WriteGPs(fp, ascii ? gasTrue : gasFalse);
  gas_WriteMRP(fp, ascii ? gasTrue : gasFalse);
  gas_WriteCRK(fp, ascii ? gasTrue : gasFalse);
  if (minor >= 1) {
    gas_WriteMSH(fp, ascii ? gasTrue : gasFalse);
    gas_WriteBCs(fp, ascii ? gasTrue : gasFalse);
  }
  if (minor == 2) {
    gas_WriteRivet_orts(fp, ascii ? gasTrue : gasFalse);
    gas_WriteSprings(fp, ascii ? gasTrue : gasFalse);
    gas_WriteSpdSheets(fp, ascii ? gasTrue : gasFalse);
    // Coordinate systems sit between the spreadsheets and the condition sets, so the old layout
    // has to be put in at this point.
    gasCoordSys_v2_2 c = {};
    std::strcpy(c.name, "old frame");
    c.type = 2;
    c.local[5] = 1.0f;
    put_table<gasCoordSys_v2_2>(fp, ascii, cs22_desc, {c});
    gas_WriteBCSet(fp, ascii ? gasTrue : gasFalse);
    gas_WriteCohSurf(fp, ascii ? gasTrue : gasFalse);
    gas_WriteGroup(fp, ascii ? gasTrue : gasFalse);
  }
  std::fclose(fp);
  std::string out(buf, len);
  std::free(buf);
  return out;
}

}  // namespace

TEST_F(GasFileTest, OlderFilesReadWhatTheirVersionHolds) {
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii);
    // 2.0: no materials; the reset's tables stay.
    gas_init();
    std::string s20 = old_section(0, ascii);
    gasMatProps m = {};
    gas_DefaultMP(&m);
    gas_CopyName(m.name, "extra");
    int k;
    gas_AddMPs(&m, 0, nullptr, &k);
    ASSERT_EQ(gt::read_section(s20, ascii, 2, 0), 1);
    int n;
    gas_GetNumMPsTotal(&n);
    // The reset's material and "extra", which was added after the section was written: reading 2.0
    // leaves the material table alone.
    EXPECT_EQ(n, 2);

    // 2.1: 120-byte materials; coordinate systems and groups are not read.
    gas_init();
    std::string s21 = old_section(1, ascii);
    gasGroup g = {};
    gas_NewGroup("kept?", &g, &k);
    gas_init();
    ASSERT_EQ(gt::read_section(s21, ascii, 2, 1), 1);
    ASSERT_TRUE(gas_GetMPs(0, &m));
    EXPECT_STREQ(m.name, "old steel");
    EXPECT_FLOAT_EQ(m.mp_handle->E11, 3e7f);
    EXPECT_FLOAT_EQ(m.mp_handle->alpha22, 6.5e-6f);
    EXPECT_FLOAT_EQ(m.mp_handle->alpha33, 6.5e-6f);
    EXPECT_FLOAT_EQ(m.mp_handle->ref_temp, 70.0f);
    gasCoordSys cs;
    ASSERT_TRUE(gas_GetCS(0, &cs));
    EXPECT_STREQ(cs.name, "default coord sys");
    gas_GetNumGroup(&n);
    EXPECT_EQ(n, 0);

    // 2.2: 148-byte materials and 72-byte coordinate systems.
    gas_init();
    ASSERT_EQ(gt::read_section(old_section(2, ascii), ascii, 2, 2), 1);
    ASSERT_TRUE(gas_GetMPs(0, &m));
    EXPECT_FLOAT_EQ(m.mp_handle->alpha22, 2.0f);
    EXPECT_FLOAT_EQ(m.mp_handle->ref_temp, 500.0f);
    // The old record has no such field; the reader has to supply 0, the default coordinate system,
    // as it supplies zeros for rot and vec_rot below.
    EXPECT_EQ(m.mp_handle->cs_num, 0);
    ASSERT_TRUE(gas_GetCS(0, &cs));
    EXPECT_STREQ(cs.name, "old frame");
    EXPECT_EQ(cs.cs_handle->type, 2);
    EXPECT_FLOAT_EQ(cs.cs_handle->local[5], 1.0f);
    EXPECT_EQ(cs.cs_handle->rot[0], 0.0f);
    EXPECT_EQ(cs.cs_handle->vec_rot, 0);
  }
}

TEST_F(GasFileTest, DamagedSectionsAreRefusedAndTheTablesKept) {
  populate();
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii);
    const std::string good = gt::write_section(ascii);
    // Cuts and changed bytes through the whole section.
    for (std::size_t at = 0; at < good.size(); at += good.size() / 97 + 1) {
      std::string cut = good.substr(0, at);
      std::string out;
      ASSERT_EQ(gt::read_section(cut, ascii, 2, 3, &out), 0) << at;
      EXPECT_NE(out.find("gas_read(): model.kvn: the "), std::string::npos) << at;
      ASSERT_EQ(gt::write_section(ascii), good) << at;

      std::string changed = good;
      // In binary this flips the top bit of a byte. In text it turns some digits into other
      // characters and others into wrong digits: '0' becomes ';' while '9' becomes '2'. Both
      // unreadable and merely different values are thus tried.
      changed[at] = static_cast<char>(changed[at] ^ (ascii ? 0x0b : 0x80));
      if (gt::read_section(changed, ascii, 2, 3) == 0) {
        ASSERT_EQ(gt::write_section(ascii), good) << at;
      } else {
        // A change the file cannot show (a pointer word, a name's tail)
        // reads; put the tables back for the next round.
        ASSERT_EQ(gt::read_section(good, ascii, 2, 3), 1);
      }
    }
  }
}

TEST_F(GasFileTest, ANewGeometryFaceTakesTheFirstPropertySet) {
  Face* x = make<Face>(FACE);
  sas_face(MAKE_GEO_FACE, sas_w(x->a_ptr));
  // Key 0 is the property set that the reset leaves in the table. The face has it from
  // MAKE_GEO_FACE alone, with no set assigned here.
  EXPECT_EQ(sas_geo_face(GET_GPNUM, sas_w(x->a_ptr)), 0);
}
