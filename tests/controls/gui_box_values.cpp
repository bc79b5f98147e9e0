// A box shows the value it holds: every box with a value and a list of rows
// (the list boxes of the control set, the save panel's three pattern boxes
// in every storage profile, the boxes a settings page builds for its
// records) and every radio group and radio-style check box of a settings
// page, given each value through its setter, through a settings load and
// through a reset, including a value that is not among the rows. The box
// shows the row of that value, or no row, never another row; the radio
// buttons show the values their records hold; and the toolkit reports no
// assertion and no critical message.
//
// Which value a row stands for is asked of the box itself: the row is
// chosen as a user's choice chooses it and the value the box (or its
// record) then holds is read. So the check holds for any box whose rows map
// to values, without a copy of that mapping.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../app/vx_waits.h"
#include "../platform/VxGuiTestMain.h"
#include "../platform/VxInputDriver.h"
#include "AdvancedLineBreakComboBox.h"
#include "AlignmentComboBox.h"
#include "AlignmentVerticalComboBox.h"
#include "CSVParamComboBox.h"
#include "CodePageComboBox.h"
#include "ColorEdit.h"
#include "DateTimeEdit.h"
#include "EditWithButton.h"
#include "FontNameEditSpr.h"
#include "TimeShiftEdit.h"
#include "FileFormatComboBox.h"
#include "FontStyleComboBoxSpr.h"
#include "IDComboBox.h"
#include "IDComboBoxWithEdit.h"
#include "LineBreakComboBox.h"
#include "NumberComboBox.h"
#include "QNKBasic.h"
#include "QNKDocINI.h"
#include "QNKSettingsObject.h"
#include "QNKSettingsWindow.h"
#include "SaveSettingsContainer.h"
#include "SettingsContainerSpr.h"
#include "RadioButtonML.h"
#include "CheckBoxML.h"
#include "VxLayout.h"
#include "SizeTypeComboBox.h"
#include "TextComboBox.h"
#include "SprResGlobal.h"
#include "VxWinControl.h"

namespace fs = std::filesystem;

namespace {

// ---- the toolkit's critical messages -----------------------------------------------------
// GTK reports a refused call ("assertion 'GTK_IS_EDITABLE' failed") through
// GLib's log at the critical level; the toolkit's own assertions already
// fail the running test (VxGuiTestMain). The handlers are looked up at run
// time, as the platform layer looks up the toolkit's functions.
using TGLogFunc = void (*)(const char*, int, const char*, void*);
constexpr int kGLogCritical = 1 << 3;

std::vector<std::string>& Criticals() {
  static std::vector<std::string> list;
  return list;
}

void OnGLog(const char* ADomain, int ALevel, const char* AMessage, void*) {
  if (ALevel & kGLogCritical)
    Criticals().push_back(std::string(ADomain ? ADomain : "") + ": " + (AMessage ? AMessage : ""));
}

class TCriticalWatch {
 public:
  TCriticalWatch() {
    using TSetHandler = unsigned (*)(const char*, int, TGLogFunc, void*);
    using TSetDefault = TGLogFunc (*)(TGLogFunc, void*);
    auto setHandler = reinterpret_cast<TSetHandler>(dlsym(RTLD_DEFAULT, "g_log_set_handler"));
    auto setDefault = reinterpret_cast<TSetDefault>(dlsym(RTLD_DEFAULT, "g_log_set_default_handler"));
    EXPECT_TRUE(setHandler && setDefault) << "GLib's log functions were not found";
    if (!setHandler || !setDefault) return;
    for (const char* domain : {"Gtk", "Gdk", "GLib", "GLib-GObject", "Pango"})
      FIds.emplace_back(domain, setHandler(domain, kGLogCritical | (1 << 4), OnGLog, nullptr));
    FPreviousDefault = setDefault(OnGLog, nullptr);
    Criticals().clear();
  }
  ~TCriticalWatch() {
    using TRemove = void (*)(const char*, unsigned);
    using TSetDefault = TGLogFunc (*)(TGLogFunc, void*);
    auto remove = reinterpret_cast<TRemove>(dlsym(RTLD_DEFAULT, "g_log_remove_handler"));
    auto setDefault = reinterpret_cast<TSetDefault>(dlsym(RTLD_DEFAULT, "g_log_set_default_handler"));
    for (const auto& [domain, id] : FIds)
      if (remove) remove(domain, id);
    if (setDefault) setDefault(FPreviousDefault, nullptr);
  }

