// The main window: creation and destruction, the splitter layout, the
// Creator's and Counter's buttons, the syllable-list menu and the memo
// commands. Settings, language and captions are in u_prog_settingshandlers.cpp;
// the program object and the settings declarations in u_prog_kq.cpp.
#include "u_prog.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "DropDownCount.h"
#include "QNDProgObj.h"
#include "QNKControlHelpers.h"
#include "QNKDialogs.h"
#include "QNKDocImageSize.h"
#include "QNKRandom.h"
#include "QNKSplash.h"
#include "RawPanel.h"
#include "SprResGlobal.h"
#include "SprResProg.h"
#include "u_prog_texts.h"
#include "VxControlClasses.h"
#include "VxEmbedded.h"
#include "VxApplication.h"
#include "VxBiDi.h"
#include "VxLayout.h"
#include "VxLineView.h"
#include "VxServices.h"

Tprog* prog = nullptr;

namespace {

TMsgDlgType DlgTypeOf(TProgMessageKind AKind) {
  switch (AKind) {
    case pmkInformation: return mtInformation;
    case pmkWarning: return mtWarning;
    default: return mtError;
  }
}

// Trunc(A / B * 10000) for the splitter ratios; 0 for an empty width.
intptr_t RatioOf(int APosition, int AWidth) {
  if (AWidth <= 0) return 0;
  return static_cast<intptr_t>(std::trunc(static_cast<double>(APosition) / AWidth * 10000.0));
}

// The character offset of column AColumn of line ALine (from 0) of AText,
// lines ended by LF, CR LF or CR; a column beyond its line gives the line's
// end, a line beyond the text the text's end.
int MemoLineColumnOffset(const std::string& AText, int ALine, int AColumn) {
  int64_t chars = 0;
  int line = 0;
  size_t i = 0;
  const size_t n = AText.size();
  while (i < n && line < ALine) {
    const char c = AText[i];
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
    ++i;
    if (c == '\r' && i < n && AText[i] == '\n') {
      ++chars;
      ++i;
    }
    if (c == '\n' || c == '\r') ++line;
  }
  for (int col = 0; i < n && col < AColumn && AText[i] != '\n' && AText[i] != '\r'; ++col) {
    ++chars;
    ++i;
    while (i < n && (static_cast<unsigned char>(AText[i]) & 0xC0) == 0x80) ++i;
  }
  return static_cast<int>(std::min<int64_t>(chars, INT32_MAX));
}

}  // namespace

Tprog::Tprog(TComponent* AOwner) : TForm(AOwner, "Tprog") {
  // The global is the window from its construction on, so that a failed
  // creation can still free it.
  prog = this;
  auto h = [this](const char* AName, void (Tprog::*AMethod)(TComponent*)) {
    DeclareHandler(AName, [this, AMethod](TComponent* Sender) { (this->*AMethod)(Sender); });
  };
  h("FormCreate", &Tprog::FormCreate);
  h("FormDestroy", &Tprog::FormDestroy);
  h("FormResize", &Tprog::FormResize);
  h("FormShow", &Tprog::FormShow);
  h("pcChange", &Tprog::pcChange);
  h("splitter_creatorMoved", &Tprog::splitter_creatorMoved);
  h("splitter_counterMoved", &Tprog::splitter_counterMoved);
  h("cb_laengeChange", &Tprog::cb_laengeChange);
  h("cb_anzahlChange", &Tprog::cb_anzahlChange);
  h("m_create_countClick", &Tprog::m_create_countClick);
  h("m_copy_result_to_clipboard_textClick", &Tprog::m_copy_result_to_clipboard_textClick);
  h("bt_createClick", &Tprog::bt_createClick);
  h("bt_countClick", &Tprog::bt_countClick);
  h("pm_counter_resetcounterClick", &Tprog::pm_counter_resetcounterClick);
  h("ChangeSilbenlistFrequencies", &Tprog::ChangeSilbenlistFrequencies);
  h("ShowSettingsClick", &Tprog::ShowSettingsClick);
  h("m_setlist", &Tprog::m_setlist);
  h("m_clear", &Tprog::m_clear);
  h("m_closeClick", &Tprog::m_closeClick);
  h("m_load", &Tprog::m_load);
  h("m_save", &Tprog::m_save);
  h("m_clipboard", &Tprog::m_clipboard);
  OnDropFiles = [this](TComponent* Sender, const TStrArray& AFiles) { FormDropFiles(Sender, AFiles); };

  FEngine.OnMessage = [this](const TProgMessage& AMessage) { ShowEngineMessage(AMessage); };
  // The toolkit's one-line edit keeps its text in a buffer of 65,535 bytes
  // with the closing zero: a longer paste into the own-characters dialog is
  // cut there without a sign, which the engine then tells the user.
  FEngine.InputEditBytes = 65534;
  FEngine.OnShowMatches = [](const std::string& ACaption, const std::string& AText, const std::string& AButton) {
    std::string ignored;
    InputMemoDialog(ignored, ACaption, "", AButton, "", AText);
  };
}

