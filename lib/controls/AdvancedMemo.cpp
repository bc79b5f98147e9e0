#include "AdvancedMemo.h"

#include <algorithm>

#include "VxApplication.h"
#include "VxForms.h"
#include "VxServices.h"

TAdvancedMemo::TAdvancedMemo(TComponent* AOwner, wxWindow* AParent, bool AWordWrap)
    : TWinControl<wxTextCtrl>(AOwner, AParent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | (AWordWrap ? 0 : (wxTE_DONTWRAP | wxHSCROLL))) {
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) { FireEvent(OnChange, this); });
  Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) {
    const int delta = e.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL ? e.GetWheelRotation() : 0;
    if (e.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || !DoMouseWheel(ShiftStateOf(e), delta)) e.Skip();
  });
  Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) {
    DoCaretChangeNotification();
    if (DoFirstVisibleLineChangeNotificationOnKeyUp) DoFirstVisibleLineChangeNotification();
    e.Skip();
  });
  // The toolkit moves the caret after the press is delivered: report once
  // it has done so.
  auto press = [this](wxMouseEvent& e) {
    CallAfter([this] {
      GuardedCall([this] {
        if (DoFirstVisibleLineChangeNotificationOnMouseDown) DoFirstVisibleLineChangeNotification();
        DoCaretChangeNotification();
      });
    });
    e.Skip();
  };
  Bind(wxEVT_LEFT_DOWN, press);
  Bind(wxEVT_RIGHT_DOWN, press);
  Bind(wxEVT_MIDDLE_DOWN, press);
  Bind(wxEVT_TEXT_COPY, [this](wxClipboardTextEvent& e) { ClipboardEvent(e, false); });
  Bind(wxEVT_TEXT_CUT, [this](wxClipboardTextEvent& e) { ClipboardEvent(e, true); });
}

std::string TAdvancedMemo::ReplaceZeroCharacters(const std::string& AText, size_t& ACount) {
  ACount = static_cast<size_t>(std::count(AText.begin(), AText.end(), '\0'));
  if (ACount == 0) return AText;
  std::string r;
  r.reserve(AText.size() + 2 * ACount);
  for (const char c : AText) {
    if (c == '\0')
      r += "\xEF\xBF\xBD";
    else
      r += c;
  }
  return r;
}

size_t TAdvancedMemo::SetText(const std::string& AText) {
  size_t replaced = 0;
  const bool hasZero = AText.find('\0') != std::string::npos;
  const wxString w = hasZero ? StrToWx(ReplaceZeroCharacters(AText, replaced)) : StrToWx(AText);
  if (w != GetValue()) SetValue(w);  // sends the text event
  return replaced;
}

TStrArray TAdvancedMemo::Lines() const {
  TStrArray r;
  const std::string t = Text();
  if (t.empty()) return r;
  std::string cur;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' || t[i] == '\n') {
      r.push_back(cur);
      cur.clear();
      if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
    } else {
      cur += t[i];
    }
  }
  if (!cur.empty()) r.push_back(cur);
  return r;
}

void TAdvancedMemo::SetLines(const TStrArray& ALines) {
  std::string t;
  for (size_t i = 0; i < ALines.size(); ++i) t += (i ? "\n" : "") + ALines[i];
  SetText(t);
}

void TAdvancedMemo::SetSelStart(int APos) {
  if (APos < 0) APos = 0;
  if (APos > GetLastPosition()) APos = static_cast<int>(GetLastPosition());
  SetInsertionPoint(APos);
}

void TAdvancedMemo::SetWordWrap(bool AWrap) {
  long style = GetWindowStyleFlag() & ~(wxTE_DONTWRAP | wxHSCROLL);
  if (!AWrap) style |= wxTE_DONTWRAP | wxHSCROLL;
  SetWindowStyleFlag(style);
}

void TAdvancedMemo::SetFontSize(int APoints) {
  if (APoints <= 0) return;
  wxFont f = GetFont();
  f.SetPointSize(APoints);
  SetFont(f);
  FFontSize = APoints;
}

