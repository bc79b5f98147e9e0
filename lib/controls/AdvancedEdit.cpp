#include "AdvancedEdit.h"

TAdvancedEdit::TAdvancedEdit(TComponent* AOwner, wxWindow* AParent) : TEdit(AOwner, AParent) {
  Bind(wxEVT_CHAR, [this](wxKeyEvent& e) {
    const int code = e.GetKeyCode();
    // Navigation and editing keys (arrows, Home, backspace, delete, tab,
    // return) type no character.
    if (code == WXK_BACK || code == WXK_DELETE || code == WXK_TAB || code == WXK_RETURN || code == WXK_ESCAPE ||
        (code >= WXK_START && code < WXK_SPECIAL1) || (code < 32 && code != 0)) {
      e.Skip();
      return;
    }
    // Ctrl (Ctrl+V, Ctrl+A ...) or Alt alone make a shortcut, no character.
    // Shift and AltGr type characters and go through the filter; an AltGr
    // reported as Ctrl+Alt does too.
    const bool ctrl = e.RawControlDown(), alt = e.AltDown();
    if ((ctrl && !alt) || (alt && !ctrl) || e.MetaDown()) {
      e.Skip();
      return;
    }
    const char32_t typed = static_cast<char32_t>(e.GetUnicodeKey() != WXK_NONE ? e.GetUnicodeKey() : code);
    char32_t key = KeyPress(typed);
    if (OnKeyPress) OnKeyPress(this, key);
    if (key == typed)
      e.Skip();  // the toolkit types the key itself
    else if (key != 0)
      TypeKey(key);
  });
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
