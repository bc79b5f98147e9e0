/*
 * Offers file formats as rows of a combo box and translates between a row and its bare extension.
 * The profile decides which rows are listed and, except for the custom one, whether text may be
 * typed; a rebuild selects the first row. FQuiet is raised around changes made by code, and both
 * box handlers stay silent while it is above zero, so these changes don't raise OnChange. A
 * language change rebuilds the rows first and then replaces words in their captions.
 */
#include "FileFormatComboBox.h"

#include "ComboBoxLines.h"
#include "QNKBasic.h"
#include "VxApplication.h"

const TStrArray& FileFormatDefaultImageRows() {
  static const TStrArray rows = {"JPG - JPEG-Image", "PNG - Portable Network Graphics", "BMP - Bitmap"};
  return rows;
}

const TStrArray& FileFormatAllImageRows() {
  static const TStrArray rows = {"JPG - JPEG-Image",
                                 "PNG - Portable Network Graphics",
                                 "BMP - Bitmap",
                                 "DIP - Bitmap",
                                 "GIF - Graphics Interchange Format",
                                 "TIF - Tagged Image File Format",
                                 "TIFF - Tagged Image File Format",
                                 "ICO - Windows Icon",
                                 "ICNS - MacOS Icon",
                                 "CUR - Windows Cursor",
                                 "PSD - Photoshop Document",
                                 "PDD - Photoshop Document",
                                 "JFIF - JPEG-Image",
                                 "JPEG - JPEG-Image",
                                 "JPE - JPEG-Image",
                                 "JIF - JPEG-Image",
                                 "MNG - Multiple Image Network Graphics",
                                 "JNG - JPEG Network Graphics",
                                 "PGM - Portable Gray Map",
                                 "PPM - Portable Pixel Map",
                                 "PAM - Portable Arbitrary Map",
                                 "PFM - Portable Float Map",
                                 "JP2 - JPEG2000",
                                 "J2K - JPEG2000",
                                 "J2C - JPEG2000",
                                 "JPX - JPEG2000",
                                 "JPC - JPEG2000",
                                 "DDS - DirectDraw Surface",
                                 "TGA - TrueVision Targa Image"};
  return rows;
}

TFileFormatComboBox::TFileFormatComboBox(TComponent* AOwner, wxWindow* AParent)
    : TSwitchableComboBox(AOwner, AParent, true) {
  SetDropDownCount(8);
  BuildItems();
}

void TFileFormatComboBox::BoxChosen(wxCommandEvent&) {
  if (FQuiet == 0) FireEvent(OnChange, this);
}

void TFileFormatComboBox::BoxTextChanged(wxCommandEvent&) {
  // A choice from the list also changes the text; only typing reports here.
  if (FQuiet == 0 && AllowEditing() && GetSelection() == wxNOT_FOUND) FireEvent(OnChange, this);
}

TNotifyEvent* TFileFormatComboBox::FindNotifyEvent(const std::string& AName) {
  return AName == "OnChange" ? &OnChange : nullptr;
}

TStrArray TFileFormatComboBox::Rows() const {
  TStrArray r;
  for (unsigned i = 0; i < GetCount(); ++i) r.push_back(WxToStr(GetString(i)));
  return r;
}

void TFileFormatComboBox::BuildItems() {
  // Counted up and down, not set and cleared, so that quiet sections can nest.
  ++FQuiet;
  Freeze();
  Box()->Clear();
  const TStrArray* rows = nullptr;
  static const TStrArray textRows = {"TXT", "LOG", "DAT"};
  switch (FProfile) {
    case ffpImgDefFromFile:
    case ffpImgDefNew:
      rows = &FileFormatDefaultImageRows();
      SetAllowEditing(false);
      break;
    case ffpImgAllFromFile:
    case ffpImgAllNew:
      rows = &FileFormatAllImageRows();
      SetAllowEditing(false);
      SetDropDownCount(25);
      break;
    case ffpTextDefFromFile:
    case ffpTextDefNew:
      rows = &textRows;
      SetAllowEditing(true);
      break;
    // Rows stays null: the list is left empty, nothing is selected and the editing mode remains as
    // it was.
    case ffpCustom:
      break;
  }
  if (rows)
    for (const std::string& r : *rows) Box()->Append(StrToWx(r));
  if (GetCount() > 0) SetSelection(0);
  Thaw();
  --FQuiet;
}

