// TFileListViewSpr: the file list in the current interface language. It
// adds no state: SetLanguage takes every caption, message, column header,
// file-type and status caption of the list from the shared UI text table.
// The texts are English until the first SetLanguage.
#pragma once
#include <string>

#include "FileListView.h"

class TFileListViewSpr : public TFileListView {
 public:
  TFileListViewSpr(TComponent* AOwner, wxWindow* AParent);
  // Re-captions the list from the text table; nothing happens while the
  // table is empty.
  void SetLanguage();
  // The category a column type belongs to, in the current language (the
  // columns dialog groups its columns by it).
  static void GetSprColumnCategoryCaption(std::string& ACaption, TFileListViewColumnType AType);
  static std::string GetFileTypeCaption(int32_t ACategory);
  static std::string GetFileTypePluralCaption(int32_t ACategory);
};
