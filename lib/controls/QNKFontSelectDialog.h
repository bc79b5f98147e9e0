// TFontSelectDialog: lets the user choose a font family by name from a list
// that shows every installed font in its own face, with a name filter and
// filters by font class, character width and line weight (behind the
// Advanced button). It is a plain object: Execute builds the form, shows it
// modally and frees it when it closes; the fonts come from a TFontManager
// that the dialog makes and loads once, so a second Execute measures no font
// again. The captions are the Str... fields (English by default; the
// language layer TFontSelectDialogSpr fills them from the UI text table).
//
// After the form closed, whatever closed it, InitialFont holds the text of
// the font-name edit: the choice (any text is accepted).
//
// Controls of the form, by component name (for tests and automation):
// "ed_fontname", "lb_fonts", "ed_sample", "ed_filter", the check boxes
// "cb_serif", "cb_sansserif", "cb_others", "cb_fixedwidth",
// "cb_variablewidth", "cb_thin", "cb_average", "cb_thick", the headings
// "la_sample", "la_filter", "la_type", "la_characterwidth", "la_lineweight",
// the panels "pa_top", "pa_bottom", "pa_client", "pa_options", "pa_list",
// and the buttons "bt_ok", "bt_cancel", "bt_advanced".
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "QNKFontManager.h"
#include "VxLayout.h"

class wxDialog;
class wxWindow;
class TComponent;

class TFontSelectDialog {
 public:
  explicit TFontSelectDialog(bool AShowAdvancedButton);
  virtual ~TFontSelectDialog();
  TFontSelectDialog(const TFontSelectDialog&) = delete;
  TFontSelectDialog& operator=(const TFontSelectDialog&) = delete;

  std::string InitialFont = "Arial";
  std::string FilterNameStr;
  bool FilterNameMatchCase = true;  // kept only
  bool FilterNameIsRegEx = false;   // kept only
  // Reading direction of the form: right to left puts the options on the
  // left and mirrors the button strip.
  TBiDiMode BiDiMode = bdLeftToRight;
  bool RightToLeft() const { return BiDiMode != bdLeftToRight; }

  std::string StrCaption = "Select Font";
  std::string StrOk = "OK";
  std::string StrCancel = "Cancel";
  std::string StrFilter = "Filter";
  std::string StrCharacterWidth = "Character Width";
  std::string StrFixedWidth = "Fixed Width";
  std::string StrVariableWidth = "Variable Width";
  std::string StrLineWeight = "Line Weight";
  std::string StrThin = "Thin";
  std::string StrAverage = "Average";
  std::string StrThick = "Thick";
  std::string StrType = "Type";
  std::string StrSerif = "Serif";
  std::string StrSansSerif = "Sans Serif";
  std::string StrOthers = "Others";
  std::string StrName = "Name";
  std::string StrFilterDesMultiCommaSemicolon;
  std::string StrExampleText = "Example Text";
  std::string StrAdvanced = "Advanced";
  std::string StrOptionen = "Options";
  std::string StrFormat = "Format";
  std::string StrInterpretAsRegex = "Interpret as Regular Expression";

  bool ShowAdvancedButton() const { return FShowAdvancedButton; }
  TFontManager& Manager() { return *FManager; }
  // The form while it is shown, nullptr otherwise.
  wxDialog* Form() const { return FForm; }

  // Shows the dialog modally; true when it was closed with OK.
  bool Execute();

  // Called with every form right before it is shown modally, so that a test
  // (or an automation) can work it: typically it queues a call
  // (AForm->CallAfter) that sets controls and clicks a button. Returns the
  // previous hook.
  using THook = std::function<void(TFontSelectDialog& ADialog, wxDialog* AForm)>;
  static THook SetShowHook(THook AHook);

  // The form's handlers (also for tests): a check box or edit of the
  // options changed; the Advanced button.
  void OptionsChanged(TComponent* Sender);
  void AdvancedClick();

 private:
  void BuildForm();
  void FormShow();
  bool FShowAdvancedButton;
  std::unique_ptr<TFontManager> FManager;
  wxDialog* FForm = nullptr;
};
