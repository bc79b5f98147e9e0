// TSizeTypeComboBox: the unit in which file sizes are shown: a best-fitting
// unit per value, or always bytes, KB, MB, GB or TB. Stored as the keyword
// ("BestUnit", "Byte", "KB", "MB", "GB", "TB").
#pragma once
#include <functional>
#include <string>

#include "QNKTypes.h"
#include "VxWinControl.h"

#include "VxDropDownList.h"

using TSizeTypeComboBoxChangeNotification = std::function<void(TComponent* Sender, TSizeType ASizeType)>;

class TSizeTypeComboBox : public TWinControl<TDropDownList> {
 public:
  TSizeTypeComboBox(TComponent* AOwner, wxWindow* AParent);

  TSizeType SizeType() const { return FSizeType; }
  // Stores AValue and selects its row (also when unchanged). Fires nothing.
  void SetSizeType(TSizeType AValue);
  std::string SizeTypeAsString() const;
  // An exact keyword; any other text gives the best-unit row.
  void SetSizeTypeAsString(const std::string& AText);
  const std::string& StrBestUnit() const { return FStrBestUnit; }
  void SetStrBestUnit(const std::string& AValue);

  TSizeTypeComboBoxChangeNotification OnSelectionChange;
  TNotifyEvent OnChange;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;

  void Change(int AIndex);

 private:
  TSizeType FSizeType = sizeTypeBestUnit;
  std::string FStrBestUnit = "Best Unit";
};
