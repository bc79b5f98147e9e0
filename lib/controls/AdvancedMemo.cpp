#include "AdvancedMemo.h"

#include <algorithm>

#include <wx/toplevel.h>

#include "VxApplication.h"
#include "VxForms.h"
#include "VxLayout.h"
#include "VxMenus.h"
#include "VxServices.h"

TAdvancedMemo::TAdvancedMemo(TComponent* AOwner, wxWindow* AParent, bool AWordWrap)
    : TWinControl<wxTextCtrl>(AOwner, AParent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | (AWordWrap ? 0 : (wxTE_DONTWRAP | wxHSCROLL))) {
  FDefaultPointSize = FontPointSize(GetFont());
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) { FireEvent(OnChange, this); });
  Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) {
    const int delta = e.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL ? e.GetWheelRotation() : 0;
    if (e.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || !DoMouseWheel(ShiftStateOf(e), delta)) e.Skip();
  });
  BindCaretAndLineReports(this);
  Bind(wxEVT_TEXT_COPY, [this](wxClipboardTextEvent& e) { ClipboardEvent(e, false); });
  Bind(wxEVT_TEXT_CUT, [this](wxClipboardTextEvent& e) { ClipboardEvent(e, true); });
  // A paste that makes the text large goes to the line view as a whole,
  // instead of making the toolkit lay out every line of it.
  Bind(wxEVT_TEXT_PASTE, [this](wxClipboardTextEvent& e) {
    e.Skip();
    if (!IsEditable()) return;
    const std::string clip = ClipboardGetText();
    if (clip.size() < 4096 && std::count(clip.begin(), clip.end(), '\n') < 64) return;
    long from = 0, to = 0;
    GetSelection(&from, &to);
    const wxString value = GetValue();
    std::string text = WxToStr(value.Left(static_cast<size_t>(from)));
    const size_t caret = text.size() + clip.size();
    text += clip;
    text += WxToStr(value.Mid(static_cast<size_t>(to)));
    if (!IsLarge(text)) return;
    e.Skip(false);
    SetText(text);
    if (FLarge && FLargeView) {
      FLargeView->SetSelection(caret, caret);
      FLargeView->ScrollToCaret();
    }
  });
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

TAdvancedMemo::~TAdvancedMemo() {
  // The line view is a sibling owned by the memo: it goes with it.
  TLineView* view = FLargeView;
  FLargeView = nullptr;
  delete view;
}

std::string TAdvancedMemo::Text() const { return FLarge && FLargeView ? FLargeView->Text() : WxToStr(GetValue()); }

bool TAdvancedMemo::IsLarge(const std::string& AText) const {
  if (FTableRows || AText.size() > LargeTextBytes) return true;
  // A long line goes to the line view as well: the toolkit lays out a line
  // as a whole, in a time that grows faster than its length (one word of
  // 490,000 characters held the window for more than five minutes, and
  // again on every return to its tab), while the line view lays out only
  // the piece of it on screen.
  size_t breaks = 0, lineStart = 0;
  for (size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] == '\n' || (AText[i] == '\r' && (i + 1 == AText.size() || AText[i + 1] != '\n'))) {
      if (++breaks >= LargeTextLines) return true;
      lineStart = i + 1;
    } else if (AText[i] != '\r' && i - lineStart >= LargeLineBytes) {
      return true;
    }
  }
  return false;
}

size_t TAdvancedMemo::SetText(const std::string& AText) {
  size_t replaced = 0;
  const bool hasZero = AText.find('\0') != std::string::npos;
  std::string clean = hasZero ? ReplaceZeroCharacters(AText, replaced) : std::string();
  const std::string& text = hasZero ? clean : AText;
  if (IsLarge(text)) {
    if (FLarge && FLargeView && FLargeView->Text() == text) return replaced;
    LargeTextView()->SetText(hasZero ? std::string_view(clean) : std::string_view(AText));
    if (!FLarge) {
      ChangeValue(wxString());  // the toolkit's view keeps nothing of the old text
      ShowLargeView(true);
    }
    FireEvent(OnChange, this);
    return replaced;
  }
  if (FLarge) {
    FLargeView->SetText(std::string());
    ShowLargeView(false);
    SetValue(StrToWx(text));  // sends the text event, also for an empty text
    return replaced;
  }
  const wxString w = StrToWx(text);
  if (w != GetValue()) SetValue(w);  // sends the text event
  return replaced;
}

