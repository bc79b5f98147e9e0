#include "VxDialogs.h"

#include <algorithm>
#include <cstdio>

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/settings.h>

#include "QNKBasic.h"
#include "SprResGlobal.h"
#include "VxForms.h"
#include "VxLayout.h"
#include "VxServices.h"
#include "VxWxString.h"

namespace {
TFileDialogHandler& FileDialogHandler() {
  static TFileDialogHandler h;
  return h;
}
}  // namespace

TFileDialogHandler SetFileDialogHandler(TFileDialogHandler AHandler) {
  TFileDialogHandler old = std::move(FileDialogHandler());
  FileDialogHandler() = std::move(AHandler);
  return old;
}

std::string AddDefaultExtension(const std::string& AFileName, const std::string& ADefaultExt) {
  if (ADefaultExt.empty() || AFileName.empty()) return AFileName;
  const size_t slash = AFileName.rfind('/');
  const size_t dot = AFileName.rfind('.');
  const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  // "name." is a name whose extension was left empty: it gets one after its dot.
  if (hasDot && dot + 1 < AFileName.size()) return AFileName;
  if (hasDot) return AFileName + (ADefaultExt[0] == '.' ? ADefaultExt.substr(1) : ADefaultExt);
  return AFileName + (ADefaultExt[0] == '.' ? "" : ".") + ADefaultExt;
}

std::string ToolkitFileFilter(const std::string& AFilter) {
  // Descriptions and patterns alternate: every second field is a pattern
  // list, its patterns separated by ";".
  std::string out;
  size_t start = 0;
  for (int field = 0;; ++field) {
    const size_t bar = AFilter.find('|', start);
    const std::string part = AFilter.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (field % 2 == 0) {
      out += part;
    } else {
      size_t p = 0;
      for (bool first = true;; first = false) {
        const size_t semi = part.find(';', p);
        std::string pattern = part.substr(p, semi == std::string::npos ? std::string::npos : semi - p);
        size_t b = pattern.find_first_not_of(' '), e = pattern.find_last_not_of(' ');
        if (b != std::string::npos && pattern.substr(b, e - b + 1) == "*.*") pattern = "*";
        out += (first ? "" : ";") + pattern;
        if (semi == std::string::npos) break;
        p = semi + 1;
      }
    }
    if (bar == std::string::npos) break;
    out += '|';
    start = bar + 1;
  }
  return out;
}

std::string FilterExtension(const std::string& AFilter, int AIndex) {
  if (AIndex < 1) return {};
  // Descriptions and patterns alternate: the pattern of filter n is field 2n - 1.
  size_t start = 0;
  for (int field = 0; field < 2 * AIndex - 1; ++field) {
    const size_t bar = AFilter.find('|', start);
    if (bar == std::string::npos) return {};
    start = bar + 1;
  }
  std::string pattern = AFilter.substr(start, AFilter.find('|', start) - start);
  pattern = pattern.substr(0, pattern.find(';'));
  while (!pattern.empty() && pattern.front() == ' ') pattern.erase(0, 1);
  while (!pattern.empty() && pattern.back() == ' ') pattern.pop_back();
  if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0) return {};
  const std::string ext = pattern.substr(2);
  if (ext.find_first_of("*?[]./\\") != std::string::npos) return {};
  return ext;
}

std::string SaveDialogFileName(const std::string& AFileName, const std::string& AFilter, int AFilterIndex,
                               const std::string& ADefaultExt) {
  const std::string ext = FilterExtension(AFilter, AFilterIndex);
  return AddDefaultExtension(AFileName, ext.empty() ? ADefaultExt : ext);
}

std::string ProposedSaveName(const std::string& AName, const std::string& AFilter, int AFilterIndex,
                             const std::string& ADefaultExt) {
  const std::string ext = FilterExtension(AFilter, AFilterIndex);
  if (ext.empty()) return SaveDialogFileName(AName, AFilter, AFilterIndex, ADefaultExt);
  const size_t slash = AName.rfind('/');
  const size_t dot = AName.rfind('.');
  const bool hasDot = dot != std::string::npos && (slash == std::string::npos ? dot > 0 : dot > slash + 1);
  return (hasDot ? AName.substr(0, dot) : AName) + "." + ext;
}

