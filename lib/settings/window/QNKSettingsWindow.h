// The settings window: one tab per custom page of the settings registry,
// followed by the standard pages (code page, system integration, language,
// save). It is built in code every time it is opened and freed when it is
// closed. It has no OK or Cancel button: every change in a control goes into
// its item at once (TSettingsObj::ItemControlChange), which announces it.
//
// The registry reaches the open window through ISOWindow; the window factory
// that InstallSettingsWindow puts in place builds it (TSettingsObj::
// ShowSettingsDialog). Captions and the final places of the controls come
// from the caption and layout pass (TSOWindow::CaptionAndLayout), which runs
// when the window is shown, on every language switch and on every change of
// the active tab, and lays out only the tab that is shown.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include <wx/frame.h>

#include <utility>
#include <vector>

#include "SprConsts.h"
#include "VxStdCtrls.h"
#include "VxWinControl.h"

class TSettingsObj;
class TControlArranger;
class TSOWindowHandle;

// What a file list button (item type 29) does when clicked: it gets the
// item's linked object. The file list installs it (it opens the list's
// columns dialog), so that this window does not depend on the file list; no
// handler leaves the button without effect. Returns the previous handler.
using TFileListButtonHandler = std::function<void(void* ALinkedObject)>;
TFileListButtonHandler SetFileListButtonHandler(TFileListButtonHandler AHandler);

// Gives the code-page combo boxes the text library's code pages and their
// names (done by InstallSettingsWindow; the settings container calls it too).
// The boxes start with that vocabulary; this puts it back should another
// one have been handed over.
void InstallCodePageVocabulary();

class TSOWindow : public TWinControl<wxFrame> {
 public:
  TSOWindow(TSettingsObj& ASettings, long AStyle);
  ~TSOWindow() override;

  // The page control "pc".
  TPageControl* pc = nullptr;
  // The settings object, nullptr once the window is detached from it.
  TSettingsObj* Settings() const { return FSettings; }

  // The window's OnClose: the settings object forgets the window, and the
  // window is freed.
  void SettingsWindowClose();

  // Captions everything and lays out the active tab (the window part of
  // TSettingsObj::SetLanguage). The window grows when the tab does not fit,
  // except on a switch to another language: that keeps the size the window
  // has, and a tab that does not fit scrolls.
  void CaptionAndLayout();
  // Item values into the controls (every item / one item).
  void RefreshWindowControls();
  void RefreshItemControl(int32_t AIndex, bool AFireChange);
  void ResetItemControl(int32_t AIndex);
  // Makes the tab of APageID (custom page index, or 7000 to 7003) the
  // active one; false when there is no such tab.
  bool SelectPage(int32_t APageID);
  // The Tag of the active tab sheet, -1 when none.
  int32_t ActivePageID() const;
  void SetFormStyle(int32_t AFormStyle);
  // The arranger's next top after the last layout pass (tests).
  int LastNextTop() const { return FLastNextTop; }

  // ---- Handlers (Sender: the control) --------------------------------------------
  void ItemControlChange(TComponent* Sender);
  void PageControlChange(TComponent* Sender);
  void LanguageButtonChange(TComponent* Sender);
  void CodePageChange(TComponent* Sender);
  void AlwaysOnTopCheckBoxChange(TComponent* Sender);
  // A file list button (item type 29): the handler the file list installed
  // gets the item's linked object (it opens the list's columns dialog).
  void FileListButtonClick(TComponent* Sender);

 private:
  friend class TSOWindowHandle;
  friend TSOWindow* BuildSettingsWindow(TSettingsObj& ASettings);
  void Build();
  // A new tab sheet and the panel that holds its controls (see FPages).
  wxWindow* NewPage(const std::string& AName, int32_t ATag);
  // Sizes a page's panel to its area's width and to the larger of the area's
  // height and the page's content, and lets the area scroll over it.
  void FitPage(wxWindow* AArea, wxWindow* APanel);
  // Fits a window taller than the screen's work area into it; with AMoveUp
  // a window whose bottom lies below the work area also moves up.
  void KeepInsideWorkArea(bool AMoveUp);
  void BuildItem(int32_t AIndex, wxWindow* AParent, TControlArranger& AArranger);
  void BuildStandardPages(TControlArranger& AArranger);
  void ConfigureArranger(TControlArranger& AArranger) const;
  void LayoutCustomPage(int32_t APage, TControlArranger& AArranger);
  void LayoutStandardPage(int32_t APageID, TControlArranger& AArranger);
  void LayoutLanguageButtons(TControlArranger& AArranger);
  void RefreshStandardPages();
  void SetItemControl(int32_t AIndex);
  bool ShowSimpleItemValue(int32_t AIndex, int32_t AInt, const std::string& AStr, bool AOnlyIfChanged);
  void Detach();
  template <class T>
  T* Find(const std::string& AName) const {
    return dynamic_cast<T*>(FindComponent(AName));
  }

  // Each tab sheet holds a scrolled area, and in it the panel that holds
  // the page's controls: a page taller than the window scrolls, so the
  // window can stay inside a small screen (tab sheet -> area and panel).
  std::vector<std::pair<wxWindow*, wxWindow*>> FPages;
  TSettingsObj* FSettings;
  TSOWindowHandle* FHandle = nullptr;
  int FQuietItems = 0;
  int FLastNextTop = 0;
  bool FClosing = false;
  bool FKeepingInside = false;
};

// Puts the window factory in place (once per program; later calls only
// renew it).
void InstallSettingsWindow();
// The same, and gives ASettings the program's message boxes and dialogs
// (when it has none yet) and the code-page vocabulary to the controls.
void InstallSettingsWindow(TSettingsObj& ASettings);
// The open settings window of ASettings, nullptr when none is open.
TSOWindow* SettingsWindowOf(const TSettingsObj& ASettings);

// Links of the standard pages (0 Unicode file formats, 1 system integration,
// 2 translation, 3 settings), in the language variant of ALanguage: German
// for 1, Spanish for 4, French for 6, else English; without scheme.
std::string LinkByLanguage(int32_t AKind, SprLanguageId ALanguage);