Tprog::~Tprog() {
  // The components (KQ and its settings object among them) go while the
  // window's own members that they call back into still exist. The pages
  // go first, while the page control is whole: removing a page reports a
  // page change to the control's own handler.
  if (pc) {
    pc->OnChange = nullptr;
    pc->DeleteAllPages();
  }
  DestroyChildren();
  DestroyComponents();
  if (prog == this) prog = nullptr;
}

TMenuItem* Tprog::MenuItem(const std::string& AName) const { return dynamic_cast<TMenuItem*>(FindComponent(AName)); }

void Tprog::FindComponents() {
  auto find = [this](auto*& AField, const char* AName) {
    AField = dynamic_cast<std::remove_reference_t<decltype(AField)>>(FindComponent(AName));
  };
  KQ = FindProgObj(this);
  find(pc, "pc");
  find(tab_creator, "tab_creator");
  find(tab_counter, "tab_counter");
  find(pa_creator_left, "pa_creator_left");
  find(pa_creator_right, "pa_creator_right");
  find(pa_counter_left, "pa_counter_left");
  find(pa_counter_right, "pa_counter_right");
  find(splitter_creator, "splitter_creator");
  find(splitter_counter, "splitter_counter");
  find(la_donate1, "la_donate1");
  find(la_donate2, "la_donate2");
  find(la_laenge, "la_laenge");
  find(la_anzahl, "la_anzahl");
  find(la_silben, "la_silben");
  find(la_output_creator, "la_output_creator");
  find(la_output_counter, "la_output_counter");
  find(la_input_counter, "la_input_counter");
  find(bt_create, "bt_create");
  find(bt_count, "bt_count");
  find(bt_settings_creator, "bt_settings_creator");
  find(bt_settings_counter, "bt_settings_counter");
  find(cb_laenge, "cb_laenge");
  find(cb_anzahl, "cb_anzahl");
  find(m_silben, "m_silben");
  find(m_creator_out, "m_creator_out");
  find(m_counter_in, "m_counter_in");
  find(m_counter_out, "m_counter_out");
  find(MainMenu, "MainMenu");
  find(od, "od");
  find(sd, "sd");
}

// ---- Creation and destruction --------------------------------------------------

