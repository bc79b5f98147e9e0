#include "QNKSettingsWindow.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>

#include "AlignmentComboBox.h"
#include "AlignmentVerticalComboBox.h"
#include "CodePageComboBox.h"
#include "ColorEdit.h"
#include "ControlArranger.h"
#include "DropDownCount.h"
#include "FontNameEditSpr.h"
#include "FontStyleComboBoxSpr.h"
#include "HTMLPanel.h"
#include "PaddingButton.h"
#include "QNKControlHelpers.h"
#include "QNKSettingsDialogs.h"
#include "QNKSettingsObject.h"
#include "QNKTextFiles.h"
#include "QNKWebLinks.h"
#include "RawPanel.h"
#include "SprResGlobal.h"
#include "VxApplication.h"
#include "VxLayout.h"

namespace {

// The style box shows the row of a style keyword (or of the integer of a
// style, 0 to 3); any other text shows no row. Nothing is announced.
void ShowStyleValue(TFontStyleComboBox* ABox, const std::string& AText) {
  int32_t n = -1;
  if (AText == "regular" || AText == "bold" || AText == "italic" || AText == "bold-italic")
    ABox->SetFontStyleTypeAsString(AText);
  else if (SOIsIntegerText(AText, n) && n >= 0 && n <= 3)
    ABox->SetFontStyleTypeAsInt(n);
  else
    ABox->SetSelection(wxNOT_FOUND);
}

// The same for the two alignment boxes and their three texts.
template <class TTraits>
void ShowAlignmentValue(TAlignmentComboBoxBase<TTraits>* ABox, const std::string& AText) {
  for (const char* t : TTraits::kTexts)
    if (AText == t) {
      ABox->SetAlignmentAsText(AText);
      return;
    }
  int32_t n = -1;
  if (SOIsIntegerText(AText, n) && n >= 0 && n <= 2)
    ABox->SetAlignment(static_cast<typename TTraits::TValue>(n));
  else
    ABox->SetSelection(wxNOT_FOUND);
}

// A UI text by number; "" for a number outside the table.
std::string Text(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= SprResCount()) return std::string();
  return SprRes(AIndex);
}

wxColour FromBGR(uint32_t AColor) { return wxColour(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF); }

// Item types by how they are laid out.
bool IsLabelRight(TSOControlType T) {
  switch (T) {
    case ctEditTextRight: case ctComboBoxTextRight: case ctColorEditTextRight: case ctFontNameEditTextRight:
    case ctCodePageComboBoxTextRight: case ctFontStyleComboBoxTextRight: case ctAlignmentComboBoxTextRight:
    case ctAlignmentVerticalComboBoxTextRight:
      return true;
    default:
      return false;
  }
}

bool IsLabelAbove(TSOControlType T) {
  switch (T) {
    case ctEditTextTop: case ctComboBoxTextTop: case ctColorEditTextTop: case ctFontNameEditTextTop:
    case ctCodePageComboBoxTextTop: case ctFontStyleComboBoxTextTop: case ctAlignmentComboBoxTextTop:
    case ctAlignmentVerticalComboBoxTextTop:
      return true;
    default:
      return false;
  }
}

const char* TypeName(TSOControlType T) {
  switch (T) {
    case ctEditTextTop: return "ctEditTextTop";
    case ctComboBoxTextTop: return "ctComboBoxTextTop";
    case ctColorEditTextTop: return "ctColorEditTextTop";
    case ctFontNameEditTextTop: return "ctFontNameEditTextTop";
    case ctCodePageComboBoxTextTop: return "ctCodePageComboBoxTextTop";
    case ctFontStyleComboBoxTextTop: return "ctFontStyleComboBoxTextTop";
    case ctAlignmentComboBoxTextTop: return "ctAlignmentComboBoxTextTop";
    case ctAlignmentVerticalComboBoxTextTop: return "ctAlignmentVerticalComboBoxTextTop";
    default: return "ctUnknown";
  }
}

// The name prefix of an item's main control; "" when the type makes none
// (radio groups).
std::string Prefix(TSOControlType T) {
  switch (T) {
    case ctHeading: case ctLabel: return "la";
    case ctHTML: case ctHTMLSection: return "hp";
    case ctCheckBox: case ctCharacterSetCheckBox: return "cb";
    case ctRadioButton: case ctRadioGroupButton: return "rb";
    case ctEdit: case ctEditTextTop: case ctEditTextRight: return "ed";
    case ctComboBox: case ctComboBoxTextTop: case ctComboBoxTextRight: return "co";
    case ctTextDialogButton: case ctButton: case ctResetButton: case ctFileListButton: return "bt";
    case ctFontNameEditTextTop: case ctFontNameEditTextRight: return "fe";
    case ctCodePageComboBoxTextTop: case ctCodePageComboBoxTextRight: return "cp";
    case ctColorEditTextTop: case ctColorEditTextRight: return "ce";
    case ctFontStyleComboBoxTextRight: case ctFontStyleComboBoxTextTop: return "fs";
    case ctAlignmentComboBoxTextTop: case ctAlignmentComboBoxTextRight: return "ac";
    case ctAlignmentVerticalComboBoxTextTop: case ctAlignmentVerticalComboBoxTextRight: return "av";
    default: return "";
  }
}

// The height of a one-line edit: its preferred height, at least a line of
// its font with some room (an edit that is not shown yet may report less).
int EditHeight(wxWindow* C) {
  return std::max(C->GetBestSize().y, CanvasTextHeight(C->GetFont(), "Wg") + ScaleDesign(12));
}

void Bounds(wxWindow* C, int& L, int& T, int& W, int& H) {
  const wxRect r = C->GetRect();
  L = r.x;
  T = r.y;
  W = r.width;
  H = r.height;
}
void MoveLeft(wxWindow* C, int ALeft) {
  int l, t, w, h;
  Bounds(C, l, t, w, h);
  SetBounds(C, ALeft, t, w, h);
}
void ResizeWidth(wxWindow* C, int AWidth) {
  int l, t, w, h;
  Bounds(C, l, t, w, h);
  SetBounds(C, l, t, AWidth, h);
}

// Sets a caption; check boxes and radio buttons then take the size it needs
// (the toolkit's labels do so by themselves).
void SetCaptionOf(wxWindow* C, const std::string& ACaption) {
  if (!C) return;
  const wxString caption = StrToWx(ACaption);
  if (C->GetLabel() != caption) C->SetLabel(caption);
  if (dynamic_cast<wxCheckBox*>(C) || dynamic_cast<wxRadioButton*>(C)) {
    C->InvalidateBestSize();
    // A few pixels of slack: a box measured while its page is hidden comes
    // out slightly short once the page is shown.
    const wxSize best = C->GetBestSize() + wxSize(ScaleDesign(4), 0);
    int l, t, w, h;
    Bounds(C, l, t, w, h);
    if (best.x != w || best.y != h) SetBounds(C, l, t, best.x, best.y);
  }
}

// Every character (code point) of AChars occurs in AText.
bool ContainsAllChars(const std::string& AText, const std::string& AChars) {
  size_t i = 0;
  while (i < AChars.size()) {
    size_t len = 1;
    const unsigned char c = static_cast<unsigned char>(AChars[i]);
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    len = std::min(len, AChars.size() - i);
    if (AText.find(AChars.substr(i, len)) == std::string::npos) return false;
    i += len;
  }
  return true;
}

// The maker's pages behind the standard pages' links, by kind and variant
// (English, German, Spanish, French).
const char* const kLinks[4][4] = {
    {"www.example.org/en/unicode-file-formats", "www.example.org/de/unicode-dateiformate",
     "es.example.org/formatos-de-archivo-unicode", "fr.example.org/formats-de-fichier-unicode"},
    {"www.example.org/en/system-integration", "www.example.org/de/systemintegration",
     "es.example.org/integracion-en-el-sistema", "fr.example.org/integration-systeme"},
    {"www.example.org/en/translate", "www.example.org/de/uebersetzen", "es.example.org/traducir",
     "fr.example.org/traduire"},
    {"www.example.org/en/settings", "www.example.org/de/einstellungen", "es.example.org/configuracion",
     "fr.example.org/parametres"},
};

std::string Anchor(const std::string& AAddress) { return "<a=" + AAddress + ">" + AAddress + "</a>"; }

}  // namespace

