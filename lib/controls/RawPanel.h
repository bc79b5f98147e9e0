// TRawPanel: the plain container: no caption, no bevel, never focused itself
// (Tab passes into its children, TFocusContainer); a
// press of any mouse button is its click (reported right after OnMouseDown,
// once per press, the second press of a double click included; releases
// report nothing and no double click is reported as such).
#pragma once
#include <functional>

#include <wx/window.h>

#include "VxInput.h"
#include "VxWinControl.h"

using TMouseEvent = std::function<void(TComponent* Sender, TMouseButton AButton, TShiftState AShift, int X, int Y)>;

class TRawPanel : public TWinControl<TFocusContainer<wxWindow>> {
 public:
  TRawPanel(TComponent* AOwner, wxWindow* AParent);
  ~TRawPanel() override;

  TNotifyEvent OnClick;
  TNotifyEvent OnResize;
  TMouseEvent OnMouseDown;

  // With AutoSize the panel takes the size of the box around its visible
  // children (0 x 0 without any), and takes it again whenever a child's size
  // changes or a child is shown or hidden; AdjustSize applies it at once.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AAutoSize);
  void AdjustSize();

  // Mirrors the children for right-to-left reading (see ::FlipChildren).
  void FlipChildren(bool AAllLevels) { ::FlipChildren(this, AAllLevels); }
  bool Mirrored() const { return IsMirrored(this); }

  // What a press of a mouse button does.
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y);

  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;
  void AddChild(wxWindowBase* AChild) override;
  void RemoveChild(wxWindowBase* AChild) override;
  bool SetProperty(const std::string& AName, const std::string& AValue) override;

 private:
  // The box around the visible children.
  wxSize ChildrenBox() const;
  void ChildChanged(wxEvent& AEvent);
  bool FAutoSize = false;
  bool FAdjusting = false;
  // The box last applied: a child change that leaves it as it was (a size
  // the panel's own alignment gave) changes nothing.
  wxSize FLastBox{-1, -1};
};
