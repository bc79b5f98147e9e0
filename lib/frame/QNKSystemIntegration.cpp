/*
 * Lets the user set up a program's Send To shortcut, automatic start and file associations. The
 * dialogs touch the system only through the free functions here, which forward to one replaceable
 * back-end object. The dialog constructors stack their controls from top to bottom with a running
 * pixel counter, and the entry points create a dialog on the heap, show it modally and destroy it
 * afterwards. The autostart and file association entry points first insist on administrator
 * rights. The Send To and association dialogs act at each button click and then read the state
 * again, while the autostart dialog only collects a choice that is written after it has closed.
 */
#include "QNKSystemIntegration.h"

#include <algorithm>

#include <wx/app.h>

#include "ColumnLabel.h"
#include "PaddingButton.h"
#include "QNKBasic.h"
#include "QNKDialogs.h"
#include "QNKTypes.h"
#include "QNKUtf8Chars.h"
#include "RawPanel.h"
#include "SprResGlobal.h"
#include "VxApplication.h"
#include "VxLayout.h"
#include "VxModalForms.h"
#include "VxStdCtrls.h"

// ---- back end -------------------------------------------------------------------------

std::string ISystemIntegrationBackend::GetAssociatedProgram(const std::string&) { return NotGivenStr(); }

namespace {

// Holds the one back end. It is created on the first call, so the order in which source files are
// initialised does not matter. Callers dereference it without a test: SetSystemIntegrationBackend
// keeps it from staying null.
std::unique_ptr<ISystemIntegrationBackend>& Backend() {
  static std::unique_ptr<ISystemIntegrationBackend> b = std::make_unique<ISystemIntegrationBackend>();
  return b;
}

// The function ShowModal calls just before a dialog opens; empty until one is set.
TSystemIntegrationDialogHook& SystemIntegrationHook() {
  static TSystemIntegrationDialogHook h;
  return h;
}

// Mark-up put in front of a status text, for a state that is in place and for one that is not. It
// needs a label with formatting enabled, as CreateStatusLabel makes it.
const char* const kPositive = "\\b\\c007500 ";
const char* const kNegative = "\\b\\c9B0000 ";

// ---- builders: controls line up in creation order along a running counter ----

int S(int AValue) { return ScaleDesign(AValue); }

// A panel inside APparent at (ALeft, ATop), AWidth wide; its height is set
// when its contents are known.
TRawPanel* CreatePanel(TComponent* AOwner, wxWindow* AParent, const std::string& AName, int ALeft, int ATop,
                       int AWidth) {
  // The height of 1 is provisional. Children need only the panel's width to be laid out, and
  // FitHeight sets the height afterwards.
  auto* p = new TRawPanel(AOwner, AParent);
  if (!AName.empty()) p->SetName(AName);
  p->SetSize(ALeft, ATop, AWidth, 1);
  return p;
}

// Changes the height only; width and position stay. A negative height counts as 0.
void FitHeight(wxWindow* APanel, int AHeight) { APanel->SetSize(APanel->GetSize().x, std::max(AHeight, 0)); }

// Adds a label across the full width of the parent and moves ACounter (device pixels) to below it.
// The font has to be set and the text wrapped before the best size is read, otherwise the height
// would not cover a bold or multi-line caption. At 96 ppi a heading 15 high, started at counter 0,
// sits at 10 and leaves the counter at 30.
TLabel* CreateTextLabel(TComponent* AOwner, wxWindow* AParent, const std::string& ACaption, bool AHeading,
                        int& ACounter) {
  auto* l = new TLabel(AOwner, AParent);
  if (AHeading) {
    l->SetFont(l->GetFont().Bold());
    ACounter += S(10);
  }
  l->SetCaption(ACaption);
  l->Wrap(std::max(AParent->GetClientSize().x, 1));
  const wxSize size = l->GetBestSize();
  l->SetSize(0, ACounter, AParent->GetClientSize().x, size.y);
  ACounter += size.y + S(5);
  return l;
}

// ATop and ABottom are gaps in design pixels and are scaled here, unlike ACounter, which is
// already in device pixels. The height is that of a single line; a caller that later sets a longer
// caption must move the controls below, as ArrangeRows does.
TColumnLabel* CreateStatusLabel(TComponent* AOwner, wxWindow* AParent, const std::string& ACaption, int ATop,
                                int ABottom, int& ACounter) {
  auto* l = new TColumnLabel(AOwner, AParent);
  l->SetFormattingEnabled(true);
  ACounter += S(ATop);
  l->SetSize(0, ACounter, AParent->GetClientSize().x, S(21));
  l->SetCaption(ACaption);
  ACounter += l->GetSize().y + S(ABottom);
  return l;
}

TRadioButton* CreateRadioButton(TComponent* AOwner, wxWindow* AParent, const std::string& ACaption, bool AChecked,
                                int& ACounter) {
  auto* r = new TRadioButton(AOwner, AParent);
  r->SetCaption(ACaption);
  const wxSize size = r->GetBestSize();
  // At least as wide as the parent, or wider when the caption needs it.
  r->SetSize(0, ACounter, std::max(size.x, AParent->GetClientSize().x), size.y);
  if (AChecked) r->SetValue(true);
  ACounter += size.y + S(5);
  return r;
}

// A row of buttons: left-aligned ones from the left edge, right-aligned ones
// from the right edge, each 5 pixels from the next.
struct TButtonRow {
  TRawPanel* Panel = nullptr;
  // Where the next left-aligned button starts.
  int Left = 0;
  // Where the next right-aligned button ends; it moves left with each one.
  int Right = 0;
  // Height of the tallest button so far with the gaps above and below it; 0 while the row is
  // empty.
  int Height = 0;
};

// Takes the counter by value, so the row does not advance it: its height is known only once the
// buttons are placed, and the caller then adds row.Height itself.
TButtonRow CreateRowPanel(TComponent* AOwner, wxWindow* AParent, const std::string& AName, int ACounter) {
  TButtonRow row;
  row.Panel = CreatePanel(AOwner, AParent, AName, 0, ACounter, AParent->GetClientSize().x);
  row.Right = AParent->GetClientSize().x;
  return row;
}

// Right-aligned buttons fill the row from the edge inwards, so the one created first ends up
// rightmost. In a row 380 wide at 96 ppi, two buttons of 80 go to x = 300 and x = 215. A button 25
// high makes the row 5 + 25 + 10 = 40 high. The button's size is measured here, so caption and
// padding must be set before the call.
void PlaceButton(TButtonRow& ARow, TButton* AButton, bool ARight) {
  const wxSize size = AButton->GetBestSize();
  const int top = S(5);
  if (ARight) {
    ARow.Right -= size.x;
    AButton->SetSize(ARow.Right, top, size.x, size.y);
    ARow.Right -= S(5);
  } else {
    AButton->SetSize(ARow.Left, top, size.x, size.y);
    ARow.Left += size.x + S(5);
  }
  ARow.Height = std::max(ARow.Height, top + size.y + S(10));
  FitHeight(ARow.Panel, ARow.Height);
}

// With mrNone the button gets no click handler and the caller assigns its own. With any other
// value a click ends the dialog with that result, but only while it is running modally.
TButton* CreateDialogButton(TComponent* AOwner, TButtonRow& ARow, const std::string& ACaption, int AModalResult,
                            bool ARight) {
  auto* b = new TButton(AOwner, ARow.Panel);
  b->SetCaption(ACaption);
  if (AModalResult != mrNone) {
    b->OnClick = [b, AModalResult](TComponent*) {
      if (auto* d = dynamic_cast<wxDialog*>(wxGetTopLevelParent(b)); d && d->IsModal()) d->EndModal(AModalResult);
    };
  }
  PlaceButton(ARow, b, ARight);
  return b;
}

TButton* CreatePaddingButton(TComponent* AOwner, TButtonRow& ARow, const std::string& ACaption) {
  auto* b = new TPaddingButton(AOwner, ARow.Panel);
  b->SetPaddingVertical(S(4));
  b->SetCaption(ACaption);
  PlaceButton(ARow, b, false);
  return b;
}

// Fills the extension into a message text that carries the placeholder.
std::string ReplaceExt(const std::string& AText, const std::string& AExt) { return StrReplace(AText, "<EXT>", AExt); }

}  // namespace

