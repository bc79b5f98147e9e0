#include "VxControlClasses.h"

#include "AdvancedComboBox.h"
#include "AdvancedMemo.h"
#include "ColorEdit.h"
#include "FontListBox.h"
#include "FontNameEditSpr.h"
#include "FontStyleComboBoxSpr.h"
#include "RawPanel.h"
#include "StretchImage.h"
#include "StyleSplitter.h"
#include "VxForms.h"

void RegisterControlClasses() {
  RegisterStandardComponentClasses();
  RegisterComponentClass("TAdvancedMemo", [](TComponent* o, wxWindow* p) { return new TAdvancedMemo(o, p); });
  RegisterComponentClass("TStyleSplitter", [](TComponent* o, wxWindow* p) { return new TStyleSplitter(o, p); });
  RegisterComponentClass("TRawPanel", [](TComponent* o, wxWindow* p) { return new TRawPanel(o, p); });
  RegisterComponentClass("TStretchImage", [](TComponent* o, wxWindow* p) { return new TStretchImage(o, p); });
  RegisterComponentClass("TColorEdit", [](TComponent* o, wxWindow* p) { return new TColorEdit(o, p); });
  RegisterComponentClass("TFontListBox", [](TComponent* o, wxWindow* p) { return new TFontListBox(o, p); });
  RegisterComponentClass("TFontNameEditSpr", [](TComponent* o, wxWindow* p) { return new TFontNameEditSpr(o, p); });
  RegisterComponentClass("TFontStyleComboBox", [](TComponent* o, wxWindow* p) { return new TFontStyleComboBox(o, p); });
  RegisterComponentClass("TFontStyleComboBoxSpr",
                         [](TComponent* o, wxWindow* p) { return new TFontStyleComboBoxSpr(o, p); });
  RegisterComponentClass("TAdvancedComboBox", [](TComponent* o, wxWindow* p) { return new TAdvancedComboBox(o, p); });
}