void Tprog::FormCreate(TComponent*) {
  FindComponents();
  FSettings = MakeProgObjSettings(this);
  // Tab follows the reading order of each tab, not the order the form makes
  // its controls in (the footer first, Create before Settings): the left
  // side, the right side, then the footer's Settings and Create.
  for (TButton* settings : {bt_settings_creator, bt_settings_counter}) {
    wxWindow* footer = settings->GetParent();
    if (wxWindow* main = settings == bt_settings_creator ? static_cast<wxWindow*>(pa_creator_right)
                                                          : static_cast<wxWindow*>(pa_counter_right))
      footer->MoveAfterInTabOrder(main);
    settings->MoveBeforeInTabOrder(settings == bt_settings_creator ? bt_create : bt_count);
  }
  // Installed before the program object's start-up, which keeps it and calls
  // it after its own close handling.
  OnCloseQuery = [this](TComponent* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
  // The page control's size changes place the splitters by their ratios.
  pc->Bind(wxEVT_SIZE, [this](wxSizeEvent& AEvent) {
    AEvent.Skip();
    pcResize(pc);
  });
  // The footers' links fit the room their buttons leave, also at the
  // window's least size.
  for (const char* footer : {"pa_creator_footer", "pa_counter_footer"})
    if (auto* f = dynamic_cast<wxWindow*>(FindComponent(footer)))
      f->Bind(wxEVT_SIZE, [this](wxSizeEvent& AEvent) {
        AEvent.Skip();
        CallAfter([this] { FitDonateLinks(); });
      });
  // A copy or cut inside a result box by the keys or the box's popup menu
  // (Ctrl+C, Ctrl+Insert, Copy, Ctrl+X, Shift+Delete) keeps the result as the
  // Copy commands do: the close question no longer says it was "neither saved
  // nor copied" (it used to, right after Ctrl+C). Only a copy of something
  // counts (a selection); the box's text is taken once the copy or cut is
  // done, so that a cut counts with the text it leaves.
  for (TAdvancedMemo* memo : {m_creator_out, m_counter_out})
    memo->OnCopyToClipboard = [this, memo](TComponent*, std::string&, bool&) {
      const bool selected = memo->IsLargeText() ? !memo->LargeTextView()->SelectedText().empty()
                                                : memo->GetStringSelection().length() > 0;
      if (!selected) return;
      CallAfter([this, memo] {
        if (memo == m_creator_out || memo == m_counter_out) MarkResultKept(memo);
      });
    };
  // The length box's list drops down with up to 15 rows.
  ApplyDropDownCount(cb_laenge, 15);
  // A key released in the syllable list, in the toolkit's memo or in the
  // line view that shows a large list in its place.
  m_silben->OnKeyUp = [this](TComponent* Sender, int AKey, TShiftState) { m_silbenKeyUp(Sender, AKey); };

  // The description's placeholder lines go; the number range starts anew.
  m_silben->SetText("");
  FEngine.FRandNumbers = "1-20";
  // Files dropped anywhere on the window reach FormDropFiles; the memos would
  // otherwise take a dropped file themselves and insert its address as text.
  // A large text is shown in the memo's line view, which takes drops too.
  for (TAdvancedMemo* memo : {m_silben, m_creator_out, m_counter_in, m_counter_out})
    for (wxWindow* w : {static_cast<wxWindow*>(memo), static_cast<wxWindow*>(memo->LargeTextView())})
      AcceptDroppedFiles(w, this, [this](TComponent* ASender, const TStrArray& AFiles) {
        if (OnDropFiles) OnDropFiles(ASender, AFiles);
      });
  // The monospaced font (and its size) that the font settings default to.
  std::string fontName;
  int fontSize = 12;
  GetMonospaceFont(la_donate1, fontName, fontSize);
  // The stored combo boxes, every setting, the link labels, the program
  // object's start-up (language, start settings file, command line) and the
  // help texts.
  DeclareSettings(fontName, fontSize);
  SetLanguage(ProgObjLanguage(this));
  // A list restored from the settings survives only when it is to be saved
  // with them; otherwise the list of the interface language is shown.
  if (m_silben->Text().empty() || !Settings().GetSettingsItemValueBool(psiSaveWithSettings, false))
    LoadDefaultSyllableList();
  SetFontSettings();
  // The rows of a result start at the side the interface reads from, also
  // a row that begins with a Hebrew or Arabic word (GTK put it at the other
  // side, its table columns read from there).
  for (TAdvancedMemo* box : {m_creator_out, m_counter_out}) {
    box->SetLinesAtReadingSide();
    // The result boxes show what the program made (a long word, words side by
    // side) in the line view from 10,000 bytes a line on, where the toolkit
    // takes a tenth of a second to lay the line out; the boxes a user types
    // into stay editable up to the memo's own bound.
    box->LargeLineBytes = 10000;
  }
  // The counter's table: each row shows its columns in the interface's
  // order, the element in its own reading order, whatever script it is in.
  m_counter_out->SetTableRows(true);
  // The list is shown from its first line (setting a text leaves the caret at its end).
  m_silben->SetSelStart(0);
  pc->SetActivePageIndex(0);
  m_counter_out->SetText("");
  m_creator_out->SetText("");
  Randomize();
  FEngine.GlobalSFA.clear();
  FEngine.ClearDrawCache();
  // No counter result until the first count: a result made empty here made
  // "Use Result as Syllable List" write an empty list over the user's before
  // anything was counted, where it is to say that a count must come first.
  FEngine.GlobalErg.reset();
  FEngine.GlobalLesbarRegeln.Clear();
  ResizeAll(true);
  FCreated = true;
}

void Tprog::FormDestroy(TComponent*) {
  FEngine.GlobalSFA.clear();
  FEngine.ClearDrawCache();
  FEngine.GlobalErg.reset();
  FEngine.GlobalLesbarRegeln.Clear();
}

// ---- Layout -----------------------------------------------------------------------

int Tprog::PcClientWidth() const { return pc ? pc->GetClientSize().x : 0; }

void Tprog::PlaceSplitter(TStyleSplitter* ASplitter, TRawPanel* ALeft, TRawPanel* ARight, bool AFirst,
                          int ADefault) {
  const int cw = PcClientWidth();
  if (!ASplitter || !ALeft || cw <= 0) return;
  const TLayoutInfo* leftLayout = GetLayout(ALeft);
  const TLayoutInfo* rightLayout = GetLayout(ARight);
  const int leftSpacing = leftLayout ? leftLayout->BorderSpacing.Left + leftLayout->BorderSpacing.Around : 0;
  auto moveTo = [&](int APosition) {
    // The bar follows the left panel: its Left is the panel's place plus width.
    const int width = std::max(0, APosition - leftSpacing);
    const wxRect r = ALeft->GetRect();
    ALeft->SetSize(r.x, r.y, width, r.height);
    Realign(ALeft->GetParent());
  };
  if (AFirst && ASplitter->Tag() == 0) {
    moveTo(ADefault);
    ASplitter->SetTag(RatioOf(ASplitter->Left(), cw));
    return;
  }
  int pos = static_cast<int>(std::trunc(static_cast<double>(cw) * static_cast<double>(ASplitter->Tag()) / 10000.0));
  const int leftMin = leftLayout ? leftLayout->Constraints.MinWidth : 0;
  const int rightMin = rightLayout ? rightLayout->Constraints.MinWidth : 0;
  if (pos <= leftMin) pos = leftMin;
  if (pos >= cw - rightMin - 40) pos = cw - rightMin - 40;
  moveTo(pos);
}

void Tprog::ResizeAll(bool AFirst) {
  const int cw = PcClientWidth();
  PlaceSplitter(splitter_counter, pa_counter_left, pa_counter_right, AFirst, cw / 2 - 2);
  PlaceSplitter(splitter_creator, pa_creator_left, pa_creator_right, AFirst, cw / 3);
}

void Tprog::pcResize(TComponent*) {
  if (FCreated) ResizeAll(false);
}

void Tprog::m_silbenKeyUp(TComponent*, int) { SetRequiredWidthForMemo(); }

// An addition to the form's one-line link label: a caption that is wider
// than the room left of the buttons (a long translation, a narrow window)
// would run on under the buttons, which cover it there and take its clicks.
// It is broken into two lines at a blank instead.
void Tprog::FitDonateLink(TLabel* ALink, TButton* ASettings, TButton* ARun) {
  wxWindow* footer = ALink ? ALink->GetParent() : nullptr;
  if (!footer || !ASettings || !ARun) return;
  // The caption in one line (a broken one is joined again first).
  std::string text = ALink->Caption();
  for (char& c : text)
    if (c == '\n') c = ' ';
  const TLayoutInfo* linkLayout = GetLayout(ALink);
  const TLayoutInfo* settingsLayout = GetLayout(ASettings);
  const TLayoutInfo* runLayout = GetLayout(ARun);
  if (!linkLayout || !settingsLayout || !runLayout) return;
  const int room = footer->GetClientSize().x - linkLayout->BorderSpacing.Left - ASettings->GetSize().x -
                   settingsLayout->BorderSpacing.Right - ARun->GetSize().x - runLayout->BorderSpacing.Right -
                   ScaleDesign(6);
  int width = 0, height = 0;
  ALink->GetTextExtent(StrToWx(text), &width, &height);
  std::string shown = text;
  int lines = 1;
  if (width > room) {
    // Broken at the last blank that lets the first line fit (at the first
    // blank when none does).
    size_t cut = std::string::npos;
    for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
      int w = 0, h = 0;
      ALink->GetTextExtent(StrToWx(text.substr(0, at)), &w, &h);
      if (w > room && cut != std::string::npos) break;
      cut = at;
    }
    if (cut != std::string::npos) {
      shown = text.substr(0, cut) + "\n" + text.substr(cut + 1);
      lines = 2;
    }
  }
  // One line stands where the form puts it; two lines stay centred in the
  // footer.
  TBorderSpacing spacing = linkLayout->BorderSpacing;
  spacing.Top = lines == 1 ? ScaleDesign(13) : std::max(0, (footer->GetClientSize().y - 2 * height) / 2);
  if (shown == ALink->Caption() && spacing.Top == linkLayout->BorderSpacing.Top) return;
  ALink->SetCaption(shown);
  SetBorderSpacing(ALink, spacing);
  ALink->InvalidateBestSize();
  Realign(footer);
}