std::string LinkByLanguage(int32_t AKind, SprLanguageId ALanguage) {
  if (AKind < 0 || AKind > 3) return std::string();
  int v = 0;
  if (ALanguage == 1) v = 1;
  else if (ALanguage == 4) v = 2;
  else if (ALanguage == 6) v = 3;
  return kLinks[AKind][v];
}

// ---------------------------------------------------------------------------
// The registry's handle on the window. The registry keeps one handle; a new
// ShowSettingsDialog gives it a new handle on the same window, and only the
// handle the window names as its own frees the window.

class TSOWindowHandle : public ISOWindow {
 public:
  explicit TSOWindowHandle(TSOWindow* AWindow) : FWindow(AWindow) { FWindow->FHandle = this; }
  ~TSOWindowHandle() override {
    if (FWindow && FWindow->FHandle == this) {
      FWindow->FHandle = nullptr;
      FWindow->Detach();
    }
  }
  TSOWindow* Window() const { return FWindow && FWindow->FHandle == this ? FWindow : nullptr; }
  // The window was freed by someone else (the toolkit at its end).
  void WindowGone() { FWindow = nullptr; }
  void RefreshWindowControls() override {
    if (Window()) FWindow->RefreshWindowControls();
  }
  void RefreshItemControl(int32_t AID, bool AFireChange) override {
    if (Window()) FWindow->RefreshItemControl(AID, AFireChange);
  }
  void ResetItemControl(int32_t AID) override {
    if (Window()) FWindow->ResetItemControl(AID);
  }
  void LanguageChanged() override {
    if (Window()) FWindow->CaptionAndLayout();
  }
  void SetFormStyle(int32_t AFormStyle) override {
    if (Window()) FWindow->SetFormStyle(AFormStyle);
  }

 private:
  TSOWindow* FWindow;
};

TSOWindow* SettingsWindowOf(const TSettingsObj& ASettings) {
  auto* h = dynamic_cast<TSOWindowHandle*>(ASettings.Window());
  return h ? h->Window() : nullptr;
}

// ---------------------------------------------------------------------------
// Life cycle

namespace {
long FrameStyle(int32_t AFormStyle) {
  long s = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxCLIP_CHILDREN;
  if (AFormStyle != 0) s |= wxSTAY_ON_TOP;
  return s;
}
}  // namespace

namespace {
TFileListButtonHandler& FileListButtonHandlerRef() {
  static TFileListButtonHandler handler;
  return handler;
}
}  // namespace

TFileListButtonHandler SetFileListButtonHandler(TFileListButtonHandler AHandler) {
  TFileListButtonHandler previous = std::move(FileListButtonHandlerRef());
  FileListButtonHandlerRef() = std::move(AHandler);
  return previous;
}

TSOWindow::TSOWindow(TSettingsObj& ASettings, long AStyle)
    : TWinControl<wxFrame>(nullptr, nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, AStyle),
      FSettings(&ASettings) {
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { SettingsWindowClose(); });
}

void TSOWindow::KeepInsideWorkArea(bool AMoveUp) {
  if (FClosing || FKeepingInside) return;
  FKeepingInside = true;
  const int display = wxDisplay::GetFromWindow(this);
  const wxRect area = wxDisplay(static_cast<unsigned>(display == wxNOT_FOUND ? 0 : display)).GetClientArea();
  const wxRect r = GetRect();
  if (r.height > area.height) {
    // A page taller than the screen's work area (the Counter Output page in
    // Japanese on a 1024x768 screen) made the window reach below the
    // screen, where its last rows could not be reached: the window keeps to
    // the work area, and the page scrolls instead.
    SetSize(r.x, area.y, r.width, area.height);
  } else if (AMoveUp && r.GetBottom() > area.GetBottom()) {
    // A window grown past the bottom of the screen (a laptop's 768 lines)
    // moves up, so that the page's last rows and their controls stay
    // within reach.
    Move(r.x, std::max(area.y, area.GetBottom() + 1 - r.height));
  }
  FKeepingInside = false;
}

TSOWindow::~TSOWindow() {
  // Freed without the registry's knowledge (the toolkit frees the windows
  // that are left when it ends): the records and the handle forget us.
  if (FSettings) {
    for (int32_t i = 0; i < FSettings->ItemCount(); ++i) {
      TSOItemRec& r = FSettings->ItemRef(i);
      r.Control = nullptr;
      r.CaptionLabel = nullptr;
    }
  }
  FSettings = nullptr;
  if (FHandle) FHandle->WindowGone();
  FHandle = nullptr;
}

// The item records forget the controls, the registry forgets the window
// (when this window is still its own), and the window goes.
void TSOWindow::SettingsWindowClose() {
  if (FClosing) return;
  if (FSettings && FHandle && FSettings->Window() == FHandle) {
    FSettings->SetWindow(nullptr);  // frees the handle, which detaches us
    return;
  }
  Detach();
}

void TSOWindow::Detach() {
  if (FClosing) return;
  FClosing = true;
  if (FSettings) {
    for (int32_t i = 0; i < FSettings->ItemCount(); ++i) {
      TSOItemRec& r = FSettings->ItemRef(i);
      r.Control = nullptr;
      r.CaptionLabel = nullptr;
    }
  }
  FSettings = nullptr;
  FHandle = nullptr;
  Hide();
  // Pages go first, quietly, while the page control is whole.
  if (pc) pc->DeleteAllPages();
  Destroy();
}

void TSOWindow::SetFormStyle(int32_t AFormStyle) {
  long style = GetWindowStyleFlag();
  style = AFormStyle != 0 ? (style | wxSTAY_ON_TOP) : (style & ~wxSTAY_ON_TOP);
  SetWindowStyleFlag(style);
}

// ---------------------------------------------------------------------------
// Building

void TSOWindow::ConfigureArranger(TControlArranger& A) const {
  A.SpaceSection = ScaleDesign(FSettings->ControlArrangementSpaceVertical);
  A.SpaceVertical = ScaleDesign(FSettings->ControlArrangementSpaceVerticalBetweenControls);
  A.SetStartPosition(ScaleDesign(FSettings->ControlArrangementStartPositionLeft),
                     ScaleDesign(FSettings->ControlArrangementStartPositionTop));
  A.ResetCursor();
}

TSOWindow* BuildSettingsWindow(TSettingsObj& ASettings) {
  auto* w = new TSOWindow(ASettings, FrameStyle(ASettings.GetWindowFormStyle()));
  w->Build();
  return w;
}

void TSOWindow::Build() {
  SetName("SettingsWindow");
  SetTitle(StrToWx(Text(12)));
  SetClientSize(ScaleDesign(720), ScaleDesign(480));
  SetMinClientSize(wxSize(ScaleDesign(500), ScaleDesign(300)));
  pc = new TPageControl(this, this);
  pc->SetName("pc");
  TBorderSpacing bs;
  bs.Around = ScaleDesign(5);
  SetBorderSpacing(pc, bs);
  pc->SetAlign(alClient);
  pc->OnChange = [this](TComponent* S) { PageControlChange(S); };

  TControlArranger A;
  ConfigureArranger(A);
  for (int32_t page = 0; page < FSettings->GetCustomTabCount(); ++page) {
    wxWindow* tab = NewPage("tab" + std::to_string(page), page);
    A.ResetCursor();
    for (int32_t i = 0; i < FSettings->ItemCount(); ++i) {
      const TSOItemRec& r = FSettings->Item(i);
      if (r.InUse && r.Tab == page) BuildItem(i, tab, A);
    }
  }
  BuildStandardPages(A);
  Realign(this);
  for (const auto& [area, panel] : FPages) FitPage(area, panel);
  CentreOnScreen();
  // The window manager's frame is known only once the window is shown; a
  // window that then reaches past the work area is fitted into it. (Bound
  // after the layout's own size handler, which ends the event, so that this
  // one runs first.)
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    e.Skip();
    if (IsShown()) CallAfter([this] { KeepInsideWorkArea(false); });
  });
}

wxWindow* TSOWindow::NewPage(const std::string& AName, int32_t ATag) {
  auto* t = new TTabSheet(this, pc);
  t->SetName(AName);
  t->SetTag(ATag);
  auto* area = new TScrolledArea(t, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxBORDER_NONE);
  area->SetScrollRate(0, ScaleDesign(10));
  area->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
  ::SetAlign(area, alClient);
  auto* panel = new TRawPanel(this, area);
  panel->SetName(AName + "_panel");
  FPages.emplace_back(area, panel);
  area->Bind(wxEVT_SIZE, [this, area, panel](wxSizeEvent& e) {
    e.Skip();
    FitPage(area, panel);
  });
  return panel;
}

