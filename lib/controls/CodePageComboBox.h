// TCodePageComboBox: a drop-down list of the code pages in which text files
// are read and written, optionally headed by the pseudo rows "auto detect"
// (id 2) and "keep" (id 3). Each row carries its code-page id.
//
// The vocabulary (supported code pages, keys, captions, the tolerant parser)
// is the text library's; SetCodePageVocabulary may put another in place
// before the first box is made.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "QNKTypes.h"
#include "VxWinControl.h"

#include "VxDropDownList.h"

struct TCodePageVocabulary {
  // The supported code pages in the order the list shows them.
  std::function<void(TIntArray& AList)> SupportedCodePages;
  // English caption, long ("LATIN-1 (ISO 8859-1)") or short ("LATIN-1").
  std::function<std::string(int32_t ACodePage, bool ALong)> DisplayName;
  // The key stored in settings files ("utf8").
  std::function<std::string(int32_t ACodePage)> Key;
  // The charset name ("UTF-8" with upper case and hyphen).
  std::function<std::string(int32_t ACodePage, bool AUpperCase, bool AWithHyphen)> CharsetName;
  // Any caption, key or charset name to its id; 65001 for an unknown text.
  std::function<int32_t(const std::string& AText)> FromString;
};
// The text library's vocabulary, the one every box uses at first.
TCodePageVocabulary TextLibraryCodePageVocabulary();
void SetCodePageVocabulary(const TCodePageVocabulary& AVocabulary);
const TCodePageVocabulary& CodePageVocabulary();

using TCodePageCaptionFunction = std::function<std::string(int32_t ACodePage, bool ALong)>;
using TCodePageComboBoxChangeNotification = std::function<void(TComponent* Sender, int32_t ACodePage)>;

class TCodePageComboBox : public TWinControl<TDropDownList> {
 public:
  TCodePageComboBox(TComponent* AOwner, wxWindow* AParent);

  int32_t CodePage() const { return FCodePage; }
  // Selects the row of that code page; nothing when no row has it. Fires nothing.
  void SetCodePage(int32_t AValue);
  std::string CodePageAsStrId() const;
  std::string CodePageAsIsoString() const;
  std::string CodePageAsString() const;
  // The three text writers: the code page parsed from any name or key.
  void SetCodePageAsStrId(const std::string& AText) { SetCodePageAsString(AText); }
  void SetCodePageAsIsoString(const std::string& AText) { SetCodePageAsString(AText); }
  void SetCodePageAsString(const std::string& AText);

  bool ShowItemAutoDetect() const { return FShowItemAutoDetect; }
  bool ShowItemKeep() const { return FShowItemKeep; }
  void SetShowItemAutoDetect(bool AValue);
  void SetShowItemKeep(bool AValue);
  void SetShowItems(bool AAutoDetect, bool AKeep);
  // Rebuilds the rows (after CaptionFunction changed), keeping the selected row.
  void UpdateItems();

  // Captions the rows (the English long caption by default).
  TCodePageCaptionFunction CaptionFunction;
  const TIntArray& RowIds() const { return FRowIds; }
  int DropDownCount() const { return FDropDownCount; }

  // The user chose a row: OnSelectionChange with the new code page, then OnChange.
  TCodePageComboBoxChangeNotification OnSelectionChange;
  TNotifyEvent OnChange;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;

  // What a choice of row AIndex by the user does (also for tests).
  void Change(int AIndex);

 private:
  void BuildItems();
  int32_t FCodePage = 65001;
  bool FShowItemAutoDetect = false;
  bool FShowItemKeep = false;
  TIntArray FRowIds;
  int FDropDownCount = 0;
};
