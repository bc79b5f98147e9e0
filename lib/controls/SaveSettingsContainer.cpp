#include "SaveSettingsContainer.h"

#include <algorithm>

#include "FileFormatComboBox.h"
#include "QNKBasic.h"
#include "QNKDocINI.h"
#include "TextFitting.h"
#include "VxApplication.h"
#include "VxLayout.h"

namespace {

constexpr int kLabelGap = 8;

const char* const kKeyFolder = "folder";
const char* const kKeyName = "name";
const char* const kKeyFormat = "format";
const char* const kKeyOverwrite = "overwrite_file";
const char* const kKeyDelete = "delete_original_file";
const char* const kKeyOpen = "open_file_after_creating";
const char* const kKeySaveOnly = "save_only_in_case_of_change";
const char* const kKeyKeepDate = "keep_file_date";

TStrArray PanelImageFormats(bool AAll) {
  if (!AAll) return {"JPG", "PNG", "BMP"};
  TStrArray rows = FileFormatAllImageRows();
  for (std::string& r : rows)
    if (r == "MNG - Multiple Image Network Graphics") r = "MNG - Multiple-Image Network Graphics";
  return rows;
}

TStrArray FormatChoices(TSaveSettingsContainerStorageProfile P) {
  switch (P) {
    case spImgDefFromFile:
    case spImgDefNew:
      return PanelImageFormats(false);
    case spImgAllFromFile:
    case spImgAllNew:
      return PanelImageFormats(true);
    case spTextDefFromFile:
    case spTextDefNew:
      return {"TXT", "DAT"};
    case spTextAndImgDefFromFile:
    case spTextAndImgDefNew:
      return {"TXT", "DAT", "JPG", "PNG", "BMP"};
    case spTextImgSpreadsheetDefFromFile:
    case spTextImgSpreadsheetDefNew:
      return {"TXT", "DAT", "XLSX", "ODS", "JPG", "PNG", "BMP"};
    case spTextDocImgSpreadsheetDefFromFile:
    case spTextDocImgSpreadsheetDefNew:
      return {"TXT", "DAT", "DOCX", "ODT", "XLSX", "ODS", "JPG", "PNG", "BMP"};
    case spCustom:
      break;
  }
  return {};
}

// "PNG - Portable Network Graphics" gives "PNG"; "txt " gives "txt".
std::string FormatOfBoxText(std::string AText) {
  const size_t dash = AText.find(" - ");
  if (dash != std::string::npos) AText.resize(dash);
  return Trim(AText);
}

}  // namespace

std::string LocalizeKeepPlaceholder(const std::string& AText, int ALanguage) {
  std::string r = AText;
  if (r.find('<') == std::string::npos) return r;
  for (const char* other : {"<beibehalten>", "<preservar>", "<conserver>"}) r = StrReplace(r, other, "<keep>");
  if (ALanguage == 1) r = StrReplace(r, "<keep>", "<beibehalten>");
  else if (ALanguage == 4) r = StrReplace(r, "<keep>", "<preservar>");
  else if (ALanguage == 6) r = StrReplace(r, "<keep>", "<conserver>");
  return r;
}

std::string LocalizeSavePlaceholders(const std::string& AText, int ALanguage) {
  if (AText.empty()) return AText;
  std::string t = LocalizeKeepPlaceholder(AText, ALanguage);
  if (t.find('%') == std::string::npos) return t;
  for (const char* s : {"%ordner%/neu", "%carpeta%/nuevo", "%dossier%/nouveau"}) t = StrReplace(t, s, "%folder%/new");
  for (const char* s : {"%ordner", "%dossier", "%carpeta"}) t = StrReplace(t, s, "%folder");
  t = StrReplace(t, "%jjjj%", "%yyyy%");
  t = StrReplace(t, "%jj%", "%yy%");
  t = StrReplace(t, "%tt%", "%dd%");
  t = StrReplace(t, "%t%", "%d%");
  if (ALanguage == 1) {
    t = StrReplace(t, "%yyyy%", "%jjjj%");
    t = StrReplace(t, "%yy%", "%jj%");
    t = StrReplace(t, "%dd%", "%tt%");
    t = StrReplace(t, "%d%", "%t%");
  }
  return t;
}