 private:
  std::vector<std::pair<const char*, unsigned>> FIds;
  TGLogFunc FPreviousDefault = nullptr;
};

// Fails with every critical message since the last call, and forgets them.
void ExpectNoCriticals(const std::string& AWhere) {
  for (const std::string& m : Criticals()) ADD_FAILURE() << AWhere << ": the toolkit reported \"" << m << "\"";
  Criticals().clear();
}

// ---- the record of what the checks enumerated -----------------------------------------------

std::vector<std::string>& Findings() {
  static std::vector<std::string> list;
  return list;
}

// A user's choice of row AIndex of a toolkit box, as the toolkit reports it.
void ChooseRow(wxComboBox* ABox, int AIndex) {
  ABox->SetSelection(AIndex);
  wxCommandEvent e(wxEVT_COMBOBOX, ABox->GetId());
  e.SetEventObject(ABox);
  e.SetInt(AIndex);
  e.SetString(ABox->GetString(static_cast<unsigned>(AIndex)));
  ABox->GetEventHandler()->ProcessEvent(e);
}

// A box under test: the toolkit box that shows its rows, the value it holds
// now, and whether it has a text field of its own.
struct TBoxView {
  TBoxView() = default;
  TBoxView(wxComboBox* ABox, std::function<std::string()> AHeld, bool AEditable)
      : Box(ABox), Held(std::move(AHeld)), Editable(AEditable) {}
  wxComboBox* Box = nullptr;
  std::function<std::string()> Held;
  bool Editable = false;
  // The box's language step, for a box whose rows a language switch
  // captions anew (0 English, 1 German, 2 Arabic); empty for a box whose
  // rows its host gives.
  std::function<void(int)> Switch;
};

// A caption of the language: "<text>" in English, "<text>-de", "<text>-ar".
std::string InLanguage(int ALanguage, const std::string& AText) {
  return AText + (ALanguage == 1 ? "-de" : ALanguage == 2 ? "-ar" : "");
}

// The value each row stands for: each row chosen in turn, the held value
// read after it. The box is left with some row chosen.
std::vector<std::string> RowValues(const TBoxView& AView) {
  std::vector<std::string> values;
  for (unsigned i = 0; i < AView.Box->GetCount(); ++i) {
    ChooseRow(AView.Box, static_cast<int>(i));
    values.push_back(AView.Held());
  }
  return values;
}

// The box shows the row of the value it holds, or no row when no row stands
// for it (then a list without a text field shows nothing), never another
// row. AWhat names the box, the source and the value given. Returns what
// the box showed.
std::string ExpectShowsHeld(const TBoxView& AView, const std::string& AWhat) {
  const std::string held = AView.Held();
  const int shown = AView.Box->GetSelection();
  const std::string text = WxToStr(AView.Box->GetValue());
  const std::vector<std::string> rows = RowValues(AView);
  const auto it = std::find(rows.begin(), rows.end(), held);
  const int rowOfHeld = it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
  std::string found = "holds \"" + held + "\", shows ";
  if (shown >= 0 && shown < static_cast<int>(rows.size())) {
    found += "row " + std::to_string(shown) + " \"" + text + "\"";
    EXPECT_EQ(rows[static_cast<size_t>(shown)], held)
        << AWhat << ": the box shows the row of \"" << rows[static_cast<size_t>(shown)] << "\"";
    EXPECT_EQ(text, WxToStr(AView.Box->GetString(static_cast<unsigned>(shown)))) << AWhat;
  } else {
    found += "no row" + (text.empty() ? std::string() : " (text \"" + text + "\")");
    // A box with a text field shows the text of the value's row in it.
    if (AView.Editable && rowOfHeld >= 0)
      EXPECT_EQ(text, WxToStr(AView.Box->GetString(static_cast<unsigned>(rowOfHeld))))
          << AWhat << ": the text is not that of the value's row " << rowOfHeld;
    else
      EXPECT_EQ(rowOfHeld, -1) << AWhat << ": no row is shown, though row " << rowOfHeld << " stands for the value";
    if (!AView.Editable) {
      EXPECT_EQ(text, "") << AWhat << ": a list shows a text that is none of its rows";
    }
  }
  Findings().push_back(AWhat + ": " + found);
  return found;
}

// ---- a host window --------------------------------------------------------------------------

struct THost {
  wxFrame* Frame;
  wxPanel* Panel;
  THost() {
    Frame = new TWinControl<wxFrame>(nullptr, nullptr, wxID_ANY, "boxes", wxPoint(40, 40), wxSize(700, 400));
    Panel = new wxPanel(Frame);
    Panel->SetSize(Frame->GetClientSize());
    Frame->Show();
    EXPECT_TRUE(VxWaitFor([this] { return VxXShown(Frame); })) << "the host window was not shown";
  }
  ~THost() {
    Frame->Destroy();
    VxRunPendingEvents();
  }
};

class BoxValues : public ::testing::Test {
 protected:
  static void TearDownTestSuite() {
    // The closing note of the run: what the checks enumerated.
    std::printf("[ box values ] %zu checks:\n", Findings().size());
    for (const std::string& f : Findings()) std::printf("  %s\n", f.c_str());
  }
  TCriticalWatch Watch;
};

// ---- the list boxes of the control set, through their setters ---------------------------------

// One kind of box: made on a parent; its view; its setters, each giving a
// value as text (the row values the box reports and values no row has).
struct TSetter {
  const char* Name;
  std::function<void(const std::string&)> Set;
};
struct TKind {
  std::string Name;
  std::function<void(wxWindow*, TBoxView&, std::vector<TSetter>&)> Make;
  std::vector<std::string> Foreign;  // values that are none of the rows
};

std::vector<TKind> Kinds() {
  std::vector<TKind> kinds;
  for (const bool editable : {false, true}) {
    kinds.push_back({std::string("ID combo box") + (editable ? ", editable" : ", list only"),
                     [editable](wxWindow* p, TBoxView& v, std::vector<TSetter>& s) {
                       auto* c = new TIDComboBox(nullptr, p);
                       c->SetAllowEditing(editable);
                       for (int i = 0; i < 5; ++i) c->AddItem("Row " + std::to_string(i), "r" + std::to_string(i), i * 10);
                       v = {c->Box(), [c] { return c->SelectedStrId(); }, editable};
                       s.push_back({"SetSelectedStrId", [c](const std::string& x) { c->SetSelectedStrId(x); }});
                       s.push_back({"SetSelectedIntId", [c](const std::string& x) {
                                      c->SetSelectedIntId(x.size() > 1 && x[0] == 'r' ? std::atoi(x.c_str() + 1) * 10 : 77);
                                    }});
                     },
                     {"r9", "nonsense"}});
  }
  kinds.push_back({"ID combo box with edit", [](wxWindow* p, TBoxView& v, std::vector<TSetter>& s) {
                     auto* c = new TIDComboBoxWithEdit(nullptr, p);
                     for (int i = 0; i < 4; ++i) c->AddItem("Row " + std::to_string(i), "r" + std::to_string(i), i, false);
                     v = {c->List(), [c] { return c->SelectedStrId(); }, false};
                     s.push_back({"SetSelectedStrId", [c](const std::string& x) { c->SetSelectedStrId(x); }});
                   }, {"r9", "nonsense"}});
  kinds.push_back({"code page", [](wxWindow* p, TBoxView& v, std::vector<TSetter>& s) {
                     auto* c = new TCodePageComboBox(nullptr, p);
                     v = {c, [c] { return std::to_string(c->CodePage()); }, false};
                     v.Switch = [c](int l) {
                       c->CaptionFunction = [l](int32_t id, bool) { return InLanguage(l, std::to_string(id)); };
                       c->UpdateItems();
                     };
                     s.push_back({"SetCodePage", [c](const std::string& x) { c->SetCodePage(std::atoi(x.c_str())); }});
                     s.push_back({"SetCodePageAsString", [c](const std::string& x) { c->SetCodePageAsString(x); }});
                   }, {"12345", "nonsense"}});
  kinds.push_back({"code page with auto detect and keep", [](wxWindow* p, TBoxView& v, std::vector<TSetter>& s) {
                     auto* c = new TCodePageComboBox(nullptr, p);
                     c->SetShowItems(true, true);
                     v = {c, [c] { return std::to_string(c->CodePage()); }, false};
                     s.push_back({"SetCodePage", [c](const std::string& x) { c->SetCodePage(std::atoi(x.c_str())); }});
                   }, {"12345"}});
  kinds.push_back({"line break", [](wxWindow* p, TBoxView& v, std::vector<TSetter>& s) {
                     auto* c = new TLineBreakComboBox(nullptr, p);
                     v = {c, [c] { return std::to_string(c->LineBreak()); }, false};
                     v.Switch = [c](int l) {
                       SprSetLanguage(l);
                       c->UpdateItems();
                     };
                     s.push_back({"SetLineBreak", [c](const std::string& x) { c->SetLineBreak(std::atoi(x.c_str())); }});
                   }, {"999"}});
  kinds.push_back({"line break, all rows", [](wxWindow* p, TBoxView& v, std::vector<TSetter>& s) {
                     auto* c = new TLineBreakComboBox(nullptr, p);
                     c->SetShowItems(true, true, true, true);
                     v = {c, [c] { return c->LineBreakAsIsoString(); }, false};
                     s.push_back({"SetLineBreakAsIsoString", [c](const std::string& x) { c->SetLineBreakAsIsoString(x); }});
                   }, {"nonsense"}});
  kinds.push_back({"advanced line break", [](wxWindow* p, TBoxView& v, std::vector<TSetter>& s) {
                     auto* c = new TAdvancedLineBreakComboBox(nullptr, p);
                     v = {c->List(), [c] { return c->SelectedStrId(); }, false};
                     v.Switch = [c](int l) {
                       SprSetLanguage(l);
                       c->UpdateItems();
                     };
                     s.push_back({"SetSelectedStrId", [c](const std::string& x) { c->SetSelectedStrId(x); }});
                   }, {"nonsense"}});
  kinds.push_back({"CSV parameter", [](wxWindow* p, TBoxView& v, std::vector<TSetter>& s) {
                     auto* c = new TCSVParamComboBox(nullptr, p);
                     v = {c->List(), [c] { return c->SelectedStrId(); }, false};
                     v.Switch = [c](int l) {
                       SprSetLanguage(l);
                       c->UpdateItems();
                     };
                     s.push_back({"SetSelectedStrId", [c](const std::string& x) { c->SetSelectedStrId(x); }});
                   }, {"nonsense"}});
  kinds.push_back({"font style", [](wxWindow* p, TBoxView& v, std::vector<TSetter>& s) {
                     auto* c = new TFontStyleComboBoxSpr(nullptr, p);
                     c->SetLanguage();
                     v = {c, [c] { return c->FontStyleTypeAsString(); }, false};
                     v.Switch = [c](int l) {
                       SprSetLanguage(l);
                       c->SetLanguage();
                     };
                     s.push_back({"SetFontStyleTypeAsString", [c](const std::string& x) { c->SetFontStyleTypeAsString(x); }});
                   }, {"nonsense"}});
  kinds.push_back({"size type", [](wxWindow* p, TBoxView& v, std::vector<TSetter>& s) {
                     auto* c = new TSizeTypeComboBox(nullptr, p);
                     v = {c, [c] { return c->SizeTypeAsString(); }, false};
                     v.Switch = [c](int l) { c->SetStrBestUnit(InLanguage(l, "best")); };
                     s.push_back({"SetSizeTypeAsString", [c](const std::string& x) { c->SetSizeTypeAsString(x); }});
                   }, {"nonsense"}});
  kinds.push_back({"alignment", [](wxWindow* p, TBoxView& v, std::vector<TSetter>& s) {
                     auto* c = new TAlignmentComboBox(nullptr, p);
                     v = {c, [c] { return c->AlignmentAsText(); }, false};
                     v.Switch = [c](int l) {
                       c->SetStrAlignLeft(InLanguage(l, "left"));
                       c->SetStrAlignRight(InLanguage(l, "right"));
                       c->SetStrAlignCenter(InLanguage(l, "center"));
                     };
                     s.push_back({"SetAlignmentAsText", [c](const std::string& x) { c->SetAlignmentAsText(x); }});
                   }, {"nonsense"}});
  kinds.push_back({"vertical alignment", [](wxWindow* p, TBoxView& v, std::vector<TSetter>& s) {
                     auto* c = new TAlignmentVerticalComboBox(nullptr, p);
                     v = {c, [c] { return c->AlignmentAsText(); }, false};
                     v.Switch = [c](int l) {
                       c->SetStrAlignTop(InLanguage(l, "top"));
                       c->SetStrAlignBottom(InLanguage(l, "bottom"));
                       c->SetStrAlignCenter(InLanguage(l, "center"));
                     };
                     s.push_back({"SetAlignmentAsText", [c](const std::string& x) { c->SetAlignmentAsText(x); }});
                   }, {"nonsense"}});
  for (const auto profile : {ffpImgDefFromFile, ffpImgAllNew, ffpTextDefNew}) {
    kinds.push_back({"file format, profile " + std::to_string(profile),
                     [profile](wxWindow* p, TBoxView& v, std::vector<TSetter>& s) {
                       auto* c = new TFileFormatComboBox(nullptr, p);
                       c->SetProfile(profile);
                       v = {c->Box(), [c] { return c->Extension(); }, c->AllowEditing()};
                       v.Switch = [c](int l) { c->SetLanguage(l); };
                       s.push_back({"SetExtension", [c](const std::string& x) { c->SetExtension(x); }});
                     },
                     {"XYZ", "TXT", "PNG"}});
  }
  kinds.push_back({"text combo box", [](wxWindow* p, TBoxView& v, std::vector<TSetter>& s) {
                     auto* c = new TTextComboBox(nullptr, p);
                     c->SetItems({"<tab>", "<space>", "x"});
                     // The text as the box holds it: placeholders as its rows name them.
                     v = {c, [c] { return c->GetTextRaw(); }, true};
                     v.Switch = [c](int l) { c->SetLanguage(l); };
                     s.push_back({"SetTextRaw", [c](const std::string& x) { c->SetTextRaw(x); }});
                   }, {"nonsense", "<tabs>"}});
  for (const bool editable : {false, true}) {
    kinds.push_back({std::string("number") + (editable ? ", editable" : ", list only"),
                     [editable](wxWindow* p, TBoxView& v, std::vector<TSetter>& s) {
                       auto* c = new TNumberComboBox(nullptr, p);
                       c->SetAllowEditing(editable);
                       v = {c->Box(), [c] { return c->ValueAsString(); }, editable};
                       s.push_back({"SetValueAsString", [c](const std::string& x) { c->SetValueAsString(x); }});
                     },
                     {"7", "123457", "nonsense"}});
  }
  return kinds;
}

}  // namespace

