// Every way of holding an object one does not own that the links check must
// find (members named Member...), beside members that hold nothing of
// another object or own what they hold (Clean...).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/weakref.h>

using TBarPtr = wxStatusBar*;
using TNotify = std::function<void()>;

struct TButtonLike {
  TNotify OnClick;
};

class THolder {
 public:
  wxStatusBar* MemberBar = nullptr;
  TBarPtr MemberAliased = nullptr;
  wxFrame* const MemberConstPointer = nullptr;
  std::optional<wxFrame*> MemberOptional;
  std::reference_wrapper<wxFrame> MemberWrapped;
  std::string_view MemberView;
  wxStatusBar
      *MemberOverTwoLines = nullptr;
  wxFrame& MemberReference;

  wxWeakRef<wxFrame> CleanWeak;
  std::unique_ptr<wxFrame> CleanOwned;
  std::string CleanText;
  void (*CleanFunction)(int) = nullptr;
  int CleanNumber = 0;

  void Link(TButtonLike& AButton, THolder* AOther) {
    AButton.OnClick = [AOther] { (void)AOther; };
  }
};

// The handler stored on another object names that object and its callback.
struct MemberOwner {
  TButtonLike Button;
  void Wire(TButtonLike* AOther) { AOther->OnClick = [this] { (void)this; }; }
};

// Through a smart pointer's operator->: the target is the owned button,
// named as for a plain pointer ("MemberSmart::Owned.OnClick").
struct MemberSmart {
  std::unique_ptr<TButtonLike> Owned;
  TButtonLike* Other = nullptr;
  void Wire() { Owned->OnClick = [this] { Other = nullptr; }; }
};

// A helper class inside another is named with it
// ("MemberOuter::TInner::MemberInnerFrame").
struct MemberOuter {
  struct TInner {
    wxFrame* MemberInnerFrame = nullptr;
  };
};

// A template's Bind, which the compiler leaves unresolved until the template
// is used, on another window's events.
template <class T>
struct TTemplateHolder {
  void Hook(wxFrame* MemberFrame) { MemberFrame->Bind(wxEVT_SIZE, &TTemplateHolder::Sized, this); }
  void Sized(wxSizeEvent&) {}
};

// A table of names: text of static storage, given only string literals (by
// place, by name, or as the default).
struct TNameRow {
  const char* CleanName = "";
  int Number = 0;
  const char* CleanOther = nullptr;
};
static const TNameRow kRows[] = {{"one", 1, "x"}, {.CleanName = "two", .Number = 2, .CleanOther = nullptr}};

// A name that points into a text another object holds.
struct TNameView {
  const char* MemberName = "none";
};
inline void Point(TNameView& AView, const std::string& AText) { AView.MemberName = AText.c_str(); }
// One given a constructor's parameter, which may be any text.
struct TNamed {
  explicit TNamed(const char* AName) : MemberNamed(AName) {}
  const char* MemberNamed;
};
// Rows of several names each, all literals.
struct TNamesRow {
  int Kind;
  const char* CleanNames[2];
};
static const TNamesRow kNames[] = {{1, {"a", "b"}}, {2, {"c", nullptr}}};
// A template bound on itself holds nothing of another object.
template <class T>
struct CleanSelfBound : wxFrame {
  CleanSelfBound() { Bind(wxEVT_SIZE, &CleanSelfBound::Sized, this); }
  void Sized(wxSizeEvent&) {}
};