void Tprog::FitDonateLinks() {
  FitDonateLink(la_donate1, bt_settings_creator, bt_create);
  FitDonateLink(la_donate2, bt_settings_counter, bt_count);
}

void Tprog::splitter_creatorMoved(TComponent*) {
  splitter_creator->SetTag(RatioOf(splitter_creator->Left(), PcClientWidth()));
}

void Tprog::splitter_counterMoved(TComponent*) {
  splitter_counter->SetTag(RatioOf(splitter_counter->Left(), PcClientWidth()));
}

void Tprog::pcChange(TComponent*) { RefreshTabDependingCaptions(); }

// ---- Creator and Counter ------------------------------------------------------------

void Tprog::ShowEngineMessage(const TProgMessage& AMessage) {
  MessageDlg(AMessage.Caption, AMessage.Text, DlgTypeOf(AMessage.Kind), mbOK);
}

void Tprog::bt_createClick(TComponent*) {
  wxBusyCursor busy;
  const TCreateResult res =
      FEngine.RunCreate(cb_laenge->Text(), cb_anzahl->Text(), m_silben->Text(), m_creator_out->Text(), Settings());
  // The words of a run reach the memo in one update.
  if (res.OutputChanged) m_creator_out->SetText(res.OutputText);
  if (res.CaretSet) {
    m_creator_out->SetSelStart(static_cast<int>(std::min<int64_t>(res.CaretPos, INT32_MAX)));
    m_creator_out->ScrollToEnd();
  }
}

