// The two small dialogs of the settings container: the memo editor, a
// non-modal window that edits the text of a memo setting while the container
// follows every keystroke, and the row dialog that shows the fields of one
// list-view row. Both stay on top and are never waited for.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/frame.h>

#include "VxStdCtrls.h"
#include "VxWinControl.h"

class TAdvancedMemo;
class TRawPanel;

// The text of UI text entry AIndex, or AEnglish while the table does not
// hold it (before the first language switch).
std::string SettingsContainerText(int32_t AIndex, const char* AEnglish);

using TSettingsContainerMemoDialogSprChange =
    std::function<void(TComponent* Sender, int32_t AControlIndex, const std::string& AText)>;

class TSettingsContainerMemoDialogSpr : public TWinControl<wxFrame> {
 public:
  explicit TSettingsContainerMemoDialogSpr(TComponent* AOwner);

  TButton* ButtonOK = nullptr;
  TButton* ButtonDiscard = nullptr;
  TAdvancedMemo* Memo = nullptr;
  int32_t ControlIndex = -1;
  std::string OpenedText;
  // Every change of the text, and OK and Discard Changes once more.
  TSettingsContainerMemoDialogSprChange OnTextChange;

  // Caption (kept when empty), record, text and font (name when not empty,
  // size when above 0).
  void SetUp(int32_t AControlIndex, const std::string& ACaption, const std::string& AText,
             const std::string& AFontName, int32_t AFontSize);
  // OK: hands the text over once more and closes. Discard: hands over the
  // text the dialog was opened with and closes.
  void ButtonOKClick();
  void ButtonDiscardClick();
  std::string Caption() const { return WxToStr(GetTitle()); }

 private:
  void TextChanged();
};

// Opens the memo editor for a memo record without waiting for it.
TSettingsContainerMemoDialogSpr* ShowMemoDialog(int32_t AControlIndex, const std::string& ACaption,
                                                const std::string& AText, const std::string& AFontName,
                                                int32_t AFontSize, TSettingsContainerMemoDialogSprChange AOnTextChange);

// The row dialog: a form built on first Execute with one field per entry of
// Fields (type 0 a multi-line text, 1 a one-line text, 2 a check box).
class TSettingsContainerVirtualListViewDialog {
 public:
  struct TField {
    int32_t FieldType = 0;
    std::string FieldCaption;
    std::string FieldValue;
  };

  TSettingsContainerVirtualListViewDialog() = default;
  // The form is not freed: it stays open until the user closes it.
  ~TSettingsContainerVirtualListViewDialog() { Fields.clear(); }

  TWinControl<wxFrame>* Form = nullptr;
  TRawPanel* FieldPanel = nullptr;
  TRawPanel* ButtonPanel = nullptr;
  TButton* ButtonOK = nullptr;
  TButton* ButtonCancel = nullptr;
  std::string CaptionCancel = "Cancel";
  std::string Caption;
  std::vector<TField> Fields;

  int32_t AddField(int32_t AFieldType, const std::string& ACaption, const std::string& AValue);
  // Builds the form (once) and shows it without waiting; true.
  bool Execute();
};
