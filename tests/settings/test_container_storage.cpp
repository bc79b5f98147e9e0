// Storage of the settings container's records: save, load and reset of every
// kind through the INI document.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "QNKBasic.h"
#include "QNKDocINI.h"
#include "QNKSettingsContainerData.h"
#include "QNKTextFiles.h"

namespace {

// One record of every kind 0..41 spread over tabs of every type; returns
// the record ids by kind (the list children and radio buttons come extra).
struct Fixture {
  TSettingsContainerData D;
  std::vector<int32_t> ByKind;
  int32_t Group = -1, LabelTab = -1, CheckTab = -1, HeaderTab = -1, PlainTab = -1, Unsaved = -1;
  Fixture() {
    Group = D.AddTab("Group", "grp", scTabTypeHeader, false, 1);
    LabelTab = D.AddTab("Label tab", "lbl", scTabTypeLabel);
    CheckTab = D.AddTab("Checked", "chk", scTabTypeCheckBox, true);
    HeaderTab = D.AddTab("Header", "hdr", scTabTypeHeader);
    PlainTab = D.AddTab("Defaulted", "def");  // takes DefaultTabType
    Unsaved = D.AddTab("No section", "");
    const int32_t tabs[] = {LabelTab, CheckTab, HeaderTab, PlainTab};
    ByKind.assign(sckKindCount, -1);
    for (int32_t k = 0; k < sckKindCount; ++k) {
      if (k == sckRadioGroupButton) continue;  // added to the group below
      ByKind[k] = D.AddControl(tabs[k % 4], k, "k" + std::to_string(k), "Caption " + std::to_string(k),
                               "d" + std::to_string(k), k);
    }
    ByKind[sckRadioGroupButton] = D.AddRadioButton(ByKind[sckRadioGroup], "A", "a", 10);
    D.AddRadioButton(ByKind[sckRadioGroup], "B", "b", 20);
    D.SetDefault(ByKind[sckRadioGroup], "a", 10);
    for (int32_t list : {ByKind[sckListBox], ByKind[sckListBox2]})
      for (const char* key : {"x", "y", "z"}) D.AddListChild(list, std::string("Item ") + key, key);
    D.AddControl(Unsaved, sckEdit, "never", "Never stored", "n", 0);
  }
};

std::string Save(TSettingsContainerData& AData, bool ANoDefaults) {
  TDocINI ini;
  AData.SaveSettings(ini, ANoDefaults);
  return ini.SaveToString();
}

void Load(TSettingsContainerData& AData, const std::string& AText, bool ADefaultIfNoKey, bool AScale = false) {
  TDocINI ini;
  if (!AText.empty()) {
    ASSERT_TRUE(ini.LoadFromString(AText));
  }
  AData.LoadSettings(ini, ADefaultIfNoKey, AScale);
}

// Gives every stored record a value different from its default, the way a
// user's edits would.
void Edit(Fixture& F) {
  for (auto& c : F.D.Controls) {
    if (!c.Used || c.Key.empty()) continue;
    c.ValueStr = "v" + std::to_string(c.Kind) + " with = and ; and \"quotes\"";
    c.ValueInt = 1000 + c.Kind;
  }
  F.D.Controls[F.ByKind[sckMemo]].ValueStr = "line 1\nline 2\r\n\ttabbed \\ backslash";
  F.D.Controls[F.ByKind[sckEdit]].ValueStr = " 7 ";
  F.D.Controls[F.ByKind[sckRadioGroup]].ValueStr = "b";
  F.D.Controls[F.ByKind[sckAlignmentCombo]].ValueStr = "center";
  F.D.Controls[F.ByKind[sckSizeTypeCombo]].ValueStr = SizeTypeToStr(sizeTypeMB);
  F.D.Controls[F.ByKind[sckCodePageCombo]].ValueStr = CodePageKey(1252);
  F.D.Controls[F.ByKind[sckLineBreakCombo]].ValueStr = "lf";
  auto& lb = F.D.Controls[F.ByKind[sckListBox]];
  lb.IntValues = {lb.Children[2], lb.Children[0], lb.Children[1]};
  F.D.ActionLists[0].DefaultText = "type1\tparam\nsecond line";
  F.D.ActionLists[0].Height = 222;
  for (auto& t : F.D.Tabs) {
    t.Open = !t.Open;
    if (t.TabType != scTabTypeLabel) t.Active = !t.Active;
  }
}

}  // namespace