// Each box kind, each of its setters, each value its rows stand for and
// values none of them stands for.
TEST_F(BoxValues, EveryListBoxShowsTheValueItsSetterGave) {
  THost h;
  for (const TKind& k : Kinds()) {
    TBoxView v;
    std::vector<TSetter> setters;
    k.Make(h.Panel, v, setters);
    ASSERT_NE(v.Box, nullptr) << k.Name;
    std::vector<std::string> values = RowValues(v);
    values.insert(values.end(), k.Foreign.begin(), k.Foreign.end());
    for (const TSetter& s : setters) {
      for (const std::string& value : values) {
        const std::string what = k.Name + " | " + s.Name + "(\"" + value + "\")";
        s.Set(value);
        ExpectShowsHeld(v, what);
        ExpectNoCriticals(what);
      }
    }
  }
}

// Each box kind whose rows a language switch captions anew, each of its
// setters, each value none of its rows stands for, then a switch to each
// language: the box holds the value it was given, and shows no row (or, with
// a text field, the value's text), never the row another value has.
TEST_F(BoxValues, AValueNoRowNamesStaysThroughALanguageSwitch) {
  THost h;
  int switched = 0;
  for (const TKind& k : Kinds()) {
    TBoxView v;
    std::vector<TSetter> setters;
    k.Make(h.Panel, v, setters);
    ASSERT_NE(v.Box, nullptr) << k.Name;
    if (!v.Switch) continue;
    ++switched;
    for (const TSetter& s : setters) {
      for (const std::string& value : k.Foreign) {
        for (const int language : {1, 2, 0}) {
          const std::string what =
              k.Name + " | " + s.Name + "(\"" + value + "\"), then language " + std::to_string(language);
          v.Switch(0);
          s.Set(value);
          const std::string held = v.Held();
          v.Switch(language);
          EXPECT_EQ(v.Held(), held) << what << ": the switch changed the value";
          ExpectShowsHeld(v, what);
          ExpectNoCriticals(what);
        }
      }
    }
    v.Switch(0);
  }
  SprSetLanguage(0);
  EXPECT_GE(switched, 12) << "the box kinds with a language step";
}