namespace {

// The index (from 0) of the filter that the GTK chooser AChooser shows, or -1
// when it shows none (GTK unsets its filter in some cases, e.g. after a path
// was typed). The toolkit's own GetFilterIndex asserts in that case, so the
// chooser is asked directly, through the GTK library the toolkit has loaded.
int GtkShownFilterIndex(void* AChooser) {
  using TGetFilter = void* (*)(void*);
  using TListFilters = void* (*)(void*);
  using TSListIndex = int (*)(void*, const void*);
  using TSListFree = void (*)(void*);
  static const auto getFilter = ToolkitFunction<TGetFilter>("gtk_file_chooser_get_filter");
  static const auto listFilters =
      ToolkitFunction<TListFilters>("gtk_file_chooser_list_filters");
  static const auto slistIndex = ToolkitFunction<TSListIndex>("g_slist_index");
  static const auto slistFree = ToolkitFunction<TSListFree>("g_slist_free");
  if (!AChooser || !getFilter || !listFilters || !slistIndex || !slistFree) return -1;
  void* filter = getFilter(AChooser);
  if (!filter) return -1;
  void* list = listFilters(AChooser);
  const int index = slistIndex(list, filter);
  slistFree(list);
  return index;
}

int CountFilters(const std::string& AFilter) {
  if (AFilter.empty()) return 0;
  return static_cast<int>((std::count(AFilter.begin(), AFilter.end(), '|') + 1) / 2);
}

}  // namespace

bool TFileDialog::Execute() {
  bool chosen = false;
  if (FileDialogHandler()) {
    chosen = FileDialogHandler()(*this);
  } else {
    long style = FSave ? wxFD_SAVE : wxFD_OPEN;
    if (FSave && OverwritePrompt) style |= wxFD_OVERWRITE_PROMPT;
    if (!FSave && FileMustExist) style |= wxFD_FILE_MUST_EXIST;
    std::string name = FileName, dir = InitialDir;
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
      if (dir.empty()) dir = name.substr(0, slash);
      name = name.substr(slash + 1);
    }
    const std::string filter =
        ToolkitFileFilter(Filter.empty() ? WxToStr(wxFileSelectorDefaultWildcardStr) : Filter);
    const int filters = CountFilters(filter);
    const bool indexValid = FilterIndex >= 1 && FilterIndex <= filters;
    // The proposed name is given after the filter is chosen: the toolkit
    // would otherwise add the extension of the first filter to it.
    // Over the window whose action opened it; a box that follows stands
    // over the same window.
    wxWindow* owner = DialogOwnerWindow();
    HandOnDialogOwner(owner);
    wxFileDialog dlg(owner, StrToWx(Title), StrToWx(dir),
                     FSave ? wxString() : StrToWx(name), StrToWx(filter), style);
    if (indexValid) dlg.SetFilterIndex(FilterIndex - 1);
    if (FSave && !name.empty())
      dlg.SetFilename(StrToWx(ProposedSaveName(name, filter, indexValid ? FilterIndex : 1, DefaultExt)));
    chosen = dlg.ShowModal() == wxID_OK;
    if (chosen) {
      FileName = WxToStr(dlg.GetPath());
      const int shown = GtkShownFilterIndex(dlg.GetHandle());
      if (shown >= 0 && shown < filters) FilterIndex = shown + 1;
    }
  }
  if (chosen && FSave) FileName = SaveDialogFileName(FileName, Filter, FilterIndex, DefaultExt);
  return chosen;
}

bool TFileDialog::SetProperty(const std::string& AName, const std::string& AValue) {
  int i = 0;
  bool b = false;
  if (AName == "Title") return Title = AValue, true;
  if (AName == "Filter") return Filter = AValue, true;
  if (AName == "FilterIndex" && ParseFormInt(AValue, i)) return FilterIndex = i, true;
  if (AName == "DefaultExt") return DefaultExt = AValue, true;
  if (AName == "InitialDir") return InitialDir = AValue, true;
  if (AName == "FileName") return FileName = AValue, true;
  if (AName == "FileMustExist" && ParseFormBool(AValue, b)) return FileMustExist = b, true;
  if (AName == "OverwritePrompt" && ParseFormBool(AValue, b)) return OverwritePrompt = b, true;
  return false;
}

