/*
 * Puts together the common frame of the tabbed dialogs in steps that the caller runs in order: the
 * form with an empty button row and the page control, then the pages, then the buttons, then the
 * modal run. The first step creates the form and hands it back through a reference; the later
 * steps work on that form. The button row starts with a provisional height, which the button step
 * replaces once the real button size is known.
 */
#include "QNKFileListDialogForm.h"

#include <algorithm>
#include <cmath>

#include <wx/display.h>

#include "RawPanel.h"
#include "VxApplication.h"
#include "VxLayout.h"
#include "VxStdCtrls.h"

TRawPanel* BuildFileListTabbedForm(TDirSelectFormRef& AForm, TPageControl*& APages, TBiDiMode ABidiMode,
                                   const std::string& ATitle, int AWidth, int AHeight, int AMinWidth,
                                   int AMinHeight, bool AKeepOnScreen) {
  AForm = new TDirSelectForm();
  AForm->SetLayoutDirection(ABidiMode != bdLeftToRight ? wxLayout_RightToLeft : wxLayout_LeftToRight);
  AForm->SetTitle(StrToWx(ATitle));
  AForm->SetMinClientSize(wxSize(AMinWidth, AMinHeight));
  if (AKeepOnScreen) {
    // The whole screen, as the design measures it.
    const wxRect screen = wxDisplay(AForm).GetGeometry();
    // The margin grows with the pixel density: a ScreenPPI() of 96 gives lround(134.4) = 134, so a
    // screen 1080 pixels high leaves at most 946 for the client area. The lower bound of 1 keeps
    // the size positive on a very small screen.
    const int m = static_cast<int>(std::lround(ScreenPPI() * 1.4));
    if (AHeight + m > screen.height) AHeight = std::max(1, screen.height - m);
    if (AWidth + m > screen.width) AWidth = std::max(1, screen.width - m);
  }
  AForm->SetClientSize(AWidth, AHeight);

  auto* buttons = new TRawPanel(AForm, AForm);
  buttons->SetSize(AForm->GetClientSize().x, ScaleDesign(50));
  SetAlign(buttons, alBottom);
  APages = new TPageControl(AForm, AForm);
  APages->SetName("pc");
  SetAlign(APages, alClient);
  SetDesignBorderSpacing(APages, 10, 10, 10, 0);
  return buttons;
}

TTabSheet* AddFileListDialogPage(TDirSelectForm* AForm, TPageControl* APages, const std::string& ACaption) {
  auto* page = new TTabSheet(AForm, APages);
  page->SetCaption(ACaption);
  page->SetSize(APages->GetClientSize());
  return page;
}

void AddFileListDialogButtons(TDirSelectForm* AForm, TRawPanel* AButtons, const std::string& AOk,
                              const std::string& ACancel, TButton*& AOkButton, TButton*& ACancelButton,
                              const std::function<TButton*()>& AMakeExtra) {
  AOkButton = new TButton(AForm, AButtons);
  AOkButton->SetName("bt_ok");
  AOkButton->SetCaption(AOk);
  AOkButton->SetDefault();
  ACancelButton = new TButton(AForm, AButtons);
  ACancelButton->SetName("bt_cancel");
  ACancelButton->SetCaption(ACancel);
  // The toolkit mirrors a right-to-left form as a whole, which mirrors the row too.
  TButton* extra = AMakeExtra ? AMakeExtra() : nullptr;
  ArrangeDialogButtons({AOkButton, ACancelButton}, extra);
  // Replaces the provisional 50 design units by the height the buttons really want, plus 20 for
  // the space around them.
  AButtons->SetSize(AForm->GetClientSize().x, AOkButton->GetBestSize().y + ScaleDesign(20));
  // The form pointer is copied into both handlers, which run long after this function has
  // returned.
  AOkButton->OnClick = [AForm](TComponent*) { AForm->EndModal(mrOk); };
  ACancelButton->OnClick = [AForm](TComponent*) { AForm->EndModal(mrCancel); };
}

int ShowFileListTabbedForm(TDirSelectForm* AForm, TButton* AOkButton, const std::function<void()>& ABeforeShow) {
  AForm->CentreOnScreen();
  AOkButton->SetFocus();
  // Has to come before ShowModal, which returns only when the form has ended.
  if (ABeforeShow) ABeforeShow();
  return AForm->ShowModal() == mrOk ? mrOk : mrCancel;
}
