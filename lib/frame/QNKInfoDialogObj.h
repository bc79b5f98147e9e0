// TInfoDialogObj: the program's help and information window. The window is
// built in code when it is first shown: a header picture and six tabbed
// pages (introduction, bugs and improvements, software, individual
// solutions, why donate, licence and about), each page a scrollable
// mark-up panel whose text the object composes from the shared UI text
// table, the program's help texts and built-in texts in four languages
// (German, Spanish, French, English for every other language).
//
// The window is non-modal; closing it frees it, and the next ShowDialog
// builds a new one.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/scrolwin.h>

#include "QNKTypes.h"
#include "SprConsts.h"
#include "VxComponent.h"
#include "VxInput.h"
#include "VxWinControl.h"

class THTMLPanel;

// Page numbers of the information dialog.
inline constexpr int32_t InfoPageIntroduction = 5000;
inline constexpr int32_t InfoPageBugs = 5001;
inline constexpr int32_t InfoPageSoftware = 5002;
inline constexpr int32_t InfoPageIndividual = 5003;
inline constexpr int32_t InfoPageDonate = 5004;
inline constexpr int32_t InfoPageAbout = 5005;

// Fills AHeaderImage with the header picture for ALanguage, or leaves it
// empty.
using TFetchHeaderImageProc = std::function<void(SprLanguageId ALanguage, wxImage& AHeaderImage)>;

// Form styles of the window (the values of the program object's styles).
inline constexpr int32_t InfoFormStyleNormal = 0;
inline constexpr int32_t InfoFormStyleStayOnTop = 1;
inline constexpr int32_t InfoFormStyleSystemStayOnTop = 2;

// A vertically scrolling box (positions in pixels). While its content is
// taller than the box, the box is a Tab stop of its own (it shows a dotted
// frame while it has the focus) and scrolls with the keys: the arrows by a
// line, Page Up and Page Down by the box's height less a line, Home and End
// to the top and the bottom.
class TScrollBox : public TWinControl<TFocusContainer<wxScrolledWindow>> {
 public:
  TScrollBox(TComponent* AOwner, wxWindow* AParent);
  int VertPosition() const;
  void SetVertPosition(int APosition);
  // The position of the bottom end (0 when everything fits).
  int VertRange() const;
  bool CanScroll() const { return VertRange() > 0; }
  // What a key does to the box; false for a key it does not use.
  bool ScrollKey(int AKeyCode);

  bool AcceptsFocus() const override { return CanScroll(); }
  bool AcceptsFocusFromKeyboard() const override { return CanScroll(); }
  bool AcceptsFocusRecursively() const override { return CanScroll(); }
  void SetFocus() override;
  void OnDraw(wxDC& ADC) override;
};

// The window itself; its components are found by name: "headerimg", "pc",
// "tab5000".."tab5005", "sb5000".., "hp5000"..
class TInfoDialogForm : public TWinControl<wxFrame> {
 public:
  TInfoDialogForm(TComponent* AOwner, long AStyle);
  // Lays the panel of a scroll box out at the box's width.
  void LayoutPage(TScrollBox* ABox);
  TNotifyEvent OnResize;
};

class TInfoDialogObj : public TComponent {
 public:
  explicit TInfoDialogObj(TComponent* AOwner = nullptr);
  ~TInfoDialogObj() override;

  SprLanguageId Language() const { return FLanguage; }
  // Stores the language and, when the window is open, re-captions it and
  // refills every page.
  void SetLanguage(SprLanguageId ALanguage);

  std::string ProgID;
  // The product name shown on the about page (empty: not shown).
  std::string ProgName;
  std::string ProgYear;
  std::string ProgCompilationYear;
  std::string ProgVersion;
  std::string ProgVersionAsYYMMDD;
  std::string ProgWebsite;
  std::string ProgURLRef;
  TFetchHeaderImageProc OnFetchHeaderImage;
  TIntArray HelpTexts;
  const TStrArray& InfoThanks() const { return FInfoThanks; }
  void SetInfoThanks(const TStrArray& ALines) { FInfoThanks = ALines; }
  // Link colour in the component library's order $BBGGRR.
  uint32_t ColorLinks = 0xB57254;
  bool HasBatchVersion = false;
  int32_t WindowFormStyle() const { return FWindowFormStyle; }
  // Stores the style and applies it to an open window at once.
  void SetWindowFormStyle(int32_t AStyle);

  // Shows the window at page APage (5000 to 5005), building it first when
  // it does not exist; an open window is brought to the front.
  void ShowDialog(int32_t APage);
  // The mark-up of one page; "" outside 5000 to 5005.
  std::string GetPageHTML(int32_t APage) const;
  // The open window, nullptr when there is none.
  TInfoDialogForm* Window() const { return FWindow; }

  // Handlers bound to the window.
  void FormClose();
  void FormResize();
  void PanelMouseWheel(TComponent* Sender, TShiftState AShift, int AWheelDelta, wxPoint AMousePos, bool& AHandled);

 private:
  void ApplyLanguage();
  SprLanguageId FLanguage = 0;
  TStrArray FInfoThanks;
  int32_t FWindowFormStyle = InfoFormStyleNormal;
  TInfoDialogForm* FWindow = nullptr;
};

// The client size of the window in design pixels (96 ppi) for a help-text
// count on a screen of APPI pixels per inch with a work area of AWorkWidth x
// AWorkHeight device pixels: 730 x 600 (650 with more than five help texts),
// reduced so that the scaled window plus 1.4 inch fits the work area.
void InfoDialogClientSize(size_t AHelpTextCount, int APPI, int AWorkWidth, int AWorkHeight, int& AWidth,
                          int& AHeight);

// The least client size of the window in device pixels: 660 x 500 design
// pixels scaled to APPI, lowered only where the window with its frame
// (ADecorWidth x ADecorHeight) would not fit the work area.
void InfoDialogMinClientSize(int APPI, int AWorkWidth, int AWorkHeight, int ADecorWidth, int ADecorHeight,
                             int& AMinWidth, int& AMinHeight);

// The built-in pictures of the dialog (program icons of the software page,
// the donation pictures "donen", "donde", "dones", "donfr"): registered as
// named pictures on first use unless a picture of that name exists already.
void RegisterInfoDialogPictures();
