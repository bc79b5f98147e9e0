// A window class that is also a component: TWinControl<wxSomething> takes
// the owner first, then the wx constructor's arguments. Its component Name
// is also the window's wx name. Its layout direction is its reading order
// (VxBiDi.h): set, it is handed down to the children that inherit theirs.
#pragma once
#include <algorithm>
#include <type_traits>
#include <utility>

#include <wx/bookctrl.h>
#include <wx/combobox.h>
#include <wx/containr.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "VxBiDi.h"
#include "VxComponent.h"
#include "VxLayout.h"
#include "VxWxString.h"

// The arrow button of an editable drop-down box (GTK's combo box with an
// entry) is a Tab stop of its own beside the box's text, which the toolkit
// reports as no window at all: Tab stopped twice on every such box, once on
// nothing. The box is one stop (its list opens with Alt+Down); this takes
// the button out of the focus chain.
void KeepDropDownButtonOutOfTabOrder(wxWindow* ABox);

// Called before AWindow is hidden or disabled: when the keyboard focus is in
// it, the focus moves on to the next Tab stop (to the top-level window when
// there is none). GTK leaves a window whose focused child goes away with no
// focus at all, and such a dialog then heard neither Escape nor Return (a
// button that hides itself when pressed, such as "Advanced...").
void MoveFocusFromGoing(wxWindow* AWindow);

// The natural height of a menu bar above a frame's client area, as the
// toolkit counts it when it reports the client size (captions in another
// script may make it taller); 0 for none or one that is hidden.
int MenuBarHeightOf(const wxMenuBar* ABar);

// What a window class adds to its toolkit class: nothing for a control.
template <class TBase, bool = std::is_base_of_v<wxTopLevelWindow, TBase>>
class TWindowSizing : public TBase {
 public:
  using TBase::TBase;
};

// A top-level window takes its sizes as sizes of its client area, the area
// the program lays out (below a menu bar), whatever frame the window manager
// puts around it: the first size is set with SetClientSize, the least size
// with SetMinClientSize. The toolkit keeps a least size as the size of the
// frame, decorations included, and hands the window manager that size less
// the decorations it knows at the moment: a least client size turned into a
// frame size before the window manager framed the window came out a title
// bar and the borders short (a least size of 500 x 300 held a client area of
// 498 x 273). Every time the hints are handed over (also when the
// decorations become known) the least frame size is therefore made anew
// from the least client size. A window with a menu bar adds its height
// (ExtraClientHeight).
template <class TBase>
class TWindowSizing<TBase, true> : public TBase {
 public:
  using TBase::TBase;
  void SetMinClientSize(const wxSize& ASize) override {
    FMinClientSize = wxSize(std::max(ASize.x, 0), std::max(ASize.y, 0));
    this->SetMinSize(this->GetMinSize());  // the hints are computed below
  }
  wxSize GetMinClientSize() const override { return FMinClientSize; }

 protected:
  // The height that the frame holds above the client area besides the
  // window manager's decorations: a frame's menu bar.
  virtual int ExtraClientHeight() const {
    if constexpr (std::is_base_of_v<wxFrame, TBase>)
      return MenuBarHeightOf(this->GetMenuBar());
    else
      return 0;
  }
  void DoSetSizeHints(int AMinW, int AMinH, int AMaxW, int AMaxH, int AIncW, int AIncH) override {
    FHintedExtraHeight = ExtraClientHeight();
    if (FMinClientSize.x > 0) AMinW = FMinClientSize.x + this->m_decorSize.left + this->m_decorSize.right;
    if (FMinClientSize.y > 0)
      AMinH = FMinClientSize.y + FHintedExtraHeight + this->m_decorSize.top + this->m_decorSize.bottom;
    TBase::DoSetSizeHints(AMinW, AMinH, AMaxW, AMaxH, AIncW, AIncH);
  }
  wxSize FMinClientSize{0, 0};
  // The extra height the last hints were made with.
  int FHintedExtraHeight = -1;
};