// Ownership passes both ways: the caller gets the previous back end and can hand it back later to
// restore it. It is moved out before the assignment, which would otherwise destroy it. A null
// argument installs the default back end.
std::unique_ptr<ISystemIntegrationBackend> SetSystemIntegrationBackend(
    std::unique_ptr<ISystemIntegrationBackend> ABackend) {
  std::unique_ptr<ISystemIntegrationBackend> previous = std::move(Backend());
  Backend() = ABackend ? std::move(ABackend) : std::make_unique<ISystemIntegrationBackend>();
  return previous;
}

// The reference stays tied to the object installed now; after a replacement it is valid only as
// long as the returned previous back end is kept.
ISystemIntegrationBackend& SystemIntegrationBackend() { return *Backend(); }

// This and the following functions look the back end up on each call, so a replacement takes
// effect at once, even for a dialog that is already open.
bool IsRunningAsAdministrator() { return Backend()->IsRunningAsAdministrator(); }
void RestartAsAdministrator(const std::string& AParams) { Backend()->RestartAsAdministrator(AParams); }
bool SetAutostartEntry(const std::string& AName, const std::string& AExeName, const std::string& AParams,
                       bool AForAllUsers, bool ADelete) {
  return Backend()->SetAutostartEntry(AName, AExeName, AParams, AForAllUsers, ADelete);
}
bool GetAutostartEntry(const std::string& AName, const std::string& AExeName, bool AForAllUsers,
                       std::string& AParams) {
  return Backend()->GetAutostartEntry(AName, AExeName, AForAllUsers, AParams);
}
bool CreateShortcut(const std::string& ATarget, const std::string& AParams, const std::string& AName,
                    int32_t AFolder, const std::string& AExtra1, const std::string& AExtra2) {
  return Backend()->CreateShortcut(ATarget, AParams, AName, AFolder, AExtra1, AExtra2);
}
bool ShortcutExists(const std::string& AName, int32_t AFolder) { return Backend()->ShortcutExists(AName, AFolder); }
bool DeleteShortcut(const std::string& AName, int32_t AFolder) { return Backend()->DeleteShortcut(AName, AFolder); }
bool AssociateFileType(const std::string& AExtension, const std::string& ADescription, const std::string& AExeName,
                       const std::string& AIcon, const std::string& AParams, const std::string& AExtra, bool AFlag) {
  return Backend()->AssociateFileType(AExtension, ADescription, AExeName, AIcon, AParams, AExtra, AFlag);
}
bool RemoveFileAssociation(const std::string& AExtension, bool AFlag) {
  return Backend()->RemoveFileAssociation(AExtension, AFlag);
}
// The default back end answers with the "not given" text, which callers must test with IsNotGiven
// before treating the result as a program.
std::string GetAssociatedProgram(const std::string& AExtension) { return Backend()->GetAssociatedProgram(AExtension); }

