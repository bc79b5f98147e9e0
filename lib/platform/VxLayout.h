// Align / Anchors / BorderSpacing / Constraints layout for child windows,
// the mirroring of a container's children for right-to-left languages, and
// the scale from the 96-ppi design to the screen.
//
// A container lays out those of its children that have a layout record
// (created by any of the setters below) whenever its client size changes or
// Realign is called. Aligned children are placed in the order top, bottom,
// left, right, client; among children of one alignment the position decides
// (the top-most alTop first, the bottom-most alBottom first, the left-most
// alLeft first, the right-most alRight first), creation order breaks ties.
// A control that takes an alignment goes after those already aligned that
// way, so a stored description lists them in their order.
// A child that is not aligned follows its anchors: with akRight (and
// akBottom) it keeps its distance to the container's right (bottom) edge,
// with akLeft and akRight together it stretches.
#pragma once
#include <initializer_list>
#include <cstdint>

class wxWindow;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Reading direction of a control or form.
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

enum TAnchorKind : uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = uint8_t;  // a set of TAnchorKind bits
constexpr TAnchors DefaultAnchors = akLeft | akTop;

struct TBorderSpacing {
  int Around = 0;
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

// 0 means "no limit".
struct TSizeConstraints {
  int MinWidth = 0;
  int MinHeight = 0;
  int MaxWidth = 0;
  int MaxHeight = 0;
};

struct TLayoutInfo {
  TAlign Align = alNone;
  TAnchors Anchors = DefaultAnchors;
  TBorderSpacing BorderSpacing;
  TSizeConstraints Constraints;
  // Distances to the container's right and bottom edges, taken when the
  // anchors or bounds are set; used by akRight / akBottom.
  int RightGap = 0;
  int BottomGap = 0;
  // Set and cleared by FlipChildren; false after creation.
  bool Mirrored = false;
  int CreationIndex = 0;
};

// The layout record of a window, nullptr when it has none.
const TLayoutInfo* GetLayout(const wxWindow* AControl);
// The layout record of a window, created on first use (which also makes its
// parent lay it out). The record goes with the window.
TLayoutInfo& Layout(wxWindow* AControl);

void SetAlign(wxWindow* AControl, TAlign AAlign);
void SetAnchors(wxWindow* AControl, TAnchors AAnchors);
void SetBorderSpacing(wxWindow* AControl, const TBorderSpacing& ASpacing);
// The four outer spacings given in 96-ppi design pixels, scaled to the screen.
void SetDesignBorderSpacing(wxWindow* AControl, int ALeft, int ATop, int ARight, int ABottom);
void SetConstraints(wxWindow* AControl, const TSizeConstraints& AConstraints);
// The button row at the foot of a run-time dialog: ALeft aligned left in
// their order (the first 10 design pixels from the edge, the others 6
// apart), ARight (when given) aligned right, all 10 from the row's top and
// bottom; every button sized to its caption (the toolkit's best size) and
// at least 75 design pixels wide.
void ArrangeDialogButtons(std::initializer_list<wxWindow*> ALeft, wxWindow* ARight);
// Places a control (in client coordinates of its parent) and records the
// anchor distances from there; its parent is laid out again.
void SetBounds(wxWindow* AControl, int ALeft, int ATop, int AWidth, int AHeight);

// Lays out the children of a container now (the container's size changes do
// this by themselves once one child has a layout record).
void Realign(wxWindow* AContainer);
// The height the shown children of APanel take stacked one below the other
// with their top and bottom spacing: what a panel of top-aligned controls
// needs to show them all.
int StackedHeight(wxWindow* APanel);
// Stops and resumes the layout of a container while many children change.
void DisableAlign(wxWindow* AContainer);
void EnableAlign(wxWindow* AContainer);

// Mirrors the horizontal places of the children of a container: aligned
// children swap alLeft and alRight, the others move to ClientWidth - Left -
// Width and swap akLeft / akRight when only one of them is set. With
// AAllLevels the children's own children are mirrored too. The container's
// Mirrored flag is inverted when at least one child was mirrored.
void FlipChildren(wxWindow* AContainer, bool AAllLevels);
bool IsMirrored(const wxWindow* AControl);

// Design scale: forms are designed at 96 pixels per inch.
constexpr int DesignPPI = 96;
int ScreenPPI();
// Overrides the screen's pixels per inch (0 restores the real value).
void SetScreenPPIOverride(int APPI);
// Scales a design value to the screen, rounding halves to even.
int ScaleDesign(int AValue);
int MulDivRound(int64_t AValue, int64_t AMul, int64_t ADiv);