// ---- the message box --------------------------------------------------------

std::string MessageBoxButtonCaption(TMsgDlgBtn AButton) {
  // Entries of the UI text table; the English text before the table is
  // filled.
  struct TEntry {
    int32_t Index;
    const char* English;
  };
  TEntry e{0, "OK"};
  switch (AButton) {
    case mbOK: e = {197, "OK"}; break;
    case mbYes: e = {198, "Yes"}; break;
    case mbNo: e = {199, "No"}; break;
    case mbCancel: e = {205, "Cancel"}; break;
    // The table has no texts for these three answers (nothing in the
    // program offers them).
    case mbAbort: return "Abort";
    case mbRetry: return "Retry";
    case mbIgnore: return "Ignore";
  }
  if (e.Index < SprResCount() && !SprRes(e.Index).empty()) return SprRes(e.Index);
  return e.English;
}

namespace {

// AText broken between its characters into pieces no wider than AMaxWidth
// (each piece holds at least one character).
void BreakWordAtCharacters(const std::string& AWord, int AMaxWidth,
                           const std::function<int(const std::string&)>& ATextWidth, TStrArray& AOut) {
  std::string piece;
  size_t pos = 0;
  while (pos < AWord.size()) {
    const size_t len = std::max<size_t>(UTF8CharLenAt(AWord, pos), 1);
    const std::string ch = AWord.substr(pos, len);
    // A combining mark stays with the character before it.
    size_t markLen = 0;
    const bool mark = !piece.empty() && IsCombiningMark(UTF8CodepointAt(AWord, pos, markLen));
    if (!piece.empty() && !mark && ATextWidth(piece + ch) > AMaxWidth) {
      AOut.push_back(piece);
      piece.clear();
    }
    piece += ch;
    pos += len;
  }
  AOut.push_back(piece);
}

}  // namespace

