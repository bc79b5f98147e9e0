// The settings window under Xvfb: built from the program's 104 settings, on
// each of its pages; controls write their items at once (check box, radio
// group, edits, font name, code page, text dialog, character sets, reset);
// the standard pages (language switch with its three columns, save options);
// closing and reopening; and, with the real main window, a change that
// reaches the window. With VX_SCREENSHOT_DIR set, pictures of the "creator"
// and "counter" pages are written there (settings_creator.png,
// settings_counter.png).
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/display.h>
#include <wx/dialog.h>

#include "../platform/VxGuiTestMain.h"
#include "../app/gui_program_fixture.h"
#include "../app/gui_settings_window_driver.h"
#include "../platform/VxDialogDriver.h"
#include "../platform/VxInputDriver.h"
#include "AlignmentComboBox.h"
#include "AlignmentVerticalComboBox.h"
#include "CodePageComboBox.h"
#include "ColorEdit.h"
#include "DropDownCount.h"
#include "FontNameEditSpr.h"
#include "FontStyleComboBoxSpr.h"
#include "HTMLPanel.h"
#include "PaddingButton.h"
#include "QNKBasic.h"
#include "QNDProgObj.h"
#include "QNKDialogs.h"
#include "QNKSettingsWindow.h"
#include "RawPanel.h"
#include "SprResGlobal.h"
#include "SprResProg.h"
#include "VxLayout.h"
#include "program_settings.h"
#include "u_prog.h"

namespace fs = std::filesystem;

namespace {

fs::path ConfigHome() { return VxProgramConfigHome(); }

struct TChange {
  int32_t ID;
  std::string Value;
  int32_t ValueInt;
};

// The top edge of AWindow's frame as the X server has it (INT_MIN when it
// has none): a window moved reaches its place some events later.
int XTop(wxWindow* AWindow) {
  int x = 0, y = 0, w = 0, h = 0;
  if (!VxXWindowRect(VxXFrameOf(VxXWindowOf(AWindow->GetHandle())), x, y, w, h)) return INT_MIN;
  return y;
}

// Writes a picture of the window (cut from the screen) when asked to.
void Screenshot(wxWindow* AWindow, const char* AName) { VxScreenshotOf(AWindow, AName); }

class SettingsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    UProgRegister();  // the program's texts join the UI text table
    SprSetLanguage(0);
    SetScreenPPIOverride(96);
    InstallSettingsWindow(S);
    S.Languages = LanguageSetOf({langEN, langDE, langDA, langES, langFR, langIT, langNL, langPL, langPTBR, langRU,
                                 langSR, langBG, langAR, langJA, langZHSIMP});
    S.TabCodePage = true;
    S.TabAlwaysOnTop = true;
    S.TabAutoStart = true;
    DeclareProgramSettings(S);
    S.OnCustomControlChange = [this](int32_t AID, const std::string& AValue, int32_t AInt) {
      Changes.push_back({AID, AValue, AInt});
    };
  }
  void TearDown() override {
    S.SetWindow(nullptr);
    VxRunPendingEvents();
    if (SprCurrentLanguage() != 0) SprSetLanguage(0);
    SetScreenPPIOverride(0);
  }
  TSOWindow* Open(int32_t APage) {
    S.ShowSettingsDialog(APage);
    TSOWindow* w = nullptr;
    // Shown, and laid out in the size it took for the page.
    EXPECT_TRUE(VxWaitFor([&] { return (w = SettingsWindowOf(S)) != nullptr && VxXShown(w) && VxSizeApplied(w); }))
        << "the settings window did not open in its size";
    VxRunPendingEvents();
    return w;
  }
  template <class T>
  T* Get(const std::string& AName) {
    TSOWindow* w = SettingsWindowOf(S);
    T* c = w ? dynamic_cast<T*>(w->FindComponent(AName)) : nullptr;
    EXPECT_NE(c, nullptr) << AName;
    return c;
  }
  bool Changed(int32_t AID, const std::string& AValue, int32_t AInt) const {
    for (const TChange& c : Changes)
      if (c.ID == AID && c.Value == AValue && c.ValueInt == AInt) return true;
    return false;
  }
  TSettingsObj S;
  std::vector<TChange> Changes;
};

TEST_F(SettingsWindow, OpensOnEveryPageAndBuildsOnce) {
  TSOWindow* w = Open(0);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->IsShown());
  EXPECT_EQ(WxToStr(w->GetTitle()), "Settings");
  // Seven custom pages, then code page, system integration, language, save.
  ASSERT_EQ(w->pc->GetPageCount(), 11u);
  const char* names[] = {"tab0", "tab1", "tab2", "tab3", "tab4", "tab5", "tab6",
                         "tab_codepage", "tab_systemintegration", "tab_lang", "tab_save"};
  for (size_t i = 0; i < 11; ++i) {
    auto* t = dynamic_cast<TTabSheet*>(w->pc->GetPage(i));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Name(), names[i]);
  }
  const int32_t pages[] = {0, 1, 2, 3, 4, 5, 6, SOTabCodePage, SOTabSystemIntegration, SOTabLanguage, SOTabSave};
  for (int32_t page : pages) {
    EXPECT_EQ(Open(page), w) << "built once";
    EXPECT_EQ(w->ActivePageID(), page);
    EXPECT_GT(w->LastNextTop(), 16) << page;
  }
  // Captions of the pass: tabs and the items of the page shown last.
  EXPECT_EQ(Get<TTabSheet>("tab1")->Caption(), "Creator");
  EXPECT_EQ(Get<TTabSheet>("tab_lang")->Caption(), SprRes(13));
  EXPECT_EQ(Get<TTabSheet>("tab_save")->Caption(), SprRes(209));
  Open(1);
  EXPECT_EQ(Get<TCheckBox>("cb11")->Caption(), SprRes(1021));
  EXPECT_EQ(Get<TLabel>("la12")->Caption(), SprRes(1023));
  EXPECT_EQ(Get<TPaddingButton>("bt21")->Caption(), SprRes(1031));
  // Every item of every page got its control, and the record knows it.
  for (int32_t i = 0; i < S.ItemCount(); ++i) {
    const TSOItemRec& r = S.Item(i);
    if (r.InUse && r.ItemType != ctRadioGroup) {
      EXPECT_NE(r.Control, nullptr) << i;
    }
  }
  // A page id without a tab keeps the page.
  Open(42);
  EXPECT_EQ(w->ActivePageID(), 1);
}

// Every check box and radio button of the standard pages stands at least as
// wide as the toolkit's minimum for it, with its options on and off: a box
// checked before it had a caption measured 8 pixels short once it got one
// ("Save Window Size and Window Position", on by default, 262 of 266), and
// the toolkit reported each layout of it as a critical.
TEST_F(SettingsWindow, TheStandardPagesBoxesAreNeverNarrowerThanTheToolkitsMinimum) {
  using TPreferredWidth = void (*)(void*, int*, int*);
  static const auto preferredWidth = ToolkitFunction<TPreferredWidth>("gtk_widget_get_preferred_width");
  ASSERT_NE(preferredWidth, nullptr);
  std::vector<int32_t> saveItems;
  for (int32_t i = 0; i < S.ItemCount(); ++i)
    if (S.Item(i).InUse && S.Item(i).Tab == SOTabSave && S.Item(i).ItemType == ctCheckBox) saveItems.push_back(i);
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "options on" : "options off");
    S.CodePageWriteBOM = on;
    S.SetAlwaysOnTop(on);
    S.SetAutoSaveOnExit(on);
    S.SetSaveWindowSize(on);
    S.SetSaveToAppDir(on);
    for (int32_t i : saveItems) S.ItemRef(i).ValueInt = on ? 1 : 0;
    for (const int32_t page : {SOTabCodePage, SOTabSystemIntegration, SOTabLanguage, SOTabSave}) {
      SCOPED_TRACE(page);
      // A window built anew and shown on its first page; then the page is
      // chosen (as the program's settings menu chooses it), and the boxes
      // made with the window are captioned and measured.
      S.SetWindow(nullptr);
      VxRunPendingEvents();
      ASSERT_NE(Open(0), nullptr);
      TSOWindow* w = Open(page);
      ASSERT_NE(w, nullptr);
      ASSERT_EQ(w->ActivePageID(), page);
      std::vector<wxWindow*> boxes;
      for (wxWindow* c : w->pc->GetCurrentPage()->GetChildren()) {
        std::vector<wxWindow*> all{c};
        for (size_t k = 0; k < all.size(); ++k)
          for (wxWindow* g : all[k]->GetChildren()) all.push_back(g);
        for (wxWindow* x : all)
          if (x->IsShown() && (dynamic_cast<wxCheckBox*>(x) || dynamic_cast<wxRadioButton*>(x))) boxes.push_back(x);
      }
      ASSERT_FALSE(boxes.empty());
      for (wxWindow* b : boxes) {
        // Once the toolkit has laid the box out, its style (and so its
        // minimum) is the one it is drawn with.
        EXPECT_TRUE(VxWaitControlPlaced(b)) << WxToStr(b->GetName());
        // The toolkit's minimum is the larger of the width the program
        // requested (the box's width) and what the box needs.
        int minimum = 0, natural = 0;
        preferredWidth(b->GetHandle(), &minimum, &natural);
        EXPECT_GE(b->GetSize().x, minimum) << WxToStr(b->GetName()) << " \"" << WxToStr(b->GetLabel()) << "\"";
      }
    }
  }
}

