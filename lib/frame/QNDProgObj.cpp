#include "QNDProgObj.h"
#include <cstdlib>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "QNKBasic.h"
#include "VxApplication.h"
#include "VxForms.h"
#include "VxLayout.h"
#include "VxMenus.h"
#include "VxServices.h"

namespace {

// The main window as the program object sees it.
class TQNDFormAdapter : public IProgObjForm {
 public:
  explicit TQNDFormAdapter(TForm* AForm) : FForm(AForm) {
    FPlaceTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { CheckPlace(); });
  }
  ~TQNDFormAdapter() override { FPlaceTimer.Stop(); }

  TWindowPlacement GetPlacement() const override {
    TWindowPlacement p;
    if (!FForm) return p;
    p.State = FForm->IsIconized() ? wsMinimized : FForm->IsMaximized() ? wsMaximized : wsNormal;
    // While the restored place waits to be given again (see
    // KeepPlaceWhenShown), the window stands where the window manager mapped
    // it, not where the user left it: the restored place is its place. A
    // window closed in that moment stores it, not the screen's corner.
    const wxRect r = FPlaceTimer.IsRunning() ? FWanted : FForm->GetRect();
    p.Left = r.x;
    p.Top = r.y;
    p.Width = r.width;
    p.Height = r.height;
    // A single border: a caption and a frame that cannot be dragged. A window
    // without a border or with a tool window's frame is no single border.
    const long style = FForm->GetWindowStyleFlag();
    p.SingleBorder = (style & wxRESIZE_BORDER) == 0 && (style & wxCAPTION) != 0 && (style & wxFRAME_TOOL_WINDOW) == 0;
    return p;
  }

  void SetWindowState(TWindowState AState) override {
    if (!FForm) return;
    switch (AState) {
      case wsMaximized:
        FForm->Maximize(true);
        break;
      case wsMinimized:
        FForm->Iconize(true);
        break;
      default:
        if (FForm->IsIconized()) FForm->Iconize(false);
        if (FForm->IsMaximized()) FForm->Maximize(false);
        break;
    }
  }

  void ApplyStoredBounds(const TWindowSizeLoad& B) override {
    if (!FForm) return;
    wxRect r = FForm->GetRect();
    if (B.HasLeft) r.x = B.Left;
    if (B.HasTop) r.y = B.Top;
    if (B.HasWidth) r.width = B.Width;
    if (B.HasHeight) r.height = B.Height;
    if (FForm->IsShown()) {
      FForm->SetSize(r.x, r.y, r.width, r.height, wxSIZE_ALLOW_MINUS_ONE);
      return;
    }
    // A window not on the screen is given the size of its inside: the
    // stored size less the frame the toolkit knows of now. Before its first
    // showing the toolkit does not know the window manager's frame; given an
    // outer size then, it shrank the window by the frame once the manager
    // told it, in the moment the window was first shown, and laid the
    // window's contents out in the 1x1 pixels the window had until then: the
    // menu bar got less than its items need, which the toolkit reported as a
    // critical ("gtk_distribute_natural_allocation: assertion 'extra_space
    // >= 0' failed"), and the window was mapped at the screen's corner. The
    // stored place and outer size are given again once the window stands on
    // the screen with its frame (KeepPlaceWhenShown).
    const wxSize frame = FForm->GetSize() - FForm->GetClientSize();
    FForm->SetClientSize(r.width - frame.x, r.height - frame.y);
    FForm->Move(r.x, r.y, wxSIZE_ALLOW_MINUS_ONE);
    FKeepPlace = B.HasLeft || B.HasTop;
    FKeepWidth = B.HasWidth;
    FKeepHeight = B.HasHeight;
    if (FKeepPlace || FKeepWidth || FKeepHeight) KeepPlaceWhenShown(r);
  }

