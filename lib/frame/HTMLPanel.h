// THTMLPanel: a custom-drawn control that renders the tag mark-up of
// HTMLLayout.h (styled, coloured, wrapped text, links, hover hints,
// positioning and named pictures). With AutoSize on it takes the height its
// content needs at its current width. Links open web pages through the
// default browser or, for "link:n" targets, fire OnLinkClick.
//
// Every paint and every size calculation runs a whole layout pass and
// rebuilds the link and hint areas; clicks and mouse moves use the areas of
// the last pass.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include <wx/colour.h>
#include <wx/window.h>

#include "HTMLLayout.h"
#include "VxInput.h"
#include "VxWinControl.h"

class wxDC;

using THTMLPanelLinkClickNotification = std::function<void(TComponent* Sender, int32_t ALinkID)>;
using THTMLPanelMouseWheelEvent =
    std::function<void(TComponent* Sender, TShiftState AShift, int AWheelDelta, wxPoint AMousePos, bool& AHandled)>;

// Opens an http(s) address in the default browser (never through a shell);
// false for any other address or when nothing opened it.
bool OpenURLInBrowser(const std::string& AURL);
// Puts a handler in place of the browser (tests); an empty one restores the
// browser. Returns the previous handler.
using TOpenURLHandler = std::function<bool(const std::string& AURL)>;
TOpenURLHandler SetOpenURLHandler(TOpenURLHandler AHandler);

class THTMLPanel : public TWinControl<TNoFocusControl<wxWindow>> {
 public:
  THTMLPanel(TComponent* AOwner, wxWindow* AParent);

  const std::string& HTML() const { return FHTML; }
  // Stores the mark-up (rewritten by PrepareHTML when AutoCreateLinks or
  // AutoCreateLineBreaks is on) and repaints later; with AutoSize the
  // height follows at once.
  void SetHTML(const std::string& AValue);

  // Layout properties; after changing them call Changed(). The paragraph
  // spacings and the paddings are design pixels (at 96 pixels per inch),
  // scaled to the screen when the text is laid out.
  int LineHeight = 0;
  int ParagraphHeight = 10;
  int ParagraphHeight2 = 10;
  wxColour LinkColor{0, 0, 255};
  int Padding = 0;
  int PaddingTop = 0;
  int PaddingRight = 0;
  int PaddingBottom = 0;
  int PaddingLeft = 0;
  int StartX = 0;
  int StartY = 0;
  int EndX = 0;
  // The colour made transparent in pictures without an alpha channel
  // (bitmaps); an invalid colour means none.
  wxColour TransparentColorBitmapRes;
  bool AutoCreateLinks = false;
  bool AutoCreateLineBreaks = false;
  // Appended to addresses that contain URLAppendixForURLPart (compared in
  // lower case).
  std::string URLAppendix;
  std::string URLAppendixForURLPart;

  TNotifyEvent OnClick;
  THTMLPanelLinkClickNotification OnLinkClick;
  THTMLPanelMouseWheelEvent OnMouseWheel;

  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValue);
  // Re-measures (with AutoSize: takes the content height) and repaints.
  void Changed();

  // Height of the content found by the last pass.
  int ContentHeight() const { return FContentHeight; }
  const THTMLPanelAreaArray& LinkAreas() const { return FLinkAreas; }
  const THTMLPanelAreaArray& HintAreas() const { return FHintAreas; }
  bool ShowHint() const { return FShowHint; }
  const std::string& Hint() const { return FHint; }
  bool HandCursor() const { return FHandCursor; }

  // One layout pass: measuring only (on a bitmap canvas in the panel's
  // font), or painting on ADC.
  void RenderHTML(bool AMeasureOnly, wxDC* ADC = nullptr);
  // What a click at the client point does (the link hit test); true when a
  // link area was hit.
  bool ClickAt(int AX, int AY);
  // The hint and cursor update for the pointer at the client point.
  void MouseMoveAt(int AX, int AY);

  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;

 protected:
  wxSize DoGetBestSize() const override;

 private:
  THTMLLayoutParams Params() const;
  void AdjustHeight();

  std::string FHTML;
  bool FAutoSize = false;
  int FContentHeight = 0;
  THTMLPanelAreaArray FLinkAreas;
  THTMLPanelAreaArray FHintAreas;
  THTMLRememberedPoint FRemembered;
  bool FShowHint = false;
  std::string FHint;
  bool FHandCursor = false;
  int FLastWidth = -1;
  bool FAdjusting = false;
};
