/*
 * Exercises the descriptor pools: slots come in packets per kind, each slot has a numeric id, and
 * a table per kind turns an id back into an address. Allocation takes a free slot or adds a
 * packet, freeing puts the slot back, and deleting the database drops the pools. The state sits in
 * the globals red_list and red_va_lists, so the tests count on starting without pools.
 */
#include "red_testing.h"

using RedPools = RedTest;

TEST_F(RedPools, FreshPacketsHandOutTheirIdsFromTheTopDown) {
  int models[6];
  for (int& id : models) id = red_get_mark(red_desc_alloc(MODEL), MODEL);
  // A packet holds 5 models, so the first hands out 5 down to 1 and the sixth request opens a
  // second packet, 6 to 10, starting at 10.
  EXPECT_EQ(models[0], 5);
  EXPECT_EQ(models[4], 1);
  EXPECT_EQ(models[5], 10);
  EXPECT_EQ(red_get_mark(red_desc_alloc(EDGEUSE), EDGEUSE), 200);
  EXPECT_EQ(red_list[MODEL].cur_cnt, 10);
  EXPECT_EQ(red_va_lists[MODEL].list_size, 11);
  EXPECT_EQ(red_list[EDGEUSE].item_size, 44);
}

TEST_F(RedPools, FreedSlotsComeBackLastInFirstOutWithTheirIds) {
  void* a = red_desc_alloc(VERTEX);
  void* b = red_desc_alloc(VERTEX);
  int ida = red_get_mark(a, VERTEX), idb = red_get_mark(b, VERTEX);
  EXPECT_EQ(red_get_address(ida, VERTEX), a);

  red_desc_free(VERTEX, a);
  red_desc_free(VERTEX, b);
  EXPECT_EQ(red_get_address(ida, VERTEX), nullptr);
  EXPECT_EQ(red_get_address(idb, VERTEX), nullptr);
  // A free slot holds its id negated, so the id survives until the slot is reused.
  EXPECT_EQ(static_cast<Vertex*>(a)->cnt, -ida);
  EXPECT_EQ(static_cast<Vertex*>(b)->vvu_ptr, nullptr);  // zeroed after cnt

  void* first = red_desc_alloc(VERTEX);
  void* second = red_desc_alloc(VERTEX);
  EXPECT_EQ(first, b);
  EXPECT_EQ(red_get_mark(first, VERTEX), idb);
  EXPECT_EQ(second, a);
  EXPECT_EQ(red_get_address(ida, VERTEX), a);
}

TEST_F(RedPools, AddressLookupRefusesIdsOutsideTheTable) {
  EXPECT_EQ(red_get_address(1, FACE), nullptr);  // no pools yet
  red_desc_alloc(FACE);
  // With 20 faces to a packet the table covers ids 1 to 20; 21 is the first beyond it.
  for (int id : {0, -1, 21, 1 << 30}) EXPECT_EQ(red_get_address(id, FACE), nullptr) << id;
  EXPECT_EQ(red_get_address(20, static_cast<Desc_type>(11)), nullptr);
  EXPECT_EQ(red_get_mark(red_get_address(20, FACE), static_cast<Desc_type>(11)), 0);
}

TEST_F(RedPools, DeletingReleasesEverythingAndNumberingStartsAgain) {
  red_mm_delete();  // never initialised: only the ring head and current model
  EXPECT_EQ(red_list, nullptr);
  rt::sample();
  ASSERT_NE(curr_model, nullptr);
  red_mm_delete();
  EXPECT_EQ(red_list, nullptr);
  EXPECT_EQ(red_model_head.model, nullptr);
  EXPECT_EQ(curr_model, nullptr);
  EXPECT_EQ(red_i_emptydb(), 1);
  EXPECT_EQ(red_get_mark(red_desc_alloc(MODEL), MODEL), 5);
}

TEST_F(RedPools, ManyPacketsKeepTheirSizesAndEveryIdResolves) {
  // Enough vertex-uses for hundreds of packets: the id table is regrown many
  // times and must keep every entry, with the free slots of the last packet
  // still unresolved.
  const int n = 200 * 300 + 7;
  std::vector<void*> got;
  for (int i = 0; i < n; ++i) got.push_back(red_desc_alloc(VERTEXUSE));
  int packets = 0;
  for (Pkt_header* p = red_list[VERTEXUSE].list_head; p != nullptr; p = p->next, ++packets)
    EXPECT_EQ(p->size, 200);
  EXPECT_EQ(packets, 301);
  EXPECT_EQ(red_list[VERTEXUSE].cur_cnt, 301 * 200);
  EXPECT_EQ(red_va_lists[VERTEXUSE].list_size, 301 * 200 + 1);
  for (void* d : got) EXPECT_EQ(red_get_address(red_get_mark(d, VERTEXUSE), VERTEXUSE), d);
  // The seven requests left after 300 full packets take 60200 down to 60194, leaving 60001 to
  // 60193 free.
  EXPECT_EQ(red_get_mark(got[n - 1], VERTEXUSE), 300 * 200 + 200 - 6);
  for (int id = 300 * 200 + 1; id <= 300 * 200 + 200 - 7; ++id)
    EXPECT_EQ(red_get_address(id, VERTEXUSE), nullptr) << id;
  EXPECT_EQ(red_get_address(301 * 200 + 1, VERTEXUSE), nullptr);
}