void TFileFormatComboBox::SetProfile(TFileFormatComboBoxProfile AValue) {
  // Without this test, setting the same profile again would throw away the user's choice.
  if (AValue == FProfile) return;
  FProfile = AValue;
  BuildItems();
}

void TFileFormatComboBox::SetProfileAsInt(int AProfile) {
  // Numbers outside 0 to 6 are ignored. Unlike SetProfile, an unchanged profile still rebuilds the
  // list and goes back to its first row.
  if (AProfile < 0 || AProfile > 6) return;
  FProfile = static_cast<TFileFormatComboBoxProfile>(AProfile);
  BuildItems();
}

// Takes the text before the first " - " and trims it: "PNG - Portable Network Graphics" gives
// "PNG", and a typed " txt " gives "txt" with its case kept.
std::string TFileFormatComboBox::Extension() const {
  std::string t = WxToStr(GetValue());
  const size_t p = t.find(" - ");
  if (p != std::string::npos) t.resize(p);
  // The loops below compare bytes as unsigned; where char is signed, bytes above 127 would be
  // negative and be trimmed like blanks.
  size_t b = 0, e = t.size();
  while (b < e && static_cast<unsigned char>(t[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(t[e - 1]) <= ' ') --e;
  return t.substr(b, e - b);
}

void TFileFormatComboBox::SetExtension(const std::string& AExt) {
  const std::string e = AsciiUpperCase(AExt);
  for (unsigned i = 0; i < GetCount(); ++i) {
    const std::string row = AsciiUpperCase(WxToStr(GetString(i)));
    // The space after the extension keeps a prefix from matching: "TIF" finds the TIF row, not
    // TIFF, and "JP" finds none. An empty extension matches no built-in row.
    if (row == e || (row.size() > e.size() && row.compare(0, e.size(), e) == 0 && row[e.size()] == ' ')) {
      ++FQuiet;
      SetSelection(static_cast<int>(i));
      --FQuiet;
      return;
    }
  }
  // An unknown extension leaves a fixed list as it is; an editable box takes it as text, in the
  // case given.
  if (!AllowEditing()) return;
  // SetValue sends a text event, which BoxTextChanged could otherwise report as typing.
  ++FQuiet;
  Box()->SetValue(StrToWx(AExt));
  --FQuiet;
}

void TFileFormatComboBox::SetLanguage(int ALanguage) {
  // The rebuild used to select the first row: a chosen PNG showed JPG while
  // the owner's record still held PNG (the next change stored JPG), and an
  // extension typed on the text profile was lost. The chosen row, or the
  // typed text, is kept through the rebuild.
  const int chosen = GetSelection();
  // Must be read before BuildItems, which clears the box.
  const wxString typed = GetValue();
  BuildItems();
  ++FQuiet;
  if (chosen >= 0 && chosen < static_cast<int>(GetCount()))
    SetSelection(chosen);
  else if (AllowEditing())
    Box()->ChangeValue(typed);
  --FQuiet;
  std::string from, to;
  // The rebuild has restored the source captions, so a replacement doesn't depend on the language
  // shown before: after 1 has made "JPEG-Bild", 4 still finds its "JPEG-Image". Any other number
  // keeps the source captions.
  if (ALanguage == 1) {
    from = "-Image";
    to = "-Bild";
  } else if (ALanguage == 4) {
    from = "JPEG-Image";
    to = "Imagen JPEG";
  } else if (ALanguage == 6) {
    from = "JPEG-Image";
    to = "Image JPEG";
  } else {
    return;
  }
  ++FQuiet;
  // Below zero means that no row is selected; the text in the box then gets the same replacement
  // as the rows.
  const int sel = GetSelection();
  for (unsigned i = 0; i < GetCount(); ++i) Box()->SetString(i, StrToWx(StrReplace(WxToStr(GetString(i)), from, to)));
  // The selected format shows its new caption at once.
  if (sel >= 0) ShowSelectedLineAgain(Box(), sel);
  else Box()->ChangeValue(StrToWx(StrReplace(WxToStr(GetValue()), from, to)));
  --FQuiet;
}