// Returns the previous hook so that it can be restored; an empty hook switches the call off.
TSystemIntegrationDialogHook SetSystemIntegrationDialogHook(TSystemIntegrationDialogHook AHook) {
  TSystemIntegrationDialogHook previous = std::move(SystemIntegrationHook());
  SystemIntegrationHook() = std::move(AHook);
  return previous;
}

// ---- dialog form ----------------------------------------------------------------------

TSystemIntegrationDialog::TSystemIntegrationDialog(const std::string& ACaption, int AMinWidth)
    // No parent: the dialog stands over the window it was opened from (the
    // settings window) through ShowModalOver.
    : TWinControl<wxDialog>(nullptr, nullptr, wxID_ANY, StrToWx(ACaption),
                            wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      FMinWidth(ScaleDesign(AMinWidth)) {
  // The height is provisional; the derived dialogs set the real one once their contents are laid
  // out.
  SetClientSize(FMinWidth, ScaleDesign(200));
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
    if (IsModal()) {
      // Ending the modal loop without Skip keeps the default close handling away from the dialog:
      // the code that called ShowModal still reads its controls and destroys it itself.
      EndModal(mrCancel);
      return;
    }
    e.Skip();
  });
}

// The order matters: FormShowProc sets the final size, centring needs that size, and the hook then
// sees the dialog as the user will.
int TSystemIntegrationDialog::ShowModal() {
  FormShowProc();
  CentreOnMainWindow(*this);
  if (SystemIntegrationHook()) SystemIntegrationHook()(this);
  return ShowModalOver(*this);
}

