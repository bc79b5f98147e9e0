#include "QNKSplash.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>

#include "VxApplication.h"

namespace {
TSplashScreen*& Current() {
  static TSplashScreen* s = nullptr;
  return s;
}
}  // namespace

TSplashImage::TSplashImage(TComponent* AOwner, wxWindow* AParent, const wxImage& APicture)
    : TWinControl<wxWindow>(AOwner, AParent, wxID_ANY, wxPoint(0, 0), APicture.GetSize(), wxBORDER_NONE),
      FPicture(APicture) {
  SetCursor(wxCursor(wxCURSOR_HAND));
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(this);
    if (FPicture.IsOk()) dc.DrawBitmap(wxBitmap(FPicture), 0, 0, true);
  });
  Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { FireEvent(OnClick, this); });
}

TSplashScreen::TSplashScreen(const wxImage& APicture, int32_t ADuration, int32_t ACenterY, int32_t ACenterX)
    : TWinControl<wxFrame>(nullptr, nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                           wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR | wxFRAME_TOOL_WINDOW) {
  SetName("SplashScreen");
  // Never chosen as the parent of a dialog (see the header).
  SetExtraStyle(GetExtraStyle() | wxWS_EX_TRANSIENT);
  SetBackgroundColour(*wxWHITE);
  SetClientSize(300, 200);
  SplashImage = new TSplashImage(this, this, APicture);
  SplashImage->SetName("SplashImage");
  SplashImage->OnClick = [this](TComponent*) { ImageClick(); };
  // The window takes the size of its picture.
  SetClientSize(APicture.GetWidth(), APicture.GetHeight());
  if (ACenterY != 0 || ACenterX != 0) {
    // Division truncating toward zero, by the picture's own size.
    SetPosition(wxPoint(ACenterX - APicture.GetWidth() / 2, ACenterY - APicture.GetHeight() / 2));
  } else {
    CentreOnScreen();
  }
  SplashTimer = new TTimer(this);
  SplashTimer->SetName("SplashTimer");
  SplashTimer->OnTimer = [this](TComponent*) { TimerTick(); };
  SplashTimer->SetInterval(ADuration / 5);
  SplashTimer->SetEnabled(true);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
    if (Current() == this) Current() = nullptr;
    SplashTimer->SetEnabled(false);
    FClosed = true;
    Hide();
    DestroyWhenAlone();
  });
}

void TSplashScreen::DestroyWhenAlone() {
  if (!FClosed || IsBeingDeleted()) return;
  for (const wxWindow* child : GetChildren())
    if (child->IsTopLevel()) return;  // it goes first (RemoveChild comes back here)
  Destroy();
}

void TSplashScreen::RemoveChild(wxWindowBase* AChild) {
  TWinControl<wxFrame>::RemoveChild(AChild);
  // Called from the child's destructor (where the child no longer tells
  // whether it is a top-level window): the splash goes afterwards, from the
  // event loop, when no other window holds it.
  if (FClosed) CallAfter([this] { DestroyWhenAlone(); });
}

TSplashScreen::~TSplashScreen() {
  if (Current() == this) Current() = nullptr;
}

void TSplashScreen::TimerTick() {
  ++FTicks;
  if (FTicks >= 5) {
    SplashTimer->SetEnabled(false);
    Close(true);
  }
}

void TSplashScreen::ImageClick() {
  SplashTimer->SetEnabled(false);
  Close(true);
}

void ShowSplashScreenPicture(const wxImage& APicture, int32_t ADuration, int32_t ACenterY, int32_t ACenterX) {
  if (TSplashScreen* open = Current()) {
    open->Show();
    open->Raise();
    return;
  }
  if (!APicture.IsOk() || APicture.GetWidth() <= 0 || APicture.GetHeight() <= 0) return;
  auto* s = new TSplashScreen(APicture, ADuration, ACenterY, ACenterX);
  Current() = s;
  s->Show();
}

TSplashScreen* CurrentSplashScreen() { return Current(); }