TEST_F(SettingsWindow, AWindowGrownPastTheBottomOfTheScreenMovesUpIntoIt) {
  TSOWindow* w = Open(0);
  ASSERT_NE(w, nullptr);
  const wxRect area = wxDisplay(static_cast<unsigned>(0)).GetClientArea();
  // The window sits low on the screen, as on a small laptop screen: its
  // bottom a few lines above the screen's.
  const int firstHeight = w->GetRect().height;
  w->Move(w->GetRect().x, area.GetBottom() - firstHeight - 5);
  ASSERT_TRUE(VxWaitFor([&] { return XTop(w) == area.GetBottom() - firstHeight - 5; })) << "the window did not move";
  const int firstTop = w->GetRect().y;
  for (int32_t page = 0; page < 7; ++page) {
    Open(page);
    const wxRect r = w->GetRect();
    EXPECT_LE(r.GetBottom(), area.GetBottom()) << "page " << page;
    EXPECT_GE(r.y, area.y) << "page " << page;
  }
  // Some page is taller than the first: the window grew and moved up.
  EXPECT_GT(w->GetRect().height, firstHeight);
  EXPECT_LT(w->GetRect().y, firstTop);
}

TEST_F(SettingsWindow, ControlsWriteTheirItemsAtOnce) {
  Open(1);
  // Check box.
  Get<TCheckBox>("cb11")->SetChecked(true);
  EXPECT_EQ(S.GetItemValueStr(11, ""), "1");
  EXPECT_TRUE(Changed(11, "1", 1));
  // Radio group: the holder takes the key and the value; unchecking fires nothing.
  Changes.clear();
  Get<TRadioButton>("rb6")->SetChecked(true);
  EXPECT_EQ(S.Item(4).ValueStr, "uppercase");
  EXPECT_EQ(S.Item(4).ValueInt, 1);
  EXPECT_FALSE(Get<TRadioButton>("rb5")->Checked());
  ASSERT_EQ(Changes.size(), 1u);
  EXPECT_TRUE(Changed(4, "uppercase", 1));
  // Edit: text as typed; the integer only for a whole number.
  Get<TEdit>("ed12")->SetText("-");
  EXPECT_EQ(S.GetItemValueStr(12, ""), "-");
  Open(5);
  Get<TEdit>("ed85")->SetText(" 7 ");
  EXPECT_EQ(S.Item(85).ValueStr, " 7 ");
  EXPECT_EQ(S.Item(85).ValueInt, 7);
  Get<TEdit>("ed85")->SetText("x");
  EXPECT_EQ(S.Item(85).ValueInt, S.Item(85).DefaultInt);
  // Font name edit and code-page combo box.
  Open(0);
  auto* fe = Get<TFontNameEditSpr>("fe1");
  EXPECT_EQ(fe->FontName(), "DejaVu Sans Mono");
  fe->SetFontName("DejaVu Serif");
  EXPECT_EQ(S.GetItemValueStr(1, ""), "DejaVu Serif");
  auto previous = TFontNameEditSpr::SetFontAsker([](wxWindow*, const std::string&) { return std::string(); });
  fe->ButtonClick();  // cancelled: unchanged
  EXPECT_EQ(S.GetItemValueStr(1, ""), "DejaVu Serif");
  TFontNameEditSpr::SetFontAsker(std::move(previous));
  Open(6);
  auto* cp = Get<TCodePageComboBox>("cp97");
  EXPECT_EQ(cp->CodePage(), 65001);
  EXPECT_EQ(cp->GetCount(), 14u);
  const auto& ids = cp->RowIds();
  const int row = static_cast<int>(std::find(ids.begin(), ids.end(), 1252) - ids.begin());
  ASSERT_LT(row, 14);
  EXPECT_EQ(WxToStr(cp->GetString(row)), "WIN-1252 (Western European)");
  EXPECT_EQ(WxToStr(cp->GetString(9)), "UTF-8");
  cp->Change(row);
  EXPECT_EQ(S.Item(97).ValueInt, 1252);
  EXPECT_EQ(S.Item(97).ValueStr, "WINDOWS-1252");
}

// Where the toolkit's edit has scrolled its text to (0: its start is shown).
extern "C" void g_object_get(void* AObject, const char* AFirstProperty, ...);
int EditScrollOffset(wxTextCtrl* AEdit) {
  int offset = -1;
  g_object_get(AEdit->GetHandle(), "scroll-offset", &offset, nullptr);
  return offset;
}

// A font name longer than its edit shows its start: when the window opens
// with the focus in the edit and after the focus has left it (it showed
// "ion Mono", the end, both times).
TEST_F(SettingsWindow, FontNameShowsItsStart) {
  TSOWindow* w = Open(0);
  auto* fe = Get<TFontNameEditSpr>("fe1");
  ASSERT_TRUE(w && fe);
  TEdit* edit = fe->Edit();
  ASSERT_EQ(fe->FontName(), "DejaVu Sans Mono");
  ASSERT_TRUE(VxWaitClickable(edit));
  ASSERT_GT(edit->GetTextExtent(edit->GetValue()).x, edit->GetClientSize().x - 8)
      << "the name fits its edit: nothing to check";
  // The window opens with the focus in the edit.
  ASSERT_TRUE(VxExpectFocusIn(edit));
  VxRunPendingEvents(100);
  EXPECT_EQ(EditScrollOffset(edit), 0) << "focused: the edit shows the end of the name";
  VxPressKey(WXK_TAB, wxMOD_NONE, edit);
  ASSERT_FALSE(edit->HasFocus());
  VxRunPendingEvents(100);
  EXPECT_EQ(EditScrollOffset(edit), 0) << "after the focus left: the edit shows the end of the name";
  // A name set while the edit is not focused shows its start too.
  fe->SetFontName("DejaVu Sans Mono Condensed Bold Oblique");
  VxRunPendingEvents(100);
  EXPECT_EQ(EditScrollOffset(edit), 0) << "a name set from code shows its end";
}