  // A window first shown under a window manager is shown by the toolkit only
  // once the manager told it the size of its frame; it is mapped then at the
  // screen's corner, whatever place it was given while hidden, and the
  // toolkit still reports the place it was given. So the place restored from
  // the settings is given again once the window is on the screen, within
  // the first moments after it was shown (a later move is the user's).
  void KeepPlaceWhenShown(const wxRect& ABounds) {
    FWanted = ABounds;
    FPlaceChecks = 0;
    FHiddenChecks = 0;
    FLastFrame = wxRect();
    FPlaceTimer.Start(50);
  }
  // Once the frame has stood still for a moment on the screen, it is moved
  // and sized as restored, once (a window first shown with the size of its
  // inside stands larger by the frame the window manager gave it).
  // The checks are counted from the moment the window is on the screen: on a
  // busy machine a program may take many seconds from its start to its first
  // window, and the place must not be given up before the window is there.
  // A window that never comes (a start into the tray) stops the checks after
  // a minute.
  void CheckPlace() {
    if (!FForm) {
      FPlaceTimer.Stop();
      return;
    }
    if (!IsMapped()) {
      if (++FHiddenChecks > 1200) FPlaceTimer.Stop();
      return;
    }
    if (++FPlaceChecks > 100) {
      FPlaceTimer.Stop();
      return;
    }
    const wxRect frame = ScreenFrame();
    const bool settled = frame == FLastFrame;
    FLastFrame = frame;
    if (!settled) return;
    FPlaceTimer.Stop();
    // The frame's size is set through the size of the window's inside, by
    // the difference to the frame the X server shows: the toolkit may learn
    // the size of the manager's frame only after the window was mapped, and
    // an outer size given before then would miss it.
    const wxSize grow(FKeepWidth ? FWanted.width - frame.width : 0, FKeepHeight ? FWanted.height - frame.height : 0);
    if (grow != wxSize(0, 0)) FForm->SetClientSize(FForm->GetClientSize() + grow);
    // Then the stored outer size once more through the toolkit, which now
    // knows the frame: at a scale of 2 the X server's frame, halved, can be
    // a pixel short of the toolkit's own sum of inside and frame, and the
    // size saved at the end (the toolkit's) came back one pixel smaller at
    // every start.
    // Only once the toolkit knows the frame as the X server shows it (its
    // frame within the pixel that halving loses): before, an outer size
    // would be taken as the inside and the window grew by the frame.
    const wxSize inside = FForm->GetClientSize();
    const wxSize toolkitFrame = FForm->GetSize() - inside;
    const wxSize serverFrame = frame.GetSize() + grow - inside;
    const bool frameKnown = std::abs(toolkitFrame.x - serverFrame.x) <= 1 && std::abs(toolkitFrame.y - serverFrame.y) <= 1;
    if ((FKeepWidth || FKeepHeight) && !frameKnown) {
      // Looked at again while the checks last: the frame comes later on a
      // busy machine.
      FPlaceTimer.Start(50);
      return;
    }
    if (FKeepWidth || FKeepHeight)
      FForm->SetSize(wxDefaultCoord, wxDefaultCoord, FKeepWidth ? FWanted.width : wxDefaultCoord,
                     FKeepHeight ? FWanted.height : wxDefaultCoord, wxSIZE_USE_EXISTING);
    if (!FKeepPlace || frame.GetPosition() == FWanted.GetPosition()) return;
    // The toolkit's own record may already hold the wanted place: a move
    // elsewhere and back makes it move the window for real.
    FForm->Move(FWanted.x + 1, FWanted.y);
    FForm->Move(FWanted.x, FWanted.y, wxSIZE_ALLOW_MINUS_ONE);
  }
  bool IsMapped() const {
    wxRect frame;
    return MappedFrameRect(FForm, frame);
  }
  // Where the X server has the window's frame and how large it is there
  // (the toolkit's own record may be older).
  wxRect ScreenFrame() const {
    wxRect frame;
    return MappedFrameRect(FForm, frame) ? frame : FForm->GetRect();
  }