void TSOWindow::FitPage(wxWindow* AArea, wxWindow* APanel) {
  auto* area = dynamic_cast<wxScrolledWindow*>(AArea);
  if (!area || !APanel || FClosing) return;
  const wxSize client = area->GetClientSize();
  // The content ends at the lowest control plus the section space below it.
  int bottom = 0;
  for (wxWindow* c : APanel->GetChildren())
    if (c->IsShown()) bottom = std::max(bottom, c->GetRect().GetBottom() + 1);
  if (FSettings) bottom += ScaleDesign(FSettings->ControlArrangementSpaceVertical);
  const int h = std::max(client.y, bottom);
  const wxPoint origin = area->CalcScrolledPosition(wxPoint(0, 0));
  if (APanel->GetSize() != wxSize(client.x, h) || APanel->GetPosition() != origin) {
    APanel->SetSize(origin.x, origin.y, client.x, h);
    Realign(APanel);
  }
  // An area not laid out yet (a page of a window still being built) shows
  // no scroll bar: the toolkit cannot fit one into a few pixels.
  area->SetVirtualSize(client.x, client.y < ScaleDesign(60) ? client.y : h);
}

void TSOWindow::BuildItem(int32_t AIndex, wxWindow* AParent, TControlArranger& A) {
  TSOItemRec& r = FSettings->ItemRef(AIndex);
  const std::string n = std::to_string(AIndex);
  const TSOControlType type = r.ItemType;
  const std::string prefix = Prefix(type);
  r.Control = nullptr;
  r.CaptionLabel = nullptr;
  if (prefix.empty()) return;
  TLabel* caption = nullptr;
  if (IsLabelAbove(type) || IsLabelRight(type)) {
    caption = new TLabel(this, AParent);
    caption->SetName("la" + n);
    A.AddBelow(caption);
  }
  auto change = [this](TComponent* S) { ItemControlChange(S); };
  wxWindow* control = nullptr;
  TComponent* component = nullptr;
  switch (type) {
    case ctHeading:
    case ctLabel: {
      auto* c = new TLabel(this, AParent);
      if (type == ctHeading) c->SetFont(c->GetFont().Bold());
      control = c;
      component = c;
      break;
    }
    case ctHTML:
    case ctHTMLSection: {
      auto* c = new THTMLPanel(this, AParent);
      c->SetSize(ScaleDesign(650), ScaleDesign(20));
      c->LinkColor = FromBGR(FSettings->ColorLinks);
      SetAnchors(c, akTop | akLeft | akRight);
      c->SetAutoSize(true);
      c->AutoCreateLinks = true;
      control = c;
      component = c;
      break;
    }
    case ctCheckBox: {
      auto* c = new TCheckBox(this, AParent);
      c->SetTag(AIndex);
      c->SetValue(r.ValueInt == 1);
      c->OnChange = change;
      control = c;
      component = c;
      break;
    }
    case ctCharacterSetCheckBox: {
      auto* c = new TCheckBox(this, AParent);
      c->SetTag(AIndex);
      c->OnChange = [this](TComponent* S) {
        auto* cb = dynamic_cast<TCheckBox*>(S);
        if (FSettings && cb && FQuietItems == 0)
          FSettings->CharacterSetCheckBoxChange(static_cast<int32_t>(cb->Tag()), cb->Checked());
      };
      control = c;
      component = c;
      break;
    }
    case ctRadioButton:
    case ctRadioGroupButton: {
      // The toolkit puts a radio button into the group of the radio button
      // made before it on the same page. Each radio group of the settings is
      // a group of its own, and a lone radio button (a check box drawn as a
      // radio button) belongs to none: two groups on one page were one
      // group on the screen, where a choice in one unchecked the other.
      long style = wxRB_SINGLE;
      if (type == ctRadioGroupButton) {
        style = wxRB_GROUP;
        const wxWindowList& siblings = AParent->GetChildren();
        for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
          auto* before = dynamic_cast<TRadioButton*>(*it);
          if (!before) continue;
          const auto at = static_cast<int32_t>(before->Tag());
          if (at >= 0 && at < FSettings->ItemCount() && FSettings->Item(at).ItemType == ctRadioGroupButton &&
              FSettings->Item(at).GroupIndex == r.GroupIndex && !before->HasFlag(wxRB_SINGLE))
            style = 0;
          break;
        }
      }
      auto* c = new TRadioButton(this, AParent, style);
      c->SetTag(AIndex);
      bool on = r.ValueInt == 1;
      if (type == ctRadioGroupButton)
        on = r.GroupIndex >= 0 && r.GroupIndex < FSettings->ItemCount() &&
             FSettings->Item(r.GroupIndex).ValueInt == r.ID;
      // The toolkit checks the first button of a group by itself.
      c->SetValue(on);
      c->OnChange = change;
      control = c;
      component = c;
      break;
    }
    case ctEdit:
    case ctEditTextTop:
    case ctEditTextRight: {
      auto* c = new TEdit(this, AParent);
      c->SetSize(ScaleDesign(100), EditHeight(c));
      c->SetTag(AIndex);
      c->ChangeValue(StrToWx(r.ValueStr));
      c->OnChange = change;
      control = c;
      component = c;
      break;
    }
    case ctComboBox:
    case ctComboBoxTextTop:
    case ctComboBoxTextRight: {
      auto* c = new TComboBox(this, AParent);
      c->SetSize(ScaleDesign(100), -1);
      // A long choice list opens 12 rows high and scrolls.
      ApplyDropDownCount(c, 12);
      c->SetTag(AIndex);
      c->ChangeValue(StrToWx(r.ValueStr));
      c->OnChange = change;
      control = c;
      component = c;
      break;
    }
    case ctTextDialogButton:
    case ctButton:
    case ctResetButton:
    case ctFileListButton: {
      auto* c = new TPaddingButton(this, AParent);
      c->SetPaddingHorizontal(ScaleDesign(12));
      c->SetPaddingVertical(ScaleDesign(4));
      c->SetTag(AIndex);
      if (type == ctTextDialogButton)
        c->OnClick = [this](TComponent* S) {
          if (FSettings) FSettings->TextDialogButtonClick(static_cast<int32_t>(S->Tag()));
        };
      else if (type == ctButton)
        c->OnClick = [this](TComponent* S) {
          if (FSettings) FSettings->ButtonClick(static_cast<int32_t>(S->Tag()));
        };
      else if (type == ctResetButton)
        c->OnClick = [this](TComponent* S) {
          if (FSettings) FSettings->ResetButtonClick(static_cast<int32_t>(S->Tag()));
        };
      else
        c->OnClick = [this](TComponent* S) { FileListButtonClick(S); };
      control = c;
      component = c;
      break;
    }
    case ctFontNameEditTextTop:
    case ctFontNameEditTextRight: {
      auto* c = new TFontNameEditSpr(this, AParent);
      c->SetSize(ScaleDesign(100), -1);
      c->SetTag(AIndex);
      c->SetFontName(r.ValueStr);
      c->OnChange = change;
      control = c;
      component = c;
      break;
    }
    case ctCodePageComboBoxTextTop:
    case ctCodePageComboBoxTextRight: {
      auto* c = new TCodePageComboBox(this, AParent);
      c->SetSize(ScaleDesign(100), -1);
      c->SetTag(AIndex);
      c->SetCodePageAsString(r.ValueStr);
      c->OnChange = change;
      control = c;
      component = c;
      break;
    }
    case ctColorEditTextTop:
    case ctColorEditTextRight: {
      auto* c = new TColorEdit(this, AParent);
      c->SetSize(ScaleDesign(100), c->PreferredSize().y);
      c->SetTag(AIndex);
      c->SetColorAsHexColor(r.ValueStr);
      c->OnChange = change;
      control = c;
      component = c;
      break;
    }
    case ctFontStyleComboBoxTextRight:
    case ctFontStyleComboBoxTextTop: {
      auto* c = new TFontStyleComboBoxSpr(this, AParent);
      c->SetSize(ScaleDesign(100), -1);
      c->SetTag(AIndex);
      c->SetFontStyleTypeAsInt(r.ValueInt);
      ShowStyleValue(c, r.ValueStr);
      c->OnChange = change;
      control = c;
      component = c;
      break;
    }
    case ctAlignmentComboBoxTextTop:
    case ctAlignmentComboBoxTextRight: {
      auto* c = new TAlignmentComboBox(this, AParent);
      c->SetSize(ScaleDesign(100), -1);
      c->SetTag(AIndex);
      if (r.ValueInt >= 0 && r.ValueInt <= 2) c->SetAlignment(static_cast<TAlignment>(r.ValueInt));
      ShowAlignmentValue(c, r.ValueStr);
      c->OnChange = change;
      control = c;
      component = c;
      break;
    }
    case ctAlignmentVerticalComboBoxTextTop:
    case ctAlignmentVerticalComboBoxTextRight: {
      auto* c = new TAlignmentVerticalComboBox(this, AParent);
      c->SetSize(ScaleDesign(100), -1);
      c->SetTag(AIndex);
      c->SetAlignment(AlignmentVerticalFromInt(r.ValueInt));
      ShowAlignmentValue(c, r.ValueStr);
      c->OnChange = change;
      control = c;
      component = c;
      break;
    }
    default:
      break;
  }
  if (!control) return;
  component->SetName(prefix + n);
  // Boxes get their caption now already, so that they never stand smaller
  // than their check mark (the caption pass renews it).
  if (dynamic_cast<wxCheckBox*>(control) || dynamic_cast<wxRadioButton*>(control))
    SetCaptionOf(control, Text(r.CaptionTextIndex));
  control->Show();
  A.AddBelow(control);
  if (type == ctComboBox || type == ctComboBoxTextTop || type == ctComboBoxTextRight) {
    auto* c = static_cast<TComboBox*>(control);
    ++FQuietItems;
    c->SetItems(r.Choices);
    c->ChangeValue(StrToWx(r.ValueStr));
    --FQuietItems;
  }
  r.Control = control;
  r.CaptionLabel = caption;
}