void Tprog::bt_countClick(TComponent*) {
  wxBusyCursor busy;
  const TCountResult res = FEngine.RunCount(m_counter_in->Text(), Settings());
  if (res.Ran) m_counter_out->SetText(res.OutputText);
}

void Tprog::pm_counter_resetcounterClick(TComponent*) {
  FEngine.pm_counter_resetcounterClick();
  m_counter_out->SetText("");
}

void Tprog::m_create_countClick(TComponent* Sender) {
  if (pc->ActivePageIndex() == 0) bt_createClick(Sender);
  if (pc->ActivePageIndex() == 1) bt_countClick(Sender);
}

void Tprog::m_copy_result_to_clipboard_textClick(TComponent*) {
  TAdvancedMemo* memo = pc->ActivePageIndex() == 0 ? m_creator_out : m_counter_out;
  if (ClipboardSetText(memo->Text())) MarkResultKept(memo);
}

void Tprog::ChangeSilbenlistFrequencies(TComponent* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  const std::string text = m_silben->Text();
  const std::string changed = TProgEngine::ChangeSilbenlistFrequencies(text, static_cast<int32_t>(item->Tag()));
  if (changed == text) return;
  // The lines are rewritten in place: the list stays where it was in the
  // view and the caret on its line (at its column, or at the end of a line
  // that became shorter). Setting the whole text would take both to the
  // start of the list, and a user who set the frequencies while looking
  // at the middle of a long list would lose the place.
  const int top = m_silben->GetFirstVisibleLine();
  int line = 0, column = 0;
  TAdvancedMemo::CaretLineAndPos(StrToWx(text), m_silben->SelStart(), line, column);
  m_silben->SetText(changed);
  m_silben->SetSelStart(MemoLineColumnOffset(changed, line, column));
  // After the toolkit has brought the caret into view (its own scroll,
  // which would leave the caret's line at the bottom).
  CallAfter([this, top] {
    if (m_silben) m_silben->SetFirstVisibleLine(top);
  });
}

// ---- Syllable-list menu ----------------------------------------------------------------

