#include "VxControlClasses.h"

#include "AdvancedComboBox.h"
#include "AdvancedMemo.h"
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
  RegisterComponentClass("TAdvancedComboBox", [](TComponent* o, wxWindow* p) { return new TAdvancedComboBox(o, p); });
}
