// TTextComboBox: an editable combo box for short texts in which a blank, a
// tab, a line feed and the empty text are shown as placeholders in angle
// brackets ("<space>", "<tab>", ...) in the interface language. GetTextRaw is
// the text as shown, placeholders included (what an owner stores);
// GetTextReplaced turns every placeholder of any language back into its
// character.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "QNKTypes.h"
#include "VxDropDownList.h"
#include "VxWinControl.h"

#include <wx/combobox.h>

using TTextComboBoxChangeNotification =
    std::function<void(TComponent* Sender, const std::string& ATextRaw, const std::string& ATextReplaced)>;

// Its rows inserted many at a time or cleared are laid out in the list once
// (TComboRowsHeldOnFill).
class TTextComboBox : public TWinControl<TComboRowsHeldOnFill<wxComboBox>> {
 public:
  TTextComboBox(TComponent* AOwner, wxWindow* AParent);

  std::string GetTextRaw() const;
  // Sets the text unchanged (placeholders included); fires the change events like any text write.
  void SetTextRaw(const std::string& AText);
  std::string GetTextReplaced() const { return PlaceholdersToChars(GetTextRaw()); }
  // Stores the library language number and converts the text and every item
  // to that language's placeholders (and decimal separator, when asked).
  void SetLanguage(int ALanguage);
  int Language() const { return FLanguage; }

  // The offered texts, in placeholder form.
  TStrArray ItemsList() const;
  TStrArray Items() const { return ItemsList(); }
  // Replaces the offered texts; the box's text stays.
  void SetItems(const TStrArray& AItems);
  void AddItem(const std::string& AText) { Append(StrToWx(AText)); }
  // The chosen item, -1 for none. Writing it shows that item and fires
  // nothing (an index set by the program is no change).
  int ItemIndex() const { return GetSelection(); }
  void SetItemIndex(int AIndex);
  // The rows the drop-down list shows before it scrolls (8 at creation).
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int ACount);
  // The Up and Down keys in the closed box step through the items, each
  // step a change by the user.
  bool ArrowKeysTraverseList = true;
  // Typing offers the matching items to complete the text.
  bool AutoComplete() const { return (FAutoCompleteText & cbactEnabled) != 0; }
  void SetAutoComplete(bool AValue);
  enum TComboBoxAutoCompleteTextOption : uint8_t {
    cbactEnabled = 1,
    cbactEndOfLineComplete = 2,
    cbactRetainPrefixCase = 4,
    cbactSearchCaseSensitive = 8,
    cbactSearchAscending = 16,
  };
  // A set of the options above; cbactEnabled is AutoComplete.
  uint8_t AutoCompleteText() const { return FAutoCompleteText; }
  void SetAutoCompleteText(uint8_t AValue);

  bool ReplaceSpace = true;
  bool ReplaceTab = true;
  bool ReplaceLinebreak = true;
  bool ReplaceEmpty = true;
  bool ReplaceDecimalSeparatorForLanguage = false;

  std::string PlaceholdersToChars(const std::string& AText) const;
  std::string CharsToPlaceholders(const std::string& AText) const;
  std::string ConvertForLanguage(const std::string& AText) const;

  TTextComboBoxChangeNotification OnSelectionChange;
  TNotifyEvent OnChange;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;

  // A choice or edit by the user (also for tests).
  void Change();

  // A change of reading direction: the edit part's selection shrinks to its
  // start (length 0) and the box is repainted.
  void SetLayoutDirection(wxLayoutDirection ADirection) override;

 private:
  void ApplyAutoComplete();
  int FLanguage = 0;
  bool FConverting = false;
  int FDropDownCount = 8;
  uint8_t FAutoCompleteText = cbactEndOfLineComplete | cbactSearchAscending;
};