void Tprog::RefreshMenuSilbenlistenSprachen(int32_t ALanguage) {
  TMenuItem* sub = MenuItem("m_silbenliste_sprachen_neu");
  if (!sub || !MainMenu) return;
  const std::vector<TLanguageMenuItem> rows = TProgEngine::RefreshMenuSilbenlistenSprachen(ALanguage);
  if (sub->Count() == 0) {
    for (size_t i = 0; i < rows.size(); ++i) {
      auto* item = new TMenuItem(MainMenu);
      item->SetName("m_silben_int_" + std::to_string(i));
      item->OnClick = [this](TComponent* Sender) { m_setlist(Sender); };
      sub->Add(item);
    }
  }
  if (sub->Count() != static_cast<int>(rows.size())) return;
  for (size_t i = 0; i < rows.size(); ++i) {
    TMenuItem* item = sub->Items(static_cast<int>(i));
    item->Caption = rows[i].Caption;
    item->SetTag(rows[i].Tag);
  }
}

void Tprog::WriteSyllableMemo(const TSetListResult& AResult) {
  if (!AResult.Write) return;
  m_silben->Freeze();
  m_silben->SetText(AResult.MemoText);
  m_silben->Thaw();
  pc->SetActivePageIndex(0);
  RefreshTabDependingCaptions();
  m_silben->ScrollToStart();
  CallAfter([this] {
    if (m_silben) m_silben->ScrollToStart();
  });
}

void Tprog::m_setlist(TComponent* Sender) {
  if (!Sender) return;
  const std::string name = Sender->Name();
  std::string input = NotGivenStr();
  const TSetListInput kind = TProgEngine::SetListInputKind(name);
  if (kind != silNone) {
    const TSetListDialog d = FEngine.SetListDialog(kind, Settings());
    InputEditDialog(input, d.Caption, d.Label, d.OkButton, d.CancelButton, d.DefaultText);
  }
  wxBusyCursor busy;
  const bool isMenuItem = dynamic_cast<TMenuItem*>(Sender) != nullptr;
  const TSetListResult res = FEngine.m_setlist(name, static_cast<int32_t>(Sender->Tag()), isMenuItem, input,
                                               m_silben->Text(), Settings());
  WriteSyllableMemo(res);
}

void Tprog::LoadDefaultSyllableList() {
  std::string text;
  if (TProgEngine::LoadDefaultSyllableList(ProgObjLanguage(this), Settings(), text)) m_silben->SetText(text);
}

// ---- Memo commands ---------------------------------------------------------------------

void Tprog::m_clear(TComponent* Sender) {
  if (!Sender) return;
  const std::string& n = Sender->Name();
  TAdvancedMemo* memo = nullptr;
  if (n == "pm_silben_clear" || n == "m_silbenliste_del")
    memo = m_silben;
  else if (n == "pm_creator_out_clear")
    memo = m_creator_out;
  else if (n == "pm_counter_out_clear")
    memo = m_counter_out;
  else if (n == "pm_counter_in_clear" || n == "m_clear_input")
    memo = m_counter_in;
  else if (n == "m_clear_result")
    memo = pc->ActivePageIndex() == 0 ? m_creator_out : m_counter_out;
  if (memo) memo->SetText("");
}

void Tprog::m_closeClick(TComponent*) { Close(); }

void Tprog::MarkResultKept(const TAdvancedMemo* AMemo) {
  if (!AMemo) return;
  const size_t digest = std::hash<std::string>{}(AMemo->Text());
  if (AMemo == m_creator_out) FKeptCreatorOut = digest;
  if (AMemo == m_counter_out) FKeptCounterOut = digest;
}

bool Tprog::HasUnkeptResult() const {
  auto unkept = [](const TAdvancedMemo* AMemo, size_t AKept) {
    if (!AMemo) return false;
    const std::string text = AMemo->Text();
    return !text.empty() && std::hash<std::string>{}(text) != AKept;
  };
  return unkept(m_creator_out, FKeptCreatorOut) || unkept(m_counter_out, FKeptCounterOut);
}

// An addition of this program: closing the window asks first while the
// Creator's or the Counter's result holds text that was neither saved nor
// copied (default No). Without the question, a closed window (Esc, the close
// box, File > Exit) loses that result for good: nothing keeps a result
// across runs.
void Tprog::FormCloseQuery(TComponent*, bool& CanClose) {
  if (!CanClose || !HasUnkeptResult()) return;
  CanClose = MessageDlg(SprRes(2), SprRes(ProgTextDiscardResult), mtConfirmation, mbYes | mbNo, mbNo) == mrYes;
}

// Loading, saving, the clipboard commands and dropped files: u_prog_files.cpp.

// ---- Program ---------------------------------------------------------------------------

// The program's splash and header pictures, embedded at build time.
const VxEmbeddedFile* VxProgPictureFiles(std::size_t& count);