bool TAdvancedMemo::DoMouseWheel(TShiftState AShift, int AWheelDelta) {
  if (!AllowFontSizeChangeWithMouseWheel || !(AShift & ssCtrl)) return false;
  int size = FFontSize;
  if (size == 0) size = FontPointSize(GetFont());  // still the default font
  const int newSize = AWheelDelta > 0 ? size + 1 : size - 1;
  if (newSize > 0) {
    SetFontSize(newSize);
    FireEvent(OnZoom, this, newSize);
  }
  return true;
}

void TAdvancedMemo::CaretLineAndPos(const wxString& AText, long ASelStart, int& ALine, int& APos) {
  ALine = 0;
  APos = 0;
  if (ASelStart <= 0) return;
  const size_t n = std::min(static_cast<size_t>(ASelStart), AText.length());
  int lf = 0, cr = 0;
  size_t afterBreak = 0;
  size_t i = 0;
  for (auto it = AText.begin(); i < n; ++it, ++i) {
    const wxUniChar c = *it;
    if (c == '\n') {
      ++lf;
      afterBreak = i + 1;
    } else if (c == '\r') {
      ++cr;
      afterBreak = i + 1;
    }
  }
  ALine = std::max(lf, cr);
  APos = static_cast<int>(n - afterBreak);
}

void TAdvancedMemo::DoCaretChangeNotification() {
  if (!OnCaretChange) return;
  int line = 0, pos = 0;
  CaretLineAndPos(GetValue(), GetInsertionPoint(), line, pos);
  OnCaretChange(this, line, pos);
}

int TAdvancedMemo::GetFirstVisibleLine() const {
  wxTextCoord col = 0, row = 0;
  const wxTextCtrlHitTestResult r = HitTest(wxPoint(2, 2), &col, &row);
  if (r == wxTE_HT_UNKNOWN || row < 0) return 0;
  return static_cast<int>(row);
}

void TAdvancedMemo::DoFirstVisibleLineChangeNotification() {
  if (!OnFirstVisibleLineChange) return;
  const int line = GetFirstVisibleLine();
  if (line == FLastFirstVisibleLine) return;
  FLastFirstVisibleLine = line;
  OnFirstVisibleLineChange(this, line);
}

void TAdvancedMemo::ClipboardEvent(wxClipboardTextEvent& AEvent, bool ACut) {
  if (!OnCopyToClipboard) {
    AEvent.Skip();
    return;
  }
  std::string text;
  bool canCopy = true;
  OnCopyToClipboard(this, text, canCopy);
  if (!canCopy) return;  // not skipped: the toolkit neither copies nor cuts
  if (text.empty()) {
    AEvent.Skip();  // the ordinary cut or copy
    return;
  }
  // The hook's text goes to the clipboard; the native copy must not run
  // afterwards and replace it, so a cut removes the selection here.
  ClipboardSetText(text);
  if (ACut && IsEditable()) {
    long from = 0, to = 0;
    GetSelection(&from, &to);
    if (from != to) wxTextCtrl::Remove(from, to);
  }
}

TNotifyEvent* TAdvancedMemo::FindNotifyEvent(const std::string& AName) {
  return AName == "OnChange" ? &OnChange : nullptr;
}

bool TAdvancedMemo::SetProperty(const std::string& AName, const std::string& AValue) {
  bool b = false;
  if (AName == "AllowFontSizeChangeWithMouseWheel" && ParseFormBool(AValue, b))
    return AllowFontSizeChangeWithMouseWheel = b, true;
  if (AName == "WordWrap" && ParseFormBool(AValue, b)) return SetWordWrap(b), true;
  int i = 0;
  if (AName == "Font.Size" && ParseFormInt(AValue, i) && i > 0) return SetFontSize(i), true;
  if (AName == "ReadOnly" && ParseFormBool(AValue, b)) return SetEditable(!b), true;
  if (AName == "Lines") return SetLines(SplitFormLines(AValue)), true;
  return false;
}