  TScreenInfo Desktop() const override {
    TScreenInfo s;
    wxRect all;
    const unsigned n = wxDisplay::GetCount();
    for (unsigned i = 0; i < n; ++i) all.Union(wxDisplay(i).GetGeometry());
    if (all.IsEmpty()) all = wxRect(0, 0, wxGetDisplaySize().x, wxGetDisplaySize().y);
    s.DesktopLeft = all.x;
    s.DesktopTop = all.y;
    s.Width = all.width;
    s.Height = all.height;
    s.PixelsPerInch = ScreenPPI();
    s.MonitorCount = n > 0 ? static_cast<int32_t>(n) : 1;
    return s;
  }

  TScreenInfo Screen() const override {
    TScreenInfo s = Desktop();
    int index = FForm ? wxDisplay::GetFromWindow(FForm) : wxNOT_FOUND;
    if (index == wxNOT_FOUND) index = 0;
    if (static_cast<unsigned>(index) < wxDisplay::GetCount()) {
      const wxRect g = wxDisplay(static_cast<unsigned>(index)).GetGeometry();
      s.DesktopLeft = g.x;
      s.DesktopTop = g.y;
      s.Width = g.width;
      s.Height = g.height;
    }
    return s;
  }

  void SetCaption(const std::string& ACaption) override {
    if (FForm) FForm->SetCaption(ACaption);
  }
  void SetRightToLeft(bool ARightToLeft) override {
    if (FForm) FForm->SetLayoutDirection(ARightToLeft ? wxLayout_RightToLeft : wxLayout_LeftToRight);
  }
  void DisableAutoSizing() override {
    if (FForm) DisableAlign(FForm);
  }
  void EnableAutoSizing() override {
    if (FForm) EnableAlign(FForm);
  }
  void SetFormStyle(TFormStyle AStyle) override {
    if (!FForm) return;
    long flags = FForm->GetWindowStyleFlag();
    flags = AStyle == fsNormal ? (flags & ~wxSTAY_ON_TOP) : (flags | wxSTAY_ON_TOP);
    FForm->SetWindowStyleFlag(flags);
  }
  intptr_t WindowHandle() const override {
    return FForm ? reinterpret_cast<intptr_t>(FForm->GetHandle()) : 0;
  }
  bool IsVisible() const override { return FForm && FForm->IsShown(); }
  void Hide() override {
    if (FForm) FForm->Hide();
  }
  void ShowAndFocus() override {
    if (!FForm) return;
    FForm->Show(true);
    FForm->Raise();
    FForm->SetFocus();
  }

  void CaptionComponents(const TCaptionVisitor& AVisit) override {
    if (!FForm) return;
    std::vector<TMainMenu*> menus;
    for (int i = 0; i < FForm->ComponentCount(); ++i) {
      TComponent* c = FForm->Components(i);
      if (auto* mm = dynamic_cast<TMainMenu*>(c)) menus.push_back(mm);
      if (!c || c->Name().empty()) continue;
      std::string caption;
      bool visible = true;
      if (!AVisit(c->Name(), caption, visible)) continue;
      if (auto* item = dynamic_cast<TMenuItem*>(c)) {
        item->Caption = caption;
        item->Visible = visible;
      } else if (auto* label = dynamic_cast<TLabel*>(c)) {
        label->SetCaption(caption);
        label->Show(visible);
      } else if (auto* button = dynamic_cast<TButton*>(c)) {
        button->SetCaption(caption);
        button->Show(visible);
      }
    }
    for (TMainMenu* m : menus) m->Rebuild();
  }

 private:
  wxWeakRef<TForm> FForm;
  wxTimer FPlaceTimer;
  wxRect FWanted;
  wxRect FLastFrame;
  // What was stored and is given again once the window is shown.
  bool FKeepPlace = false, FKeepWidth = false, FKeepHeight = false;
  int FPlaceChecks = 0;
  int FHiddenChecks = 0;
};

// A combo box of the program whose text the settings files keep.
class TQNDComboAdapter : public ISORegisteredControl {
 public:
  explicit TQNDComboAdapter(TComboBox* ACombo) : FCombo(ACombo) {}
  std::string GetText() const override { return FCombo ? FCombo->Text() : std::string(); }
  void SetText(const std::string& AText) override {
    if (FCombo) FCombo->SetText(AText);
  }

