/*
 * Extends the toolkit's editable combo box with placeholder words in angle brackets, which stand
 * for spaces, tabs, line breaks and empty text, and with a language that decides the words and the
 * decimal separator. Typing, choices and handled arrow keys end in Change, which calls
 * OnSelectionChange and then OnChange. SetItems, SetItemIndex and SetLanguage raise FConverting
 * while they work, so that text events from their own changes do not reach Change. The flag does
 * not count, so none of them may call another while it is raised.
 */
#include "TextComboBox.h"

#include <algorithm>
#include <cctype>

#include "DropDownCount.h"
#include "QNKBasic.h"
#include "VxApplication.h"

namespace {

// Replaces every occurrence of AOld (ASCII, any letter case) by ANew.
std::string ReplaceAllIgnoreCase(const std::string& AText, const std::string& AOld, const std::string& ANew) {
  // An empty AOld would match everywhere without moving i forward, and the loop would not end.
  if (AOld.empty() || AText.size() < AOld.size()) return AText;
  std::string out;
  out.reserve(AText.size());
  size_t i = 0;
  while (i < AText.size()) {
    bool match = i + AOld.size() <= AText.size();
    // The casts keep bytes above 127 from reaching tolower as negative values, which it does not
    // accept.
    for (size_t k = 0; match && k < AOld.size(); ++k)
      match = std::tolower(static_cast<unsigned char>(AText[i + k])) ==
              std::tolower(static_cast<unsigned char>(AOld[k]));
    if (match) {
      out += ANew;
      i += AOld.size();
    } else {
      out += AText[i++];
    }
  }
  return out;
}

std::string ReplaceAll(const std::string& AText, const std::string& AOld, const std::string& ANew) {
  if (AOld.empty()) return AText;
  std::string out;
  size_t pos = 0;
  for (size_t p = AText.find(AOld); p != std::string::npos; p = AText.find(AOld, pos)) {
    out.append(AText, pos, p - pos);
    out += ANew;
    pos = p + AOld.size();
  }
  out.append(AText, pos, std::string::npos);
  return out;
}

struct TPlaceholders {
  const char* Empty;
  const char* Space;
  const char* LineBreak;
};

const TPlaceholders& PlaceholdersOf(int ALanguage) {
  static const TPlaceholders en{"<empty>", "<space>", "<linebreak>"};
  static const TPlaceholders de{"<leer>", "<leerzeichen>", "<zeilenumbruch>"};
  static const TPlaceholders es{"<vacio>", "<espacio>", "<salto-de-linea>"};
  static const TPlaceholders fr{"<vide>", "<espace>", "<saut-de-ligne>"};
  switch (ALanguage) {
    case 1: return de;
    case 4: return es;
    case 6: return fr;
    default: return en;
  }
}

}  // namespace

TTextComboBox::TTextComboBox(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TComboRowsHeldOnFill<wxComboBox>>(AOwner, AParent, wxID_ANY, wxString(), wxDefaultPosition,
                                                    wxDefaultSize, 0, nullptr, 0) {
  // A choice from the list writes the text too, so the text event alone
  // reports both a choice and typing, once each.
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    if (!FConverting) Change();
  });
  ApplyDropDownCount(this, FDropDownCount);
  Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
    const int key = e.GetKeyCode();
    if (!ArrowKeysTraverseList || e.HasAnyModifiers() || (key != WXK_UP && key != WXK_DOWN) || GetCount() == 0) {
      e.Skip();
      return;
    }
    const int cur = GetSelection();
    const int last = static_cast<int>(GetCount()) - 1;
    // Without a selected row both keys go to row 0; otherwise the step stops at the ends. In five
    // rows, Down on row 4 gives clamp(5, 0, 4) = 4, and the key is consumed without a report.
    const int next = cur == wxNOT_FOUND ? 0 : std::clamp(cur + (key == WXK_DOWN ? 1 : -1), 0, last);
    if (next == cur) return;
    SetItemIndex(next);
    // SetItemIndex mutes the text event, so the change is reported here.
    Change();
  });
}

void TTextComboBox::SetItems(const TStrArray& AItems) {
  FConverting = true;
  // Clear empties the text field along with the rows, so the text is saved here and put back by
  // ChangeValue, which sends no event.
  const wxString text = GetValue();
  wxComboBox::Clear();
  wxArrayString rows;
  rows.reserve(AItems.size());
  for (const std::string& item : AItems) rows.Add(StrToWx(item));
  Append(rows);
  ChangeValue(text);
  FConverting = false;
  ApplyAutoComplete();
}

void TTextComboBox::SetItemIndex(int AIndex) {
  if (AIndex < -1 || AIndex >= static_cast<int>(GetCount())) return;
  FConverting = true;
  SetSelection(AIndex);
  FConverting = false;
}

void TTextComboBox::SetDropDownCount(int ACount) {
  FDropDownCount = ACount;
  ApplyDropDownCount(this, ACount);
}

void TTextComboBox::SetAutoComplete(bool AValue) {
  SetAutoCompleteText(AValue ? (FAutoCompleteText | cbactEnabled) : (FAutoCompleteText & ~cbactEnabled));
}

void TTextComboBox::SetAutoCompleteText(uint8_t AValue) {
  FAutoCompleteText = AValue;
  ApplyAutoComplete();
}

