// TControlArranger: the layout cursor of dialogs built at run time. The
// caller creates each control with its parent and caption and hands it over;
// the arranger only sets Left, Top and sometimes Width. It puts a control
// below the previous line or to the right of the previous control, lays rows
// of two to five controls side by side centred on the tallest, adds section
// gaps, fits button widths to their captions and stretches a control across
// its parent. It never owns, parents or frees the controls it places.
//
// The same module holds the path helpers MinimizeFileName, CutFirstPathPart
// and OpenFolderInFileManager.
#pragma once
#include <memory>
#include <string>

#include "VxLayout.h"

class wxWindow;
class wxDC;
class TTextMeasurer;
using TControl = wxWindow;

enum TArrangerControlKind { ackOther, ackButton, ackCheckBox };

// How the arranger reads and moves controls. The default works on the
// toolkit's windows; a test may put its own in place.
class TControlArrangerAccess {
 public:
  virtual ~TControlArrangerAccess() = default;
  virtual void GetBounds(TControl* AControl, int& ALeft, int& ATop, int& AWidth, int& AHeight) = 0;
  virtual void SetBounds(TControl* AControl, int ALeft, int ATop, int AWidth, int AHeight) = 0;
  virtual std::string Caption(TControl* AControl) = 0;
  virtual TArrangerControlKind Kind(TControl* AControl) = 0;
  // The width a control stretched across its parent gets: a scrolled parent
  // gives its client width less the room of its vertical scroll bar, any
  // other parent its own width.
  virtual int ParentWidth(TControl* AControl) = 0;
  virtual TAnchors Anchors(TControl* AControl) = 0;
  virtual void SetAnchors(TControl* AControl, TAnchors AAnchors) = 0;
};

// The access to the toolkit's windows.
TControlArrangerAccess& WxControlArrangerAccess();

class TControlArranger {
 public:
  TControlArranger();
  ~TControlArranger();
  TControlArranger(const TControlArranger&) = delete;
  TControlArranger& operator=(const TControlArranger&) = delete;

  int StartLeft = 0;
  int StartTop = 0;
  int CursorLeft = 0;
  int CursorTop = 0;
  // Screen pixels; a new arranger holds 7, 7 and 18 design pixels scaled.
  int SpaceVertical = 7;
  int SpaceHorizontal = 7;
  int SpaceSection = 18;
  // Measures captions for FitButtonWidth in a bitmap canvas's default font
  // (not the control's own font). Owned; made on first use when empty.
  std::unique_ptr<TTextMeasurer> MeasureBitmap;
  // Screen pixels; a new arranger holds 75 and 13 design pixels scaled.
  int ButtonMinWidth = 75;
  int ButtonPadding = 13;
  // Width of what was placed last on the current line; 0: nothing stands
  // left of the cursor.
  int LastWidth = 0;
  // Height of what was placed last; 0: nothing placed since the cursor was set.
  int LastHeight = 0;
  // How controls are read and moved (not owned).
  TControlArrangerAccess* Access;

  void SetCursor(int ALeft, int ATop);
  void ResetCursor();
  void ReturnToStartLeft();
  void SetStartPosition(int ALeft, int ATop);
  void PlaceAt(TControl* AControl, int ALeft, int ATop);
  int GetNextTop() const;
  void AddBelow(TControl* AControl);
  void AddBelowMany(TControl* AControl1, TControl* AControl2 = nullptr, TControl* AControl3 = nullptr,
                    TControl* AControl4 = nullptr, TControl* AControl5 = nullptr, TControl* AControl6 = nullptr,
                    TControl* AControl7 = nullptr, TControl* AControl8 = nullptr, TControl* AControl9 = nullptr,
                    TControl* AControl10 = nullptr, TControl* AControl11 = nullptr);
  void AddButtonBelow(TControl* AControl);
  void AddRowBelow(TControl* AControl1, TControl* AControl2, TControl* AControl3 = nullptr,
                   TControl* AControl4 = nullptr, TControl* AControl5 = nullptr);
  void AddButtonRowBelow(TControl* AControl1, TControl* AControl2, TControl* AControl3 = nullptr,
                         TControl* AControl4 = nullptr, TControl* AControl5 = nullptr);
  void AddRight(TControl* AControl);
  void AddRowRight(TControl* AControl1, TControl* AControl2, TControl* AControl3 = nullptr,
                   TControl* AControl4 = nullptr, TControl* AControl5 = nullptr);
  void AddSectionSpace();
  void AddHalfSectionSpace();
  void AddThirdSectionSpace();
  void FitButtonWidth(TControl* AControl);
  int FitButtonsInRow(TControl* AControl1 = nullptr, TControl* AControl2 = nullptr, TControl* AControl3 = nullptr,
                      TControl* AControl4 = nullptr, TControl* AControl5 = nullptr);
  void StretchToParentWidth(TControl* AControl, bool AKeepMargin);

 private:
  void PlaceRow(TControl* const* AControls, int ACount);
};

// The file name shortened from the front ("/.../docs/report.txt") so that it
// fits AMaxWidth pixels; a name without "/" or one that fits is unchanged,
// and only the bare name remains when no shortened path fits. "/" alone
// separates folders; a backslash belongs to the name it is in.
std::string MinimizeFileName(const std::string& AFileName, const TTextMeasurer& ACanvas, int AMaxWidth);
// The same on a device context, in its current font.
std::string MinimizeFileName(const std::string& AFileName, wxDC& ACanvas, int AMaxWidth);
// Removes everything up to and including the first "/" (nothing without one).
void CutFirstPathPart(std::string& APath);
// Trims the path and drops one trailing delimiter; nothing is opened on this
// platform and nothing is reported.
void OpenFolderInFileManager(const std::string& APath);
