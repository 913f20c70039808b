// Messages, the root class Object and its factory, through two small test
// classes: Counter (an Object holding a count and the handle of another
// object) and Special (a Counter whose "bump" extends the inherited one).
#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

#include "Odcp/odcP.h"
#include "support/tmpdir.h"

namespace {

// Layout of a Counter's data behind its handle. The class pointer comes first, so the item
// "&classPointer" has the same address as the record itself. Special adds no fields and uses this
// layout too, which lets the Counter methods cast either kind of object.
struct CounterRec {
  OdcClassRec* class_;
  int count;
  // A handle, not a pointer; 0 means that no object follows.
  OdcObject next;
};

int g_freed;  // counts "free" of Counter instances

// Adds the first argument to the count and returns the new total, not the amount added.
// special_bump builds on that return value.
ODC_METHOD(counter_bump) {
  auto* c = reinterpret_cast<CounterRec*>(OdcObjectAddress(self));
  c->count += static_cast<int>(a1);
  return c->count;
}

// The argument is another object's handle, which has to name an object laid out as CounterRec.
// Object's "notEqual" is tested through this override: two distinct counters with the same count
// are not "notEqual".
ODC_METHOD(counter_is_equal) {
  return reinterpret_cast<CounterRec*>(OdcObjectAddress(self))->count ==
         reinterpret_cast<CounterRec*>(OdcObjectAddress(static_cast<OdcObject>(a1)))->count;
}

extern OdcClassRec CounterClassRec;
// Declared ahead of its definition because counter_free names the class, while the class record
// needs the selector table that lists counter_free. In an unnamed namespace the extern variable
// still has internal linkage.
extern OdcClassRec* CounterClass;

ODC_METHOD(counter_free) {
  g_freed++;
  // The search starts above CounterClass, the class that owns this method, and not above the
  // receiver's class. For a Special, starting above the receiver's class would find counter_free
  // again and recurse without end. The count is raised first because the inherited "free" releases
  // the handle.
  return OdcSendSuper(self, CounterClass, "free");
}

// Writes its count; "readFrom" makes a counter from a file.
ODC_METHOD(counter_write_to) {
  std::fprintf(OdcPtrResult<FILE>(a1), "count %d\n",
               reinterpret_cast<CounterRec*>(OdcObjectAddress(self))->count);
  return self;
}

// A factory method: self is the handle of a class, so "new" sent to it makes an instance of that
// class. Text that does not match what counter_write_to prints gives 0, and this is decided before
// any object is made.
ODC_METHOD(counter_read_from) {
  int n = 0;
  if (std::fscanf(OdcPtrResult<FILE>(a1), "count %d", &n) != 1) return 0;
  OdcObject h = static_cast<OdcObject>(OdcSendMsg(self, "new"));
  reinterpret_cast<CounterRec*>(OdcObjectAddress(h))->count = n;
  return h;
}

// The class record below states the number of entries (4) by hand, so a selector added here must
// be counted there as well.
const OdcSelEntry counter_selectors[] = {
    {"bump", counter_bump},         {"isEqual", counter_is_equal}, {"free", counter_free},
    {"writeTo", counter_write_to},
};
// Names that a "&" path can use, each with its offset in the record. Special lists no items of its
// own, yet "&next.next.count" passes through a Special, so items are found in superclasses too.
const OdcInstItem counter_items[] = {{"count", offsetof(CounterRec, count)},
                                     {"next", offsetof(CounterRec, next)}};
const OdcSelEntry counter_factory_selectors[] = {{"readFrom", counter_read_from}};

// Each class is a pair of records. This one is the factory, whose selectors answer messages sent
// to the class; the next one holds what instances answer and names this record as its own class.
OdcClassRec _CounterClassRec = {&_OdcObjectClassRec, &_OdcObjectClassRec, "Counter Factory",
                                sizeof(OdcObjectRec), counter_factory_selectors, 1, 0, 0, nullptr};
OdcClassRec CounterClassRec = {&_CounterClassRec, &OdcObjectClassRec, "Counter", sizeof(CounterRec),
                               counter_selectors, 4, 0, 2, counter_items};
OdcClassRec* CounterClass = &CounterClassRec;

extern OdcClassRec* SpecialClass;
ODC_METHOD(special_bump) {
  // Only the returned value is multiplied; the stored count grows by the plain argument. The
  // argument has to be passed on explicitly. With a count of 3, "bump" 1 stores 4 and returns 40.
  return 10 * OdcSendSuper(self, SpecialClass, "bump", a1);
}
const OdcSelEntry special_selectors[] = {{"bump", special_bump}};
// The factory's superclass is Counter's factory, parallel to the instance side, so "readFrom" is
// inherited by Special as well.
OdcClassRec _SpecialClassRec = {&_OdcObjectClassRec, &_CounterClassRec, "Special Factory",
                                sizeof(OdcObjectRec), nullptr, 0, 0, 0, nullptr};
// The instance size must cover CounterRec, because the inherited methods read and write its
// fields.
OdcClassRec SpecialClassRec = {&_SpecialClassRec, &CounterClassRec, "Special", sizeof(CounterRec),
                               special_selectors, 1, 0, 0, nullptr};
OdcClassRec* SpecialClass = &SpecialClassRec;

OdcObject make(OdcClassRec* c) { return static_cast<OdcObject>(OdcSendFactoryMsg(c, "new")); }
// Gives the record behind a handle. For a plain Object only class_ may be read, since its record
// has no count or next; for a freed handle the address is null.
CounterRec* rec(OdcObject h) { return reinterpret_cast<CounterRec*>(OdcObjectAddress(h)); }
const char* text(OdcReturnVal v) { return OdcPtrResult<const char>(v); }

TEST(OdcSend, ClassRecordsGetHandlesOnTheirFirstFactoryMessage) {
  // The handle numbers checked below start from 1, which holds only while no earlier test in the
  // process has used the object table.
  if (alloc_OTB != 0) GTEST_SKIP() << "needs a process of its own (run through ctest)";
  OdcObject s = make(SpecialClass);
  // The class, its superclasses, its factory and the factory chain, then
  // the instance.
  OdcClassRec* order[] = {&SpecialClassRec,  &CounterClassRec,  &OdcObjectClassRec,
                          &_SpecialClassRec, &_CounterClassRec, &_OdcObjectClassRec};
  for (unsigned i = 0; i < 6; i++) {
    // OdcGetObject looks up the handle that belongs to an address and returns 1 when there is one.
    // The six records take handles 1 to 6, so the first instance gets 7.
    OdcObject h = 0;
    EXPECT_EQ(OdcGetObject(order[i], &h), 1) << order[i]->name;
    EXPECT_EQ(h, i + 1) << order[i]->name;
  }
  EXPECT_EQ(s, 7u);
  EXPECT_EQ(make(CounterClass), 8u);  // nothing new to number
}

TEST(OdcSend, NewInstancesAndClassQueries) {
  OdcObject c = make(CounterClass);
  OdcObject s = make(SpecialClass);
  OdcObject o = make(OdcObjectClass);
  EXPECT_EQ(rec(c)->class_, CounterClass);
  EXPECT_EQ(rec(c)->count, 0);
  EXPECT_EQ(OdcPtrResult<OdcClassRec>(OdcSendMsg(s, "class")), SpecialClass);
  EXPECT_STREQ(text(OdcSendMsg(s, "name")), "Special");
  EXPECT_STREQ(text(OdcSendMsg(o, "name")), "Object");
  EXPECT_EQ(OdcSendMsg(o, "size"), 0);

  struct Case {
    OdcObject obj;
    OdcClassRec* cls;
    // kind accepts the object's class or one of its superclasses, member the exact class only. A
    // Special is thus a kind of Counter but not a member of it.
    int kind, member;
  } cases[] = {
      {o, OdcObjectClass, 1, 1}, {c, OdcObjectClass, 1, 0}, {s, OdcObjectClass, 1, 0},
      {c, CounterClass, 1, 1},   {s, CounterClass, 1, 0},   {s, SpecialClass, 1, 1},
      {c, SpecialClass, 0, 0},   {o, CounterClass, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(rec(k.obj)->class_->name) + " / " + k.cls->name);
    EXPECT_EQ(OdcSendMsg(k.obj, "isKindOf", OdcPtrArg(k.cls)), k.kind);
    EXPECT_EQ(OdcSendMsg(k.obj, "isMemberOf", OdcPtrArg(k.cls)), k.member);
  }
}

TEST(OdcSend, ClassHandlesAnswerWithTheirFactory) {
  OdcObject c = make(CounterClass);
  OdcObject object_class = 0, counter_class = 0;
  make(OdcObjectClass);
  ASSERT_EQ(OdcGetObject(OdcObjectClass, &object_class), 1);
  ASSERT_EQ(OdcGetObject(CounterClass, &counter_class), 1);
  // A message to a class handle is looked up in the class's own class, its factory record, so
  // "name" gives the factory's name and not "Counter".
  EXPECT_STREQ(text(OdcSendMsg(object_class, "name")), "Object Factory");
  EXPECT_STREQ(text(OdcSendMsg(counter_class, "name")), "Counter Factory");
  EXPECT_EQ(OdcSendMsg(counter_class, "respondsTo", OdcPtrArg("new")), 1);
  // "new" belongs to the factory side, which the search from an instance's class does not reach.
  EXPECT_EQ(OdcSendMsg(c, "respondsTo", OdcPtrArg("new")), 0);
  // "free" to a class does nothing: the class goes on making instances.
  EXPECT_EQ(OdcSendMsg(counter_class, "free"), 0);
  EXPECT_EQ(OdcSendFactoryMsg(CounterClass, "free"), 0);
  EXPECT_EQ(rec(make(CounterClass))->class_, CounterClass);
  // "new" sent straight to the class handle.
  OdcObject d = static_cast<OdcObject>(OdcSendMsg(counter_class, "new"));
  EXPECT_EQ(rec(d)->class_, CounterClass);
}

TEST(OdcSend, InheritedOverriddenAndSuperMethods) {
  OdcObject c = make(CounterClass);
  OdcObject s = make(SpecialClass);
  // Alternating senders of one selector each reach their own method.
  EXPECT_EQ(OdcSendMsg(c, "bump", 2), 2);
  EXPECT_EQ(OdcSendMsg(s, "bump", 3), 30);  // Counter's bump, then times 10
  EXPECT_EQ(OdcSendMsg(c, "bump", 2), 4);
  EXPECT_EQ(OdcSendMsg(s, "bump", 1), 40);
  // 3 + 1: the factor 10 of special_bump is not stored.
  EXPECT_EQ(rec(s)->count, 4);
  // The search above Counter still finds Object's methods.
  EXPECT_STREQ(text(OdcSendSuper(s, CounterClass, "name")), "Special");
  // With a null class the send returns 0 quietly, whereas a search that starts from a real class
  // and finds nothing ends the program.
  EXPECT_EQ(OdcSendSuper(s, nullptr, "bump"), 0);
}

TEST(OdcSend, ComparisonsAndRespondsTo) {
  OdcObject a = make(CounterClass);
  OdcObject b = make(CounterClass);
  EXPECT_EQ(OdcSendMsg(a, "isSame", a), 1);
  EXPECT_EQ(OdcSendMsg(a, "isSame", b), 0);
  EXPECT_EQ(OdcSendMsg(a, "notSame", b), 1);
  EXPECT_EQ(OdcSendMsg(a, "notSame", a), 0);
  EXPECT_EQ(OdcSendMsg(a, "notEqual", b), 0);  // both count 0
  OdcSendMsg(b, "bump", 1);
  EXPECT_EQ(OdcSendMsg(a, "notEqual", b), 1);

  OdcObject o = make(OdcObjectClass);
  EXPECT_EQ(OdcSendMsg(o, "respondsTo", OdcPtrArg("free")), 1);
  EXPECT_EQ(OdcSendMsg(a, "respondsTo", OdcPtrArg("free")), 1);
  EXPECT_EQ(OdcSendMsg(a, "respondsTo", OdcPtrArg("bump")), 1);
  EXPECT_EQ(OdcSendMsg(o, "respondsTo", OdcPtrArg("bump")), 0);
  // Asking about an unknown selector must not register it: the next code to be given out stays the
  // same, and the name still has code 0.
  OdcScode before = nextScode;
  EXPECT_EQ(OdcSendMsg(a, "respondsTo", OdcPtrArg("neverASelector")), 0);
  EXPECT_EQ(nextScode, before);
  EXPECT_EQ(OdcFetchScode("neverASelector"), 0u);
  EXPECT_EQ(OdcSendMsg(o, "info", OdcPtrArg("ignored")), 0);
  EXPECT_EQ(OdcSendMsg(o, "write", 0, 1), 1);
}

TEST(OdcSend, DuplicateHasTheClassAndZeroData) {
  OdcObject a = make(SpecialClass);
  OdcObject other = make(CounterClass);
  rec(a)->count = 5;
  rec(a)->next = other;
  OdcObject d = static_cast<OdcObject>(OdcSendMsg(a, "duplicate"));
  ASSERT_NE(d, 0u);
  EXPECT_NE(d, a);
  EXPECT_EQ(rec(d)->class_, SpecialClass);
  // Only the class carries over. The count of 5 and the link to the other object stay with the
  // original.
  EXPECT_EQ(rec(d)->count, 0);
  EXPECT_EQ(rec(d)->next, 0u);
  EXPECT_EQ(rec(a)->count, 5);
}

TEST(OdcSend, FreeRunsTheSubclassThenReleasesTheHandle) {
  OdcObject a = make(SpecialClass);
  // The counter is shared by the whole process, so it is cleared before use. One "free" to a
  // Special must then raise it exactly once, through the method inherited from Counter.
  g_freed = 0;
  EXPECT_EQ(OdcSendMsg(a, "free"), 0);
  EXPECT_EQ(g_freed, 1);
  EXPECT_EQ(OdcObjectAddress(a), nullptr);
  // A freed handle, handle 0 and an object without class take nothing in,
  // even selectors nobody knows.
  EXPECT_EQ(OdcSendMsg(a, "bump", 1), 0);
  EXPECT_EQ(OdcSendMsg(a, "nobodyKnowsThis"), 0);
  EXPECT_EQ(OdcSendMsg(0, "nobodyKnowsThis"), 0);
  EXPECT_EQ(OdcSendSuper(a, SpecialClass, "bump"), 0);
  // The handle is given out again, here to an object without class.
  OdcObject bare = OdcNewObject(sizeof(OdcObjectRec));
  // Reuse means that an old copy of a freed handle may later name a different object.
  EXPECT_EQ(bare, a);
  EXPECT_EQ(OdcSendMsg(bare, "nobodyKnowsThis"), 0);
}

TEST(OdcSend, ItemReferences) {
  OdcObject a = make(CounterClass);
  OdcObject b = make(SpecialClass);
  OdcObject c = make(CounterClass);
  rec(a)->next = b;
  rec(b)->next = c;
  rec(c)->count = 42;
  // A path yields the address of its last item, and the handles before it are followed. "&next"
  // alone is therefore the field inside a, while "&next.next.count" goes from a to b to c. Extra
  // dots are skipped.
  struct Case {
    const char* path;
    const void* address;
  } cases[] = {
      {"&count", &rec(a)->count},        {"&next", &rec(a)->next},
      {"&classPointer", rec(a)},         {"&next.count", &rec(b)->count},
      {"&next.next.count", &rec(c)->count}, {"&.next..next.count.", &rec(c)->count},
      {"&next.classPointer", rec(b)},
  };
  for (const Case& k : cases)
    EXPECT_EQ(OdcPtrResult<const void>(OdcSendMsg(a, k.path)), k.address) << k.path;
  EXPECT_EQ(*OdcPtrResult<int>(OdcSendMsg(a, "&next.next.count")), 42);
  // A path through a handle that names nothing ends with 0.
  EXPECT_EQ(OdcSendMsg(c, "&next.count"), 0);
}

// Two classes whose records share an address modulo 256 meet in the same
// cache slots; each keeps reaching its own method.
ODC_METHOD(ping_a) { return 'a'; }
ODC_METHOD(ping_b) { return 'b'; }
const OdcSelEntry ping_a_selectors[] = {{"ping", ping_a}};
const OdcSelEntry ping_b_selectors[] = {{"ping", ping_b}};
// No factory methods are needed here, so the root factory serves directly as the class of both
// records. The alignment makes the low eight bits of both addresses zero.
alignas(256) OdcClassRec PingAClassRec = {&_OdcObjectClassRec, &OdcObjectClassRec, "PingA",
                                          sizeof(OdcObjectRec), ping_a_selectors, 1, 0, 0, nullptr};
alignas(256) OdcClassRec PingBClassRec = {&_OdcObjectClassRec, &OdcObjectClassRec, "PingB",
                                          sizeof(OdcObjectRec), ping_b_selectors, 1, 0, 0, nullptr};

TEST(OdcSend, ClassesSharingACacheSlotKeepTheirMethods) {
  OdcObject a = make(&PingAClassRec);
  OdcObject b = make(&PingBClassRec);
  EXPECT_EQ(OdcSendMsg(a, "ping"), 'a');  // prepares the classes
  EXPECT_EQ(OdcSendMsg(b, "ping"), 'b');
  // An unknown selector has code 0, so the code is fetched after the first two sends have made
  // "ping" known.
  OdcScode ping = OdcFetchScode("ping");
  ASSERT_NE(ping, 0u);
  unsigned slot = OdcCacheSlot(&PingAClassRec, ping);
  // The premise of the test: without a shared slot the loop below would not exercise any
  // replacement.
  ASSERT_EQ(slot, OdcCacheSlot(&PingBClassRec, ping));
  for (int round = 0; round < 3; round++) {
    EXPECT_EQ(OdcSendMsg(a, "ping"), 'a');
    // Each send takes the slot over from the other class. A lookup that compared the selector
    // alone would find the other class's entry and return the wrong letter.
    EXPECT_EQ(method_cache[slot].class_, &PingAClassRec);
    EXPECT_EQ(OdcSendMsg(b, "ping"), 'b');
    EXPECT_EQ(method_cache[slot].class_, &PingBClassRec);
  }
}

TEST(OdcSend, FilesThroughObjectAndFactory) {
  kt::TempDir dir;
  std::string path = dir.file("counter.txt");
  OdcObject a = make(CounterClass);
  OdcSendMsg(a, "bump", 17);
  EXPECT_EQ(OdcSendMsg(a, "writeToFile", OdcPtrArg(path.c_str())), a);
  EXPECT_EQ(kt::read_file(path), "count 17\n");

  OdcObject r = static_cast<OdcObject>(
      OdcSendFactoryMsg(CounterClass, "readFromFile", OdcPtrArg(path.c_str())));
  ASSERT_NE(r, 0u);
  EXPECT_EQ(rec(r)->class_, CounterClass);
  EXPECT_EQ(rec(r)->count, 17);

  int ok = 0;
  // Success is reported through the pointer in the third argument, while the return value is the
  // new object's handle. ok starts at 0 so that the check shows it was written.
  OdcObject n = static_cast<OdcObject>(OdcSendFactoryMsg(CounterClass, "read", 0, 1, OdcPtrArg(&ok)));
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(rec(n)->class_, CounterClass);

  // "openFile" keeps the contents and starts at the beginning; "createFile"
  // empties the file.
  FILE* f = OdcPtrResult<FILE>(OdcSendMsg(a, "openFile", OdcPtrArg(path.c_str())));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fgetc(f), 'c');
  EXPECT_EQ(OdcSendMsg(a, "closeFile", OdcPtrArg(f)), a);
  f = OdcPtrResult<FILE>(OdcSendMsg(a, "createFile", OdcPtrArg(path.c_str())));
  ASSERT_NE(f, nullptr);
  OdcSendMsg(a, "closeFile", OdcPtrArg(f));
  EXPECT_EQ(kt::read_file(path), "");