TEST_F(SettingsWindow, TextDialogResetButtonAndCharacterSets) {
  Open(1);
  // The text dialog writes its answer into the item; Cancel changes nothing.
  std::string button = "bt_cancel";
  std::string shown;
  auto previous = SetRunTimeDialogHook([&button, &shown](wxDialog* d) {
    d->CallAfter([d, &button, &shown] {
      TComponent* f = ComponentOf(d);
      if (auto* m = dynamic_cast<wxTextCtrl*>(f->FindComponent("m_input"))) {
        shown = WxToStr(m->GetValue());
        m->SetValue("A>B\nC>D");
      }
      if (auto* b = dynamic_cast<TButton*>(f->FindComponent(button))) b->Click();
    });
  });
  Get<TPaddingButton>("bt21")->Click();
  EXPECT_EQ(shown, DefaultReadabilityRules());
  EXPECT_EQ(S.GetItemValueStr(21, ""), DefaultReadabilityRules());
  EXPECT_TRUE(Changes.empty());
  button = "bt_ok";
  Get<TPaddingButton>("bt21")->Click();
  SetRunTimeDialogHook(std::move(previous));
  EXPECT_EQ(S.GetItemValueStr(21, ""), "A>B\nC>D");
  EXPECT_TRUE(Changed(21, "A>B\nC>D", 0));
  // The reset button beside it brings the default back.
  Get<TPaddingButton>("bt22")->Click();
  EXPECT_EQ(S.GetItemValueStr(21, ""), DefaultReadabilityRules());

  // Character sets: A-Z is in the default "only" characters, a-z is not.
  Open(4);
  auto* upper = Get<TCheckBox>("cb51");
  auto* lower = Get<TCheckBox>("cb56");
  auto* target = Get<TEdit>("ed50");
  EXPECT_TRUE(upper->Checked());
  EXPECT_FALSE(lower->Checked());
  Changes.clear();
  lower->SetChecked(true);
  EXPECT_EQ(S.GetItemValueStr(50, ""), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(target->Text(), S.GetItemValueStr(50, ""));
  EXPECT_TRUE(Changed(50, target->Text(), 0));
  upper->SetChecked(false);
  EXPECT_EQ(S.GetItemValueStr(50, ""), "abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(target->Text(), "abcdefghijklmnopqrstuvwxyz");
  // Umlauts are added once and removed again.
  Get<TCheckBox>("cb57")->SetChecked(true);
  EXPECT_EQ(S.GetItemValueStr(50, ""), "abcdefghijklmnopqrstuvwxyzäöü");
  Get<TCheckBox>("cb57")->SetChecked(false);
  EXPECT_EQ(target->Text(), "abcdefghijklmnopqrstuvwxyz");

  // A full reset (menu) shows the defaults in the open window.
  Open(1);
  Get<TCheckBox>("cb11")->SetChecked(true);
  Get<TRadioButton>("rb7")->SetChecked(true);
  S.ResetSettings();
  EXPECT_FALSE(Get<TCheckBox>("cb11")->Checked());
  EXPECT_TRUE(Get<TRadioButton>("rb5")->Checked());
  EXPECT_EQ(Get<TEdit>("ed50")->Text(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(S.Item(4).ValueInt, 0);
}

TEST_F(SettingsWindow, LayoutOfRowsIndentsAndStretching) {
  TSOWindow* w = Open(1);
  ASSERT_NE(w, nullptr);
  auto* likelist = Get<TRadioButton>("rb5");
  auto* upper = Get<TRadioButton>("rb6");
  auto* random = Get<TRadioButton>("rb7");
  auto* first = Get<TRadioButton>("rb8");
  EXPECT_EQ(likelist->GetPosition().x, 12);
  EXPECT_EQ(upper->GetPosition().x, 12 + 225);
  EXPECT_EQ(random->GetPosition().x, 12 + 450);
  EXPECT_EQ(upper->GetPosition().y, likelist->GetPosition().y);
  EXPECT_GT(first->GetPosition().y, likelist->GetPosition().y);
  // The heading follows a section space; the first heading stands at the top.
  EXPECT_EQ(Get<TLabel>("la3")->GetPosition().y, 16);
  // Label right of its edit, indented 18.
  auto* ed = Get<TEdit>("ed12");
  auto* la = Get<TLabel>("la12");
  EXPECT_EQ(ed->GetPosition().x, 12 + 18);
  EXPECT_EQ(la->GetPosition().x, ed->GetRect().GetRight() + 1 + 7);
  // The reset button stands beside the text-dialog button, on its line.
  auto* b21 = Get<TPaddingButton>("bt21");
  auto* b22 = Get<TPaddingButton>("bt22");
  EXPECT_GT(b22->GetPosition().x, b21->GetRect().GetRight());
  EXPECT_GE(b21->GetSize().x, 75);
  // A stretched edit follows the page's width with the margin on both sides.
  Open(4);
  Screenshot(w, "settings_countercharacters.png");
  auto* stretched = Get<TEdit>("ed48");
  wxWindow* tab = stretched->GetParent();
  EXPECT_EQ(stretched->GetPosition().x, 12 + 18);
  EXPECT_EQ(stretched->GetRect().GetRight() + 1, tab->GetClientSize().x - 12);
  const int widthBefore = stretched->GetSize().x;
  w->SetSize(w->GetSize().x + 100, w->GetSize().y);
  VxWaitFor([&] { return stretched->GetSize().x == widthBefore + 100; });
  EXPECT_EQ(stretched->GetSize().x, widthBefore + 100);
  // The tall page made the window grow; a shorter one does not shrink it.
  const int height = w->GetSize().y;
  EXPECT_GE(w->GetClientSize().y, w->LastNextTop() + 45);
  Open(0);
  EXPECT_EQ(w->GetSize().y, height);
}

TEST_F(SettingsWindow, LanguagePageColumnsAndSwitch) {
  TSOWindow* w = Open(SOTabLanguage);
  ASSERT_NE(w, nullptr);
  Screenshot(w, "settings_language.png");
  // Fifteen languages: three columns of five, 200 pixels apart.
  auto* en = Get<TRadioButton>("rb_language_0");
  auto* de = Get<TRadioButton>("rb_language_1");
  EXPECT_TRUE(en->Checked());
  std::vector<int> lefts;
  std::vector<int> tops;
  for (int32_t m = langEN; m <= langZHSIMP; ++m) {
    if (!LanguageSetContains(S.Languages, static_cast<TLanguages>(m))) continue;
    auto* rb = Get<TRadioButton>("rb_language_" + std::to_string(LanguagesToSprLanguageId(static_cast<TLanguages>(m))));
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->Caption(), LanguagesToNativeName(static_cast<TLanguages>(m)));
    lefts.push_back(rb->GetPosition().x);
    tops.push_back(rb->GetPosition().y);
  }
  ASSERT_EQ(lefts.size(), 15u);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(lefts[k], 12);
    EXPECT_EQ(lefts[k + 5], 200);
    EXPECT_EQ(lefts[k + 10], 400);
    EXPECT_EQ(tops[k + 5], tops[k]);
  }
  // The button below comes under the first column.
  auto* save = Get<TPaddingButton>("bt_savelanguage");
  EXPECT_GT(save->GetPosition().y, tops[4]);
  EXPECT_EQ(save->GetPosition().x, 12);

  // Picking a language switches the table and fires OnLanguageChange.
  std::vector<SprLanguageId> fired;
  S.OnLanguageChange = [&fired](SprLanguageId L) { fired.push_back(L); };
  de->SetChecked(true);
  EXPECT_EQ(S.GetLanguage(), 1);
  EXPECT_EQ(SprCurrentLanguage(), 1);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0], 1);
  EXPECT_EQ(Get<TTabSheet>("tab_lang")->Caption(), SprRes(13));
  // Arabic reads right to left, window and page control.
  Get<TRadioButton>("rb_language_13")->SetChecked(true);
  EXPECT_EQ(w->GetLayoutDirection(), wxLayout_RightToLeft);
  EXPECT_EQ(w->pc->GetLayoutDirection(), wxLayout_RightToLeft);
  en->SetChecked(true);
  EXPECT_EQ(w->GetLayoutDirection(), wxLayout_LeftToRight);
  EXPECT_EQ(SprCurrentLanguage(), 0);
  EXPECT_EQ(Get<TTabSheet>("tab_lang")->Caption(), "Language");
  EXPECT_EQ(fired.size(), 3u);
}