// ---- TSaveSettingsBox ----------------------------------------------------------------

TSaveSettingsBox::TSaveSettingsBox(TComponent* AOwner, wxWindow* AParent)
    : TSwitchableComboBox(AOwner, AParent, true) {}

void TSaveSettingsBox::Report() {
  if (FQuiet > 0) return;
  const std::string t = Text();
  if (t == FLast) return;
  FLast = t;
  FireEvent(OnChange, this);
}

void TSaveSettingsBox::SetTextQuietly(const std::string& AText) {
  ++FQuiet;
  const wxString w = StrToWx(AText);
  if (AllowEditing()) {
    if (w != GetValue()) Box()->ChangeValue(w);
  } else {
    // A list-only box has no text field of its own: it can show one of its
    // rows or none. A text without a row selects none rather than leaving
    // the previous row on show (the toolkit refuses a text there and the
    // box went on showing "<keep>" while the value was "PNG").
    int i = FindString(w, true);
    if (i == wxNOT_FOUND && RowOfText) i = RowOfText(AText);
    if (i != wxNOT_FOUND && i == GetSelection())
      ShowSelectedLineAgain(Box(), i);  // the line may have been re-captioned: shown anew
    else
      SetSelection(i);
  }
  // What the box stands for: a list-only box that shows no row, or the row
  // that begins with it, still stands for the text it was given.
  FLast = AllowEditing() ? Text() : AText;
  --FQuiet;
}

void TSaveSettingsBox::SetTextReported(const std::string& AText) {
  const std::string before = FLast;
  SetTextQuietly(AText);
  if (FLast != before) FireEvent(OnChange, this);
}

void TSaveSettingsBox::SetChoicesQuietly(const TStrArray& AItems, int ASelect) {
  ++FQuiet;
  Freeze();
  Box()->Clear();
  for (const std::string& s : AItems) Box()->Append(StrToWx(s));
  if (ASelect >= 0 && ASelect < static_cast<int>(GetCount())) SetSelection(ASelect);
  Thaw();
  FLast = Text();
  --FQuiet;
}

TStrArray TSaveSettingsBox::ItemsList() const {
  TStrArray r;
  for (unsigned i = 0; i < GetCount(); ++i) r.push_back(WxToStr(GetString(i)));
  return r;
}

// ---- TSaveSettingsContainer -------------------------------------------------------------