  // Failures to open.
  std::string missing = dir.file("no/such/file");
  EXPECT_EQ(OdcSendMsg(a, "openFile", OdcPtrArg(missing.c_str())), 0);
  EXPECT_EQ(OdcSendMsg(a, "createFile", OdcPtrArg(missing.c_str())), 0);
  testing::internal::CaptureStdout();
  // The receiver is returned even when the file cannot be opened, so the result does not tell
  // success from failure; only the printed message does.
  EXPECT_EQ(OdcSendMsg(a, "writeToFile", OdcPtrArg(missing.c_str())), a);
  EXPECT_EQ(OdcSendFactoryMsg(CounterClass, "readFromFile", OdcPtrArg(missing.c_str())), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error opening and writing to file " + missing + " \nCannot open and read from file " +
                missing + " \n");
}

using OdcDeathTest = testing::Test;

TEST(OdcDeathTest, UnknownSelectorsEndTheProgram) {
  // Every case runs in a child of its own.
  struct Case {
    const char* what;
    // Run inside the child process, so the objects a case makes and the abort do not touch the
    // parent's object table.
    std::function<void()> send;
    const char* pattern;
  };
  // The message adds an "s" to the class name of the receiver, even when the search began higher
  // up: a Special searched from above Counter is still reported as "Specials".
  Case cases[] = {
      {"plain object", [] { OdcSendMsg(make(OdcObjectClass), "foo"); },
       "^Objects do not know how to \"foo\" \n\n$"},
      {"never interned", [] { OdcSendMsg(make(CounterClass), "xyzzyNeverSeen"); },
       "^Counters do not know how to \"xyzzyNeverSeen\" \n\n$"},
      {"class handle",
       [] {
         OdcObject h = 0;
         make(CounterClass);
         OdcGetObject(CounterClass, &h);
         OdcSendMsg(h, "bump");
       },
       "^Counter Factorys do not know how to \"bump\" \n\n$"},
      {"super of a root", [] { OdcSendSuper(make(OdcObjectClass), OdcObjectClass, "free"); },
       "^Objects do not know how to \"free\" \n\n$"},
      {"missing in the superclasses",
       [] { OdcSendSuper(make(SpecialClass), CounterClass, "bump"); },
       "^Specials do not know how to \"bump\" \n\n$"},
      {"unknown item", [] { OdcSendMsg(make(CounterClass), "&bogus"); },
       "^Counters do not know how to \"bogus\" \n\n$"},
      {"unknown item further on",
       [] {
         // The missing item is looked for in the Special that next names, but the message names
         // the class of a, the object that received the path.
         OdcObject a = make(CounterClass);
         rec(a)->next = make(SpecialClass);
         OdcSendMsg(a, "&next.nope");
       },
       "^Counters do not know how to \"nope\" \n\n$"},
      {"subclass responsibility", [] { OdcSendMsg(make(OdcObjectClass), "hash"); },
       "^A subclass is responsible for implementing : hash\n$"},
      {"writeTo of Object",
       [] { OdcSendMsg(make(OdcObjectClass), "writeToFile", OdcPtrArg("/dev/null")); },
       "^A subclass is responsible for implementing : writeTo\n$"},
      {"not implemented",
       [] { OdcSendMsg(make(CounterClass), "notImplemented", OdcPtrArg("spin")); },
       "^spin is not implemented yet for class Counter\n$"},
      {"error", [] { OdcSendMsg(make(OdcObjectClass), "error", OdcPtrArg("bad state")); },
       "^bad state\n$"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The patterns are anchored at both ends, so any further text on standard error fails the
    // case, as does an end other than by abort.
    EXPECT_EXIT(k.send(), testing::KilledBySignal(SIGABRT), k.pattern);
  }
}

}  // namespace
