#include "FileFormatComboBox.h"

#include "ComboBoxLines.h"
#include "DropDownCount.h"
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

namespace {
}  // namespace

TFileFormatComboBox::TFileFormatComboBox(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<wxComboBox>(AOwner, AParent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, 0) {
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
    if (FQuiet == 0) FireEvent(OnChange, this);
  });
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    // A choice from the list also changes the text; only typing reports here.
    if (FQuiet == 0 && FAllowEditing && GetSelection() == wxNOT_FOUND) FireEvent(OnChange, this);
  });
  BuildItems();
}

TNotifyEvent* TFileFormatComboBox::FindNotifyEvent(const std::string& AName) {
  return AName == "OnChange" ? &OnChange : nullptr;
}

void TFileFormatComboBox::SetAllowEditing(bool AValue) {
  FAllowEditing = AValue;
  SetEditable(AValue);
}

TStrArray TFileFormatComboBox::Rows() const {
  TStrArray r;
  for (unsigned i = 0; i < GetCount(); ++i) r.push_back(WxToStr(GetString(i)));
  return r;
}

void TFileFormatComboBox::BuildItems() {
  ++FQuiet;
  Freeze();
  wxComboBox::Clear();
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
      FDropDownCount = 25;
      ApplyDropDownCount(this, FDropDownCount);
      break;
    case ffpTextDefFromFile:
    case ffpTextDefNew:
      rows = &textRows;
      SetAllowEditing(true);
      break;
    case ffpCustom:
      break;
  }
  if (rows)
    for (const std::string& r : *rows) Append(StrToWx(r));
  if (GetCount() > 0) SetSelection(0);
  Thaw();
  --FQuiet;
}

void TFileFormatComboBox::SetProfile(TFileFormatComboBoxProfile AValue) {
  if (AValue == FProfile) return;
  FProfile = AValue;
  BuildItems();
}

void TFileFormatComboBox::SetProfileAsInt(int AProfile) {
  if (AProfile < 0 || AProfile > 6) return;
  FProfile = static_cast<TFileFormatComboBoxProfile>(AProfile);
  BuildItems();
}

std::string TFileFormatComboBox::Extension() const {
  std::string t = WxToStr(GetValue());
  const size_t p = t.find(" - ");
  if (p != std::string::npos) t.resize(p);
  size_t b = 0, e = t.size();
  while (b < e && static_cast<unsigned char>(t[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(t[e - 1]) <= ' ') --e;
  return t.substr(b, e - b);
}

void TFileFormatComboBox::SetExtension(const std::string& AExt) {
  const std::string e = AsciiUpperCase(AExt);
  for (unsigned i = 0; i < GetCount(); ++i) {
    const std::string row = AsciiUpperCase(WxToStr(GetString(i)));
    if (row == e || (row.size() > e.size() && row.compare(0, e.size(), e) == 0 && row[e.size()] == ' ')) {
      ++FQuiet;
      SetSelection(static_cast<int>(i));
      --FQuiet;
      return;
    }
  }
  if (!FAllowEditing) return;
  ++FQuiet;
  wxComboBox::SetValue(StrToWx(AExt));
  --FQuiet;
}

void TFileFormatComboBox::SetLanguage(int ALanguage) {
  BuildItems();
  std::string from, to;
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
  const int sel = GetSelection();
  for (unsigned i = 0; i < GetCount(); ++i) SetString(i, StrToWx(StrReplace(WxToStr(GetString(i)), from, to)));
  // The selected format shows its new caption at once.
  if (sel >= 0) ShowSelectedLineAgain(this, sel);
  else ChangeValue(StrToWx(StrReplace(WxToStr(GetValue()), from, to)));
  --FQuiet;
}