// A frame's menu bar takes its height from the client area: a new bar, or
// one whose height changes, renews the least frame size.
template <class TBase, bool = std::is_base_of_v<wxFrame, TBase>>
class TFrameSizing : public TWindowSizing<TBase> {
 public:
  using TWindowSizing<TBase>::TWindowSizing;
};

template <class TBase>
class TFrameSizing<TBase, true> : public TWindowSizing<TBase> {
 public:
  using TWindowSizing<TBase>::TWindowSizing;
  // The bar's sizes reach the frame only while it is the frame's bar: one
  // handed back (SetMenuBar(nullptr), DetachMenuBar) or replaced belongs to
  // the caller again and may outlive the frame, and the frame no longer
  // counts its height.
  void SetMenuBar(wxMenuBar* AMenuBar) override {
    const bool same = AMenuBar == this->GetMenuBar();
    TWindowSizing<TBase>::SetMenuBar(AMenuBar);  // detaches the old bar (DetachMenuBar)
    if (AMenuBar && !same) AMenuBar->Bind(wxEVT_SIZE, &TFrameSizing::MenuBarSized, this);
    RenewMenuBarHint();
  }
  void DetachMenuBar() override {
    if (wxMenuBar* bar = this->GetMenuBar()) bar->Unbind(wxEVT_SIZE, &TFrameSizing::MenuBarSized, this);
    TWindowSizing<TBase>::DetachMenuBar();
    RenewMenuBarHint();
  }

 protected:
  void MenuBarSized(wxSizeEvent& e) {
    RenewMenuBarHint();
    e.Skip();
  }
  void RenewMenuBarHint() {
    if (this->FMinClientSize.y > 0 && MenuBarHeightOf(this->GetMenuBar()) != this->FHintedExtraHeight)
      this->SetMinSize(this->GetMinSize());
  }
};

template <class TBase>
class TWinControl : public TFrameSizing<TBase>, public TComponent {
 public:
  template <class... A>
  explicit TWinControl(TComponent* AOwner, A&&... AArgs)
      : TFrameSizing<TBase>(std::forward<A>(AArgs)...), TComponent(AOwner) {
    if constexpr (std::is_base_of_v<wxComboBox, TBase>) KeepDropDownButtonOutOfTabOrder(this);
  }
  ~TWinControl() override {
    // A control that goes while it or a window inside it holds the mouse (a
    // drag whose window a host's handler freed) gives the mouse back: the
    // toolkit keeps the window that took it, asserted about the freed one,
    // and had it take the mouse again when the next window gave it back.
    if (wxWindow* held = wxWindow::GetCapture(); held && (held == this || this->IsDescendant(held)))
      held->ReleaseMouse();
    // Child windows go first, the toolkit's way (a book control deletes its
    // pages itself); each leaves its owner's list as it goes. Then the other
    // owned components, while this window still exists.
    if constexpr (std::is_base_of_v<wxBookCtrlBase, TBase>) this->DeleteAllPages();
    this->DestroyChildren();
    DestroyComponents();
  }
  using TComponent::Name;
  using TComponent::SetName;

  bool Show(bool AShow = true) override {
    if (!AShow) MoveFocusFromGoing(this);
    return TBase::Show(AShow);
  }
  bool Enable(bool AEnable = true) override {
    if (!AEnable) MoveFocusFromGoing(this);
    return TBase::Enable(AEnable);
  }

  void SetAlign(TAlign A) { ::SetAlign(this, A); }
  TAlign Align() const {
    const TLayoutInfo* L = GetLayout(this);
    return L ? L->Align : alNone;
  }
  int Left() const { return this->GetPosition().x; }
  int Top() const { return this->GetPosition().y; }
  int Width() const { return this->GetSize().x; }
  int Height() const { return this->GetSize().y; }
  void SetLeft(int V) { SetBounds(this, V, Top(), Width(), Height()); }
  void SetTop(int V) { SetBounds(this, Left(), V, Width(), Height()); }
  void SetWidth(int V) { SetBounds(this, Left(), Top(), V, Height()); }
  void SetHeight(int V) { SetBounds(this, Left(), Top(), Width(), V); }

