// Clipboard text, dropped files, timers, named pictures embedded in the
// binary, the screen's fonts and text measuring on a canvas.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/image.h>

#include "QNKTypes.h"
#include "VxComponent.h"

class wxWindow;
class wxTimer;
struct VxEmbeddedFile;

// ---- clipboard ----------------------------------------------------------------

// Puts plain text on the clipboard; false when the clipboard cannot be opened.
bool ClipboardSetText(const std::string& AText);
// The clipboard's plain text, empty when it holds none.
std::string ClipboardGetText();

// ---- dropped files --------------------------------------------------------------

using TDropFilesEvent = std::function<void(TComponent* Sender, const TStrArray& AFileNames)>;
// Makes a window accept files dropped on it; each drop hands the file names
// (UTF-8 paths) to AHandler with ASender. An empty handler stops accepting.
void AcceptDroppedFiles(wxWindow* AWindow, TComponent* ASender, TDropFilesEvent AHandler);
// What a drop on the window does (for a drop that does not come from the
// desktop, e.g. in a test); false when the window does not accept files.
bool SimulateDropFiles(wxWindow* AWindow, const TStrArray& AFileNames);

// ---- timers -----------------------------------------------------------------------

// A timer component: OnTimer fires every Interval milliseconds while Enabled.
// An Interval of 0 never starts the timer.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner = nullptr);
  ~TTimer() override;
  int Interval() const { return FInterval; }
  void SetInterval(int AMilliseconds);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AEnabled);
  bool Running() const;  // true while the underlying timer ticks
  TNotifyEvent OnTimer;

 private:
  void Update();
  int FInterval = 1000;
  bool FEnabled = true;
  wxTimer* FTimer = nullptr;
};

// ---- named pictures ---------------------------------------------------------------

// Registers embedded files as pictures under their base names without
// extension ("header.png" is found as "header"); later registrations of a
// name replace earlier ones.
void RegisterPictureResources(const VxEmbeddedFile* AFiles, std::size_t ACount);
// Decodes a registered picture; false when the name is unknown or its data
// is not a picture.
bool LoadPictureResource(const std::string& AName, wxImage& AImage);
bool HasPictureResource(const std::string& AName);
// The names of all registered pictures, in name order.
std::vector<std::string> PictureResourceNames();
// True when the registered picture of that name is a bitmap (BMP data, "BM").
bool PictureResourceIsBitmap(const std::string& AName);

// ---- screen fonts and measuring ---------------------------------------------------

// The screen's font families, sorted (the list a font choice offers).
const TStrArray& ScreenFonts();
// Replaces the font list (empty list: back to the real one), for tests.
void SetScreenFontsOverride(const TStrArray& AFonts);
// The exact (case-sensitive) name is in ScreenFonts().
bool ScreenHasFont(const std::string& AName);

// Text width and height in pixels on the canvas of a short-lived bitmap.
int CanvasTextWidth(const wxFont& AFont, const std::string& AText);
int CanvasTextHeight(const wxFont& AFont, const std::string& AText);
// The font's size in points, from its pixel height when it has no point size.
int FontPointSize(const wxFont& AFont);
// The lines of AText broken at single blanks so that no line is wider than
// AMaxWidth by ATextWidth, except a single word that is wider on its own.
// Empty pieces of adjacent blanks take part as empty words; the last line
// is always given, also when it is empty.
TStrArray BreakTextAtBlanks(const std::string& AText, int AMaxWidth,
                            const std::function<int(const std::string&)>& ATextWidth);

// A function of the GTK/GLib libraries the toolkit has loaded, looked up by
// name at run time (nullptr when it is missing), so that no GTK development
// files are needed to call the few GTK functions the toolkit does not wrap.
void* ToolkitSymbol(const char* AName);
template <class F>
F ToolkitFunction(const char* AName) {
  return reinterpret_cast<F>(ToolkitSymbol(AName));
}
