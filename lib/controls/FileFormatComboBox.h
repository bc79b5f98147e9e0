// TFileFormatComboBox: the file format (extension) in which something is
// saved, from a fixed list chosen by a profile: the three usual image formats,
// all image formats the library knows, or plain-text extensions, where the
// user may also type an extension of his own. The stored form is the bare
// extension (Extension): upper case for an offered row ("PNG"), as typed for
// an extension of the user's own.
#pragma once
#include <string>

#include <wx/combobox.h>

#include "QNKTypes.h"
#include "VxWinControl.h"

enum TFileFormatComboBoxProfile {
  ffpCustom = 0,  // no rows: the owner fills the list itself
  ffpImgDefFromFile = 1,
  ffpImgDefNew = 2,
  ffpImgAllFromFile = 3,
  ffpImgAllNew = 4,
  ffpTextDefFromFile = 5,
  ffpTextDefNew = 6,
};

// The rows offered: the three default image formats, the 29 image formats.
const TStrArray& FileFormatDefaultImageRows();
const TStrArray& FileFormatAllImageRows();

class TFileFormatComboBox : public TWinControl<wxComboBox> {
 public:
  TFileFormatComboBox(TComponent* AOwner, wxWindow* AParent);

  TFileFormatComboBoxProfile Profile() const { return FProfile; }
  // Rebuilds the rows when the profile changes.
  void SetProfile(TFileFormatComboBoxProfile AValue);
  // 0 to 6: that profile, rows rebuilt even when unchanged; other numbers
  // change nothing.
  void SetProfileAsInt(int AProfile);

  // The text up to its first " - ", trimmed.
  std::string Extension() const;
  // Selects the first row that is AExt (any case) or begins with it and a
  // blank; otherwise an editable box shows AExt as typed and a list-only box
  // keeps its choice.
  void SetExtension(const std::string& AExt);
  // Rebuilds the rows and translates the descriptions that have a German
  // (1), Spanish (4) or French (6) form.
  void SetLanguage(int ALanguage);

  bool AllowEditing() const { return FAllowEditing; }
  int DropDownCount() const { return FDropDownCount; }
  TStrArray Rows() const;

  TNotifyEvent OnChange;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;

 private:
  void BuildItems();
  void SetAllowEditing(bool AValue);
  TFileFormatComboBoxProfile FProfile = ffpCustom;
  bool FAllowEditing = true;
  int FDropDownCount = 8;
  int FQuiet = 0;
};
