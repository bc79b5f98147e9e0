// TEditWithButton: a one-line edit with a small "..." button at its trailing
// end. The text is Value; a click on the button raises OnButtonClick, with
// which the owner opens whatever chooser belongs to the value and writes the
// result back into Value.
#pragma once
#include <string>

#include "CompositeControl.h"
#include "VxStdCtrls.h"

class TEditWithButton : public TCompositeControl {
 public:
  TEditWithButton(TComponent* AOwner, wxWindow* AParent);

  const std::string& Value() const { return FValue; }
  // When the text differs: stored, shown in the edit and as its hint; the
  // edit reports the change, which raises OnChange.
  void SetValue(const std::string& AValue);

  TNotifyEvent OnChange;
  TNotifyEvent OnButtonClick;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;

  TEdit* Edit() const { return FEdit; }
  TButton* Button() const { return FButton; }
  // What a click on the button does.
  void ButtonClick();

 protected:
  wxWindow* MainChild() const override { return FEdit; }
  void ArrangeChildren(int AWidth, int AHeight) override;
  int ContentHeight() const override;

 private:
  void EditChanged();
  TEdit* FEdit = nullptr;
  TButton* FButton = nullptr;
  std::string FValue;
};
