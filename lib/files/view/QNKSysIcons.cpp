#include "QNKSysIcons.h"

#include <sys/stat.h>
#include <unistd.h>

#include <wx/bitmap.h>

#include "QNKBasic.h"
#include "QNKUtf8Chars.h"
#include "VxServices.h"

namespace {

// The few functions of GTK's icon theme and of GdkPixbuf that the list
// needs. The toolkit already has the GTK library loaded, so they are taken
// from the running process; the program needs no GTK development files and
// a list on a toolkit without GTK simply has no pictures.
struct TGtkIconApi {
  using GetDefaultFn = void* (*)();
  using NewFn = void* (*)();
  using SetSearchPathFn = void (*)(void*, const char* const*, int);
  using SetCustomThemeFn = void (*)(void*, const char*);
  using LoadIconFn = void* (*)(void*, const char*, int, int, void**);
  using IntFn = int (*)(const void*);
  using PixelsFn = unsigned char* (*)(const void*);
  using UnrefFn = void (*)(void*);
  using LookupFn = void* (*)(void*, const char*, int, int);
  using FileNameFn = const char* (*)(void*);

  GetDefaultFn GetDefault = nullptr;
  NewFn New = nullptr;
  SetSearchPathFn SetSearchPath = nullptr;
  SetCustomThemeFn SetCustomTheme = nullptr;
  LoadIconFn LoadIcon = nullptr;
  IntFn Width = nullptr, Height = nullptr, Channels = nullptr, RowStride = nullptr, BitsPerSample = nullptr,
        HasAlpha = nullptr;
  PixelsFn Pixels = nullptr;
  UnrefFn Unref = nullptr;
  LookupFn Lookup = nullptr;
  FileNameFn FileName = nullptr;
  bool Ok = false;

  template <class F>
  static void Take(F& AFn, const char* AName) {
    AFn = ToolkitFunction<F>(AName);
  }

  TGtkIconApi() {
    Take(GetDefault, "gtk_icon_theme_get_default");
    Take(New, "gtk_icon_theme_new");
    Take(SetSearchPath, "gtk_icon_theme_set_search_path");
    Take(SetCustomTheme, "gtk_icon_theme_set_custom_theme");
    Take(LoadIcon, "gtk_icon_theme_load_icon");
    Take(Width, "gdk_pixbuf_get_width");
    Take(Height, "gdk_pixbuf_get_height");
    Take(Channels, "gdk_pixbuf_get_n_channels");
    Take(RowStride, "gdk_pixbuf_get_rowstride");
    Take(BitsPerSample, "gdk_pixbuf_get_bits_per_sample");
    Take(HasAlpha, "gdk_pixbuf_get_has_alpha");
    Take(Pixels, "gdk_pixbuf_get_pixels");
    Take(Unref, "g_object_unref");
    Take(Lookup, "gtk_icon_theme_lookup_icon");
    Take(FileName, "gtk_icon_info_get_filename");
    Ok = GetDefault && New && SetSearchPath && SetCustomTheme && LoadIcon && Width && Height && Channels &&
         RowStride && BitsPerSample && HasAlpha && Pixels && Unref;
  }
};

const TGtkIconApi& GtkIconApi() {
  static const TGtkIconApi api;
  return api;
}

// GTK's lookup flag that allows scalable (SVG) icons even where the pixbuf
// loaders would not.
constexpr int kLookupForceSvg = 2;
// Alpha at or above this keeps a pixel visible in the mask.
constexpr unsigned char kAlphaThreshold = 151;

// Copies a pixbuf (8 bits, RGB or RGBA) into an image; false for another form.
bool PixbufToImage(const TGtkIconApi& G, void* APixbuf, wxImage& AImage) {
  const int w = G.Width(APixbuf), h = G.Height(APixbuf), n = G.Channels(APixbuf), stride = G.RowStride(APixbuf);
  const bool alpha = G.HasAlpha(APixbuf) != 0;
  const unsigned char* src = G.Pixels(APixbuf);
  if (w <= 0 || h <= 0 || G.BitsPerSample(APixbuf) != 8 || !src || n != (alpha ? 4 : 3) || stride < w * n)
    return false;
  AImage.Create(w, h, false);
  if (alpha) AImage.InitAlpha();
  unsigned char* rgb = AImage.GetData();
  unsigned char* a = alpha ? AImage.GetAlpha() : nullptr;
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = src + static_cast<size_t>(y) * stride;
    for (int x = 0; x < w; ++x) {
      const unsigned char* px = row + static_cast<size_t>(x) * n;
      const size_t i = static_cast<size_t>(y) * w + x;
      rgb[i * 3] = px[0];
      rgb[i * 3 + 1] = px[1];
      rgb[i * 3 + 2] = px[2];
      if (a) a[i] = px[3];
    }
  }
  return true;
}

bool IsExecutableFile(const std::string& APath) {
  struct stat st;
  return ::stat(APath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(APath.c_str(), X_OK) == 0;
}

}  // namespace

TSysIconsImageList::TSysIconsImageList() : wxImageList(16, 16, true), MimeTypeFinder(std::make_unique<TMimeTypeFinder>()) {}

TSysIconsImageList::~TSysIconsImageList() {
  if (FTheme) GtkIconApi().Unref(FTheme);
}

