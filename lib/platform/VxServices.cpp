/*
 * Wraps toolkit services behind plain functions and one component, converting between the
 * program's strings and the toolkit's at the border. Drops and timer ticks enter from the toolkit
 * through small adapter classes, which pass them through GuardedCall to the program's handlers.
 * Pictures and the font override live in function-local statics shared by the functions of their
 * section, so pictures must be registered before they are looked up. Text is measured on a
 * throwaway bitmap and needs no window.
 */
#include "VxServices.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <map>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/dnd.h>
#include <wx/fontenum.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "VxApplication.h"
#include "VxEmbedded.h"
#include "VxLayout.h"
#include "VxWxString.h"

// ---- clipboard --------------------------------------------------------------------

bool ClipboardSetText(const std::string& AText) {
  wxClipboardLocker lock;
  if (!lock) return false;
  // The clipboard takes ownership of the data object, so it is not deleted here; the locker closes
  // the clipboard on return.
  return wxTheClipboard->SetData(new wxTextDataObject(StrToWx(AText)));
}

std::string ClipboardGetText() {
  wxClipboardLocker lock;
  if (!lock) return {};
  if (!wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && !wxTheClipboard->IsSupported(wxDF_TEXT)) return {};
  wxTextDataObject data;
  if (!wxTheClipboard->GetData(data)) return {};
  return WxToStr(data.GetText());
}

// ---- dropped files ----------------------------------------------------------------

namespace {

// Adapter between the toolkit's drop callback and a TDropFilesEvent. It keeps ASender as a bare
// pointer, so the sender has to outlive the window's drop target.
class TFileDropTarget : public wxFileDropTarget {
 public:
  TFileDropTarget(TComponent* ASender, TDropFilesEvent AHandler) : FSender(ASender), FHandler(std::move(AHandler)) {}
  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& filenames) override {
    TStrArray names;
    for (const wxString& f : filenames) names.push_back(WxToStr(f));
    return Deliver(names);
  }
  // Real and simulated drops both end here, and GuardedCall's result becomes the answer to either.
  bool Deliver(const TStrArray& names) {
    // A drop arrives from the toolkit's drag-and-drop code, not through an
    // event handler: guard it the same way.
    return GuardedCall([&] { FHandler(FSender, names); });
  }

 private:
  TComponent* FSender;
  TDropFilesEvent FHandler;
};

}  // namespace

void AcceptDroppedFiles(wxWindow* AWindow, TComponent* ASender, TDropFilesEvent AHandler) {
  if (!AWindow) return;
  if (!AHandler) {
    // Setting a null target also deletes the previous one, and the stored handler with it.
    AWindow->SetDropTarget(nullptr);
    return;
  }
  AWindow->SetDropTarget(new TFileDropTarget(ASender, std::move(AHandler)));  // the window owns it
}

bool SimulateDropFiles(wxWindow* AWindow, const TStrArray& AFileNames) {
  if (!AWindow) return false;
  // Yields null both for a window without a target and for one whose target is of another class.
  auto* t = dynamic_cast<TFileDropTarget*>(AWindow->GetDropTarget());
  if (!t) return false;
  return t->Deliver(AFileNames);
}

// ---- timers --------------------------------------------------------------------------

namespace {
class TTimerImpl : public wxTimer {
 public:
  explicit TTimerImpl(TTimer* AOwner) : FOwner(AOwner) {}
  void Notify() override {
    TTimer* t = FOwner;
    GuardedCall([t] { FireEvent(t->OnTimer, t); });
  }

 private:
  TTimer* FOwner;
};
}  // namespace

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FTimer(new TTimerImpl(this)) {
  // Created enabled like its model, but it starts only once the event loop
  // runs and only with a positive interval.
  Update();
}

TTimer::~TTimer() {
  // Stopped first, so that no tick can reach an owner that is going away.
  FTimer->Stop();
  delete FTimer;
}

void TTimer::SetInterval(int AMilliseconds) {
  // A negative interval counts as 0: SetInterval(-5) stores 0, and Update then leaves the timer
  // stopped.
  if (AMilliseconds < 0) AMilliseconds = 0;
  // An unchanged value returns before Update, which would otherwise restart the running period
  // from its beginning.
  if (AMilliseconds == FInterval) return;
  FInterval = AMilliseconds;
  Update();
}

void TTimer::SetEnabled(bool AEnabled) {
  if (AEnabled == FEnabled) return;
  FEnabled = AEnabled;
  Update();
}

bool TTimer::Running() const { return FTimer->IsRunning(); }

void TTimer::Update() {
  FTimer->Stop();
  // Without an application object the timer stays stopped until a later change of the interval or
  // the enabled state comes through here.
  if (FEnabled && FInterval > 0 && wxTheApp) FTimer->Start(FInterval);
}

// ---- named pictures ------------------------------------------------------------------

namespace {
// Holds pointers into the registered arrays, not copies, so those arrays must stay alive as long
// as pictures are looked up.
std::map<std::string, const VxEmbeddedFile*>& Pictures() {
  static std::map<std::string, const VxEmbeddedFile*> m;
  return m;
}
}  // namespace

