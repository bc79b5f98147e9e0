#include "FontStyleComboBoxSpr.h"

#include "ComboBoxLines.h"
#include "SprResGlobal.h"
#include "VxWxString.h"

void TFontStyleComboBoxSpr::SetLanguage() {
  // Only a table with entries sets texts; an item whose entries the table
  // does not reach keeps its text.
  if (GetCount() <= 3 || SprResCount() <= 0) return;
  const int32_t n = SprResCount();
  const bool has[4] = {n > 626, n > 627, n > 628, n > 628};
  const std::string texts[4] = {has[0] ? SprRes(626) : "", has[1] ? SprRes(627) : "", has[2] ? SprRes(628) : "",
                                has[3] ? SprRes(627) + " " + SprRes(628) : ""};
  const int sel = GetSelection();
  for (unsigned i = 0; i < 4; ++i)
    if (has[i] && GetString(i) != StrToWx(texts[i])) SetString(i, StrToWx(texts[i]));
  // The selected style shows its new caption at once.
  ShowSelectedLineAgain(this, sel);
}
