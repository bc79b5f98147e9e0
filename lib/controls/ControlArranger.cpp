#include "ControlArranger.h"

#include <algorithm>

#include <wx/anybutton.h>
#include <wx/checkbox.h>
#include <wx/control.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "TextFitting.h"
#include "VxWxString.h"

// ---- access to the toolkit's windows -------------------------------------------------

namespace {

class TWxAccess : public TControlArrangerAccess {
 public:
  void GetBounds(TControl* C, int& L, int& T, int& W, int& H) override {
    const wxRect r = C->GetRect();
    L = r.x;
    T = r.y;
    W = r.width;
    H = r.height;
  }
  void SetBounds(TControl* C, int L, int T, int W, int H) override { ::SetBounds(C, L, T, W, H); }
  std::string Caption(TControl* C) override { return WxToStr(wxControl::RemoveMnemonics(C->GetLabel())); }
  TArrangerControlKind Kind(TControl* C) override {
    if (dynamic_cast<wxCheckBox*>(C)) return ackCheckBox;
    if (dynamic_cast<wxAnyButton*>(C)) return ackButton;
    return ackOther;
  }
  int ParentWidth(TControl* C) override {
    wxWindow* p = C->GetParent();
    if (!p) return 0;
    if (dynamic_cast<wxScrollHelper*>(p)) {
      int w = p->GetClientSize().x;
      // The room of the vertical bar is kept free whether it shows or not.
      if (!p->HasScrollbar(wxVERTICAL)) w -= wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, p);
      return std::max(w, 0);
    }
    return p->GetSize().x;
  }
  TAnchors Anchors(TControl* C) override {
    const TLayoutInfo* l = GetLayout(C);
    return l ? l->Anchors : DefaultAnchors;
  }
  void SetAnchors(TControl* C, TAnchors A) override {
    // A control without a layout record is not anchored: leave it so.
    if (GetLayout(C) || A != DefaultAnchors) ::SetAnchors(C, A);
  }
};

}  // namespace

TControlArrangerAccess& WxControlArrangerAccess() {
  static TWxAccess access;
  return access;
}

// ---- the arranger --------------------------------------------------------------------

// The spacings and button sizes are design pixels at 96 ppi, made screen
// pixels here once (unscaled, the buttons of a dialog at 144 ppi came out
// narrower than their captions' padding and the rows stood too close).
// Callers that set their own values give screen pixels.
TControlArranger::TControlArranger()
    : SpaceVertical(ScaleDesign(7)),
      SpaceHorizontal(ScaleDesign(7)),
      SpaceSection(ScaleDesign(18)),
      ButtonMinWidth(ScaleDesign(75)),
      ButtonPadding(ScaleDesign(13)),
      Access(&WxControlArrangerAccess()) {}
TControlArranger::~TControlArranger() = default;

void TControlArranger::SetCursor(int ALeft, int ATop) {
  CursorLeft = ALeft;
  CursorTop = ATop;
  LastWidth = 0;
  LastHeight = 0;
}

void TControlArranger::ResetCursor() { SetCursor(StartLeft, StartTop); }

void TControlArranger::ReturnToStartLeft() {
  CursorLeft = StartLeft;
  LastWidth = 0;
}

void TControlArranger::SetStartPosition(int ALeft, int ATop) {
  StartLeft = ALeft;
  StartTop = ATop;
  LastWidth = 0;
  LastHeight = 0;
}

void TControlArranger::PlaceAt(TControl* AControl, int ALeft, int ATop) {
  if (!AControl) return;
  int l, t, w, h;
  Access->GetBounds(AControl, l, t, w, h);
  Access->SetBounds(AControl, ALeft, ATop, w, h);
  // Read after the move: a control that sizes itself reports its own size.
  Access->GetBounds(AControl, l, t, w, h);
  LastHeight = h;
  LastWidth = w;
}

int TControlArranger::GetNextTop() const { return CursorTop + LastHeight + SpaceVertical; }

