// TIDComboBox: a drop-down list whose every item carries, besides its shown
// text, a string id and an integer id. Owners select, find and delete items by
// id and are told the ids of the item the user chose. An item's caption is a
// literal text or an entry number of the UI text table (the owner writes the
// line for such items when the language changes).
//
// Record i always belongs to line i of the list, as long as items are changed
// only through the operations of this class.
//
// The control is a frame around the toolkit's box, which fills it. With
// AllowEditing the box is a combo box with a text field; without it, a pure
// drop-down list (no text field, no caret; a click anywhere opens the list,
// the arrow keys choose, a typed letter jumps to the next line that begins
// with it). The toolkit cannot turn one into the other, so a change of
// AllowEditing makes a new box of the other kind in the same place and hands
// it the lines, the selection, the font, the colours, the tooltip, the
// drop-down count and the focus.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CompositeControl.h"
#include "QNKTypes.h"

#include <wx/combobox.h>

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

class TIDComboBox : public TCompositeControl {
 public:
  TIDComboBox(TComponent* AOwner, wxWindow* AParent);
  ~TIDComboBox() override;

  // The toolkit's box inside the frame; a change of AllowEditing replaces it.
  wxComboBox* Box() const { return FBox; }
  // The box's lines and selection, as the toolkit's combo box gives them.
  int GetSelection() const { return FBox->GetSelection(); }
  void SetSelection(int AIndex) { FBox->SetSelection(AIndex); }
  unsigned GetCount() const { return FBox->GetCount(); }
  wxString GetString(unsigned AIndex) const { return FBox->GetString(AIndex); }
  wxArrayString GetStrings() const { return FBox->GetStrings(); }
  // The text the closed box shows.
  wxString GetValue() const { return FBox->GetValue(); }
  bool IsEditable() const { return FAllowEditing; }
  void Popup() { FBox->Popup(); }
  void Dismiss() { FBox->Dismiss(); }

  // The frame hands the focus to its box, also when Tab comes to it.
  bool AcceptsFocusFromKeyboard() const override { return FBox && FBox->IsShown() && IsEnabled(); }

  bool SetFont(const wxFont& AFont) override;
  bool SetForegroundColour(const wxColour& AColour) override;
  bool SetBackgroundColour(const wxColour& AColour) override;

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
  bool AllowEditing() const { return FAllowEditing; }
  void SetAllowEditing(bool AValue);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool AValue);
  int DropDownCount() const { return FDropDownCount; }
  // Applied to the native drop-down list: it shows that many rows at a time.
  void SetDropDownCount(int AValue);

  TIDComboBoxChangeNotification OnSelectionChange;
  TNotifyEvent OnChange;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;

  // What a choice of line AIndex by the user does (also for tests).
  void Change(int AIndex);

 protected:
  // The box's own size.
  wxSize DoGetBestSize() const override;
  wxWindow* MainChild() const override { return FBox; }
  void ArrangeChildren(int AWidth, int AHeight) override;
  int ContentHeight() const override;
  void DoSetToolTip(wxToolTip* ATip) override;

 private:
  // Makes the toolkit's box for the current AllowEditing, with ALines and
  // line ASelected selected.
  void MakeBox(const wxArrayString& ALines, int ASelected);
  void BoxChosen(wxCommandEvent& AEvent);
  int Append1(const TIDComboBoxItem& AItem);
  static std::string KeyOf(const std::string& AText);
  void QuickSort(std::vector<std::string>& AKeys, int ALo, int AHi);

  TIDComboBoxItems FItems;
  int32_t FSelectedIntId = -1;
  std::string FSelectedStrId = NotGivenStr();
  bool FSorted = false;
  bool FAllowEditing = true;
  int FDropDownCount = 16;
  int FUpdateDepth = 0;
  wxComboBox* FBox = nullptr;
  int FInBoxEvent = 0;  // the box is inside its own event: it is not freed at once
};