void TSOWindow::BuildStandardPages(TControlArranger& A) {
  TSettingsObj& S = *FSettings;
  auto tab = [this](const char* AName, int32_t ATag) { return NewPage(AName, ATag); };
  auto label = [this, &A](wxWindow* AParent, const std::string& AName, bool AHeading) {
    auto* l = new TLabel(this, AParent);
    l->SetName(AName);
    if (AHeading) l->SetFont(l->GetFont().Bold());
    A.AddBelow(l);
    return l;
  };
  auto button = [this, &A](wxWindow* AParent, const std::string& AName, TNotifyEvent AClick) {
    auto* b = new TPaddingButton(this, AParent);
    b->SetName(AName);
    b->SetPaddingHorizontal(ScaleDesign(12));
    b->SetPaddingVertical(ScaleDesign(4));
    b->OnClick = std::move(AClick);
    A.AddBelow(b);
    return b;
  };
  // A box gets its caption before its check state (the caption pass renews
  // the text). A box checked while its caption was still empty, and so its
  // label hidden by the toolkit, measured 8 pixels short once the caption
  // came: the toolkit applies the margins of the label beside the check mark
  // only at its next layout. Given that short width, the box was allocated
  // less than its minimum at that layout, which the toolkit reported as a
  // critical ("gtk_box_gadget_distribute: assertion 'size >= 0' failed").
  auto check = [this, &A](wxWindow* AParent, const std::string& AName, bool AChecked, int32_t ACaption,
                          TNotifyEvent AChange) {
    auto* c = new TCheckBox(this, AParent);
    c->SetName(AName);
    SetCaptionOf(c, Text(ACaption));
    c->SetValue(AChecked);
    c->OnChange = std::move(AChange);
    A.AddBelow(c);
    return c;
  };
  auto panel = [this, &A, &S](wxWindow* AParent, const std::string& AName) {
    auto* p = new THTMLPanel(this, AParent);
    p->SetName(AName);
    p->SetSize(ScaleDesign(650), ScaleDesign(20));
    p->LinkColor = FromBGR(S.ColorLinks);
    SetAnchors(p, akTop | akLeft | akRight);
    p->SetAutoSize(true);
    A.AddBelow(p);
    return p;
  };

  if (S.TabCodePage) {
    auto* t = tab("tab_codepage", SOTabCodePage);
    A.ResetCursor();
    label(t, "la_storageformat", true);
    TIntArray pages;
    GetSupportedCodePages(pages);
    for (int32_t cp : pages) {
      if (cp == 65002 || cp == 64999) continue;
      auto* rb = new TRadioButton(this, t);
      rb->SetName("rb_codepage_" + std::to_string(cp));
      rb->SetTag(cp);
      SetCaptionOf(rb, CodePageDisplayName(cp, true));
      rb->SetValue(cp == S.CodePage);
      rb->OnChange = [this](TComponent* X) { CodePageChange(X); };
      A.AddBelow(rb);
    }
    check(t, "cb_writebom", S.CodePageWriteBOM, 330, [this](TComponent* X) { CodePageChange(X); });
    panel(t, "hp_codepage");
  }
  if (S.TabContextMenu || S.TabFileAssociations || S.TabProgramShortCut || S.TabAutoStart || S.TabAlwaysOnTop) {
    auto* t = tab("tab_systemintegration", SOTabSystemIntegration);
    A.ResetCursor();
    struct TGroup {
      bool On;
      const char* Name;
      void (TSettingsObj::*Click)();
    };
    const TGroup groups[] = {
        {S.TabContextMenu, "contextmenu", &TSettingsObj::ContextMenuButtonClick},
        {S.TabFileAssociations, "fileassociations", &TSettingsObj::FileAssociationsButtonClick},
        {S.TabProgramShortCut, "programshortcut", &TSettingsObj::ProgramShortCutButtonClick},
        {S.TabAutoStart, "autostart", &TSettingsObj::AutostartButtonClick},
    };
    for (const TGroup& g : groups) {
      if (!g.On) continue;
      const std::string n = g.Name;
      label(t, "la_" + n, true);
      label(t, "la_" + n + "_desc", false);
      auto click = g.Click;
      button(t, "bt_" + n, [this, click](TComponent*) {
        // The object is taken into a local first: the compiler's
        // undefined-behaviour checker took the closure for the window in
        // "(FSettings->*click)()" and stopped the program at every click.
        TSettingsObj* settings = FSettings;
        if (settings) (settings->*click)();
      });
    }
    if (S.TabAlwaysOnTop) {
      label(t, "la_options", true);
      check(t, "cb_alwaysontop", S.GetAlwaysOnTop(), 773, [this](TComponent* X) { AlwaysOnTopCheckBoxChange(X); });
    }
    panel(t, "hp_systemintegration");
  }
  if (S.TabLanguage) {
    auto* t = tab("tab_lang", SOTabLanguage);
    A.ResetCursor();
    label(t, "la_languagesettings", true);
    for (int32_t m = langEN; m <= langZHSIMP; ++m) {
      const auto member = static_cast<TLanguages>(m);
      if (!LanguageSetContains(S.Languages, member)) continue;
      const SprLanguageId id = LanguagesToSprLanguageId(member);
      auto* rb = new TRadioButton(this, t);
      rb->SetName("rb_language_" + std::to_string(id));
      rb->SetTag(id);
      SetCaptionOf(rb, LanguagesToNativeName(member));
      rb->SetValue(id == S.GetLanguage());
      rb->OnChange = [this](TComponent* X) { LanguageButtonChange(X); };
      A.AddBelow(rb);
    }
    button(t, "bt_savelanguage", [this](TComponent*) {
      if (FSettings) FSettings->SaveLanguageButtonClick();
    });
    label(t, "la_languagemissing_head", true);
    label(t, "la_languagemissing_text", false);
    panel(t, "hp_languagemissing");
  }
  if (S.TabSaveSettings) {
    auto* t = tab("tab_save", SOTabSave);
    A.ResetCursor();
    auto save = [this](TComponent* X) {
      if (FSettings) FSettings->SaveButtonClick(X->Name());
    };
    auto load = [this](TComponent* X) {
      if (FSettings) FSettings->LoadButtonClick(X->Name());
    };
    auto location = [this](TComponent* X) {
      auto* rb = dynamic_cast<TRadioButton*>(X);
      if (FSettings && rb) FSettings->SaveLocationRadioChange(rb->Name(), rb->Checked());
    };
    label(t, "la_save_10", true);
    label(t, "la_save_11", false);
    label(t, "la_save_12", false);
    button(t, "bt_save_save_start", save);
    button(t, "bt_save_load_start", load);
    check(t, "cb_save_auto", S.GetAutoSaveOnExit(), 837, [this](TComponent* X) {
      auto* c = dynamic_cast<TCheckBox*>(X);
      if (FSettings && c) FSettings->AutoSaveCheckBoxChange(c->Checked());
    });
    label(t, "la_save_20", true);
    label(t, "la_save_21", false);
    label(t, "la_save_22", false);
    button(t, "bt_save_save_profile", save);
    button(t, "bt_save_load_profile", load);
    button(t, "bt_save_save_file", save);
    button(t, "bt_save_load_file", load);
    label(t, "la_save_30", true);
    auto* appdir = new TRadioButton(this, t);
    appdir->SetName("rb_save_appdir");
    SetCaptionOf(appdir, Text(834));
    A.AddBelow(appdir);
    auto* system = new TRadioButton(this, t);
    system->SetName("rb_save_system");
    SetCaptionOf(system, Text(833));
    A.AddBelow(system);
    if (S.IsInstalledInSystem) {
      // Forced directly, without the setter's event.
      S.ForceSaveToSystemDirWhenInstalled();
      system->SetValue(true);
      appdir->SetValue(false);
      appdir->Disable();
    } else {
      appdir->SetValue(S.GetSaveToAppDir());
      system->SetValue(!S.GetSaveToAppDir());
      appdir->OnChange = location;
    }
    system->OnChange = location;
    check(t, "cb_save_windowsize", S.GetSaveWindowSize(), 826, [this](TComponent* X) {
      auto* c = dynamic_cast<TCheckBox*>(X);
      if (FSettings && c) FSettings->SaveWindowSizeCheckBoxChange(c->Checked());
    });
    for (int32_t i = 0; i < S.ItemCount(); ++i) {
      TSOItemRec& r = S.ItemRef(i);
      if (!r.InUse || r.Tab != SOTabSave || r.ItemType != ctCheckBox) continue;
      auto* c = check(t, "cb" + std::to_string(i), r.ValueInt == 1, r.CaptionTextIndex, [this](TComponent* X) { ItemControlChange(X); });
      c->SetTag(i);
      r.Control = static_cast<wxWindow*>(c);
    }
    label(t, "la_save_40", true);
    label(t, "la_save_41", false);
    button(t, "bt_save_delete", [this](TComponent*) {
      if (FSettings) FSettings->DeleteUserSettingsClick();
    });
    panel(t, "hp_save");
  }
}