// ---- Send To ---------------------------------------------------------------------------

TSystemIntegrationContextMenuDialog::TSystemIntegrationContextMenuDialog(const std::string& ATitle,
                                                                         const std::string& AProgName,
                                                                         const std::string& AProgNameDE,
                                                                         const std::string& AExeName)
    : TSystemIntegrationDialog(SprRes(792), 400),
      FTitle(ATitle),
      FProgName(AProgName),
      FProgNameDE(AProgNameDE),
      FExeName(AExeName) {
  const int width = GetClientSize().x;
  pa_client = CreatePanel(this, this, "pa_client", S(10), 0, width - S(20));
  int counter = 0;
  CreateTextLabel(this, pa_client, SprRes(794), true, counter);
  cl_sendto = CreateStatusLabel(this, pa_client, SprRes(255), 7, 7, counter);
  cl_sendto->SetName("cl_sendto");
  TButtonRow row = CreateRowPanel(this, pa_client, "pa_sendto_buttons", counter);
  pa_sendto_buttons = row.Panel;
  bt_sendto_add = CreatePaddingButton(this, row, SprRes(546));
  bt_sendto_add->SetName("bt_sendto_add");
  bt_sendto_add->OnClick = [this](TComponent*) { ButtonSendToMenuAddClick(); };
  bt_sendto_remove = CreatePaddingButton(this, row, SprRes(48));
  bt_sendto_remove->SetName("bt_sendto_remove");
  bt_sendto_remove->OnClick = [this](TComponent*) { ButtonSendToMenuRemoveClick(); };
  // Only now, with both buttons placed, is the row's height final.
  counter += row.Height + S(4);
  FitHeight(pa_client, counter);
  SetClientSize(width, counter);
  RefreshStatusInGUI();
}

// A shortcut under either program name counts as active; the second name is looked up only when it
// differs. Exactly one of the two buttons is enabled afterwards.
void TSystemIntegrationContextMenuDialog::RefreshStatusInGUI() {
  bool active = ShortcutExists(FProgName, siFolderSendTo);
  if (FProgNameDE != FProgName) active = active || ShortcutExists(FProgNameDE, siFolderSendTo);
  cl_sendto->SetCaption(SprRes(255) + ": \t" + (active ? kPositive + SprRes(379) : kNegative + SprRes(380)));
  bt_sendto_add->Enable(!active);
  bt_sendto_remove->Enable(active);
}

void TSystemIntegrationContextMenuDialog::ButtonSendToMenuAddClick() {
  CreateShortcut(FExeName, "", FTitle, siFolderSendTo);
  RefreshStatusInGUI();
}

// Deletes under both names, because RefreshStatusInGUI would still report the entry as active if
// one of them remained.
void TSystemIntegrationContextMenuDialog::ButtonSendToMenuRemoveClick() {
  DeleteShortcut(FProgName, siFolderSendTo);
  if (FProgNameDE != FProgName) DeleteShortcut(FProgNameDE, siFolderSendTo);
  RefreshStatusInGUI();
}

// ---- Auto start ------------------------------------------------------------------------

