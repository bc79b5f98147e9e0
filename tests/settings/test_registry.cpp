// The settings registry: declarations, numbering, value reads, the value
// rules of the settings window and resets.
#include <gtest/gtest.h>

#include "QNKSettingsObject.h"
#include "QNKBasic.h"
#include "SprResGlobal.h"
#include "SprResProg.h"
#include "program_settings.h"

namespace {

// Keeps its state in plain fields, so a test can set a value before registering the control and
// read back what a reset wrote.
struct FakeCombo : ISORegisteredControl {
  std::string text;
  bool checked = false;
  int32_t state = 0;
  std::string GetText() const override { return text; }
  void SetText(const std::string& AText) override { text = AText; }
  bool GetChecked() const override { return checked; }
  void SetChecked(bool AChecked) override { checked = AChecked; }
  int32_t GetOpenState() const override { return state; }
  void SetOpenState(int32_t AState) override { state = AState; }
};

// Records calls in variables that belong to the test, because SetWindow takes the window by
// unique_ptr and the test gives it up. Those variables must live as long as the window can be
// called.
struct FakeWindow : ISOWindow {
  std::vector<int32_t>* reset;
  std::vector<int32_t>* refreshed;
  int* refreshAll;
  FakeWindow(std::vector<int32_t>* r, std::vector<int32_t>* f, int* a) : reset(r), refreshed(f), refreshAll(a) {}
  void RefreshWindowControls() override { ++*refreshAll; }
  void RefreshItemControl(int32_t AID, bool) override { refreshed->push_back(AID); }
  void ResetItemControl(int32_t AID) override { reset->push_back(AID); }
};

// Plays the user in the text dialog: answer is set beforehand and returned, while the caption,
// label and start text passed in are kept for checking.
struct MemoDialogs : ISettingsDialogs {
  std::string answer;
  std::string caption, label, text;
  std::string InputMemoDialog(const std::string& ACaption, const std::string& ALabel, const std::string&,
                              const std::string&, const std::string& AText) override {
    caption = ACaption;
    label = ALabel;
    text = AText;
    return answer;
  }
};

class RegistryTest : public ::testing::Test {
 protected:
  // Runs before each test, because captions are compared with SprRes texts and the language is
  // chosen outside the settings object.
  void SetUp() override {
    ProgTextsInstallHook();
    SprSetLanguage(0);
  }
};

}  // namespace

TEST_F(RegistryTest, FreshObject) {
  TSettingsObj s;
  EXPECT_EQ(s.GetCustomTabCount(), 0);
  EXPECT_EQ(s.StartFileName(), "start.cfg");
  s.SetProgFileExtSettings("vxs");
  // Only the extension follows the setting; the stem "start" stays.
  EXPECT_EQ(s.StartFileName(), "start.vxs");
  EXPECT_EQ(s.CodePage, 65001);
  EXPECT_TRUE(s.GetSaveWindowSize());
  EXPECT_FALSE(s.GetSaveToAppDir());
  EXPECT_EQ(s.ColorLinks, 0xB57254u);
}

TEST_F(RegistryTest, PlacesItemsByNumber) {
  TSettingsObj s;
  EXPECT_EQ(s.AddItem(0, 1, true, "a", 0, "", -1, false, 0, 0), 0);
  // An explicit number beyond the end grows the list: 5 gives six slots, with 1 to 4 left free.
  EXPECT_EQ(s.AddItem(0, 1, true, "b", 0, "", 5, false, 0, 0), 5);
  EXPECT_EQ(s.ItemCount(), 6);
  EXPECT_FALSE(s.Item(3).InUse);
  // The number -1 appends after the last slot and does not fill a gap, so this item gets 6
  // although 1 to 4 are free. Number 3 below then takes a free slot without growing the list.
  EXPECT_EQ(s.AddItem(0, 1, true, "c", 0, "", -1, false, 0, 0), 6);
  EXPECT_EQ(s.AddItem(0, 1, true, "d", 0, "", 3, false, 0, 0), 3);
  try {
    s.AddItem(0, 1, true, "font", 0, "", 5, false, 0, 0);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    // LEN is the item count at the time of the clash: slots 0 to 6 make 7.
    EXPECT_STREQ(e.what(), "SO-CONTROL-ID 5 ALREADY IN USE - LEN=7 - INIKEY=font");
  }
  // The refused call must leave the item that holds the number untouched.
  EXPECT_EQ(s.Item(5).IniKey, "b");
  // A free slot reads as an empty item; outside the list the caller's default.
  EXPECT_EQ(s.GetItemValueStr(1, "x"), "");
  EXPECT_EQ(s.GetItemValueStr(-1, "x"), "x");
  EXPECT_EQ(s.GetItemValueStr(7, "x"), "x");
}