void TControlArranger::AddBelow(TControl* AControl) {
  if (!AControl) return;
  if (LastHeight > 0) CursorTop += LastHeight + SpaceVertical;
  PlaceAt(AControl, CursorLeft, CursorTop);
}

void TControlArranger::AddBelowMany(TControl* AControl1, TControl* AControl2, TControl* AControl3,
                                    TControl* AControl4, TControl* AControl5, TControl* AControl6,
                                    TControl* AControl7, TControl* AControl8, TControl* AControl9,
                                    TControl* AControl10, TControl* AControl11) {
  for (TControl* c : {AControl1, AControl2, AControl3, AControl4, AControl5, AControl6, AControl7, AControl8,
                      AControl9, AControl10, AControl11})
    if (c) AddBelow(c);
}

void TControlArranger::AddButtonBelow(TControl* AControl) {
  if (!AControl) return;
  FitButtonWidth(AControl);
  AddBelow(AControl);
}

void TControlArranger::PlaceRow(TControl* const* AControls, int ACount) {
  int tallest = 0;
  for (int i = 0; i < ACount; ++i) {
    if (!AControls[i]) continue;
    int l, t, w, h;
    Access->GetBounds(AControls[i], l, t, w, h);
    tallest = std::max(tallest, h);
  }
  int x = CursorLeft;
  int right = CursorLeft;
  for (int i = 0; i < ACount; ++i) {
    TControl* c = AControls[i];
    if (!c) continue;
    int l, t, w, h;
    Access->GetBounds(c, l, t, w, h);
    PlaceAt(c, x, CursorTop + (tallest - h) / 2);
    Access->GetBounds(c, l, t, w, h);
    right = l + w;
    x = l + w + SpaceHorizontal;
  }
  LastHeight = tallest;
  LastWidth = right - CursorLeft;
}

void TControlArranger::AddRowBelow(TControl* AControl1, TControl* AControl2, TControl* AControl3,
                                   TControl* AControl4, TControl* AControl5) {
  if (LastHeight > 0) CursorTop += LastHeight + SpaceVertical;
  TControl* row[] = {AControl1, AControl2, AControl3, AControl4, AControl5};
  PlaceRow(row, 5);
}

void TControlArranger::AddButtonRowBelow(TControl* AControl1, TControl* AControl2, TControl* AControl3,
                                         TControl* AControl4, TControl* AControl5) {
  for (TControl* c : {AControl1, AControl2, AControl3, AControl4, AControl5})
    if (c) FitButtonWidth(c);
  AddRowBelow(AControl1, AControl2, AControl3, AControl4, AControl5);
}

void TControlArranger::AddRight(TControl* AControl) {
  if (!AControl) return;
  if (LastWidth > 0) CursorLeft += LastWidth + SpaceHorizontal;
  PlaceAt(AControl, CursorLeft, CursorTop);
}

void TControlArranger::AddRowRight(TControl* AControl1, TControl* AControl2, TControl* AControl3,
                                   TControl* AControl4, TControl* AControl5) {
  if (LastWidth > 0) CursorLeft += LastWidth + SpaceHorizontal;
  TControl* row[] = {AControl1, AControl2, AControl3, AControl4, AControl5};
  PlaceRow(row, 5);
}

void TControlArranger::AddSectionSpace() { CursorTop += SpaceSection; }
void TControlArranger::AddHalfSectionSpace() { CursorTop += SpaceSection / 2; }
void TControlArranger::AddThirdSectionSpace() { CursorTop += SpaceSection / 3; }

void TControlArranger::FitButtonWidth(TControl* AControl) {
  if (!AControl) return;
  // A check box is only measured by the caption-width rule: it keeps its width.
  if (Access->Kind(AControl) == ackCheckBox) return;
  if (!MeasureBitmap) MeasureBitmap = std::make_unique<TFontTextMeasurer>();
  const int w = std::max(ButtonMinWidth, MeasureBitmap->TextWidth(Access->Caption(AControl)) + 2 * ButtonPadding);
  int l, t, cw, ch;
  Access->GetBounds(AControl, l, t, cw, ch);
  Access->SetBounds(AControl, l, t, w, ch);
}