TSystemIntegrationAutostartDialog::TSystemIntegrationAutostartDialog(int32_t AOptions,
                                                                     TSystemIntegrationAutoStartOption AOption,
                                                                     bool AForAllUsers)
    : TSystemIntegrationDialog(SprRes(806), 450) {
  const int width = GetClientSize().x;
  pa_client = CreatePanel(this, this, "pa_client", S(10), 0, width - S(20));
  int counter = 0;
  CreateTextLabel(this, pa_client, SprRes(806), true, counter);
  // AOptions is a bit set: 1 offers "off", 2 the normal start, 4 the start in the tray. A value of
  // 3 therefore shows the first two and creates no tray button, which is why
  // SelectedAutoStartOption tests the pointers.
  if (AOptions & 1) {
    rb_autostart_off = CreateRadioButton(this, pa_client, SprRes(800), AOption == siAutoStartOff, counter);
    rb_autostart_off->SetName("rb_autostart_off");
  }
  if (AOptions & 2) {
    rb_autostart_normal = CreateRadioButton(this, pa_client, SprRes(801), AOption == siAutoStartNormal, counter);
    rb_autostart_normal->SetName("rb_autostart_normal");
  }
  if (AOptions & 4) {
    rb_autostart_tray = CreateRadioButton(this, pa_client, SprRes(802), AOption == siAutoStartTray, counter);
    rb_autostart_tray->SetName("rb_autostart_tray");
  }
  FitHeight(pa_client, counter);
  // Kept because the counter restarts at 0 inside the next panel. With a first panel 110 high and
  // an options panel 80 high, the button panel starts at 110 + 80 = 190.
  const int optionsTop = counter;
  pa_options = CreatePanel(this, this, "pa_options", S(10), optionsTop, width - S(20));
  counter = 0;
  CreateTextLabel(this, pa_options, SprRes(27), true, counter);
  rb_currentuser = CreateRadioButton(this, pa_options, SprRes(807), !AForAllUsers, counter);
  rb_currentuser->SetName("rb_currentuser");
  rb_allusers = CreateRadioButton(this, pa_options, SprRes(808), AForAllUsers, counter);
  rb_allusers->SetName("rb_allusers");
  FitHeight(pa_options, counter);
  pa_bottom = CreatePanel(this, this, "pa_bottom", S(10), optionsTop + counter, width - S(20));
  int bottom = 0;
  TButtonRow row = CreateRowPanel(this, pa_bottom, "", bottom);
  // Created first, so it stands at the right edge with the cancel button to its left.
  // ShowAutostartDialog writes only on mrOk; mrAbort and closing the window both leave the
  // settings alone.
  CreateDialogButton(this, row, SprRes(209), mrOk, true)->SetName("bt_save");
  CreateDialogButton(this, row, SprRes(205), mrAbort, true)->SetName("bt_cancel");
  FitHeight(pa_bottom, row.Height);
}

// The three panels are stacked without gaps, so the sum of their heights is the height of the
// contents.
void TSystemIntegrationAutostartDialog::FormShowProc() {
  // The options panel counts too: without it the user choice would have no room.
  SetClientSize(GetClientSize().x,
                pa_client->GetSize().y + pa_options->GetSize().y + pa_bottom->GetSize().y);
}

// Falls back to "off" when neither of the other buttons exists and is checked.
TSystemIntegrationAutoStartOption TSystemIntegrationAutostartDialog::SelectedAutoStartOption() const {
  if (rb_autostart_tray && rb_autostart_tray->Checked()) return siAutoStartTray;
  if (rb_autostart_normal && rb_autostart_normal->Checked()) return siAutoStartNormal;
  return siAutoStartOff;
}

bool TSystemIntegrationAutostartDialog::ForAllUsers() const { return rb_allusers && rb_allusers->Checked(); }

// ---- File associations -----------------------------------------------------------------

