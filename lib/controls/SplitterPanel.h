// TSplitterPanel: a container split into side A (left or top) and side B
// (right or bottom) with a TStyleSplitter between them. The user drags the
// splitter; when the panel is resized the splitter follows the panel's
// ResizeBehavior. The position is exchanged as a fraction of the panel's
// size (SetSplitterPositionRelative) or in ten-thousandths of it.
//
// TSplitterPanelCore holds the splitter machinery that the collapsible
// splitter panel shares; its sides are any windows registered in its two
// slots.
#pragma once
#include <functional>

#include <wx/window.h>

#include "StyleSplitter.h"
#include "VxWinControl.h"

enum TSplitterPanelOrientation { soHorizontal, soVertical };
enum TSplitterPanelResizeBehavior { rbProportional, rbFixedSideA, rbFixedSideB, rbMiddle, rbThirdOne, rbThirdTwo };

// Rounds to the nearest integer, halves to the even neighbour.
int RoundHalfEven(double AValue);

// The size of side A for a panel of APanelSize pixels and a splitter of
// AThickness pixels under a resize behaviour (AFixedSize is the kept side's
// size, ARelative the splitter centre as a fraction of the panel).
int SplitterSideASize(TSplitterPanelResizeBehavior ABehavior, int APanelSize, int AThickness, double ARelative,
                      int AFixedSize);

class TSplitterPanelCore : public TWinControl<TFocusContainer<wxWindow>> {
 public:
  TSplitterPanelCore(TComponent* AOwner, wxWindow* AParent);
  ~TSplitterPanelCore() override;

  TSplitterPanelOrientation SplitterOrientation() const { return FOrientation; }
  void SetSplitterOrientation(TSplitterPanelOrientation AValue);
  // Side A's size in pixels (refreshed from the real layout when read).
  int SplitterPosition();
  void SetSplitterPosition(int AValue);
  TStyleSplitterStyle SplitterStyle() const { return FSplitterStyle; }
  void SetSplitterStyle(TStyleSplitterStyle AValue);
  TSplitterPanelResizeBehavior ResizeBehavior() const { return FResizeBehavior; }
  void SetResizeBehavior(TSplitterPanelResizeBehavior AValue);

  // AValue / 10000 as relative position; false for values outside 0..9999.
  bool SetSplitterPositionPerTenThousand(int AValue);
  virtual int GetSplitterPositionPerTenThousand();
  // The splitter's centre as a fraction of the panel's size, 0 <= f < 1.
  // False when refused, or when it could only be stored (no splitter yet,
  // the panel still awaits its final size, or it is too small for both
  // sides' minimum sizes).
  virtual bool SetSplitterPositionRelative(double AValue);
  double GetSplitterPositionRelative();

  TStyleSplitter* Splitter() const { return FSplitter; }
  // The splitter's thickness along the panel's axis (5 without a splitter).
  int SplitterThickness() const;
  // The panel's size along its axis.
  int PanelSize() const;

  TNotifyEvent OnResize;

 protected:
  // A control's size along the panel's axis.
  int SizeOf(const wxWindow* AControl) const;
  int MinSizeOf(const wxWindow* AControl) const;
  // Gives side A a size along the panel's axis.
  void SetSideASize(int ASize);

  // Puts a side into the first free slot; false when both are taken.
  bool RegisterSide(wxWindow* ASide);
  void UnregisterSide(wxWindow* ASide);
  int SlotOf(const wxWindow* ASide) const;
  // Aligns a registered side and creates the splitter with side B.
  virtual void PlaceSide(wxWindow* ASide, int AIndex);
  // Places both sides and applies the stored position (the panel's
  // window creation: the constructors of concrete panels call it last).
  void FinishCreation();

  virtual bool ApplySplitterPosition(int& APos, bool AUpdateRelative, bool AUpdateFixed);
  bool ClampSplitterPosition(int& APos) const;
  void UpdateRelativePosition();
  void UpdateFixedSideSize();
  virtual bool CanApplyResizeBehavior() const { return true; }
  void ApplyResizeBehavior();
  virtual void DoResize();
  // True while the panel still has the size it was created with: a position
  // given then waits for the size the owner gives it (at the provisional
  // size it would be clamped, and the ratio given replaced by the clamped
  // one). The first other size ends the wait and applies what was given.
  bool AwaitingFinalSize();
  // Keeps aligned ASecond right behind AFirst (both with the same Align).
  void KeepOrder(wxWindow* AFirst, wxWindow* ASecond);

  wxWindow* FSides[2] = {nullptr, nullptr};
  TStyleSplitter* FSplitter = nullptr;
  double FRelativePosition = -1.0;
  double FPendingRelativePosition = -1.0;
  int FFixedSize = -1;
  bool FDestroying = false;
  bool FApplyOnResize = true;
  bool FSplitterMoving = false;
  bool FCreated = false;
  bool FAwaitingSize = true;
  wxSize FProvisionalSize;
  // What was given while awaiting the final size.
  enum TWaitingPosition { wpNone, wpPixels, wpRelative } FWaitingPosition = wpNone;
  int FSplitterPosition = 98;
  TSplitterPanelOrientation FOrientation = soHorizontal;
  TStyleSplitterStyle FSplitterStyle = ssStyleNone;
  TSplitterPanelResizeBehavior FResizeBehavior = rbProportional;
};

class TSplitterPanel;

// One side of a splitter panel; owners put their controls on it. Created
// with a splitter panel as parent it takes the panel's first free slot; a
// third side stays an unplaced, hidden child.
class TSplitterPanelSide : public TWinControl<TFocusContainer<wxWindow>> {
 public:
  TSplitterPanelSide(TComponent* AOwner, wxWindow* AParent);
  ~TSplitterPanelSide() override;
  bool Reparent(wxWindowBase* ANewParent) override;
  // Shown on a splitter panel, the side is laid out in its place at once.
  bool Show(bool AShow = true) override;
  bool CreatedByPanel = false;
  TNotifyEvent OnResize;
};

class TSplitterPanel : public TSplitterPanelCore {
 public:
  TSplitterPanel(TComponent* AOwner, wxWindow* AParent);
  ~TSplitterPanel() override;
  // Side A for 0, side B for 1, nullptr otherwise.
  TSplitterPanelSide* GetSide(int AIndex) const;

 private:
  friend class TSplitterPanelSide;
  void CreateSides();
};