TSaveSettingsContainer::TSaveSettingsContainer(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TFocusContainer<wxPanel>>(AOwner, AParent, wxID_ANY, wxDefaultPosition,
                           wxSize(ScaleDesign(150), ScaleDesign(250)), wxTAB_TRAVERSAL | wxBORDER_NONE),
      FCreator(std::make_unique<TFileNameCreatorObj>()) {
  ++FBuilding;
  FRbOverwrite = new TRadioButtonML(this, this);
  FRbOverwrite->SetCaption("Overwrite File");
  FRbNewFile = new TRadioButtonML(this, this);
  FRbNewFile->SetCaption("Save as new File");
  FRbNewFile->SetValue(true);

  auto makeRow = [this](TLabel*& ALabel, TSaveSettingsBox*& ABox, const std::string& ACaption) {
    auto* row = new TRawPanel(this, this);
    ALabel = new TLabel(this, row);
    ALabel->SetCaption(ACaption);
    ABox = new TSaveSettingsBox(this, row);
    ABox->SetDropDownCount(16);
    ABox->SetChoicesQuietly({"<keep>"}, 0);
    return row;
  };
  FFolderRow = makeRow(FFolderLabel, FFolderBox, FCaptionFolder);
  FFolderButton = new TButton(this, FFolderRow);
  FFolderButton->SetCaption("...");
  FFolderButton->SetWindowStyleFlag(FFolderButton->GetWindowStyleFlag() | wxBU_EXACTFIT);
  // Each box starts showing "<keep>"; the value of the name ("%name%-1")
  // is stored apart from it until the box reports a change or the value is
  // written.
  FNameRow = makeRow(FNameLabel, FNameBox, FCaptionName);
  FFormatRow = makeRow(FFormatLabel, FFormatBox, FCaptionFormat);

  FCbSaveOnly = new TCheckBoxML(this, this);
  FCbSaveOnly->SetCaption("Save only in case of a Change");
  FCbKeepDate = new TCheckBoxML(this, this);
  FCbKeepDate->SetCaption("Keep Date of original File");
  FCbDelete = new TCheckBoxML(this, this);
  FCbDelete->SetCaption("Delete original File");
  FCbOpen = new TCheckBoxML(this, this);
  FCbOpen->SetCaption("Open File after creating");

  FFolderBox->OnChange = [this](TComponent*) {
    FValFolder = FFolderBox->Value();
    Changed();
  };
  FNameBox->OnChange = [this](TComponent*) {
    FValName = FNameBox->Value();
    Changed();
  };
  // A format value stands for the row that begins with it ("PNG" for
  // "PNG - Portable Network Graphics"), as a choice of that row gives it.
  FFormatBox->RowOfText = [this](const std::string& AValue) {
    const std::string key = Trim(AValue);
    for (unsigned i = 0; i < FFormatBox->GetCount(); ++i)
      if (AsciiUpperCase(FormatOfBoxText(WxToStr(FFormatBox->GetString(i)))) == AsciiUpperCase(key)) return static_cast<int>(i);
    return static_cast<int>(wxNOT_FOUND);
  };
  FFormatBox->OnChange = [this](TComponent*) {
    FValFormat = FormatOfBoxText(FFormatBox->Value());
    Changed();
  };
  // A switch changes both radio buttons, and each reports its change.
  auto radio = [this](TComponent*) {
    FOptOverwriteFile = FRbOverwrite->Checked();
    Changed();
    Changed();
  };
  FRbOverwrite->OnChange = radio;
  FRbNewFile->OnChange = radio;
  FCbSaveOnly->OnChange = [this](TComponent*) {
    FOptSaveOnlyInCaseOfChange = FCbSaveOnly->Checked();
    Changed();
  };
  FCbKeepDate->OnChange = [this](TComponent*) {
    FOptKeepDateOfOriginalFile = FCbKeepDate->Checked();
    Changed();
  };
  FCbDelete->OnChange = [this](TComponent*) {
    FOptDeleteOriginalFile = FCbDelete->Checked();
    Changed();
  };
  FCbOpen->OnChange = [this](TComponent*) {
    FOptOpenFileAfterCreating = FCbOpen->Checked();
    Changed();
  };
  FFolderButton->OnClick = [this](TComponent*) { FolderButtonClick(); };
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    ArrangeNow();
    e.Skip();
  });
  ComputeIndent();
  --FBuilding;
  ArrangeNow();
}

TSaveSettingsContainer::~TSaveSettingsContainer() { FCreator.reset(); }

TNotifyEvent* TSaveSettingsContainer::FindNotifyEvent(const std::string& AName) {
  return AName == "OnChange" ? &OnChange : nullptr;
}

void TSaveSettingsContainer::Changed() {
  // Every change of a child control is reported, the program's writes
  // (accessors, LoadSettings, ResetOptions) included; only building the
  // panel and filling the boxes with a profile's choices stay quiet.
  if (FBuilding == 0) FireEvent(OnChange, this);
}

// ---- layout

void TSaveSettingsContainer::ComputeIndent() {
  const wxFont font = GetFont();
  FIndent = FShowOverwriteFile ? GetTextWidthForFont(font, "wo") : 0;
  FLabelWidth = std::max({GetTextWidthForFont(font, FCaptionFormat), GetTextWidthForFont(font, FCaptionName),
                          GetTextWidthForFont(font, FCaptionFolder)});
  ArrangeNow();
}

void TSaveSettingsContainer::ArrangeRow(TRawPanel* ARow, TLabel* ALabel, TSaveSettingsBox* ABox, TButton* AButton,
                                        int AWidth) {
  const int h = ABox->GetBestSize().y;
  const int gap = ScaleDesign(kLabelGap);
  int bw = 0;
  if (AButton) bw = std::max(h, AButton->GetBestSize().x);
  const int lw = FLabelWidth;
  // The label stands at the reading start, the button at the end; the box
  // fills the rest.
  int boxX = lw + gap + FIndent;
  int boxW = AWidth - boxX - (AButton ? bw + ScaleDesign(1) : 0);
  boxW = std::max(boxW, 1);
  const int lh = ALabel->GetBestSize().y;
  if (!FRightToLeft) {
    ALabel->SetSize(0, (h - lh) / 2, lw, lh);
    ABox->SetSize(boxX, 0, boxW, h);
    if (AButton) AButton->SetSize(AWidth - bw, 0, bw, h);
  } else {
    ALabel->SetSize(AWidth - lw, (h - lh) / 2, lw, lh);
    ABox->SetSize(AWidth - boxX - boxW, 0, boxW, h);
    if (AButton) AButton->SetSize(0, 0, bw, h);
  }
  ARow->SetSize(ARow->GetPosition().x, ARow->GetPosition().y, ARow->GetSize().x, h);
}