void UProgRegister() {
  ProgExtraTextsInstallHook();
  std::size_t pictures = 0;
  const VxEmbeddedFile* files = VxProgPictureFiles(pictures);
  RegisterPictureResources(files, pictures);
  RegisterControlClasses();
  RegisterProgObjComponentClass();
  RegisterTprogFormDescription();
}

namespace {

// The start-up centrings still waiting to place a main window (a window
// closed early leaves its own until its next turn).
int gCentringsPending = 0;

// The main window opens centred on the screen, its menu bar and its frame
// included. The description centres it while it is streamed, when the menu
// bar is not there yet and the window manager has not framed it: that put
// the window half the height of its menu bar and its frame's decorations
// below the centre (27 pixels with openbox). So once the frame has stood
// still on the screen for a moment, the frame is centred on its screen,
// once, within the first seconds (a later move is the user's). A window
// that takes its place, size or state from the settings is left where they
// put it.
class TCentreWhenFramed : public wxTimer {
 public:
  explicit TCentreWhenFramed(Tprog* AForm) : FForm(AForm), FShownAt(AForm->GetPosition()) {
    ++gCentringsPending;
    Start(50);
  }
  void Notify() override {
    // Counted from the moment the window is mapped: a busy machine may take
    // many seconds to show it. A window that never comes stops after a minute.
    if (prog != FForm) return Finish();
    wxRect frame;
    if (!MappedFrameRect(FForm, frame)) {
      if (++FHiddenChecks > 1200) Finish();
      return;
    }
    if (++FChecks > 200) return Finish();
    const bool settled = frame == FLast;
    FLast = frame;
    if (!settled) return;
    // Moved since it was shown (by the user, or by the program's own
    // restoring): it stays where it is.
    if (frame.GetPosition() != FShownAt) return Finish();
    const int d = wxDisplay::GetFromWindow(FForm);
    const wxRect screen = wxDisplay(d == wxNOT_FOUND ? 0u : static_cast<unsigned>(d)).GetGeometry();
    const wxPoint want(screen.x + (screen.width - frame.width) / 2, screen.y + (screen.height - frame.height) / 2);
    if (frame.GetPosition() != want) {
      // The toolkit's record may already hold that place: a move elsewhere
      // and back makes it move the window for real.
      if (FForm->GetPosition() == want) FForm->Move(want.x + 1, want.y);
      FForm->Move(want);
    }
    Finish();
  }

 private:
  void Finish() {
    Stop();
    --gCentringsPending;
    // The timer goes when the program is idle, not inside its own call.
    wxTheApp->CallAfter([this] { delete this; });
  }
  Tprog* FForm;
  wxPoint FShownAt;
  int FChecks = 0;
  int FHiddenChecks = 0;
  wxRect FLast;
};

void CentreMainWindowAtStart(Tprog* AForm) {
  if (!AForm || AForm->IsMaximized()) return;
  if (AForm->KQ && AForm->KQ->WindowSizeLoaded()) return;
  new TCentreWhenFramed(AForm);
}

}  // namespace

bool MainWindowPlacementPending() {
  return gCentringsPending > 0;
}

bool CreateAndShowMainWindow(std::string& AError) {
  prog = nullptr;
  Tprog* form = nullptr;
  try {
    form = CreateForm<Tprog>(nullptr, "Tprog", AError);
  } catch (const std::exception& E) {
    // A faulty declaration (a settings number used twice) ends the start.
    AError = E.what();
    if (prog) prog->Destroy();
    return false;
  }
  prog = form;
  if (!prog) return false;
  if (!prog->Started()) {
    prog->Destroy();
    return true;
  }
  if (ShowMainFormAtStart(prog)) {
    prog->Show();
    CentreMainWindowAtStart(prog);
    // The splash was shown during the start-up, before the window: it stays
    // in front of it also where no window manager keeps it on top.
    if (TSplashScreen* splash = CurrentSplashScreen()) splash->Raise();
  }
  return true;
}

// ---- Module ----------------------------------------------------------------------------

// The DOCX writer reads the pixel size of embedded pictures through the image
// information reader.
void UProgInitialization() { InstallDocImageSizeReader(); }

void UProgFinalization() {
  if (prog) {
    prog->Engine().GlobalSFA.clear();
    prog->Engine().ClearDrawCache();
  }
}