TEST_F(RegistryTest, ProgramItemsFillZeroTo103) {
  TSettingsObj s;
  DeclareProgramSettings(s);
  // Stops the test on a wrong count, since the loop below reads up to item 103.
  ASSERT_EQ(s.ItemCount(), 104);
  for (int32_t i = 0; i < 104; ++i) EXPECT_TRUE(s.Item(i).InUse) << i;
  EXPECT_EQ(s.GetCustomTabCount(), 7);
  EXPECT_EQ(s.Item(4).ItemType, ctRadioGroup);
  EXPECT_EQ(s.Item(4).GroupMembers, (TIntArray{5, 6, 7, 8, 9}));
  EXPECT_EQ(s.Item(6).RadioKey, "uppercase");
  // ID is the zero-based place in the group: members start at 5, so item 6 has 1.
  EXPECT_EQ(s.Item(6).ID, 1);
  EXPECT_EQ(s.Item(5).ValueStr, "1");  // the default button
  EXPECT_EQ(s.Item(6).ValueStr, "0");
  EXPECT_EQ(s.Item(22).ItemType, ctResetButton);
  // A reset button keeps the numbers of the items it resets as text in its value.
  EXPECT_EQ(s.Item(22).ValueStr, "21");
  EXPECT_EQ(s.Item(21).DialogTextIndex, 1030);
  EXPECT_EQ(s.Item(60).TargetIndex, 50);
  EXPECT_EQ(s.Item(97).ValueInt, 65001);
  EXPECT_EQ(s.Item(102).ItemType, ctLabel);
  EXPECT_EQ(DefaultExcludedChars().size(), 89u);
  // Fewer characters than the 89 bytes counted by size(), as some characters take more than one
  // byte.
  EXPECT_EQ(CountCharacters(DefaultExcludedChars()), 59);
  EXPECT_EQ(CountCharacters(DefaultReadabilityRules()), 736);
  EXPECT_EQ(s.GetTabCaption(0), SprRes(15));
  EXPECT_EQ(s.GetTabCaption(7), "");
  EXPECT_FALSE(s.GetTabMenuDivider(0));
  // Declaring the items in another order keeps the explicit numbers.
  TSettingsObj t;
  t.AddTab(1, "x");
  // Number 11 on an empty list leaves 0 to 10 free, so the label with -1 lands on 12 and the count
  // is 13.
  t.AddCheckBox(0, 1, false, "late", false, 11, false, 0);
  t.AddLabel(0, 1, true, false, 0, 0, -1);
  EXPECT_EQ(t.Item(11).IniKey, "late");
  EXPECT_EQ(t.ItemCount(), 13);
}

TEST_F(RegistryTest, ReadsValues) {
  TSettingsObj s;
  const int id = s.AddEdit(0, 1, false, "e", "12 ", -1, false, 0, 0);
  EXPECT_EQ(s.Item(id).DefaultInt, 12);
  const struct {
    const char* text;
    int32_t asInt;
  } cases[] = {{"12 ", 12}, {"3,5", 4}, {"2.5", 2}, {"7/2", 4}, {"1/0", 12}, {"abc", 12}, {"-2.5", -2}};
  for (const auto& c : cases) {
    s.ItemRef(id).ValueStr = c.text;
    EXPECT_EQ(s.GetItemValueInt(id, -99), c.asInt) << c.text;
  }
  EXPECT_EQ(s.GetItemValueInt(id + 1, -99), -99);
  // A written zero is a real value; only the empty text below gives the caller's 9.0.
  s.ItemRef(id).ValueStr = "0.00";
  EXPECT_EQ(s.GetItemValueFloat(id, 9.0L), 0.0L);
  s.ItemRef(id).ValueStr = "";
  EXPECT_EQ(s.GetItemValueFloat(id, 9.0L), 9.0L);
  s.ItemRef(id).ValueStr = "1,25";
  EXPECT_EQ(s.GetItemValueFloat(id, 9.0L), 1.25L);
  s.ItemRef(id).ValueStr = "3/4";
  EXPECT_EQ(s.GetItemValueFloat(id, 9.0L), 0.75L);
  // The flag comes from ValueInt, as the text stays "3/4" throughout, and 2 does not count as
  // true.
  s.ItemRef(id).ValueInt = 2;
  EXPECT_FALSE(s.GetItemValueBool(id, true));
  s.ItemRef(id).ValueInt = 1;
  EXPECT_TRUE(s.GetItemValueBool(id, false));
  EXPECT_TRUE(s.GetItemValueBool(99, true));
}