TStrArray WrapMessageLines(const std::string& AText, int AMaxWidth,
                           const std::function<int(const std::string&)>& ATextWidth) {
  TStrArray lines;
  size_t start = 0;
  for (;;) {
    size_t end = AText.find_first_of("\r\n", start);
    const std::string paragraph = AText.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Blanks that indent the paragraph stay in front of its first line.
    const size_t indent = std::min(paragraph.find_first_not_of(' '), paragraph.size());
    TStrArray broken = BreakTextAtBlanks(paragraph.substr(indent), AMaxWidth, ATextWidth);
    broken.front().insert(0, paragraph, 0, indent);
    for (const std::string& line : broken) {
      if (line.empty() || ATextWidth(line) <= AMaxWidth)
        lines.push_back(line);
      else
        BreakWordAtCharacters(line, AMaxWidth, ATextWidth, lines);
    }
    if (end == std::string::npos) break;
    if (AText[end] == '\r' && end + 1 < AText.size() && AText[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

int TMessageBoxForm::EscapeResult(TMsgDlgButtons AButtons) {
  if (AButtons & mbCancel) return mrCancel;
  if (AButtons & mbAbort) return mrAbort;
  if (AButtons & mbNo) return mrNo;
  if (AButtons & mbIgnore) return mrIgnore;
  if (AButtons & mbOK) return mrOk;
  if (AButtons & mbYes) return mrYes;
  if (AButtons & mbRetry) return mrRetry;
  return mrOk;
}

TMessageBoxForm::TMessageBoxForm(const TMessageDlgRequest& ARequest)
    // No parent: see the header. The default dialog style asks for the title
    // with the close button and the window menu alone.
    : wxDialog(nullptr, wxID_ANY, StrToWx(ARequest.Caption), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      FRequest(ARequest) {
  SetName("MessageBox");
  if (FRequest.Buttons == 0) FRequest.Buttons = mbOK;
  const TMsgDlgButtons buttons = FRequest.Buttons;
  const int margin = ScaleDesign(12);

  // The screen's work area that the box must fit into (with room for the
  // window manager's frame).
  FOwner = DialogOwnerWindow();
  wxWindow* owner = FOwner;
  const int display = wxDisplay::GetFromWindow(owner ? owner : this);
  const wxRect work = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
  const int frame = ScaleDesign(40);

  // Icon by kind.
  wxBitmap icon;
  switch (FRequest.Kind) {
    case mtWarning: icon = wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX); break;
    case mtError: icon = wxArtProvider::GetBitmap(wxART_ERROR, wxART_MESSAGE_BOX); break;
    case mtInformation: icon = wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX); break;
    case mtConfirmation: icon = wxArtProvider::GetBitmap(wxART_QUESTION, wxART_MESSAGE_BOX); break;
    case mtCustom: break;
  }
  const int iconWidth = icon.IsOk() ? icon.GetWidth() + margin : 0;

  // The text, wrapped to a readable width that fits the screen.
  const int readable = 60 * std::max(GetCharWidth(), 1);
  const int maxTextWidth = std::max(ScaleDesign(120), std::min(readable, work.width - frame - 2 * margin - iconWidth));
  const TStrArray lines = WrapMessageLines(FRequest.Text, maxTextWidth,
                                           [this](const std::string& ALine) { return GetTextExtent(StrToWx(ALine)).x; });
  std::string wrapped;
  for (size_t i = 0; i < lines.size(); ++i) wrapped += (i ? "\n" : "") + lines[i];

  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  if (icon.IsOk()) row->Add(new wxStaticBitmap(this, wxID_ANY, icon), 0, wxALIGN_TOP | wxRIGHT, margin);
  // The buttons' row, made first to know the height left for the text.
  auto* buttonRow = new wxStdDialogButtonSizer;
  wxButton* defaultButton = nullptr;
  wxButton* firstButton = nullptr;
  // Every caption comes from the UI text table in the interface language:
  // the toolkit's own captions for these answers followed the system's
  // locale, not the program's language ("Cancel" "Yes" in a German box,
  // "No" "Yes" in a Russian one under the C locale).
  // Each button's mnemonic (Alt and the letter) is the first letter of its
  // caption that no button before it took.
  std::vector<wxUniChar> mnemonics;
  auto withMnemonic = [&mnemonics](const wxString& ACaption) {
    wxString out;
    bool placed = false;
    for (const wxUniChar c : ACaption) {
      if (c == '&') {
        out += "&&";
        continue;
      }
      const wxUniChar lower = wxString(c).Lower()[0];
      const bool letter = c.IsAscii() ? wxIsalnum(c) != 0 : c.GetValue() > 0x2FF;
      if (!placed && letter && std::find(mnemonics.begin(), mnemonics.end(), lower) == mnemonics.end()) {
        out += '&';
        mnemonics.push_back(lower);
        placed = true;
      }
      out += c;
    }
    return out;
  };
  auto make = [&](TMsgDlgBtn ABtn, int AId, int AResult) {
    // Made without its answer's id, which it takes afterwards: a button
    // made with a stock id and a caption equal to the toolkit's stock
    // caption ("Yes" in English) became the toolkit's stock button, whose
    // caption follows the system's locale again ("Ja" under a German one).
    auto* b = new wxButton(this, wxID_ANY, withMnemonic(StrToWx(MessageBoxButtonCaption(ABtn))));
    b->SetId(AId);
    b->Bind(wxEVT_BUTTON, [this, AResult](wxCommandEvent&) { Answer(AResult); });
    if (ABtn == FRequest.DefaultButton) defaultButton = b;
    if (!firstButton) firstButton = b;
    return b;
  };
  if (buttons & mbRetry)
    buttonRow->SetAffirmativeButton(make(mbRetry, wxID_RETRY, mrRetry));
  else if (buttons & mbYes)
    buttonRow->SetAffirmativeButton(make(mbYes, wxID_YES, mrYes));
  else if (buttons & mbOK)
    buttonRow->SetAffirmativeButton(make(mbOK, wxID_OK, mrOk));
  if (buttons & mbIgnore)
    buttonRow->SetNegativeButton(make(mbIgnore, wxID_IGNORE, mrIgnore));
  else if (buttons & mbNo)
    buttonRow->SetNegativeButton(make(mbNo, wxID_NO, mrNo));
  if (buttons & mbAbort)
    buttonRow->SetCancelButton(make(mbAbort, wxID_ABORT, mrAbort));
  else if (buttons & mbCancel)
    buttonRow->SetCancelButton(make(mbCancel, wxID_CANCEL, mrCancel));
  if (!firstButton) buttonRow->SetAffirmativeButton(make(mbOK, wxID_OK, mrOk));
  buttonRow->Realize();
  // Without a default button among those offered the affirmative one (or
  // the first) is the default.
  if (!defaultButton) defaultButton = buttonRow->GetAffirmativeButton() ? buttonRow->GetAffirmativeButton() : firstButton;

  FLabel = new wxStaticText(this, wxID_ANY, wxString());
  FLabel->SetName("lb_message");
  FLabel->SetLabelText(StrToWx(wrapped));
  const wxSize textSize = FLabel->GetBestSize();
  const int buttonHeight = buttonRow->GetMinSize().y;
  const int maxTextHeight = std::max(ScaleDesign(60), work.height - frame - 4 * margin - buttonHeight);
  if (textSize.y > maxTextHeight) {
    // A text taller than the screen allows scrolls.
    auto* scroll = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
    scroll->SetName("sc_message");
    FLabel->Reparent(scroll);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    inner->Add(FLabel, 0, wxRIGHT, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) + ScaleDesign(4));
    scroll->SetSizer(inner);
    scroll->SetScrollRate(0, std::max(GetCharHeight(), 1));
    scroll->FitInside();
    scroll->SetMinSize(wxSize(inner->GetMinSize().x, maxTextHeight));
    row->Add(scroll, 1, wxEXPAND);
  } else {
    row->Add(FLabel, 1, wxALIGN_CENTER_VERTICAL);
  }
  top->Add(row, 1, wxEXPAND | wxALL, margin);
  top->Add(buttonRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, margin);
  SetSizerAndFit(top);

  // Escape and closing the box give the declining answer.
  const int escape = EscapeResult(buttons);
  Bind(wxEVT_CHAR_HOOK, [this, escape](wxKeyEvent& e) {
    if (e.GetKeyCode() == WXK_ESCAPE) {
      Answer(escape);
      return;
    }
    e.Skip();
  });
  Bind(wxEVT_CLOSE_WINDOW, [this, escape](wxCloseEvent& e) {
    if (IsModal()) {
      Answer(escape);
      return;
    }
    e.Skip();
  });

  // Centred on the window it was opened from (or the screen), inside the
  // work area.
  const wxSize size = GetSize();
  const wxRect over = owner ? owner->GetScreenRect() : work;
  int x = over.x + (over.width - size.x) / 2, y = over.y + (over.height - size.y) / 2;
  x = std::max(work.x, std::min(x, work.GetRight() + 1 - size.x));
  y = std::max(work.y + frame / 2, std::min(y, work.GetBottom() + 1 - size.y));
  Move(x, y);

  defaultButton->SetDefault();
  defaultButton->SetFocus();
}

void TMessageBoxForm::Answer(int AResult) {
  if (IsModal()) EndModal(AResult);
}

int TMessageBoxForm::Execute() {
  RunShowHook(this);
  const int r = ShowModalOver(*this, FOwner);
  switch (r) {
    case mrOk: case mrCancel: case mrAbort: case mrRetry: case mrIgnore: case mrYes: case mrNo: return r;
    default: return EscapeResult(FRequest.Buttons);
  }
}

int ShowModalMessageDlg(const TMessageDlgRequest& ARequest) {
  if (!wxTheApp) {
    // No toolkit: the text goes to standard error and the box declines.
    std::fprintf(stderr, "%s: %s\n", ARequest.Caption.c_str(), ARequest.Text.c_str());
    return TMessageBoxForm::EscapeResult(ARequest.Buttons == 0 ? mbOK : ARequest.Buttons);
  }
  TMessageBoxForm box(ARequest);
  return box.Execute();
}