TSystemIntegrationFileAssociationsDialog::TSystemIntegrationFileAssociationsDialog(
    const std::string& AProgName, const std::string& AExeName, const TKeyValueArrayObj& AExtensions)
    : TSystemIntegrationDialog(SprRes(778), 400), FProgName(AProgName), FExeName(AExeName) {
  const int width = GetClientSize().x;
  pa_client = CreatePanel(this, this, "pa_client", S(10), 0, width - S(20));
  int counter = 0;
  for (int32_t i = 0; i < AExtensions.Count(); ++i) {
    TSystemIntegrationFileAssociationsRec rec;
    // The key of each entry is the extension, the value its description, which also serves as the
    // row's heading.
    rec.Extension = AExtensions.GetKeyAt(i);
    rec.Description = AExtensions.GetValueAt(i);
    TLabel* heading = CreateTextLabel(this, pa_client, rec.Description, true, counter);
    rec.StatusLabel = CreateStatusLabel(this, pa_client, "", 10, 8, counter);
    TButtonRow row = CreateRowPanel(this, pa_client, "", counter);
    rec.AssociateButton = CreateDialogButton(this, row, SprRes(784), mrNone, false);
    // The tag carries row and action in one number: the row plus one, negative for the delete
    // button. Row 0 gets 1 and -1; without the added one its two buttons could not be told apart.
    rec.AssociateButton->SetTag(i + 1);
    rec.DeleteButton = CreateDialogButton(this, row, SprRes(785), mrNone, false);
    rec.DeleteButton->SetTag(-(i + 1));
    for (TButton* b : {rec.AssociateButton, rec.DeleteButton})
      b->OnClick = [this, b](TComponent*) { AssociateButtonClick(b); };
    // The close button shares the last row. With an empty list there is no row and so no close
    // button, hence the test in FormShowProc.
    if (i == AExtensions.Count() - 1) {
      bt_close = CreateDialogButton(this, row, SprRes(235), mrOk, true);
      bt_close->SetName("bt_close");
    }
    counter += row.Height + S(4);
    FRows.push_back(rec);
    FRowWindows.push_back(TRowWindows{heading, row.Panel});
  }
  FitHeight(pa_client, counter);
  // Fills in the status texts, which were empty so far. Each call lays out all rows again, so the
  // last one leaves the panel at its final height.
  for (size_t r = 0; r < FRows.size(); ++r) RefreshRow(r);
}

// Stacks all rows again from the current heights of their controls. The gaps repeat those of the
// constructor and its builders (10 above the heading, 5 and 10 before the status, 8 before the
// buttons, 4 after them) and must be changed together with them. At 96 ppi a heading of 15 and a
// status of 42 put the first row at 10, 40 and 90.
void TSystemIntegrationFileAssociationsDialog::ArrangeRows() {
  // The status label was placed while its caption was empty (one line
  // high); its two or three lines of status would run into the buttons.
  int counter = 0;
  for (size_t i = 0; i < FRows.size() && i < FRowWindows.size(); ++i) {
    const TRowWindows& w = FRowWindows[i];
    counter += S(10);
    w.Heading->Move(w.Heading->GetPosition().x, counter);
    counter += w.Heading->GetSize().y + S(5) + S(10);
    FRows[i].StatusLabel->Move(FRows[i].StatusLabel->GetPosition().x, counter);
    counter += FRows[i].StatusLabel->GetSize().y + S(8);
    w.Buttons->Move(w.Buttons->GetPosition().x, counter);
    counter += w.Buttons->GetSize().y + S(4);
  }
  FitHeight(pa_client, counter);
  // Before the dialog is shown, FormShowProc does this; afterwards the window has to follow a
  // status that gained or lost a line.
  if (IsShown()) SetClientSize(GetClientSize().x, std::max(pa_client->GetSize().y, 1));
}

TSystemIntegrationFileAssociationsDialog::~TSystemIntegrationFileAssociationsDialog() { FormDestroyProc(); }

void TSystemIntegrationFileAssociationsDialog::FormShowProc() {
  // An empty list leaves a panel of height 0; the client area keeps at least one pixel.
  SetClientSize(GetClientSize().x, std::max(pa_client->GetSize().y, 1));
  if (bt_close) bt_close->SetFocus();
}