TLineView* TAdvancedMemo::LargeTextView() {
  if (FLargeView) return FLargeView;
  auto* v = new TLineView(this, GetParent());
  FLargeView = v;
  v->Hide();
  v->FollowTopLevelDirection = true;
  v->ReadOnly = !IsEditable();
  v->SetTableRows(FTableRows);
  v->SetLinesAtReadingSide(FLinesAtReadingSide);
  v->SetFont(GetFont());
  if (UseBgCol()) v->SetBackgroundColour(GetBackgroundColour());
  if (UseForegroundColour()) v->SetForegroundColour(GetForegroundColour());
  v->OnCopy = [this](std::string& AText, bool& ACanCopy) {
    if (OnCopyToClipboard) OnCopyToClipboard(this, AText, ACanCopy);
  };
  v->OnWheel = [this](TShiftState AShift, int ADelta) { return DoMouseWheel(AShift, ADelta); };
  // An edit in the view is a change of the memo's text, as typing in the memo is.
  v->OnChange = [this] { FireEvent(OnChange, this); };
  // The view reports the caret and the first visible line as the memo does:
  // after a key release and a mouse press, not when it is scrolled or its
  // caret is set by the program.
  BindCaretAndLineReports(v);
  // The memo's popup menu serves the view as well.
  v->Bind(wxEVT_CONTEXT_MENU, [this, v](wxContextMenuEvent& e) {
    if (TMenuItem* menu = GetPopupMenu(this))
      PopupMenuAt(v, menu);
    else
      e.Skip();
  });
  v->Bind(wxEVT_DESTROY, [this, v](wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == v && FLargeView == v) {
      FLargeView = nullptr;
      FLarge = false;
    }
    e.Skip();
  });
  return v;
}

void TAdvancedMemo::SetTableRows(bool AValue) {
  if (AValue == FTableRows) return;
  FTableRows = AValue;
  LargeTextView()->SetTableRows(AValue);
  const std::string text = Text();
  if (AValue && !FLarge) {
    LargeTextView()->SetText(text);
    ChangeValue(wxString());
    ShowLargeView(true);
  } else if (!AValue && FLarge && !IsLarge(text)) {
    FLargeView->SetText(std::string());
    ShowLargeView(false);
    ChangeValue(StrToWx(text));
  }
}

void TAdvancedMemo::SetLinesAtReadingSide() {
  FLinesAtReadingSide = true;
  ::SetLinesAtReadingSide(this);
  if (FLargeView) FLargeView->SetLinesAtReadingSide(true);
}

void TAdvancedMemo::SetEditable(bool AEditable) {
  wxTextCtrl::SetEditable(AEditable);
  if (FLargeView) FLargeView->ReadOnly = !AEditable;
}

void TAdvancedMemo::ShowLargeView(bool ALarge) {
  TLineView* v = LargeTextView();
  const bool hadFocus = ALarge ? HasFocus() : v->HasFocus();
  FLarge = ALarge;
  if (ALarge) {
    // The view takes the memo's place in the parent's layout.
    if (const TLayoutInfo* mine = GetLayout(this)) {
      TLayoutInfo& its = ::Layout(v);
      const int index = its.CreationIndex;
      its = *mine;
      its.CreationIndex = index;
    }
    v->SetSize(GetRect());
    v->MoveAfterInTabOrder(this);
    const wxWindow* top = wxGetTopLevelParent(this);
    v->SetRightToLeft(GetLayoutDirection() == wxLayout_RightToLeft ||
                      (top && top->GetLayoutDirection() == wxLayout_RightToLeft));
    wxTextCtrl::Show(false);
    v->Show(FWantShown);
  } else {
    v->Show(false);
    wxTextCtrl::Show(FWantShown);
  }
  if (GetParent()) Realign(GetParent());
  if (hadFocus) SetFocus();
}

bool TAdvancedMemo::Show(bool AShow) {
  // A memo that goes while it has the focus hands it to the next control,
  // as every other control does: the toolkit left the focus nowhere, and no
  // key reached the window any more.
  if (!AShow) {
    MoveFocusFromGoing(this);
    if (FLargeView) MoveFocusFromGoing(FLargeView);
  }
  FWantShown = AShow;
  if (FLarge && FLargeView) {
    FLargeView->Show(AShow);
    return wxTextCtrl::Show(false);
  }
  return wxTextCtrl::Show(AShow);
}

bool TAdvancedMemo::Enable(bool AEnable) {
  if (!AEnable) MoveFocusFromGoing(this);
  if (FLargeView) FLargeView->Enable(AEnable);
  return wxTextCtrl::Enable(AEnable);
}