TEST_F(RegistryTest, WindowValueRules) {
  TSettingsObj s;
  DeclareProgramSettings(s);
  std::vector<std::tuple<int32_t, std::string, int32_t>> events;
  s.OnCustomControlChange = [&](int32_t id, const std::string& v, int32_t n) { events.emplace_back(id, v, n); };

  // A radio button chosen: the group takes the key and the value.
  s.ItemControlChange(7, TSOControlValue{"", true, 0});
  EXPECT_EQ(s.GetItemValueStr(4, ""), "random");
  // Item 7 is the third of the members 5 to 9, hence 2. The event names the group 4, not the
  // button.
  EXPECT_EQ(s.GetItemValueInt(4, -1), 2);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], std::make_tuple(4, std::string("random"), 2));
  // An unchecked radio button changes nothing.
  s.ItemControlChange(8, TSOControlValue{"", false, 0});
  EXPECT_EQ(events.size(), 1u);

  s.ItemControlChange(11, TSOControlValue{"", true, 0});
  EXPECT_TRUE(s.GetItemValueBool(11, false));
  s.ItemControlChange(85, TSOControlValue{"x", false, 0});
  EXPECT_EQ(s.Item(85).ValueStr, "x");
  EXPECT_EQ(s.Item(85).ValueInt, 1);  // not an integer text: the default integer
  s.ItemControlChange(85, TSOControlValue{" 4", false, 0});
  EXPECT_EQ(s.Item(85).ValueInt, 4);
  // Here the integer comes from the third field, as the text "utf16le" holds no number.
  s.ItemControlChange(97, TSOControlValue{"utf16le", false, 1200});
  EXPECT_EQ(s.Item(97).ValueInt, 1200);
  EXPECT_EQ(events.back(), std::make_tuple(97, std::string("utf16le"), 1200));
  // Headings give no value.
  const size_t n = events.size();
  s.ItemControlChange(0, TSOControlValue{"x", true, 1});
  EXPECT_EQ(events.size(), n);

  // Text dialog: cancelled keeps the value, OK sets it.
  MemoDialogs d;
  s.SetDialogs(&d);
  // Cancelling is signalled by this special return value.
  d.answer = NotGivenStr();
  s.TextDialogButtonClick(21);
  EXPECT_EQ(s.GetItemValueStr(21, ""), DefaultReadabilityRules());
  EXPECT_EQ(d.label, SprRes(1030));
  EXPECT_EQ(d.text, DefaultReadabilityRules());
  d.answer = "A>B\nC>D";
  s.TextDialogButtonClick(21);
  EXPECT_EQ(s.GetItemValueStr(21, ""), "A>B\nC>D");
  EXPECT_EQ(events.back(), std::make_tuple(21, std::string("A>B\nC>D"), 0));
}

