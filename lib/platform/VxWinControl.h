// A window class that is also a component: TWinControl<wxSomething> takes
// the owner first, then the wx constructor's arguments. Its component Name
// is also the window's wx name. Its layout direction is its reading order
// (VxBiDi.h): set, it is handed down to the children that inherit theirs.
#pragma once
#include <type_traits>
#include <utility>

#include <wx/bookctrl.h>
#include <wx/combobox.h>
#include <wx/containr.h>
#include <wx/scrolwin.h>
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

template <class TBase>
class TWinControl : public TBase, public TComponent {
 public:
  template <class... A>
  explicit TWinControl(TComponent* AOwner, A&&... AArgs)
      : TBase(std::forward<A>(AArgs)...), TComponent(AOwner) {
    if constexpr (std::is_base_of_v<wxComboBox, TBase>) KeepDropDownButtonOutOfTabOrder(this);
  }
  ~TWinControl() override {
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
