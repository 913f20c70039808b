// Text fields: typing through real keys, the float check, values, the
// buffer, selection and the navigation callbacks.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstring>
#include <string>
#include <vector>

#include "Xtk/FacFieldP.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

// Text goes in through FacFieldSetText after creation, not through the facText resource. With no
// text given the field holds none at all, and FacFieldGetText then returns null.
Widget MakeField(WidgetClass cls, const char* text = nullptr, int editable = 1) {
  Widget w = XtVaCreateManagedWidget("field", cls, toplevel, "facEditable", editable,
                                     "appHorizDist", 40, "appVertDist", 40, XtNwidth, 200,
                                     nullptr);
  if (text) FacFieldSetText(w, text);
  return w;
}

// Reaches into the private instance record, so w must be a FacField widget or one of its
// subclasses; the cast checks nothing.
FacFieldPart& P(Widget w) { return ((FacFieldWidget)w)->field; }
// Folds the null of a field that has no text into an empty string, so that tests can compare
// without a null check.
std::string Text(Widget w) {
  const char* t = FacFieldGetText(w);
  return t ? t : "";
}

// A single press gives an editable field the focus; presses within 300 ms
// of the last single press (of any field) are double clicks, so wait first.
void Focus(Widget f) {
  // The condition is never true, so this waits out the full 350 ms and the next press cannot pair
  // with an earlier one.
  kt::xt_wait_for([] { return false; }, 350);
  kt::click_at(f, 20, 10);
  // A failed ASSERT here leaves only this helper; the calling test carries on with its next line.
  ASSERT_TRUE(kt::xt_wait_for([&] { return P(f).border_on == 1; }));
}

int CountColor(Widget w, kt::Rgb c) { return kt::count_color(w, c); }

TEST(FacFloatField, RealKeysKeepTheTextAFloat) {
  kt::RemScope rem;
  Widget f = MakeField(facFloatFieldWidgetClass);
  ASSERT_TRUE(kt::wait_viewable(f));
  kt::Rgb ink = kt::named_color(f, "MidnightBlue");
  // Baseline taken before focus and typing, so the later count measures only the ink they add.
  int before = CountColor(f, ink);
  Focus(f);
  // Each prefix has to pass the check on its own: 1, 1., 1.5, 1.5e, 1.5e- and 1.5e-3. A check that
  // wanted a finished number would refuse the e.
  for (KeySym k : {XK_1, XK_period, XK_5, XK_e, XK_minus, XK_3}) {
    kt::key_tap(k);
    kt::xt_drain();
  }
  ASSERT_TRUE(kt::xt_wait_for([&] { return P(f).tlen == 6; }));
  EXPECT_EQ(Text(f), "1.5e-3");
  // A further point and the plus sign are refused.
  kt::key_tap(XK_period);
  kt::key_tap(XK_KP_Add);
  kt::key_tap(XK_a);
  kt::xt_drain();
  EXPECT_EQ(Text(f), "1.5e-3");
  // The direct insert refuses the sign too, so the check does not depend on the key path.
  FacFloatFieldInsertChar(f, '+');
  EXPECT_EQ(Text(f), "1.5e-3");
  // The focus frame and the characters are drawn in the writing colour.
  EXPECT_EQ(kt::pixel_at(f, 0, 0).b, ink.b);
  EXPECT_GT(CountColor(f, ink), before + 20);
  float v = 0;
  FacFloatFieldGetValue(f, &v);
  EXPECT_FLOAT_EQ(v, 1.5e-3f);
}

// The check accepts what further typing could still turn into a float, hence the empty text, "-"
// and "1e-". It refuses what no added character can repair: "e5" has no digits before the
// exponent, and "1e5." has a point after it.
TEST(FacFloatField, ValidFloatTable) {
  struct Case {
    const char* text;
    int ok;
  } cases[] = {{"", 1},   {"-", 1},      {".", 1},     {"1e", 1},   {"1e-", 1},
               {"+2", 1}, {"1.5e-3", 1}, {".5E+7", 1}, {"e5", 0},   {"1.2.3", 0},
               {"1e5.", 0}, {"1e5e", 0}, {"--1", 0},   {"1 ", 0},   {"0x1", 0}};
  for (const Case& c : cases) EXPECT_EQ(ValidFloat(c.text), c.ok) << '"' << c.text << '"';
}