// ---------------------------------------------------------------------------
// Showing and the caption and layout pass

bool TSOWindow::SelectPage(int32_t APageID) {
  std::string name;
  switch (APageID) {
    case SOTabCodePage: name = "tab_codepage"; break;
    case SOTabLanguage: name = "tab_lang"; break;
    case SOTabSave: name = "tab_save"; break;
    case SOTabSystemIntegration: name = "tab_systemintegration"; break;
    default: name = "tab" + std::to_string(APageID); break;
  }
  auto* tab = Find<TTabSheet>(name);
  if (!tab || !pc) return false;
  const int index = pc->FindPage(tab);
  if (index < 0) return false;
  pc->SetActivePageIndex(index);
  return true;
}

int32_t TSOWindow::ActivePageID() const {
  if (!pc) return -1;
  const int index = pc->GetSelection();
  if (index < 0) return -1;
  auto* tab = dynamic_cast<TTabSheet*>(pc->GetPage(static_cast<size_t>(index)));
  return tab ? static_cast<int32_t>(tab->Tag()) : -1;
}

void TSOWindow::CaptionAndLayout() {
  if (!FSettings || FClosing) return;
  TSettingsObj& S = *FSettings;
  Freeze();
  const bool rtl = SprLanguageIsRightToLeft(S.GetLanguage());
  SetLayoutDirection(rtl ? wxLayout_RightToLeft : wxLayout_LeftToRight);
  if (pc) pc->SetLayoutDirection(rtl ? wxLayout_RightToLeft : wxLayout_LeftToRight);
  const int32_t active = ActivePageID();
  SetTitle(StrToWx(Text(12)));
  TControlArranger A;
  ConfigureArranger(A);
  const std::pair<const char*, int32_t> standard[] = {
      {"tab_codepage", 595}, {"tab_systemintegration", 775}, {"tab_lang", 13}, {"tab_save", 209}};
  for (const auto& [name, caption] : standard)
    if (auto* t = Find<TTabSheet>(name)) t->SetCaption(Text(caption));
  bool laidOut = false;
  if ((active == SOTabCodePage && S.TabCodePage) || (active == SOTabLanguage && S.TabLanguage) ||
      (active == SOTabSave && S.TabSaveSettings) ||
      (active == SOTabSystemIntegration && (S.TabContextMenu || S.TabFileAssociations || S.TabProgramShortCut ||
                                            S.TabAutoStart || S.TabAlwaysOnTop))) {
    A.ResetCursor();
    LayoutStandardPage(active, A);
    laidOut = true;
  }
  for (int32_t page = 0; page < S.GetCustomTabCount(); ++page) {
    if (auto* t = Find<TTabSheet>("tab" + std::to_string(page))) t->SetCaption(Text(S.Tabs()[page].CaptionTextIndex));
    if (page == active) {
      LayoutCustomPage(page, A);
      laidOut = true;
    }
  }
  if (laidOut) {
    FLastNextTop = A.GetNextTop();
    // A page has no horizontal scroll bar: a row placed at fixed lefts whose
    // last control reaches past the page (the character-set boxes' captions
    // are longer in some languages than in others) widens the window, so
    // that every caption shows whole with the start margin at its right.
    // This holds after a language switch too; the window never narrows here.
    for (const auto& [area, panel] : FPages) {
      if (panel->GetParent() != area || area->GetParent() != pc->GetCurrentPage()) continue;
      int right = 0;
      for (wxWindow* c : panel->GetChildren())
        if (c->IsShown()) right = std::max(right, c->GetRect().GetRight() + 1);
      const int over = right + A.StartLeft - area->GetClientSize().x;
      if (right > 0 && over > 0) SetClientSize(GetClientSize().x + over, GetClientSize().y);
    }
    // The window grows when the page does not fit, on every pass (a
    // language switch too); it never shrinks here. The heights are those of
    // the window's inside (its client area): the 45 holds the tab strip and
    // the page control's margins, while the title bar and the frame a window
    // manager adds lie outside it.
    const int need = A.GetNextTop() + ScaleDesign(45);
    if (need > GetClientSize().y) {
      SetClientSize(GetClientSize().x, A.GetNextTop() + A.SpaceSection + ScaleDesign(45));
      KeepInsideWorkArea(true);
    }
    for (const auto& [area, panel] : FPages)
      if (panel->GetParent() == area && area->GetParent() == pc->GetCurrentPage()) FitPage(area, panel);
  }
  Thaw();
  Refresh();
}

