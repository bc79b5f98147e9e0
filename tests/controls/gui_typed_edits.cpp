// The ID combo box with edit and its line-break and CSV forms, the file-format
// combo box, the edits (with button, digits only, time shift, date-time) and
// the save-settings panel with its language layer.
#include <cmath>
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../app/vx_waits.h"
#include "../platform/VxGuiTestMain.h"
#include "AdvancedComboBox.h"
#include "AdvancedEdit.h"
#include "AdvancedLineBreakComboBox.h"
#include "CSVParamComboBox.h"
#include "DateTimeEdit.h"
#include "DropDownCount.h"
#include "EditWithButton.h"
#include "FileFormatComboBox.h"
#include "IDComboBox.h"
#include "IDComboBoxWithEdit.h"
#include "NumberComboBox.h"
#include "QNKBasic.h"
#include "QNKDocINI.h"
#include "QNKTextFiles.h"
#include "SaveSettingsContainerSpr.h"
#include "SprResGlobal.h"
#include "TimeShiftEdit.h"
#include "VxLayout.h"

namespace {

struct Host {
  wxFrame* Frame;
  wxPanel* Panel;
  explicit Host(bool AShow = false) {
    Frame = new wxFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(520, 520));
    Panel = new wxPanel(Frame);
    if (AShow) {
      Frame->Show();
      Frame->Raise();
      EXPECT_TRUE(VxWaitFor([this] { return VxXShown(Frame); })) << "the host window was not shown";
    }
  }
  ~Host() { Frame->Destroy(); }
};

std::string Line(wxComboBox* c, int i) { return WxToStr(c->GetString(static_cast<unsigned>(i))); }
std::string Line(TSwitchableComboBox* c, int i) { return Line(c->Box(), i); }

}  // namespace

// ---- ID combo box with edit ---------------------------------------------------------

TEST(IDComboBoxWithEdit, CustomRowsTakeTypedText) {
  Host h;
  auto* c = new TIDComboBoxWithEdit(nullptr, h.Panel);
  EXPECT_EQ(c->Count(), 0);
  EXPECT_EQ(c->SelectedIntId(), -1);
  EXPECT_TRUE(IsNotGiven(c->SelectedStrId()));
  EXPECT_FALSE(c->Edit()->IsShown());
  EXPECT_EQ(c->ControlSpacing(), 5);
  EXPECT_EQ(c->GetSize().x, 100);
  const int listOnly = c->GetSize().y;

  c->AddItem("Comma", "comma", 11, false);
  c->AddItem("Custom String:", "customstr-", 30, true);
  int changes = 0;
  c->OnChange = [&](TComponent*) { ++changes; };

  // A string id in other letter case finds the custom row; the rest goes into the edit.
  c->SetSelectedStrId("CustomStr-abc");
  EXPECT_EQ(c->List()->GetSelection(), 1);
  EXPECT_EQ(c->SelectedStrId(), "CustomStr-abc");
  EXPECT_EQ(c->SelectedIntId(), 30);
  EXPECT_TRUE(c->Edit()->IsShown());
  EXPECT_EQ(c->Edit()->Text(), "abc");
  EXPECT_EQ(changes, 0);
  EXPECT_GT(c->GetSize().y, listOnly);  // the height follows the shown edit

  // Each change of the edit's text updates the id and fires OnChange.
  c->Edit()->SetText("x");
  EXPECT_EQ(c->SelectedStrId(), "customstr-x");
  EXPECT_EQ(changes, 1);
  c->Edit()->SetText("x;");
  EXPECT_EQ(c->SelectedStrId(), "customstr-x;");
  EXPECT_EQ(changes, 2);

  // A plain row hides the edit; the custom row brings back its text.
  c->ChooseRow(0);
  EXPECT_FALSE(c->Edit()->IsShown());
  EXPECT_EQ(c->SelectedStrId(), "comma");
  EXPECT_EQ(c->GetSize().y, listOnly);
  c->ChooseRow(1);
  EXPECT_EQ(c->SelectedStrId(), "customstr-x;");
  EXPECT_EQ(c->Edit()->Text(), "x;");
  EXPECT_EQ(changes, 4);

  // By integer id: the bare key, the edit left as it was.
  c->ChooseRow(0);
  c->SetSelectedIntId(30);
  EXPECT_EQ(c->SelectedStrId(), "customstr-");
  EXPECT_FALSE(c->Edit()->IsShown());
  // Exact ids only when asked for.
  c->CaseSensitiveStrIds = true;
  c->SetSelectedStrId("COMMA");
  EXPECT_EQ(c->SelectedIntId(), 30);
  c->SetSelectedStrId("comma");
  EXPECT_EQ(c->SelectedIntId(), 11);

  c->AddItem("\xC3\x89lan", "e", 1, false);
  c->AddItem("apple", "a", 2, false);
  c->SetSorted(true);
  EXPECT_EQ(Line(c->List(), 0), "apple");
  EXPECT_EQ(Line(c->List(), 1), "Comma");
  EXPECT_EQ(c->Item(3)->StrId, "e");
  EXPECT_EQ(c->List()->GetSelection(), 1);  // still on "comma"
}

// A custom row matches an id that begins with its key; an empty key is found
// at no position, so such a row takes no id at all.
TEST(IDComboBoxWithEdit, ACustomRowWithAnEmptyKeyMatchesNoId) {
  Host h;
  auto* c = new TIDComboBoxWithEdit(nullptr, h.Panel);
  c->AddItem("Anything:", "", 1, true);
  c->AddItem("Tab", "tab", 9, false);
  c->AddItem("Custom:", "c-", 30, true);
  const struct {
    const char* Id;
    int Row;
  } cases[] = {{"tab", 1}, {"c-x", 2}, {"x", -1}, {"", -1}};
  for (const auto& k : cases) EXPECT_EQ(c->IndexOfStrId(k.Id), k.Row) << k.Id;
  c->SetSelectedStrId("tab");
  EXPECT_EQ(c->SelectedIntId(), 9);
  EXPECT_EQ(c->List()->GetSelection(), 1);
  EXPECT_FALSE(c->Edit()->IsShown());
}