// ---- the edits that hold a value of their own -------------------------------------------------

// An edit whose value has a form of its own (a colour, a date, a time
// shift, a font or a path): made on a parent; its setter; the value it then
// holds, as text; the text it shows.
struct TEditKind {
  std::string Name;
  std::function<void(wxWindow*, std::function<void(const std::string&)>&, std::function<std::string()>&,
                     std::function<std::string()>&)>
      Make;
  std::vector<std::string> Values;  // values in range, out of range and of no form
};

std::vector<TEditKind> EditKinds() {
  using TSet = std::function<void(const std::string&)>;
  using TGet = std::function<std::string()>;
  return {
      {"colour edit",
       [](wxWindow* p, TSet& set, TGet& held, TGet& shown) {
         auto* c = new TColorEdit(nullptr, p);
         set = [c](const std::string& x) { c->SetColorAsHexColor(x); };
         held = [c] { return c->ColorAsHexColor(); };
         shown = [c] { return WxToStr(c->Edit()->GetValue()); };
       },
       {"#102030", "#FFFFFF", "#1020304", "#GGHHII", "102030", "nonsense", ""}},
      {"date-time edit",
       [](wxWindow* p, TSet& set, TGet& held, TGet& shown) {
         auto* c = new TDateTimeEdit(nullptr, p, "de_DE.UTF-8");
         set = [c](const std::string& x) { c->SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(x); };
         held = [c] { return c->DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(); };
         shown = [c] { return c->Text(); };
       },
       {"20240229123456", "20230229123456", "20241301000000", "20240101256161", "99999999999999", "2024", "nonsense"}},
      {"time shift edit",
       [](wxWindow* p, TSet& set, TGet& held, TGet& shown) {
         auto* c = new TTimeShiftEdit(nullptr, p);
         set = [c](const std::string& x) { c->SetValue(x); };
         held = [c] { return c->Value(); };
         shown = [c] {
           return WxToStr(c->NumberEdit()->GetValue()) + " | " + WxToStr(c->UnitBox()->Box()->GetValue());
         };
       },
       {"5d", "-3h", "99999999999999999999y", "99999999999h", "2147483648d", "-2147483649w", "2147483647w", "5q",
        "xd", "d", "nonsense"}},
      {"edit with button",
       [](wxWindow* p, TSet& set, TGet& held, TGet& shown) {
         auto* c = new TEditWithButton(nullptr, p);
         set = [c](const std::string& x) { c->SetValue(x); };
         held = [c] { return c->Value(); };
         shown = [c] { return WxToStr(c->Edit()->GetValue()); };
       },
       {"/in/a.txt", "", "\xC3\xA4 \xE2\x82\xAC"}},
      {"font name edit",
       [](wxWindow* p, TSet& set, TGet& held, TGet& shown) {
         auto* c = new TFontNameEditSpr(nullptr, p);
         set = [c](const std::string& x) { c->SetFontName(x); };
         held = [c] { return c->FontName(); };
         shown = [c] { return WxToStr(c->Edit()->GetValue()); };
       },
       {"DejaVu Sans", "No Such Font 4711", ""}},
  };
}