TEST(FacFloatField, ValuesShownAndRead) {
  kt::RemScope rem;
  Widget f = MakeField(facFloatFieldWidgetClass);
  float tenth = 0.1f;
  FacFloatFieldSetValue(f, &tenth);
  // Nine significant digits are enough to tell any two floats apart, and 0.1f is really
  // 0.10000000149, so the last digit shows.
  EXPECT_EQ(Text(f), "0.100000001");
  float v = 7.0f;
  // Setting text skips the check made on typing. Had "abc" been refused, the old 0.100000001 would
  // be read below and v would not stay 7.
  FacFieldSetText(f, "abc");
  FacFloatFieldGetValue(f, &v);
  EXPECT_EQ(v, 7.0f);  // unparsable text leaves the value

  Widget i = MakeField(facIntFieldWidgetClass);
  // The leading digits count and the rest is ignored. With no leading digits the result is 0,
  // unlike the float field, which leaves the caller's value alone.
  FacFieldSetText(i, "42ab");
  EXPECT_EQ(FacIntFieldGetValue(i), 42);
  FacFieldSetText(i, "x");
  EXPECT_EQ(FacIntFieldGetValue(i), 0);
  // A negative value can be set by code although the keyboard refuses the minus sign.
  FacIntFieldSetValue(i, -17);
  EXPECT_EQ(Text(i), "-17");
}

TEST(FacFloatField, LongTextRingsTheBellInsteadOfGrowing) {
  kt::RemScope rem;
  Widget f = MakeField(facFloatFieldWidgetClass);
  for (int k = 0; k < FAC_FLOAT_FIELD_MAX + 20; ++k) FacFloatFieldInsertChar(f, '7');
  EXPECT_EQ(P(f).tlen, FAC_FLOAT_FIELD_MAX);
}

TEST(FacIntField, OnlyDigitsFromTheKeyboard) {
  kt::RemScope rem;
  Widget f = MakeField(facIntFieldWidgetClass);
  ASSERT_TRUE(kt::wait_viewable(f));
  Focus(f);
  // The text goes 4, then minus and x are refused, 42, back to 4, and ends as 47.
  for (KeySym k : {XK_4, XK_minus, XK_x, XK_2, XK_BackSpace, XK_7}) kt::key_tap(k);
  EXPECT_TRUE(kt::xt_wait_for([&] { return Text(f) == "47"; })) << Text(f);
}

TEST(FacField, BufferGrowsByTenAndHandedOutTextStaysReadable) {
  kt::RemScope rem;
  Widget f = MakeField(facFieldWidgetClass);
  EXPECT_EQ(FacFieldGetText(f), nullptr);
  FacFieldInsertChar(f, 'a');
  EXPECT_EQ(P(f).alloced, 10);
  // One a and eight b make nine characters, which with the terminator fill the ten bytes exactly;
  // the next character needs an eleventh.
  for (int k = 0; k < 8; ++k) FacFieldInsertChar(f, 'b');
  EXPECT_EQ(P(f).alloced, 10);
  FacFieldInsertChar(f, 'c');  // the tenth character
  EXPECT_EQ(P(f).alloced, 20);

  // A record keeps the handed-out text: growth, deletion, set text and set
  // values leave it as it was.
  const char* kept = FacFieldGetText(f);
  // A separate copy of the characters, since kept points at the very memory whose stability is
  // being tested.
  std::string copy = kept;
  for (int k = 0; k < 30; ++k) FacFieldInsertChar(f, 'z');
  FacFieldDeleteChar(f);
  EXPECT_STREQ(kept, copy.c_str());
  const char* second = FacFieldGetText(f);
  FacFieldSetText(f, "replaced");
  XtVaSetValues(f, "facText", "again", nullptr);
  EXPECT_STREQ(kept, copy.c_str());
  // Ten characters plus thirty z, less the one deleted, leave 29 z. The pointer is read after two
  // replacements, so it must have outlived both.
  EXPECT_EQ(std::string(second), copy + std::string(29, 'z'));
  EXPECT_EQ(Text(f), "again");
}

TEST(FacField, EditingRules) {
  kt::RemScope rem;
  Widget f = XtVaCreateManagedWidget("field", facFieldWidgetClass, toplevel, "facEditable", 1,
                                     "facText", "abc", nullptr);
  // Text given at creation gets just its length plus the terminator, not a step of ten.
  EXPECT_EQ(P(f).alloced, 4);
  P(f).cursor_pos = 3;
  FacFieldInsertChar(f, 'd');
  EXPECT_EQ(Text(f), "abcd");
  FacFieldInsertChar(f, '~');  // above 125: ignored
  FacFieldInsertChar(f, '\t');
  EXPECT_EQ(Text(f), "abcd");
  // The end is exclusive: 1 to 3 covers "bc" in "abcd", so X leaves "aXd" with the cursor behind
  // it at 2.
  P(f).select_start = 1;
  P(f).select_end = 3;
  FacFieldInsertChar(f, 'X');  // replaces the selection
  EXPECT_EQ(Text(f), "aXd");
  EXPECT_EQ(P(f).cursor_pos, 2);
  P(f).cursor_pos = 0;
  FacFieldDeleteChar(f);  // nothing before the cursor
  EXPECT_EQ(Text(f), "aXd");
}

