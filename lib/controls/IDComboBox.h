// TIDComboBox: a drop-down list whose every item carries, besides its shown
// text, a string id and an integer id. Owners select, find and delete items by
// id and are told the ids of the item the user chose. An item's caption is a
// literal text or an entry number of the UI text table (the owner writes the
// line for such items when the language changes).
//
// Record i always belongs to line i of the list, as long as items are changed
// only through the operations of this class.
//
// The control is a frame around the toolkit's box (TSwitchableComboBox):
// with AllowEditing a combo box with a text field, without it a pure
// drop-down list. A text typed into the field that is a line's caption
// chooses that line as a choice from the list does; any other typed text
// leaves the selected ids as they were.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "QNKTypes.h"
#include "SwitchableComboBox.h"

struct TIDComboBoxItem {
  int32_t TextIndex = -1;  // UI text entry that captions the item; -1 for a literal caption
  std::string StrId;
  int32_t IntId = 0;
  std::string Caption;  // the literal caption; empty for an item added by text index
  std::string SortKey;  // working copy of the shown line while sorting
};
using TIDComboBoxItems = std::vector<TIDComboBoxItem>;

using TIDComboBoxChangeNotification =
    std::function<void(TComponent* Sender, const std::string& AElementStrID, int32_t AElementIntID)>;

class TIDComboBox : public TSwitchableComboBox {
 public:
  TIDComboBox(TComponent* AOwner, wxWindow* AParent);
  ~TIDComboBox() override;

  int AddItem(const std::string& ACaption, const std::string& AStrId, int32_t AIntId);
  int AddItemByTextIndex(int32_t ATextIndex, const std::string& AStrId, int32_t AIntId);
  bool DeleteItem(int AIndex);
  bool DeleteItemById(const std::string& AStrId, int32_t AIntId);
  void Clear();
  void BeginUpdate();
  void EndUpdate();
  int32_t SelectFirstItem();
  void SortItems();

  int IndexOfIntId(int32_t AIntId) const;
  int IndexOfStrId(const std::string& AStrId) const;
  int IndexOfIds(int32_t AIntId, const std::string& AStrId) const;

  int32_t GetItemTextIndex(int AIndex) const;
  std::string GetItemCaption(int AIndex) const;
  int32_t GetItemIntId(int AIndex) const;
  std::string GetItemStrId(int AIndex) const;
  void SetItemCaption(int AIndex, const std::string& ACaption);

  const std::string& SelectedStrId() const { return FSelectedStrId; }
  void SetSelectedStrId(const std::string& AValue);
  int32_t SelectedIntId() const { return FSelectedIntId; }
  void SetSelectedIntId(int32_t AValue);

  int Count() const { return static_cast<int>(FItems.size()); }
  bool Sorted() const { return FSorted; }
  void SetSorted(bool AValue);

  TIDComboBoxChangeNotification OnSelectionChange;
  TNotifyEvent OnChange;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;

  // What a choice of line AIndex by the user does (also for tests).
  void Change(int AIndex);

 protected:
  void BoxChosen(wxCommandEvent& AEvent) override;
  void BoxTextChanged(wxCommandEvent& AEvent) override;
  // The line of the selected ids (a typed text leaves them as they were).
  int HeldLine() const override;

 private:
  int Append1(const TIDComboBoxItem& AItem);
  // Takes over the ids of line AIndex (in range) and reports the choice.
  void TakeChoice(int AIndex);
  static std::string KeyOf(const std::string& AText);
  void QuickSort(std::vector<std::string>& AKeys, int ALo, int AHi);

  TIDComboBoxItems FItems;
  int32_t FSelectedIntId = -1;
  std::string FSelectedStrId = NotGivenStr();
  bool FSorted = false;
  int FUpdateDepth = 0;
  // The box showed no row when the outermost update began (BeginUpdate).
  bool FShowedNoRow = false;
};
