/*
 * Shows a modeless progress window for work that keeps the user-interface thread busy. The
 * constructor prepares texts and the file count; the window itself is built by Show, from the row
 * flags and captions as they stand at that moment. Setters store a value and go through Changed to
 * RefreshGUI, which drops calls that come too soon, writes the rows, paints, and then lets pending
 * events run. A Cancel click handled there sets a flag and leaves stopping to the operation. The
 * top window may destroy the dialog first, so pointers to its controls are valid only while the
 * weak reference is set.
 */
#include "QNKProgressDialogs.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include "ControlArranger.h"
#include "VxApplication.h"
#include "VxLayout.h"
#include "VxWxString.h"

// Uses the steady clock, so changing the system time cannot stretch or cut a refresh interval. The
// cast keeps the low 32 bits, which wrap after about 49.7 days.
uint32_t ProgressTickCount() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

namespace {

const char* const kAffected1 =
    "If you click \"Yes\", the file will be stored without the affected character. If you want to select "
    "another encoding, please click on \"No\" (for this file only) or \"Cancel\" (for all files). All "
    "characters contained in the file can be stored, for example, with the encoding UTF-8.";
const char* const kAffectedN =
    "If you click \"Yes\", the file will be stored without the affected characters. If you want to select "
    "another encoding, please click on \"No\" (for this file only) or \"Cancel\" (for all files). All "
    "characters contained in the file can be stored, for example, with the encoding UTF-8.";

// The window: no close box, so the operation decides when it goes.
class TProgressForm : public wxDialog {
 public:
  // The top window becomes the parent and so destroys this dialog when it goes; without an
  // application object the dialog has no parent.
  explicit TProgressForm(const wxString& ATitle)
      : wxDialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxID_ANY, ATitle, wxDefaultPosition,
                 wxDefaultSize, wxCAPTION | wxSTAY_ON_TOP) {
    // Escape does nothing: the window never closes while its operation
    // runs, and only the Cancel button cancels (the toolkit's dialog would
    // close itself on Escape).
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& e) {
      // Skip passes other keys on to the focused control; Escape is swallowed here.
      if (e.GetKeyCode() != WXK_ESCAPE) e.Skip();
    });
    // A close request that may be refused is refused, so the user cannot remove the window while
    // the operation still writes to it.
    Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& e) {
      if (e.CanVeto()) e.Veto();
    });
  }
};

}  // namespace

// A file count of 0 or less means the total is unknown: no progress bar is built and the status
// row shows a plain number.
TBaseProgressDialogObj::TBaseProgressDialogObj(TComponent* AOwner, int32_t AFileCount)
    : TComponent(AOwner), FFileCount(AFileCount) {
  StrCanOverwriteFileQuestionDesc =
      "A file with the name \"<X>\" already exists in the folder \"<Y>\". If you want to replace this file "
      "with the changed file and thereby override it, please click on \"Yes\". Please note that overwritten "
      "files can not be restored.";
  // The first literal must be a std::string, since two character pointers cannot be added. The
  // single-character text takes the singular ending, the other two the plural one.
  StrCanStoreLosslessQuestionDescSingle =
      std::string("With the encoding <E>, the character <C> contained in the file \"<F>\" can not be "
                  "represented and would be lost during storage.\n") + kAffected1;
  StrCanStoreLosslessQuestionDescList =
      std::string("With the encoding <E>, the characters <C1> and <C2> contained in the file \"<F>\" can not "
                  "be represented and would be lost during storage.\n") + kAffectedN;
  StrCanStoreLosslessQuestionDescAndOthers =
      std::string("With the encoding <E>, the characters <C> and others contained in the file \"<F>\" can "
                  "not be represented and would be lost during storage.\n") + kAffectedN;
}

// If the top window has already destroyed the dialog, the weak reference reads null and nothing is
// deleted twice.
TBaseProgressDialogObj::~TBaseProgressDialogObj() {
  if (wxDialog* f = FForm) {
    FForm = nullptr;
    f->Hide();
    delete f;
  }
}