TEST_F(SettingsWindow, StandardPagesDriveTheRegistry) {
  S.AddCheckBox(SOTabSave, 21, false, "extra", true, 104, false, 0);
  S.AddEdit(SOTabSave, 21, false, "noedit", "", 105, false, 0, 0);
  Open(SOTabSave);
  Screenshot(SettingsWindowOf(S), "settings_save.png");
  auto* autoSave = Get<TCheckBox>("cb_save_auto");
  EXPECT_EQ(autoSave->Caption(), SprRes(837));
  autoSave->SetChecked(true);
  EXPECT_TRUE(S.GetAutoSaveOnExit());
  Get<TCheckBox>("cb_save_windowsize")->SetChecked(false);
  EXPECT_FALSE(S.GetSaveWindowSize());
  // The page's own check boxes; other item types get no control there.
  auto* extra = Get<TCheckBox>("cb104");
  EXPECT_TRUE(extra->Checked());
  extra->SetChecked(false);
  EXPECT_EQ(S.GetItemValueStr(104, ""), "0");
  EXPECT_EQ(SettingsWindowOf(S)->FindComponent("ed105"), nullptr);
  // Code page and BOM.
  Open(SOTabCodePage);
  int fired = 0;
  S.OnCodePageChange = [&fired](int, bool) { ++fired; };
  Get<TRadioButton>("rb_codepage_1252")->SetChecked(true);
  EXPECT_EQ(S.CodePage, 1252);
  Get<TCheckBox>("cb_writebom")->SetChecked(true);
  EXPECT_TRUE(S.CodePageWriteBOM);
  EXPECT_EQ(fired, 2);
  // Always on top reaches the registry.
  Open(SOTabSystemIntegration);
  Get<TCheckBox>("cb_alwaysontop")->SetChecked(true);
  EXPECT_TRUE(S.GetAlwaysOnTop());
  EXPECT_NE(Get<TPaddingButton>("bt_autostart"), nullptr);
  EXPECT_EQ(SettingsWindowOf(S)->FindComponent("bt_contextmenu"), nullptr);
  // The links follow the language variant.
  EXPECT_NE(Get<THTMLPanel>("hp_systemintegration")->HTML().find(LinkByLanguage(1, 0)), std::string::npos);
  EXPECT_EQ(LinkByLanguage(3, 1), "www.example.org/de/einstellungen");
  EXPECT_EQ(LinkByLanguage(3, 9), LinkByLanguage(3, 0));
}

TEST_F(SettingsWindow, InstalledInSystemDisablesTheProgramFolder) {
  // A program installed in the system keeps its settings in the user's
  // folder: the window sets that directly, nothing announces a change.
  S.SetSaveToAppDir(true);
  int saveChanges = 0;
  S.OnSaveSettingsChange = [&saveChanges] { ++saveChanges; };
  S.IsInstalledInSystem = true;
  Open(SOTabSave);
  EXPECT_EQ(saveChanges, 0);
  auto* appdir = Get<TRadioButton>("rb_save_appdir");
  EXPECT_FALSE(appdir->IsEnabled());
  EXPECT_FALSE(appdir->Checked());
  EXPECT_TRUE(Get<TRadioButton>("rb_save_system")->Checked());
  EXPECT_EQ(appdir->Caption(), SprRes(834) + " (" + SprRes(836) + ")");
  EXPECT_FALSE(S.GetSaveToAppDir());
}

TEST_F(SettingsWindow, MissingPagesAndEmptyPages) {
  S.TabCodePage = false;
  S.AddTab(15, "empty");
  TSOWindow* w = Open(SOTabCodePage);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->FindComponent("tab_codepage"), nullptr);
  EXPECT_EQ(w->ActivePageID(), 0);  // the first tab
  Open(7);
  EXPECT_EQ(w->ActivePageID(), 7);
  EXPECT_EQ(Get<TTabSheet>("tab7")->Caption(), SprRes(15));
  // The page holds its scrolled area, and the area the page's panel, which
  // holds no control.
  EXPECT_EQ(Get<TTabSheet>("tab7")->GetChildren().GetCount(), 1u);
  EXPECT_EQ(Get<TRawPanel>("tab7_panel")->GetChildren().GetCount(), 0u);
}

TEST_F(SettingsWindow, ClosingForgetsTheControlsAndReopeningShowsTheValues) {
  Open(1);
  Get<TCheckBox>("cb13")->SetChecked(true);
  SettingsWindowOf(S)->Close();
  VxWaitFor([&] { return S.Window() == nullptr && SettingsWindowOf(S) == nullptr; });
  EXPECT_EQ(S.Window(), nullptr);
  EXPECT_EQ(SettingsWindowOf(S), nullptr);
  for (int32_t i = 0; i < S.ItemCount(); ++i) EXPECT_EQ(S.Item(i).Control, nullptr);
  // Values live in the records: a reset without a window just changes them.
  S.ResetItem(11);
  EXPECT_EQ(S.GetItemValueStr(13, ""), "1");
  Open(1);
  EXPECT_TRUE(Get<TCheckBox>("cb13")->Checked());
  EXPECT_FALSE(Get<TCheckBox>("cb11")->Checked());
}

TEST_F(SettingsWindow, CodePageComboBoxRowsAndTexts) {
  TSOWindow* w = Open(6);
  ASSERT_NE(w, nullptr);
  auto* cb = new TCodePageComboBox(nullptr, w->pc->GetPage(0));
  EXPECT_EQ(cb->DropDownCount(), 14);
  EXPECT_EQ(cb->GetSelection(), 9);
  EXPECT_EQ(cb->CodePageAsStrId(), "utf8");
  EXPECT_EQ(cb->CodePageAsIsoString(), "UTF-8");
  cb->SetCodePageAsStrId("latin1");
  EXPECT_EQ(cb->CodePage(), 88591);
  cb->SetCodePageAsString("WINDOWS-1252 (Western European)");
  EXPECT_EQ(cb->CodePage(), 1252);
  cb->SetCodePage(2);  // no auto-detect row: unchanged
  EXPECT_EQ(cb->CodePage(), 1252);
  cb->SetShowItems(true, true);
  EXPECT_EQ(cb->DropDownCount(), 16);
  EXPECT_EQ(cb->RowIds()[0], 2);
  EXPECT_EQ(cb->RowIds()[1], 3);
  cb->SetCodePage(2);
  EXPECT_EQ(cb->GetSelection(), 0);
  cb->SetShowItemKeep(false);  // rebuilt: the pseudo row is not selected again
  EXPECT_EQ(cb->CodePage(), 2);
  EXPECT_EQ(cb->GetSelection(), wxNOT_FOUND);
  int selected = 0, changed = 0;
  cb->OnSelectionChange = [&selected](TComponent*, int32_t ACodePage) { selected = ACodePage; };
  cb->OnChange = [&changed](TComponent*) { ++changed; };
  cb->Change(-1);
  EXPECT_EQ(changed, 0);
  cb->Change(1);
  EXPECT_EQ(selected, 0);  // ASCII, the first code page after the auto-detect row
  EXPECT_EQ(changed, 1);
  cb->Destroy();
}

// ---- a page with one item of every type ------------------------------------------------------

