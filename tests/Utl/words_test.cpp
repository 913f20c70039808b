/*
 * Checks the splitting of text into words, where blanks separate and braces group, from a string
 * through SplitString and from a stream through GetCommand. Both fill a word list that GetArgList
 * hands out and FreeArgList takes back by its argv, so the tests compare or copy the words before
 * they free the list. A newline inside a group is kept by SplitString but dropped by GetCommand.
 * Tables of cases pair a text with the result and the words found up to that point.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Utl/utl_args.h"

namespace {

using Words = std::vector<std::string>;

Words words_of(int argc, char** argv) { return Words(argv, argv + argc); }

struct SplitCase {
  const char* text;
  int result;
  Words words;  // the words found (so far, for a failure)
};

TEST(SplitString, Cases) {
  const SplitCase cases[] = {
      {"a  b\tc", 1, {"a", "b", "c"}},
      {"  ", 1, {}},
      {"", 1, {}},
      {"a b", 1, {"a", "b"}},
      {"a b\n", 1, {"a", "b"}},
      {"\n a \n\t b", 1, {"a", "b"}},
      {"name {x   y\t z} end", 1, {"name", "x y z", "end"}},
      {"{a {b} c}", 1, {"a {b} c"}},
      {"{}", 1, {""}},
      {"{ a}", 1, {" a"}},
      {"{a}{b}", 1, {"a", "b"}},
      {"{a\nb}", 1, {"a\nb"}},       // a newline stays inside a group
      {"{a\r b}", 1, {"a\r b"}},     // and so does a carriage return
      {"a\r b", 1, {"a\r", "b"}},    // carriage return is a word character
      {"x#y \xc3\xa9", 1, {"x#y", "\xc3\xa9"}},
      {"{a", 0, {}},
      {"a}", 0, {}},
      {"ab{c", 0, {}},
      {"ok }", 0, {"ok"}},
      {"ok {a {b}", 0, {"ok"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The failing cases go through words_of too, so SplitString has to set argc and argv even when
    // it returns 0.
    int argc = -1;
    char** argv = nullptr;
    EXPECT_EQ(SplitString(c.text, &argc, &argv), c.result);
    EXPECT_EQ(words_of(argc, argv), c.words);
    FreeArgList(argv);
  }
}

TEST(SplitString, LongWordsAndManyWords) {
  std::string big(5000, 'w');
  // The three blanks inside the group shrink to one, so this word comes out 6001 characters long.
  std::string group = "{" + std::string(3000, 'g') + "   " + std::string(3000, 'h') + "}";
  std::string text = "a " + big + " " + group;
  for (int i = 0; i < 23; i++) text += " " + std::to_string(i);
  int argc;
  char** argv;
  ASSERT_EQ(SplitString(text.c_str(), &argc, &argv), 1);
  ASSERT_EQ(argc, 3 + 23);
  EXPECT_EQ(argv[1], big);
  EXPECT_EQ(argv[2], std::string(3000, 'g') + " " + std::string(3000, 'h'));
  EXPECT_STREQ(argv[25], "22");
  FreeArgList(argv);
}

TEST(SplitString, IntoAHeldList) {
  ArgPtr list = GetArgList();
  AddWordToList(list, "first");
  // This form appends to a list the caller already holds, so "first" keeps index 0.
  EXPECT_EQ(SplitString("x {y z}", list), 1);
  EXPECT_EQ(words_of(list->argc, list->argv), (Words{"first", "x", "y z"}));
  FreeArgList(list->argv);
}

TEST(ArgList, GivenBackListIsReusedEmptyWithItsBuffers) {
  ArgPtr a = GetArgList();
  EXPECT_EQ(a->used, 1);
  EXPECT_EQ(a->argc, 0);
  AddWordToList(a, "a-rather-long-word");
  AddWordToList(a, "b");
  char* first_buffer = a->argv[0];
  ArgPtr b = GetArgList();  // a is held, so b is another list
  EXPECT_NE(a, b);
  FreeArgList(a->argv);
  EXPECT_EQ(a->used, 0);
  // a is free again while b is still held, so the request gets a back, emptied but with its word
  // buffers kept.
  ArgPtr again = GetArgList();
  EXPECT_EQ(again, a);
  EXPECT_EQ(again->argc, 0);
  AddWordToList(again, "short");
  EXPECT_EQ(again->argv[0], first_buffer);  // big enough, so reused
  EXPECT_STREQ(again->argv[0], "short");
  // Slot 1 last held "b". The new word has 17 characters and needs 18 bytes with its terminator,
  // hence the bound on alloc_list below.
  AddWordToList(again, "now-longer-than-b");
  EXPECT_STREQ(again->argv[1], "now-longer-than-b");
  EXPECT_GE(again->alloc_list[1], 18);
  FreeArgList(again->argv);
  FreeArgList(b->argv);
}

TEST(ArgList, GrowsByFiveAndFreeOfAStrangerChangesNothing) {
  ArgPtr a = GetArgList();
  EXPECT_EQ(a->num_alloc, 5);
  // Eleven words take the capacity from 5 through 10 to 15.
  for (int i = 0; i < 11; i++) AddWordToList(a, std::to_string(i).c_str());
  EXPECT_EQ(a->num_alloc, 15);
  EXPECT_EQ(a->argc, 11);
  EXPECT_STREQ(a->argv[10], "10");
  char* stranger[1] = {nullptr};
  // No list owns this argv, so the call must leave a held.
  FreeArgList(stranger);
  EXPECT_EQ(a->used, 1);
  FreeArgList(a->argv);
}

// Reads commands from text until the end, failure, or max commands.
struct Read {
  std::vector<std::pair<int, Words>> commands;
  int lines = 0;
};

// The result that stops the loop, 0 for failure or -1 for the end, is recorded as the last entry.
// The cap on commands keeps a reader that never stops from hanging the test.
Read read_commands(const std::string& text, int max = 10) {
  Read out;
  // The stream reads text in place. Mode "r" does not write, which is what makes the const_cast
  // acceptable.
  FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  if (!f) {
    ADD_FAILURE() << "fmemopen";
    return out;
  }
  for (int i = 0; i < max; i++) {
    ArgPtr list = GetArgList();
    int r = GetCommand(f, list, &out.lines);
    out.commands.push_back({r, words_of(list->argc, list->argv)});
    FreeArgList(list->argv);
    if (r != 1) break;
  }
  std::fclose(f);
  return out;
}

struct CommandCase {
  std::string text;
  std::vector<std::pair<int, Words>> commands;
  int lines;
};

TEST(GetCommand, Cases) {
  // The line count grows by one for each newline consumed, so "move 1 2" without one leaves it at
  // 0. A failure stops reading at once: "{x}\n" fails on its opening brace with 0 lines, while
  // "def {open\n" has already taken the newline into the open group and reports 1.
  const CommandCase cases[] = {
      {"# c\n\nmove 1 2\n", {{1, {"move", "1", "2"}}, {-1, {}}}, 3},
      {"move 1 2", {{1, {"move", "1", "2"}}, {-1, {}}}, 0},
      {"define {1 2\n3 4}\n", {{1, {"define", "1 23 4"}}, {-1, {}}}, 2},
      {"{x}\n", {{0, {}}}, 0},
      {"}\n", {{0, {}}}, 0},
      {"a }\n", {{0, {"a"}}}, 0},
      {"a b{c\n", {{0, {"a"}}}, 0},
      {"def {open\n", {{0, {"def"}}}, 1},
      {"", {{-1, {}}}, 0},
      {"# only a comment", {{-1, {}}}, 0},
      {"\r\n \t\n", {{-1, {}}}, 2},
      {"a\r\nb\r\n", {{1, {"a"}}, {1, {"b"}}, {-1, {}}}, 2},
      {"a#b c\n", {{1, {"a#b", "c"}}, {-1, {}}}, 1},
      {"a b # note\nc\n", {{1, {"a", "b"}}, {1, {"c"}}, {-1, {}}}, 2},
      {"a # note", {{1, {"a"}}, {-1, {}}}, 0},
      {"g {a  {b\t c}} {}\n", {{1, {"g", "a {b c}", ""}}, {-1, {}}}, 1},
      // In a group a carriage return is a blank and "#" an ordinary character.
      {"c {a\r\n#b}\n", {{1, {"c", "a #b"}}, {-1, {}}}, 2},
      {"one\n\n\ntwo {x}\n", {{1, {"one"}}, {1, {"two", "x"}}, {-1, {}}}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Read r = read_commands(c.text);
    EXPECT_EQ(r.commands, c.commands);
    EXPECT_EQ(r.lines, c.lines);
  }
}

TEST(GetCommand, LongWordsGrowTheBuffer) {
  std::string word(7000, 'q');
  std::string group(4500, 'z');
  // The newline between the two halves vanishes, which leaves one word of 9000 characters.
  Read r = read_commands("cmd " + word + " {" + group + "\n" + group + "}\n");
  ASSERT_EQ(r.commands.size(), 2u);
  EXPECT_EQ(r.commands[0].second, (Words{"cmd", word, group + group}));
}

TEST(GetCommand, WithoutLineCounter) {
  std::string text = "a b\n";
  FILE* f = fmemopen(text.data(), text.size(), "r");
  ASSERT_NE(f, nullptr);
  ArgPtr list = GetArgList();
  EXPECT_EQ(GetCommand(f, list), 1);
  EXPECT_EQ(words_of(list->argc, list->argv), (Words{"a", "b"}));
  FreeArgList(list->argv);
  std::fclose(f);
}

}  // namespace