  // A direction set by the program is the window's own reading order
  // (handed down to its children); wxLayout_Default makes it take its
  // parent's again.
  void SetLayoutDirection(wxLayoutDirection ADirection) override {
    if (BiDiModeApplying()) {
      TBase::SetLayoutDirection(ADirection);
    } else if (ADirection == wxLayout_Default) {
      if (::ParentBiDiMode(this))
        TBase::SetLayoutDirection(ADirection);  // the parent's, as the toolkit takes it
      else
        ::SetParentBiDiMode(this, true);
    } else {
      ::SetBiDiMode(this, ADirection == wxLayout_RightToLeft ? bdRightToLeft : bdLeftToRight);
    }
  }

 protected:
  void NameChanged() override { TBase::SetName(StrToWx(TComponent::Name())); }
};

// The component of a window, nullptr when the window is none.
inline TComponent* ComponentOf(wxWindow* AWindow) { return dynamic_cast<TComponent*>(AWindow); }

// A window that only holds other controls: it never takes the keyboard focus
// itself, and the toolkit's Tab navigation passes into its children in their
// order (it is a stop of its parent's focus chain whatever children it gets
// later; the toolkit leaves a container without a focusable child out).
// Focus given to it goes to its first child that takes it. A plain window
// that refused the focus (AcceptsFocusFromKeyboard false) was left out of
// its parent's focus chain with all its children, so nothing inside it was
// ever reached by Tab; one that took it was a stop that showed no mark.
template <class TBase>
class TFocusContainer : public TBase {
 public:
  template <class... A>
  explicit TFocusContainer(A&&... AArgs) : TBase(std::forward<A>(AArgs)...) {
    if constexpr (requires(TBase& ABase) { ABase.SetFocusIgnoringChildren(); })
      this->m_container.DisableSelfFocus();
    else
      this->SetCanFocus(false);
  }
  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusRecursively() const override {
    for (const wxWindow* c : this->GetChildren())
      if (!c->IsTopLevel() && c->AcceptsFocusRecursively()) return true;
    return false;
  }
  bool AcceptsFocusFromKeyboard() const override { return true; }
  void SetFocus() override {
    for (wxWindow* c : this->GetChildren())
      if (!c->IsTopLevel() && c->CanAcceptFocus()) {
        c->SetFocus();
        return;
      }
  }
};

// A scrolled area that holds controls (a page of the settings window, an
// editor's list of rows): a container in the sense above.
class TScrolledArea : public TFocusContainer<wxScrolledWindow> {
 public:
  TScrolledArea(wxWindow* AParent, wxWindowID AId = wxID_ANY, const wxPoint& APos = wxDefaultPosition,
                const wxSize& ASize = wxDefaultSize, long AStyle = wxVSCROLL)
      : TFocusContainer<wxScrolledWindow>(AParent, AId, APos, ASize, AStyle) {}
};

// A control that takes no input from the keyboard (a splitter bar, a
// picture, a text to read): no Tab stop and never focused, by a click
// either. The toolkit made such a plain window a stop that showed no mark.
template <class TBase>
class TNoFocusControl : public TBase {
 public:
  template <class... A>
  explicit TNoFocusControl(A&&... AArgs) : TBase(std::forward<A>(AArgs)...) {
    this->SetCanFocus(false);
  }
  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return false; }
};

// A button of the kind that is clicked only (a "..." button at the end of
// an edit): never focused, no Tab stop; the edit beside it is the stop.
inline void MakeSpeedButton(wxWindow* AButton) {
  AButton->DisableFocusFromKeyboard();
  AButton->SetCanFocus(false);
}