// Each edit given each value through its setter shows what it holds: a
// fresh edit given the held value shows the same text and holds the same
// value (so the text shown is that of the value held, whatever the value
// given was).
TEST_F(BoxValues, EveryEditShowsTheValueItsSetterGave) {
  THost h;
  for (const TEditKind& k : EditKinds()) {
    std::function<void(const std::string&)> set, freshSet;
    std::function<std::string()> held, shown, freshHeld, freshShown;
    k.Make(h.Panel, set, held, shown);
    k.Make(h.Panel, freshSet, freshHeld, freshShown);
    for (const std::string& value : k.Values) {
      const std::string what = k.Name + " | set \"" + value + "\"";
      set(value);
      const std::string nowHeld = held(), nowShown = shown();
      freshSet(nowHeld);
      EXPECT_EQ(freshHeld(), nowHeld) << what << ": its value given again is another value";
      EXPECT_EQ(freshShown(), nowShown) << what << ": it shows \"" << nowShown << "\" holding \"" << nowHeld
                                        << "\", which shows as \"" << freshShown() << "\"";
      Findings().push_back(what + ": holds \"" + nowHeld + "\", shows \"" + nowShown + "\"");
      ExpectNoCriticals(what);
    }
  }
}

// ---- the save panel ----------------------------------------------------------------------------

namespace {

// The three pattern boxes of a save panel; the value each stands for.
struct TPanelBox {
  const char* Name;
  const char* Key;
  TSaveSettingsBox* (TSaveSettingsContainer::*Box)() const;
  const std::string& (TSaveSettingsContainer::*Value)() const;
  void (TSaveSettingsContainer::*Set)(const std::string&);
};
const TPanelBox kPanelBoxes[] = {
    {"folder", "folder", &TSaveSettingsContainer::FolderBox, &TSaveSettingsContainer::ValFolder,
     &TSaveSettingsContainer::SetValFolder},
    {"name", "name", &TSaveSettingsContainer::NameBox, &TSaveSettingsContainer::ValName,
     &TSaveSettingsContainer::SetValName},
    {"format", "format", &TSaveSettingsContainer::FormatBox, &TSaveSettingsContainer::ValFormat,
     &TSaveSettingsContainer::SetValFormat},
};

}  // namespace

// Every storage profile; each box given each value its rows stand for, a
// value of another profile and one of no profile, through its setter and
// through a settings load; the options through a load and a reset. (With
// an image profile the format box, a list without a text field, went on
// showing "<keep>" for the value PNG or TXT, and GTK reported
// "gtk_editable_get_chars: assertion 'GTK_IS_EDITABLE' failed".)
TEST_F(BoxValues, TheSavePanelShowsTheValuesItHolds) {
  THost h;
  for (int profile = spCustom; profile <= spTextDocImgSpreadsheetDefNew; ++profile) {
    auto* panel = new TSaveSettingsContainer(nullptr, h.Panel);
    panel->SetSize(0, 0, 400, 300);
    panel->SetStorageProfile(static_cast<TSaveSettingsContainerStorageProfile>(profile));
    for (const TPanelBox& b : kPanelBoxes) {
      TSaveSettingsBox* box = (panel->*b.Box)();
      TBoxView v{box->Box(), [panel, &b] { return (panel->*b.Value)(); }, box->AllowEditing()};
      std::vector<std::string> values = RowValues(v);
      for (const char* other : {"<keep>", "PNG", "TXT", "%name%-1", "nonsense"}) values.push_back(other);
      for (const char* source : {"setter", "load"}) {
        for (const std::string& value : values) {
          const std::string what = "save panel, profile " + std::to_string(profile) + ", " + b.Name + " box | " +
                                   source + "(\"" + value + "\")";
          // From another value first, so that each source writes.
          (panel->*b.Set)("%other%");
          if (std::string(source) == "setter") {
            (panel->*b.Set)(value);
          } else {
            TDocINI ini;
            ini.WriteString("out", b.Key, value);
            panel->LoadSettings(ini, "out", false);
          }
          EXPECT_EQ((panel->*b.Value)(), value) << what;
          ExpectShowsHeld(v, what);
          if (box->AllowEditing()) {
            EXPECT_EQ(WxToStr(box->GetValue()), (panel->*b.Value)()) << what;
          }
          ExpectNoCriticals(what);
        }
      }
    }
    // The options: the radio buttons and check boxes show the options.
    auto expectOptions = [&](const std::string& AWhat) {
      EXPECT_EQ(panel->OverwriteRadio()->GetValue(), panel->OptOverwriteFile()) << AWhat;
      EXPECT_EQ(panel->NewFileRadio()->GetValue(), !panel->OptOverwriteFile()) << AWhat;
      EXPECT_EQ(panel->SaveOnlyCheck()->GetValue(), panel->OptSaveOnlyInCaseOfChange()) << AWhat;
      EXPECT_EQ(panel->KeepDateCheck()->GetValue(), panel->OptKeepDateOfOriginalFile()) << AWhat;
      EXPECT_EQ(panel->DeleteCheck()->GetValue(), panel->OptDeleteOriginalFile()) << AWhat;
      EXPECT_EQ(panel->OpenCheck()->GetValue(), panel->OptOpenFileAfterCreating()) << AWhat;
      Findings().push_back(AWhat + ": overwrite " + std::to_string(panel->OptOverwriteFile()) + " shown " +
                           std::to_string(panel->OverwriteRadio()->GetValue()));
      ExpectNoCriticals(AWhat);
    };
    for (const char* value : {"1", "0", "x"}) {
      TDocINI ini;
      for (const char* key :
           {"overwrite_file", "delete_original_file", "open_file_after_creating", "save_only_in_case_of_change",
            "keep_file_date"})
        ini.WriteString("out", key, value);
      panel->LoadSettings(ini, "out", true);
      expectOptions("save panel, profile " + std::to_string(profile) + ", options | load(\"" + value + "\")");
      panel->DefaultOptOverwriteFile = panel->DefaultOptDeleteOriginalFile = std::string(value) != "1";
      panel->ResetOptions();
      expectOptions("save panel, profile " + std::to_string(profile) + ", options | reset");
    }
    panel->Destroy();
  }
}

// ---- the boxes and radio buttons of a settings page ---------------------------------------------

namespace {

// A settings page with a record of every item type that the settings window
// shows as a box with rows or as a radio button: two radio groups, a
// radio-style check box between them and one after them, the code-page,
// font-style and alignment boxes and a combo box with choices.
struct TSettingsPage {
  TSettingsObj S;
  int32_t Page = 0;
  fs::path File;