TEST(ContainerStorage, EveryKindRoundTripsAndSecondSaveIsByteExact) {
  Fixture a;
  Edit(a);
  const std::string first = Save(a.D, false);

  Fixture b;
  Load(b.D, first, true);
  for (size_t i = 0; i < a.D.Controls.size(); ++i) {
    const auto& ca = a.D.Controls[i];
    const auto& cb = b.D.Controls[i];
    SCOPED_TRACE("record " + std::to_string(i) + " kind " + std::to_string(ca.Kind));
    if (ca.Key.empty() || !ca.Used || a.D.Tabs[ca.TabIndex].Section.empty()) {
      EXPECT_EQ(cb.ValueStr, cb.DefaultStr);
      continue;
    }
    if (ca.Kind == sckListBox || ca.Kind == sckListBox2) {
      EXPECT_EQ(cb.IntValues, ca.IntValues);
    } else {
      EXPECT_EQ(cb.ValueStr, ca.ValueStr);
    }
    EXPECT_TRUE(cb.Changed);
  }
  for (size_t t = 0; t < a.D.Tabs.size(); ++t) {
    SCOPED_TRACE("tab " + std::to_string(t));
    if (a.D.Tabs[t].Section.empty()) continue;
    EXPECT_EQ(b.D.Tabs[t].Active, a.D.Tabs[t].Active);
    EXPECT_EQ(b.D.Tabs[t].Open, a.D.Tabs[t].Open);
  }
  EXPECT_EQ(b.D.ActionLists[0].DefaultText, a.D.ActionLists[0].DefaultText);
  EXPECT_EQ(b.D.ActionLists[0].PendingHeight, 222);
  // The integer each kind derives from its loaded text.
  const auto& C = b.D.Controls;
  EXPECT_EQ(C[b.ByKind[sckEdit]].ValueInt, 7);
  EXPECT_EQ(C[b.ByKind[sckRadioGroup]].ValueInt, 20);
  EXPECT_EQ(C[b.ByKind[sckAlignmentCombo]].ValueInt, 2);
  EXPECT_EQ(C[b.ByKind[sckSizeTypeCombo]].ValueInt, sizeTypeMB);
  EXPECT_EQ(C[b.ByKind[sckCodePageCombo]].ValueInt, 1252);
  EXPECT_EQ(C[b.ByKind[sckLineBreakCombo]].ValueInt, 10);
  EXPECT_EQ(C[b.ByKind[sckIDCombo]].ValueInt, 0);  // not a number: 0

  // What b holds now is saved again without a single byte of difference.
  b.D.ActionLists[0].Height = b.D.ActionLists[0].PendingHeight;
  EXPECT_EQ(Save(b.D, false), first);

  // A reset brings back exactly what a fresh container holds; the default
  // action list's text and its panel height belong to the list, not to a
  // record, and stay.
  b.D.ResetToDefaults();
  Fixture fresh;
  fresh.D.ActionLists[0] = b.D.ActionLists[0];
  EXPECT_EQ(Save(b.D, false), Save(fresh.D, false));
  for (const auto& c : b.D.Controls) EXPECT_FALSE(c.Changed);
}

