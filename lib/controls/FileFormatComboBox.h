// TFileFormatComboBox: the file format (extension) in which something is
// saved, from a fixed list chosen by a profile: the three usual image formats,
// all image formats the library knows, or plain-text extensions, where the
// user may also type an extension of his own. The stored form is the bare
// extension (Extension): upper case for an offered row ("PNG"), as typed for
// an extension of the user's own. The image profiles make the box a pure
// drop-down list (TSwitchableComboBox), the text profiles an editable box.
#pragma once
#include <string>

#include "QNKTypes.h"
#include "SwitchableComboBox.h"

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

class TFileFormatComboBox : public TSwitchableComboBox {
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

  TStrArray Rows() const;

  TNotifyEvent OnChange;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;

 protected:
  void BoxChosen(wxCommandEvent& AEvent) override;
  void BoxTextChanged(wxCommandEvent& AEvent) override;

 private:
  // The profile decides whether the user may type.
  using TSwitchableComboBox::SetAllowEditing;
  void BuildItems();
  TFileFormatComboBoxProfile FProfile = ffpCustom;
  int FQuiet = 0;
};
