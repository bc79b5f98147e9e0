#include "FontStyleComboBoxSpr.h"

#include "SprResGlobal.h"
#include "VxWxString.h"

void TFontStyleComboBoxSpr::SetLanguage() {
  if (GetCount() <= 3 || SprResCount() <= 628) return;
  const std::string texts[4] = {SprRes(626), SprRes(627), SprRes(628), SprRes(627) + " " + SprRes(628)};
  const int sel = GetSelection();
  for (unsigned i = 0; i < 4; ++i)
    if (GetString(i) != StrToWx(texts[i])) SetString(i, StrToWx(texts[i]));
  if (sel >= 0) SetSelection(sel);
}
