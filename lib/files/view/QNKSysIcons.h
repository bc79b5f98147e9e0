// TSysIconsImageList: an image list of 16 x 16 pictures from the desktop's
// icon theme: one picture per file extension (named through the MIME type
// finder), one for files without extension, one for executables and one for
// folders. Pictures are loaded on first demand and reused; a control that
// shows files or folders attaches the list and asks it for image indexes.
//
// The theme is GTK's default icon theme of the screen, or a theme of the
// caller's choice (SetIconTheme). Scalable (SVG) icons are allowed; a
// picture's alpha channel becomes a one-bit mask: a pixel stays visible
// when its alpha is at least 151.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/imaglist.h>

#include "QNKHashTables.h"
#include "QNKMimeTypeFinder.h"

// Kinds of GetIconIndex.
constexpr int iconKindExtension = 0;  // AName is an extension key (upper case)
constexpr int iconKindNoExtension = 1;  // AName is a file without extension
constexpr int iconKindFileName = 2;  // AName is a file name
constexpr int iconKindFolder = 3;  // AName is a folder

class TSysIconsImageList : public wxImageList {
 public:
  TSysIconsImageList();
  ~TSysIconsImageList() override;

  // The picture of a file by its extension (upper-cased); a file without
  // extension is looked at as a file (executable or not).
  int GetFileIconIndex(const std::string& AFileName);
  // The one folder picture shared by all folders.
  int GetFolderIconIndex(const std::string& AFolder);
  // The picture for AName of AKind (see the constants above); -1 when the
  // theme has neither the icon asked for nor "text-x-generic".
  int GetIconIndex(const std::string& AName, int AKind);
  // The cached index of a key, -1 when none.
  int GetCachedIconIndex(const std::string& AKey) const;

  // Loads a named icon of the theme at ASize pixels: the name, then the name
  // with "-ltr"; the picture is scaled to ASize x ASize when the theme gave
  // another size, and its alpha becomes a mask. False when the theme has
  // neither (or the toolkit's icon theme is not available).
  bool LoadThemeIcon(const std::string& AIconName, int ASize, wxImage& AImage) const;
  // True when the theme (or one it inherits) holds the icon (or its "-ltr"
  // form) as a file; the toolkit's built-in icons do not count.
  bool ThemeHasIconFile(const std::string& AIconName, int ASize) const;

  // Uses the icon theme AThemeName found in ASearchPath (folders that hold
  // theme folders) in place of the screen's default theme. Pictures loaded
  // before stay in the list; the cache is emptied so that later requests
  // load from the new theme. False when the toolkit's icon theme is not
  // available.
  bool SetIconTheme(const std::string& AThemeName, const std::vector<std::string>& ASearchPath);

  // Cache keys of the pictures of files without extension. They hold a "/",
  // which no extension can hold, so they never meet an extension's key.
  static constexpr const char* NoExtensionKey = "/noextension";
  static constexpr const char* ExecutableKey = "/executable";

  TStrIntHashTable IconCache{263};
  int FolderIconIndex = -1;
  int IconSize = 16;
  std::unique_ptr<TMimeTypeFinder> MimeTypeFinder;

 private:
  int AddPicture(const wxImage& AImage);
  void* FTheme = nullptr;  // the chosen GtkIconTheme, nullptr for the default
};