int TSaveSettingsContainer::ContentHeight() const {
  // Mirrors ArrangeNow's walk without placing anything.
  const int L = ScaleDesign(VerticalControlDistanceLarge), S = ScaleDesign(VerticalControlDistanceSmall);
  const bool anyOption = FShowSaveOnly || FShowKeepDate || FShowDelete || FShowOpen;
  int y = 0;
  if (FShowOverwriteFile) y += FRbOverwrite->GetSize().y + 1 + FRbNewFile->GetSize().y + 1;
  const int rowH = FFolderBox->GetBestSize().y;
  y += L + (FShowOverwriteFile ? L : S) + rowH;
  y += L + S + rowH;
  y += L + (anyOption ? L : S) + rowH;
  for (const TCheckBoxML* c : {FCbSaveOnly, FCbKeepDate, FCbDelete, FCbOpen})
    if (c->IsShown()) y += 1 + c->GetSize().y;
  return y;
}

wxSize TSaveSettingsContainer::DoGetBestSize() const { return wxSize(ScaleDesign(150), ContentHeight()); }

void TSaveSettingsContainer::SetAutoSize(bool AValue) {
  FAutoSize = AValue;
  ArrangeNow();
}

void TSaveSettingsContainer::ArrangeNow() {
  if (FArranging || !FCbOpen) return;
  FArranging = true;
  const int w = GetClientSize().x;
  const int L = ScaleDesign(VerticalControlDistanceLarge), S = ScaleDesign(VerticalControlDistanceSmall);
  const bool anyOption = FShowSaveOnly || FShowKeepDate || FShowDelete || FShowOpen;
  int y = 0;
  auto stack = [&](wxWindow* AChild, int AX, int AW, int ATop, int ABottom) {
    y += ATop;
    AChild->SetSize(AX, y, std::max(AW, 1), AChild->GetSize().y);
    y += AChild->GetSize().y + ABottom;
  };
  if (FShowOverwriteFile) {
    for (TRadioButtonML* rb : {FRbOverwrite, FRbNewFile}) {
      rb->SetSize(0, y, std::max(w, 1), rb->GetSize().y);
      rb->AdjustSize();
      y += rb->GetSize().y + 1;
    }
  }
  // The rows stand under the radio buttons' captions.
  const int rowX = FRightToLeft ? 0 : FIndent;
  const int rowW = w - FIndent;
  ArrangeRow(FFolderRow, FFolderLabel, FFolderBox, FFolderButton, rowW);
  ArrangeRow(FNameRow, FNameLabel, FNameBox, nullptr, rowW);
  ArrangeRow(FFormatRow, FFormatLabel, FFormatBox, nullptr, rowW);
  // Without the radio buttons only the spacing below the row shrinks; it
  // keeps its top spacing.
  stack(FFolderRow, rowX, rowW, L, FShowOverwriteFile ? L : S);
  stack(FNameRow, rowX, rowW, L, S);
  stack(FFormatRow, rowX, rowW, L, anyOption ? L : S);
  for (TCheckBoxML* c : {FCbSaveOnly, FCbKeepDate, FCbDelete, FCbOpen}) {
    if (!c->IsShown()) continue;
    y += 1;
    c->SetSize(0, y, std::max(w, 1), c->GetSize().y);
    c->AdjustSize();
    y += c->GetSize().y;
  }
  if (FAutoSize && y != GetSize().y) {
    SetSize(GetSize().x, y);
    InvalidateBestSize();
    if (GetParent()) Realign(GetParent());
  }
  FArranging = false;
}