TEST(AdvancedLineBreakComboBox, RowsFollowTheFlagsAndParse) {
  Host h;
  auto* c = new TAdvancedLineBreakComboBox(nullptr, h.Panel);
  EXPECT_EQ(c->Count(), 15);
  EXPECT_EQ(c->SelectedStrId(), "lf");
  EXPECT_EQ(c->SelectedIntId(), 10);
  EXPECT_EQ(c->DropDownCount(), 15);
  EXPECT_EQ(AppliedDropDownCount(c->List()), 15);

  c->SetShowItemsExtended(false);
  c->SetShowItemCustomStr(true);
  c->SetShowItemFixedLineLength(true);
  c->SetShowItemAutoDetect(true);
  ASSERT_EQ(c->Count(), 6);
  EXPECT_EQ(c->Item(0)->StrId, "auto");
  EXPECT_EQ(Line(c->List(), 4), "Custom String:");
  EXPECT_TRUE(c->Item(5)->IsCustom);
  EXPECT_EQ(c->SelectedStrId(), "lf");  // showing other rows keeps the chosen line

  // The chosen id is a parameter string the text library reads back.
  c->SetSelectedStrId("fixedlength-");
  c->Edit()->SetText("72");
  int type = 0, len = 0;
  std::string custom;
  ASSERT_TRUE(ParseLineBreakParamStr(c->SelectedStrId(), type, custom, len));
  EXPECT_EQ(type, 130);
  EXPECT_EQ(len, 72);

  // Localised captions; an empty one falls back to the list's.
  c->CaptionFunction = [](int AType, bool) { return AType == 10 ? std::string() : "#" + std::to_string(AType); };
  c->ChooseRow(2);
  const std::string chosen = c->SelectedStrId();
  c->UpdateItems();
  EXPECT_EQ(Line(c->List(), 1), "LF - Unix, Linux, macOS, Mac OS X, Android, AmigaOS, BSD (U+000A)");
  EXPECT_EQ(Line(c->List(), 2), "#1310");
  EXPECT_EQ(Line(c->List(), 4), "#110:");
  EXPECT_EQ(c->List()->GetSelection(), 2);
  EXPECT_EQ(c->SelectedStrId(), chosen);
}

TEST(CSVParamComboBox, SeparatorsShowTheirCharacter) {
  Host h;
  auto* c = new TCSVParamComboBox(nullptr, h.Panel);
  EXPECT_EQ(c->SelectedStrId(), "comma");
  EXPECT_EQ(c->SelectedIntId(), 11);
  std::vector<std::string> lines;
  for (int i = 0; i < c->Count(); ++i) lines.push_back(Line(c->List(), i));
  EXPECT_EQ(lines, (std::vector<std::string>{"Comma ,", "Semicolon ;", "Pipe |", "Hyphen -", "Space", "Tab"}));

  c->SetShowItemsQuotes(true);
  c->SetShowItemCustomStr(true);
  EXPECT_EQ(Line(c->List(), 6), "Double Quote \"");
  EXPECT_EQ(Line(c->List(), 8), "Custom String:");
  c->ChooseRow(8);
  EXPECT_TRUE(c->Edit()->IsShown());
  c->Edit()->SetText(";");
  EXPECT_EQ(c->SelectedStrId(), "customstr-;");
  int type = 0, n = 0;
  std::string custom;
  ASSERT_TRUE(ParseCSVParamStr(c->SelectedStrId(), type, custom, n));
  EXPECT_EQ(type, 30);
  EXPECT_EQ(custom, ";");
}

// The CSV combo box as a user works it: a click opens its list, the keys
// move to the custom row and choose it, the edit that appears takes the
// typed separator.
TEST(CSVParamComboBox, CustomRowChosenByKeysAndTypedInto) {
  Host h(true);
  auto* c = new TCSVParamComboBox(nullptr, h.Panel);
  c->SetSize(10, 10, 260, -1);
  c->SetShowItemCustomStr(true);
  c->SetSelectedStrId("comma");
  ASSERT_EQ(Line(c->List(), 6), "Custom String:");
  int changes = 0;
  c->OnChange = [&](TComponent*) { ++changes; };
  ASSERT_TRUE(VxWaitClickable(c->List()));
  const wxSize size = c->List()->GetClientSize();
  ASSERT_TRUE(VxClickAt(c->List(), wxPoint(size.x - 8, size.y / 2)));  // the arrow
  ASSERT_TRUE(VxWaitFor([&] { return DropDownListHeight(c->List()) > 0 && DropDownRowHeight(c->List()) > 0; }, 30000))
      << "the list did not pop up";
  for (int i = 0; i < 6; ++i) VxPressKey(WXK_DOWN);
  VxPressKey(WXK_RETURN);
  ASSERT_TRUE(VxWaitFor([&] { return DropDownListHeight(c->List()) == 0; }, 30000)) << "the list did not close";
  VxWaitFor([&] { return c->List()->GetSelection() == 6 && c->Edit()->IsShown(); });
  EXPECT_EQ(c->List()->GetSelection(), 6);
  ASSERT_TRUE(c->Edit()->IsShown());
  EXPECT_GE(changes, 1);
  ASSERT_TRUE(VxTypeInto(c->Edit(), ";"));
  EXPECT_EQ(c->SelectedStrId(), "customstr-;");
  int type = 0, n = 0;
  std::string custom;
  ASSERT_TRUE(ParseCSVParamStr(c->SelectedStrId(), type, custom, n));
  EXPECT_EQ(custom, ";");
}

// ---- file-format combo box ---------------------------------------------------------------

TEST(FileFormatComboBox, ProfilesExtensionsAndLanguages) {
  Host h;
  auto* c = new TFileFormatComboBox(nullptr, h.Panel);
  EXPECT_EQ(c->GetCount(), 0u);
  EXPECT_EQ(c->Profile(), ffpCustom);
  EXPECT_EQ(c->Extension(), "");

  c->SetProfile(ffpImgAllNew);
  EXPECT_EQ(c->GetCount(), 29u);
  EXPECT_EQ(c->Extension(), "JPG");
  EXPECT_FALSE(c->AllowEditing());
  EXPECT_EQ(AppliedDropDownCount(c->Box()), 25);
  c->SetExtension("jpeg");
  EXPECT_EQ(c->GetSelection(), 13);
  c->SetExtension("TIF");
  EXPECT_EQ(WxToStr(c->GetValue()), "TIF - Tagged Image File Format");
  c->SetExtension("md");  // no row, list only: unchanged
  EXPECT_EQ(c->Extension(), "TIF");

  c->SetProfileAsInt(6);
  EXPECT_TRUE(c->AllowEditing());
  c->SetExtension("md");
  EXPECT_EQ(c->Extension(), "md");
  c->SetProfileAsInt(7);
  c->SetProfileAsInt(-1);
  EXPECT_EQ(c->Profile(), ffpTextDefNew);

  c->SetProfile(ffpImgDefNew);
  c->SetLanguage(1);
  EXPECT_EQ(WxToStr(c->GetValue()), "JPG - JPEG-Bild");
  c->SetLanguage(4);
  EXPECT_EQ(Line(c, 0), "JPG - Imagen JPEG");
  c->SetLanguage(6);
  EXPECT_EQ(Line(c, 0), "JPG - Image JPEG");
  c->SetLanguage(0);
  EXPECT_EQ(Line(c, 0), "JPG - JPEG-Image");
}

