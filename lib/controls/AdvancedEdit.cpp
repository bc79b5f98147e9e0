#include "AdvancedEdit.h"

TAdvancedEdit::TAdvancedEdit(TComponent* AOwner, wxWindow* AParent) : TEdit(AOwner, AParent) {
  // The text and the selection as the key went down: the toolkit reports a
  // typed character only after it removed the selection the character is
  // to replace.
  Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
    FKeyDownText = GetValue();
    GetSelection(&FKeyDownFrom, &FKeyDownTo);
    e.Skip();
  });
  Bind(wxEVT_CHAR, [this](wxKeyEvent& e) {
    const int code = e.GetKeyCode();
    // Ctrl (Ctrl+V, Ctrl+A ...) or Alt alone make a shortcut, no character.
    // Shift and AltGr type characters and go through the filter; an AltGr
    // reported as Ctrl+Alt does too.
    const bool ctrl = e.RawControlDown(), alt = e.AltDown();
    if ((ctrl && !alt) || (alt && !ctrl) || e.MetaDown()) {
      e.Skip();
      return;
    }
    // Backspace, Return and Escape are characters too (8, 13, 27).
    if (code == WXK_BACK || code == WXK_RETURN || code == WXK_NUMPAD_ENTER || code == WXK_ESCAPE) {
      const char32_t typed = code == WXK_BACK ? 8 : code == WXK_ESCAPE ? 27 : 13;
      char32_t key = KeyPress(typed);
      if (OnKeyPress) OnKeyPress(this, key);
      if (typed == 8) {
        // Backspace deletes as the character it leaves says.
        if (key == typed)
          e.Skip();
        else if (key != 0)
          TypeKey(key);
        return;
      }
      // Return and Escape type nothing in a one-line edit; a character put in
      // their place is typed. Their own action (a dialog's default or cancel
      // button) belongs to the key and stays.
      if (key != typed && key != 0) TypeKey(key);
      e.Skip();
      return;
    }
    // Other navigation and editing keys (arrows, Home, delete, tab) type no
    // character.
    if (code == WXK_DELETE || code == WXK_TAB || (code >= WXK_START && code < WXK_SPECIAL1) ||
        (code < 32 && code != 0)) {
      e.Skip();
      return;
    }
    const char32_t typed = static_cast<char32_t>(e.GetUnicodeKey() != WXK_NONE ? e.GetUnicodeKey() : code);
    char32_t key = KeyPress(typed);
    if (OnKeyPress) OnKeyPress(this, key);
    if (key == typed) {
      e.Skip();  // the toolkit types the key itself
      return;
    }
    if (TakeBackRemovedSelection(key == 0)) {
      // The selection is gone (0 put it back): backspace and delete had
      // nothing more to remove.
      if (key == 0 || key == 8 || key == 127) return;
    }
    if (key != 0) TypeKey(key);
  });
}

bool TAdvancedEdit::TakeBackRemovedSelection(bool ARestore) {
  const long from = FKeyDownFrom, to = FKeyDownTo;
  FKeyDownFrom = FKeyDownTo = 0;
  if (from >= to || to > static_cast<long>(FKeyDownText.length())) return false;
  const wxString removed = FKeyDownText.Mid(static_cast<size_t>(from), static_cast<size_t>(to - from));
  const wxString rest = FKeyDownText.Left(static_cast<size_t>(from)) + FKeyDownText.Mid(static_cast<size_t>(to));
  long selFrom = 0, selTo = 0;
  GetSelection(&selFrom, &selTo);
  if (GetValue() != rest || selFrom != from || selTo != from) return false;  // the selection is still there
  if (ARestore) {
    SetInsertionPoint(from);
    WriteText(removed);
    // The toolkit puts the caret where the character would have gone once
    // this key is done: the selection comes back after it.
    SetSelection(from, to);
    CallAfter([this, from, to] { SetSelection(from, to); });
  }
  return true;
}

void TAdvancedEdit::TypeKey(char32_t AKey) {
  if (!IsEditable()) return;
  long from = 0, to = 0;
  GetSelection(&from, &to);
  if (AKey == 8 || AKey == 127) {
    // Backspace removes the selection or the character before the caret,
    // delete the selection or the character after it.
    if (from == to) {
      if (AKey == 8 && from > 0) --from;
      if (AKey == 127 && to < GetLastPosition()) ++to;
    }
    if (from != to) wxTextCtrl::Remove(from, to);
    return;
  }
  if (AKey < 32 || (AKey >= 0xD800 && AKey <= 0xDFFF) || AKey > 0x10FFFF) return;  // no character
  // The character replaces the selection, as a typed one does.
  wxString text;
  text << wxUniChar(static_cast<wxUint32>(AKey));
  WriteText(text);
}

char32_t TAdvancedEdit::KeyPress(char32_t AKey) const {
  if (FAllowedCharacters != acOnlyDigits) return AKey;
  if ((AKey >= U'0' && AKey <= U'9') || AKey == 8 || AKey == 127) return AKey;
  return 0;
}
