#include "CompositeControl.h"

#include <algorithm>

#include "VxLayout.h"
#include "VxServices.h"

TCompositeControl::TCompositeControl(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TFocusContainer<wxPanel>>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(100), ScaleDesign(25)),
                           wxTAB_TRAVERSAL | wxBORDER_NONE) {
  // The first size became the least size; the least height is the one the
  // children need (DoGetBestSize), so a sizer never squeezes the main child
  // below it. The least width stays the first one.
  SetMinSize(wxSize(ScaleDesign(100), wxDefaultCoord));
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    ArrangeNow();
    e.Skip();
  });
}

bool TCompositeControl::Focused() const {
  const wxWindow* main = MainChild();
  return main != nullptr && wxWindow::FindFocus() == main;
}

void TCompositeControl::SetFocus() {
  if (wxWindow* main = MainChild()) main->SetFocus();
}

void TCompositeControl::SetAutoSize(bool AValue) {
  FAutoSize = AValue;
  ArrangeNow();
}

void TCompositeControl::SetRightToLeft(bool AValue) {
  if (AValue == FRightToLeft) return;
  FRightToLeft = AValue;
  ArrangeNow();
  Refresh();
}

void TCompositeControl::SetBiDiModeReverseFlip(bool AValue) {
  if (AValue == FReverseFlip) return;
  FReverseFlip = AValue;
  ArrangeNow();
  Refresh();
}

void TCompositeControl::ArrangeNow() {
  if (FArranging) return;
  FArranging = true;
  if (FAutoSize) {
    const int h = ContentHeight();
    if (h > 0 && h != GetSize().y) {
      SetSize(GetSize().x, h);
      InvalidateBestSize();
      if (GetParent()) Realign(GetParent());
    }
  }
  const wxSize size = GetClientSize();
  // The toolkit hands a control 1 by 1 pixels for a moment before its window
  // is first laid out; children placed at that size are given less than
  // their frames take and the toolkit reports each of them. They are placed
  // at the next size, the real one.
  if (size.x <= 1 || size.y <= 1) {
    FArranging = false;
    return;
  }
  ArrangeChildren(size.x, size.y);
  FArranging = false;
}

void ArrangeEditAndDotsButton(wxWindow* AEdit, wxWindow* AButton, const wxSize& ASize, int ASpacing,
                              bool ARightToLeft) {
  const int h = ASize.y;
  // Room for the three dots beside the button's own padding.
  const int bw = std::max(h, CanvasTextWidth(AButton->GetFont(), "...") + ScaleDesign(30));
  const int ew = std::max(ASize.x - bw - ASpacing, 1);
  if (ARightToLeft) {
    AButton->SetSize(0, 0, bw, h);
    AEdit->SetSize(bw + ASpacing, 0, ew, h);
  } else {
    AEdit->SetSize(0, 0, ew, h);
    AButton->SetSize(ASize.x - bw, 0, bw, h);
  }
}
