// TQNDProgObj: the program object as a non-visual component of the main
// window (its stored form description names it "KQ"). It owns the settings
// object, hooks into the window's close and show events, captions the
// window's menus on every language switch, keeps the window-size section,
// holds the splash and header pictures and opens web links in the default
// browser. The logic lives in TQNDProgObjCore (headless); this class
// connects it to the wx form.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/weakref.h>

#include "QNDProgObjCore.h"
#include "VxComponent.h"
#include "VxStdCtrls.h"

class TQNDProgObj : public TComponent, public TQNDProgObjCore {
 public:
  explicit TQNDProgObj(TComponent* AOwner = nullptr);
  ~TQNDProgObj() override;

  // The owner when it is a form, else nullptr.
  TForm* OwnerFormWindow() const { return FOwnerForm.get(); }

  // ---- Pictures (copied in) ----------------------------------------------------
  const wxImage& ImgSplashScreenEN() const { return FImgSplashScreenEN; }
  const wxImage& ImgSplashScreenDE() const { return FImgSplashScreenDE; }
  const wxImage& ImgHeaderEN() const { return FImgHeaderEN; }
  const wxImage& ImgHeaderDE() const { return FImgHeaderDE; }
  void SetImgSplashScreenEN(const wxImage& A) { AssignPicture(FImgSplashScreenEN, A); }
  void SetImgSplashScreenDE(const wxImage& A) { AssignPicture(FImgSplashScreenDE, A); }
  void SetImgHeaderEN(const wxImage& A) { AssignPicture(FImgHeaderEN, A); }
  void SetImgHeaderDE(const wxImage& A) { AssignPicture(FImgHeaderDE, A); }
  // One of the four pictures (an invalid image when it holds none).
  wxImage Picture(TProgObjPicture APicture) const;
  // The information dialog's header: the German picture for German when it
  // has one, else the English one when it has one; else AHeader is untouched.
  void InfoDialogFetchHeaderImage(SprLanguageId ALanguage, wxImage& AHeader) const;

  // ---- Link labels ---------------------------------------------------------------
  // The label shows the donation link and opens it on a click (hand cursor).
  void AddDonateLabel(TLabel* ALabel);
  int DonateLabelCount() const { return static_cast<int>(FDonateLabels.size()); }

  // ---- Stored combo boxes ----------------------------------------------------------
  using TQNDProgObjCore::RegisterSettingsComboBox;
  int32_t RegisterSettingsComboBox(TComboBox* ACombo, const std::string& AIniSection, const std::string& AIniKey,
                                   const std::string& ADefault);

  // ---- Menu clicks (by the sending item) -------------------------------------------------
  void MenuLinkClick(TComponent* Sender);
  void MenuSettingsItemClick(TComponent* Sender);
  void MenuInfoItemClick(TComponent* Sender);
  void MenuProfileItemClick(TComponent* Sender);

  // ---- The application's side of the start-up ---------------------------------------------
  // False when the window is not to be shown at start (hidden start, batch
  // run, another instance took over).
  bool ShowMainForm() const { return FShowMainForm; }
  bool ApplicationTerminated() const { return FTerminated; }

  // Streaming from the stored form description: the published properties
  // as text (identity, switches, flags, lists one per line, pictures by
  // resource name, Languages as "langEN,langDE,...", ColorLinks as a number
  // or "$BBGGRR").
  bool SetProperty(const std::string& AName, const std::string& AValue) override;

 protected:
  void InstallFormHooks() override;
  struct TFormCloseQueryHook;
  struct TFormShowHook;
  struct TDonateClick;
  void ShowWarningBox(const std::string& ACaption, const std::string& AText) override;
  void SetShowMainForm(bool AShow) override { FShowMainForm = AShow; }
  void TerminateApplication() override;
  void SetApplicationTitle(const std::string& ATitle) override;
  bool HasPicture(TProgObjPicture APicture) const override;
  bool LaunchURL(const std::string& AURL) override;
  void DonateLabelsChanged(const std::string& ACaption) override;

 private:
  static void AssignPicture(wxImage& ATarget, const wxImage& ASource) {
    if (&ATarget != &ASource) ATarget = ASource.IsOk() ? ASource.Copy() : wxImage();
  }

  wxWeakRef<TForm> FOwnerForm;
  std::unique_ptr<IProgObjForm> FFormAdapter;
  wxImage FImgSplashScreenEN, FImgSplashScreenDE, FImgHeaderEN, FImgHeaderDE;
  std::vector<wxWeakRef<TLabel>> FDonateLabels;
  std::vector<std::unique_ptr<ISORegisteredControl>> FComboAdapters;
  TCloseQueryEvent FFormOnCloseQuery;
  TNotifyEvent FFormOnShow;
  bool FHooksInstalled = false;
  bool FShowMainForm = true;
  bool FTerminated = false;
};

// Makes "TQNDProgObj" known to stored form descriptions.
void RegisterQNDProgObjClass();

// The frame of a top-level window as the X server has it, decorations
// included; false while the window is not mapped. A window the toolkit has
// been told to show, but whose showing it holds back until the window
// manager gave the frame's size, is not mapped yet: its frame would still
// report the place it was given, not the place the window manager chose.
bool MappedFrameRect(wxWindow* AWindow, wxRect& AFrame);
