/*
 * Builds a vertically scrolling area around one panel and refits the panel on every size event of
 * the area. The fit first lays out the controls, then measures their height, and finally sets
 * panel size and scroll range.
 */
#include "QNKScrolledStack.h"

#include <algorithm>

#include <wx/scrolwin.h>

#include "RawPanel.h"
#include "VxLayout.h"

void FitScrolledStack(wxScrolledWindow* AArea, wxWindow* APanel) {
  const wxSize client = AArea->GetClientSize();
  Realign(APanel);
  const int h = std::max(client.y, StackedHeight(APanel));
  // The panel must follow the scroll offset: scrolled down by 40 pixels, its origin is (0, -40),
  // and placing it at 0 would shift the controls against the scroll bar.
  const wxPoint origin = AArea->CalcScrolledPosition(wxPoint(0, 0));
  if (APanel->GetSize() != wxSize(client.x, h) || APanel->GetPosition() != origin) {
    APanel->SetSize(origin.x, origin.y, client.x, h);
    Realign(APanel);
  }
  AArea->SetVirtualSize(client.x, h);
}

wxWindow* NewScrolledStack(TComponent* AOwner, wxWindow* AParent,
                           std::vector<std::pair<wxScrolledWindow*, wxWindow*>>* AAreas) {
  auto* area = new wxScrolledWindow(AParent, wxID_ANY, wxDefaultPosition, AParent->GetClientSize(),
                                    wxVSCROLL | wxBORDER_NONE);
  area->SetScrollRate(0, ScaleDesign(10));
  area->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
  SetAlign(area, alClient);
  auto* panel = new TRawPanel(AOwner, area);
  panel->SetSize(area->GetClientSize());
  if (AAreas) AAreas->emplace_back(area, panel);
  area->Bind(wxEVT_SIZE, [area, panel](wxSizeEvent& e) {
    // Lets other size handlers of the area run as well.
    e.Skip();
    FitScrolledStack(area, panel);
  });
  return panel;
}

wxScrolledWindow* ScrolledStackArea(wxWindow* APanel) {
  return APanel ? dynamic_cast<wxScrolledWindow*>(APanel->GetParent()) : nullptr;
}