  TSettingsPage() {
    InstallSettingsWindow(S);
    S.TabCodePage = false;
    S.TabSaveSettings = false;
    S.TabLanguage = false;
    Page = S.AddTab(15, "boxes");
    const int32_t p = Page;
    auto plain = [this, p](TSOControlType AType, int32_t ACaption, const std::string& AKey, int32_t ADefaultInt,
                           const std::string& ADefaultStr) {
      const int32_t i = S.AddItem(p, ACaption, true, AKey, ADefaultInt, ADefaultStr, -1, false, 0, 0);
      S.ItemRef(i).ItemType = AType;
      return i;
    };
    const int32_t g1 = S.AddRadioGroup(p, "group_one", 1, -1);
    S.AddRadioGroupButton(p, g1, 1, "one_a", 642, false, 0, 0, -1);
    S.AddRadioGroupButton(p, g1, 2, "one_b", 643, true, 0, 0, -1);
    S.AddCheckBox(p, 826, true, "lone_first", false, -1, false, 0);
    const int32_t g2 = S.AddRadioGroup(p, "group_two", 2, -1);
    S.AddRadioGroupButton(p, g2, 1, "two_a", 639, false, 0, 0, -1);
    S.AddRadioGroupButton(p, g2, 2, "two_b", 641, true, 0, 0, -1);
    S.AddRadioGroupButton(p, g2, 3, "two_c", 651, true, 0, 0, -1);
    S.AddCheckBox(p, 826, true, "lone_second", true, -1, false, 0);
    S.AddCodePageComboBox(p, 595, false, "codepage", 65001, -1, false, 0, 0);
    plain(ctFontStyleComboBoxTextTop, 626, "style", 1, "bold");
    plain(ctAlignmentComboBoxTextRight, 642, "align", 2, "center");
    plain(ctAlignmentVerticalComboBoxTextTop, 639, "valign", 0, "top");
    const int32_t co = plain(ctComboBoxTextTop, 250, "choice", 0, "b");
    S.ItemRef(co).Choices = {"a", "b", "c"};
    File = fs::temp_directory_path() / ("vx_box_values_" + std::to_string(getpid()) + ".ini");
  }
  ~TSettingsPage() {
    S.SetWindow(nullptr);
    VxRunPendingEvents();
    fs::remove(File);
  }
  TSOWindow* Open() {
    S.ShowSettingsDialog(Page);
    TSOWindow* w = nullptr;
    EXPECT_TRUE(VxWaitFor([&] { return (w = SettingsWindowOf(S)) != nullptr && VxXShown(w) && VxSizeApplied(w); }))
        << "the settings window did not open";
    VxRunPendingEvents();
    return w;
  }
  // The record of a control of the window (its Tag is the item index).
  int32_t ItemOf(wxWindow* AControl) const {
    for (int32_t i = 0; i < S.ItemCount(); ++i)
      if (S.Item(i).Control == static_cast<void*>(AControl)) return i;
    return -1;
  }
  // Writes the settings with AKey's value replaced by AValue and loads them.
  void LoadWith(const std::string& AKey, const std::string& AValue) {
    ASSERT_TRUE(S.SaveSettings(2, File.string(), false));
    std::ifstream in(File);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    const std::string before = text.str();
    std::string after =
        std::regex_replace(before, std::regex("(^|\n)" + AKey + "=[^\r\n]*"), "$1" + AKey + "=" + AValue);
    // A value equal to its default is not written: the key joins the page's
    // section.
    if (after == before && before.find("\n" + AKey + "=") == std::string::npos) {
      const std::string section = "[" + S.Tabs().at(static_cast<size_t>(Page)).IniSection + "]";
      const size_t at = after.find(section);
      ASSERT_NE(at, std::string::npos) << section << " was not written:\n" << before;
      after.insert(after.find('\n', at) + 1, AKey + "=" + AValue + "\n");
    }
    ASSERT_NE(after.find(AKey + "=" + AValue), std::string::npos) << AKey << " was not written";
    std::ofstream(File, std::ios::trunc) << after;
    ASSERT_TRUE(S.LoadSettings(File.string(), false));
  }
};

// The boxes a settings window built, found among its controls.
std::vector<wxComboBox*> BoxesOf(wxWindow* AWindow) {
  std::vector<wxComboBox*> boxes;
  std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
    if (auto* c = dynamic_cast<wxComboBox*>(w)) boxes.push_back(c);
    for (wxWindow* child : w->GetChildren()) walk(child);
  };
  walk(AWindow);
  return boxes;
}
std::vector<TRadioButton*> RadiosOf(wxWindow* AWindow) {
  std::vector<TRadioButton*> radios;
  std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
    if (auto* c = dynamic_cast<TRadioButton*>(w)) radios.push_back(c);
    for (wxWindow* child : w->GetChildren()) walk(child);
  };
  walk(AWindow);
  return radios;
}

// Every radio button of the page shows its record: a group's button is
// checked exactly when the group holds its value, a radio-style check box
// when its record holds 1.
void ExpectRadiosShowRecords(TSettingsPage& P, wxWindow* AWindow, const std::string& AWhat) {
  std::string shown;
  for (TRadioButton* rb : RadiosOf(AWindow)) {
    const int32_t i = P.ItemOf(rb);
    ASSERT_GE(i, 0) << rb->GetName();
    const TSOItemRec& r = P.S.Item(i);
    bool want = false;
    if (r.ItemType == ctRadioGroupButton)
      want = P.S.Item(r.GroupIndex).ValueInt == r.ID;
    else
      want = r.ValueInt == 1;
    const std::string key = r.ItemType == ctRadioGroupButton ? r.RadioKey : r.IniKey;
    EXPECT_EQ(rb->GetValue(), want) << AWhat << ": the radio button \"" << key << "\"";
    shown += " " + key + "=" + (rb->GetValue() ? "on" : "off");
  }
  Findings().push_back(AWhat + ":" + shown);
  ExpectNoCriticals(AWhat);
}

}  // namespace

