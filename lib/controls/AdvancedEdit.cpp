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
    char32_t key = static_cast<char32_t>(e.GetUnicodeKey() != WXK_NONE ? e.GetUnicodeKey() : code);
    key = KeyPress(key);
    if (OnKeyPress) OnKeyPress(this, key);
    if (key != 0) e.Skip();
  });
}

char32_t TAdvancedEdit::KeyPress(char32_t AKey) const {
  if (FAllowedCharacters != acOnlyDigits) return AKey;
  if ((AKey >= U'0' && AKey <= U'9') || AKey == 8 || AKey == 127) return AKey;
  return 0;
}
