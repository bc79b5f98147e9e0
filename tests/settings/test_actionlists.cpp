// Action-list data: parsing the text form into action records, writing rows
// back as text, and the editing operations on the rows of an action list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "QNKActionLists.h"
#include "QNKBasic.h"
#include "SprResGlobal.h"

namespace {

// The values are indexes into ActionTypes, so they must follow the order in which FillTable adds
// its types: tCase is 4 because "Case" is added fifth.
enum : int32_t { tComment, tReplace, tSort, tCopy, tCase };

// A small table covering every scope kind, parameter kind and permission.
void FillTable(TActionListObj& A, bool AWithComment = true) {
  // The single record t is refilled for each type. It is set back to {} between types, since
  // options, choices or a second parameter left over from one type would otherwise carry into the
  // next.
  TActionListActionTypeRecord t;
  t.Name = "Comment";
  t.ScopeKind = 5;
  t.Param1Kind = alParamLine;
  // Without a comment type, a "Remark" type takes slot 0 instead. Name and scope kind both change,
  // so IndexOfCommentType finds nothing, while Replace, Sort, Copy and Case keep the indexes of
  // the enum.
  if (AWithComment) A.AddActionType(t); else { t.Name = "Remark"; t.ScopeKind = 1; A.AddActionType(t); }

  t = {};
  t.Name = "Replace";
  t.Group = 2;
  t.ScopeKind = 1;
  t.ScopeCount = 1;
  t.Param1Kind = alParamLine;
  t.Param2Kind = alParamLines;
  t.CanSwapParameters = true;
  // The set mixes two sorts of entry: case, regex and include have option letters (c, r, i), while
  // the other three are permissions without a letter that steer how scopes and empty parameters
  // are handled.
  t.AllowedOptions = ActionListOptionSetOf({alOptTypeCase, alOptTypeRegex, alOptTypeInclude, alOptTypeScopeAll1,
                                            alOptTypeParam1CanBeEmptyString, alOptTypeParam2CanBeEmptyString});
  A.AddActionType(t);

  t = {};
  t.Name = "Sort";
  t.ScopeKind = 0;
  t.Param1Kind = alParamInt;
  A.AddActionType(t);

  t = {};
  t.Name = "Copy";
  t.ScopeKind = 3;
  // Two scopes share one text field, split at a colon as in "5:1,2". This is the only type here
  // that fills two entries in ScopeIntLists, ScopeAll and ScopeSelected.
  t.ScopeCount = 2;
  t.Param1Kind = alParamIntList;
  t.Param2Kind = alParamFloat;
  t.AllowedOptions = ActionListOptionSetOf({alOptTypeRepeat});
  A.AddActionType(t);

  t = {};
  t.Name = "Case";
  t.ScopeKind = 0;
  t.Param1Kind = alParamChoice;
  t.Param2Kind = alParamLine;
  t.AllowedOptions = ActionListOptionSetOf({alOptTypeCase, alOptTypeExclude, alOptTypeFirstOptOmit});
  // The fifth value of a choice is its kind and the sixth its cap, as FindChoice returns them: "B"
  // gives 3 and 40. The four choices have the kinds 0, 3, 1 and 2, so each kind occurs once.
  t.Choices = {{1, "A", "", -1, 0, -1}, {1, "B", "", -1, 3, 40}, {1, "C", "", -1, 1, -1}, {1, "D", "", -1, 2, -1}};
  A.AddActionType(t);
}

// Every test gets its own freshly filled table, so a test may change ActionTypes without affecting
// the others.
class ActionLists : public ::testing::Test {
 protected:
  void SetUp() override { FillTable(A); }
  // Loads a text that must give exactly one action and returns that action. The reference points
  // into A.Actions, which the next load refills, so check its fields before calling Only again.
  // The at() call throws if nothing was loaded, instead of reading past the end.
  const TActionListActionRecord& Only(const std::string& AText, bool ADecode = false) {
    EXPECT_TRUE(A.LoadFromText(AText, ADecode)) << AText;
    EXPECT_EQ(A.GetActionCount(), 1) << AText;
    return A.Actions.at(0);
  }
  TActionListObj A;
};

// LoadFromText returns false when a text yields no action at all, and blank lines yield none.
TEST_F(ActionLists, EmptyTextAndLineBreaks) {
  EXPECT_FALSE(A.LoadFromText("", false));
  EXPECT_FALSE(A.LoadFromText("\n\n\n", false));
  EXPECT_FALSE(A.LoadFromText("\r\n\r\n", false));
  EXPECT_EQ(A.GetActionCount(), 0);
  // LF, CRLF and a lone CR each end a line. CRLF counts as one break, and a break after the last
  // line adds no action, so all three texts give two.
  for (const char* text : {"Sort 1\nSort 2\n", "Sort 1\r\nSort 2", "Sort 1\rSort 2\r"}) {
    ASSERT_TRUE(A.LoadFromText(text, false)) << text;
    ASSERT_EQ(A.GetActionCount(), 2) << text;
    EXPECT_EQ(A.Actions[1].Param1Int, 2);
  }
  // A line of blanks is not empty: with a comment type it becomes a comment.
  ASSERT_TRUE(A.LoadFromText("  ", false));
  EXPECT_EQ(A.Actions[0].ActionType, tComment);
  EXPECT_EQ(A.Actions[0].Param1, "  ");
}

TEST_F(ActionLists, UnknownNamesBecomeCommentsOrAreDropped) {
  // A line with an unknown name turns into a comment made of all its fields, the name included,
  // joined by single blanks. Quotes around a field go, and a doubled quote inside one becomes a
  // single quote.
  const auto& c = Only("hello \"big world\" \"say \"\"hi\"\"\"");
  EXPECT_EQ(c.ActionType, tComment);
  EXPECT_EQ(c.Param1, "hello big world say \"hi\"");
  EXPECT_EQ(c.Scope, "");
  // Names are case-sensitive.
  EXPECT_EQ(Only("sort 3").ActionType, tComment);

  TActionListObj noComment;
  FillTable(noComment, false);
  EXPECT_EQ(noComment.IndexOfCommentType(), -1);
  // With no comment type to fall back on, unknown lines are dropped. A text of only such lines
  // gives false, but one known line is enough for true, and only that line is counted.
  EXPECT_FALSE(noComment.LoadFromText("hello world\nunknown", false));
  EXPECT_TRUE(noComment.LoadFromText("hello\nSort 4", false));
  EXPECT_EQ(noComment.GetActionCount(), 1);
}

TEST_F(ActionLists, FieldsByTypeAndParsedValues) {
  // Scope kind 0: the second field is parameter 1; extra fields are ignored
  // and a type without letter options takes no option field.
  const auto& s = Only("Sort 5 -c extra");
  EXPECT_EQ(s.Scope, "");
  EXPECT_EQ(s.Param1, "5");
  EXPECT_EQ(s.Param1Int, 5);
  EXPECT_EQ(s.Options, "");
  EXPECT_TRUE(s.ScopeIntLists.empty());
  EXPECT_EQ(Only("Sort abc").Param1Int, 0);
  // An integer parameter is read as a decimal number only: the prefixes of
  // other bases give 0, not their value.
  const struct {
    const char* Text;
    int32_t Want;
  } ints[] = {{"Sort 10", 10},         {"Sort -7", -7},       {"Sort +12", 12},         {"Sort 007", 7},
              {"Sort $10", 0},         {"Sort 0x10", 0},      {"Sort x10", 0},          {"Sort X1F", 0},
              {"Sort %101", 0},        {"Sort &17", 0},       {"Sort 1e3", 0},          {"Sort 2147483647", 2147483647},
              {"Sort 2147483648", 0},  {"Sort -", 0},         {"Sort \"\"", 0},         {"Sort \" 42\"", 42}};
  // A number outside the 32-bit range gives 0 and is not clamped: 2147483647 is kept, one more
  // reads as 0. A sign, leading zeros and a leading blank are accepted; trailing characters as in
  // "1e3" make the whole value 0.
  for (const auto& c : ints) EXPECT_EQ(Only(c.Text).Param1Int, c.Want) << c.Text;

  // The quoted empty field holds the place of parameter 2, so "-ci" lands in the option field. Its
  // mask is 1 for c plus 16 for i. Scope numbers count from 1 in the text and from 0 in the list,
  // so "2,4" is stored as 1 and 3.
  const auto& r = Only("Replace 2,4 \"a b\" \"\" -ci");
  EXPECT_EQ(r.Group, 2);
  EXPECT_EQ(r.Scope, "2,4");
  EXPECT_EQ(r.Param1, "a b");
  EXPECT_EQ(r.Param2, "");
  EXPECT_EQ(r.Options, "-ci");
  EXPECT_EQ(r.OptionMask, 1 | 16);
  ASSERT_EQ(r.ScopeIntLists.size(), 1u);
  EXPECT_EQ(r.ScopeIntLists[0], (TIntArray{1, 3}));
  EXPECT_EQ(r.ScopeTexts[0], "2,4");

  // Comma and semicolon both separate entries, and a range is expanded: 1, 3-4 and -2 become 0, 2,
  // 3 and -2. Positive numbers are lowered by one, while a negative one stays as written.
  const auto& c = Only("Copy 1 1,3-4;-2 1/4 -w");
  EXPECT_EQ(c.Param1IntList, (TIntArray{0, 2, 3, -2}));
  EXPECT_DOUBLE_EQ(c.Param2Float, 0.25);
  EXPECT_EQ(c.OptionMask, 8);
  // A float may use a comma as its decimal sign or be a fraction such as 1/4. Text that is no
  // number and a division by zero both give 0.
  EXPECT_DOUBLE_EQ(Only("Copy 1 1 2,5").Param2Float, 2.5);
  EXPECT_DOUBLE_EQ(Only("Copy 1 1 x").Param2Float, 0.0);
  EXPECT_DOUBLE_EQ(Only("Copy 1 1 1/0").Param2Float, 0.0);

  std::string name;
  // Here the first argument is the position of an action, not of a type. One action is loaded, so
  // position 1 is past the end and the name comes back empty.
  A.GetActionTypeName(0, name);
  EXPECT_EQ(name, "Copy");
  A.GetActionTypeName(1, name);
  EXPECT_EQ(name, "");
  // Adding with a type index outside the table, or from an empty field list, returns -1.
  EXPECT_EQ(A.AddAction(99, "", "", "", ""), -1);
  EXPECT_EQ(A.AddAction(-1, "", "", "", ""), -1);
  EXPECT_EQ(A.AddActionFromFields({}), -1);
}

TEST_F(ActionLists, IntegerListsAreCapped) {
  // One list beyond the cap is read as empty, whatever ranges it is made of.
  EXPECT_EQ(Only("Copy 1 1-1000000").Param1IntList.size(), 1000000u);
  // The cap is 1,000,000 entries for one list, and a list over it is emptied, not cut short. The
  // ranges of a list are added up: twice 600,000 is too much although each range alone would fit.
  // Scope lists obey the same cap.
  EXPECT_TRUE(Only("Copy 1 1-1000001").Param1IntList.empty());
  EXPECT_TRUE(Only("Copy 1 1-600000,1-600000").Param1IntList.empty());
  EXPECT_TRUE(Only("Copy 1-600000;1-600000:1 1").ScopeIntLists[0].empty());
  // All lists of one text share a budget; the next text starts afresh.
  std::string text;
  // Four full lists use up 4,000,000 entries and the fifth no longer fits, so it is read as empty
  // although its action is still created. The scope ALL keeps the scope lists empty, so that only
  // parameter 1 draws on the budget.
  for (int i = 0; i < 5; ++i) text += "Copy ALL 1-1000000\n";
  ASSERT_TRUE(A.LoadFromText(text, false));
  ASSERT_EQ(A.GetActionCount(), 5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(A.Actions[i].Param1IntList.size(), 1000000u);
  EXPECT_TRUE(A.Actions[4].Param1IntList.empty());
  EXPECT_EQ(Only("Copy 1 1-1000000").Param1IntList.size(), 1000000u);
}

TEST_F(ActionLists, Scopes) {
  // One scope text and what each of its two parts must become. Without a colon, ALL or SELECTED
  // covers both parts, while a plain list such as "2-4" sets the first and leaves the second at
  // all. With a colon, an empty second part as in "3:" is neither all nor selected. The keywords
  // are case-sensitive, so "all" matches nothing and survives only as text.
  struct Case {
    const char* scope;
    TIntArray list0, list1;
    bool all0, all1, sel0, sel1;
    const char *text0, *text1;
  };
  const Case cases[] = {
      {"3:", {2}, {}, false, false, false, false, "3", ""},
      {"ALL", {}, {}, true, true, false, false, "", ""},
      {"SELECTED", {}, {}, false, false, true, true, "", ""},
      {"2-4", {1, 2, 3}, {}, false, true, false, false, "2-4", ""},
      {" 1 : SELECTED", {0}, {}, false, false, false, true, "1", ""},
      {"5:1,2", {4}, {0, 1}, false, false, false, false, "5", "1,2"},
      {"all:x", {}, {}, false, false, false, false, "all", "x"},
  };
  for (const auto& k : cases) {
    // The scope is quoted because one case contains blanks. Scope keeps the field exactly as
    // written, whereas ScopeTexts holds the trimmed parts: " 1 : SELECTED" gives "1" and an empty
    // text for the keyword.
    const auto& a = Only(std::string("Copy \"") + k.scope + "\" 1");
    SCOPED_TRACE(k.scope);
    EXPECT_EQ(a.Scope, k.scope);
    ASSERT_EQ(a.ScopeIntLists.size(), 2u);
    ASSERT_EQ(a.ScopeAll.size(), 2u);
    EXPECT_EQ(a.ScopeIntLists[0], k.list0);
    EXPECT_EQ(a.ScopeIntLists[1], k.list1);
    EXPECT_EQ(bool(a.ScopeAll[0]), k.all0);
    EXPECT_EQ(bool(a.ScopeAll[1]), k.all1);
    EXPECT_EQ(bool(a.ScopeSelected[0]), k.sel0);
    EXPECT_EQ(bool(a.ScopeSelected[1]), k.sel1);
    EXPECT_EQ(a.ScopeTexts[0], k.text0);
    EXPECT_EQ(a.ScopeTexts[1], k.text1);
  }
  const auto& one = Only("Replace ALL x");
  EXPECT_TRUE(one.ScopeAll[0]);
  EXPECT_TRUE(one.ScopeIntLists[0].empty());
  const auto& sel = Only("Replace SELECTED x");
  EXPECT_TRUE(sel.ScopeSelected[0]);
  EXPECT_FALSE(sel.ScopeAll[0]);
}

TEST_F(ActionLists, FirstChoiceOmission) {
  // A text that is no choice name: parameter 1 is the first choice.
  const auto& a = Only("Case hello");
  EXPECT_EQ(a.Param1, "A");
  EXPECT_EQ(a.Param2, "hello");
  const auto& b = Only("Case B hello -x");
  EXPECT_EQ(b.Param1, "B");
  EXPECT_EQ(b.Param2, "hello");
  EXPECT_EQ(b.OptionMask, 32);

  const auto& type = A.ActionTypes[tCase];
  // The writer does the reverse: it leaves out parameter 1 when it is the first choice and writes
  // any other choice. The scope "All" does not appear because scope kind 0 has no scope field.
  EXPECT_EQ(ActionListLineFromFields(type, "Case", "All", "A", "hello", ""), "Case hello\n");
  EXPECT_EQ(ActionListLineFromFields(type, "Case", "All", "B", "hello", ""), "Case B hello\n");
  EXPECT_EQ(ActionListLineFromFields(type, "Case", "All", "A", "", "-c"), "Case -c\n");

  // Without the permission nothing is moved.
  A.ActionTypes[tCase].AllowedOptions = ActionListOptionSetOf({alOptTypeCase});
  const auto& c = Only("Case hello");
  EXPECT_EQ(c.Param1, "hello");
  EXPECT_EQ(c.Param2, "");
  EXPECT_EQ(ActionListLineFromFields(A.ActionTypes[tCase], "Case", "", "A", "hello", ""), "Case A hello\n");
}

TEST_F(ActionLists, WriterQuotingAndEmptyFields) {
  const auto& r = A.ActionTypes[tReplace];
  // A field with a blank is put in quotes, and quotes inside it are doubled.
  EXPECT_EQ(ActionListLineFromFields(r, "Replace", "1-3", "a b", "say \"x\"", ""),
            "Replace 1-3 \"a b\" \"say \"\"x\"\"\"\n");
  // An empty parameter is written as "" only when something follows it that would otherwise move
  // into its place. Here the options follow both parameters; in the next case only parameter 1
  // stands before "x"; with nothing after them, both are dropped. An empty scope is written too,
  // or "a" would be read as the scope.
  EXPECT_EQ(ActionListLineFromFields(r, "Replace", "ALL", "", "", "-c"), "Replace ALL \"\" \"\" -c\n");
  EXPECT_EQ(ActionListLineFromFields(r, "Replace", "ALL", "", "x", ""), "Replace ALL \"\" x\n");
  EXPECT_EQ(ActionListLineFromFields(r, "Replace", "ALL", "", "", ""), "Replace ALL\n");
  EXPECT_EQ(ActionListLineFromFields(r, "Replace", "", "a", "", ""), "Replace \"\" a\n");
  // Without the permissions empty parameters are left out.
  auto noEmpty = r;
  noEmpty.AllowedOptions = ActionListOptionSetOf({alOptTypeCase});
  EXPECT_EQ(ActionListLineFromFields(noEmpty, "Replace", "ALL", "", "", "-c"), "Replace ALL -c\n");
  // No scope field for kinds 0 and 5.
  EXPECT_EQ(ActionListLineFromFields(A.ActionTypes[tSort], "Sort", "All", "3", "", ""), "Sort 3\n");
  EXPECT_EQ(ActionListLineFromFields(A.ActionTypes[tComment], "Comment", "Comment", "a b", "", ""),
            "Comment \"a b\"\n");

  // Whatever the writer gives, the reader gives back.
  const std::string line = ActionListLineFromFields(r, "Replace", "2:3", "", "x \"y\"  z", "-ri");
  const auto& back = Only(line);
  EXPECT_EQ(back.Scope, "2:3");
  EXPECT_EQ(back.Param1, "");
  EXPECT_EQ(back.Param2, "x \"y\"  z");
  EXPECT_EQ(back.Options, "-ri");
}

TEST_F(ActionLists, LineBreakEscapes) {
  // The C++ literals hold a backslash followed by a letter, not real breaks. Only a load with
  // ADecode true turns them into line breaks; otherwise they stay two characters.
  const auto& a = Only("Replace ALL a\\nb c\\r\\nd", true);
  EXPECT_EQ(a.Param1, "a\nb");
  EXPECT_EQ(a.Param2, "c\r\nd");
  EXPECT_EQ(Only("Replace ALL a\\nb", false).Param1, "a\\nb");
  // The name field is never decoded.
  EXPECT_EQ(A.LoadFromText("Repl\\nace x", true), true);
  EXPECT_EQ(A.Actions[0].ActionType, tComment);
  EXPECT_EQ(A.Actions[0].Param1, "Repl\\nace x");

  // The samples mix real breaks with backslashes that merely look like escapes. In "C:\new\rest"
  // the \n and \r belong to the path, so escaping has to mark such backslashes or decoding would
  // turn them into breaks. Each sample is checked directly and then through writer and reader.
  for (const std::string s : {"one\ntwo", "C:\\new\\rest\r\n", "x\\n\ny", "\\r\\n", "a\\\\r b", "plain"}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(ActionListDecodeLineBreaks(EscapeLineBreaks(s)), s);
    const std::string line = ActionListLineFromFields(A.ActionTypes[tReplace], "Replace", "ALL", EscapeLineBreaks(s),
                                                      "", "");
    EXPECT_EQ(Only(line, true).Param1, s);
  }
}

TEST_F(ActionLists, OptionsVocabularyAndChoices) {
  EXPECT_EQ(ActionListOptionLetter(0), 'c');
  EXPECT_EQ(ActionListOptionLetter(5), 'x');
  EXPECT_EQ(ActionListOptionLetter(6), '\0');
  EXPECT_EQ(ActionListOptionLetter(-1), '\0');
  // The mask has one bit per letter in the order c, r, a, w, i, x, so all six give 63. The dash
  // may stand anywhere, and unknown letters add nothing.
  EXPECT_EQ(GetOptionMask("c-"), 1);
  EXPECT_EQ(GetOptionMask("-crawix"), 63);
  EXPECT_EQ(GetOptionMask("-zz"), 0);
  // The list starts with a stray value to show that the call replaces its content. True lists only
  // the six options that have a letter.
  TIntArray l{7};
  GetActionListOptionTypes(l, true);
  EXPECT_EQ(l, (TIntArray{0, 1, 2, 3, 4, 5}));
  GetActionListOptionTypes(l, false);
  EXPECT_EQ(l.size(), 10u);
  // Bits 0 to 12 are set. The first flag leaves out 4 options and the second 3 others, so both
  // together leave 13 - 7 = 6.
  const TActionListOptionSet all = (1u << 13) - 1;
  EXPECT_EQ(A.CountOptions(all, false, false), 13);
  EXPECT_EQ(A.CountOptions(all, true, false), 9);
  EXPECT_EQ(A.CountOptions(all, false, true), 10);
  EXPECT_EQ(A.CountOptions(all, true, true), 6);

  // Both outputs start at 9 so that a failed search is seen to reset them, the kind to 0 and the
  // cap to -1.
  int32_t kind = 9, cap = 9;
  EXPECT_TRUE(A.FindChoice(tCase, "B", kind, cap));
  EXPECT_EQ(kind, 3);
  EXPECT_EQ(cap, 40);
  EXPECT_FALSE(A.FindChoice(tCase, "Z", kind, cap));
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(cap, -1);
  EXPECT_FALSE(A.FindChoice(77, "A", kind, cap));
  EXPECT_EQ(A.IndexOfChoice(tCase, "C"), 2);
  EXPECT_EQ(A.IndexOfChoice(tCase, "c"), -1);
  struct {
    const char* name;
    bool usesParam2, kind3;
  } choices[] = {{"A", true, false}, {"B", true, true}, {"C", false, false}, {"D", true, false}, {"?", false, false}};
  // Of the kinds in the table only kind 1, choice "C", takes no second parameter. An unknown
  // choice answers false to both questions.
  for (const auto& c : choices) {
    EXPECT_EQ(A.ChoiceUsesParam2(tCase, c.name), c.usesParam2) << c.name;
    EXPECT_EQ(A.ActionChoiceIsKind3(tCase, c.name), c.kind3) << c.name;
  }
  EXPECT_EQ(A.IndexOfActionType("Copy"), tCopy);
  EXPECT_EQ(A.IndexOfActionType("copy"), -1);
  EXPECT_EQ(A.GetActionTypeCount(), 5);
}

TEST_F(ActionLists, TextToRowsAndBack) {
  TActionListRowTable rows;
  const std::string text =
      "Replace 1-2 \"a b\" \"\" -c\n"
      "Sort 3\n"
      "just a note\n"
      "Case hello\n"
      "Copy 2: 1,3 0.5 -w\n";
  // A supplies the action types for parsing but holds no actions after the call; the result is in
  // the rows. The cells are action, scope, parameter 1, parameter 2 and options, and Tag keeps the
  // type index that writing back relies on. Types without a scope field still show "All" or
  // "Comment" in that cell.
  ActionListTextToRows(rows, A, text, true);
  EXPECT_EQ(A.GetActionCount(), 0);
  ASSERT_EQ(rows.GetItemCount(), 5);
  EXPECT_EQ(rows.Items[0].Cells, (TStrArray{"Replace", "1-2", "a b", "", "-c"}));
  EXPECT_EQ(rows.Items[1].Cells, (TStrArray{"Sort", "All", "3", "", ""}));
  EXPECT_EQ(rows.Items[2].Cells, (TStrArray{"Comment", "Comment", "just a note", "", ""}));
  EXPECT_EQ(rows.Items[3].Cells, (TStrArray{"Case", "All", "A", "hello", ""}));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rows.Items[i].ID, i + 1);
  EXPECT_EQ(rows.Items[4].Tag, tCopy);

  std::string out;
  ActionListRowsToText(out, rows, A, false);
  // The text comes back in normal form, not character for character: the free note gains its type
  // name and quotes, while the omitted first choice of "Case hello" is left out again.
  EXPECT_EQ(out,
            "Replace 1-2 \"a b\" \"\" -c\n"
            "Sort 3\n"
            "Comment \"just a note\"\n"
            "Case hello\n"
            "Copy 2: 1,3 0.5 -w\n");

  // Appending numbers the new rows after the largest ID.
  rows.Items[4].ID = 10;
  ActionListTextToRows(rows, A, "Sort 1\nSort 2", false);
  ASSERT_EQ(rows.GetItemCount(), 7);
  EXPECT_EQ(rows.Items[5].ID, 11);
  EXPECT_EQ(rows.Items[6].ID, 12);
  // Near the top of the ID range the lowest free IDs are taken.
  rows.Items[6].ID = INT32_MAX - 1;
  // The IDs in use are 1 to 4, 10, 11 and INT32_MAX - 1. The first new row still gets the next
  // number, INT32_MAX; counting on would overflow, so the other two take the gaps 5 and 6.
  ActionListTextToRows(rows, A, "Sort 1\nSort 2\nSort 3", false);
  ASSERT_EQ(rows.GetItemCount(), 10);
  EXPECT_EQ(rows.Items[7].ID, INT32_MAX);
  EXPECT_EQ(rows.Items[8].ID, 5);
  EXPECT_EQ(rows.Items[9].ID, 6);
  ActionListTextToRows(rows, A, "Sort 9", true);
  ASSERT_EQ(rows.GetItemCount(), 1);
  EXPECT_EQ(rows.Items[0].ID, 1);

  // Only the selected rows; rows without a type are skipped.
  ActionListTextToRows(rows, A, "Sort 1\nSort 2\nSort 3", true);
  rows.Items[1].Selected = true;
  rows.Items[2].Selected = true;
  rows.Items[2].Tag = 42;
  // Row 1 is written, while row 2 is selected too but its Tag 42 matches no type. With false as
  // the last argument the selection is ignored, yet the row without a type is still left out.
  ActionListRowsToText(out, rows, A, true);
  EXPECT_EQ(out, "Sort 2\n");
  ActionListRowsToText(out, rows, A, false);
  EXPECT_EQ(out, "Sort 1\nSort 2\n");
}

TEST_F(ActionLists, ScopeColumnFromTextTable) {
  // The caption comes from the text table in the current language, so the language is fixed before
  // comparing with an English text.
  SprSetLanguage(SprLanguageId(0));
  A.ActionTypes[tSort].Scope1AllCaptionText = 112;  // "Match Case"
  TActionListRowTable rows;
  ActionListTextToRows(rows, A, "Sort 1\nnote\n", true);
  ASSERT_EQ(rows.GetItemCount(), 2);
  EXPECT_EQ(rows.Cell(0, ActionListCellScope), "Match Case");
  EXPECT_EQ(rows.Cell(1, ActionListCellScope), "Comment");
  // A caption number that has no text falls back to "All".
  A.ActionTypes[tSort].Scope1AllCaptionText = 99999;
  ActionListTextToRows(rows, A, "Sort 1", true);
  EXPECT_EQ(rows.Cell(0, ActionListCellScope), "All");
}

TEST_F(ActionLists, SwapParameters) {
  TActionListRowTable rows;
  ActionListTextToRows(rows, A, "Sort 1\nReplace ALL a b\nReplace ALL c d", true);
  // With no row selected, every row is considered, and one row whose type allows swapping is
  // enough. Once rows are selected only those count, so selecting just the Sort row gives false
  // and swaps nothing.
  EXPECT_TRUE(ActionListCanSwapParameters(rows, A));
  rows.Items[0].Selected = true;
  EXPECT_FALSE(ActionListCanSwapParameters(rows, A));
  EXPECT_EQ(ActionListSwapParameters(rows, A), 0);
  rows.Items[2].Selected = true;
  // The return value is the number of rows swapped, here 1, because the selected Sort row is
  // passed over. The table is invalidated once for the call.
  const int before = rows.InvalidateCount;
  EXPECT_EQ(ActionListSwapParameters(rows, A), 1);
  EXPECT_EQ(rows.InvalidateCount, before + 1);
  EXPECT_EQ(rows.Cell(1, ActionListCellParam1), "a");
  EXPECT_EQ(rows.Cell(2, ActionListCellParam1), "d");
  EXPECT_EQ(rows.Cell(2, ActionListCellParam2), "c");
  for (auto& r : rows.Items) r.Selected = false;
  EXPECT_EQ(ActionListSwapParameters(rows, A), 2);
}

TEST_F(ActionLists, OptionRows) {
  TActionListRowTable rows;
  ActionListTextToRows(rows, A, "Replace ALL a b -c\nCase C x\nCase B y -x\nSort 1\nCopy 1 1 1", true);
  int32_t canAdd = 0, present = 0;
  ActionListGetOptionStates(rows, A, true, canAdd, present);
  // Replace: r, i and its permissions (c present); Case B (kind 3): c, omit
  // (x present); Case C (kind 1) is not considered; Copy: w.
  const int32_t replacePerm = (1 << 6) | (1 << 11) | (1 << 12);
  // With true, each row offers what its type allows minus the letters it already has. Option c is
  // both addable and present, since Replace has it and Case B does not; x is missing here because
  // the only row that could take it has it.
  EXPECT_EQ(canAdd, 2 | 16 | replacePerm | 1 | (1 << 10) | 8);
  EXPECT_EQ(present, 1 | 32);
  ActionListGetOptionStates(rows, A, false, canAdd, present);
  // With false the result is simply the union of what the types in the rows allow, so x is
  // included although it is already set.
  EXPECT_EQ(canAdd, int32_t(A.ActionTypes[tReplace].AllowedOptions | A.ActionTypes[tCase].AllowedOptions |
                            A.ActionTypes[tCopy].AllowedOptions));

  // A letter already there is not added twice, so row 0 stays "-c"; a new one goes at the end,
  // turning "-x" into "-xc".
  ActionListAddOption(rows, A, alOptTypeCase);
  EXPECT_EQ(rows.Cell(0, ActionListCellOptions), "-c");
  EXPECT_EQ(rows.Cell(1, ActionListCellOptions), "");  // choice of kind 1
  EXPECT_EQ(rows.Cell(2, ActionListCellOptions), "-xc");
  EXPECT_EQ(rows.Cell(3, ActionListCellOptions), "");  // type does not allow it
  ActionListAddOption(rows, A, alOptTypeRegex);
  EXPECT_EQ(rows.Cell(0, ActionListCellOptions), "-cr");
  ActionListAddOption(rows, A, alOptTypeRepeat);
  EXPECT_EQ(rows.Cell(4, ActionListCellOptions), "-w");
  // Option 6 is a permission without a letter and -1 is no option, so both calls leave the cells
  // alone.
  ActionListAddOption(rows, A, 6);
  ActionListAddOption(rows, A, -1);
  EXPECT_EQ(rows.Cell(0, ActionListCellOptions), "-cr");

  ActionListRemoveOption(rows, A, alOptTypeCase);
  EXPECT_EQ(rows.Cell(0, ActionListCellOptions), "-r");
  EXPECT_EQ(rows.Cell(2, ActionListCellOptions), "-x");
  // Removing the last letter also removes the dash, leaving an empty cell.
  ActionListRemoveOption(rows, A, alOptTypeRepeat);
  EXPECT_EQ(rows.Cell(4, ActionListCellOptions), "");
  // Removal ignores the permissions and removes every occurrence.
  rows.SetCell(3, ActionListCellOptions, "-xax");
  ActionListRemoveOption(rows, A, alOptTypeExclude);
  EXPECT_EQ(rows.Cell(3, ActionListCellOptions), "-a");

  // Only the selected rows are touched when there is a selection.
  rows.Items[4].Selected = true;
  ActionListAddOption(rows, A, alOptTypeRepeat);
  EXPECT_EQ(rows.Cell(4, ActionListCellOptions), "-w");
  ActionListRemoveOption(rows, A, alOptTypeRegex);
  EXPECT_EQ(rows.Cell(0, ActionListCellOptions), "-r");
  ActionListGetOptionStates(rows, A, true, canAdd, present);
  // Only the Copy row is selected. Its type allows nothing but w, which it already has, so nothing
  // can be added and the present mask is 8.
  EXPECT_EQ(canAdd, 0);
  EXPECT_EQ(present, 8);
}

TEST(ActionListCells, EditableByTheActionType) {
  // Which cells of a row its type lets the user edit; the action cell keeps
  // what the caller had.
  TActionListActionTypeRecord replace, comment, bare;
  replace.ScopeKind = 1;
  replace.Param1Kind = alParamLine;
  replace.Param2Kind = alParamLine;
  replace.AllowedOptions = ActionListOptionSetOf({alOptTypeCase});
  comment.ScopeKind = alScopeComment;
  comment.Param1Kind = alParamLine;
  // Apart from the action cell, each case passes a Default that is the opposite of the expected
  // answer, so a function that merely handed the default back would fail. A record left at its
  // defaults allows no edit of its scope or parameter 1.
  const struct {
    const TActionListActionTypeRecord* Type;
    int32_t Cell;
    bool Default, Expected;
  } cases[] = {
      {&replace, ActionListCellScope, false, true},    {&replace, ActionListCellParam1, false, true},
      {&replace, ActionListCellParam2, false, true},   {&replace, ActionListCellOptions, false, true},
      {&replace, ActionListCellAction, true, true},    {&replace, ActionListCellAction, false, false},
      {&comment, ActionListCellScope, true, false},    {&comment, ActionListCellParam1, false, true},
      {&comment, ActionListCellParam2, true, false},   {&comment, ActionListCellOptions, true, false},
      {&bare, ActionListCellScope, true, false},       {&bare, ActionListCellParam1, true, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ActionListCellEditable(*c.Type, c.Cell, c.Default), c.Expected) << "cell " << c.Cell;
}

TEST(ActionListFiles, SaveAndLoad) {
  // mkdtemp writes the final name into this buffer, so it has to be a modifiable array.
  char tmpl[] = "/tmp/vx_al_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  // Only the parent folder exists at this point; saving has to create the list folder itself.
  const std::string folder = std::string(tmpl) + "/" + ActionListDefaultFolder;
  const std::string file = ActionListFileName(folder, "mine");
  EXPECT_EQ(file, folder + "/mine.al");
  // A slash at the end of the folder is not doubled, and a given extension replaces the default
  // "al".
  EXPECT_EQ(ActionListFileName(folder + "/", "x", "txt"), folder + "/x.txt");
  const std::string text = "Replace ALL \"ä ö\" \"\\n\"\n";
  ASSERT_TRUE(SaveActionListFile(file, text));
  // The file is read back as raw bytes first, because a mark or conversion that saving adds and
  // loading removes would not show in LoadActionListFile alone. The \n in the text is a backslash
  // and a letter and must stay so.
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, text);  // UTF-8, no byte-order mark
  EXPECT_EQ(LoadActionListFile(file), text);
  // A missing file loads as an empty text, the same result as an empty file would suggest, so
  // callers cannot tell the two apart by the text.
  EXPECT_EQ(LoadActionListFile(folder + "/missing.al"), "");
  std::filesystem::remove_all(tmpl);
}

}  // namespace