void RegisterPictureResources(const VxEmbeddedFile* AFiles, std::size_t ACount) {
  if (!AFiles) return;
  for (std::size_t i = 0; i < ACount; ++i) {
    std::string name = AFiles[i].name ? AFiles[i].name : "";
    const auto dot = name.rfind('.');
    // Only the last extension goes: "logo.small.png" becomes "logo.small". A name whose only dot
    // comes first, such as ".png", stays whole.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    if (!name.empty()) Pictures()[name] = &AFiles[i];
  }
}

bool HasPictureResource(const std::string& AName) { return Pictures().count(AName) != 0; }

std::vector<std::string> PictureResourceNames() {
  std::vector<std::string> names;
  names.reserve(Pictures().size());
  for (const auto& [name, file] : Pictures()) names.push_back(name);
  return names;
}

bool LoadPictureResource(const std::string& AName, wxImage& AImage) {
  auto it = Pictures().find(AName);
  if (it == Pictures().end() || it->second->size == 0) return false;
  // A present PNG handler is taken to mean that the image handlers are already installed.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
  wxLogNull quiet;  // a damaged picture is a result, not a log window
  wxMemoryInputStream in(it->second->data, it->second->size);
  // Decoded into a local image, so AImage keeps its content on failure.
  wxImage img;
  if (!img.LoadFile(in, wxBITMAP_TYPE_ANY) || !img.IsOk()) return false;
  AImage = img;
  return true;
}

bool PictureResourceIsBitmap(const std::string& AName) {
  auto it = Pictures().find(AName);
  // The size test comes first and keeps the two byte reads within the data.
  return it != Pictures().end() && it->second->size >= 2 && it->second->data[0] == 'B' && it->second->data[1] == 'M';
}

// ---- fonts and measuring ---------------------------------------------------------------

namespace {
TStrArray& FontOverride() {
  static TStrArray f;
  return f;
}
}  // namespace

const TStrArray& ScreenFonts() {
  if (!FontOverride().empty()) return FontOverride();
  // Enumerated once, at the first call without an override, then kept for the life of the program.
  static TStrArray fonts = [] {
    TStrArray r;
    for (const wxString& f : wxFontEnumerator::GetFacenames()) r.push_back(WxToStr(f));
    std::sort(r.begin(), r.end());
    // unique drops only adjacent duplicates, hence the sort before it.
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
  }();
  return fonts;
}

void SetScreenFontsOverride(const TStrArray& AFonts) { FontOverride() = AFonts; }

bool ScreenHasFont(const std::string& AName) {
  const TStrArray& f = ScreenFonts();
  return std::find(f.begin(), f.end(), AName) != f.end();
}

namespace {
wxSize Measure(const wxFont& AFont, const std::string& AText) {
  wxBitmap bmp(1, 1);
  wxMemoryDC dc(bmp);
  // An invalid font leaves the canvas's default font in use.
  if (AFont.IsOk()) dc.SetFont(AFont);
  wxCoord w = 0, h = 0;
  dc.GetTextExtent(StrToWx(AText), &w, &h);
  dc.SelectObject(wxNullBitmap);
  return {w, h};
}
}  // namespace

int CanvasTextWidth(const wxFont& AFont, const std::string& AText) { return Measure(AFont, AText).x; }
int CanvasTextHeight(const wxFont& AFont, const std::string& AText) { return Measure(AFont, AText).y; }

// Greedy filling: with one unit per character and AMaxWidth 5, "aa bb cc" joins "aa bb" (5 is not
// over 5), then breaks, giving "aa bb" and "cc".
TStrArray BreakTextAtBlanks(const std::string& AText, int AMaxWidth,
                            const std::function<int(const std::string&)>& ATextWidth) {
  TStrArray result;
  std::string line;
  size_t pos = 0;
  for (;;) {
    const size_t blank = AText.find(' ', pos);
    const std::string word = AText.substr(pos, blank == std::string::npos ? std::string::npos : blank - pos);
    // An empty line takes the word unmeasured, so an overlong word still gets its line and leading
    // blanks vanish.
    if (line.empty()) {
      line = word;
    } else if (ATextWidth(line + " " + word) > AMaxWidth) {
      result.push_back(line);
      line = word;
    } else {
      line += " " + word;
    }
    if (blank == std::string::npos) break;
    pos = blank + 1;
  }
  result.push_back(line);
  return result;
}

int FontPointSize(const wxFont& AFont) {
  if (!AFont.IsOk()) return 0;
  const double pt = AFont.GetFractionalPointSize();
  if (pt > 0) return static_cast<int>(std::nearbyint(pt));
  const int px = AFont.GetPixelSize().y;
  // A point is 1/72 inch: 16 pixels at 96 PPI give 12 points.
  return px > 0 ? static_cast<int>(std::nearbyint(px * 72.0 / ScreenPPI())) : 0;
}

// Searches only libraries already loaded into the process and loads none. The type given to
// ToolkitFunction is not checked against the real signature.
void* ToolkitSymbol(const char* AName) { return ::dlsym(RTLD_DEFAULT, AName); }