TEST(FacField, DoubleClickSelectsAllAndDrawsItInverse) {
  kt::RemScope rem;
  Widget f = MakeField(facFieldWidgetClass, "selected text");
  ASSERT_TRUE(kt::wait_viewable(f));
  kt::Rgb ink = kt::named_color(f, "MidnightBlue");
  int plain = CountColor(f, ink);
  // Presses carry made-up times, so the 300 ms rule is tested without waiting: t and t + 250 form
  // a double click.
  unsigned long t = 50000000;
  kt::send_button(f, 30, 10, t);
  EXPECT_EQ(P(f).select_start, -1);
  kt::send_button(f, 30, 10, t + 250);
  EXPECT_EQ(P(f).select_start, 0);
  EXPECT_EQ(P(f).select_end, P(f).tlen);
  EXPECT_EQ(P(f).cursor_pos, 0);
  EXPECT_GT(CountColor(f, ink), plain + 100);  // the band under the text
  // 350 ms after the last single press is a single press again.
  kt::send_button(f, 30, 10, t + 600);
  EXPECT_EQ(P(f).select_start, -1);
}

std::vector<long> moves;
// Packs the callback's tag and the keysym into one number, so a single vector comparison checks
// which list ran, with what key and in what order. Tag 1 with XK_Up (65362) gives 165362; these
// keysyms stay below 100000, so the two parts cannot mix.
void Moved(Widget, XtPointer tag, XtPointer call) {
  moves.push_back((long)tag * 100000 + (long)call);
}

TEST(FacField, ArrowsTabAndReturnReachTheOwner) {
  kt::RemScope rem;
  Widget f = MakeField(facFieldWidgetClass, "x");
  XtAddCallback(f, "facUpCallback", Moved, (XtPointer)1);
  XtAddCallback(f, "facDownCallback", Moved, (XtPointer)2);
  XtAddCallback(f, "facRightCallback", Moved, (XtPointer)4);
  // Tag 9 marks lists that must stay silent here: Tab arrives through the right callback as
  // XK_Right, and Return through the down callback as XK_Down.
  XtAddCallback(f, "facTabCallback", Moved, (XtPointer)9);
  XtAddCallback(f, "facRtnCallback", Moved, (XtPointer)9);
  ASSERT_TRUE(kt::wait_viewable(f));
  Focus(f);
  moves.clear();
  for (KeySym k : {XK_Up, XK_Tab, XK_Return}) kt::key_tap(k);
  ASSERT_TRUE(kt::xt_wait_for([] { return moves.size() == 3; }));
  EXPECT_EQ(moves, (std::vector<long>{100000 + XK_Up, 400000 + XK_Right, 200000 + XK_Down}));
}

TEST(FacField, PostscriptOfTheText) {
  kt::RemScope rem;
  Widget f = XtVaCreateManagedWidget("field", facFieldWidgetClass, toplevel, "facText", "a(b)",
                                     "facJustify", 1, XtNwidth, 100, nullptr);
  char* buf = nullptr;
  size_t len = 0;
  // The stream sets buf and len reliably only once it is flushed or closed, so both are read after
  // fclose, and the caller frees buf.
  FILE* fp = open_memstream(&buf, &len);
  FacFieldPostscript(f, fp, 1.0, 1.0);
  std::fclose(fp);
  std::string ps(buf, len);
  std::free(buf);
  EXPECT_NE(ps.find("93 "), std::string::npos) << ps;  // 100 - 5 - 2
  // Parentheses delimit PostScript strings, so those in the text need a backslash. The negated
  // string width moves the start back, which makes the text end at 93.
  EXPECT_NE(ps.find("(a\\(b\\)) stringwidth pop neg 0 rmoveto"), std::string::npos) << ps;

  Widget empty = XtVaCreateManagedWidget("e", facFieldWidgetClass, toplevel, nullptr);
  fp = open_memstream(&buf, &len);
  FacFieldPostscript(empty, fp, 1.0, 1.0);
  std::fclose(fp);
  EXPECT_EQ(len, 0u);
  std::free(buf);
}

}  // namespace
