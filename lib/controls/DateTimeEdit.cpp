#include "DateTimeEdit.h"

#include <wx/clipbrd.h>

#include "VxApplication.h"
#include "VxServices.h"

TDateTimeEdit::TDateTimeEdit(TComponent* AOwner, wxWindow* AParent, const std::string& ALocaleName)
    : TWinControl<wxTextCtrl>(AOwner, AParent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                              wxTE_PROCESS_ENTER),
      FLocaleName(ALocaleName) {
  FMask.SetEditMask("!99.99.9999 99:99:99;1;_");  // replaced by the locale's at once
  Bind(wxEVT_CHAR, [this](wxKeyEvent& e) { OnChar(e); });
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    // Text that reaches the control another way (input methods, drops) is
    // put back into the mask's places.
    if (FQuiet > 0) return;
    const long caret = GetInsertionPoint();
    FMask.SetText(Text());
    ShowMaskText(static_cast<int>(caret));
    Change();
  });
  Bind(wxEVT_TEXT_PASTE, [this](wxClipboardTextEvent&) {
    long from = 0, to = 0;
    GetSelection(&from, &to);
    const int caret = FMask.Paste(static_cast<int>(from), static_cast<int>(to - from), ClipboardGetText());
    ShowMaskText(caret);
    Change();
  });
  Bind(wxEVT_TEXT_CUT, [this](wxClipboardTextEvent&) {
    long from = 0, to = 0;
    GetSelection(&from, &to);
    if (to > from) ClipboardSetText(WxToStr(GetRange(from, to)));
    FMask.Delete(static_cast<int>(from), static_cast<int>(to - from));
    ShowMaskText(static_cast<int>(from));
    Change();
  });
  Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { EditingDone(); });
  Bind(wxEVT_KILL_FOCUS, &TDateTimeEdit::OnKillFocus, this);
  SetFormat(defDefault);
  SetDateTime(DateTimeNow());
}

TDateTimeEdit::~TDateTimeEdit() {
  // Losing the focus while the window goes away is no end of editing.
  Unbind(wxEVT_KILL_FOCUS, &TDateTimeEdit::OnKillFocus, this);
}

void TDateTimeEdit::OnKillFocus(wxFocusEvent& AEvent) {
  EditingDone();
  AEvent.Skip();
}

TNotifyEvent* TDateTimeEdit::FindNotifyEvent(const std::string& AName) {
  if (AName == "OnChange") return &OnChange;
  if (AName == "OnEditingDone") return &OnEditingDone;
  return nullptr;
}

void TDateTimeEdit::SetFormat(TDateTimeEditFormat AValue) {
  FFormat = AValue;
  std::string d, t;
  LocaleDateTimeFormats(FLocaleName, d, t);
  FPattern = BuildDateTimePattern(StrftimeToDateTimePattern(d), StrftimeToDateTimePattern(t));
  FMask.SetEditMask(DateTimePatternToMask(FPattern));
  const std::string shown = FormatDateTimeByPattern(FDateTime, FPattern);
  FMask.SetText(shown);
  ShowMaskText(0);
  SetToolTip(StrToWx(FPattern));
}

void TDateTimeEdit::ShowMaskText(int ACaret) {
  ++FQuiet;
  const wxString w = StrToWx(FMask.Text());
  if (w != GetValue()) ChangeValue(w);
  if (ACaret >= 0) SetInsertionPoint(std::min<long>(ACaret, GetLastPosition()));
  --FQuiet;
}

void TDateTimeEdit::SetDateTime(TDateTime AValue) {
  if (AValue == FDateTime) return;
  FDateTime = AValue;
  FMask.SetText(FormatDateTimeByPattern(AValue, FPattern));
  ShowMaskText(-1);
  Change();  // the shown text is parsed back: whole seconds
}

std::string TDateTimeEdit::DateTimeAsYYYYMMDDHHIISSStringWithoutSeparator() const {
  return DateTimeToCompactStr(FDateTime);
}

void TDateTimeEdit::SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator(const std::string& AValue) {
  SetDateTime(CompactStrToDateTime(AValue, FDateTime));
}

bool TDateTimeEdit::ParseText() {
  const TDateTime old = FDateTime;
  if (FFormat == defDefault) {
    FDateTime = StrToDateTimeByPattern(Text(), FPattern, FDateTime);
    // The value in the locale's own date-and-time form (it was the
    // pattern's form again, which the edit shows already).
    SetToolTip(StrToWx(FPattern + " " + DateTimeToLocaleStr(FDateTime, FLocaleName)));
  }
  return FDateTime != old;
}

void TDateTimeEdit::Change() {
  ParseText();
  FireEvent(OnChange, this);
}

void TDateTimeEdit::EditingDone() {
  if (ParseText() && OnDateTimeChange) OnDateTimeChange(this, FDateTime);
  // Editing is over: the edit shows the value it holds. A text that gave no
  // valid date (31.02.2024) or was left half-typed keeps the value before,
  // and it stayed on show although a save writes the value, 29.02.2024.
  // Shown anew without a change event: the value is the same.
  const std::string held = FormatDateTimeByPattern(FDateTime, FPattern);
  if (FFormat == defDefault && held != Text()) {
    FMask.SetText(held);
    ShowMaskText(-1);
  }
  if (IsEditable()) FireEvent(OnEditingDone, this);
}

bool TDateTimeEdit::TypeChar(char32_t ACodePoint) {
  long from = 0, to = 0;
  GetSelection(&from, &to);
  const int caret = FMask.TypeChar(static_cast<int>(from), static_cast<int>(to - from), ACodePoint);
  if (caret < 0) return false;
  ShowMaskText(caret);
  Change();
  return true;
}

void TDateTimeEdit::OnChar(wxKeyEvent& AEvent) {
  const int code = AEvent.GetKeyCode();
  if (!IsEditable()) {
    AEvent.Skip();
    return;
  }
  long from = 0, to = 0;
  GetSelection(&from, &to);
  if (code == WXK_BACK || code == WXK_DELETE || code == WXK_NUMPAD_DELETE) {
    const int caret = code == WXK_BACK ? FMask.Backspace(static_cast<int>(from), static_cast<int>(to - from))
                                       : FMask.Delete(static_cast<int>(from), static_cast<int>(to - from));
    if (caret >= 0) {
      ShowMaskText(caret);
      Change();
    }
    return;
  }
  // Navigation, Tab, Enter and shortcuts (Ctrl+C, Ctrl+V, ...) keep their usual meaning.
  if (AEvent.ControlDown() || AEvent.AltDown() || code == WXK_TAB || code == WXK_RETURN ||
      code == WXK_NUMPAD_ENTER || code == WXK_ESCAPE || (code >= WXK_START && code < WXK_SPECIAL1) ||
      (code > 0 && code < 32)) {
    AEvent.Skip();
    return;
  }
  wxChar uc = AEvent.GetUnicodeKey();
  char32_t cp = uc != WXK_NONE ? static_cast<char32_t>(uc) : static_cast<char32_t>(code);
  if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9) cp = U'0' + static_cast<char32_t>(code - WXK_NUMPAD0);
  TypeChar(cp);  // anything the mask refuses is dropped
}