// Leaves the finished window hidden for Show. Row flags, captions and the file count are read
// here, so changing them later has no effect on a window that already exists.
void TBaseProgressDialogObj::BuildWindow() {
  // A window built anew (the last one went with the top window) has parts
  // of its own.
  FProgressBar = nullptr;
  // RefreshGUI tests these pointers to learn which rows exist; a stale one would make it write to
  // a destroyed control.
  FCancelButton = nullptr;
  std::fill(std::begin(FValues), std::end(FValues), nullptr);
  wxDialog* f = new TProgressForm(StrToWx(StrCaption));
  FForm = f;
  auto* top = new wxBoxSizer(wxHORIZONTAL);

  // The program's icon at 48 x 48 on the left.
  wxBitmap icon;
  // The cast gives null without a top-level window, and the stock information icon is used
  // instead.
  if (auto* tlw = wxDynamicCast(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxTopLevelWindow)) {
    const wxIcon i = tlw->GetIcons().GetIcon(wxSize(48, 48), wxIconBundle::FALLBACK_NEAREST_LARGER);
    if (i.IsOk()) icon = wxBitmap(i);
  }
  if (!icon.IsOk()) icon = wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX, wxSize(48, 48));
  // The size asked for above is in plain pixels, the size needed is scaled: at 144 pixels per
  // inch, 48 becomes 72 and the picture is enlarged.
  if (icon.IsOk() && (icon.GetWidth() != ScaleDesign(48) || icon.GetHeight() != ScaleDesign(48)))
    icon = wxBitmap(icon.ConvertToImage().Scale(ScaleDesign(48), ScaleDesign(48), wxIMAGE_QUALITY_HIGH));
  auto* iconCol = new wxBoxSizer(wxVERTICAL);
  if (icon.IsOk()) {
    iconCol->AddSpacer(ScaleDesign(20));
    iconCol->Add(new wxStaticBitmap(f, wxID_ANY, icon));
  }
  top->AddSpacer(ScaleDesign(20));
  top->Add(iconCol, 0);
  top->AddSpacer(ScaleDesign(26));

  auto* content = new wxBoxSizer(wxVERTICAL);
  content->AddSpacer(ScaleDesign(20));
  auto* title = new wxStaticText(f, wxID_ANY, StrToWx(StrCaption));
  wxFont tf = title->GetFont();
  tf.SetPointSize(12);
  title->SetFont(tf);
  content->Add(title, 0, wxBOTTOM, ScaleDesign(14));

  if (FFileCount > 0) {
    FProgressBar = new wxGauge(f, wxID_ANY, FFileCount, wxDefaultPosition, wxDefaultSize,
                               wxGA_HORIZONTAL | wxGA_SMOOTH);
    FProgressBar->SetValue(0);
    content->Add(FProgressBar, 0, wxEXPAND | wxRIGHT | wxBOTTOM, ScaleDesign(20));
  }

  // Rows in their fixed order; 3 and 4 are searched files before the
  // current folder, as the window shows them.
  const bool shown[6] = {ShowLabelStatus,        ShowLabelCurrentFile,   ShowLabelTargetFile,
                         ShowLabelSearchedFiles, ShowLabelCurrentFolder, ShowLabelSearchedFolders};
  // With a target row present, the current file is the one being read, so its row is captioned as
  // the source.
  const std::string captions[6] = {StrStatus, ShowLabelTargetFile ? StrSourceFile : StrCurrentFile,
                                    StrTargetFile, StrSearchedFiles, StrCurrentFolder, StrSearchedFolders};
  // The widest caption among the shown rows is measured first, in the dialog's font, so that all
  // values start at the same horizontal position.
  int captionWidth = 0;
  {
    wxClientDC dc(f);
    dc.SetFont(f->GetFont());
    for (int i = 0; i < 6; ++i)
      if (shown[i]) captionWidth = std::max(captionWidth, dc.GetTextExtent(StrToWx(captions[i])).x);
  }
  captionWidth += ScaleDesign(20);
  for (int i = 0; i < 6; ++i) {
    if (!shown[i]) continue;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* cap = new wxStaticText(f, wxID_ANY, StrToWx(captions[i]));
    cap->SetMinSize(wxSize(captionWidth, -1));
    row->Add(cap, 0);
    // Path rows keep their width, so that long paths are shortened to fit.
    const bool path = i == 1 || i == 2 || i == 4;
    auto* value = new wxStaticText(f, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                   path ? wxST_NO_AUTORESIZE : 0);
    row->Add(value, 1, wxRIGHT, ScaleDesign(20));
    content->Add(row, 0, wxEXPAND | wxBOTTOM, ScaleDesign(5));
    // Table order of the value labels: status, current, target, searched
    // files, current folder, searched folders.
    FValues[i] = value;
  }

  // The question area, built hidden.
  auto* qTitle = new wxStaticText(f, wxID_ANY, "");
  wxFont bf = qTitle->GetFont();
  bf.SetWeight(wxFONTWEIGHT_BOLD);
  qTitle->SetFont(bf);
  content->Add(qTitle, 0, wxTOP, ScaleDesign(20));
  auto* q1 = new wxStaticText(f, wxID_ANY, "");
  auto* q2 = new wxStaticText(f, wxID_ANY, "");
  auto* qCheck = new wxCheckBox(f, wxID_ANY, "");
  qCheck->SetName("QuestionCheckBox");
  // 5 above and 20 to the right of each; a hidden control takes no room.
  for (wxWindow* w : {static_cast<wxWindow*>(q1), static_cast<wxWindow*>(q2), static_cast<wxWindow*>(qCheck)}) {
    // A sizer item has one border width for all its sides, so the 5 above and the 20 at the right
    // need two nested items.
    auto* place = new wxBoxSizer(wxVERTICAL);
    place->Add(w, 0, wxTOP, ScaleDesign(5));
    content->Add(place, 0, wxRIGHT, ScaleDesign(20));
  }
  for (wxWindow* w : {static_cast<wxWindow*>(qTitle), static_cast<wxWindow*>(q1), static_cast<wxWindow*>(q2),
                      static_cast<wxWindow*>(qCheck)})
    w->Hide();

  // Buttons: Cancel, then the four question buttons (hidden).
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  FCancelButton = new wxButton(f, wxID_ANY, StrToWx(StrCancel));
  // At least 80 design pixels wide, more when a translated caption needs it.
  FCancelButton->SetMinSize(wxSize(std::max(ScaleDesign(80), FCancelButton->GetBestSize().x), -1));
  // The click only records the wish; the window stays open. Nothing in this class clears the flag
  // again, so it also outlasts a rebuilt window.
  FCancelButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Canceled = true; });
  buttons->Add(FCancelButton, 0, wxRIGHT, ScaleDesign(7));
  const std::pair<std::string, int> more[4] = {
      {StrYes, mrYes}, {StrYesToAll, 10}, {StrNo, mrNo}, {StrNoToAll, 9}};
  for (const auto& m : more) {
    auto* b = new wxButton(f, wxID_ANY, StrToWx(m.first));
    b->SetMinSize(wxSize(std::max(ScaleDesign(80), b->GetBestSize().x), -1));
    buttons->Add(b, 0, wxRIGHT, ScaleDesign(7));
    b->Hide();
  }
  content->Add(buttons, 0, wxTOP | wxBOTTOM, ScaleDesign(15));
  content->AddSpacer(ScaleDesign(5));

  top->Add(content, 1, wxEXPAND);
  // At least 700 wide; otherwise as large as the content.
  top->SetMinSize(wxSize(ScaleDesign(700), -1));
  f->SetSizer(top);
  // Makes the content's minimum size the window's minimum as well.
  top->SetSizeHints(f);
  f->Fit();
  f->CentreOnScreen();
}

