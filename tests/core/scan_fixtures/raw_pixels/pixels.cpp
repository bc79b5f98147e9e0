// Every way of giving a layout a number of pixels that the pixel check must
// find unscaled (functions named Member...), beside sizes that pass through
// the scaling function or are no pixels (Clean...).
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>

int ScaleDesign(int AValue);

#define GAP_PIXELS 8
constexpr int kGap = 6;
enum { kBorder = 4 };
static int Gap() { return 6; }
static int S(int AValue) { return ScaleDesign(AValue); }

void MemberSpacerLiteral(wxBoxSizer* s) { s->AddSpacer(6); }

void MemberSpacerConstant(wxBoxSizer* s) { s->AddSpacer(kGap); }

void MemberSpacerHelper(wxBoxSizer* s) { s->AddSpacer(Gap()); }

void MemberSizerFlagsBorder(wxBoxSizer* s, wxWindow* w) { s->Add(w, wxSizerFlags().Border(wxALL, 6)); }

void MemberAddBorder(wxBoxSizer* s, wxWindow* w) { s->Add(w, 0, wxALL, kBorder); }

void MemberMacro(wxWindow* w) { w->SetMinSize(wxSize(GAP_PIXELS * 10, -1)); }

void MemberSizeOverTwoLines(wxWindow* w) {
  w->SetSize(
      120,
      30);
}

void MemberColumnWidth(wxListCtrl* l) { l->SetColumnWidth(0, 80); }

int MemberSum(wxWindow* w) { return w->GetSize().GetWidth() - 8; }

struct TPanel {
  int MemberDefaultMargin = 5;
  void Place(wxWindow* w) { w->SetSize(MemberDefaultMargin, 0, 10 * ScaleDesign(4), -1); }
};

void CleanScaled(wxBoxSizer* s) { s->AddSpacer(ScaleDesign(6)); }

void CleanScaledConstant(wxBoxSizer* s, wxWindow* w) { s->Add(w, wxSizerFlags().Border(wxALL, ScaleDesign(kGap))); }

void CleanShortName(wxBoxSizer* s) { s->AddSpacer(S(6)); }

void CleanProportion(wxBoxSizer* s, wxWindow* w) { s->Add(w, 1, wxEXPAND); }

void CleanShared(wxWindow* w, int AWidth) { w->SetSize(AWidth / 2, -1); }

void CleanOnePixel(wxBoxSizer* s) { s->AddSpacer(1); }

// A function that takes design sizes and scales each before the layout, and
// one that scales one of them and hands the other on as it came.
void SetDesignGapSpacing(wxWindow* w, int ALeft, int ATop) { w->SetSize(ScaleDesign(ALeft), ScaleDesign(ATop)); }
void SetHalfScaledSpacing(wxWindow* w, int ALeft, int ATop) { w->SetSize(ScaleDesign(ALeft), ATop); }

void CleanDesignTaker(wxWindow* w) { SetDesignGapSpacing(w, 10, 4); }

void MemberHalfScaled(wxWindow* w) { SetHalfScaledSpacing(w, 10, 4); }

// The size flags of a placement are no pixels; a literal size beside them is.
void CleanSizeFlags(wxWindow* w, int x, int y, int wd, int h) { w->SetSize(x, y, wd, h, wxSIZE_ALLOW_MINUS_ONE); }

void MemberSizeBesideFlags(wxWindow* w, int x, int y) { w->SetSize(x, y, 120, 30, wxSIZE_ALLOW_MINUS_ONE); }

// The same, with the functions defined in another source.
void SetOtherDesignSpacing(wxWindow* w, int ALeft, int ATop);
void SetOtherHalfSpacing(wxWindow* w, int ALeft, int ATop);

void CleanDesignTakerElsewhere(wxWindow* w) { SetOtherDesignSpacing(w, 10, 4); }

void MemberHalfScaledElsewhere(wxWindow* w) { SetOtherHalfSpacing(w, 10, 4); }

// A field's default replaced by a scaled value in every constructor (in the
// initializer list or by the body), beside one a constructor keeps, one
// replaced only under a condition, and one a defaulted constructor keeps.
struct TReplacedDefaults {
  int CleanGapInList = 7;
  int CleanGapInBody = 9;
  int MemberGapKept = 11;
  int MemberGapSometimes = 13;
  explicit TReplacedDefaults(bool ABig);
  TReplacedDefaults(int AGap, bool ABig);
  TReplacedDefaults(const TReplacedDefaults& AOther) = default;
  void Place(wxWindow* w) {
    w->SetSize(CleanGapInList, CleanGapInBody);
    w->SetSize(MemberGapKept, MemberGapSometimes);
  }
};

TReplacedDefaults::TReplacedDefaults(bool ABig) : CleanGapInList(ScaleDesign(7)) {
  CleanGapInBody = ScaleDesign(9);
  if (ABig) MemberGapSometimes = ScaleDesign(13);
}

TReplacedDefaults::TReplacedDefaults(int AGap, bool ABig) : CleanGapInList(ScaleDesign(AGap)) {
  CleanGapInBody = ScaleDesign(AGap);
  MemberGapKept = ScaleDesign(AGap);
  if (ABig) MemberGapSometimes = ScaleDesign(13);
}

struct TDefaultedConstructor {
  int MemberGapOfDefault = 5;
  TDefaultedConstructor() = default;
  explicit TDefaultedConstructor(int AGap) : MemberGapOfDefault(ScaleDesign(AGap)) {}
  void Place(wxWindow* w) { w->SetSize(MemberGapOfDefault, -1); }
};
