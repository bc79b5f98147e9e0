// TLineBreakComboBox: a list of line-break kinds (CRLF, LF, CR and, when
// ShowExtendedItems is on, the rarer Unicode, EBCDIC and control-character
// line ends), optionally headed by the pseudo rows auto detect (1), keep (2)
// and system (3). Each row carries its line-break id.
//
// The key and caption texts of the value come from the text library's
// line-break vocabulary.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "QNKTypes.h"
#include "VxWinControl.h"

#include "VxDropDownList.h"

using TLineBreakCaptionFunction = std::function<std::string(int32_t AType, bool ALong)>;
using TLineBreakComboBoxChangeNotification = std::function<void(TComponent* Sender, int32_t ALineBreak)>;

// The ids offered: 10, 1310, 13 and, extended, 21, 6, 37, 155, 29, 30, 31, 12, 85, 2028, 2029, 11.
void LineBreakComboBoxTypes(TIntArray& AList, bool AExtended);
// The key of a line-break id ("crlf"); "unknown" for an id not in the table.
std::string LineBreakComboBoxKey(int32_t AType);
// The English caption of a line-break id; "UNKOWN" for an id not in the table.
// The short form is the part before " - ".
std::string LineBreakComboBoxCaption(int32_t AType, bool ALong);
// A key (trimmed, any case) or a long caption (any case) to its id; 3 for any other text.
int32_t LineBreakComboBoxTypeFromText(const std::string& AText);

class TLineBreakComboBox : public TWinControl<TDropDownList> {
 public:
  TLineBreakComboBox(TComponent* AOwner, wxWindow* AParent);

  int32_t LineBreak() const { return FLineBreak; }
  // Selects the first row of AValue; an id without a row changes nothing. Fires nothing.
  void SetLineBreak(int32_t AValue);
  std::string LineBreakAsString() const { return LineBreakComboBoxCaption(FLineBreak, true); }
  std::string LineBreakAsIsoString() const { return LineBreakComboBoxKey(FLineBreak); }
  // The value parsed from a key or caption; its row is selected when there is one.
  void SetLineBreakAsString(const std::string& AText) { SetFromText(AText); }
  void SetLineBreakAsIsoString(const std::string& AText) { SetFromText(AText); }

  bool ShowItemAutoDetect() const { return FShowAuto; }
  bool ShowItemKeep() const { return FShowKeep; }
  bool ShowItemSystem() const { return FShowSystem; }
  bool ShowExtendedItems() const { return FShowExtended; }
  void SetShowItemAutoDetect(bool AValue);
  void SetShowItemKeep(bool AValue);
  void SetShowItemSystem(bool AValue);
  void SetShowExtendedItems(bool AValue);
  void SetShowItems(bool AAutoDetect, bool AKeep, bool ASystem, bool AExtended);
  // Rebuilds the rows (after CaptionFunction changed), keeping the selected line.
  void UpdateItems();

  TLineBreakCaptionFunction CaptionFunction;
  const TIntArray& RowIds() const { return FRowIds; }
  int DropDownCount() const { return FDropDownCount; }

  TLineBreakComboBoxChangeNotification OnSelectionChange;
  TNotifyEvent OnChange;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;

  void Change(int AIndex);

 private:
  void BuildItems();
  void SetFromText(const std::string& AText);
  int32_t FLineBreak = 1310;
  bool FShowAuto = false, FShowKeep = false, FShowSystem = false, FShowExtended = true;
  TIntArray FRowIds;
  int FDropDownCount = 0;
};