// Each box the page built, its record given each value a row stands for and
// values none stands for, through the record and a refresh of its control
// (what a change of the record from code does), a settings load (also
// followed by a switch to German) and a reset; every radio group and radio-style check box through a load and a
// reset. After each, every box and every radio button of the page shows
// what its record holds.
TEST_F(BoxValues, ASettingsPageShowsWhatItsRecordsHold) {
  TSettingsPage P;
  TSOWindow* w = P.Open();
  ASSERT_NE(w, nullptr);
  const std::vector<wxComboBox*> boxes = BoxesOf(w);
  ASSERT_GE(boxes.size(), 5u) << "the page built fewer boxes than it has records for";
  for (wxComboBox* box : boxes) {
    wxWindow* control = box;
    int32_t item = P.ItemOf(control);
    for (wxWindow* up = box->GetParent(); item < 0 && up && up != w; up = up->GetParent()) item = P.ItemOf(control = up);
    ASSERT_GE(item, 0) << "a box without a record";
    TSOItemRec& r = P.S.ItemRef(item);
    const std::string name = "settings page, " + r.IniKey + " (item type " + std::to_string(r.ItemType) + ")";
    TBoxView v{box, [&r] { return r.ValueStr; }, (box->GetWindowStyle() & wxCB_READONLY) == 0};
    // The values of the rows as the record takes them, and values of no row.
    std::vector<std::pair<std::string, int32_t>> values;
    for (unsigned i = 0; i < box->GetCount(); ++i) {
      ChooseRow(box, static_cast<int>(i));
      values.emplace_back(r.ValueStr, r.ValueInt);
    }
    values.emplace_back("nonsense", 12345);
    for (const char* source : {"record", "load", "load, then German", "reset"}) {
      for (const auto& [str, num] : values) {
        const std::string what = name + " | " + source + "(\"" + str + "\")";
        if (std::string(source) == "record") {
          r.ValueStr = str;
          r.ValueInt = num;
          w->RefreshItemControl(item, false);
        } else if (std::string(source) == "load") {
          P.LoadWith(r.IniKey, str);
        } else if (std::string(source) == "load, then German") {
          // A value read in one language stays the value when the
          // language changes, and the box shows that value.
          P.LoadWith(r.IniKey, str);
          P.S.SetLanguage(1);
        } else {
          r.DefaultStr = str;
          r.DefaultInt = num;
          P.S.ResetItem(item);
        }
        VxRunPendingEvents();
        // A style or alignment item keeps a text no row stands for, and a
        // save writes it as it was read: it used to take the row the box
        // went on showing. (Checked before the rows are walked, which
        // chooses each of them; a reset's value is the default, which a
        // save leaves out.)
        if (r.ItemType >= ctFontStyleComboBoxTextRight && r.ItemType <= ctAlignmentVerticalComboBoxTextRight &&
            str == "nonsense" && std::string(source) != "reset") {
          EXPECT_EQ(r.ValueStr, str) << what << ": the item does not keep its value";
          ASSERT_TRUE(P.S.SaveSettings(2, P.File.string(), false));
          std::ifstream in(P.File);
          std::stringstream text;
          text << in.rdbuf();
          EXPECT_NE(("\n" + text.str()).find("\n" + r.IniKey + "=" + str + "\n"), std::string::npos)
              << what << ": the save does not write it:\n" << text.str();
        }
        ExpectShowsHeld(v, what);
        ExpectNoCriticals(what);
        if (std::string(source) == "load, then German") P.S.SetLanguage(0);
      }
    }
  }
  // The radio groups and radio-style check boxes.
  for (int32_t i = 0; i < P.S.ItemCount(); ++i) {
    TSOItemRec& r = P.S.ItemRef(i);
    std::vector<int32_t> values;
    if (r.ItemType == ctRadioGroup) {
      for (int32_t m : r.GroupMembers) values.push_back(P.S.Item(m).ID);
      values.push_back(99);  // no button stands for it
    } else if (r.ItemType == ctRadioButton) {
      values = {0, 1};
    } else {
      continue;
    }
    for (const int32_t value : values) {
      std::string key = std::to_string(value);
      if (r.ItemType == ctRadioGroup)
        for (int32_t m : r.GroupMembers)
          if (P.S.Item(m).ID == value) key = P.S.Item(m).RadioKey;
      // A load reads a key no button has as the group's default: only a
      // reset gives the group a value without a button.
      if (value != 99) {
        P.LoadWith(r.IniKey, key);
        VxRunPendingEvents();
        EXPECT_EQ(r.ValueInt, value) << r.IniKey << " was not loaded";
        ExpectRadiosShowRecords(P, w, "settings page, " + r.IniKey + " | load(\"" + key + "\")");
      }
      r.DefaultInt = value;
      P.S.ResetItem(i);
      VxRunPendingEvents();
      ExpectRadiosShowRecords(P, w, "settings page, " + r.IniKey + " | reset(" + std::to_string(value) + ")");
    }
  }
}

// Each radio button of the page clicked with the mouse: the records of the
// other groups and of the radio-style check boxes keep their values, and
// every button still shows its record. (The toolkit put every radio button
// of a page into one group: a click in one group unchecked the other
// group's button while its record kept its value.)
TEST_F(BoxValues, AClickInOneRadioGroupLeavesTheOthersAsTheyAre) {
  TSettingsPage P;
  TSOWindow* w = P.Open();
  ASSERT_NE(w, nullptr);
  P.S.ResetSettings();
  VxRunPendingEvents();
  ExpectRadiosShowRecords(P, w, "settings page | reset");
  for (TRadioButton* rb : RadiosOf(w)) {
    const TSOItemRec& r = P.S.Item(P.ItemOf(rb));
    if (rb->GetValue()) continue;  // a checked button stays as it is
    const std::string key = r.ItemType == ctRadioGroupButton ? r.RadioKey : r.IniKey;
    ASSERT_TRUE(VxClickOn(rb)) << "the click on " << key << " was not delivered";
    VxRunPendingEvents();
    EXPECT_TRUE(rb->GetValue()) << key;
    ExpectRadiosShowRecords(P, w, "settings page | click on " + key);
  }
}

// ---- the boxes of a settings container ----------------------------------------------------------

