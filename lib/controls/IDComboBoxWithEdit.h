// TIDComboBoxWithEdit: a drop-down list whose rows carry a string id and an
// integer id, with an edit under it that is shown only while a custom row is
// chosen. A custom row stands for a value the user completes by typing: the
// control's string id is then the row's id followed by the typed text (a row
// keyed "customstr-" and a typed ";" give "customstr-;").
//
// Row i always belongs to line i of the list, as long as rows are changed
// only through the operations of this class.
#pragma once
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "VxDropDownList.h"

#include "CompositeControl.h"
#include "QNKBasic.h"
#include "VxStdCtrls.h"

struct TIDComboBoxWithEditItem {
  int32_t TextIndex = -1;  // rows are added with literal captions
  std::string StrId;       // for a custom row: the prefix of the control's string id
  int32_t IntId = 0;
  std::string Caption;
  std::string SortKey;  // working copy of the shown line while sorting
  bool IsCustom = false;
  std::string CustomText;  // the text last typed while this row was chosen
};
using TIDComboBoxWithEditItems = std::vector<TIDComboBoxWithEditItem>;

// The list part: a drop-down list without a text field that reports only the
// user's choices.
class TIDComboBoxWithEditList : public TWinControl<TDropDownList> {
 public:
  TIDComboBoxWithEditList(TComponent* AOwner, wxWindow* AParent);

 protected:
  // The size of the list without its rows: the control lays out only its
  // height, which does not depend on the rows' texts, and the toolkit's best
  // size measures the text of every row (for a width the control never
  // uses) each time rows were added.
  wxSize DoGetBestSize() const override;

 private:
  // The size without rows and the font it was measured in.
  mutable wxSize FRowlessSize;
  mutable wxFont FRowlessFont;
};

class TIDComboBoxWithEdit : public TCompositeControl {
 public:
  TIDComboBoxWithEdit(TComponent* AOwner, wxWindow* AParent);
  ~TIDComboBoxWithEdit() override;

  int AddItem(const std::string& ACaption, const std::string& AStrId, int32_t AIntId, bool AIsCustom);
  // Removes all rows; no selection (-1 and the "not given" string id); the
  // edit keeps its visibility.
  void Clear();
  void BeginUpdate();
  void EndUpdate();
  int32_t SelectFirstItem();
  void SortItems();

  int IndexOfIntId(int32_t AIntId) const;
  // The first row the string id matches: a custom row when AStrId begins
  // with its id, any other row when both are equal (letter case ignored
  // unless CaseSensitiveStrIds).
  int IndexOfStrId(const std::string& AStrId) const;
  int IndexOfIds(int32_t AIntId, const std::string& AStrId) const;

  const std::string& SelectedStrId() const { return FSelectedStrId; }
  void SetSelectedStrId(const std::string& AValue);
  int32_t SelectedIntId() const { return FSelectedIntId; }
  void SetSelectedIntId(int32_t AValue);
  bool CaseSensitiveStrIds = false;
  int ControlSpacing() const { return FControlSpacing; }
  void SetControlSpacing(int AValue);
  int Count() const { return static_cast<int>(FItems.size()); }
  bool Sorted() const { return FSorted; }
  void SetSorted(bool AValue);
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int AValue);
  const TIDComboBoxWithEditItem* Item(int AIndex) const {
    return AIndex >= 0 && AIndex < Count() ? &FItems[static_cast<size_t>(AIndex)] : nullptr;
  }

  TNotifyEvent OnChange;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;

  wxComboBox* List() const { return FList; }
  TEdit* Edit() const { return FEdit; }
  // As if the user chose line AIndex of the list.
  void ChooseRow(int AIndex);

 protected:
  // Runs ABuild (which clears the rows and adds them again, captioned anew)
  // and then chooses the same value again: the string id, or the integer id
  // where the string id is not given, and the text typed for each row.
  void RebuildKeepingChoice(const std::function<void()>& ABuild);
  wxWindow* MainChild() const override { return FList; }
  void ArrangeChildren(int AWidth, int AHeight) override;
  int ContentHeight() const override;

 private:
  void Changed(bool AFromEdit);
  bool Matches(const TIDComboBoxWithEditItem& AItem, const std::string& AStrId) const;
  void ShowEdit(bool AShow);
  void SetEditTextQuietly(const std::string& AText);
  TIDComboBoxWithEditList* FList = nullptr;
  TEdit* FEdit = nullptr;
  TIDComboBoxWithEditItems FItems;
  int32_t FSelectedIntId = -1;
  std::string FSelectedStrId = NotGivenStr();
  bool FSorted = false;
  int FControlSpacing = 5;
  int FDropDownCount = 16;
  int FQuiet = 0;
  int FUpdateDepth = 0;
};
