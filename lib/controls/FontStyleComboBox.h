// TFontStyleComboBox: a drop-down list of the four font styles (Regular,
// Bold, Italic, Bold Italic). Its value is a TFontStyleType, also read and
// written as a number 0 to 3 or as the keyword that settings files store
// ("regular", "bold", "italic", "bold-italic"). Row i stands for the style
// with ordinal i. Writing a value selects its row and fires nothing; a choice
// by the user fires OnChange.
#pragma once
#include <string>

#include "VxDropDownList.h"

#include "QNKTypes.h"
#include "VxWinControl.h"

class TFontStyleComboBox : public TWinControl<TDropDownList> {
 public:
  TFontStyleComboBox(TComponent* AOwner, wxWindow* AParent);

  TFontStyleType FontStyleType() const { return FFontStyleType; }
  // When the value differs: stores it and selects its row.
  void SetFontStyleType(TFontStyleType AValue);
  int FontStyleTypeAsInt() const { return static_cast<int>(FFontStyleType); }
  // 1, 2 and 3 are their styles; every other number is regular.
  void SetFontStyleTypeAsInt(int AValue);
  std::string FontStyleTypeAsString() const;
  // The four keywords exactly (case-sensitive); anything else is regular.
  void SetFontStyleTypeAsString(const std::string& AText);

  int DropDownCount() const { return 4; }
  TNotifyEvent OnChange;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;

  // What a choice of row AIndex by the user does (also for tests): with a
  // row chosen, the value follows it and OnChange fires; with none (-1)
  // nothing happens.
  void Change(int AIndex);

 private:
  TFontStyleType FFontStyleType = fstRegular;
};