// Also builds a new window when the earlier one was destroyed with the top window. Its values stay
// blank until a refresh gets through.
void TBaseProgressDialogObj::Show() {
  if (!FForm) BuildWindow();
  FForm->Show();
  FForm->Raise();
}

// Values set during a skipped call are kept and appear with the next refresh that gets through; no
// timer makes up for it.
void TBaseProgressDialogObj::RefreshGUI() {
  // The window and its parts went with the top window it stood over.
  if (!FForm || FInRefresh) return;
  const uint32_t now = ProgressTickCount();
  // A negative interval counts as 0, which lets every call through.
  const uint32_t interval = static_cast<uint32_t>(std::max(0, RefreshGUIInterval));
  // A last refresh in the future means the counter wrapped.
  if (FLastRefresh > now) FLastRefresh = now - interval;
  // Wrap example with interval 200: now is 50 and the last refresh 4294967290, so the last refresh
  // was set to 50 - 200, that is 4294967146. The unsigned difference is then exactly 200 and the
  // repaint goes ahead.
  if (now - FLastRefresh < interval) return;
  ++FRefreshCount;
  // Shortens a path to the label's present width less 15 design pixels. The lower limit of 1 keeps
  // the width positive before layout or in a very narrow label.
  auto shorten = [](wxStaticText* ALabel, const std::string& AText) {
    wxClientDC dc(ALabel);
    dc.SetFont(ALabel->GetFont());
    ALabel->SetLabel(StrToWx(MinimizeFileName(AText, dc, std::max(1, ALabel->GetSize().x - ScaleDesign(15)))));
  };
  if (FValues[0]) {
    if (FFileCount <= 0) {
      FValues[0]->SetLabel(wxString::Format("%d", FCurrentFileNumber));
    } else {
      // The count may pass the total, but the gauge must stay in its range: the 12th file of 10
      // shows a full bar beside "12 / 10".
      if (FProgressBar) FProgressBar->SetValue(std::clamp(FCurrentFileNumber, 0, FFileCount));
      FValues[0]->SetLabel(wxString::Format("%d / %d", FCurrentFileNumber, FFileCount));
    }
  }
  // Without the status row the bar stays where it stands.
  if (FValues[1]) shorten(FValues[1], FCurrentFile);
  if (FValues[2]) shorten(FValues[2], FTargetFile);
  if (FValues[3]) FValues[3]->SetLabel(wxString::Format("%d", FSearchedFiles));
  if (FValues[4]) shorten(FValues[4], FCurrentFolder);
  if (FValues[5]) FValues[5]->SetLabel(wxString::Format("%d", FSearchedFolders));
  // Paints at once, because the busy operation does not return to the event loop that would
  // normally do it.
  FForm->Update();
  // Let the user interface run: a click on Cancel arrives here. A handler
  // that sets a value again must not recurse into another refresh.
  FInRefresh = true;
  // The argument makes a nested call return quietly when a yield is already running, instead of
  // raising an assertion.
  if (wxTheApp) wxTheApp->Yield(true);
  FInRefresh = false;
  // Taken after the events have run, so their time does not use up the interval. A refresh from
  // 1000 to 1150 ms allows the next one at 1350 with the default 200.
  FLastRefresh = ProgressTickCount();
}