void TSOWindow::LayoutCustomPage(int32_t APage, TControlArranger& A) {
  TSettingsObj& S = *FSettings;
  A.ResetCursor();
  TControlArray row;
  int counter = 0;
  auto flushRow = [&row] {
    int n = 0;
    for (wxWindow* w : row)
      if (w) ++n;
    if (n > 1) CenterControlsVertically(row);
    row.clear();
  };
  auto applyWidth = [&A](wxWindow* C, const TSOItemRec& r, bool AStretchable) {
    if (AStretchable && r.ItemWidth == -1) {
      // Stretched across the page, following its width.
      SetAnchors(C, akTop | akLeft);
      A.StretchToParentWidth(C, true);
      if (r.Indent != 0) {
        int l, t, w, h;
        Bounds(C, l, t, w, h);
        SetBounds(C, l + r.Indent, t, w - r.Indent, h);
      }
      SetAnchors(C, akTop | akLeft | akRight);
    } else if (AStretchable ? r.ItemWidth > 0 : r.ItemWidth != 0) {
      ResizeWidth(C, ScaleDesign(r.ItemWidth));
    }
  };
  for (int32_t i = 0; i < S.ItemCount(); ++i) {
    const TSOItemRec& r = S.Item(i);
    if (!r.InUse || r.Tab != APage) continue;
    const TSOControlType type = r.ItemType;
    const std::string n = std::to_string(i);
    const std::string prefix = Prefix(type);
    wxWindow* c = prefix.empty() ? nullptr : dynamic_cast<wxWindow*>(FindComponent(prefix + n));
    TLabel* label = (IsLabelAbove(type) || IsLabelRight(type)) ? Find<TLabel>("la" + n) : nullptr;
    const std::string caption = Text(r.CaptionTextIndex);
    TControlArray placed;
    switch (type) {
      case ctHeading:
      case ctLabel:
        if (auto* l = dynamic_cast<TLabel*>(c)) {
          l->SetCaption(caption);
          if (type == ctHeading && counter > 0 && r.Indent == 0) A.AddSectionSpace();
        } else {
          c = nullptr;
        }
        break;
      case ctHTML:
      case ctHTMLSection:
        if (auto* p = dynamic_cast<THTMLPanel*>(c)) {
          p->SetHTML(caption);
          if (type == ctHTMLSection) A.AddSectionSpace();
        } else {
          c = nullptr;
        }
        break;
      case ctCheckBox:
      case ctRadioButton:
      case ctRadioGroupButton:
      case ctCharacterSetCheckBox:
      case ctTextDialogButton:
      case ctButton:
      case ctResetButton:
      case ctFileListButton:
        if (c) {
          SetCaptionOf(c, caption);
          if (type == ctTextDialogButton || type == ctResetButton || type == ctFileListButton) A.FitButtonWidth(c);
          if (type == ctCharacterSetCheckBox) RefreshItemControl(i, false);
        }
        break;
      case ctFontStyleComboBoxTextRight:
      case ctFontStyleComboBoxTextTop:
        if (auto* fs = dynamic_cast<TFontStyleComboBoxSpr*>(c)) fs->SetLanguage();
        break;
      case ctAlignmentComboBoxTextTop:
      case ctAlignmentComboBoxTextRight:
        if (auto* ac = dynamic_cast<TAlignmentComboBox*>(c)) ac->SetItemCaptions(Text(642), Text(643), Text(651));
        break;
      case ctAlignmentVerticalComboBoxTextTop:
      case ctAlignmentVerticalComboBoxTextRight:
        if (auto* av = dynamic_cast<TAlignmentVerticalComboBox*>(c)) av->SetItemCaptions(Text(639), Text(641), Text(651));
        break;
      default:
        break;
    }
    const bool single = type <= ctComboBox || type == ctTextDialogButton || type == ctButton ||
                        type == ctRadioGroupButton || type == ctResetButton || type == ctFileListButton ||
                        type == ctCharacterSetCheckBox;
    const bool stretchable = type == ctEdit || type == ctComboBox;
    bool newRow = !r.AddBeside;
    if (single && c && !IsLabelAbove(type) && !IsLabelRight(type)) {
      if (r.AddBeside) {
        A.AddRight(c);
      } else {
        A.ReturnToStartLeft();
        A.AddBelow(c);
      }
      if (r.Indent != 0) MoveLeft(c, A.StartLeft + ScaleDesign(r.Indent));
      applyWidth(c, r, stretchable);
      placed.push_back(c);
    } else if (IsLabelRight(type) && c && label) {
      label->SetCaption(caption);
      if (r.AddBeside) {
        A.AddRowRight(c, label);
      } else {
        A.ReturnToStartLeft();
        A.AddRowBelow(c, label);
      }
      if (r.ItemWidth > 0) ResizeWidth(c, ScaleDesign(r.ItemWidth));
      if (r.Indent != 0) MoveLeft(c, A.StartLeft + ScaleDesign(r.Indent));
      if (r.ItemWidth > 0 || r.Indent != 0) MoveLeft(label, c->GetRect().GetRight() + 1 + A.SpaceHorizontal);
      placed.push_back(c);
      placed.push_back(label);
    } else if (IsLabelAbove(type) && c && label) {
      label->SetCaption(caption);
      if (r.AddBeside) {
        if (FSettings->Dialogs())
          FSettings->Dialogs()->ShowStringDialog(std::string(TypeName(type)) + " AddBeside Not Implemented");
        newRow = false;
      } else {
        A.ReturnToStartLeft();
        A.AddBelow(label);
        A.AddBelow(c);
        if (r.Indent != 0) {
          MoveLeft(label, A.StartLeft + ScaleDesign(r.Indent));
          MoveLeft(c, A.StartLeft + ScaleDesign(r.Indent));
        }
        applyWidth(c, r, true);
        // Label and control stand one above the other: they form no row
        // to centre.
        placed.push_back(c);
      }
    }
    if (newRow) {
      flushRow();
      row = placed;
    } else {
      row.insert(row.end(), placed.begin(), placed.end());
    }
    ++counter;
  }
  flushRow();
}

void TSOWindow::LayoutLanguageButtons(TControlArranger& A) {
  TSettingsObj& S = *FSettings;
  std::vector<TRadioButton*> buttons;
  for (int32_t m = langEN; m <= langZHSIMP; ++m) {
    const auto member = static_cast<TLanguages>(m);
    if (!LanguageSetContains(S.Languages, member)) continue;
    if (auto* rb = Find<TRadioButton>("rb_language_" + std::to_string(LanguagesToSprLanguageId(member)))) {
      SetCaptionOf(rb, LanguagesToNativeName(member));
      buttons.push_back(rb);
    }
  }
  const int n = static_cast<int>(buttons.size());
  const int factor = static_cast<int>(std::lround(ScreenPPI() / 96.0));
  int columnTop = 0;
  int firstColumnEnd = -1;
  const int perColumn2 = (n + 1) / 2;
  const int perColumn3 = (n + 2) / 3;
  for (int k = 0; k < n; ++k) {
    A.AddBelow(buttons[k]);
    if (k == 0) columnTop = buttons[0]->GetPosition().y - buttons[0]->GetSize().y - A.SpaceVertical;
    const int placed = k + 1;
    if (placed == n) break;
    int nextLeft = -1;
    if (n >= 5 && n <= 14 && placed == perColumn2) nextLeft = factor * 200;
    if (n >= 15 && placed == perColumn3) nextLeft = factor * 200;
    if (n >= 15 && placed == 2 * perColumn3) nextLeft = factor * 400;
    if (nextLeft >= 0) {
      if (firstColumnEnd < 0) firstColumnEnd = A.CursorTop;
      A.CursorTop = columnTop;
      A.CursorLeft = nextLeft;
    }
  }
  if (firstColumnEnd >= 0) {
    A.CursorLeft = A.StartLeft;
    A.CursorTop = firstColumnEnd;
    A.LastWidth = 0;
  }
}