namespace {

// Declares a page with one item of every item type (the group buttons
// twice); returns the IDs by type.
std::map<int, int32_t> DeclareAllTypes(TSettingsObj& S, int32_t& APage) {
  APage = S.AddTab(15, "alltypes");
  const int32_t p = APage;
  std::map<int, int32_t> id;
  auto plain = [&S, p](TSOControlType AType, int32_t ACaption, const std::string& AKey, int32_t ADefaultInt,
                       const std::string& ADefaultStr) {
    const int32_t i = S.AddItem(p, ACaption, !AKey.empty(), AKey, ADefaultInt, ADefaultStr, -1, false, 0, 0);
    S.ItemRef(i).ItemType = AType;
    return i;
  };
  id[0] = S.AddLabel(p, 820, true, false, 0, 0, -1);
  id[1] = S.AddLabel(p, 822, false, false, 0, 0, -1);
  id[2] = plain(ctHTML, 853, "", 0, "");
  id[3] = plain(ctHTMLSection, 854, "", 0, "");
  id[4] = S.AddCheckBox(p, 837, false, "t_check", false, -1, false, 0);
  id[5] = S.AddCheckBox(p, 826, true, "t_radio", false, -1, false, 0);
  id[6] = S.AddPlainEdit(p, "t_plain", "plain", -1, false, 0, 0);
  id[7] = S.AddEdit(p, 96, false, "t_edittop", "top", -1, false, 0, 0);
  id[8] = S.AddEdit(p, 96, true, "t_editright", "right", -1, false, 0, 0);
  for (int t = 9; t <= 11; ++t) {
    id[t] = plain(static_cast<TSOControlType>(t), 250, "t_combo" + std::to_string(t), 0, "b");
    S.ItemRef(id[t]).Choices = {"a", "b", "c"};
  }
  id[12] = S.AddTextDialogButton(p, 30, "t_text", "text", -1, false, 0);
  id[13] = plain(ctButton, 30, "", 0, "");
  id[14] = S.AddRadioGroup(p, "t_group", 1, -1);
  id[15] = S.AddRadioGroupButton(p, id[14], 1, "one", 642, false, 0, 0, -1);
  S.AddRadioGroupButton(p, id[14], 2, "two", 643, true, 0, 0, -1);
  id[16] = plain(ctColorEditTextTop, 621, "t_color16", 0x0080FF, "FF8000");
  id[17] = plain(ctColorEditTextRight, 621, "t_color17", 0x336699, "996633");
  id[18] = S.AddFontNameEdit(p, 621, false, "t_font18", "DejaVu Sans", -1, false, 0, 0);
  id[19] = S.AddFontNameEdit(p, 621, true, "t_font19", "DejaVu Serif", -1, false, 0, 0);
  id[20] = S.AddCodePageComboBox(p, 595, false, "t_cp20", 65001, -1, false, 0, 0);
  id[21] = S.AddCodePageComboBox(p, 595, true, "t_cp21", 1252, -1, false, 0, 0);
  id[22] = plain(ctFontStyleComboBoxTextRight, 626, "t_style22", 1, "bold");
  id[23] = plain(ctFontStyleComboBoxTextTop, 626, "t_style23", 0, "regular");
  id[24] = plain(ctAlignmentComboBoxTextTop, 642, "t_align24", 0, "left");
  id[25] = plain(ctAlignmentComboBoxTextRight, 642, "t_align25", 2, "center");
  id[26] = plain(ctAlignmentVerticalComboBoxTextTop, 639, "t_valign26", 0, "top");
  id[27] = plain(ctAlignmentVerticalComboBoxTextRight, 639, "t_valign27", 2, "bottom");
  id[28] = S.AddResetButton(p, 47, id[16], false, 0, -1);
  id[29] = plain(ctFileListButton, 30, "", 0, "");
  id[30] = S.AddCharacterSetCheckBox(p, 837, id[7], "xyz", false, 0, -1);
  // The reset button resets every typed editor.
  std::string all;
  for (int t = 16; t <= 27; ++t) all += (all.empty() ? "" : ",") + std::to_string(id[t]);
  S.ItemRef(id[28]).ValueStr = all;
  return id;
}

const char* PrefixOf(int AType) {
  static const char* const p[] = {"la", "la", "hp", "hp", "cb", "rb", "ed", "ed", "ed", "co", "co",
                                  "co", "bt", "bt", "",   "rb", "ce", "ce", "fe", "fe", "cp", "cp",
                                  "fs", "fs", "ac", "ac", "av", "av", "bt", "bt", "cb"};
  return p[AType];
}

int ShotPPI() {
  const char* p = std::getenv("VX_SCREENSHOT_PPI");
  return p ? std::atoi(p) : 96;
}

}  // namespace

TEST_F(SettingsWindow, EveryItemTypeGetsItsControl) {
  int32_t page = 0;
  const auto id = DeclareAllTypes(S, page);
  SetScreenPPIOverride(ShotPPI());
  TSOWindow* w = Open(page);
  ASSERT_NE(w, nullptr);
  // Every type but the radio group has its control, named by its prefix.
  for (const auto& [type, i] : id) {
    if (type == ctRadioGroup) continue;
    auto* c = dynamic_cast<wxWindow*>(w->FindComponent(PrefixOf(type) + std::to_string(i)));
    ASSERT_NE(c, nullptr) << type;
    EXPECT_EQ(S.Item(i).Control, static_cast<void*>(c)) << type;
    EXPECT_TRUE(c->IsShown()) << type;
  }
  auto* ce16 = Get<TColorEdit>("ce" + std::to_string(id.at(16)));
  auto* ce17 = Get<TColorEdit>("ce" + std::to_string(id.at(17)));
  auto* fs22 = Get<TFontStyleComboBoxSpr>("fs" + std::to_string(id.at(22)));
  auto* fs23 = Get<TFontStyleComboBoxSpr>("fs" + std::to_string(id.at(23)));
  auto* ac24 = Get<TAlignmentComboBox>("ac" + std::to_string(id.at(24)));
  auto* ac25 = Get<TAlignmentComboBox>("ac" + std::to_string(id.at(25)));
  auto* av26 = Get<TAlignmentVerticalComboBox>("av" + std::to_string(id.at(26)));
  auto* av27 = Get<TAlignmentVerticalComboBox>("av" + std::to_string(id.at(27)));
  ASSERT_TRUE(ce16 && ce17 && fs22 && fs23 && ac24 && ac25 && av26 && av27);
  // Initial states from the items.
  EXPECT_EQ(ce16->ColorAsHexColor(), "FF8000");
  EXPECT_EQ(ce17->Edit()->Text(), "#996633");
  EXPECT_EQ(fs22->FontStyleType(), fstBold);
  EXPECT_EQ(fs23->FontStyleType(), fstRegular);
  EXPECT_EQ(ac25->Alignment(), taCenter);
  EXPECT_EQ(av27->Alignment(), tavBottom);
  EXPECT_EQ(WxToStr(ac24->GetString(2)), SprRes(651));
  EXPECT_EQ(WxToStr(fs23->GetString(3)), SprRes(627) + " " + SprRes(628));
  // Label above for 16, 23, 24, 26; right of the control for 17, 22, 25, 27.
  for (int t : {16, 23, 24, 26}) {
    auto* label = Get<TLabel>("la" + std::to_string(id.at(t)));
    auto* c = dynamic_cast<wxWindow*>(w->FindComponent(PrefixOf(t) + std::to_string(id.at(t))));
    EXPECT_EQ(label->GetPosition().x, c->GetPosition().x) << t;
    EXPECT_LT(label->GetRect().GetBottom(), c->GetPosition().y) << t;
  }
  for (int t : {17, 22, 25, 27}) {
    auto* label = Get<TLabel>("la" + std::to_string(id.at(t)));
    auto* c = dynamic_cast<wxWindow*>(w->FindComponent(PrefixOf(t) + std::to_string(id.at(t))));
    EXPECT_EQ(label->GetPosition().x, c->GetRect().GetRight() + 1 + 7) << t;
    EXPECT_NEAR(label->GetPosition().y + label->GetSize().y / 2, c->GetPosition().y + c->GetSize().y / 2, 1) << t;
  }
  Screenshot(w, ("settings_alltypes_" + std::to_string(ShotPPI()) + ".png").c_str());

  // Each change is stored at once and announced.
  Changes.clear();
  ce16->Edit()->SetText("#00ff80");
  EXPECT_EQ(S.Item(id.at(16)).ValueStr, "00FF80");
  EXPECT_EQ(S.Item(id.at(16)).ValueInt, 0x80FF00);
  EXPECT_TRUE(Changed(id.at(16), "00FF80", 0x80FF00));
  Changes.clear();
  ce16->Edit()->SetText("#12");  // incomplete: nothing
  EXPECT_EQ(S.Item(id.at(16)).ValueStr, "00FF80");
  EXPECT_TRUE(Changes.empty());
  fs23->Change(3);
  EXPECT_TRUE(Changed(id.at(23), "bold-italic", 3));
  ac24->Change(1);
  EXPECT_TRUE(Changed(id.at(24), "right", 1));
  av26->Change(2);  // the rows read Top, Bottom, Center
  EXPECT_TRUE(Changed(id.at(26), "center", 1));
  Get<TCheckBox>("cb" + std::to_string(id.at(4)))->SetChecked(true);
  EXPECT_TRUE(Changed(id.at(4), "1", 1));
  Get<TEdit>("ed" + std::to_string(id.at(7)))->SetText("12");
  EXPECT_TRUE(Changed(id.at(7), "12", 12));
  Get<TComboBox>("co" + std::to_string(id.at(10)))->SetText("c");
  EXPECT_TRUE(Changed(id.at(10), "c", 0));
  Get<TRadioButton>("rb" + std::to_string(id.at(15) + 1))->SetChecked(true);
  EXPECT_TRUE(Changed(id.at(14), "two", 2));
  Get<TFontNameEditSpr>("fe" + std::to_string(id.at(19)))->SetFontName("Liberation Mono");
  EXPECT_TRUE(Changed(id.at(19), "Liberation Mono", 0));
  Get<TCheckBox>("cb" + std::to_string(id.at(30)))->SetChecked(true);
  EXPECT_EQ(S.Item(id.at(7)).ValueStr, "12xyz");

  // The reset button sets every typed editor back, in the records and on screen.
  Get<TPaddingButton>("bt" + std::to_string(id.at(28)))->Click();
  EXPECT_EQ(S.Item(id.at(16)).ValueStr, "FF8000");
  EXPECT_EQ(ce16->ColorAsHexColor(), "FF8000");
  EXPECT_EQ(fs23->FontStyleType(), fstRegular);
  EXPECT_EQ(ac24->Alignment(), taLeftJustify);
  EXPECT_EQ(av26->Alignment(), tavTop);
  EXPECT_EQ(Get<TFontNameEditSpr>("fe" + std::to_string(id.at(19)))->FontName(), "DejaVu Serif");
  EXPECT_EQ(S.Item(id.at(23)).ValueStr, "regular");
  EXPECT_EQ(S.Item(id.at(24)).ValueInt, 0);

  // German and Arabic: captions and item texts follow, values stay.
  fs22->Change(2);
  S.SetLanguage(1);
  EXPECT_EQ(Get<TLabel>("la" + std::to_string(id.at(16)))->Caption(), SprRes(621));
  EXPECT_EQ(WxToStr(fs22->GetString(1)), SprRes(627));
  EXPECT_EQ(WxToStr(ac24->GetString(0)), SprRes(642));
  EXPECT_EQ(WxToStr(av26->GetString(1)), SprRes(641));
  EXPECT_EQ(fs22->GetSelection(), 2);
  EXPECT_EQ(ce16->ColorAsHexColor(), "FF8000");
  S.SetLanguage(13);
  EXPECT_EQ(w->GetLayoutDirection(), wxLayout_RightToLeft);
  Screenshot(w, ("settings_alltypes_ar_" + std::to_string(ShotPPI()) + ".png").c_str());
  EXPECT_EQ(WxToStr(ac24->GetString(0)), SprRes(642));
  EXPECT_EQ(fs22->FontStyleTypeAsString(), "italic");
  EXPECT_EQ(S.Item(id.at(22)).ValueStr, "italic");
  ce17->SetColorAsHexColor("000000");
  EXPECT_EQ(S.Item(id.at(17)).ValueStr, "000000");
  S.SetLanguage(0);
  EXPECT_EQ(w->GetLayoutDirection(), wxLayout_LeftToRight);
  EXPECT_EQ(WxToStr(fs22->GetString(1)), "Bold");
}

