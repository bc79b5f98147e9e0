/*
 * Draws the theme's check box unticked, then ticked, into bitmaps of the list's picture size and
 * appends both to the list.
 */
#include "QNKCheckMarkImages.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>
#include <wx/window.h>

bool FillCheckMarkImageList(wxImageList& AImageList, wxWindow* AWindow) {
  if (!AWindow) return false;
  wxRendererNative& renderer = wxRendererNative::Get();
  const wxSize size = renderer.GetCheckBoxSize(AWindow);
  if (size.x <= 0 || size.y <= 0) return false;
  if (AImageList.GetSize() == wxSize(0, 0)) AImageList.Create(size.x, size.y, false, 2);
  int w = 0, h = 0;
  AImageList.GetSize(0, w, h);
  if (w <= 0 || h <= 0) w = size.x, h = size.y;
  bool ok = true;
  for (int flags : {0, static_cast<int>(wxCONTROL_CHECKED)}) {
    wxBitmap bmp(w, h, 24);
    {
      // The inner block ends dc's life, which releases bmp before Add reads it.
      wxMemoryDC dc(bmp);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      // The box centred in the picture (the list's pictures may be larger).
      const wxRect box((w - size.x) / 2, (h - size.y) / 2, size.x, size.y);
      renderer.DrawCheckBox(AWindow, dc, box, flags);
    }
    // Add stands left of the &&, so the second picture is still appended when the first failed.
    ok = AImageList.Add(bmp) >= 0 && ok;
  }
  return ok;
}
