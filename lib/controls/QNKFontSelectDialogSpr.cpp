#include "QNKFontSelectDialogSpr.h"

#include "SprResGlobal.h"

TFontSelectDialogSpr::TFontSelectDialogSpr(bool AShowAdvancedButton) : TFontSelectDialog(AShowAdvancedButton) {
  SetLanguage();
}

void TFontSelectDialogSpr::SetLanguage() {
  if (SprResCount() <= 691) return;
  StrCaption = SprRes(621);
  StrOk = SprRes(197);
  StrCancel = SprRes(205);
  StrFilter = SprRes(96);
  StrAdvanced = SprRes(28);
  StrCharacterWidth = SprRes(631);
  StrFixedWidth = SprRes(632);
  StrVariableWidth = SprRes(633);
  StrLineWeight = SprRes(634);
  StrThin = SprRes(669);
  StrAverage = SprRes(398);
  StrThick = SprRes(668);
  StrType = SprRes(250);
  StrOthers = SprRes(691);
  StrName = SprRes(249);
  StrFilterDesMultiCommaSemicolon = SprRes(99);
  StrExampleText = SprRes(618);
  StrInterpretAsRegex = SprRes(115);
  StrOptionen = SprRes(27);
  StrFormat = SprRes(313);
}