void TAdvancedMemo::SetFocus() {
  if (FLarge && FLargeView)
    FLargeView->SetFocus();
  else
    wxTextCtrl::SetFocus();
}

namespace {

// The toolkit's text view, asked to bring a place of its text to the top
// line once it has laid the text out again. Types are opaque pointers.
using P = void*;
struct TTextViewFns {
  P (*GetBuffer)(P) = nullptr;                          // gtk_text_view_get_buffer
  void (*IterAtOffset)(P, P, int) = nullptr;            // gtk_text_buffer_get_iter_at_offset
  P (*GetMark)(P, const char*) = nullptr;               // gtk_text_buffer_get_mark
  P (*CreateMark)(P, const char*, P, int) = nullptr;    // gtk_text_buffer_create_mark
  void (*MoveMark)(P, P, P) = nullptr;                  // gtk_text_buffer_move_mark
  void (*ScrollToMark)(P, P, double, int, double, double) = nullptr;  // gtk_text_view_scroll_to_mark
  bool Ok = false;
};

const TTextViewFns& TextViewFns() {
  static const TTextViewFns f = [] {
    TTextViewFns t;
    t.GetBuffer = ToolkitFunction<decltype(t.GetBuffer)>("gtk_text_view_get_buffer");
    t.IterAtOffset = ToolkitFunction<decltype(t.IterAtOffset)>("gtk_text_buffer_get_iter_at_offset");
    t.GetMark = ToolkitFunction<decltype(t.GetMark)>("gtk_text_buffer_get_mark");
    t.CreateMark = ToolkitFunction<decltype(t.CreateMark)>("gtk_text_buffer_create_mark");
    t.MoveMark = ToolkitFunction<decltype(t.MoveMark)>("gtk_text_buffer_move_mark");
    t.ScrollToMark = ToolkitFunction<decltype(t.ScrollToMark)>("gtk_text_view_scroll_to_mark");
    t.Ok = t.GetBuffer && t.IterAtOffset && t.GetMark && t.CreateMark && t.MoveMark && t.ScrollToMark;
    return t;
  }();
  return f;
}

// Puts the text at character AOffset on the top line of AView (a text view
// widget) once the view has laid its text out.
void ScrollOffsetToTop(P AView, long AOffset) {
  const TTextViewFns& f = TextViewFns();
  if (!f.Ok || !AView) return;
  P buffer = f.GetBuffer(AView);
  if (!buffer) return;
  alignas(16) unsigned char iter[256] = {};  // a text iterator (80 bytes on this toolkit)
  f.IterAtOffset(buffer, iter, static_cast<int>(AOffset));
  static const char* const kMark = "vx-zoom-top";
  P mark = f.GetMark(buffer, kMark);
  if (mark)
    f.MoveMark(buffer, mark, iter);
  else
    mark = f.CreateMark(buffer, kMark, iter, 1);
  f.ScrollToMark(AView, mark, 0.0, 1, 0.0, 0.0);
}

}  // namespace

bool TAdvancedMemo::SetFont(const wxFont& AFont) {
  // The toolkit's multi-line text box takes a new font by setting its whole
  // text again (it empties itself and appends the old text, so that text
  // it gave a font of its own takes the new one): the selection was lost,
  // the caret and the view went to the end and a change of the text was
  // reported, on every zoom by Ctrl + wheel. This memo gives no part of its
  // text a font of its own, so only the view's font changes here: the text,
  // the selection and the caret stay, and the line at the top is brought
  // back there once the text is laid out in the new size.
  long top = -1;
  if (!FLarge && IsShown() && HitTest(wxPoint(2, 2), &top) == wxTE_HT_UNKNOWN) top = -1;
  const bool r = wxControl::SetFont(AFont);
  if (FLargeView) FLargeView->SetFont(AFont);
  if (r && top >= 0) ScrollOffsetToTop(GetConnectWidget(), top);
  return r;
}

bool TAdvancedMemo::SetBackgroundColour(const wxColour& AColour) {
  const bool r = wxTextCtrl::SetBackgroundColour(AColour);
  if (FLargeView) FLargeView->SetBackgroundColour(AColour);
  return r;
}

bool TAdvancedMemo::SetForegroundColour(const wxColour& AColour) {
  const bool r = wxTextCtrl::SetForegroundColour(AColour);
  if (FLargeView) FLargeView->SetForegroundColour(AColour);
  return r;
}

