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
