#include "VxDialogs.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/filedlg.h>

#include "VxForms.h"
#include "VxServices.h"
#include "VxWxString.h"

namespace {
TFileDialogHandler& FileDialogHandler() {
  static TFileDialogHandler h;
  return h;
}
}  // namespace

TFileDialogHandler SetFileDialogHandler(TFileDialogHandler AHandler) {
  TFileDialogHandler old = std::move(FileDialogHandler());
  FileDialogHandler() = std::move(AHandler);
  return old;
}

std::string AddDefaultExtension(const std::string& AFileName, const std::string& ADefaultExt) {
  if (ADefaultExt.empty() || AFileName.empty()) return AFileName;
  const size_t slash = AFileName.rfind('/');
  const size_t dot = AFileName.rfind('.');
  const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  // "name." is a name whose extension was left empty: it gets one after its dot.
  if (hasDot && dot + 1 < AFileName.size()) return AFileName;
  if (hasDot) return AFileName + (ADefaultExt[0] == '.' ? ADefaultExt.substr(1) : ADefaultExt);
  return AFileName + (ADefaultExt[0] == '.' ? "" : ".") + ADefaultExt;
}

std::string ToolkitFileFilter(const std::string& AFilter) {
  // Descriptions and patterns alternate: every second field is a pattern
  // list, its patterns separated by ";".
  std::string out;
  size_t start = 0;
  for (int field = 0;; ++field) {
    const size_t bar = AFilter.find('|', start);
    const std::string part = AFilter.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (field % 2 == 0) {
      out += part;
    } else {
      size_t p = 0;
      for (bool first = true;; first = false) {
        const size_t semi = part.find(';', p);
        std::string pattern = part.substr(p, semi == std::string::npos ? std::string::npos : semi - p);
        size_t b = pattern.find_first_not_of(' '), e = pattern.find_last_not_of(' ');
        if (b != std::string::npos && pattern.substr(b, e - b + 1) == "*.*") pattern = "*";
        out += (first ? "" : ";") + pattern;
        if (semi == std::string::npos) break;
        p = semi + 1;
      }
    }
    if (bar == std::string::npos) break;
    out += '|';
    start = bar + 1;
  }
  return out;
}

std::string FilterExtension(const std::string& AFilter, int AIndex) {
  if (AIndex < 1) return {};
  // Descriptions and patterns alternate: the pattern of filter n is field 2n - 1.
  size_t start = 0;
  for (int field = 0; field < 2 * AIndex - 1; ++field) {
    const size_t bar = AFilter.find('|', start);
    if (bar == std::string::npos) return {};
    start = bar + 1;
  }
  std::string pattern = AFilter.substr(start, AFilter.find('|', start) - start);
  pattern = pattern.substr(0, pattern.find(';'));
  while (!pattern.empty() && pattern.front() == ' ') pattern.erase(0, 1);
  while (!pattern.empty() && pattern.back() == ' ') pattern.pop_back();
  if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0) return {};
  const std::string ext = pattern.substr(2);
  if (ext.find_first_of("*?[]./\\") != std::string::npos) return {};
  return ext;
}

std::string SaveDialogFileName(const std::string& AFileName, const std::string& AFilter, int AFilterIndex,
                               const std::string& ADefaultExt) {
  const std::string ext = FilterExtension(AFilter, AFilterIndex);
  return AddDefaultExtension(AFileName, ext.empty() ? ADefaultExt : ext);
}

std::string ProposedSaveName(const std::string& AName, const std::string& AFilter, int AFilterIndex,
                             const std::string& ADefaultExt) {
  const std::string ext = FilterExtension(AFilter, AFilterIndex);
  if (ext.empty()) return SaveDialogFileName(AName, AFilter, AFilterIndex, ADefaultExt);
  const size_t slash = AName.rfind('/');
  const size_t dot = AName.rfind('.');
  const bool hasDot = dot != std::string::npos && (slash == std::string::npos ? dot > 0 : dot > slash + 1);
  return (hasDot ? AName.substr(0, dot) : AName) + "." + ext;
}