int TAdvancedMemo::SelStart() const {
  if (FLarge && FLargeView)
    return static_cast<int>(std::min<size_t>(FLargeView->Lines().CharIndexOf(FLargeView->Caret()), INT32_MAX));
  return static_cast<int>(GetInsertionPoint());
}

void TAdvancedMemo::ScrollToStart() {
  if (FLarge && FLargeView) {
    FLargeView->SetSelection(0, 0);
    FLargeView->SetTopRow(0);
    return;
  }
  SetInsertionPoint(0);
  ShowPosition(0);
}

void TAdvancedMemo::ScrollToEnd() {
  // The caret stays where it is, as with the toolkit's memo.
  if (FLarge && FLargeView) return FLargeView->SetTopRow(FLargeView->Lines().RowCount());
  ShowPosition(GetLastPosition());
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
  if (FLarge && FLargeView) {
    const size_t at = FLargeView->Lines().OffsetOfCharIndex(static_cast<size_t>(APos));
    FLargeView->SetSelection(at, at);
    FLargeView->ScrollToCaret();
    return;
  }
  if (APos > GetLastPosition()) APos = static_cast<int>(GetLastPosition());
  SetInsertionPoint(APos);
}

void TAdvancedMemo::SetWordWrap(bool AWrap) {
  long style = GetWindowStyleFlag() & ~(wxTE_DONTWRAP | wxHSCROLL);
  if (!AWrap) style |= wxTE_DONTWRAP | wxHSCROLL;
  SetWindowStyleFlag(style);
}

void TAdvancedMemo::SetFontSize(int APoints) {
  if (APoints < 0) return;
  wxFont f = GetFont();
  f.SetPointSize(APoints > 0 ? APoints : FDefaultPointSize);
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

void TAdvancedMemo::CaretOfLargeView(int& ALine, int& APos) const {
  // Every row of the view is a whole line.
  const TLineText& t = FLargeView->Lines();
  const size_t caret = FLargeView->Caret();
  const size_t line = t.RowOf(caret);
  ALine = static_cast<int>(std::min<size_t>(line, INT32_MAX));
  size_t chars = 0;
  for (size_t i = t.RowStart(line); i < caret; ++i)
    if ((static_cast<unsigned char>(t.At(i)) & 0xC0) != 0x80) ++chars;
  APos = static_cast<int>(std::min<size_t>(chars, INT32_MAX));
}

void TAdvancedMemo::BindCaretAndLineReports(wxWindow* AWindow) {
  AWindow->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) {
    DoCaretChangeNotification();
    if (DoFirstVisibleLineChangeNotificationOnKeyUp) DoFirstVisibleLineChangeNotification();
    FireEvent(OnKeyUp, this, e.GetKeyCode(), ShiftStateOf(e));
    e.Skip();
  });
  // The caret moves after the press is delivered: report once it has moved.
  auto press = [this](wxMouseEvent& e) {
    CallAfter([this] {
      GuardedCall([this] {
        if (DoFirstVisibleLineChangeNotificationOnMouseDown) DoFirstVisibleLineChangeNotification();
        DoCaretChangeNotification();
      });
    });
    e.Skip();
  };
  AWindow->Bind(wxEVT_LEFT_DOWN, press);
  AWindow->Bind(wxEVT_RIGHT_DOWN, press);
  AWindow->Bind(wxEVT_MIDDLE_DOWN, press);
}

void TAdvancedMemo::DoCaretChangeNotification() {
  if (!OnCaretChange) return;
  int line = 0, pos = 0;
  if (FLarge && FLargeView) {
    CaretOfLargeView(line, pos);
    OnCaretChange(this, line, pos);
    return;
  }
  CaretLineAndPos(GetValue(), GetInsertionPoint(), line, pos);
  OnCaretChange(this, line, pos);
}

int TAdvancedMemo::GetFirstVisibleLine() const {
  if (FLarge && FLargeView) return static_cast<int>(std::min<size_t>(FLargeView->TopRow(), INT32_MAX));
  wxTextCoord col = 0, row = 0;
  const wxTextCtrlHitTestResult r = HitTest(wxPoint(2, 2), &col, &row);
  if (r == wxTE_HT_UNKNOWN || row < 0) return 0;
  return static_cast<int>(row);
}

void TAdvancedMemo::SetFirstVisibleLine(int ALine) {
  if (ALine < 0) ALine = 0;
  if (FLarge && FLargeView) return FLargeView->SetTopRow(static_cast<size_t>(ALine));
  const long at = XYToPosition(0, ALine);
  ScrollOffsetToTop(GetConnectWidget(), at >= 0 ? at : GetLastPosition());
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