// A settings container with a record of every kind it has (an action list,
// which needs its owner's types, aside): each record whose control holds a
// box with rows, given each value a row stands for and a value none stands
// for, through its record and UpdateControls, through LoadSettings (also
// followed by a switch to German) and through ResetToDefaults; the radio
// group through the same. After each the
// box shows the row of the value its record holds, or none, and the radio
// group's checked button is the one of its value.
TEST_F(BoxValues, ASettingsContainerShowsWhatItsRecordsHold) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "container", wxPoint(0, 0), wxSize(620, 1150));
  auto* C = new TSettingsContainerSpr(nullptr, frame);
  ::SetAlign(C, alClient);
  const int32_t tab = C->AddTab("Boxes", "box", scTabTypeLabel);
  const int32_t list = C->AddListData({{1, "one", -1, "One"}, {2, "two", -1, "Two"}, {3, "three", -1, "Three"}});
  std::vector<int32_t> ids;
  int32_t group = -1;
  for (int32_t k = 0; k < sckKindCount; ++k) {
    if (k == sckRadioGroupButton || k == sckActionList || k == sckListViewButtons) continue;
    const int32_t id = C->AddControl(tab, k, "k" + std::to_string(k), "Kind " + std::to_string(k), "", 0);
    ids.push_back(id);
    if (k == sckIDCombo || k == sckIDComboLabel || k == sckTextCombo) C->Controls[id].ListDataIndex = list;
    if (k == sckNumberCombo || k == sckNumberComboLabel) C->Controls[id].IntValues = {0, 100, 10};
    if (k == sckFileFormatCombo) C->Controls[id].Parameter = ffpImgDefNew;
    if (k == sckFileFormatComboLabel) C->Controls[id].Parameter = ffpImgAllFromFile;
    if (k == sckRadioGroup) {
      group = id;
      C->AddRadioButton(id, "Choice A", "a", 1);
      C->AddRadioButton(id, "Choice B", "b", 2);
      C->AddRadioButton(id, "Choice C", "c", 3);
    }
  }
  for (auto& t : C->Tabs) t.Open = t.DefaultOpen = true;
  frame->Show();
  C->Arrange();
  ASSERT_TRUE(VxWaitFor([frame] { return VxXShown(frame); })) << "the window was not shown";
  auto load = [C](const std::string& AKey, const std::string& AValue) {
    TDocINI ini;
    ini.WriteString("box", AKey, AValue);
    C->LoadSettings(ini, false, false);
  };
  int boxes = 0;
  for (const int32_t id : ids) {
    std::vector<wxComboBox*> found;
    std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
      if (auto* c = dynamic_cast<wxComboBox*>(w)) found.push_back(c);
      for (wxWindow* child : w->GetChildren()) walk(child);
    };
    if (wxWindow* w = C->GetControl(id)) walk(w);
    if (found.empty()) continue;
    ++boxes;
    wxComboBox* box = found.front();
    TSettingsContainerControl& r = C->Controls[static_cast<size_t>(id)];
    const std::string name = "settings container, kind " + std::to_string(r.Kind);
    TBoxView v{box, [&r] { return r.ValueStr + " | " + std::to_string(r.ValueInt); },
               (box->GetWindowStyle() & wxCB_READONLY) == 0};
    std::vector<std::pair<std::string, int32_t>> values;
    for (unsigned i = 0; i < box->GetCount(); ++i) {
      ChooseRow(box, static_cast<int>(i));
      values.emplace_back(r.ValueStr, r.ValueInt);
    }
    values.emplace_back("nonsense", 12345);
    for (const char* source : {"record", "load", "load, then German", "reset"}) {
      for (const auto& [str, num] : values) {
        const std::string what = name + " | " + source + "(\"" + str + "\", " + std::to_string(num) + ")";
        if (std::string(source) == "record") {
          r.ValueStr = str;
          r.ValueInt = num;
          C->UpdateControls();
        } else if (std::string(source) == "load") {
          load(r.Key, str);
        } else if (std::string(source) == "load, then German") {
          // A value read in one language stays the value when the
          // language changes, and the box shows that value.
          load(r.Key, str);
          SprSetLanguage(1);
          C->SetLanguage(1);
        } else {
          C->SetDefault(id, str, num);
          C->ResetToDefaults();
        }
        VxRunPendingEvents();
        // The record keeps the value it was given, and a save writes it as
        // it was read: it used to take the row the box went on showing.
        // (Before the rows are walked: that chooses each of them.)
        EXPECT_EQ(r.ValueStr, str) << what << ": the record does not keep its value";
        TDocINI saved;
        C->SaveSettings(saved, false);
        EXPECT_EQ(saved.ReadString("box", r.Key, "<none>"), str) << what << ": the save does not write it";
        ExpectShowsHeld(v, what);
        ExpectNoCriticals(what);
        if (std::string(source) == "load, then German") {
          SprSetLanguage(0);
          C->SetLanguage(0);
        }
      }
    }
  }
  EXPECT_GE(boxes, 10) << "the container built fewer boxes than it has kinds of box";
  // The radio group.
  ASSERT_GE(group, 0);
  auto expectGroup = [&](const std::string& AWhat) {
    const TSettingsContainerControl& g = C->Controls[static_cast<size_t>(group)];
    std::string shown;
    for (const int32_t child : g.Children) {
      auto* b = dynamic_cast<TRadioButtonML*>(C->GetControl(child));
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->Checked(), C->Controls[static_cast<size_t>(child)].RadioValue == g.ValueInt)
          << AWhat << ": the button " << C->Controls[static_cast<size_t>(child)].RadioValue;
      shown += " " + std::to_string(C->Controls[static_cast<size_t>(child)].RadioValue) + (b->Checked() ? "=on" : "=off");
    }
    Findings().push_back(AWhat + ": holds " + std::to_string(g.ValueInt) + "," + shown);
    ExpectNoCriticals(AWhat);
  };
  for (const auto& [key, value] : std::vector<std::pair<std::string, int32_t>>{{"a", 1}, {"c", 3}, {"b", 2}}) {
    load("k" + std::to_string(sckRadioGroup), key);
    expectGroup("settings container, radio group | load(\"" + key + "\")");
    C->SetDefault(group, key, value);
    C->ResetToDefaults();
    expectGroup("settings container, radio group | reset(" + std::to_string(value) + ")");
    C->Controls[static_cast<size_t>(group)].ValueInt = value;
    C->Controls[static_cast<size_t>(group)].ValueStr = key;
    C->UpdateControls();
    expectGroup("settings container, radio group | record(" + std::to_string(value) + ")");
  }
  frame->Destroy();
  VxRunPendingEvents();
}