TEST(AdvancedComboBox, DropDownCountReachesTheList) {
  Host h(true);
  auto* c = new TAdvancedComboBox(nullptr, h.Panel);
  EXPECT_EQ(c->DropDownCount(), 8);
  EXPECT_TRUE(c->SetProperty("DropDownCount", "12"));
  EXPECT_EQ(AppliedDropDownCount(c), 12);

  // The popped-up list of the ID combo box shows its count of rows and scrolls.
  auto* id = new TIDComboBox(nullptr, h.Panel);
  id->SetSize(10, 10, 200, -1);
  for (int i = 0; i < 40; ++i) id->AddItem("Row " + std::to_string(i), "r" + std::to_string(i), i);
  id->SetSelectedIntId(0);
  id->SetDropDownCount(5);
  ASSERT_TRUE(VxWaitClickable(id));
  const size_t windowsBefore = VxXStackingOrder().size();
  // Opened as a user opens it (a list opened by a call, outside any input,
  // made the toolkit warn "no trigger event for menu popup").
  id->SetFocus();
  ASSERT_TRUE(VxWaitFor([&] { return wxWindow::FindFocus() == id->Box(); }, 30000));
  ASSERT_TRUE(VxPressKey(WXK_DOWN, wxMOD_ALT, id->Box()));
  ASSERT_TRUE(VxWaitFor([&] { return DropDownListHeight(id->Box()) > 0; }, 30000)) << "the list did not pop up";
  // The list pops up at its full height and is cut to its rows as soon as
  // it is shown; the toolkit learns the new height a moment later.
  VxWaitFor([&] {
    const int r = DropDownRowHeight(id->Box()), height = DropDownListHeight(id->Box());
    return r > 0 && height >= 5 * r && height < 7 * r;
  });
  const int row = DropDownRowHeight(id->Box());
  ASSERT_GT(row, 0);
  const int shortList = DropDownListHeight(id->Box());
  EXPECT_GE(shortList, 5 * row);
  EXPECT_LT(shortList, 7 * row);
  // For looking at: the short list under its box.
  EXPECT_EQ(std::system(("import -window root " + std::string(VX_BINARY_DIR) + "/gui_dropdown.png").c_str()), 0)
      << "ImageMagick's import could not capture the screen";
  id->Dismiss();
  VxWaitFor([&] { return DropDownListHeight(id->Box()) == 0; }, 30000);
  // (Popped up again before the X server has taken the list off the screen,
  // the list keeps the height it had.)
  EXPECT_TRUE(VxWaitFor([&] { return VxXStackingOrder().size() <= windowsBefore; })) << "the list stayed";

  // A count above the number of rows leaves the list at its natural height.
  id->SetDropDownCount(100);
  VxRunPendingEvents();
  ASSERT_TRUE(VxPressKey(WXK_DOWN, wxMOD_ALT, id->Box()));
  EXPECT_TRUE(VxWaitFor([&] { return DropDownListHeight(id->Box()) > 10 * row; }, 30000))
      << "list height " << DropDownListHeight(id->Box());
  id->Dismiss();
  VxWaitFor([&] { return DropDownListHeight(id->Box()) == 0; }, 30000);
}