// The combo boxes of types 9 to 11 open their list 12 rows high; a longer
// list scrolls.
TEST_F(SettingsWindow, LongComboListsOpenTwelveRowsHigh) {
  int32_t page = 0;
  const auto id = DeclareAllTypes(S, page);
  TStrArray choices;
  for (int i = 1; i <= 30; ++i) choices.push_back("Choice " + std::to_string(i));
  for (int t = 9; t <= 11; ++t) S.ItemRef(id.at(t)).Choices = choices;
  TSOWindow* w = Open(page);
  ASSERT_NE(w, nullptr);
  for (int t = 9; t <= 11; ++t) {
    auto* c = Get<TComboBox>("co" + std::to_string(id.at(t)));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(AppliedDropDownCount(c), 12) << t;
  }
  // A real click on the arrow of one pops its list up.
  auto* c = Get<TComboBox>("co" + std::to_string(id.at(11)));
  w->Raise();
  ASSERT_TRUE(VxClickAt(c, wxPoint(c->GetClientSize().x - 8, c->GetClientSize().y / 2)));
  ASSERT_TRUE(VxWaitFor([&] { return DropDownListHeight(c) > 0; }, 30000)) << "the list did not pop up";
  VxWaitFor([&] { return DropDownRowHeight(c) > 0 && DropDownListHeight(c) >= 12 * DropDownRowHeight(c); });
  const int row = DropDownRowHeight(c);
  ASSERT_GT(row, 0);
  EXPECT_GE(DropDownListHeight(c), 12 * row);
  EXPECT_LT(DropDownListHeight(c), 14 * row) << "row " << row;
  Screenshot(w, "settings_combo_list.png");
  VxPressKey(WXK_ESCAPE);
  EXPECT_TRUE(VxWaitFor([&] { return DropDownListHeight(c) == 0; }, 30000)) << "the list did not close";
}

// Features this platform lacks say so in the string viewer, in their
// literal texts: the program-shortcut button (clicked) and a label-above
// item placed beside another (when its page is laid out).
TEST_F(SettingsWindow, NoticesOfMissingFeaturesShowTheirLiteralTexts) {
  std::vector<std::string> notices;
  SetRunTimeDialogHook([&notices](wxDialog* d) {
    auto* f = ComponentOf(d);
    auto* l = f ? dynamic_cast<TLabel*>(f->FindComponent("lb_message")) : nullptr;
    notices.push_back(WxToStr(d->GetTitle()) + ": " + (l ? l->Caption() : std::string("?")));
    d->CallAfter([d] { d->Close(); });
  });
  S.TabProgramShortCut = true;
  TSOWindow* w = Open(SOTabSystemIntegration);
  ASSERT_NE(w, nullptr);
  w->Raise();
  ASSERT_TRUE(VxClickOn(Get<TPaddingButton>("bt_programshortcut")));
  ASSERT_TRUE(VxWaitFor([&] { return !notices.empty(); }, 30000));
  EXPECT_EQ(notices, (std::vector<std::string>{"String: \"ShowSettingsDialogProgramShortCut  NOT IMPLEMENTED\""}));

  notices.clear();
  const int32_t page = S.AddTab(15, "beside");
  S.AddPlainEdit(page, "t_first", "first", -1, false, 0, 0);
  const int32_t top = S.AddEdit(page, 96, false, "t_top", "top", -1, false, 0, 0);
  S.ItemRef(top).AddBeside = true;
  S.SetWindow(nullptr);
  VxRunPendingEvents();
  Open(page);
  ASSERT_TRUE(VxWaitFor([&] { return !notices.empty(); }, 30000));
  EXPECT_EQ(notices.front(), "String: \"ctEditTextTop AddBeside Not Implemented\"");
  SetRunTimeDialogHook(nullptr);
}