 private:
  wxWeakRef<TComboBox> FCombo;
};

bool ParseColor(const std::string& AText, uint32_t& AColor) {
  std::string t = Trim(AText);
  int64_t v = 0;
  if (!t.empty() && t[0] == '$') t = "0x" + t.substr(1);
  if (t.rfind("0x", 0) == 0 || t.rfind("0X", 0) == 0) {
    try {
      size_t used = 0;
      v = static_cast<int64_t>(std::stoull(t.substr(2), &used, 16));
      if (used != t.size() - 2) return false;
    } catch (...) {
      return false;
    }
  } else if (!TryStrToInt64(t, v)) {
    return false;
  }
  if (v < 0 || v > 0xFFFFFFFFLL) return false;
  AColor = static_cast<uint32_t>(v);
  return true;
}

bool ParseLanguages(const std::string& AText, TLanguageSet& ASet) {
  static const char* const kNames[] = {"langEN", "langDE", "langDA", "langES",   "langFR", "langIT",
                                       "langHU", "langNL", "langPL", "langPTBR", "langRU", "langSR",
                                       "langBG", "langAR", "langJA", "langKO",   "langZHSIMP"};
  std::string t = Trim(AText);
  if (!t.empty() && t.front() == '[') t.erase(0, 1);
  if (!t.empty() && t.back() == ']') t.pop_back();
  TLanguageSet set = 0;
  TStrArray parts;
  Explode(parts, ",", t);
  for (const std::string& raw : parts) {
    const std::string p = Trim(raw);
    if (p.empty()) continue;
    bool found = false;
    for (int i = 0; i < 17; ++i)
      if (SameTextAscii(p, kNames[i])) {
        set |= TLanguageSet(1) << i;
        found = true;
      }
    if (!found) return false;
  }
  ASet = set;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------

TQNDProgObj::TQNDProgObj(TComponent* AOwner) : TComponent(AOwner), FOwnerForm(dynamic_cast<TForm*>(AOwner)) {
  if (FOwnerForm) {
    FFormAdapter = std::make_unique<TQNDFormAdapter>(FOwnerForm.get());
    SetOwnerForm(FFormAdapter.get());
  }
}

// The handlers the program object puts on objects it does not own: types of
// their own, so that it finds them again and takes back only its own.
struct TQNDProgObj::TFormCloseQueryHook {
  TQNDProgObj* Obj;
  void operator()(TComponent* Sender, bool& CanClose) const {
    Obj->DoFormCloseQuery(CanClose);
    if (Obj->FFormOnCloseQuery) Obj->FFormOnCloseQuery(Sender, CanClose);
  }
};
struct TQNDProgObj::TFormShowHook {
  TQNDProgObj* Obj;
  void operator()(TComponent* Sender) const {
    Obj->DoFormShow();
    if (Obj->FFormOnShow) Obj->FFormOnShow(Sender);
  }
};
struct TQNDProgObj::TDonateClick {
  TQNDProgObj* Obj;
  void operator()(TComponent*) const { Obj->DonateLabelClick(); }
};

TQNDProgObj::~TQNDProgObj() {
  // The window's own handlers come back when the program object goes first,
  // and the donation labels no longer call it. This used to overwrite
  // whatever the handlers held: a handler that the host had set after the
  // program object hooked in was replaced by the older one or erased. Only
  // handlers that are still the program object's own are taken back.
  if (FHooksInstalled && FOwnerForm) {
    if (const auto* h = FOwnerForm->OnCloseQuery.target<TFormCloseQueryHook>(); h && h->Obj == this)
      FOwnerForm->OnCloseQuery = FFormOnCloseQuery;
    if (const auto* h = FOwnerForm->OnShow.target<TFormShowHook>(); h && h->Obj == this)
      FOwnerForm->OnShow = FFormOnShow;
  }
  for (auto& l : FDonateLabels)
    if (l)
      if (const auto* h = l->OnClick.target<TDonateClick>(); h && h->Obj == this) l->OnClick = nullptr;
  SetOwnerForm(nullptr);
}

void TQNDProgObj::InstallFormHooks() {
  TForm* form = FOwnerForm.get();
  if (!form || FHooksInstalled) return;
  FHooksInstalled = true;
  FFormOnCloseQuery = form->OnCloseQuery;
  FFormOnShow = form->OnShow;
  form->OnCloseQuery = TFormCloseQueryHook{this};
  form->OnShow = TFormShowHook{this};
}

void TQNDProgObj::ShowWarningBox(const std::string& ACaption, const std::string& AText) {
  MessageDlg(ACaption, AText, mtWarning, mbOK);
}

void TQNDProgObj::TerminateApplication() {
  FTerminated = true;
  if (!wxTheApp) return;
  wxWeakRef<TForm> form = FOwnerForm;
  wxTheApp->CallAfter([form] {
    if (form) form->Destroy();
    if (wxTheApp) wxTheApp->ExitMainLoop();
  });
}

void TQNDProgObj::SetApplicationTitle(const std::string& ATitle) {
  if (wxTheApp) wxTheApp->SetAppDisplayName(StrToWx(ATitle));
}

wxImage TQNDProgObj::Picture(TProgObjPicture APicture) const {
  switch (APicture) {
    case popSplashEN:
      return FImgSplashScreenEN;
    case popSplashDE:
      return FImgSplashScreenDE;
    case popHeaderEN:
      return FImgHeaderEN;
    case popHeaderDE:
      return FImgHeaderDE;
  }
  return wxImage();
}

bool TQNDProgObj::HasPicture(TProgObjPicture APicture) const { return Picture(APicture).IsOk(); }

bool TQNDProgObj::LaunchURL(const std::string& AURL) {
  // Only an http(s) address reaches this point; the browser gets it as one
  // argument, never through a shell.
  if (!IsOpenableWebURL(AURL)) return false;
  return wxLaunchDefaultBrowser(StrToWx(AURL));
}

void TQNDProgObj::InfoDialogFetchHeaderImage(SprLanguageId ALanguage, wxImage& AHeader) const {
  if (ALanguage == 1 && FImgHeaderDE.IsOk())
    AHeader = FImgHeaderDE.Copy();
  else if (FImgHeaderEN.IsOk())
    AHeader = FImgHeaderEN.Copy();
}

void TQNDProgObj::AddDonateLabel(TLabel* ALabel) {
  if (!ALabel) return;
  ALabel->SetCursor(wxCursor(wxCURSOR_HAND));
  ALabel->OnClick = TDonateClick{this};
  FDonateLabels.emplace_back(ALabel);
}

void TQNDProgObj::DonateLabelsChanged(const std::string& ACaption) {
  for (auto& l : FDonateLabels)
    if (l) l->SetCaption(ACaption);
}

int32_t TQNDProgObj::RegisterSettingsComboBox(TComboBox* ACombo, const std::string& AIniSection,
                                              const std::string& AIniKey, const std::string& ADefault) {
  if (!ACombo) return -1;
  FComboAdapters.push_back(std::make_unique<TQNDComboAdapter>(ACombo));
  return TQNDProgObjCore::RegisterSettingsComboBox(FComboAdapters.back().get(), AIniSection, AIniKey, ADefault);
}

void TQNDProgObj::MenuLinkClick(TComponent* Sender) {
  if (auto* item = dynamic_cast<TMenuItem*>(Sender)) OpenURL(item->Caption, "m");
}

void TQNDProgObj::MenuSettingsItemClick(TComponent* Sender) {
  if (Sender) MenuSettingsClick(static_cast<int32_t>(Sender->Tag()));
}

void TQNDProgObj::MenuInfoItemClick(TComponent* Sender) {
  if (Sender) MenuInfoClick(static_cast<int32_t>(Sender->Tag()));
}

void TQNDProgObj::MenuProfileItemClick(TComponent* Sender) {
  if (auto* item = dynamic_cast<TMenuItem*>(Sender)) MenuProfileClick(item->Caption);
}

// ---------------------------------------------------------------------------
// Streaming

bool TQNDProgObj::SetProperty(const std::string& AName, const std::string& AValue) {
  // Text properties.
  struct TStrProp {
    const char* Name;
    std::string TQNDProgObjCore::*Field;
  };
  static const TStrProp kStr[] = {
      {"ProgID", &TQNDProgObjCore::ProgID},
      {"ProgNameDE", &TQNDProgObjCore::ProgNameDE},
      {"ProgWebsiteDE", &TQNDProgObjCore::ProgWebsiteDE},
      {"ProgWebsiteEN", &TQNDProgObjCore::ProgWebsiteEN},
      {"ProgWebsiteES", &TQNDProgObjCore::ProgWebsiteES},
      {"ProgWebsiteFR", &TQNDProgObjCore::ProgWebsiteFR},
      {"ProgYear", &TQNDProgObjCore::ProgYear},
  };
  for (const TStrProp& p : kStr)
    if (AName == p.Name) {
      this->*(p.Field) = AValue;
      return true;
    }
  if (AName == "ProgName") return SetProgName(AValue), true;
  if (AName == "ProgFileExtSettings") return SetProgFileExtSettings(AValue), true;
  if (AName == "InfoThanks") return SetInfoThanks(SplitFormLines(AValue)), true;
  if (AName == "FileExtensions") return SetFileExtensions(SplitFormLines(AValue)), true;

  // Boolean properties.
  struct TBoolProp {
    const char* Name;
    bool TQNDProgObjCore::*Field;
  };
  static const TBoolProp kBool[] = {
      {"ShowWarningIfAppIsNotExtracted", &TQNDProgObjCore::ShowWarningIfAppIsNotExtracted},
      {"SplashScreenAutoShow", &TQNDProgObjCore::SplashScreenAutoShow},
      {"AllowMultipleInstances", &TQNDProgObjCore::AllowMultipleInstances},
      {"EnableParameterHide", &TQNDProgObjCore::EnableParameterHide},
      {"EnableBatchProcessor", &TQNDProgObjCore::EnableBatchProcessor},
      {"EnableAutoMaximizeIfProgIsTooBigForScreen", &TQNDProgObjCore::EnableAutoMaximizeIfProgIsTooBigForScreen},
      {"BatchLoadStartSettingsInBatchMode", &TQNDProgObjCore::BatchLoadStartSettingsInBatchMode},
      {"SettingsTabFileAssociations", &TQNDProgObjCore::SettingsTabFileAssociations},
      {"SettingsTabContextMenu", &TQNDProgObjCore::SettingsTabContextMenu},
      {"SettingsTabProgramShortCut", &TQNDProgObjCore::SettingsTabProgramShortCut},
      {"SettingsTabAutoStart", &TQNDProgObjCore::SettingsTabAutoStart},
      {"SettingsTabAlwaysOnTop", &TQNDProgObjCore::SettingsTabAlwaysOnTop},
      {"MenuSettings", &TQNDProgObjCore::MenuSettings},
      {"MenuSettingsShowReset", &TQNDProgObjCore::MenuSettingsShowReset},
      {"MenuSoftware", &TQNDProgObjCore::MenuSoftware},
      {"MenuInfo", &TQNDProgObjCore::MenuInfo},
      {"TrayMinimizeToTrayIcon", &TQNDProgObjCore::TrayMinimizeToTrayIcon},
      {"TrayCloseToTrayIcon", &TQNDProgObjCore::TrayCloseToTrayIcon},
      {"TrayIconAlwaysVisible", &TQNDProgObjCore::TrayIconAlwaysVisible},
  };
  bool b = false;
  for (const TBoolProp& p : kBool)
    if (AName == p.Name) {
      if (!ParseFormBool(AValue, b)) return false;
      this->*(p.Field) = b;
      return true;
    }
  struct TBoolSetter {
    const char* Name;
    void (TQNDProgObjCore::*Set)(bool);
  };
  static const TBoolSetter kBoolSet[] = {
      {"EnableParameterTray", &TQNDProgObjCore::SetEnableParameterTray},
      {"SettingsTabCodePage", &TQNDProgObjCore::SetSettingsTabCodePage},
      {"SettingsTabLanguage", &TQNDProgObjCore::SetSettingsTabLanguage},
      {"SettingsTabSaveSettings", &TQNDProgObjCore::SetSettingsTabSaveSettings},
      {"SettingsSaveToAppDir", &TQNDProgObjCore::SetSettingsSaveToAppDir},
      {"SettingsAutoSaveOnExit", &TQNDProgObjCore::SetSettingsAutoSaveOnExit},
      {"SettingsSaveWindowSize", &TQNDProgObjCore::SetSettingsSaveWindowSize},
      {"SettingsSaveNoDefaultValues", &TQNDProgObjCore::SetSettingsSaveNoDefaultValues},
      {"SettingsLoadDefaultValueIfNoKey", &TQNDProgObjCore::SetSettingsLoadDefaultValueIfNoKey},
      {"FileExtensionSettings", &TQNDProgObjCore::SetFileExtensionSettings},
  };
  for (const TBoolSetter& p : kBoolSet)
    if (AName == p.Name) {
      if (!ParseFormBool(AValue, b)) return false;
      (this->*(p.Set))(b);
      return true;
    }

  int i = 0;
  if (AName == "SplashScreenDuration") {
    if (!ParseFormInt(AValue, i) || i < 0) return false;
    SplashScreenDuration = i;
    return true;
  }
  if (AName == "ColorLinks") return ParseColor(AValue, ColorLinks);
  if (AName == "Languages") {
    TLanguageSet set = 0;
    if (!ParseLanguages(AValue, set)) return false;
    SetLanguages(set);
    return true;
  }
  // Pictures by the name of an embedded picture resource.
  struct TPicProp {
    const char* Name;
    void (TQNDProgObj::*Set)(const wxImage&);
  };
  static const TPicProp kPics[] = {
      {"ImgSplashScreenEN", &TQNDProgObj::SetImgSplashScreenEN},
      {"ImgSplashScreenDE", &TQNDProgObj::SetImgSplashScreenDE},
      {"ImgHeaderEN", &TQNDProgObj::SetImgHeaderEN},
      {"ImgHeaderDE", &TQNDProgObj::SetImgHeaderDE},
  };
  for (const TPicProp& p : kPics)
    if (AName == p.Name) {
      wxImage img;
      if (!LoadPictureResource(AValue, img)) return false;
      (this->*(p.Set))(img);
      return true;
    }
  return false;
}

bool MappedFrameRect(wxWindow* AWindow, wxRect& AFrame) {
  struct TRect {
    int x, y, width, height;
  };
  using TGetWindow = void* (*)(void*);
  using TIsVisible = int (*)(void*);
  using TFrameExtents = void (*)(void*, TRect*);
  static const auto getWindow = ToolkitFunction<TGetWindow>("gtk_widget_get_window");
  static const auto isVisible = ToolkitFunction<TIsVisible>("gdk_window_is_visible");
  static const auto frameExtents = ToolkitFunction<TFrameExtents>("gdk_window_get_frame_extents");
  if (!AWindow || !AWindow->IsShown()) return false;
  void* window = getWindow && AWindow->GetHandle() ? getWindow(AWindow->GetHandle()) : nullptr;
  if (!window || !isVisible || !frameExtents) {
    AFrame = AWindow->GetScreenRect();
    return AWindow->IsShownOnScreen();
  }
  // Mapped once the X server said so, after the window manager placed it.
  if (!isVisible(window)) return false;
  TRect r{0, 0, 0, 0};
  frameExtents(window, &r);
  AFrame = wxRect(r.x, r.y, r.width, r.height);
  return r.width > 0 && r.height > 0;
}

void RegisterQNDProgObjClass() {
  RegisterComponentClass("TQNDProgObj",
                         [](TComponent* AOwner, wxWindow*) -> TComponent* { return new TQNDProgObj(AOwner); });
}
