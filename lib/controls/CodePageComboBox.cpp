/*
 * Fills a drop-down list with code pages and keeps the chosen one as a number. Names, keys and the
 * page list come from one vocabulary of functions shared by the boxes, with UTF-8 or the plain
 * number standing in where a function is not set. BuildItems writes the rows and FRowIds side by
 * side, so that Change finds the code page of a row and SetCodePage the row of a code page.
 */
#include "CodePageComboBox.h"

#include "DropDownCount.h"
#include "QNKTextFiles.h"
#include "VxApplication.h"

TCodePageVocabulary TextLibraryCodePageVocabulary() {
  TCodePageVocabulary v;
  v.SupportedCodePages = [](TIntArray& AList) { GetSupportedCodePages(AList); };
  v.DisplayName = [](int32_t ACodePage, bool ALong) { return CodePageDisplayName(ACodePage, ALong); };
  v.Key = [](int32_t ACodePage) { return CodePageKey(ACodePage); };
  v.CharsetName = [](int32_t ACodePage, bool AUpper, bool AHyphen) {
    return CodePageCharsetName(ACodePage, AUpper, AHyphen);
  };
  v.FromString = [](const std::string& AText) { return static_cast<int32_t>(CodePageFromString(AText)); };
  return v;
}

namespace {

// Built at the first call, so a box made during static initialization finds it ready.
TCodePageVocabulary& Vocabulary() {
  static TCodePageVocabulary v = TextLibraryCodePageVocabulary();
  return v;
}

// 65001 gives "UTF-8", 1252 gives "1252"; the unnamed flag is there to match the signature of
// DisplayName.
std::string FallbackName(int32_t ACodePage, bool) { return ACodePage == 65001 ? "UTF-8" : std::to_string(ACodePage); }

}  // namespace

void SetCodePageVocabulary(const TCodePageVocabulary& AVocabulary) { Vocabulary() = AVocabulary; }

const TCodePageVocabulary& CodePageVocabulary() { return Vocabulary(); }

TCodePageComboBox::TCodePageComboBox(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TDropDownList>(AOwner, AParent) {
  // Copied into the box before the first BuildItems; a vocabulary set later does not replace this
  // box's caption function.
  if (Vocabulary().DisplayName)
    CaptionFunction = Vocabulary().DisplayName;
  else
    CaptionFunction = FallbackName;
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { Change(GetSelection()); });
  BuildItems();
}

TNotifyEvent* TCodePageComboBox::FindNotifyEvent(const std::string& AName) {
  return AName == "OnChange" ? &OnChange : nullptr;
}

void TCodePageComboBox::BuildItems() {
  Freeze();
  Clear();
  FRowIds.clear();
  TIntArray pages;
  if (Vocabulary().SupportedCodePages)
    Vocabulary().SupportedCodePages(pages);
  else
    pages = {65001};
  auto caption = [this](int32_t AId) {
    return CaptionFunction ? CaptionFunction(AId, true) : FallbackName(AId, true);
  };
  if (FShowItemAutoDetect) {
    Append(StrToWx(caption(2)));
    FRowIds.push_back(2);
  }
  if (FShowItemKeep) {
    Append(StrToWx(caption(3)));
    FRowIds.push_back(3);
  }
  int selected = -1;
  for (int32_t id : pages) {
    std::string c = caption(id);
    // The search resumes 3 characters on, behind the "WIN" just written: "WINDOWS-1252" becomes
    // "WIN-1252".
    for (size_t p = c.find("WINDOWS"); p != std::string::npos; p = c.find("WINDOWS", p + 3)) c.replace(p, 7, "WIN");
    Append(StrToWx(c));
    FRowIds.push_back(id);
    if (id == FCodePage) selected = static_cast<int>(FRowIds.size()) - 1;
  }
  FDropDownCount = static_cast<int>(FRowIds.size());
  ApplyDropDownCount(this, FDropDownCount);
  SetSelection(selected >= 0 ? selected : wxNOT_FOUND);
  Thaw();
}

void TCodePageComboBox::UpdateItems() {
  const int index = GetSelection();
  BuildItems();
  // BuildItems looks for FCodePage among the pages alone. Going by index also brings back a chosen
  // auto-detect or keep row, whose place is the same while the flags are unchanged.
  SetSelection(index >= 0 && index < static_cast<int>(GetCount()) ? index : wxNOT_FOUND);
}

void TCodePageComboBox::SetShowItemAutoDetect(bool AValue) {
  if (AValue == FShowItemAutoDetect) return;
  FShowItemAutoDetect = AValue;
  BuildItems();
}

void TCodePageComboBox::SetShowItemKeep(bool AValue) {
  if (AValue == FShowItemKeep) return;
  FShowItemKeep = AValue;
  BuildItems();
}

void TCodePageComboBox::SetShowItems(bool AAutoDetect, bool AKeep) {
  FShowItemAutoDetect = AAutoDetect;
  FShowItemKeep = AKeep;
  // One rebuild serves both flags, where the two single setters could make two.
  BuildItems();
}

void TCodePageComboBox::SetCodePage(int32_t AValue) {
  // Selected again when the box shows no row (an owner cleared it).
  if (AValue == FCodePage && GetSelection() >= 0) return;
  // An id without a row, such as 2 while the auto-detect row is hidden, leaves the selection and
  // FCodePage as they were.
  for (size_t i = 0; i < FRowIds.size(); ++i) {
    if (FRowIds[i] != AValue) continue;
    SetSelection(static_cast<int>(i));
    FCodePage = AValue;
    return;
  }
}

void TCodePageComboBox::SetCodePageAsString(const std::string& AText) {
  SetCodePage(Vocabulary().FromString ? Vocabulary().FromString(AText) : 65001);
}

std::string TCodePageComboBox::CodePageAsStrId() const {
  return Vocabulary().Key ? Vocabulary().Key(FCodePage) : std::string("utf8");
}

std::string TCodePageComboBox::CodePageAsIsoString() const {
  return Vocabulary().CharsetName ? Vocabulary().CharsetName(FCodePage, true, true) : FallbackName(FCodePage, false);
}

std::string TCodePageComboBox::CodePageAsString() const {
  return Vocabulary().DisplayName ? Vocabulary().DisplayName(FCodePage, false) : FallbackName(FCodePage, false);
}

void TCodePageComboBox::Change(int AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int>(FRowIds.size())) return;
  if (GetSelection() != AIndex) SetSelection(AIndex);
  // Stored before the events, so that a handler reading the box gets the new code page.
  FCodePage = FRowIds[AIndex];
  if (OnSelectionChange) OnSelectionChange(this, FCodePage);
  FireEvent(OnChange, this);
}