TEST_F(SettingsWindow, ColourRoundTripsThroughTheSettingsFile) {
  int32_t page = 0;
  const auto id = DeclareAllTypes(S, page);
  Open(page);
  auto* ce = Get<TColorEdit>("ce" + std::to_string(id.at(17)));
  auto* fs = Get<TFontStyleComboBoxSpr>("fs" + std::to_string(id.at(23)));
  ASSERT_TRUE(ce && fs);
  ce->SetColorAsHexColor("1a2b3c");
  fs->Change(2);
  const std::string file = (ConfigHome() / "alltypes.vxs").string();
  ASSERT_TRUE(S.SaveSettings(2, file, false));
  // Python reads what we wrote, and writes other values for us to load.
  const std::string script =
      "import configparser,sys\n"
      "c=configparser.ConfigParser(interpolation=None)\n"
      "c.read(sys.argv[1],encoding='utf-8')\n"
      "s=c['alltypes']\n"
      "assert s['t_color17']=='1A2B3C', s['t_color17']\n"
      "assert s['t_style23']=='italic', s['t_style23']\n"
      "assert 't_color16' not in s\n"
      "s['t_color17']='C0FFEE'\n"
      "s['t_color16']='00ff00'\n"
      "s['t_align25']='right'\n"
      "c.write(open(sys.argv[1],'w',encoding='utf-8'),space_around_delimiters=False)\n";
  const std::string py = (ConfigHome() / "check.py").string();
  {
    FILE* f = std::fopen(py.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(script.c_str(), f);
    std::fclose(f);
  }
  ASSERT_EQ(std::system(("/usr/bin/python3 " + py + " " + file).c_str()), 0);
  ASSERT_TRUE(S.LoadSettings(file, false));
  EXPECT_EQ(ce->ColorAsHexColor(), "C0FFEE");
  EXPECT_EQ(S.Item(id.at(17)).ValueStr, "C0FFEE");
  EXPECT_EQ(S.Item(id.at(17)).ValueInt, 0xEEFFC0);
  EXPECT_EQ(Get<TColorEdit>("ce" + std::to_string(id.at(16)))->ColorAsHexColor(), "00FF00");
  EXPECT_EQ(Get<TAlignmentComboBox>("ac" + std::to_string(id.at(25)))->Alignment(), taRightJustify);
  EXPECT_EQ(S.Item(id.at(25)).ValueInt, 1);
  EXPECT_EQ(fs->FontStyleType(), fstItalic);
}

// ---- with the program's main window -------------------------------------------------------

class SettingsWindowInProgram : public ::testing::Test {
 protected:
  void TearDown() override { VxEndProgram(); }
};

TEST_F(SettingsWindowInProgram, ChangesReachTheMainWindow) {
  Tprog* p = VxStartProgram();
  ASSERT_NE(p, nullptr);
  TSettingsObj& S = p->KQ->Settings();
  // The Settings button of the Creator tab opens the creator page.
  TSOWindow* w = OpenSettingsWindow("");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ActivePageID(), p->SettingsPageCreator);
  Screenshot(w, "settings_creator.png");
  // Words side by side with "-" between them.
  auto* beside = dynamic_cast<TCheckBox*>(w->FindComponent("cb11"));
  auto* between = dynamic_cast<TEdit*>(w->FindComponent("ed12"));
  ASSERT_TRUE(beside && between);
  ASSERT_FALSE(beside->Checked());
  ASSERT_TRUE(VxClickOn(beside));
  ASSERT_TRUE(VxWaitFor([&] { return p->KQ->GetSettingsItemValueBool(11, false); }))
      << "the click on the check box did not reach the setting";
  ASSERT_TRUE(VxReplaceTextIn(between, "-"));
  ASSERT_TRUE(VxWaitFor([&] { return p->KQ->GetSettingsItemValueStr(12, "") == "-"; }))
      << "the text typed did not reach the setting";
  // Back in the main window (brought to the front as the user's click on it
  // would with a window manager): four words, Create.
  ASSERT_TRUE(RaiseForClick(p->bt_create));
  p->m_creator_out->SetText("");
  ASSERT_TRUE(VxReplaceTextIn(p->cb_anzahl, "4"));
  ASSERT_TRUE(VxClickOn(p->bt_create));
  ASSERT_TRUE(VxWaitFor([&] { return !p->m_creator_out->Text().empty(); })) << "Create wrote nothing";
  const std::string out = p->m_creator_out->Text();
  EXPECT_EQ(out.find('\n') == std::string::npos || out.find('\n') + 1 == out.size(), true) << out;
  EXPECT_GE(std::count(out.begin(), out.end(), '-'), 3) << out;
  // The font size reaches the memos at once.
  auto* tabs = dynamic_cast<wxNotebook*>(wxWindow::FindWindowByName("pc", w));
  ASSERT_NE(tabs, nullptr);
  ASSERT_TRUE(RaiseForClick(tabs));
  ASSERT_TRUE(VxClickTab(tabs, 0));
  auto* size = dynamic_cast<TEdit*>(w->FindComponent("ed2"));
  ASSERT_NE(size, nullptr);
  ASSERT_TRUE(VxReplaceTextIn(size, "21"));
  EXPECT_TRUE(VxWaitFor([&] { return p->m_creator_out->GetFont().GetPointSize() == 21; }))
      << "the memo's font size is " << p->m_creator_out->GetFont().GetPointSize();
  // The counter page from the Counter tab's button: the same window, on that
  // page, in the size it took for it.
  ASSERT_TRUE(RaiseForClick(p->pc));
  ASSERT_TRUE(VxClickTab(p->pc, 1));
  ASSERT_TRUE(VxClickOn(p->bt_settings_counter));
  EXPECT_TRUE(VxWaitFor([&] {
    return SettingsWindowOf(S) == w && w->ActivePageID() == p->SettingsPageCounter && SettingsWindowSettled(w);
  })) << "the settings window did not show the counter page in its size";
  EXPECT_EQ(SettingsWindowOf(S), w);
  EXPECT_EQ(w->ActivePageID(), p->SettingsPageCounter);
  Screenshot(w, "settings_counter.png");
  // Switching the language in the window re-captions the main window (the
  // language page's tab may lie beyond the tab strip's scrolled part, so the
  // page is chosen in code; the language is a click, once the window has
  // taken the page's size).
  w->SelectPage(SOTabLanguage);
  w->CaptionAndLayout();
  ASSERT_TRUE(VxWaitFor([&] { return SettingsWindowSettled(w); })) << "the language page did not settle";
  auto* de = dynamic_cast<TRadioButton*>(w->FindComponent("rb_language_1"));
  ASSERT_NE(de, nullptr);
  ASSERT_TRUE(RaiseForClick(de));
  ASSERT_TRUE(VxClickOn(de));
  EXPECT_TRUE(VxWaitFor([&] { return p->KQ->Language() == 1; })) << "the click did not switch the language";
  EXPECT_EQ(p->tab_creator->Caption(), SprRes(976));
  // The switch re-captions and lays out the window again.
  ASSERT_TRUE(VxWaitFor([&] { return SettingsWindowSettled(w); })) << "the language page did not settle";
  auto* en = dynamic_cast<TRadioButton*>(w->FindComponent("rb_language_0"));
  ASSERT_NE(en, nullptr);
  ASSERT_TRUE(VxClickOn(en));
  EXPECT_TRUE(VxWaitFor([&] { return p->KQ->Language() == 0; })) << "the click did not switch the language back";
  EXPECT_EQ(p->tab_creator->Caption(), "Creator");
}


// A file that is not a settings file, chosen through Save → Load File… with
// real keys, is refused with a message and the Creator keeps its values.
TEST_F(SettingsWindowInProgram, LoadFileRefusesAFileWithoutSettings) {
  Tprog* p = VxStartProgram();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(VxReplaceTextIn(p->cb_laenge, "2-4"));
  ASSERT_TRUE(VxReplaceTextIn(p->cb_anzahl, "9"));
  TSOWindow* w = OpenSettingsWindow("m_settings_save");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ActivePageID(), SOTabSave);
  auto* load = dynamic_cast<TButton*>(w->FindComponent("bt_save_load_file"));
  ASSERT_NE(load, nullptr);
  VxMessageBoxAnswerer boxes;
  {
    VxDialogDriver drive("Load Settings", VxDialogDriver::TypeLocation("/usr/bin/ls"));
    ASSERT_TRUE(VxClickOn(load));
    EXPECT_TRUE(drive.Join());
  }
  ASSERT_TRUE(VxWaitFor([&] { return !boxes.Requests.empty(); })) << "no message came";
  ASSERT_EQ(boxes.Requests.size(), 1u);
  EXPECT_EQ(boxes.Requests[0].Caption, "Error");
  EXPECT_EQ(boxes.Requests[0].Text,
            "This file holds none of the settings of Vorlix. Nothing has been changed.\n\n/usr/bin/ls");
  EXPECT_EQ(p->cb_laenge->Text(), "2-4");
  EXPECT_EQ(p->cb_anzahl->Text(), "9");
}

// The same file named on the command line: refused, the start file's values stay.
TEST_F(SettingsWindowInProgram, CommandLineRefusesAFileWithoutSettings) {
  const fs::path bad = VxProgramTempRoot() / "ls.vxs";
  std::filesystem::copy_file("/usr/bin/ls", bad, fs::copy_options::overwrite_existing);
  fs::create_directories(VxProgramStartFile().parent_path());
  {
    std::ofstream(VxProgramStartFile(), std::ios::binary) << "[creator]\nlength=2-4\nnumber=9\n";
  }
  SetCommandLineArgs({(VxProgramTempRoot() / "vorlix").string(), bad.string()});
  VxMessageBoxAnswerer boxes;
  Tprog* p = VxStartProgram();
  SetCommandLineArgs({});
  fs::remove(VxProgramStartFile());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->cb_laenge->Text(), "2-4");
  EXPECT_EQ(p->cb_anzahl->Text(), "9");
  ASSERT_FALSE(boxes.Requests.empty());
  for (const TMessageDlgRequest& r : boxes.Requests)
    EXPECT_EQ(r.Text, "This file holds none of the settings of Vorlix. Nothing has been changed.\n\n" + bad.string());
}

}  // namespace

