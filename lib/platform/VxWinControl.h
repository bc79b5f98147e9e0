// A window class that is also a component: TWinControl<wxSomething> takes
// the owner first, then the wx constructor's arguments. Its component Name
// is also the window's wx name. Its layout direction is its reading order
// (VxBiDi.h): set, it is handed down to the children that inherit theirs.
#pragma once
#include <type_traits>
#include <utility>

#include <wx/bookctrl.h>
#include <wx/window.h>

#include "VxBiDi.h"
#include "VxComponent.h"
#include "VxLayout.h"
#include "VxWxString.h"

template <class TBase>
class TWinControl : public TBase, public TComponent {
 public:
  template <class... A>
  explicit TWinControl(TComponent* AOwner, A&&... AArgs)
      : TBase(std::forward<A>(AArgs)...), TComponent(AOwner) {}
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
