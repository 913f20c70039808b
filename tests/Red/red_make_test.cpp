/*
 * Checks how records are made, linked, killed and walked. red_make puts a record at the head of
 * the current model's ring for its kind, red_kill unlinks it and frees its slot, and red_g_b steps
 * through those rings with a cursor kept per level. The tests share the global curr_model,
 * red_model_head and the pools, so most make a model first, and red_mm_delete gives a fresh start
 * within a test. The invariant checker is itself tested by spoiling a sound sample.
 */
#include "red_testing.h"

using RedMake = RedTest;

// Rings are circular and doubly linked: a lone record points at itself, and of two records each is
// both next and previous of the other. A second model starts with empty rings of its own.
TEST_F(RedMake, NewEntitiesBecomeTheHeadOfTheirModelRing) {
  Model* m = rt::model(GEO_MODEL);
  EXPECT_EQ(red_model_head.model, m);
  EXPECT_EQ(m->m_next, m);
  EXPECT_EQ(m->m_last, m);
  auto* f1 = static_cast<Face*>(red_make(FACE));
  auto* f2 = static_cast<Face*>(red_make(FACE));
  EXPECT_EQ(m->mf_ptr, f2);
  EXPECT_EQ(f2->f_next, f1);
  EXPECT_EQ(f2->f_last, f1);
  EXPECT_EQ(f1->f_next, f2);
  EXPECT_EQ(f1->f_last, f2);

  Model* m2 = rt::model(SDM_MODEL);
  EXPECT_EQ(curr_model, m2);
  EXPECT_EQ(red_model_head.model, m2);
  EXPECT_EQ(m2->m_next, m);
  EXPECT_EQ(m2->mf_ptr, nullptr);
}

TEST_F(RedMake, KillingTheHeadMovesItToTheSuccessor) {
  Model* m = rt::model(GEO_MODEL);
  auto* e1 = static_cast<Edge*>(red_make(EDGE));
  auto* e2 = static_cast<Edge*>(red_make(EDGE));
  auto* e3 = static_cast<Edge*>(red_make(EDGE));
  // The id is saved first, since the record must not be read once it is killed.
  int id3 = e3->cnt;
  red_kill(EDGE, e3);
  EXPECT_EQ(m->me_ptr, e2);
  EXPECT_EQ(e2->e_next, e1);
  EXPECT_EQ(e1->e_next, e2);
  EXPECT_EQ(red_get_address(id3, EDGE), nullptr);
  red_kill(EDGE, e1);
  red_kill(EDGE, e2);
  EXPECT_EQ(m->me_ptr, nullptr);
  // The slot freed last comes back first.
  EXPECT_EQ(static_cast<Edge*>(red_make(EDGE)), e2);
}

// red_kill moves red_model_head to the next model but leaves curr_model on the killed one, so a
// caller must select another model before making records.
TEST_F(RedMake, KillingTheCurrentModelLeavesItCurrent) {
  Model* a = rt::model(GEO_MODEL);
  Model* b = rt::model(SDM_MODEL);
  red_kill(MODEL, b);
  EXPECT_EQ(curr_model, b);
  EXPECT_EQ(red_model_head.model, a);
  EXPECT_EQ(a->m_next, a);
  red_kill(MODEL, a);
  EXPECT_EQ(red_model_head.model, nullptr);
}

TEST_F(RedMake, EveryMakeAndKillTellsTheDispatcher) {
  rt::model(GEO_MODEL);
  // Making the model may send messages too, so the list is emptied first. The first three numbers
  // expected below come from red_make, the last two from red_kill.
  kt::red_fake_messages.clear();
  void* v = red_make(VERTEX);
  red_kill(VERTEX, v);
  EXPECT_EQ(kt::red_fake_messages, (std::vector<int>{140, 18, 13, 140, 13}));
}

TEST_F(RedMake, UnknownKindsAreRefusedButStillMarkTheModelChanged) {
  kt::red_fake_messages.clear();
  void* made = nullptr;
  EXPECT_EQ(printed([&] { made = red_make(static_cast<Desc_type>(11)); }),
            "\nRED-W-WRNG_MK_DESC   red_make: do not know how to make descriptor of type [  11  ] "
            "\n");
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(kt::red_fake_messages, (std::vector<int>{140, 18, 13}));
  EXPECT_EQ(printed([] { red_kill(static_cast<Desc_type>(-1), nullptr); }),
            "\nRED-W-WRNG_KL_DESC   red_kill: do not know how to kill descriptor of type [  -1  ] "
            "\n");
}

TEST_F(RedMake, HandBuiltSampleKeepsTheInvariants) {
  rt::sample();
  EXPECT_EQ(kt::red_check_invariants(), "");
}