TEST_F(SettingsWindow, EveryItemTypeChangedByRealClicksAndKeys) {
  int32_t page = 0;
  const auto id = DeclareAllTypes(S, page);
  TSOWindow* w = Open(page);
  ASSERT_NE(w, nullptr);
  // The page of every type is taller than the screen: the window starts at
  // its top edge so that all but the last rows can be reached.
  w->Move(w->GetPosition().x, 0);
  w->Raise();
  ASSERT_TRUE(VxWaitFor([&] { return XTop(w) == 0 && VxClickable(w); })) << "the window did not move to the top";
  auto control = [&](int AType) {
    auto* c = dynamic_cast<wxWindow*>(w->FindComponent(PrefixOf(AType) + std::to_string(id.at(AType))));
    EXPECT_NE(c, nullptr) << AType;
    return c;
  };
  // A click as a user gives it after scrolling the control into view (the
  // page scrolls to the control that takes the focus).
  auto click = [](wxWindow* AControl) { return VxFocus(AControl) && VxClickOn(AControl); };
  Changes.clear();
  // Check box: a click ticks it.
  ASSERT_TRUE(click(control(4)));
  EXPECT_TRUE(Changed(id.at(4), "1", 1));
  // Radio button of a group.
  auto* two = dynamic_cast<wxWindow*>(w->FindComponent("rb" + std::to_string(id.at(15) + 1)));
  ASSERT_TRUE(click(two));
  EXPECT_TRUE(Changed(id.at(14), "two", 2));
  // Edits, free-text combo box, colour edit and font name: typed.
  VxReplaceTextIn(control(7), "12");
  EXPECT_TRUE(Changed(id.at(7), "12", 12));
  VxReplaceTextIn(control(6), "typed");
  EXPECT_EQ(S.Item(id.at(6)).ValueStr, "typed");
  VxReplaceTextIn(control(10), "c");
  EXPECT_TRUE(Changed(id.at(10), "c", 0));
  VxReplaceTextIn(Get<TColorEdit>("ce" + std::to_string(id.at(16)))->Edit(), "#00ff80");
  EXPECT_TRUE(Changed(id.at(16), "00FF80", 0x80FF00));
  VxReplaceTextIn(Get<TFontNameEditSpr>("fe" + std::to_string(id.at(19)))->Edit(), "Liberation Mono");
  EXPECT_EQ(S.Item(id.at(19)).ValueStr, "Liberation Mono");
  // Choice boxes (code page, font style, alignments): the arrow key picks
  // the next row.
  const int cpBefore = S.Item(id.at(20)).ValueInt;
  ASSERT_TRUE(VxFocus(control(20)));
  VxPressKey(WXK_DOWN, wxMOD_NONE, control(20));
  EXPECT_NE(S.Item(id.at(20)).ValueInt, cpBefore);
  ASSERT_TRUE(VxFocus(control(23)));
  VxPressKey(WXK_DOWN, wxMOD_NONE, control(23));
  EXPECT_TRUE(Changed(id.at(23), "bold", 1));
  ASSERT_TRUE(VxFocus(control(24)));
  VxPressKey(WXK_DOWN, wxMOD_NONE, control(24));
  EXPECT_TRUE(Changed(id.at(24), "right", 1));
  ASSERT_TRUE(VxFocus(control(26)));
  VxPressKey(WXK_DOWN, wxMOD_NONE, control(26));
  EXPECT_EQ(S.Item(id.at(26)).ValueStr, "bottom");
  // The text dialog's button: a click opens the dialog, whose text is
  // typed and confirmed by a click on OK.
  auto previous = SetRunTimeDialogHook([](wxDialog* d) {
    d->CallAfter([d] {
      TComponent* f = ComponentOf(d);
      auto* m = dynamic_cast<wxWindow*>(f->FindComponent("m_input"));
      auto* ok = dynamic_cast<wxWindow*>(f->FindComponent("bt_ok"));
      if (m && ok && VxFocus(m)) {
        VxPressKey('a', wxMOD_CONTROL, m);
        VxTypeText("new text");
        VxClickOn(ok);
      }
      if (d->IsModal()) d->EndModal(mrCancel);
    });
  });
  ASSERT_TRUE(click(control(12)));
  SetRunTimeDialogHook(std::move(previous));
  EXPECT_EQ(S.Item(id.at(12)).ValueStr, "new text");

  // The last rows of that page lie below the screen: the reset button and
  // the character-set box are clicked on the program's own pages. The
  // Creator page's reset button brings the default rules back; the
  // Counter Characters page's "Umlauts Up" box adds its letters.
  S.ItemControlChange(21, TSOControlValue{"A>B", false, 0});
  w = Open(1);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(click(Get<TPaddingButton>("bt22")));
  EXPECT_EQ(S.GetItemValueStr(21, ""), DefaultReadabilityRules());
  w = Open(4);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(click(Get<TCheckBox>("cb52")));
  EXPECT_NE(S.GetItemValueStr(50, "").find("ÄÖÜ"), std::string::npos) << S.GetItemValueStr(50, "");
}

TEST_F(SettingsWindow, FileListButtonHandsItsLinkedObjectOn) {
  const int32_t page = S.AddTab(15, "filelist");
  const int32_t item = S.AddItem(page, 30, false, "", 0, "", -1, false, 0, 0);
  S.ItemRef(item).ItemType = ctFileListButton;
  int linked = 0;
  S.ItemRef(item).LinkedObject = &linked;
  std::vector<void*> got;
  TFileListButtonHandler previous = SetFileListButtonHandler([&](void* AObject) { got.push_back(AObject); });
  TSOWindow* w = Open(page);
  ASSERT_NE(w, nullptr);
  auto* button = Get<TPaddingButton>("bt" + std::to_string(item));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(VxClickOn(button));
  EXPECT_EQ(got, std::vector<void*>{&linked});
  // The window's method does the same for the button as sender; without a
  // handler the button does nothing.
  w->FileListButtonClick(button);
  EXPECT_EQ(got.size(), 2u);
  SetFileListButtonHandler({});
  w->FileListButtonClick(button);
  EXPECT_EQ(got.size(), 2u);
  SetFileListButtonHandler(std::move(previous));
}

// The pass after a language switch grows the window as every pass does:
// on the tallest page, in a window made lower than the page, a switch to
// Russian and back makes the window as high as the page needs (its next top,
// a section space and 45 for the tab strip), and keeps its width. (The pass
// after a switch skipped the growing; the pass the program runs afterwards
// hid that.)
TEST_F(SettingsWindow, LanguageSwitchGrowsTheWindowToThePage) {
  TSOWindow* w = Open(0);
  ASSERT_NE(w, nullptr);
  int32_t tallest = 0, tallestTop = 0;
  for (int32_t page = 0; page < S.GetCustomTabCount(); ++page) {
    Open(page);
    if (w->LastNextTop() > tallestTop) tallest = page, tallestTop = w->LastNextTop();
  }
  Open(tallest);
  const wxSize user(w->GetClientSize().x, tallestTop - 50);
  w->SetClientSize(user);
  ASSERT_TRUE(VxWaitFor([&] { return VxSizeApplied(w) && w->GetClientSize() == user; }))
      << "the window did not take the lower size";
  for (const SprLanguageId language : {LanguagesToSprLanguageId(langRU), SprLanguageId(0)}) {
    SCOPED_TRACE("language " + std::to_string(language));
    Get<TRadioButton>("rb_language_" + std::to_string(language))->SetChecked(true);
    ASSERT_EQ(SprCurrentLanguage(), language);
    VxRunPendingEvents();
    const int need = w->LastNextTop() + ScaleDesign(S.ControlArrangementSpaceVertical) + ScaleDesign(45);
    EXPECT_TRUE(VxWaitFor([&] { return w->GetClientSize().y == need; }))
        << "height " << w->GetClientSize().y << ", the page needs " << need;
    EXPECT_EQ(w->GetClientSize().x, user.x);
    w->SetClientSize(user);  // lower again for the next switch
    ASSERT_TRUE(VxWaitFor([&] { return VxSizeApplied(w) && w->GetClientSize() == user; }));
    Screenshot(w, language == 0 ? "settings_switched_back.png" : "settings_switched_ru.png");
  }
}