void TSaveSettingsContainer::SetRightToLeft(bool AValue) {
  if (AValue == FRightToLeft) return;
  FRightToLeft = AValue;
  for (TSaveSettingsBox* b : {FFolderBox, FNameBox, FFormatBox})
    if (b->AllowEditing()) b->Box()->SetSelection(b->Box()->GetInsertionPoint(), b->Box()->GetInsertionPoint());
  ComputeIndent();
  Refresh();
}

// ---- write accessors

void TSaveSettingsContainer::SetValFolder(const std::string& AValue) {
  if (AValue == FValFolder) return;
  FValFolder = AValue;
  FFolderBox->SetTextReported(AValue);
}

void TSaveSettingsContainer::SetValName(const std::string& AValue) {
  if (AValue == FValName) return;
  FValName = AValue;
  FNameBox->SetTextReported(AValue);
}

void TSaveSettingsContainer::SetValFormat(const std::string& AValue) {
  if (AValue == FValFormat) return;
  FValFormat = AValue;
  FFormatBox->SetTextReported(AValue);
}

void TSaveSettingsContainer::SetOptOverwriteFile(bool AValue) {
  if (AValue == FOptOverwriteFile) return;
  FOptOverwriteFile = AValue;
  // The radio buttons report the switch.
  if (AValue)
    FRbOverwrite->SetChecked(true);
  else
    FRbNewFile->SetChecked(true);
  FOptOverwriteFile = AValue;
}

#define VX_OPT_SETTER(Setter, Field, Check)      \
  void TSaveSettingsContainer::Setter(bool AValue) { \
    if (AValue == Field) return;                  \
    Field = AValue;                               \
    Check->SetChecked(AValue); /* it reports */   \
  }
VX_OPT_SETTER(SetOptSaveOnlyInCaseOfChange, FOptSaveOnlyInCaseOfChange, FCbSaveOnly)
VX_OPT_SETTER(SetOptKeepDateOfOriginalFile, FOptKeepDateOfOriginalFile, FCbKeepDate)
VX_OPT_SETTER(SetOptDeleteOriginalFile, FOptDeleteOriginalFile, FCbDelete)
VX_OPT_SETTER(SetOptOpenFileAfterCreating, FOptOpenFileAfterCreating, FCbOpen)
#undef VX_OPT_SETTER

void TSaveSettingsContainer::CaptionChanged() {
  // The labels are as wide as the widest caption and the boxes start after
  // them: a caption set at any time measures the labels anew. (Set by the
  // host after the panel was made, a longer caption lay under its box, which
  // kept the place measured for "Name:".)
  if (FBuilding == 0) ComputeIndent();
}

void TSaveSettingsContainer::SetCaptionFolder(const std::string& AValue) {
  if (AValue == FCaptionFolder) return;
  FCaptionFolder = AValue;
  FFolderLabel->SetCaption(AValue);
  CaptionChanged();
}

void TSaveSettingsContainer::SetCaptionName(const std::string& AValue) {
  if (AValue == FCaptionName) return;
  FCaptionName = AValue;
  FNameLabel->SetCaption(AValue);
  CaptionChanged();
}

void TSaveSettingsContainer::SetCaptionFormat(const std::string& AValue) {
  if (AValue == FCaptionFormat) return;
  FCaptionFormat = AValue;
  FFormatLabel->SetCaption(AValue);
  CaptionChanged();
}

void TSaveSettingsContainer::SetAllowCustomFormat(bool AValue) {
  if (AValue == FAllowCustomFormat) return;
  FAllowCustomFormat = AValue;
  // The box is made anew as the other kind; that reports nothing, so the
  // values stay as they are.
  FFormatBox->SetAllowEditing(AValue);
}

void TSaveSettingsContainer::SetShowOverwriteFile(bool AValue) {
  if (AValue == FShowOverwriteFile) return;
  FShowOverwriteFile = AValue;
  FRbOverwrite->Show(AValue);
  FRbNewFile->Show(AValue);
  ComputeIndent();
}

#define VX_SHOW_SETTER(Setter, Field, Check) \
  void TSaveSettingsContainer::Setter(bool AValue) { \
    if (AValue == Field) return;                  \
    Field = AValue;                               \
    Check->Show(AValue);                          \
    ArrangeNow();                                 \
  }