int TControlArranger::FitButtonsInRow(TControl* AControl1, TControl* AControl2, TControl* AControl3,
                                      TControl* AControl4, TControl* AControl5) {
  int x = -1;
  for (TControl* c : {AControl1, AControl2, AControl3, AControl4, AControl5}) {
    if (!c) continue;
    FitButtonWidth(c);
    int l, t, w, h;
    Access->GetBounds(c, l, t, w, h);
    if (x == -1) {
      x = l;
    } else {
      Access->SetBounds(c, x, t, w, h);
      Access->GetBounds(c, l, t, w, h);
    }
    x += w + SpaceHorizontal;
  }
  return x;
}

void TControlArranger::StretchToParentWidth(TControl* AControl, bool AKeepMargin) {
  if (!AControl) return;
  const TAnchors saved = Access->Anchors(AControl);
  Access->SetAnchors(AControl, akTop | akLeft);
  int w = Access->ParentWidth(AControl);
  int l, t, cw, ch;
  Access->GetBounds(AControl, l, t, cw, ch);
  if (AKeepMargin) {
    l = CursorLeft;
    w -= 2 * CursorLeft;
  } else {
    l = 0;
  }
  Access->SetBounds(AControl, l, t, w, ch);
  Access->SetAnchors(AControl, saved);
}

// ---- path helpers ------------------------------------------------------------------------

void CutFirstPathPart(std::string& APath) {
  const size_t p = APath.find('/');
  if (p != std::string::npos) APath.erase(0, p + 1);
}

std::string MinimizeFileName(const std::string& AFileName, const TTextMeasurer& ACanvas, int AMaxWidth) {
  if (AFileName.find('/') == std::string::npos || ACanvas.TextWidth(AFileName) <= AMaxWidth) return AFileName;
  // "/" is the one path delimiter here: a backslash is an ordinary character
  // of a file name (report\\v2.txt is one name), so it never splits a path.
  // Taken as a delimiter too, a path part such as "a\\b\\" holds no "/" that
  // CutFirstPathPart could cut, and the loop below would never end (a hang).
  // With "/" alone each round cuts at least one folder off a path that ends
  // with "/", and the loop ends.
  auto isDelim = [](char c) { return c == '/'; };
  // The host and share part of a name beginning with two delimiters.
  std::string drive;
  if (AFileName.size() >= 2 && isDelim(AFileName[0]) && isDelim(AFileName[1])) {
    int seen = 0;
    size_t i = 2;
    for (; i < AFileName.size(); ++i)
      if (isDelim(AFileName[i]) && ++seen == 2) break;
    drive = AFileName.substr(0, i);
  }
  const size_t last = AFileName.rfind('/');
  const std::string name = AFileName.substr(last + 1);
  std::string path = AFileName.substr(0, last + 1);
  if (!drive.empty()) path.erase(0, std::min(drive.size(), path.size()));
  while (!path.empty() && isDelim(path[0])) {
    drive += path[0];
    path.erase(0, 1);
  }
  if (path.empty()) return name;
  std::string candidate;
  int w = 0;
  do {
    CutFirstPathPart(path);
    candidate = drive + "..." + "/" + path + name;
    w = ACanvas.TextWidth(candidate);
  } while (!path.empty() && w > AMaxWidth);
  return w <= AMaxWidth ? candidate : name;
}

std::string MinimizeFileName(const std::string& AFileName, wxDC& ACanvas, int AMaxWidth) {
  return MinimizeFileName(AFileName, TDCTextMeasurer(ACanvas), AMaxWidth);
}

void OpenFolderInFileManager(const std::string& APath) {
  // Prepared as on the other platforms; this one opens nothing.
  std::string p = APath;
  size_t b = 0, e = p.size();
  while (b < e && static_cast<unsigned char>(p[b]) < 33) ++b;
  while (e > b && static_cast<unsigned char>(p[e - 1]) < 33) --e;
  p = p.substr(b, e - b);
  if (!p.empty() && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  (void)p;
}