// Tells three cases apart: no program, this program, or another one, whose name is then added on a
// further line. The comparison ignores case but covers the whole text, so a back end must return
// the bare program path without parameters for it to match FExeName. Deleting is enabled only for
// this program's own association.
void TSystemIntegrationFileAssociationsDialog::RefreshRow(size_t ARow) {
  if (ARow >= FRows.size()) return;
  TSystemIntegrationFileAssociationsRec& r = FRows[ARow];
  const std::string program = GetAssociatedProgram(r.Extension);
  std::string status;
  bool associated = false;
  if (IsNotGiven(program)) {
    status = kNegative + SprRes(782);
  } else if (UTF8UpperCase(program) == UTF8UpperCase(FExeName)) {
    status = kPositive + SprRes(781);
    associated = true;
  } else {
    status = kNegative + SprRes(783) + "\n \t" + program;
  }
  r.StatusLabel->SetCaption(SprRes(316) + ":\t" + UTF8UpperCase(r.Extension) + "\n" + SprRes(255) + ": \t" + status);
  r.AssociateButton->Enable(!associated);
  r.DeleteButton->Enable(associated);
  ArrangeRows();
}

void TSystemIntegrationFileAssociationsDialog::AssociateButtonClick(TButton* ASender) {
  if (!ASender) return;
  const intptr_t tag = ASender->Tag();
  // Undoes the tag: 3 and -3 both mean row 2, and the sign chooses between associating and
  // deleting.
  const size_t row = static_cast<size_t>((tag < 0 ? -tag : tag) - 1);
  if (tag == 0 || row >= FRows.size()) return;
  const std::string ext = FRows[row].Extension;
  const std::string extUpper = UTF8UpperCase(ext);
  if (tag < 0) {
    const bool ok = RemoveFileAssociation(ext, false);
    // Refreshed before the message appears, so the row behind it already shows the state read back
    // from the system, whether or not the call succeeded.
    RefreshRow(row);
    if (ok)
      MessageDlg(SprRes(1), SprRes(788), mtInformation, mbOK);
    else
      MessageDlg(SprRes(8), SprRes(789), mtError, mbOK);
    return;
  }
  const std::string program = GetAssociatedProgram(ext);
  // The user is asked only when another program would lose the extension; a free one is taken
  // without a question.
  if (!IsNotGiven(program) && UTF8UpperCase(program) != UTF8UpperCase(FExeName)) {
    const std::string question =
        ReplaceExt(SprRes(790), extUpper) + "\n\n" + program + "\n\n" + ReplaceExt(SprRes(791), extUpper);
    if (!AskYesNo(SprRes(3), question, SprRes(198), SprRes(199), false)) return;
  }
  // The quotes around %1 keep a file path with spaces together as one argument.
  const bool ok = AssociateFileType(ext, FProgName + " " + FRows[row].Description, FExeName, "", "\"%1\"", "", false);
  RefreshRow(row);
  if (ok)
    MessageDlg(SprRes(1), ReplaceExt(SprRes(786), extUpper), mtInformation, mbOK);
  else
    MessageDlg(SprRes(8), ReplaceExt(SprRes(787), extUpper), mtError, mbOK);
}

// ---- entry points ----------------------------------------------------------------------

std::string AutostartEntryName(const std::string& AProgName) { return Trim(StrReplace(AProgName, " ", "")); }

// Returns true only if this process already has the rights. Otherwise it offers a restart with
// AParams and returns false even when the user accepts, so the caller must stop in either case.
bool EnsureAdministrator(const std::string& AParams) {
  if (IsRunningAsAdministrator()) return true;
  const std::string text = SprRes(809) + " " + SprRes(811) + "\n\n" + SprRes(812);
  if (AskYesNo(SprRes(1), text, SprRes(198), SprRes(205), false)) RestartAsAdministrator(AParams);
  return false;
}