// The checker must see a broken structure, or later tests prove nothing.
TEST_F(RedMake, CheckerFindsBrokenLinks) {
  struct Case {
    const char* name;
    void (*spoil)(rt::Sample&);
  };
  const Case cases[] = {
      {"face ring", [](rt::Sample& s) { s.f->f_next = nullptr; }},
      {"edge-use mate", [](rt::Sample& s) { s.ab.ab->eueu_mate_ptr = s.bc.ba; }},
      {"radial cycle", [](rt::Sample& s) { s.ab.ba->eueu_radial_ptr = s.bc.ab; }},
      {"loop order", [](rt::Sample& s) { s.ab.ab->fwd.lueu_cw = s.ca.ab; }},
      {"vertex-use up", [](rt::Sample& s) { s.bc.ab->euvu_ptr->up.vueu_ptr = s.ab.ab; }},
      {"region owner", [](rt::Sample& s) { s.r2->rm_ptr = nullptr; }},
      {"orientation", [](rt::Sample& s) { s.lamina->dwn.sfu_ptr->orientation = SAME; }},
      {"wire radial", [](rt::Sample& s) { s.wire_edge.ab->eueu_radial_ptr = s.wire_edge.ba; }},
      {"orphan", [](rt::Sample&) { red_make(LOOPUSE); }},
  };
  for (const Case& c : cases) {
    // Each case spoils a fresh sample that was sound a moment before, so a complaint afterwards
    // can come from that one broken link alone.
    red_mm_delete();
    rt::Sample s = rt::sample();
    ASSERT_EQ(kt::red_check_invariants(), "") << c.name;
    c.spoil(s);
    EXPECT_NE(kt::red_check_invariants(), "") << c.name;
  }
}

using RedWalker = RedTest;

// With the ring f2 f1 f0, NEXT after f0 wraps to f2, LAST is the record before the head, and
// PREVIOUS steps back from there to f1. The GEO cursor stays on f1 during the SDM walk, so the
// NEXT after returning gives f0.
TEST_F(RedWalker, WalksRingsWithOneCursorPerLevel) {
  Model* geo = rt::model(GEO_MODEL);
  Face* f[3];
  for (Face*& x : f) x = static_cast<Face*>(red_make(FACE));  // ring: f2 f1 f0
  EXPECT_EQ(red_g_b(FIRST, FACE), f[2]);
  EXPECT_EQ(red_g_b(NEXT, FACE), f[1]);
  EXPECT_EQ(red_g_b(NEXT, FACE), f[0]);
  EXPECT_EQ(red_g_b(NEXT, FACE), f[2]);  // back at the first
  EXPECT_EQ(red_g_b(NEXT, FACE), f[1]);
  EXPECT_EQ(red_g_b(LAST, FACE), f[0]);
  EXPECT_EQ(red_g_b(PREVIOUS, FACE), f[1]);

  // Another level has its own cursor; coming back resumes the first walk.
  Model* sdm = rt::model(SDM_MODEL);
  Face* g = static_cast<Face*>(red_make(FACE));
  EXPECT_EQ(red_g_b(NEXT, FACE), g);
  red_setmodel(GEO_MODEL);
  EXPECT_EQ(curr_model, geo);
  EXPECT_EQ(red_g_b(NEXT, FACE), f[0]);

  EXPECT_EQ(red_g_b(FIRST, MODEL), sdm);
  EXPECT_EQ(red_g_b(NEXT, MODEL), geo);
  EXPECT_EQ(red_g_b(NEXT, MODEL), sdm);
}

TEST_F(RedWalker, EmptyRingsAndUnwalkedKinds) {
  rt::model(GEO_MODEL);
  // Starting from a non-null value, its own address, shows that the null really came from red_g_b.
  void* got = &got;
  EXPECT_EQ(printed([&] { got = red_g_b(FIRST, EDGE); }), "dll_query : empty list\n");
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(printed([&] { got = red_g_b(NEXT, EDGE); }), "dll_query : empty list\n");
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(printed([&] { got = red_g_b(FIRST, LOOP); }),
            "\nRED-W-WRNG_GB_TYPE   red_g_b : do not know how to query for type [  4  ] \n");
  EXPECT_EQ(got, nullptr);
}

TEST_F(RedWalker, ModelsOfNoLevelCannotBeWalked) {
  rt::model(GEN_MODEL);
  // The vertex keeps the ring from being empty, so the refusal can only be due to the level.
  red_make(VERTEX);
  void* got = &got;
  EXPECT_EQ(printed([&] { got = red_g_b(FIRST, VERTEX); }),
            "\nRED-W-WRNG_GB_MODTYPE   red_g_b : wrong model type [  0  ] \n");
  EXPECT_EQ(got, nullptr);
}

TEST_F(RedWalker, ReleasingThePoolsForgetsThePositions) {
  rt::model(GEO_MODEL);
  red_make(VERTEX);
  red_make(VERTEX);
  red_g_b(FIRST, VERTEX);
  red_mm_delete();
  rt::model(GEO_MODEL);
  auto* v = static_cast<Vertex*>(red_make(VERTEX));
  // NEXT without a FIRST starts in the new ring; a cursor kept from before would point at a
  // released record.
  EXPECT_EQ(red_g_b(NEXT, VERTEX), v);
}