void TSOWindow::LayoutStandardPage(int32_t APageID, TControlArranger& A) {
  TSettingsObj& S = *FSettings;
  const SprLanguageId lang = S.GetLanguage();
  auto place = [this, &A](const std::string& AName, int32_t ACaption) {
    if (auto* c = dynamic_cast<wxWindow*>(FindComponent(AName))) {
      if (ACaption >= 0) SetCaptionOf(c, Text(ACaption));
      A.AddBelow(c);
    }
  };
  auto placeButton = [this, &A](const std::string& AName, const std::string& ACaption) {
    if (auto* c = dynamic_cast<wxWindow*>(FindComponent(AName))) {
      SetCaptionOf(c, ACaption);
      A.AddButtonBelow(c);
    }
  };
  auto placePanel = [this, &A, &S](const std::string& AName, const std::string& AHTML) {
    if (auto* p = Find<THTMLPanel>(AName)) {
      p->URLAppendix = S.ProgURLRef;
      p->URLAppendixForURLPart = MakerDomainName;
      p->SetHTML(AHTML);
      // As wide as the page less its margins, following its width: the
      // panel was made before the page had its size.
      A.StretchToParentWidth(p, true);
      SetAnchors(p, akTop | akLeft | akRight);
      A.AddBelow(p);
    }
  };
  switch (APageID) {
    case SOTabCodePage: {
      place("la_storageformat", 240);
      TIntArray pages;
      GetSupportedCodePages(pages);
      for (int32_t cp : pages)
        if (auto* rb = Find<TRadioButton>("rb_codepage_" + std::to_string(cp))) {
          SetCaptionOf(rb, CodePageDisplayNameLocalized(cp, true));
          A.AddBelow(rb);
        }
      place("cb_writebom", 330);
      A.AddSectionSpace();
      placePanel("hp_codepage", Text(853) + " " + Anchor(LinkByLanguage(0, lang)));
      break;
    }
    case SOTabSystemIntegration: {
      const std::pair<bool, std::string> groups[] = {{S.TabContextMenu, "contextmenu"},
                                                     {S.TabFileAssociations, "fileassociations"},
                                                     {S.TabProgramShortCut, "programshortcut"},
                                                     {S.TabAutoStart, "autostart"}};
      const int32_t captions[4][2] = {{792, 793}, {778, 780}, {797, 798}, {799, 805}};
      for (int g = 0; g < 4; ++g) {
        if (!groups[g].first) continue;
        place("la_" + groups[g].second, captions[g][0]);
        place("la_" + groups[g].second + "_desc", captions[g][1]);
        placeButton("bt_" + groups[g].second, Text(30) + "...");
        A.AddSectionSpace();
      }
      if (S.TabAlwaysOnTop) {
        place("la_options", 27);
        place("cb_alwaysontop", 773);
        A.AddSectionSpace();
      }
      placePanel("hp_systemintegration", Text(854) + " " + Anchor(LinkByLanguage(1, lang)));
      break;
    }
    case SOTabLanguage: {
      place("la_languagesettings", 820);
      LayoutLanguageButtons(A);
      placeButton("bt_savelanguage", Text(827));
      A.AddSectionSpace();
      place("la_languagemissing_head", 821);
      place("la_languagemissing_text", 822);
      placePanel("hp_languagemissing", Anchor(LinkByLanguage(2, lang)));
      break;
    }
    case SOTabSave: {
      place("la_save_10", 823);
      place("la_save_11", 824);
      place("la_save_12", 825);
      auto* b1 = Find<TPaddingButton>("bt_save_save_start");
      auto* b2 = Find<TPaddingButton>("bt_save_load_start");
      auto* c3 = Find<TCheckBox>("cb_save_auto");
      if (b1) b1->SetCaption(Text(209));
      if (b2) b2->SetCaption(Text(232));
      SetCaptionOf(c3, Text(837));
      A.ReturnToStartLeft();
      A.AddButtonRowBelow(b1, b2, c3);
      A.AddSectionSpace();
      place("la_save_20", 828);
      place("la_save_21", 829);
      place("la_save_22", 830);
      const std::pair<const char*, int32_t> row[] = {{"bt_save_save_profile", 526},
                                                     {"bt_save_load_profile", 527},
                                                     {"bt_save_save_file", 528},
                                                     {"bt_save_load_file", 529}};
      TPaddingButton* buttons[4] = {};
      for (int k = 0; k < 4; ++k) {
        buttons[k] = Find<TPaddingButton>(row[k].first);
        if (buttons[k]) buttons[k]->SetCaption(Text(row[k].second) + "...");
      }
      A.AddButtonRowBelow(buttons[0], buttons[1], buttons[2], buttons[3]);
      A.AddSectionSpace();
      place("la_save_30", 239);
      if (auto* rb = Find<TRadioButton>("rb_save_appdir")) {
        std::string caption = Text(834);
        if (S.IsInstalledInSystem) caption += " (" + Text(836) + ")";
        SetCaptionOf(rb, caption);
        A.AddBelow(rb);
      }
      place("rb_save_system", 833);
      place("cb_save_windowsize", 826);
      for (int32_t i = 0; i < S.ItemCount(); ++i) {
        const TSOItemRec& r = S.Item(i);
        if (r.InUse && r.Tab == SOTabSave && r.ItemType == ctCheckBox)
          place("cb" + std::to_string(i), r.CaptionTextIndex);
      }
      A.AddSectionSpace();
      place("la_save_40", 831);
      place("la_save_41", 832);
      placeButton("bt_save_delete", Text(47));
      A.AddSectionSpace();
      placePanel("hp_save", Text(854) + " " + Anchor(LinkByLanguage(3, lang)));
      break;
    }
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// From control to item, and back

void TSOWindow::ItemControlChange(TComponent* Sender) {
  if (!FSettings || !Sender || FQuietItems > 0) return;
  const int32_t id = static_cast<int32_t>(Sender->Tag());
  if (id < 0 || id >= FSettings->ItemCount()) return;
  TSOControlValue v;
  if (auto* c = dynamic_cast<TCheckBox*>(Sender)) {
    v.Checked = c->Checked();
  } else if (auto* c = dynamic_cast<TRadioButton*>(Sender)) {
    v.Checked = c->Checked();
  } else if (auto* c = dynamic_cast<TEdit*>(Sender)) {
    v.Text = c->Text();
  } else if (auto* c = dynamic_cast<TCodePageComboBox*>(Sender)) {
    v.Text = c->CodePageAsString();
    v.Number = c->CodePage();
  } else if (auto* c = dynamic_cast<TComboBox*>(Sender)) {
    v.Text = c->Text();
  } else if (auto* c = dynamic_cast<TFontNameEditSpr*>(Sender)) {
    v.Text = c->FontName();
  } else if (auto* c = dynamic_cast<TColorEdit*>(Sender)) {
    v.Text = c->ColorAsHexColor();
    v.Number = static_cast<int32_t>(c->ColorAsTColor());
  } else if (auto* c = dynamic_cast<TFontStyleComboBox*>(Sender)) {
    v.Text = c->FontStyleTypeAsString();
    v.Number = c->FontStyleTypeAsInt();
  } else if (auto* c = dynamic_cast<TAlignmentComboBox*>(Sender)) {
    v.Text = c->AlignmentAsText();
    v.Number = static_cast<int32_t>(c->Alignment());
  } else if (auto* c = dynamic_cast<TAlignmentVerticalComboBox*>(Sender)) {
    v.Text = c->AlignmentAsText();
    v.Number = static_cast<int32_t>(c->Alignment());
  }
  FSettings->ItemControlChange(id, v);
}

// Sets the control of item AIndex from its record through the control's
// ordinary setters (which run its change handler when the value changes).
// Shows AInt/AStr in the check box, radio button, edit or combo box of item
// AIndex; false for other kinds of item. A combo box reports its new text as
// a change (with AOnlyIfChanged, only when the text differs).
bool TSOWindow::ShowSimpleItemValue(int32_t AIndex, int32_t AInt, const std::string& AStr, bool AOnlyIfChanged) {
  const std::string n = std::to_string(AIndex);
  switch (FSettings->Item(AIndex).ItemType) {
    case ctCheckBox:
      if (auto* c = Find<TCheckBox>("cb" + n)) c->SetChecked(AInt == 1);
      return true;
    case ctRadioButton:
      if (auto* c = Find<TRadioButton>("rb" + n)) c->SetChecked(AInt == 1);
      return true;
    case ctEdit:
    case ctEditTextTop:
    case ctEditTextRight:
      if (auto* c = Find<TEdit>("ed" + n)) c->SetText(AStr);
      return true;
    case ctComboBox:
    case ctComboBoxTextTop:
    case ctComboBoxTextRight:
      if (auto* c = Find<TComboBox>("co" + n)) {
        if (!AOnlyIfChanged || c->Text() != AStr) {
          c->ChangeValue(StrToWx(AStr));
          ItemControlChange(c);
        }
      }
      return true;
    default:
      return false;
  }
}

void TSOWindow::SetItemControl(int32_t AIndex) {
  const TSOItemRec& r = FSettings->Item(AIndex);
  const std::string n = std::to_string(AIndex);
  if (ShowSimpleItemValue(AIndex, r.ValueInt, r.ValueStr, true)) return;
  switch (r.ItemType) {
    case ctRadioGroup: {
      // The button of the value is checked; a value without a button
      // checks none (the button checked before stayed checked).
      bool found = false;
      for (int32_t m : r.GroupMembers) {
        if (m < 0 || m >= FSettings->ItemCount() || FSettings->Item(m).ID != r.ValueInt) continue;
        if (auto* c = Find<TRadioButton>("rb" + std::to_string(m))) c->SetChecked(true);
        found = true;
        break;
      }
      if (!found)
        for (int32_t m : r.GroupMembers)
          if (auto* c = Find<TRadioButton>("rb" + std::to_string(m)); c && c->Checked()) {
            ++FQuietItems;
            c->SetChecked(false);
            --FQuietItems;
          }
      break;
    }
    case ctFontNameEditTextTop:
    case ctFontNameEditTextRight:
      if (auto* c = Find<TFontNameEditSpr>("fe" + n)) c->SetFontName(r.ValueStr);
      break;
    case ctCodePageComboBoxTextTop:
    case ctCodePageComboBoxTextRight:
      if (auto* c = Find<TCodePageComboBox>("cp" + n)) {
        const int32_t before = c->CodePage();
        c->SetCodePageAsString(r.ValueStr);
        if (c->CodePage() != before) ItemControlChange(c);
      }
      break;
    case ctColorEditTextTop:
    case ctColorEditTextRight:
      // The edit announces a new colour by itself.
      if (auto* c = Find<TColorEdit>("ce" + n)) c->SetColorAsHexColor(r.ValueStr);
      break;
    // A text that is none of the rows shows no row, and the item keeps it: the
    // item used to take the row the box went on showing, so that a value
    // nobody touched ("justify") was saved as another ("left").
    case ctFontStyleComboBoxTextRight:
    case ctFontStyleComboBoxTextTop:
      if (auto* c = Find<TFontStyleComboBox>("fs" + n)) ShowStyleValue(c, r.ValueStr);
      break;
    case ctAlignmentComboBoxTextTop:
    case ctAlignmentComboBoxTextRight:
      if (auto* c = Find<TAlignmentComboBox>("ac" + n)) ShowAlignmentValue(c, r.ValueStr);
      break;
    case ctAlignmentVerticalComboBoxTextTop:
    case ctAlignmentVerticalComboBoxTextRight:
      if (auto* c = Find<TAlignmentVerticalComboBox>("av" + n)) ShowAlignmentValue(c, r.ValueStr);
      break;
    case ctCharacterSetCheckBox: {
      const int32_t target = r.TargetIndex;
      if (target < 0 || target >= FSettings->ItemCount()) break;
      if (auto* c = Find<TCheckBox>("cb" + n))
        SetCheckedSilently(c, ContainsAllChars(FSettings->Item(target).ValueStr, r.ValueStr));
      break;
    }
    default:
      break;
  }
}

void TSOWindow::RefreshWindowControls() {
  if (!FSettings || FClosing) return;
  for (int32_t i = 0; i < FSettings->ItemCount() && FSettings; ++i)
    if (FSettings->Item(i).InUse) SetItemControl(i);
  if (FSettings) RefreshStandardPages();
}

void TSOWindow::RefreshItemControl(int32_t AIndex, bool AFireChange) {
  if (!FSettings || FClosing || AIndex < 0 || AIndex >= FSettings->ItemCount()) return;
  const TSOItemRec& r = FSettings->Item(AIndex);
  if (!AFireChange) {
    SetItemControl(AIndex);
    return;
  }
  // Shown quietly, then announced once as a user change.
  ++FQuietItems;
  SetItemControl(AIndex);
  --FQuietItems;
  if (!FSettings) return;
  const TSOControlType t = r.ItemType;
  if (t < ctCheckBox || t > ctAlignmentVerticalComboBoxTextRight || t == ctTextDialogButton || t == ctButton ||
      t == ctRadioGroup || t == ctRadioGroupButton)
    return;
  if (auto* c = FindComponent(Prefix(t) + std::to_string(AIndex))) ItemControlChange(c);
}

void TSOWindow::ResetItemControl(int32_t AIndex) {
  if (!FSettings || FClosing || AIndex < 0 || AIndex >= FSettings->ItemCount()) return;
  const TSOItemRec& r = FSettings->Item(AIndex);
  if (ShowSimpleItemValue(AIndex, r.DefaultInt, r.DefaultStr, false)) return;
  // The typed editors show the value the record holds now (its default), so
  // the window never shows a value the item no longer has.
  // A radio group the same: its buttons show the value it holds now.
  if ((r.ItemType >= ctColorEditTextTop && r.ItemType <= ctAlignmentVerticalComboBoxTextRight) ||
      r.ItemType == ctRadioGroup)
    SetItemControl(AIndex);
}

void TSOWindow::RefreshStandardPages() {
  TSettingsObj& S = *FSettings;
  if (S.TabCodePage) {
    if (auto* rb = Find<TRadioButton>("rb_codepage_" + std::to_string(S.CodePage))) SetCheckedSilently(rb, true);
    if (auto* c = Find<TCheckBox>("cb_writebom")) SetCheckedSilently(c, S.CodePageWriteBOM);
  }
  if (S.TabAlwaysOnTop)
    if (auto* c = Find<TCheckBox>("cb_alwaysontop")) SetCheckedSilently(c, S.GetAlwaysOnTop());
  if (S.TabSaveSettings) {
    if (auto* c = Find<TCheckBox>("cb_save_auto")) SetCheckedSilently(c, S.GetAutoSaveOnExit());
    if (auto* c = Find<TCheckBox>("cb_save_windowsize")) SetCheckedSilently(c, S.GetSaveWindowSize());
    S.ForceSaveToSystemDirWhenInstalled();
    if (auto* rb = Find<TRadioButton>(S.GetSaveToAppDir() ? "rb_save_appdir" : "rb_save_system"))
      SetCheckedSilently(rb, true);
  }
}

// ---------------------------------------------------------------------------
// Handlers of the standard pages and the page control

void TSOWindow::PageControlChange(TComponent*) {
  if (FSettings) FSettings->SetLanguage(FSettings->GetLanguage());
}

void TSOWindow::LanguageButtonChange(TComponent* Sender) {
  auto* rb = dynamic_cast<TRadioButton*>(Sender);
  if (!FSettings || !rb || !rb->Checked()) return;
  const SprLanguageId id = static_cast<SprLanguageId>(rb->Tag());
  TSettingsObj* S = FSettings;
  S->SetLanguage(id);
  if (S->OnLanguageChange) S->OnLanguageChange(id);
}

void TSOWindow::CodePageChange(TComponent* Sender) {
  if (!FSettings || !Sender) return;
  TSettingsObj& S = *FSettings;
  if (auto* rb = dynamic_cast<TRadioButton*>(Sender)) {
    if (!rb->Checked()) return;
    S.CodePage = static_cast<int32_t>(rb->Tag());
  } else if (auto* c = dynamic_cast<TCheckBox*>(Sender)) {
    S.CodePageWriteBOM = c->Checked();
  } else {
    return;
  }
  if (S.OnCodePageChange) S.OnCodePageChange(S.CodePage, S.CodePageWriteBOM);
}

void TSOWindow::AlwaysOnTopCheckBoxChange(TComponent* Sender) {
  auto* c = dynamic_cast<TCheckBox*>(Sender);
  if (FSettings && c) FSettings->SetAlwaysOnTop(c->Checked());
}

void TSOWindow::FileListButtonClick(TComponent* Sender) {
  if (!FSettings || !Sender) return;
  const int32_t i = static_cast<int32_t>(Sender->Tag());
  if (i < 0 || i >= FSettings->ItemCount()) return;
  const TFileListButtonHandler h = FileListButtonHandlerRef();
  if (h) h(FSettings->ItemRef(i).LinkedObject);
}

// ---------------------------------------------------------------------------
// The factory

namespace {

std::unique_ptr<ISOWindow> MakeSettingsWindow(TSettingsObj& ASettings, int32_t APageID) {
  TSOWindow* w = SettingsWindowOf(ASettings);
  if (!w) w = BuildSettingsWindow(ASettings);
  auto handle = std::make_unique<TSOWindowHandle>(w);
  w->Show();
  w->Raise();
  w->SelectPage(APageID);
  w->CaptionAndLayout();
  return handle;
}

}  // namespace

void InstallCodePageVocabulary() { SetCodePageVocabulary(TextLibraryCodePageVocabulary()); }

void InstallSettingsWindow() {
  InstallCodePageVocabulary();
  TSettingsObj::WindowFactory() = MakeSettingsWindow;
}

void InstallSettingsWindow(TSettingsObj& ASettings) {
  InstallSettingsWindow();
  if (!ASettings.Dialogs()) ASettings.SetDialogs(&ProgramSettingsDialogs());
}