TEST_F(RegistryTest, CharacterSetsAndResetButtons) {
  TSettingsObj s;
  DeclareProgramSettings(s);
  std::vector<int32_t> reset, refreshed;
  int all = 0;
  // A short start text lets the added and removed characters be checked exactly.
  s.ItemRef(50).ValueStr = "ABC";
  s.SetWindow(std::make_unique<FakeWindow>(&reset, &refreshed, &all));
  s.CharacterSetCheckBoxChange(52, true);
  EXPECT_EQ(s.GetItemValueStr(50, ""), "ABCÄÖÜ");
  EXPECT_EQ(refreshed, (std::vector<int32_t>{50}));
  s.CharacterSetCheckBoxChange(52, false);
  EXPECT_EQ(s.GetItemValueStr(50, ""), "ABC");

  s.ItemRef(21).ValueStr = "changed";
  s.ItemRef(85).ValueStr = "9";
  // Entries that are not a number or lie outside the list are skipped, so only item 21 is reset
  // and item 85 keeps its "9".
  s.ItemRef(22).ValueStr = "a,21,999";
  s.ResetButtonClick(22);
  EXPECT_EQ(s.GetItemValueStr(21, ""), DefaultReadabilityRules());
  EXPECT_EQ(s.GetItemValueStr(85, ""), "9");
  EXPECT_EQ(reset, (std::vector<int32_t>{21}));

  FakeCombo length, panel;
  length.text = "2-5";
  panel.state = 0;
  // The last argument is the default; it differs from the current "2-5", so the reset shows.
  s.RegisterComboBox(&length, "creator", "length", "3-6");
  s.RegisterControl(&panel, rcCollapsiblePanel, "p", "open", 1, "");
  int resets = 0;
  s.OnResetSettings = [&](TSettingsObj&) { ++resets; };
  s.CodePage = 1252;
  s.ResetSettings();
  EXPECT_EQ(s.CodePage, 65001);
  // The full reset also reaches item 85, which the button left alone.
  EXPECT_EQ(s.GetItemValueStr(85, ""), "1");
  EXPECT_EQ(length.text, "3-6");
  EXPECT_EQ(panel.state, 1);
  EXPECT_EQ(all, 1);
  EXPECT_EQ(resets, 1);
}

// A language switch flips a registered raw panel for the language only when
// its record's first flag (WithIDs) is set; RegisterControl leaves it unset.
// The panel is flipped (FlipForLanguage), not asked to read right to left.
TEST_F(RegistryTest, RawPanelsAreMirroredOnlyWithTheirFirstFlag) {
  struct FakePanel : ISORegisteredControl {
    std::vector<int32_t> calls;
    // Logs -1, which is no language used here, so a call of the wrong method would show up in the
    // same list.
    void SetRightToLeft(bool) override { calls.push_back(-1); }
    void FlipForLanguage(int32_t ALanguage) override { calls.push_back(ALanguage); }
  };
  TSettingsObj s;
  FakePanel plain, flagged;
  s.RegisterControl(&plain, rcRawPanel, "", "", 0, "");
  const int32_t i = s.RegisterControl(&flagged, rcRawPanel, "", "", 0, "");
  EXPECT_FALSE(s.Controls()[static_cast<size_t>(i)].WithIDs);
  s.ControlRef(i).WithIDs = true;
  const SprLanguageId arabic = 13, german = 1;
  // Guards the premise: the switch must go to a right-to-left language and back.
  ASSERT_TRUE(SprLanguageIsRightToLeft(arabic));
  s.UpdateRegisteredControlsLanguage(arabic);
  s.UpdateRegisteredControlsLanguage(german);
  EXPECT_TRUE(plain.calls.empty());
  EXPECT_EQ(flagged.calls, (std::vector<int32_t>{arabic, german}));
}

TEST_F(RegistryTest, SaveOptionSetters) {
  TSettingsObj s;
  int changes = 0;
  s.OnSaveSettingsChange = [&] { ++changes; };
  s.SetSaveToAppDir(true);
  s.SetSaveToAppDir(true);
  EXPECT_EQ(changes, 1);
  s.IsInstalledInSystem = true;
  // When installed in the system, even a request for true turns the option off. That is a change
  // from true, so it is reported.
  s.SetSaveToAppDir(true);
  EXPECT_FALSE(s.GetSaveToAppDir());
  EXPECT_EQ(changes, 2);
  s.SetAutoSaveOnExit(true);
  s.SetSaveWindowSize(false);
  // Window size saving starts as true, so both calls are changes and add one each to the 2.
  EXPECT_EQ(changes, 4);
  int applied = 0;
  // The weights 1 and 10 show in one sum how often each state was applied: 11 means once on and
  // once off.
  s.OnApplyAlwaysOnTop = [&](bool v) { applied += v ? 1 : 10; };
  s.SetAlwaysOnTop(true);
  EXPECT_EQ(applied, 1);
  s.SetAlwaysOnTop(true);  // no change: nothing applied
  EXPECT_EQ(applied, 1);
  s.SetAlwaysOnTop(false);
  EXPECT_EQ(applied, 11);
}