VX_SHOW_SETTER(SetShowSaveOnlyInCaseOfChange, FShowSaveOnly, FCbSaveOnly)
VX_SHOW_SETTER(SetShowKeepDateOfOriginalFile, FShowKeepDate, FCbKeepDate)
VX_SHOW_SETTER(SetShowDeleteOriginalFile, FShowDelete, FCbDelete)
VX_SHOW_SETTER(SetShowOpenFileAfterCreating, FShowOpen, FCbOpen)
#undef VX_SHOW_SETTER

void TSaveSettingsContainer::SetStorageProfile(TSaveSettingsContainerStorageProfile AValue) {
  if (AValue == FStorageProfile) return;
  FStorageProfile = AValue;
  if (AValue == spCustom) return;
  SetAllowCustomFormat(AValue >= spTextDefFromFile);
  const bool fromFile = (static_cast<int>(AValue) % 2) == 1;
  ++FBuilding;
  auto fill = [](TSaveSettingsBox* ABox, const TStrArray& AItems, int ASelect) {
    ABox->SetChoicesQuietly(AItems, ASelect);
  };
  if (fromFile) {
    fill(FFolderBox, {"<keep>", "%folder%/new", "%folder%/%yyyy%-%mm%-%tt%"}, 0);
    fill(FNameBox,
         {"<keep>", "%name%-1", "%name%", "%num%", "%abs0num%", "%abs0num%-%abs%", "%folder1%-%num%",
          "%yyyy%-%mm%-%tt%", "%hh%-%ii%-%ss%", "%date% %time%", "%name%_%date%_%time%"},
         1);
  } else {
    fill(FFolderBox, {}, -1);
    fill(FNameBox, {"%yyyy%-%mm%-%tt%", "%hh%-%ii%-%ss%", "%date% %time%"}, -1);
  }
  TStrArray formats;
  if (fromFile) formats.push_back("<keep>");
  for (const std::string& f : FormatChoices(AValue)) formats.push_back(f);
  if (AValue == spImgAllFromFile || AValue == spImgAllNew) FFormatBox->SetDropDownCount(25);
  fill(FFormatBox, formats, formats.empty() ? -1 : 0);
  // The boxes show the values the panel holds (and acts on): a "New"
  // profile showed an empty folder, an empty name and its first format
  // while the values stayed "<keep>", "%name%-1" and "<keep>". A fixed
  // list without a row for the value shows no row.
  FFolderBox->SetTextQuietly(FValFolder);
  FNameBox->SetTextQuietly(FValName);
  FFormatBox->SetTextQuietly(FValFormat);
  --FBuilding;
}

void TSaveSettingsContainer::SyncValuesFromBoxes() {
  FValFolder = FFolderBox->Value();
  FValName = FNameBox->Value();
  FValFormat = FormatOfBoxText(FFormatBox->Value());
}

// ---- operations

bool TSaveSettingsContainer::SetTargetFromPath(const std::string& APath) {
  if (APath.empty()) return false;
  std::string folder, name, ext;
  // A dot in a folder name is no extension: such a split is not taken
  // (split at that dot, /home/a.b/file would give the format "b/file").
  if (SplitFilePath(APath, folder, name, ext) && ext.find('/') == std::string::npos) {
    SetValFolder(folder);
    SetValName(name);
    SetValFormat(ext);
    return true;
  }
  std::string front;
  if (SplitFileNameExt(APath, front, ext) && ext.find('/') == std::string::npos) {
    SetValName(front);
    SetValFormat(ext);
    return true;
  }
  return false;
}

void TSaveSettingsContainer::ResetOptions() {
  if (FShowOverwriteFile) SetOptOverwriteFile(DefaultOptOverwriteFile);
  if (FShowDelete) SetOptDeleteOriginalFile(DefaultOptDeleteOriginalFile);
  if (FShowOpen) SetOptOpenFileAfterCreating(DefaultOptOpenFileAfterCreating);
  if (FShowSaveOnly) SetOptSaveOnlyInCaseOfChange(DefaultOptSaveOnlyInCaseOfChange);
  if (FShowKeepDate) SetOptKeepDateOfOriginalFile(DefaultOptKeepDateOfOriginalFile);
}