// Common end of the setters. With automatic refresh off, the caller sets several values and then
// calls RefreshGUI once.
void TBaseProgressDialogObj::Changed() {
  if (AutoRefreshGUIOnValueChange) RefreshGUI();
}

// There is no test for an equal value, because each call counts one file: the same path set twice
// raises the number by 2.
void TBaseProgressDialogObj::SetCurrentFile(const std::string& AValue) {
  FCurrentFile = AValue;
  ++FCurrentFileNumber;
  Changed();
}

void TBaseProgressDialogObj::SetTargetFile(const std::string& AValue) {
  FTargetFile = AValue;
  Changed();
}

// An unchanged folder returns early and so does not trigger a refresh or event processing; the two
// counters below do the same.
void TBaseProgressDialogObj::SetCurrentFolder(const std::string& AValue) {
  if (AValue == FCurrentFolder) return;
  FCurrentFolder = AValue;
  Changed();
}

void TBaseProgressDialogObj::SetSearchedFiles(int32_t AValue) {
  if (AValue == FSearchedFiles) return;
  FSearchedFiles = AValue;
  Changed();
}

void TBaseProgressDialogObj::SetSearchedFolders(int32_t AValue) {
  if (AValue == FSearchedFolders) return;
  FSearchedFolders = AValue;
  Changed();
}

// The total of 0 makes the status row a plain count, such as "Found: 12", which grows with each
// SetCurrentFile call. The flags and captions set here are defaults that an owner can still change
// before Show.
TFileSearchProgressObj::TFileSearchProgressObj(TComponent* AOwner) : TBaseProgressDialogObj(AOwner, 0) {
  ShowLabelStatus = true;
  ShowLabelCurrentFile = true;
  ShowLabelTargetFile = false;
  ShowLabelCurrentFolder = true;
  ShowLabelSearchedFiles = true;
  ShowLabelSearchedFolders = true;
  StrStatus = "Found:";
  StrCurrentFile = "Last found:";
}
