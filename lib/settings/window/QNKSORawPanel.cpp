#include "QNKSORawPanel.h"

#include "SprFlip.h"

#include <wx/weakref.h>
#include <wx/window.h>

namespace {
class TSORawPanelControl : public ISORegisteredControl {
 public:
  explicit TSORawPanelControl(wxWindow* APanel) : FPanel(APanel) {}
  void FlipForLanguage(int32_t ALanguage) override {
    if (wxWindow* p = FPanel.get()) FlipPanelForLanguage(p, ALanguage);
  }

 private:
  wxWeakRef<wxWindow> FPanel;
};
}  // namespace

std::unique_ptr<ISORegisteredControl> MakeSORawPanelControl(wxWindow* APanel) {
  return std::make_unique<TSORawPanelControl>(APanel);
}