void TSaveSettingsContainer::SaveSettings(TDocINI& AIni, const std::string& ASection,
                                          bool ASaveNoDefaultValues) const {
  AIni.WriteString(ASection, kKeyFolder, FValFolder);
  AIni.WriteString(ASection, kKeyName, FValName);
  AIni.WriteString(ASection, kKeyFormat, FValFormat);
  auto opt = [&](bool AShown, const char* AKey, bool AValue, bool ADefault) {
    if (!AShown) return;
    if (ASaveNoDefaultValues && AValue == ADefault) return;
    AIni.WriteBool(ASection, AKey, AValue);
  };
  opt(FShowOverwriteFile, kKeyOverwrite, FOptOverwriteFile, DefaultOptOverwriteFile);
  opt(FShowDelete, kKeyDelete, FOptDeleteOriginalFile, DefaultOptDeleteOriginalFile);
  opt(FShowOpen, kKeyOpen, FOptOpenFileAfterCreating, DefaultOptOpenFileAfterCreating);
  opt(FShowSaveOnly, kKeySaveOnly, FOptSaveOnlyInCaseOfChange, DefaultOptSaveOnlyInCaseOfChange);
  opt(FShowKeepDate, kKeyKeepDate, FOptKeepDateOfOriginalFile, DefaultOptKeepDateOfOriginalFile);
}

void TSaveSettingsContainer::LoadSettings(const TDocINI& AIni, const std::string& ASection,
                                          bool ALoadDefaultValueIfNoKey) {
  std::string s;
  if (AIni.TryReadString(ASection, kKeyFolder, s)) SetValFolder(s);
  if (AIni.TryReadString(ASection, kKeyName, s)) SetValName(s);
  if (AIni.TryReadString(ASection, kKeyFormat, s)) SetValFormat(s);
  auto opt = [&](bool AShown, const char* AKey, bool ADefault, void (TSaveSettingsContainer::*ASetter)(bool)) {
    if (!AShown) return;
    if (ALoadDefaultValueIfNoKey) {
      (this->*ASetter)(AIni.ReadBool(ASection, AKey, ADefault));
    } else {
      bool b = false;
      if (AIni.TryReadBool(ASection, AKey, b)) (this->*ASetter)(b);
    }
  };
  opt(FShowOverwriteFile, kKeyOverwrite, DefaultOptOverwriteFile, &TSaveSettingsContainer::SetOptOverwriteFile);
  opt(FShowDelete, kKeyDelete, DefaultOptDeleteOriginalFile, &TSaveSettingsContainer::SetOptDeleteOriginalFile);
  opt(FShowOpen, kKeyOpen, DefaultOptOpenFileAfterCreating, &TSaveSettingsContainer::SetOptOpenFileAfterCreating);
  opt(FShowSaveOnly, kKeySaveOnly, DefaultOptSaveOnlyInCaseOfChange,
      &TSaveSettingsContainer::SetOptSaveOnlyInCaseOfChange);
  opt(FShowKeepDate, kKeyKeepDate, DefaultOptKeepDateOfOriginalFile,
      &TSaveSettingsContainer::SetOptKeepDateOfOriginalFile);
}

std::string TSaveSettingsContainer::CreateTargetFileName(const std::string& AOldFileName) {
  TFileNameCreatorObj& c = *FCreator;
  c.SetFileNameOld(AOldFileName);
  // The creator gets the patterns in the form the boxes show them: a value
  // in another language's form ("%ordner%/neu", shown as "%folder%/new")
  // made a folder literally named "%ordner%", since the creator knows only
  // the English folder placeholders.
  c.SetFolderNew(LocalizeSavePlaceholders(FValFolder, 0));
  c.SetNameNew(LocalizeSavePlaceholders(FValName, 0));
  c.SetExtensionNew(LocalizeSavePlaceholders(FValFormat, 0));
  c.FileNumber = FileInfoFileNumber;
  c.FileCount = FileInfoFileCount;
  c.KeepSubDirs = OptKeepSubDirs;
  c.SetKeepSubDirsBaseDir(FileInfoBaseDir);
  c.RemoveDisallowedChars = RemoveDisallowedChars;
  c.DisallowedCharReplacement = RemovedDisallowedCharReplacement;
  return c.CreateFileName();
}