bool TSysIconsImageList::SetIconTheme(const std::string& AThemeName, const std::vector<std::string>& ASearchPath) {
  const TGtkIconApi& G = GtkIconApi();
  if (!G.Ok) return false;
  void* theme = G.New();
  if (!theme) return false;
  std::vector<const char*> path;
  for (const std::string& p : ASearchPath) path.push_back(p.c_str());
  G.SetSearchPath(theme, path.data(), static_cast<int>(path.size()));
  G.SetCustomTheme(theme, AThemeName.c_str());
  if (FTheme) G.Unref(FTheme);
  FTheme = theme;
  IconCache.Clear();
  FolderIconIndex = -1;
  return true;
}

bool TSysIconsImageList::LoadThemeIcon(const std::string& AIconName, int ASize, wxImage& AImage) const {
  const TGtkIconApi& G = GtkIconApi();
  if (!G.Ok || AIconName.empty() || ASize <= 0) return false;
  void* theme = FTheme ? FTheme : G.GetDefault();
  if (!theme) return false;
  void* pixbuf = G.LoadIcon(theme, AIconName.c_str(), ASize, kLookupForceSvg, nullptr);
  if (!pixbuf) pixbuf = G.LoadIcon(theme, (AIconName + "-ltr").c_str(), ASize, kLookupForceSvg, nullptr);
  if (!pixbuf) return false;
  wxImage img;
  const bool ok = PixbufToImage(G, pixbuf, img);
  G.Unref(pixbuf);
  if (!ok) return false;
  if (img.GetWidth() != ASize || img.GetHeight() != ASize) img.Rescale(ASize, ASize, wxIMAGE_QUALITY_HIGH);
  if (img.HasAlpha()) img.ConvertAlphaToMask(kAlphaThreshold);
  AImage = img;
  return true;
}

bool TSysIconsImageList::ThemeHasIconFile(const std::string& AIconName, int ASize) const {
  const TGtkIconApi& G = GtkIconApi();
  if (!G.Ok || !G.Lookup || !G.FileName || AIconName.empty() || ASize <= 0) return false;
  void* theme = FTheme ? FTheme : G.GetDefault();
  if (!theme) return false;
  for (const std::string& name : {AIconName, AIconName + "-ltr"}) {
    void* info = G.Lookup(theme, name.c_str(), ASize, kLookupForceSvg);
    if (!info) continue;
    // The toolkit's own icons come from its resources, not from a file.
    const char* file = G.FileName(info);
    struct stat st;
    const bool onDisk = file && ::stat(file, &st) == 0 && S_ISREG(st.st_mode);
    G.Unref(info);
    if (onDisk) return true;
  }
  return false;
}

int TSysIconsImageList::AddPicture(const wxImage& AImage) {
  const int index = Add(wxBitmap(AImage));
  return index >= 0 ? index : -1;
}

int TSysIconsImageList::GetCachedIconIndex(const std::string& AKey) const { return IconCache.GetValue(AKey, -1); }

int TSysIconsImageList::GetFileIconIndex(const std::string& AFileName) {
  const std::string e = UTF8UpperCase(GetFileExtension(AFileName));
  if (!e.empty()) return GetIconIndex(e, iconKindExtension);
  return GetIconIndex(AFileName, iconKindNoExtension);
}

int TSysIconsImageList::GetFolderIconIndex(const std::string& AFolder) {
  if (FolderIconIndex == -1) FolderIconIndex = GetIconIndex(AFolder, iconKindFolder);
  return FolderIconIndex;
}

int TSysIconsImageList::GetIconIndex(const std::string& AName, int AKind) {
  // Every picture is cached under a key: the extension, or one fixed key
  // for all files without extension and one for executables (a picture per
  // call would let the list grow without bound).
  std::string key;
  std::string iconName;
  if (AKind == iconKindExtension) {
    key = AName;
  } else if (AKind == iconKindFileName) {
    key = UTF8UpperCase(GetFileExtension(AName));
  } else if (AKind == iconKindNoExtension) {
    if (IsExecutableFile(AName)) {
      key = ExecutableKey;
      iconName = "application-x-executable";
    } else {
      key = UTF8UpperCase(GetFileExtension(AName));
    }
  }
  if (AKind != iconKindFolder) {
    if (key.empty()) key = NoExtensionKey;
    const int cached = GetCachedIconIndex(key);
    if (cached >= 0) return cached;
  }

  wxImage img;
  bool loaded = false;
  if (AKind == iconKindFolder) {
    // The first name the theme has, in this order. GTK 3 also carries a
    // built-in "folder", which its lookup finds for any theme: taken first,
    // it hid a theme's "directory-x-normal". So the names the theme (or a
    // theme it inherits) holds as files come first; the built-in pictures
    // only when it has none.
    static const char* const kFolderNames[] = {"folder", "directory-x-normal", "x-directory-normal",
                                               "gnome-fs-directory"};
    for (const char* name : kFolderNames)
      if (ThemeHasIconFile(name, IconSize) && (loaded = LoadThemeIcon(name, IconSize, img))) break;
    if (!loaded)
      for (const char* name : kFolderNames)
        if ((loaded = LoadThemeIcon(name, IconSize, img))) break;
  } else {
    if (iconName.empty()) {
      if (key == NoExtensionKey)
        iconName = "text-x-generic";
      else
        MimeTypeFinder->GetIconName(iconName, key);
    }
    loaded = LoadThemeIcon(iconName, IconSize, img);
    if (!loaded) loaded = LoadThemeIcon("text-x-generic", IconSize, img);
  }
  if (!loaded) return -1;
  const int index = AddPicture(img);
  if (index >= 0 && AKind != iconKindFolder) IconCache.SetValue(key, index);
  return index;
}