namespace {

// The index (from 0) of the filter that the GTK chooser AChooser shows, or -1
// when it shows none (GTK unsets its filter in some cases, e.g. after a path
// was typed). The toolkit's own GetFilterIndex asserts in that case, so the
// chooser is asked directly, through the GTK library the toolkit has loaded.
int GtkShownFilterIndex(void* AChooser) {
  using TGetFilter = void* (*)(void*);
  using TListFilters = void* (*)(void*);
  using TSListIndex = int (*)(void*, const void*);
  using TSListFree = void (*)(void*);
  static const auto getFilter = ToolkitFunction<TGetFilter>("gtk_file_chooser_get_filter");
  static const auto listFilters =
      ToolkitFunction<TListFilters>("gtk_file_chooser_list_filters");
  static const auto slistIndex = ToolkitFunction<TSListIndex>("g_slist_index");
  static const auto slistFree = ToolkitFunction<TSListFree>("g_slist_free");
  if (!AChooser || !getFilter || !listFilters || !slistIndex || !slistFree) return -1;
  void* filter = getFilter(AChooser);
  if (!filter) return -1;
  void* list = listFilters(AChooser);
  const int index = slistIndex(list, filter);
  slistFree(list);
  return index;
}

int CountFilters(const std::string& AFilter) {
  if (AFilter.empty()) return 0;
  return static_cast<int>((std::count(AFilter.begin(), AFilter.end(), '|') + 1) / 2);
}

}  // namespace

bool TFileDialog::Execute() {
  bool chosen = false;
  if (FileDialogHandler()) {
    chosen = FileDialogHandler()(*this);
  } else {
    long style = FSave ? wxFD_SAVE : wxFD_OPEN;
    if (FSave && OverwritePrompt) style |= wxFD_OVERWRITE_PROMPT;
    if (!FSave && FileMustExist) style |= wxFD_FILE_MUST_EXIST;
    std::string name = FileName, dir = InitialDir;
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
      if (dir.empty()) dir = name.substr(0, slash);
      name = name.substr(slash + 1);
    }
    const std::string filter =
        ToolkitFileFilter(Filter.empty() ? WxToStr(wxFileSelectorDefaultWildcardStr) : Filter);
    const int filters = CountFilters(filter);
    const bool indexValid = FilterIndex >= 1 && FilterIndex <= filters;
    // The proposed name is given after the filter is chosen: the toolkit
    // would otherwise add the extension of the first filter to it.
    wxFileDialog dlg(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, StrToWx(Title), StrToWx(dir),
                     FSave ? wxString() : StrToWx(name), StrToWx(filter), style);
    if (indexValid) dlg.SetFilterIndex(FilterIndex - 1);
    if (FSave && !name.empty())
      dlg.SetFilename(StrToWx(ProposedSaveName(name, filter, indexValid ? FilterIndex : 1, DefaultExt)));
    chosen = dlg.ShowModal() == wxID_OK;
    if (chosen) {
      FileName = WxToStr(dlg.GetPath());
      const int shown = GtkShownFilterIndex(dlg.GetHandle());
      if (shown >= 0 && shown < filters) FilterIndex = shown + 1;
    }
  }
  if (chosen && FSave) FileName = SaveDialogFileName(FileName, Filter, FilterIndex, DefaultExt);
  return chosen;
}

bool TFileDialog::SetProperty(const std::string& AName, const std::string& AValue) {
  int i = 0;
  bool b = false;
  if (AName == "Title") return Title = AValue, true;
  if (AName == "Filter") return Filter = AValue, true;
  if (AName == "FilterIndex" && ParseFormInt(AValue, i)) return FilterIndex = i, true;
  if (AName == "DefaultExt") return DefaultExt = AValue, true;
  if (AName == "InitialDir") return InitialDir = AValue, true;
  if (AName == "FileName") return FileName = AValue, true;
  if (AName == "FileMustExist" && ParseFormBool(AValue, b)) return FileMustExist = b, true;
  if (AName == "OverwritePrompt" && ParseFormBool(AValue, b)) return OverwritePrompt = b, true;
  return false;
}
