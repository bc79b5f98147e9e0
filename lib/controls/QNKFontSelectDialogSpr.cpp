/*
 * Replaces the dialog's captions with entries of the shared UI text table, once at construction
 * and again on each call of SetLanguage.
 */
#include "QNKFontSelectDialogSpr.h"

#include "SprResGlobal.h"

TFontSelectDialogSpr::TFontSelectDialogSpr(bool AShowAdvancedButton) : TFontSelectDialog(AShowAdvancedButton) {
  SetLanguage();
}

void TFontSelectDialogSpr::SetLanguage() {
  // Only a table with entries sets captions; an entry the table does not
  // reach keeps its caption.
  if (SprResCount() <= 0) return;
  // An entry number equal to the count is already out of reach: with 632 entries StrCharacterWidth
  // takes entry 631, while StrFixedWidth, at 632, keeps its text.
  auto take = [](std::string& ACaption, int32_t AEntry) {
    if (AEntry < SprResCount()) ACaption = SprRes(AEntry);
  };
  take(StrCaption, 621);
  take(StrOk, 197);
  take(StrCancel, 205);
  take(StrFilter, 96);
  take(StrAdvanced, 28);
  take(StrCharacterWidth, 631);
  take(StrFixedWidth, 632);
  take(StrVariableWidth, 633);
  take(StrLineWeight, 634);
  take(StrThin, 669);
  take(StrAverage, 398);
  take(StrThick, 668);
  take(StrType, 250);
  take(StrOthers, 691);
  take(StrName, 249);
  take(StrFilterDesMultiCommaSemicolon, 99);
  take(StrExampleText, 618);
  take(StrInterpretAsRegex, 115);
  take(StrOptionen, 27);
  take(StrFormat, 313);
}
