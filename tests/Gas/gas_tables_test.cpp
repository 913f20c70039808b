// The tables: defaults, keys, the family operations' own rules and the
// messages of refused operations.
#include <cmath>
#include <cstring>

#include "Gbl/gbl_sim.h"
#include "Utl/utl_mem.h"
#include "gas_testing.h"

// SetUp has already run gas_init with no hooks and cleared the call list, so what is recorded here
// comes from this second gas_init alone. The hooks must be set before it.
TEST_F(GasTest, InitMakesTheDefaultsAndAsksTheCommandsOnceInOrder) {
  gas_services.set_curr_tables_mp = [] { gt::calls.push_back("MP"); };
  gas_services.set_curr_tables_gp = [] { gt::calls.push_back("GP"); };
  gas_services.set_curr_tables_au = [] { gt::calls.push_back("AU"); };
  gas_init();
  std::vector<std::string> hooks;
  // The list also holds the dispatcher's "msg N" entries. Leaving them out makes the comparison
  // one of hook order and count only, so a hook called twice would fail it.
  for (auto& c : gt::calls)
    if (c.rfind("msg", 0) != 0) hooks.push_back(c);
  EXPECT_EQ(hooks, (std::vector<std::string>{"MP", "GP", "AU"}));

  gasMatProps steel;
  // An ASSERT, because the next lines follow mp_handle, which has no value if the lookup fails.
  ASSERT_TRUE(gas_GetMPs(0, &steel));
  EXPECT_STREQ(steel.name, "steel");
  EXPECT_FLOAT_EQ(steel.mp_handle->E11, 29000000.0f);
  EXPECT_FLOAT_EQ(steel.mp_handle->v12, 0.32f);
  EXPECT_FLOAT_EQ(steel.mp_handle->ref_temp, 70.0f);
  // The counts start at -1, so a getter that writes nothing cannot pass for one that reports a
  // number.
  int n = -1, total = -1;
  gas_GetNumMPs(&n);
  gas_GetNumMPsTotal(&total);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(total, 1);

  EXPECT_EQ(gas_ValidGPNum(), 0);
  EXPECT_STREQ(gas_GetGPName(0), "geom_set_1");
  EXPECT_EQ(gas_GetGPNumLayers(0), 1);
  gasLP layer = {};
  gas_GetGPs(0, 0, &layer);
  EXPECT_FLOAT_EQ(layer.thickness, 0.036f);
  EXPECT_EQ(layer.mp_num, 0);
  EXPECT_EQ(layer.low_rp_num, 0);

  gasSpring spring;
  gasSpdSheet sheet;
  ASSERT_TRUE(gas_GetSprings(0, &spring));
  ASSERT_TRUE(gas_GetSpdSheets(0, &sheet));
  EXPECT_STREQ(spring.name, "spring_1");
  EXPECT_FLOAT_EQ(spring.rg_scale, 1000000.0f);
  EXPECT_STREQ(sheet.name, "data_1");
  gasCoordSys cs;
  ASSERT_TRUE(gas_GetCS(0, &cs));
  EXPECT_STREQ(cs.name, "default coord sys");
  EXPECT_EQ(cs.cs_handle->type, 0);
  gasBCSet set;
  ASSERT_TRUE(gas_GetBCSet(0, &set));
  EXPECT_STREQ(set.name, "default BC set");

  // The getters share one signature, so one loop can check them. Tables with a default record
  // start at 1, the others at 0.
  struct Count {
    const char* what;
    void (*get)(int*);
    int expected;
  };
  const Count counts[] = {
      {"bc sets", gas_GetNumBCSet, 1},     {"cs", gas_GetNumCS, 1},
      {"springs", gas_GetNumSprings, 1},   {"sheets", gas_GetNumSpdSheets, 1},
      {"groups", gas_GetNumGroup, 0},      {"cohesive", gas_GetNumCohSurf, 0},
      {"face bcs", gas_GetNumFaceBCs, 0},  {"model bcs", gas_GetNumModelBCs, 0},
      {"edge bcs", gas_GetNumEdgeBCs, 0},  {"vertex bcs", gas_GetNumVertBCs, 0},
      {"responses", gas_GetNumMRP, 0},     {"cracks", gas_GetNumCRKs, 0},
  };
  for (const Count& c : counts) {
    int got = -1;
    c.get(&got);
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST_F(GasTest, TheProgramStateTakesTheFirstKeysAndResetLeavesNoChangeFlag) {
  gbl_sim_install();
  gas_init();
  EXPECT_EQ(gbl_sim_CurrMP(), 0);
  EXPECT_EQ(gbl_sim_CurrGP(), 0);
  EXPECT_EQ(gbl_sim_CurrSpring(), 0);
  EXPECT_EQ(gbl_sim_CurrSpdSheet(), 0);
  // TearDown calls gas_init again. Clearing the services first keeps that call from reaching hooks
  // that are still set.
  gas_services = {};
}

TEST_F(GasTest, NamesAreCutTo31Characters) {
  // Forty characters go in and 31 must come out, the terminator not counted.
  const std::string longer(40, 'x');
  gasSpring s = {};
  std::strcpy(s.name, "ok");
  int key;
  gasBCSet set;
  gas_GetBCSet(0, &set);
  gasCoordSys cs = {};
  gas_DefaultCS(&cs);
  gas_CopyName(cs.name, "c");
  gas_AddCS(&cs, &key);
  gas_NewGPs(longer.c_str(), 2, &key);
  EXPECT_EQ(std::string(gas_GetGPName(key)), std::string(31, 'x'));
  gas_NewFaceBCs(longer.c_str(), 1, &key);
  EXPECT_EQ(std::strlen(gas_GetFaceBCName(key)), 31u);
  gasGroup g = {};
  ASSERT_EQ(gas_NewGroup(longer.c_str(), &g, &key), 1);
  // The group is read back through its key, so the length checked is that of the stored name, not
  // of the argument.
  gas_GetGroup(key, &g);
  EXPECT_EQ(std::strlen(g.name), 31u);
}

TEST_F(GasTest, TemperatureSetsCountApartAndGoWithTheirMaterial) {
  gasMatProps al = {};
  gas_DefaultMP(&al);
  gas_CopyName(al.name, "alu");
  gasMatProps temps[3] = {};
  for (int i = 0; i < 3; ++i) {
    gas_DefaultMP(&temps[i]);
    gas_CopyName(temps[i].name, "alu");
    temps[i].mp_handle->ref_mat = 1;
    // The three sets get the temperatures 100, 200 and 300, which is why found[2] is expected at
    // 300 below.
    temps[i].mp_handle->ref_temp = 100.0f * (i + 1);
  }
  int key = -1;
  ASSERT_TRUE(gas_AddMPs(&al, 3, temps, &key));
  int n, total;
  gas_GetNumMPs(&n);
  gas_GetNumMPsTotal(&total);
  // The base count sees steel and alu, 2 in all. The total adds the three temperature sets: 1 + 1
  // + 3 = 5.
  EXPECT_EQ(n, 2);
  EXPECT_EQ(total, 5);
  int num_temp = 0;
  gasMatProps* found = nullptr;
  // The call hands back an array that the test owns and must release with utl_free.
  EXPECT_EQ(gas_GetMPs_Temp(al, &num_temp, &found), 3);
  EXPECT_FLOAT_EQ(found[2].mp_handle->ref_temp, 300.0f);
  utl_free(found);
  int k;
  // Material numbers count from 1 here: 2 is alu, the second base material. A number past the end
  // yields key 0, which is also the key of steel, so the result alone does not show a miss.
  gas_GetMatnumMPs(2, &k);
  EXPECT_EQ(k, key);
  gas_GetMatnumMPs(3, &k);  // beyond the last base material
  EXPECT_EQ(k, 0);
  int slot;
  gas_GetSlotMPs(key, &slot);
  EXPECT_EQ(slot, 2);

  // More than 20 sets are refused, whatever the call.
  std::vector<gasMatProps> many(21, temps[0]);
  // The odd start value shows that a refused add leaves the caller's key alone.
  int other = -7;
  std::string out = gt::printed([&] { EXPECT_FALSE(gas_AddMPs(&al, 21, many.data(), &other)); });
  EXPECT_NE(out.find("at most 20"), std::string::npos);
  EXPECT_EQ(other, -7);
  out = gt::printed([&] { EXPECT_FALSE(gas_SetMPs(&al, 21, many.data(), key)); });
  EXPECT_NE(out.find("at most 20"), std::string::npos);
  // The total is still 5, so neither refused call stored a part of its 21 sets.
  gas_GetNumMPsTotal(&total);
  EXPECT_EQ(total, 5);

  // Deleting the base material takes its three temperature sets along: 5 - 4 leaves only steel.
  gas_DeleteMPs(key);
  gas_GetNumMPsTotal(&total);
  EXPECT_EQ(total, 1);
}

TEST_F(GasTest, BoundaryConditionDefaultsAndTheDefaultSetStay) {
  gasFaceBCs f;
  // The record is filled with a pattern first, so each field checked below must have been written
  // by the call. Key -1 stands for no condition and yields the defaults.
  std::memset(&f, 0x5a, sizeof f);
  gas_GetFaceBCs(-1, 3, &f);
  EXPECT_EQ(f.local, 0);
  EXPECT_EQ(f.bc_setid, 0);
  EXPECT_EQ(f.cs_num, -1);
  EXPECT_EQ(f.mrp_num, -1);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(f.force[i], 1u);
    EXPECT_EQ(f.unif_val[i], 0.0f);
  }
  EXPECT_STREQ(gas_GetFaceBCName(-1), "no face boundary condition");
  EXPECT_STREQ(gas_GetModelBCName(-1), "no model boundary condition");
  EXPECT_STREQ(gas_GetEdgeBCName(-1), "no edge boundary condition");
  EXPECT_STREQ(gas_GetVertBCName(-1), "no vertex boundary condition");
  EXPECT_EQ(gas_GetFaceBCNumLayers(-1), 1);
  int k;
  // With no edge condition in the table, number 0 gives key -1, unlike the material lookup, which
  // falls back to 0.
  gas_GetBcnumEdgeBCs(0, &k);
  EXPECT_EQ(k, -1);
  EXPECT_TRUE(gas_ReferenceBCName("anything", 7));
  float tiny = 1e-6f;
  EXPECT_EQ(gas_ZeroVal(&tiny), 0);

  // The message is compared whole, spelling and newline included. The count afterwards shows that
  // the set is still there.
  EXPECT_EQ(gt::printed([] { gas_DeleteBCSet(0); }), "Cannot delete defaut BC set\n");
  int n;
  gas_GetNumBCSet(&n);
  EXPECT_EQ(n, 1);
}

TEST_F(GasTest, GroupAndCohesiveNamesAreUnique) {
  gasGroup g = {};
  int key = -1;
  ASSERT_EQ(gas_NewGroup("left", &g, &key), 1);
  gasGroup again = {};
  // As with the materials, a start value that no key would have shows that the refused call does
  // not write the key.
  int other = -5;
  EXPECT_EQ(gt::printed([&] { EXPECT_EQ(gas_NewGroup("left", &again, &other), 0); }),
            "Group name already exists\n");
  EXPECT_EQ(other, -5);
  gasCohSurf c = {};
  ASSERT_EQ(gas_NewCohSurf("glue", &c, &key), 1);
  EXPECT_EQ(gt::printed([&] { gas_NewCohSurf("glue", &c, &other); }),
            "Cohesive surface name already exists\n");
  int n;
  gas_GetNumGroup(&n);
  EXPECT_EQ(n, 1);
  int num = -1;
  // Group numbers count from 0. After the miss on number 1, num is 0 just as after the hit, so
  // only the return value tells the two apart.
  EXPECT_EQ(gas_GetGroupnumGroup(0, &num), 1);
  EXPECT_EQ(num, 0);
  EXPECT_EQ(gas_GetGroupnumGroup(1, &num), 0);
  EXPECT_EQ(num, 0);
}

TEST_F(GasTest, RivetOrientationZeroIsNone) {
  gasRivet_ort r = {};
  // The key starts at 5, so the -1 must come from the call: an all-zero orientation gets no key of
  // its own. Reading key -1 back then fails without printing.
  int key = 5;
  gas_AddRivet_orts(&r, &key);
  EXPECT_EQ(key, -1);
  gasRivet_ort out;
  EXPECT_EQ(gt::printed([&] { EXPECT_FALSE(gas_GetRivet_orts(-1, &out)); }), "");
}

TEST_F(GasTest, CrackNamesTakeTheLowestFreeNumberOverAllClasses) {
  // Number 2 of the ThreeDCrack names is held by a shell crack, and 0 by a crack of the matching
  // class. The lowest gap is 1. Numbers count per name stem, so SurfCrack still starts at 0.
  gt::new_crack(gasThreeDCrk, "ThreeDCrack_0");
  gt::new_crack(gasShellCrk, "ThreeDCrack_2");
  EXPECT_STREQ(gas_UniqueCRKName(gasThreeDCrk), "ThreeDCrack_1");
  EXPECT_STREQ(gas_UniqueCRKName(gasSurfCrk), "SurfCrack_0");
  // A type outside the known ones still gets a usable name.
  EXPECT_STREQ(gas_UniqueCRKName(static_cast<gasCrkType>(9)), "UnknownTypeOfCrack_0");
  OdcObject o;
  EXPECT_EQ(gt::printed([&] { EXPECT_FALSE(gas_GetCRK(-1, &o)); }), "");
  EXPECT_EQ(gas_CrknumOfSlot(0), 0);
  // Slot 7 lies past the two cracks and gives 0, the same answer as slot 0.
  EXPECT_EQ(gas_CrknumOfSlot(7), 0);
  ASSERT_TRUE(gas_GetCRKFromName("ThreeDCrack_2", &o));
  // The shell crack was added second, so its tag is 1.
  EXPECT_EQ(gas_GetCRKtag(o), 1);
}

TEST_F(GasTest, ResponseSetIndexingKeepsNodeOrderAndBoxesElements) {
  // The zeroed allocations matter: the second element keeps a node count of 0 and a null
  // connectivity. The record is released by mrpFreeRep at the end, as it never enters the table.
  auto* r = static_cast<elcHandle*>(utl_calloc(1, sizeof(elcHandle)));
  r->num_nodes = 3;
  r->node_info = static_cast<elcNodeInfo*>(utl_calloc(3, sizeof(elcNodeInfo)));
  r->node_resp = static_cast<elcNodeResp*>(utl_calloc(3, sizeof(elcNodeResp)));
  // The numbers are deliberately unsorted, so a reordering of the nodes by number would show in
  // the checks.
  const int nums[3] = {101, 7, 55};
  const Elc3DVect xyz[3] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}};
  for (int i = 0; i < 3; ++i) r->node_info[i] = {nums[i], xyz[i]};
  r->num_elems = 2;
  r->elem_info = static_cast<elcElemInfo*>(utl_calloc(2, sizeof(elcElemInfo)));
  r->elem_resp = static_cast<elcElemResp*>(utl_calloc(2, sizeof(elcElemResp)));
  r->elem_info[0].elem_num = 1;
  r->elem_info[0].num_nodes = 3;
  r->elem_info[0].connectivity = static_cast<int*>(utl_calloc(3, sizeof(int)));
  const int conn[3] = {7, 55, 101};
  std::memcpy(r->elem_info[0].connectivity, conn, sizeof conn);
  // The second element has no nodes: it stays out of the tolerance.
  ASSERT_TRUE(gas_HashMRP(&r));
  EXPECT_EQ(r->hash_created, 1);
  EXPECT_EQ(r->node_info[0].node_num, 101);
  EXPECT_EQ(r->node_info[1].node_num, 7);
  EXPECT_EQ(r->node_info[2].node_num, 55);
  // Connectivity now holds positions instead of node numbers: 7, 55, 101 become 1, 2, 0.
  EXPECT_EQ(r->elem_info[0].connectivity[0], 1);
  EXPECT_EQ(r->elem_info[0].connectivity[1], 2);
  EXPECT_EQ(r->elem_info[0].connectivity[2], 0);
  EXPECT_FLOAT_EQ(r->elem_info[0].max.x, 1.0f);
  EXPECT_FLOAT_EQ(r->elem_info[0].max.y, 2.0f);
  EXPECT_FLOAT_EQ(r->elem_info[0].min.x, 0.0f);
  // The first element's box runs from (0,0,0) to (1,2,0), so its diagonal is sqrt(1 + 4). The
  // tolerance is a tenth of that, about 0.2236.
  EXPECT_FLOAT_EQ(r->tol, 0.1f * std::sqrt(5.0f));

  // Back to file form, and a form test.
  ASSERT_TRUE(gas_UnHashMRP(&r));
  EXPECT_EQ(r->elem_info[0].connectivity[0], 7);
  // A cleared flag says that the record is already in file form. The conversion must refuse, or
  // node number 7 would be taken for a position in a list of three.
  r->hash_created = 0;
  EXPECT_FALSE(gas_UnHashMRP(&r));
  EXPECT_EQ(r->elem_info[0].connectivity[0], 7);
  r->hash_created = 1;

  // A connectivity entry naming no node of the set refuses the record.
  r->elem_info[0].connectivity[2] = 999;
  // The record is passed by address, so the call could replace it. A refusal must leave the
  // pointer as it was, because it is freed through r below.
  elcHandle* before = r;
  std::string out = gt::printed([&] { EXPECT_FALSE(gas_HashMRP(&r)); });
  EXPECT_NE(out.find("999"), std::string::npos);
  EXPECT_EQ(r, before);
  mrpFreeRep(r);
}

TEST_F(GasTest, ResponseSetWithoutElementsGetsTheLargeTolerance) {
  auto* r = static_cast<elcHandle*>(utl_calloc(1, sizeof(elcHandle)));
  r->num_nodes = 1;
  r->node_info = static_cast<elcNodeInfo*>(utl_calloc(1, sizeof(elcNodeInfo)));
  r->node_resp = static_cast<elcNodeResp*>(utl_calloc(1, sizeof(elcNodeResp)));
  ASSERT_TRUE(gas_HashMRP(&r));
  EXPECT_FLOAT_EQ(r->tol, 1e29f);
  int key;
  // From here the table holds the record, and the gas_init in TearDown releases it, so the test
  // does not free it.
  gas_AddMRP("a.mrp", r, &key);
  // No response has the key three further on. The set is refused, and the count and the old name
  // stay.
  EXPECT_FALSE(gas_SetMRP("b", r, key + 3));
  int n;
  gas_GetNumMRP(&n);
  EXPECT_EQ(n, 1);
  int found = -1;
  EXPECT_EQ(gas_ReferenceMRPName("a.mrp", &found), 1);
  EXPECT_EQ(found, key);
}