// The number combo box of 200,000 steps, too many to list, as a user works
// it: its list pops up at a click on its arrow, shows 15 rows and scrolls,
// and a row chosen by keys near the end of the window of rows moves the
// window so that the values beyond it can be reached.
TEST(NumberComboBox, ChosenByClickAndKeysInAWideRange) {
  Host h(true);
  auto* c = new TNumberComboBox(nullptr, h.Panel);
  c->SetSize(10, 10, 160, -1);
  c->SetValueMax(199999);
  ASSERT_GT(c->StepCount(), TNumberComboBox::kListAllUpTo);
  c->SetValue(199999);
  EXPECT_EQ(WxToStr(c->GetValue()), "199999");
  c->SetValue(950);
  ASSERT_EQ(c->FirstRowStep(), 950 - TNumberComboBox::kWindowRows / 2);
  c->SetValue(1390);  // in the same window, near its end
  ASSERT_EQ(c->FirstRowStep(), 950 - TNumberComboBox::kWindowRows / 2);
  int changes = 0;
  c->OnChange = [&](TComponent*) { ++changes; };
  ASSERT_TRUE(VxWaitClickable(c));
  const wxSize size = c->GetClientSize();
  ASSERT_TRUE(VxClickAt(c, wxPoint(size.x - 8, size.y / 2)));  // the arrow
  ASSERT_TRUE(VxWaitFor([&] { return DropDownListHeight(c->Box()) > 0; }, 30000)) << "the list did not pop up";
  VxWaitFor([&] { return DropDownRowHeight(c->Box()) > 0 && DropDownListHeight(c->Box()) >= 15 * DropDownRowHeight(c->Box()); });
  const int row = DropDownRowHeight(c->Box());
  ASSERT_GT(row, 0);
  EXPECT_GE(DropDownListHeight(c->Box()), 15 * row);
  EXPECT_LT(DropDownListHeight(c->Box()), 17 * row);
  VxPressKey(WXK_DOWN);
  VxPressKey(WXK_RETURN);
  ASSERT_TRUE(VxWaitFor([&] { return DropDownListHeight(c->Box()) == 0; }, 30000)) << "the list did not close";
  VxWaitFor([&] { return c->Value() == 1391 && changes == 1; });
  EXPECT_EQ(c->Value(), 1391);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(WxToStr(c->GetValue()), "1391");
  // The window of rows moved: 1391 is in its middle now.
  EXPECT_EQ(c->FirstRowStep(), 1391 - TNumberComboBox::kWindowRows / 2);
  ASSERT_NE(c->GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(Line(c, c->GetSelection()), "1391");
}

// One row per step for every range the list can show; a new maximum or
// minimum keeps the value shown and inside the range.
TEST(NumberComboBox, NewRangeKeepsTheValueShown) {
  Host h(true);
  auto* c = new TNumberComboBox(nullptr, h.Panel);
  c->SetSize(10, 10, 160, -1);
  c->SetValueMax(TNumberComboBox::kListAllUpTo - 1);  // one row each
  EXPECT_EQ(static_cast<int64_t>(c->GetCount()), TNumberComboBox::kListAllUpTo);
  EXPECT_EQ(Line(c, 999), "999");
  c->SetValueMax(5000);  // a scrolled list of every step
  EXPECT_EQ(static_cast<int>(c->GetCount()), 5001);
  EXPECT_EQ(c->FirstRowStep(), 0);
  int changes = 0;
  c->OnChange = [&](TComponent*) { ++changes; };

  c->SetValueMax(10);
  c->SetValue(5);
  c->SetValueMax(99999);
  EXPECT_EQ(c->Value(), 5);
  EXPECT_EQ(WxToStr(c->GetValue()), "5");
  ASSERT_NE(c->GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(Line(c, c->GetSelection()), "5");
  // The program's writes before fired nothing; the user's choice does.
  EXPECT_EQ(changes, 0);
  c->SetSelection(6);
  c->Change();
  EXPECT_EQ(c->Value(), 6);
  EXPECT_EQ(changes, 1);

  // A minimum above the value takes the value along; a maximum below it too.
  c->SetValueMin(10);
  EXPECT_EQ(c->Value(), 10);
  EXPECT_EQ(WxToStr(c->GetValue()), "10");
  c->SetValue(500);
  c->SetValueMax(300);
  EXPECT_EQ(c->Value(), 300);
  EXPECT_EQ(WxToStr(c->GetValue()), "300");
  // A new interval: a fixed list shows the step at or below the value.
  c->SetValue(17);
  c->SetValueInterval(5);
  EXPECT_EQ(c->Value(), 15);
  EXPECT_EQ(WxToStr(c->GetValue()), "15");
  // Writing the value it shows again is no change, and it stays shown.
  c->SetValue(15);
  EXPECT_EQ(WxToStr(c->GetValue()), "15");
  EXPECT_EQ(changes, 1);  // the program's writes fire nothing
}

// An editable number box shows the number it holds. Typed numbers are taken
// beyond the box's range (0 to 100 here), but one beyond what the value can
// hold is refused key by key: the text goes back to what it was, the caret
// where it stood (99999999999 was shown while the value held 999999999). A
// text that is no number ("abc", an empty text, "-") keeps the last value
// while it stands; leaving the box shows the value held again, as does a
// number typed in another form ("05"), and reports no change.
TEST(NumberComboBox, TypedTextShowsTheNumberItHolds) {
  Host h(true);
  auto* c = new TNumberComboBox(nullptr, h.Panel);
  c->SetSize(10, 10, 200, -1);
  c->SetValueMax(100);
  c->SetAllowEditing(true);
  auto* other = new TEdit(nullptr, h.Panel);
  other->SetSize(10, 80, 200, -1);
  ASSERT_TRUE(VxWaitClickable(c->Box()));
  int changes = 0;
  c->OnChange = [&](TComponent*) { ++changes; };
  struct TCase {
    const char* Typed;  // over the whole text
    const char* Shown;  // then
    int32_t Held;
    const char* ShownAfterLeaving;
  };
  const TCase cases[] = {
      {"99999999999", "999999999", 999999999, "999999999"},
      {"-99999999999", "-999999999", -999999999, "-999999999"},
      {"2147483647", "2147483647", 2147483647, "2147483647"},
      {"2147483648", "214748364", 214748364, "214748364"},
      {"-2147483649", "-214748364", -214748364, "-214748364"},
      {"42", "42", 42, "42"},
      {"abc", "abc", 7, "7"},
      {"-", "-", 7, "7"},
      {"", "", 7, "7"},
      {"05", "05", 5, "5"},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(std::string("typed \"") + k.Typed + "\"");
    c->SetValue(7);
    ASSERT_EQ(WxToStr(c->GetValue()), "7");
    ASSERT_TRUE(VxReplaceTextIn(c->Box(), k.Typed));
    EXPECT_EQ(WxToStr(c->GetValue()), k.Shown);
    EXPECT_EQ(c->Value(), k.Held);
    changes = 0;
    ASSERT_TRUE(VxPressKey(WXK_TAB, wxMOD_NONE, c->Box()));
    ASSERT_TRUE(VxWaitFor([c] { return !c->Box()->HasFocus(); })) << "Tab did not leave the box";
    EXPECT_EQ(WxToStr(c->GetValue()), k.ShownAfterLeaving);
    EXPECT_EQ(c->Value(), k.Held);
    EXPECT_EQ(c->ValueAsString(), k.ShownAfterLeaving);
    EXPECT_EQ(changes, 0) << "leaving the box reported a change";
  }
  // A digit typed inside a number that it would take beyond the value's
  // range: refused, the caret stays where it was.
  ASSERT_TRUE(VxReplaceTextIn(c->Box(), "999999999"));
  c->Box()->SetInsertionPoint(1);
  changes = 0;
  ASSERT_TRUE(VxTypeText("9"));
  EXPECT_EQ(WxToStr(c->GetValue()), "999999999");
  EXPECT_EQ(c->Box()->GetInsertionPoint(), 1);
  EXPECT_EQ(c->Value(), 999999999);
  EXPECT_EQ(changes, 0);
  // A number within the range, typed and left, shows its row.
  ASSERT_TRUE(VxReplaceTextIn(c->Box(), "0042"));
  EXPECT_EQ(c->Value(), 42);
  ASSERT_TRUE(VxFocus(other));
  EXPECT_EQ(WxToStr(c->GetValue()), "42");
  EXPECT_EQ(c->GetSelection(), 42);
}

// ---- edits ----------------------------------------------------------------------------------

TEST(EditWithButton, ValueTypingAndButtonSide) {
  Host h(true);
  auto* c = new TEditWithButton(nullptr, h.Panel);
  c->SetSize(200, c->GetSize().y);
  EXPECT_EQ(c->Value(), "");
  int changes = 0, clicks = 0;
  c->OnChange = [&](TComponent*) { ++changes; };
  c->Button()->Click();  // nothing bound: nothing happens
  c->SetValue("abc");
  c->SetValue("abc");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(WxToStr(c->Edit()->GetToolTipText()), "abc");
  c->OnButtonClick = [&](TComponent*) { ++clicks; };
  c->Button()->Click();
  EXPECT_EQ(clicks, 1);

  // The button sits at the end of the reading direction.
  EXPECT_GT(c->Button()->GetPosition().x, c->Edit()->GetPosition().x);
  c->SetRightToLeft(true);
  EXPECT_EQ(c->Button()->GetPosition().x, 0);
  EXPECT_EQ(c->Edit()->GetPosition().x, c->Button()->GetSize().x + 3);
  c->SetBiDiModeReverseFlip(true);
  EXPECT_GT(c->Button()->GetPosition().x, c->Edit()->GetPosition().x);
  c->SetRightToLeft(false);

  // Real typing: every key press updates Value and the hint.
  c->SetValue("");
  changes = 0;
  ASSERT_TRUE(VxTypeInto(c->Edit(), "xy"));
  EXPECT_EQ(c->Value(), "xy");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(WxToStr(c->Edit()->GetToolTipText()), "xy");
  EXPECT_TRUE(c->Focused());
}

TEST(AdvancedEdit, OnlyDigitsFiltersTypedKeysOnly) {
  Host h(true);
  auto* e = new TAdvancedEdit(nullptr, h.Panel);
  e->SetSize(150, -1);
  e->SetText("ab");
  e->SetAllowedCharacters(acOnlyDigits);
  EXPECT_EQ(e->Text(), "ab");  // text already there stays
  EXPECT_EQ(e->KeyPress(U'x'), 0u);
  EXPECT_EQ(e->KeyPress(8), 8u);
  EXPECT_EQ(e->KeyPress(127), 127u);
  e->SetText("");
  ASSERT_TRUE(VxTypeInto(e, "1a2"));
  EXPECT_EQ(e->Text(), "12");
  ASSERT_TRUE(VxPressKey(WXK_BACK, wxMOD_NONE, e));
  EXPECT_EQ(e->Text(), "1");
}

// Characters typed with Shift or AltGr are typed characters too: the filter
// refuses them, while Ctrl shortcuts keep working.
TEST(AdvancedEdit, OnlyDigitsRefusesShiftAndAltGrCharacters) {
  Host h(true);
  auto* e = new TAdvancedEdit(nullptr, h.Panel);
  e->SetSize(150, -1);
  e->SetAllowedCharacters(acOnlyDigits);
  std::vector<char32_t> seen;
  e->OnKeyPress = [&](TComponent*, char32_t& AKey) { seen.push_back(AKey); };
  ASSERT_TRUE(VxTypeInto(e, "12"));
  ASSERT_TRUE(VxPressKey('a', wxMOD_SHIFT, e));  // "A"
  ASSERT_TRUE(VxPressKey('3', wxMOD_SHIFT, e));  // "#"
  ASSERT_TRUE(VxTypeText("@%"));                  // Shift+2, Shift+5
  EXPECT_EQ(e->Text(), "12");
  EXPECT_EQ(seen, (std::vector<char32_t>{U'1', U'2', 0, 0, 0, 0}));
  // AltGr: a German layout types "@" with AltGr+Q and a "2" without it.
  // The server tells the program of a new key map before it delivers the
  // keys sent after it, so the keys are read with the map they were sent by.
  ASSERT_EQ(std::system("setxkbmap -layout de"), 0);
  VxRunPendingEvents();
  const unsigned long releases = VxInputReleasesSeen();
  ASSERT_EQ(std::system("xdotool key ISO_Level3_Shift+q 2 ISO_Level3_Shift+7"), 0);
  // Five keys go up: AltGr and Q, 2, AltGr and 7.
  EXPECT_TRUE(VxWaitFor([&] { return VxInputReleasesSeen() >= releases + 5; })) << "the keys did not arrive";
  VxRunPendingEvents();
  const std::string afterAltGr = e->Text();
  ASSERT_EQ(std::system("setxkbmap -layout us"), 0);
  VxRunPendingEvents();
  EXPECT_EQ(afterAltGr, "122");
  // Ctrl shortcuts are no typed characters: select all and type over it.
  ASSERT_TRUE(VxReplaceTextIn(e, "7"));
  EXPECT_EQ(e->Text(), "7");
  // With every character allowed, Shift types as usual.
  e->SetAllowedCharacters(acAllowAll);
  ASSERT_TRUE(VxPressKey('a', wxMOD_SHIFT, e));
  EXPECT_EQ(e->Text(), "7A");
}

// A handler of OnKeyPress that replaces the key decides what is typed: the
// replacement goes in where the caret is (over a selection), 0 types
// nothing, and backspace works as the key does.
TEST(AdvancedEdit, AReplacedKeyIsTyped) {
  Host h(true);
  auto* e = new TAdvancedEdit(nullptr, h.Panel);
  e->SetSize(200, -1);
  int changes = 0;
  e->OnChange = [&](TComponent*) { ++changes; };
  e->OnKeyPress = [](TComponent*, char32_t& AKey) {
    if (AKey >= U'a' && AKey <= U'z') AKey = AKey - U'a' + U'A';  // upper case
    if (AKey == U'-') AKey = U'\u2013';                            // en dash
    if (AKey == U'#') AKey = 0;                                    // refused
    if (AKey == U'<') AKey = 8;                                    // backspace
  };
  ASSERT_TRUE(VxTypeInto(e, "ab-c#d"));
  EXPECT_EQ(e->Text(), "AB\u2013CD");
  EXPECT_EQ(changes, 5);
  ASSERT_TRUE(VxTypeText("<<"));
  EXPECT_EQ(e->Text(), "AB\u2013");
  // In the middle of the text, and over a selection.
  ASSERT_TRUE(VxPressKey(WXK_HOME, wxMOD_NONE, e));
  ASSERT_TRUE(VxTypeText("x"));
  EXPECT_EQ(e->Text(), "XAB\u2013");
  ASSERT_TRUE(VxReplaceTextIn(e, "q"));
  EXPECT_EQ(e->Text(), "Q");

  // With digits only the handler sees 0 for a refused key, and a key it
  // puts back is typed.
  e->SetNumbersOnly(true);
  std::vector<char32_t> seen;
  e->OnKeyPress = [&](TComponent*, char32_t& AKey) {
    seen.push_back(AKey);
    if (AKey == 0) AKey = U'0';
  };
  ASSERT_TRUE(VxTypeText("1z"));
  EXPECT_EQ(seen, (std::vector<char32_t>{U'1', 0}));
  EXPECT_EQ(e->Text(), "Q10");
}

// Backspace, Return and Escape reach OnKeyPress as the characters 8, 13 and
// 27. Left as they are they act as the keys do; replaced, the replacement
// acts (0 nothing, a character is typed, 8 deletes before the caret). With
// digits only the filter refuses Return and Escape (the handler sees 0) and
// lets backspace through.
TEST(AdvancedEdit, BackspaceReturnAndEscapeReachOnKeyPress) {
  Host h(true);
  auto* e = new TAdvancedEdit(nullptr, h.Panel);
  e->SetSize(200, -1);
  std::vector<char32_t> seen;
  e->OnKeyPress = [&](TComponent*, char32_t& AKey) { seen.push_back(AKey); };
  ASSERT_TRUE(VxTypeInto(e, "abc"));
  for (const int key : {WXK_BACK, WXK_RETURN, WXK_ESCAPE}) ASSERT_TRUE(VxPressKey(key, wxMOD_NONE, e));
  EXPECT_EQ(seen, (std::vector<char32_t>{U'a', U'b', U'c', 8, 13, 27}));
  EXPECT_EQ(e->Text(), "ab");

  e->OnKeyPress = [&](TComponent*, char32_t& AKey) {
    seen.push_back(AKey);
    if (AKey == 8) AKey = 0;          // backspace refused
    else if (AKey == 13) AKey = U'!';  // Return types "!"
    else if (AKey == 27) AKey = 8;     // Escape deletes before the caret
  };
  seen.clear();
  ASSERT_TRUE(VxPressKey(WXK_BACK, wxMOD_NONE, e));
  EXPECT_EQ(e->Text(), "ab");
  ASSERT_TRUE(VxPressKey(WXK_RETURN, wxMOD_NONE, e));
  EXPECT_EQ(e->Text(), "ab!");
  ASSERT_TRUE(VxPressKey(WXK_ESCAPE, wxMOD_NONE, e));
  EXPECT_EQ(e->Text(), "ab");
  EXPECT_EQ(seen, (std::vector<char32_t>{8, 13, 27}));

  e->SetNumbersOnly(true);
  e->OnKeyPress = [&](TComponent*, char32_t& AKey) { seen.push_back(AKey); };
  seen.clear();
  for (const int key : {WXK_RETURN, WXK_ESCAPE, WXK_BACK}) ASSERT_TRUE(VxPressKey(key, wxMOD_NONE, e));
  EXPECT_EQ(seen, (std::vector<char32_t>{0, 0, 8}));
  EXPECT_EQ(e->Text(), "a");
}

// A handler that puts the delete character (127) in place of a key deletes
// the character after the caret (nothing at the end of the text), or the
// selection when there is one (and only the selection); a key the handler
// refuses (0) leaves a selection in place.
TEST(AdvancedEdit, AReplacementDeleteKeyDeletesAfterTheCaretOrTheSelection) {
  Host h(true);
  auto* e = new TAdvancedEdit(nullptr, h.Panel);
  e->SetSize(200, -1);
  e->OnKeyPress = [](TComponent*, char32_t& AKey) {
    if (AKey == U'>') AKey = 127;
    if (AKey == U'#') AKey = 0;  // refused
  };
  ASSERT_TRUE(VxTypeInto(e, "abcdef"));
  ASSERT_TRUE(VxPressKey(WXK_HOME, wxMOD_NONE, e));
  ASSERT_TRUE(VxTypeText(">"));
  EXPECT_EQ(e->Text(), "bcdef");
  ASSERT_TRUE(VxPressKey(WXK_RIGHT, wxMOD_NONE, e));
  ASSERT_TRUE(VxTypeText(">"));
  EXPECT_EQ(e->Text(), "bdef");
  ASSERT_TRUE(VxPressKey(WXK_END, wxMOD_NONE, e));
  ASSERT_TRUE(VxTypeText(">"));
  EXPECT_EQ(e->Text(), "bdef");
  // A selection made with Shift and the arrows, then the whole text.
  ASSERT_TRUE(VxPressKey(WXK_LEFT, wxMOD_SHIFT, e));
  ASSERT_TRUE(VxPressKey(WXK_LEFT, wxMOD_SHIFT, e));
  ASSERT_TRUE(VxTypeText(">"));
  EXPECT_EQ(e->Text(), "bd");
  ASSERT_TRUE(VxPressKey(WXK_HOME, wxMOD_NONE, e));
  ASSERT_TRUE(VxPressKey(WXK_RIGHT, wxMOD_SHIFT, e));
  // A refused key leaves the selection as it was.
  ASSERT_TRUE(VxTypeText("#"));
  EXPECT_EQ(e->Text(), "bd");
  long from = -1, to = -1;
  e->GetSelection(&from, &to);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, 1);
  ASSERT_TRUE(VxTypeText(">"));
  EXPECT_EQ(e->Text(), "d");
  ASSERT_TRUE(VxPressKey('a', wxMOD_CONTROL, e));
  ASSERT_TRUE(VxTypeText(">"));
  EXPECT_EQ(e->Text(), "");
}

// NumbersOnly is the digits-only filter: real letters are refused while it
// is on and typed again once it is off.
TEST(AdvancedEdit, NumbersOnlyRefusesTypedLetters) {
  Host h(true);
  auto* e = new TAdvancedEdit(nullptr, h.Panel);
  e->SetSize(150, -1);
  EXPECT_FALSE(e->NumbersOnly());
  e->SetNumbersOnly(true);
  EXPECT_TRUE(e->NumbersOnly());
  EXPECT_EQ(e->AllowedCharacters(), acOnlyDigits);
  ASSERT_TRUE(VxTypeInto(e, "4x2 b7"));
  EXPECT_EQ(e->Text(), "427");
  e->SetNumbersOnly(false);
  EXPECT_EQ(e->AllowedCharacters(), acAllowAll);
  ASSERT_TRUE(VxTypeText("a"));
  EXPECT_EQ(e->Text(), "427a");
}

TEST(TimeShiftEdit, NumberAndUnit) {
  Host h(true);
  auto* c = new TTimeShiftEdit(nullptr, h.Panel);
  EXPECT_EQ(c->Value(), "0h");
  EXPECT_EQ(c->NumberEdit()->Text(), "0");
  EXPECT_EQ(WxToStr(c->UnitBox()->GetValue()), "Hours");
  EXPECT_EQ(c->GetSize().x, 100);

  std::vector<std::string> seen;
  c->OnChange = [&](TComponent*) { seen.push_back(c->Value()); };
  c->SetValue("5");  // too short
  EXPECT_TRUE(seen.empty());
  // A unit-only change is in the value at once.
  c->SetValue("0d");
  EXPECT_EQ(c->Value(), "0d");
  c->SetValue("7q");  // q is no unit: the unit stays
  EXPECT_EQ(c->Value(), "7d");
  c->SetValue("-3w");
  EXPECT_EQ(c->Value(), "-3w");
  EXPECT_EQ(seen, (std::vector<std::string>{"0d", "7d", "-3w"}));
  c->SetValue("xw");  // no number: the edit keeps -3
  EXPECT_EQ(c->Value(), "-3w");

  // Typing: each valid text is a value; a half-typed one keeps the last.
  c->SetValue("0d");
  c->NumberEdit()->SetText("");
  seen.clear();
  ASSERT_TRUE(VxTypeInto(c->NumberEdit(), "12x"));
  EXPECT_EQ(seen, (std::vector<std::string>{"1d", "12d"}));
  EXPECT_EQ(c->Value(), "12d");
  // The user's unit choice rebuilds the value.
  c->NumberEdit()->SetText("4");
  c->UnitBox()->Change(6);
  EXPECT_EQ(c->Value(), "4y");

  c->SetUnitCaptions("Sekunde", "Sekunden", "Minute", "Minuten", "Stunde", "Stunden", "Tag", "Tage", "Woche",
                     "Wochen", "Monat", "Monate", "Jahr", "Jahre");
  EXPECT_EQ(c->UnitBox()->GetItemIntId(2), 2);
  EXPECT_NE(Line(c->UnitBox()->Box(), 2), "Hours");

  EXPECT_EQ(TTimeShiftEdit::UnitBoxWidthFor(300), 150);
  EXPECT_EQ(TTimeShiftEdit::UnitBoxWidthFor(150), 100);
  c->SetSize(300, c->GetSize().y);
  VxWaitFor([&] { return c->UnitBox()->GetSize().x == 150; });
  EXPECT_EQ(c->UnitBox()->GetSize().x, 150);
}

// The time-shift edit shows the number it holds. A number beyond the
// 32-bit range is refused: given through Value, the edit keeps its number
// (99999999999 was shown while the value stayed "0h" and nothing was
// raised); typed or pasted, the key that takes it beyond is dropped
// (4294967296 was shown over "4d" while the value held 429496729d). A text
// that is no number stays while it is typed and gives way to the number
// held when the edit is left.
TEST(TimeShiftEdit, ShowsTheNumberItHoldsAndRefusesOneBeyondTheRange) {
  Host h(true);
  auto* c = new TTimeShiftEdit(nullptr, h.Panel);
  c->SetSize(240, c->GetSize().y);
  auto* other = new TEdit(nullptr, h.Panel);
  other->SetPosition(wxPoint(0, 80));
  int changes = 0;
  c->OnChange = [&](TComponent*) { ++changes; };
  auto shown = [c] { return c->NumberEdit()->Text() + WxToStr(c->UnitBox()->GetValue()); };
  struct TCase {
    const char* Given;
    const char* Held;
    const char* Shown;
    int Changes;
  };
  const TCase cases[] = {
      {"99999999999h", "0h", "0Hours", 0},
      {"2147483647h", "2147483647h", "2147483647Hours", 1},
      {"2147483648h", "2147483647h", "2147483647Hours", 0},
      {"-2147483648d", "-2147483648d", "-2147483648Days", 1},
      {"-2147483649d", "-2147483648d", "-2147483648Days", 0},
      {"99999999999999999999w", "-2147483648w", "-2147483648Weeks", 1},  // the unit alone is taken
      {"4d", "4d", "4Days", 1},
  };
  for (const TCase& k : cases) {
    changes = 0;
    c->SetValue(k.Given);
    EXPECT_EQ(c->Value(), k.Held) << k.Given;
    EXPECT_EQ(shown(), k.Shown) << k.Given;
    EXPECT_EQ(changes, k.Changes) << k.Given;
  }

  // Typed with real keys after the 4: the value follows each key while the
  // number fits; the key that would take it beyond is dropped.
  ASSERT_TRUE(VxFocus(c->NumberEdit()));
  c->NumberEdit()->SetInsertionPointEnd();
  ASSERT_TRUE(VxTypeText("294967296"));
  EXPECT_EQ(c->NumberEdit()->Text(), "429496729");
  EXPECT_EQ(c->Value(), "429496729d");
  ASSERT_TRUE(VxTypeText("0"));
  EXPECT_EQ(c->NumberEdit()->Text(), "429496729");
  // A digit typed inside the number: refused as well, the caret stays.
  c->NumberEdit()->SetInsertionPoint(1);
  ASSERT_TRUE(VxTypeText("9"));
  EXPECT_EQ(c->NumberEdit()->Text(), "429496729");
  EXPECT_EQ(c->NumberEdit()->GetInsertionPoint(), 1);
  ASSERT_TRUE(VxReplaceTextIn(c->NumberEdit(), "-2147483649"));
  EXPECT_EQ(c->NumberEdit()->Text(), "-214748364");
  EXPECT_EQ(c->Value(), "-214748364d");

  // A text that is no number keeps the last value while it stands; the
  // edit shows the value's number once Tab leaves it.
  ASSERT_TRUE(VxReplaceTextIn(c->NumberEdit(), "12x"));
  EXPECT_EQ(c->NumberEdit()->Text(), "12x");
  EXPECT_EQ(c->Value(), "12d");
  changes = 0;
  ASSERT_TRUE(VxPressKey(WXK_TAB, wxMOD_NONE, c->NumberEdit()));
  ASSERT_TRUE(VxWaitFor([c] { return !c->NumberEdit()->HasFocus(); }));
  EXPECT_EQ(c->NumberEdit()->Text(), "12");
  EXPECT_EQ(c->Value(), "12d");
  EXPECT_EQ(changes, 0);
  ASSERT_TRUE(VxReplaceTextIn(c->NumberEdit(), "-"));
  ASSERT_TRUE(VxFocus(other));
  EXPECT_EQ(c->NumberEdit()->Text(), "12");
  EXPECT_EQ(c->Value(), "12d");
  // The edit goes while it has the focus and a half-typed text: losing the
  // focus as it goes is no leaving of a control that is still there.
  ASSERT_TRUE(VxReplaceTextIn(c->NumberEdit(), "3x"));
  c->Destroy();
  VxRunPendingEvents();
}

TEST(DateTimeEdit, LocaleMaskCompactTextAndTyping) {
  Host h(true);
  // The clock is read on both sides of the creation: the edit's "now" lies
  // between the two (its text keeps whole seconds, so the earlier reading is
  // cut to its second), however long the creation takes.
  const TDateTime before = std::floor(DateTimeNow() * 86400.0) / 86400.0;
  auto* e = new TDateTimeEdit(nullptr, h.Panel, "de_DE.UTF-8");
  const TDateTime after = DateTimeNow();
  e->SetSize(220, -1);
  EXPECT_EQ(e->Pattern(), "dd.mm.yyyy hh:nn:ss");
  EXPECT_EQ(e->EditMask(), "!99.99.9999 99:99:99;1;_");
  // Right after creation: now, in the pattern.
  EXPECT_GE(e->DateTime(), before - 1e-9);
  EXPECT_LE(e->DateTime(), after + 1e-9);
  EXPECT_EQ(e->Text(), FormatDateTimeByPattern(e->DateTime(), e->Pattern()));

  std::vector<TDateTime> done;
  e->OnDateTimeChange = [&](TComponent*, TDateTime v) { done.push_back(v); };
  e->SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator("20240229153000");
  EXPECT_EQ(e->Text(), "29.02.2024 15:30:00");
  EXPECT_EQ(e->DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(), "20240229153000");
  for (const char* bad : {"2024", "2024x229153000", "202402291530001"}) {
    e->SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(bad);
    EXPECT_EQ(e->DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(), "20240229153000") << bad;
  }

  // Typing over the day: every text is parsed as it changes; "3_.02." is
  // the 3rd, and the impossible 31.02. that follows keeps that last value.
  e->SetSelection(0, 2);
  EXPECT_TRUE(e->TypeChar(U'3'));
  EXPECT_EQ(e->DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(), "20240203153000");
  EXPECT_TRUE(e->TypeChar(U'1'));
  EXPECT_FALSE(e->TypeChar(U'x'));
  EXPECT_EQ(e->Text(), "31.02.2024 15:30:00");
  EXPECT_EQ(e->DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(), "20240203153000");
  e->SetSelection(0, 2);
  e->TypeChar(U'2');
  e->TypeChar(U'8');
  EXPECT_EQ(e->DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(), "20240228153000");
  e->EditingDone();
  EXPECT_TRUE(done.empty());  // the change was parsed while typing

  // Real key presses go through the mask: letters are dropped.
  e->SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator("20240101000000");
  ASSERT_TRUE(VxFocus(e));
  e->SetSelection(0, 0);
  ASSERT_TRUE(VxTypeText("1a5"));
  EXPECT_EQ(e->Text(), "15.01.2024 00:00:00");
  EXPECT_EQ(e->DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(), "20240115000000");
}

// A date that cannot be, typed over a value, keeps the value (29.02.2024
// stays for 31.02.2024; typing overwrites the digits); once editing ends, by Tab or by Return, the edit
// shows the value it holds again, without a change being reported. (It went
// on showing 31.02.2024, which a save never writes.) A date that can be is
// taken and shown as typed.
TEST(DateTimeEdit, LeavingTheEditShowsTheValueItHolds) {
  Host h(true);
  auto* e = new TDateTimeEdit(nullptr, h.Panel, "de_DE.UTF-8");
  e->SetSize(220, -1);
  auto* other = new TEdit(nullptr, h.Panel);
  other->SetPosition(wxPoint(0, 80));
  int changes = 0, done = 0;
  e->OnDateTimeChange = [&](TComponent*, TDateTime) { ++changes; };
  e->OnEditingDone = [&](TComponent*) { ++done; };
  struct TCase {
    const char* Typed;  // over day and month
    int Key;            // that ends editing
    const char* Held;
    const char* Shown;
  };
  const TCase cases[] = {
      {"3102", WXK_TAB, "20240229153000", "29.02.2024 15:30:00"},
      {"3102", WXK_RETURN, "20240229153000", "29.02.2024 15:30:00"},
      {"3004", WXK_TAB, "20240430153000", "30.04.2024 15:30:00"},
      // Typed over the day's first digit, 0 gives the 9th; 00.13. that
      // follows is no date and keeps it.
      {"0013", WXK_TAB, "20240209153000", "09.02.2024 15:30:00"},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Typed);
    e->SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator("20240229153000");
    ASSERT_TRUE(VxFocus(e));
    e->SetSelection(0, 0);
    ASSERT_TRUE(VxTypeText(k.Typed));
    EXPECT_EQ(e->Text().substr(0, 5), std::string(k.Typed, 2) + "." + std::string(k.Typed + 2, 2));
    changes = done = 0;
    ASSERT_TRUE(VxPressKey(k.Key, wxMOD_NONE, e));
    if (k.Key == WXK_TAB) {
      ASSERT_TRUE(VxWaitFor([e] { return !e->HasFocus(); }));
    }
    ASSERT_TRUE(VxWaitFor([&] { return done > 0; })) << "editing did not end";
    EXPECT_EQ(e->DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(), k.Held);
    EXPECT_EQ(e->Text(), k.Shown);
    EXPECT_EQ(changes, 0);  // the value was taken while typing, or kept
    if (k.Key != WXK_TAB) {
      ASSERT_TRUE(VxFocus(other));
    }
  }
}

TEST(DateTimeEdit, OtherLocales) {
  Host h;
  auto* us = new TDateTimeEdit(nullptr, h.Panel, "en_US.UTF-8");
  us->SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator("20240229153000");
  EXPECT_EQ(us->Text(), "02/29/2024 15:30:00");
  // The hint gives the value in the locale's own form, after the pattern.
  EXPECT_EQ(WxToStr(us->GetToolTipText()), us->Pattern() + " 02/29/2024 03:30:00 PM");
  auto* ja = new TDateTimeEdit(nullptr, h.Panel, "ja_JP.UTF-8");
  ja->SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator("20240229153000");
  EXPECT_EQ(ja->Text(),
            "2024\xE5\xB9\xB4"
            "02\xE6\x9C\x88"
            "29\xE6\x97\xA5 15\xE6\x99\x82"
            "30\xE5\x88\x86"
            "00\xE7\xA7\x92");
  ja->SetSelection(5, 5);  // after the first literal: the month
  EXPECT_TRUE(ja->TypeChar(U'0'));
  EXPECT_TRUE(ja->TypeChar(U'3'));
  EXPECT_EQ(ja->DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(), "20240329153000");
}