// Finds out which automatic start is in place. The checks run from weakest to strongest and each
// hit overwrites the one before: all users beat the current user, and with AStartupFolder 1 a
// startup shortcut beats an autostart entry. A "-tray" entry of the current user together with a
// plain shortcut for all users gives the normal start for all users.
TAutostartState GetAutostartState(const std::string& AProgName, const std::string& AExeName, int32_t AStartupFolder) {
  const std::string name = AutostartEntryName(AProgName);
  TAutostartState state;
  std::string params;
  if (GetAutostartEntry(name, AExeName, false, params))
    state = {params == "-tray" ? siAutoStartTray : siAutoStartNormal, false};
  if (GetAutostartEntry(name, AExeName, true, params)) state = {params == "-tray" ? siAutoStartTray : siAutoStartNormal, true};
  if (AStartupFolder == 1) {
    if (ShortcutExists(name, siFolderStartupUser)) state = {siAutoStartNormal, false};
    if (ShortcutExists(name + "Tray", siFolderStartupUser)) state = {siAutoStartTray, false};
    if (ShortcutExists(name, siFolderStartupAllUsers)) state = {siAutoStartNormal, true};
    if (ShortcutExists(name + "Tray", siFolderStartupAllUsers)) state = {siAutoStartTray, true};
  }
  return state;
}

// The dialog's result is ignored, since its buttons have already made the changes.
void ShowContextMenuDialog(const std::string& ATitle, const std::string& AProgName, const std::string& AProgNameDE,
                           const std::string& AExeName) {
  auto* d = new TSystemIntegrationContextMenuDialog(ATitle, AProgName, AProgNameDE, AExeName);
  d->ShowModal();
  d->Destroy();
}

void ShowAutostartDialog(const std::string& AProgName, const std::string& AExeName, int32_t AOptions,
                         int32_t AStartupFolder) {
  if (!EnsureAdministrator("-wait750")) return;
  const std::string name = AutostartEntryName(AProgName);
  const TAutostartState state = GetAutostartState(AProgName, AExeName, AStartupFolder);
  auto* d = new TSystemIntegrationAutostartDialog(AOptions, state.Option, state.ForAllUsers);
  const int result = d->ShowModal();
  // Both choices live in the dialog's radio buttons and have to be read before Destroy.
  const TSystemIntegrationAutoStartOption option = d->SelectedAutoStartOption();
  const bool allUsers = d->ForAllUsers();
  d->Destroy();
  if (result != mrOk) return;
  // The old entries for all users and for the current user both go first. Otherwise a change from
  // one to the other would leave two entries and start the program twice.
  bool ok = SetAutostartEntry(name, AExeName, "", true, true);
  // The call stands before "&& ok" so that this entry is removed even if the first removal failed.
  ok = SetAutostartEntry(name, AExeName, "", false, true) && ok;
  if (AStartupFolder == 1) {
    ok = ok && DeleteShortcut(name, siFolderStartupUser);
    ok = ok && DeleteShortcut(name + "Tray", siFolderStartupUser);
    ok = ok && DeleteShortcut(name, siFolderStartupAllUsers);
    ok = ok && DeleteShortcut(name + "Tray", siFolderStartupAllUsers);
  }
  // "Off" matches no branch from here on, so the final message then reports the outcome of the
  // removals; for the other options the result of writing the new entry takes its place.
  if (AStartupFolder == 0) {
    if (option == siAutoStartNormal) ok = SetAutostartEntry(name, AExeName, "", allUsers, false);
    if (option == siAutoStartTray) ok = SetAutostartEntry(name, AExeName, "-tray", allUsers, false);
  }
  if (AStartupFolder == 1) {
    const int32_t folder = allUsers ? siFolderStartupAllUsers : siFolderStartupUser;
    if (option == siAutoStartNormal) ok = CreateShortcut(AExeName, "", name, folder);
    if (option == siAutoStartTray) ok = CreateShortcut(AExeName, "-tray", name + "Tray", folder);
  }
  if (ok)
    MessageDlg(SprRes(1), SprRes(803), mtInformation, mbOK);
  else
    MessageDlg(SprRes(8), SprRes(804), mtError, mbOK);
}

// As in the Send To dialog, the buttons do the work at once and nothing is left to write after
// closing. The rights are checked first because those clicks change associations directly.
void ShowFileAssociationsDialog(const std::string& AProgName, const std::string& AExeName,
                                const TKeyValueArrayObj& AExtensions) {
  if (!EnsureAdministrator("-wait750")) return;
  auto* d = new TSystemIntegrationFileAssociationsDialog(AProgName, AExeName, AExtensions);
  d->ShowModal();
  d->Destroy();
}