void TTextComboBox::ApplyAutoComplete() {
  wxArrayString items;
  if (AutoComplete())
    for (unsigned i = 0; i < GetCount(); ++i) items.Add(GetString(i));
  wxTextEntry::AutoComplete(items);  // an empty list switches completion off
}

TNotifyEvent* TTextComboBox::FindNotifyEvent(const std::string& AName) {
  return AName == "OnChange" ? &OnChange : nullptr;
}

std::string TTextComboBox::GetTextRaw() const { return WxToStr(GetValue()); }

void TTextComboBox::SetTextRaw(const std::string& AText) {
  if (GetTextRaw() == AText) return;
  // SetValue, unlike ChangeValue, sends a text event, so a different text set here is reported
  // through Change.
  SetValue(StrToWx(AText));
}

TStrArray TTextComboBox::ItemsList() const {
  TStrArray r;
  for (unsigned i = 0; i < GetCount(); ++i) r.push_back(WxToStr(GetString(i)));
  return r;
}

// Accepts the words of all four languages whatever FLanguage is, in any letter case.
std::string TTextComboBox::PlaceholdersToChars(const std::string& AText) const {
  if (AText.find('<') == std::string::npos) return AText;
  std::string s = AText;
  if (ReplaceLinebreak)
    for (const char* p : {"<linebreak>", "<zeilenumbruch>", "<salto-de-linea>", "<saut-de-ligne>"})
      s = ReplaceAllIgnoreCase(s, p, "\n");
  if (ReplaceSpace)
    for (const char* p : {"<space>", "<leerzeichen>", "<espace>", "<espacio>"}) s = ReplaceAllIgnoreCase(s, p, " ");
  if (s.find('<') != std::string::npos) {
    if (ReplaceTab) s = ReplaceAllIgnoreCase(s, "<tab>", "\t");
    if (ReplaceEmpty)
      for (const char* p : {"<empty>", "<leer>", "<vacio>", "<vide>"}) s = ReplaceAllIgnoreCase(s, p, "");
  }
  return s;
}

std::string TTextComboBox::CharsToPlaceholders(const std::string& AText) const {
  const TPlaceholders& ph = PlaceholdersOf(FLanguage);
  std::string s = AText;
  // The empty test looks at the whole text and comes first. The words hold no space, tab or line
  // break, so the later steps leave a word already put in alone.
  if (ReplaceEmpty && s.empty()) s = ph.Empty;
  if (ReplaceSpace) s = ReplaceAll(s, " ", ph.Space);
  if (ReplaceLinebreak) s = ReplaceAll(s, "\n", ph.LineBreak);
  if (ReplaceTab) s = ReplaceAll(s, "\t", "<tab>");
  return s;
}

std::string TTextComboBox::ConvertForLanguage(const std::string& AText) const {
  std::string s = AText;
  // Language 1 turns 3.14 into 3,14 and language 0 turns 3,14 into 3.14; the others take the
  // system's separator.
  if (ReplaceDecimalSeparatorForLanguage) {
    const std::string sys(1, DefaultFormatSettings().DecimalSeparator);
    if (s.find('.') != std::string::npos) {
      if (FLanguage == 1)
        s = ReplaceAll(s, ".", ",");
      else if (FLanguage != 0)
        s = ReplaceAll(s, ".", sys);
    } else if (s.find(',') != std::string::npos) {
      if (FLanguage == 0)
        s = ReplaceAll(s, ",", ".");
      else if (FLanguage != 1)
        s = ReplaceAll(s, ",", sys);
    }
  }
  // Going to characters and back swaps the words' language: with ReplaceSpace set and language 1,
  // the English word for a space becomes a space and then the German word.
  if (s.find('<') != std::string::npos) s = CharsToPlaceholders(PlaceholdersToChars(s));
  return s;
}

void TTextComboBox::SetLanguage(int ALanguage) {
  FLanguage = ALanguage;
  // A display conversion, not an edit: no change events.
  FConverting = true;
  // The field's text is converted before the rows are rewritten, so the result does not depend on
  // what SetString does to the field. FLanguage must be set by then, as the conversion reads it.
  const std::string text = ConvertForLanguage(GetTextRaw());
  for (unsigned i = 0; i < GetCount(); ++i) {
    const std::string item = WxToStr(GetString(i));
    const std::string conv = ConvertForLanguage(item);
    if (conv != item) SetString(i, StrToWx(conv));
  }
  if (text != GetTextRaw()) ChangeValue(StrToWx(text));
  FConverting = false;
}

void TTextComboBox::Change() {
  if (OnSelectionChange) OnSelectionChange(this, GetTextRaw(), GetTextReplaced());
  FireEvent(OnChange, this);
}

void TTextComboBox::SetLayoutDirection(wxLayoutDirection ADirection) {
  const wxLayoutDirection before = GetLayoutDirection();
  TWinControl<TComboRowsHeldOnFill<wxComboBox>>::SetLayoutDirection(ADirection);
  if (GetLayoutDirection() == before) return;
  // Collapses the text selection to its start: 2 to 5 becomes a caret at 2, and a caret without a
  // selection stays where it is. The forms with two arguments act on the text, not on the rows.
  long from = 0, to = 0;
  GetSelection(&from, &to);
  SetSelection(from, from);
  Refresh();
}