// Python's own INI reader sees the sections and keys we wrote, with the
// values unchanged where no escaping is needed.
TEST(ContainerStorage, FileReadsBackWithPythonConfigParser) {
  Fixture a;
  Edit(a);
  const auto path = std::filesystem::temp_directory_path() / ("vx_container_" + std::to_string(getpid()) + ".ini");
  TDocINI ini;
  a.D.SaveSettings(ini, false);
  ASSERT_TRUE(ini.SaveToFile(path.string()));
  const std::string cmd =
      "/usr/bin/python3 -c \"import configparser,sys\n"
      "p=configparser.RawConfigParser(strict=False); p.optionxform=str; p.read(sys.argv[1], encoding='utf-8')\n"
      "for s in p.sections():\n"
      "  for k in p[s]: print(s+'.'+k+'='+p[s][k])\" " +
      path.string();
  FILE* f = popen(cmd.c_str(), "r");
  ASSERT_NE(f, nullptr);
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  ASSERT_EQ(pclose(f), 0) << "python3 failed";
  std::filesystem::remove(path);
  EXPECT_NE(out.find("lbl.open=1\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("lbl.active="), std::string::npos) << "a label tab has no active key";
  EXPECT_NE(out.find("chk.active=0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("def.k15=b\n"), std::string::npos) << out;
  EXPECT_NE(out.find("hdr.k38=z|x|y\n"), std::string::npos) << out;
  EXPECT_NE(out.find("lbl.k24=center\n"), std::string::npos) << out;
  EXPECT_NE(out.find("chk.k41=v41 with = and ; and \"quotes\"\n"), std::string::npos) << out;
  EXPECT_NE(out.find("chk.height=222\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("never"), std::string::npos) << "a tab without a section is never stored";
}

TEST(ContainerStorage, NoDefaultValuesWritesNothingAndLoadsBackTheDefaults) {
  Fixture a;
  for (auto& t : a.D.Tabs) {
    t.Active = t.TabType == scTabTypeLabel;
    t.Open = false;
  }
  a.D.ActionLists[0].Height = 140;
  EXPECT_EQ(Save(a.D, true), "");

  // A container with other values, loaded from that empty file, returns to
  // its defaults, with every tab inactive and closed except label tabs.
  Fixture b;
  Edit(b);
  Load(b.D, "", true);
  Fixture fresh;
  for (size_t i = 0; i < b.D.Controls.size(); ++i) {
    const auto& c = b.D.Controls[i];
    if (!c.Used || c.Key.empty() || b.D.Tabs[c.TabIndex].Section.empty()) continue;
    EXPECT_EQ(c.ValueStr, fresh.D.Controls[i].ValueStr) << i;
    if (c.Kind == sckListBox || c.Kind == sckListBox2) {
      EXPECT_EQ(c.IntValues, fresh.D.Controls[i].IntValues);
    }
  }
  for (const auto& t : b.D.Tabs) {
    if (t.Section.empty()) continue;
    EXPECT_EQ(t.Active, t.TabType == scTabTypeLabel) << t.Caption;
    EXPECT_FALSE(t.Open) << t.Caption;
  }
  EXPECT_EQ(b.D.ActionLists[0].PendingHeight, 140);
  EXPECT_EQ(b.D.ActionLists[0].DefaultText, "");

  // Without ALoadDefaultValueIfNoKey an empty file changes nothing but
  // label tabs, which are always active after a load.
  Fixture c;
  Edit(c);
  c.D.Tabs[c.LabelTab].Active = false;
  const std::string before = Save(c.D, false);
  Load(c.D, "", false);
  EXPECT_TRUE(c.D.Tabs[c.LabelTab].Active);
  EXPECT_EQ(Save(c.D, false), before);
}

TEST(ContainerStorage, LoadedTextGivesTheKindsInteger) {
  struct Case {
    int32_t Kind;
    std::string Text;
    int32_t Want;
  } cases[] = {
      {sckEdit, " 7 ", 7},          {sckEdit, "-12", -12},        {sckEdit, "abc", 0},
      {sckEdit, "99999999999", 0},  {sckAlignmentCombo, "Center", 0}, {sckAlignmentCombo, "center", 2},
      {sckAlignmentCombo, "right", 1}, {sckSizeTypeCombo, SizeTypeToStr(sizeTypeGB), sizeTypeGB},
      {sckSizeTypeCombo, "nonsense", 0}, {sckRadioGroup, "b", 20}, {sckRadioGroup, "zz", 5},
      {sckLineBreakCombo, "lf", 10},
      // The platform's integer syntax, as the settings object reads it: base
      // prefixes count (decimal digits alone gave 0, or a group's default).
      {sckEdit, "$10", 16},         {sckEdit, "0x10", 16},        {sckEdit, "%101", 5},
      {sckEdit, "&17", 15},         {sckEdit, " -$A ", -10},      {sckRadioGroup, "$14", 20},
      {sckRadioGroup, "&24", 20},   {sckEdit, "0x", 0},           {sckEdit, "1 2", 0},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(std::to_string(tc.Kind) + " '" + tc.Text + "'");
    TSettingsContainerData d;
    int32_t tab = d.AddTab("T", "s");
    int32_t id = d.AddControl(tab, tc.Kind, "key", "", "", 5);
    d.AddRadioButton(id, "A", "a", 10);
    d.AddRadioButton(id, "B", "b", 20);
    Load(d, "[s]\nkey=" + tc.Text + "\n", false);
    EXPECT_EQ(d.Controls[id].ValueInt, tc.Want);
    EXPECT_EQ(d.Controls[id].ValueStr, tc.Text);
  }
}

TEST(ContainerStorage, ListOrderAlwaysHoldsEveryItemOnce) {
  TSettingsContainerData d;
  int32_t tab = d.AddTab("T", "s");
  int32_t other = d.AddControl(tab, sckEdit, "e", "");
  int32_t list = d.AddControl(tab, sckListBox, "order", "");
  int32_t x = d.AddListChild(list, "X", "x"), y = d.AddListChild(list, "Y", "y"), z = d.AddListChild(list, "Z", "z");
  struct Case {
    std::string Text;
    TIntArray Want;
  } cases[] = {
      {"z|y|x", {z, y, x}},
      {"z|unknown|x", {z, x, y}},  // unknown key dropped, missing item appended
      {"y", {y, x, z}},
      {"y|y|y", {y, x, z}},  // repetitions count once
      {"", {x, y, z}},
      {std::to_string(other) + "|z", {z, x, y}},  // a number that is no item of the list
      {"|||", {x, y, z}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.Text);
    EXPECT_EQ(d.ParseListOrder(list, tc.Text), tc.Want);
  }
  d.Controls[list].IntValues = {z, x, y};
  EXPECT_EQ(d.JoinListKeys(list), "z|x|y");
  // A loaded value that is a whole number is the list's integer value; the
  // order stays. Any other text is an order.
  Load(d, "[s]\norder= 5 \n", false);
  EXPECT_EQ(d.Controls[list].ValueInt, 5);
  EXPECT_EQ(d.Controls[list].IntValues, (TIntArray{z, x, y}));
  Load(d, "[s]\norder=y|x\n", false);
  EXPECT_EQ(d.Controls[list].ValueInt, 5);
  EXPECT_EQ(d.Controls[list].IntValues, (TIntArray{y, x, z}));
  // The order is read from the trimmed text: a blank before the first key
  // used to drop that key to the end.
  Load(d, "[s]\norder= z|y|x \n", false);
  EXPECT_EQ(d.Controls[list].IntValues, (TIntArray{z, y, x}));
}

TEST(ContainerStorage, ActionListHeightIsScaledAndDefaultIsNotSaved) {
  TSettingsContainerData d;
  d.ScreenPixelsPerInch = 144;
  int32_t tab = d.AddTab("T", "s");
  d.AddControl(tab, sckActionList, "list", "", "default", 0);
  EXPECT_EQ(d.ActionLists[0].Height, 210);
  EXPECT_EQ(Save(d, true), "");
  Load(d, "[s]\nheight=300\n", false, true);
  EXPECT_EQ(d.ActionLists[0].PendingHeight, 200);
  Load(d, "[s]\nheight=301\n", false, false);
  EXPECT_EQ(d.ActionLists[0].PendingHeight, 301);
  // Halves round to even: 3 / 1.5 = 2 exactly, 375 / 1.5 = 250, 105 / 1.5 = 70.
  Load(d, "[s]\nheight=3\n", false, true);
  EXPECT_EQ(d.ActionLists[0].PendingHeight, 2);
  d.ScreenPixelsPerInch = 192;  // factor 2: 5 / 2 = 2.5 rounds to 2, 7 / 2 = 3.5 to 4
  Load(d, "[s]\nheight=5\n", false, true);
  EXPECT_EQ(d.ActionLists[0].PendingHeight, 2);
  Load(d, "[s]\nheight=7\n", false, true);
  EXPECT_EQ(d.ActionLists[0].PendingHeight, 4);
  // A modified list is saved before the document is written.
  int saved = -1;
  d.OnSaveActionList = [&](int32_t w) {
    saved = w;
    return true;
  };
  d.ActionLists[0].Modified = true;
  Save(d, true);
  EXPECT_EQ(saved, 0);
}

TEST(ContainerStorage, GroupCaptionsCountActiveCheckBoxTabs) {
  TSettingsContainerData d;
  int32_t g = d.AddTab("Group (9)", "", scTabTypeHeader, false, 1);
  int32_t a = d.AddTab("A", "", scTabTypeCheckBox);
  int32_t b = d.AddTab("B", "", scTabTypeCheckBox);
  d.AddTab("L", "", scTabTypeLabel);  // label tabs never count
  d.Tabs[a].Active = d.Tabs[b].Active = true;
  EXPECT_EQ(d.UpdateTabCaptions(true), std::vector<int32_t>{g});
  EXPECT_EQ(d.Tabs[g].Caption, "Group (2)");
  EXPECT_TRUE(d.UpdateTabCaptions(true).empty());
  EXPECT_EQ(d.TabActiveCount(), 2);
  d.Tabs[a].Active = d.Tabs[b].Active = false;
  d.UpdateTabCaptions(true);
  EXPECT_EQ(d.Tabs[g].Caption, "Group");
  d.Tabs[a].Active = true;
  d.UpdateTabCaptions(false);
  EXPECT_EQ(d.Tabs[g].Caption, "Group");
}

// The count is cut off with the whole character before "(", never a part of
// it: the caption stays valid UTF-8 whatever letter stands there.
TEST(ContainerStorage, GroupCaptionCountCutsWholeCharacters) {
  const struct {
    const char* Caption;
    const char* Expected;
  } cases[] = {
      {"\xE9\x80\x89 (9)", "\xE9\x80\x89 (1)"},                 // 选 and the count this function added
      {"Gruppe \xE9\x80\x89(9)", "Gruppe  (1)"},                     // 选 right before "("
      {"\xF0\x9F\x98\x80(9)", " (1)"},                               // 😀
      {"a\xC3\xA4(9)", "a (1)"},                                       // ä
      {"Summe \xE2\x82\xAC(9)", "Summe  (1)"},                        // €
      {"a\xC2\xA0(9)", "a (1)"},                                       // a no-break space
  };
  for (const auto& c : cases) {
    TSettingsContainerData d;
    const int32_t g = d.AddTab(c.Caption, "", scTabTypeHeader, false, 1);
    const int32_t a = d.AddTab("A", "", scTabTypeCheckBox);
    d.Tabs[a].Active = true;
    d.UpdateTabCaptions(true);
    EXPECT_EQ(d.Tabs[g].Caption, c.Expected) << c.Caption;
  }
}
