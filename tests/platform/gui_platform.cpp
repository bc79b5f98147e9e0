/*
 * Runs the platform layer against a live wxWidgets toolkit: layout, dialogs, control events,
 * clipboard, drops, timers, pictures, fonts, menus, form streaming and the simulated pointer.
 * Tests build real windows, act on them through the layer's own calls, and then read back
 * rectangles, counters or recorded requests. Where the outcome comes through the event queue, a
 * test pumps events with VxRunPendingEvents or VxWaitFor before it checks. Several tests change
 * program-wide state, such as the file dialog handler, the screen resolution, the modal time limit
 * or the hook before a press, and put it back before they end.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include "VxApplication.h"
#include "VxDialogs.h"
#include "VxEmbedded.h"
#include "VxForms.h"
#include "VxGuiTestMain.h"
#include "VxLayout.h"
#include "VxMenus.h"
#include "VxServices.h"
#include "VxStdCtrls.h"

namespace {

// A frame with a plain container of a fixed client size.
struct Host {
  // Top-level window that owns the box and, through it, the windows made by Child.
  wxFrame* frame;
  // The container whose client area the layout tests measure; its size is the one given to the
  // constructor.
  wxWindow* box;
  Host(int w = 400, int h = 300) {
    frame = new wxFrame(nullptr, wxID_ANY, "host");
    box = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(w, h));
    // A second child keeps the frame from stretching the box over its client area.
    new wxWindow(frame, wxID_ANY, wxPoint(w + 10, 0), wxSize(5, 5));
    // The frame is 50 pixels larger than the box each way, so the box and the small second child
    // at x = w + 10 both fit.
    frame->SetClientSize(w + 50, h + 50);
    frame->Show();
  }
  // Destroying the frame takes the box and its children along, so a control that a test deletes by
  // hand must be deleted before the Host goes out of scope.
  ~Host() { frame->Destroy(); }
  // The new window belongs to the box and starts at its origin; tests place it afterwards by
  // alignment or SetBounds.
  wxWindow* Child(int w, int h) { return new wxWindow(box, wxID_ANY, wxPoint(0, 0), wxSize(w, h)); }
};

}  // namespace

TEST(Layout, AlignsTopBottomLeftRightAndClientWithSpacingAndConstraints) {
  Host h(400, 300);
  wxWindow* top = h.Child(10, 30);
  wxWindow* bottom = h.Child(10, 40);
  wxWindow* left = h.Child(100, 10);
  wxWindow* right = h.Child(50, 10);
  wxWindow* client = h.Child(1, 1);
  // Alignment is held back while the five controls get their settings, so the first layout sees
  // the complete set instead of half-configured neighbours.
  DisableAlign(h.box);
  SetAlign(top, alTop);
  SetAlign(bottom, alBottom);
  SetAlign(left, alLeft);
  SetAlign(right, alRight);
  SetAlign(client, alClient);
  TBorderSpacing around8;
  around8.Around = 8;
  SetBorderSpacing(client, around8);
  EnableAlign(h.box);
  // Top and bottom take the full width first, leaving 300 - 30 - 40 = 230 pixels of height for the
  // sides. Between the sides 400 - 100 - 50 = 250 pixels remain, and the spacing of 8 on each edge
  // makes the client 234 by 214 at (108, 38).
  EXPECT_EQ(top->GetRect(), wxRect(0, 0, 400, 30));
  EXPECT_EQ(bottom->GetRect(), wxRect(0, 260, 400, 40));
  EXPECT_EQ(left->GetRect(), wxRect(0, 30, 100, 230));
  EXPECT_EQ(right->GetRect(), wxRect(350, 30, 50, 230));
  EXPECT_EQ(client->GetRect(), wxRect(108, 38, 234, 214));

  // The container grows: the client area follows, the sides keep their size.
  h.box->SetSize(600, 300);
  Realign(h.box);
  // The right control moves to 600 - 50 = 550; the client gets 600 - 150 - 16 = 434 pixels of
  // width.
  EXPECT_EQ(right->GetRect(), wxRect(550, 30, 50, 230));
  EXPECT_EQ(client->GetSize(), wxSize(434, 214));

  // A maximum width limits the client-aligned control; a hidden one takes no room.
  TSizeConstraints c;
  c.MaxWidth = 200;
  SetConstraints(client, c);
  // No Realign stands before this check: setting the constraint has to lay the control out by
  // itself.
  EXPECT_EQ(client->GetSize().x, 200);
  top->Hide();
  Realign(h.box);
  // With the 30 pixels of the top control given back, the left one starts at 0 and reaches down to
  // the bottom control at 260.
  EXPECT_EQ(left->GetRect(), wxRect(0, 0, 100, 260));
}

TEST(Layout, AnchorsKeepDistancesToTheRightAndBottomEdges) {
  Host h(400, 300);
  wxWindow* stretch = h.Child(10, 10);
  wxWindow* corner = h.Child(10, 10);
  // Bounds come before anchors, while the box is still 400 by 300, because the distances to keep
  // are those of this state: 400 - 390 = 10 on the right for the stretched control.
  SetBounds(stretch, 10, 10, 380, 20);
  SetAnchors(stretch, akLeft | akTop | akRight);
  SetBounds(corner, 300, 250, 80, 30);
  SetAnchors(corner, akRight | akBottom);
  h.box->SetSize(500, 400);
  Realign(h.box);
  // Held on both sides, the first control widens to 500 - 10 - 10 = 480. The second is held at the
  // right and bottom, 20 pixels from each, so it keeps its size and moves to 500 - 20 - 80 = 400
  // and 400 - 20 - 30 = 350.
  EXPECT_EQ(stretch->GetRect(), wxRect(10, 10, 480, 20));
  EXPECT_EQ(corner->GetRect(), wxRect(400, 350, 80, 30));
}

TEST(Layout, FlipChildrenMirrorsPlacesAlignmentsAndAllLevels) {
  Host h(400, 300);
  wxWindow* leftPanel = h.Child(100, 10);
  wxWindow* free = h.Child(10, 10);
  SetAlign(leftPanel, alLeft);
  SetBounds(free, 150, 5, 50, 20);
  // A grandchild of the box, there to show that mirroring goes down into nested containers and
  // uses each parent's own width.
  wxWindow* inner = new wxWindow(leftPanel, wxID_ANY, wxPoint(10, 0), wxSize(30, 10));
  EXPECT_FALSE(IsMirrored(h.box));
  FlipChildren(h.box, true);
  EXPECT_TRUE(IsMirrored(h.box));
  EXPECT_TRUE(IsMirrored(leftPanel));
  EXPECT_EQ(GetLayout(leftPanel)->Align, alRight);
  // The panel moves because its alignment became alRight, giving x = 400 - 100 = 300. The
  // unaligned control is mirrored by its place: 400 - 150 - 50 = 200.
  EXPECT_EQ(leftPanel->GetRect(), wxRect(300, 0, 100, 300));
  EXPECT_EQ(free->GetPosition(), wxPoint(200, 5));
  EXPECT_EQ(inner->GetPosition().x, 100 - 10 - 30);
  // Flipping is a toggle: a second call mirrors back to the first places and clears the flag, so
  // calling it twice by mistake undoes the effect.
  FlipChildren(h.box, true);
  EXPECT_FALSE(IsMirrored(h.box));
  EXPECT_EQ(free->GetPosition(), wxPoint(150, 5));
  EXPECT_EQ(inner->GetPosition().x, 10);
  // Without children nothing is mirrored and the flag stays.
  wxWindow* empty = h.Child(10, 10);
  FlipChildren(empty, true);
  EXPECT_FALSE(IsMirrored(empty));
}

TEST(MessageDlg, TestsAnswerWithoutAModalLoop) {
  // While this object is in place, MessageDlg returns its answer and records the request instead
  // of opening a box, so the test cannot block.
  VxMessageBoxAnswerer answer(mrNo);
  EXPECT_EQ(MessageDlg("Warning", "Überschreiben?", mtConfirmation, mbYes | mbNo | mbCancel, mbNo), mrNo);
  ASSERT_EQ(answer.Requests.size(), 1u);
  EXPECT_EQ(answer.Requests[0].Caption, "Warning");
  EXPECT_EQ(answer.Requests[0].Text, "Überschreiben?");
  EXPECT_EQ(answer.Requests[0].Kind, mtConfirmation);
  EXPECT_EQ(answer.Requests[0].Buttons, static_cast<TMsgDlgButtons>(mbYes | mbNo | mbCancel));
  EXPECT_EQ(answer.Requests[0].DefaultButton, mbNo);
}

TEST(MessageDlg, AnExceptionInAnEventHandlerBecomesAnErrorBox) {
  VxMessageBoxAnswerer answer;
  Host h;
  // No description is registered for this class name; the form is built directly with new, which
  // does not need one.
  auto* form = new TForm(nullptr, "TNoDescription");
  auto* button = new TButton(form, form);
  button->OnClick = [](TComponent*) { throw std::runtime_error("List index (7) out of bounds"); };
  button->Click();  // through the toolkit's event dispatch
  // The exception must not leave Click: it is caught on the way through the event dispatch and
  // turned into one recorded error request.
  ASSERT_EQ(answer.Requests.size(), 1u);
  EXPECT_EQ(answer.Requests[0].Caption, "Error");
  EXPECT_EQ(answer.Requests[0].Kind, mtError);
  EXPECT_EQ(answer.Requests[0].Text, "List index (7) out of bounds");
  // Queued handlers are guarded the same way.
  form->CallAfter([] { throw 42; });
  // The queued call runs when events are handled, so its box has to be waited for.
  VxWaitFor([&] { return answer.Requests.size() >= 2; }, 30000);
  ASSERT_EQ(answer.Requests.size(), 2u);
  // A thrown int is no std::exception and carries no message, so the general text stands in.
  EXPECT_EQ(answer.Requests[1].Text, "Unknown error");
  form->Destroy();
  // Destroy on a top-level window queues the deletion; handling the pending events here carries it
  // out before the next test starts.
  VxRunPendingEvents();
}

// A modal box that nothing answers (a key a test lost, a box no helper
// watches) fails the running test with its title and is ended, instead of
// holding the program in its modal loop until the test command's time limit
// ends it without a word.
TEST(MessageDlg, AModalBoxThatNothingAnswersFailsTheTestAndIsEnded) {
  // The limit is shared by the whole program, so the old value is kept and put back below;
  // otherwise later tests would have their boxes ended after 1500.
  const int limit = VxModalDialogLimitMs;
  VxModalDialogLimitMs = 1500;
  // Set after the modal call, this shows that the loop really ended and control came back, not
  // just that a failure was reported.
  bool returned = false;
  // The macro takes the expected failure out of the test's result and passes if exactly one
  // non-fatal failure with this text occurred.
  EXPECT_NONFATAL_FAILURE(
      {
        ShowModalMessageDlg({"Nobody answers", "Waiting", mtInformation, mbOK, mbOK});
        returned = true;
      },
      "'Nobody answers' stayed open");
  VxModalDialogLimitMs = limit;
  EXPECT_TRUE(returned);
}

TEST(Events, SettingTextFiresChangeSettingIndexDoesNot) {
  auto* form = new TForm(nullptr, "TNoDescription");
  auto* edit = new TEdit(form, form);
  auto* combo = new TComboBox(form, form);
  auto* check = new TCheckBox(form, form);
  int edits = 0, combos = 0, checks = 0;
  edit->OnChange = [&](TComponent* s) {
    EXPECT_EQ(s, edit);
    ++edits;
  };
  combo->OnChange = [&](TComponent*) { ++combos; };
  check->OnChange = [&](TComponent*) { ++checks; };
  edit->SetText("3-6");
  edit->SetText("3-6");  // unchanged: no event
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(edit->Text(), "3-6");
  combo->SetItems({"1", "2", "3-6"});
  combo->SetItemIndex(2);
  // Choosing an entry changes the combo's text to "3-6" without an event, so code that sets the
  // index and relies on OnChange has to call its handler itself.
  EXPECT_EQ(combos, 0);
  EXPECT_EQ(combo->Text(), "3-6");
  combo->SetText("7");
  EXPECT_EQ(combos, 1);
  check->SetChecked(true);
  EXPECT_EQ(checks, 1);
  form->Destroy();
  // The handlers hold references to the local counters, so the queued deletion is carried out
  // while those still exist.
  VxRunPendingEvents();
}

TEST(Clipboard, PlainTextRoundTripKeepsInvalidBytes) {
  // The last byte, 0xFF, cannot occur in UTF-8, while the two before it form a valid letter. A
  // conversion through Unicode that rejects or replaces bad bytes would lose it.
  const std::string text = "Silbe\tZahl\n\xC3\xA4\xFF";
  ASSERT_TRUE(ClipboardSetText(text));
  EXPECT_EQ(ClipboardGetText(), text);
}

TEST(DropFiles, AcceptedWindowsHandTheNamesOn) {
  Host h;
  TComponent sender;
  TStrArray got;
  // A window that has not been registered refuses the drop, which shows as false.
  EXPECT_FALSE(SimulateDropFiles(h.box, {"/tmp/a.txt"}));
  AcceptDroppedFiles(h.box, &sender, [&](TComponent* s, const TStrArray& names) {
    EXPECT_EQ(s, &sender);
    got = names;
  });
  EXPECT_TRUE(SimulateDropFiles(h.box, {"/tmp/a.txt", "/tmp/Ä b.txt"}));
  EXPECT_EQ(got, (TStrArray{"/tmp/a.txt", "/tmp/Ä b.txt"}));
  // An empty handler withdraws the registration, and the window refuses drops again.
  AcceptDroppedFiles(h.box, &sender, nullptr);
  EXPECT_FALSE(SimulateDropFiles(h.box, {"/tmp/a.txt"}));
}

TEST(Timer, FiresWhileEnabledAndNeverWithZeroInterval) {
  TComponent owner;
  // The timer belongs to the owner and is freed with it, so there is no delete here.
  auto* t = new TTimer(&owner);
  int ticks = 0;
  t->OnTimer = [&](TComponent*) { ++ticks; };
  // Zero means no timer at all, not one that fires as fast as it can; enabled or not, it must not
  // count as running.
  t->SetInterval(0);
  EXPECT_FALSE(t->Running());
  VxRunPendingEvents(30);
  EXPECT_EQ(ticks, 0);
  t->SetInterval(5);
  EXPECT_TRUE(t->Running());
  EXPECT_TRUE(VxWaitFor([&] { return ticks >= 2; }));
  t->SetEnabled(false);
  EXPECT_FALSE(t->Running());
  // The number of ticks by now depends on the machine, so the test compares with this snapshot
  // instead of a fixed count.
  const int now = ticks;
  VxRunPendingEvents(30);
  EXPECT_EQ(ticks, now);
}

TEST(Pictures, NamedResourcesDecodeAndDamagedOnesFail) {
  wxImage img(3, 2);
  // Marks the bottom right pixel; PNG is lossless, so its exact red value of 10 must come back
  // after decoding.
  img.SetRGB(2, 1, 10, 20, 30);
  wxMemoryOutputStream out;
  ASSERT_TRUE(img.SaveFile(out, wxBITMAP_TYPE_PNG));
  // The table entries hold bare pointers to these bytes; static storage keeps them valid after the
  // test has ended.
  static std::vector<unsigned char> png(out.GetSize());
  out.CopyTo(png.data(), png.size());
  static const unsigned char junk[] = {0x89, 'P', 'N', 'G', 0};
  static const VxEmbeddedFile files[] = {{"splash.png", png.data(), png.size()}, {"broken.png", junk, 4}};
  RegisterPictureResources(files, 2);
  wxImage got;
  // A picture is asked for by its name without the extension; the full file name is refused
  // further down.
  ASSERT_TRUE(LoadPictureResource("splash", got));
  EXPECT_EQ(got.GetSize(), wxSize(3, 2));
  EXPECT_EQ(got.GetRed(2, 1), 10);
  EXPECT_FALSE(LoadPictureResource("broken", got));
  EXPECT_FALSE(LoadPictureResource("splash.png", got));
  EXPECT_FALSE(HasPictureResource("nothing"));
}

TEST(Fonts, ScreenListAndMeasuring) {
  EXPECT_FALSE(ScreenFonts().empty());
  EXPECT_TRUE(ScreenHasFont("DejaVu Sans"));
  // Font names are compared with their case, so a different spelling counts as missing.
  EXPECT_FALSE(ScreenHasFont("dejavu sans"));
  // The override replaces the real list, so the answers no longer depend on what is installed: the
  // given font is found and the installed one is not.
  SetScreenFontsOverride({"Courier New"});
  EXPECT_TRUE(ScreenHasFont("Courier New"));
  EXPECT_FALSE(ScreenHasFont("DejaVu Sans"));
  SetScreenFontsOverride({});
  const wxFont f(wxFontInfo(12).FaceName("DejaVu Sans"));
  const int w1 = CanvasTextWidth(f, "W"), w2 = CanvasTextWidth(f, "WWWW");
  EXPECT_GT(w1, 0);
  // Asking for more than three widths instead of exactly four leaves room for rounding: if one
  // letter measured 12 pixels, four would need more than 36, not exactly 48.
  EXPECT_GT(w2, 3 * w1);
  EXPECT_GT(CanvasTextHeight(wxFont(wxFontInfo(24)), "Wg"), CanvasTextHeight(wxFont(wxFontInfo(8)), "Wg"));
  EXPECT_EQ(FontPointSize(f), 12);
  EXPECT_GT(ScreenPPI(), 0);
}

TEST(Menus, ClicksReachItemsAndHiddenItemsAreLeftOut) {
  TComponent owner;
  auto* menu = new TMenuItem(&owner);
  auto* a = new TMenuItem(&owner);
  auto* sep = new TMenuItem(&owner);
  auto* b = new TMenuItem(&owner);
  a->Caption = "Load";
  a->ShortCut = "Ctrl+O";
  sep->Caption = "-";
  b->Caption = "Hidden";
  b->Visible = false;
  menu->Add(a);
  menu->Add(sep);
  menu->Add(b);
  menu->Add(menu);  // refused: no cycles
  // The count covers the hidden item too, since visibility matters when the toolkit menu is built,
  // which then gets 2 entries: Load and the separator.
  EXPECT_EQ(menu->Count(), 3);
  TComponent* clicked = nullptr;
  a->OnClick = [&](TComponent* s) { clicked = s; };
  wxMenu* wm = menu->BuildWxMenu();
  EXPECT_EQ(wm->GetMenuItemCount(), 2u);
  const wxMenuItem* first = wm->FindItemByPosition(0);
  EXPECT_EQ(first->GetItemLabelText(), "Load");
  // The toolkit knows an entry by its command id; the lookup leads from that id back to the
  // TMenuItem, whose OnClick gets the item itself as sender.
  FindMenuItemByCommand(first->GetId())->Click();
  EXPECT_EQ(clicked, a);
  // The built menu is attached to no menu bar or window, so the caller has to delete it; the
  // TMenuItem objects are separate and live on.
  delete wm;
  delete b;  // leaves its parent menu
  EXPECT_EQ(menu->Count(), 2);
}

namespace {
// A form with code behind it: the constructor ties handler names to functions, and the description
// refers to them by those names. They have to be declared before the description's events are
// connected.
class TDemoForm : public TForm {
 public:
  explicit TDemoForm(TComponent* AOwner) : TForm(AOwner, "TDemoForm") {
    DeclareHandler("bt_okClick", [this](TComponent* s) { Clicked = s; });
    DeclareHandler("FormCreate", [this](TComponent*) { Created = true; });
  }
  // Sender of the last click, which tells which of the components sharing the handler fired it.
  TComponent* Clicked = nullptr;
  bool Created = false;
};
// Declares no handlers, so a description that names one for this class must fail.
class TMissingForm : public TForm {
 public:
  explicit TMissingForm(TComponent* AOwner) : TForm(AOwner, "TMissingForm") {}
};
}  // namespace

TEST(Forms, StreamedFromTheirDescriptionAndRefusedWithout) {
  RegisterStandardComponentClasses();
  // Each entry holds a depth, a class, a name and its properties. The depth gives the tree: an
  // entry belongs to the nearest earlier one that is one level up, so bt_ok at depth 3 lands on
  // tab_one at depth 2. Moving an entry changes its parent.
  RegisterFormDescription(
      "TDemoForm",
      {{0, "TForm", "demo", {{"ClientWidth", "300"}, {"ClientHeight", "200"}, {"Caption", "Demo"}, {"OnCreate", "FormCreate"}}},
       {1, "TMainMenu", "MainMenu", {}},
       {2, "TMenuItem", "m_file", {{"Caption", "File"}}},
       {3, "TMenuItem", "m_close", {{"Caption", "Close"}, {"ShortCut", "Esc"}, {"Tag", "7"}, {"OnClick", "bt_okClick"}}},
       {1, "TPageControl", "pc", {{"Align", "alClient"}, {"BorderSpacing.Around", "8"}}},
       {2, "TTabSheet", "tab_one", {{"Caption", "One"}}},
       {3, "TButton", "bt_ok", {{"Align", "alBottom"}, {"Height", "30"}, {"Caption", "OK"}, {"OnClick", "bt_okClick"}}},
       {3, "TComboBox", "cb_laenge", {{"Items", "1\n2\n3-6"}, {"Text", "3-6"}}},
       {2, "TTabSheet", "tab_two", {{"Caption", "Two"}, {"PopupMenu", "pm_two"}}},
       {1, "TSaveDialog", "sd", {{"DefaultExt", ".txt"}, {"Filter", "Text|*.txt"}}},
       {1, "TPopupMenu", "pm_two", {}},
       {2, "TMenuItem", "pm_two_clear", {{"Caption", "Clear"}}}});
  // A fixed resolution makes the pixel sizes checked below independent of the screen the test runs
  // on.
  SetScreenPPIOverride(96);
  std::string err;
  // Nothing is registered under this name yet, so creation returns null and gives the reason
  // through err instead of throwing.
  EXPECT_EQ(CreateForm<TMissingForm>(nullptr, "TMissingForm", err), nullptr);
  EXPECT_EQ(err, "Form resource TMissingForm not found");

  TDemoForm* f = CreateForm<TDemoForm>(nullptr, "TDemoForm", err);
  ASSERT_NE(f, nullptr) << err;
  EXPECT_TRUE(f->Created);
  EXPECT_EQ(f->Name(), "demo");
  EXPECT_EQ(f->Caption(), "Demo");
  EXPECT_EQ(f->GetClientSize(), wxSize(300, 200));
  auto* pc = dynamic_cast<TPageControl*>(f->FindComponent("pc"));
  ASSERT_NE(pc, nullptr);
  // The control fills the client area of 300 by 200 less 8 on each edge: 300 - 16 = 284 and 200 -
  // 16 = 184.
  EXPECT_EQ(pc->GetRect(), wxRect(8, 8, 284, 184));
  EXPECT_EQ(pc->GetPageCount(), 2u);
  EXPECT_EQ(pc->GetPageText(1), "Two");
  auto* ok = dynamic_cast<TButton*>(f->FindComponent("bt_ok"));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ComponentOf(ok->GetParent()), f->FindComponent("tab_one"));
  ok->Click();
  EXPECT_EQ(f->Clicked, ok);
  auto* close = dynamic_cast<TMenuItem*>(f->FindComponent("m_close"));
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->Tag(), 7);
  EXPECT_EQ(close->Parent(), f->FindComponent("m_file"));
  ASSERT_NE(f->GetMenuBar(), nullptr);
  EXPECT_EQ(f->GetMenuBar()->GetMenuCount(), 1u);
  // The tab names pm_two before that menu appears in the description, so such references can be
  // resolved only once the later components exist.
  EXPECT_EQ(GetPopupMenu(dynamic_cast<wxWindow*>(f->FindComponent("tab_two"))), f->FindComponent("pm_two"));
  auto* sd = dynamic_cast<TSaveDialog*>(f->FindComponent("sd"));
  ASSERT_NE(sd, nullptr);
  EXPECT_EQ(sd->DefaultExt, ".txt");
  auto* cb = dynamic_cast<TComboBox*>(f->FindComponent("cb_laenge"));
  EXPECT_EQ(cb->Items(), (TStrArray{"1", "2", "3-6"}));
  EXPECT_EQ(cb->Text(), "3-6");
  f->Destroy();

  // A faulty description names what is wrong and creates no window.
  RegisterFormDescription("TMissingForm", {{0, "TForm", "m", {}}, {1, "TButton", "b", {{"Widht", "3"}}}});
  // Registering a name again replaces its description, which lets the same class go through four
  // different faults. The message has to contain the faulty word, so that it can be found in a
  // long description.
  EXPECT_EQ(CreateForm<TMissingForm>(nullptr, "TMissingForm", err), nullptr);
  EXPECT_NE(err.find("Widht"), std::string::npos);
  RegisterFormDescription("TMissingForm", {{0, "TForm", "m", {}}, {1, "TButton", "b", {{"OnClick", "nothing"}}}});
  EXPECT_EQ(CreateForm<TMissingForm>(nullptr, "TMissingForm", err), nullptr);
  EXPECT_NE(err.find("nothing"), std::string::npos);
  RegisterFormDescription("TMissingForm", {{0, "TForm", "m", {}}, {1, "TButton", "b", {{"PopupMenu", "pm_none"}}}});
  EXPECT_EQ(CreateForm<TMissingForm>(nullptr, "TMissingForm", err), nullptr);
  EXPECT_EQ(err, "Popup menu pm_none not found");
  RegisterFormDescription("TMissingForm", {{0, "TForm", "m", {}}, {1, "TGrid", "g", {}}});
  EXPECT_EQ(CreateForm<TMissingForm>(nullptr, "TMissingForm", err), nullptr);
  EXPECT_EQ(err, "Class TGrid is not registered");
  SetScreenPPIOverride(0);
  VxRunPendingEvents();
}

TEST(FileDialogs, TestsAnswerAndDefaultExtensionsAreAdded) {
  TSaveDialog sd;
  sd.DefaultExt = ".txt";
  sd.FileName = "/tmp/old.txt";
  // Setting a handler returns the former one, which is put back at the end. The handler plays the
  // user: it sees the preset file name, changes the dialog's fields and returns true for a
  // confirmed choice.
  auto prev = SetFileDialogHandler([](TFileDialog& d) {
    EXPECT_TRUE(d.IsSaveDialog());
    EXPECT_EQ(d.FileName, "/tmp/old.txt");
    d.FileName = "/tmp/words";
    d.FilterIndex = 2;
    return true;
  });
  EXPECT_TRUE(sd.Execute());
  // The extension is added after the handler has returned, so a name typed without one becomes
  // words.txt.
  EXPECT_EQ(sd.FileName, "/tmp/words.txt");
  EXPECT_EQ(sd.FilterIndex, 2);
  TOpenDialog od;
  SetFileDialogHandler([](TFileDialog&) { return false; });
  EXPECT_FALSE(od.Execute());
  SetFileDialogHandler(std::move(prev));

  // The extension may come with or without its dot. An existing one is kept, a dot in a folder
  // name does not count, a leading dot as in .hidden starts a name and not an extension, and an
  // empty name or extension changes nothing.
  struct Case {
    const char* name;
    const char* ext;
    const char* result;
  } cases[] = {{"a", ".txt", "a.txt"},          {"a.csv", ".txt", "a.csv"}, {"dir.d/a", "txt", "dir.d/a.txt"},
               {"/tmp/.hidden", ".txt", "/tmp/.hidden.txt"}, {"a", "", "a"},     {"", ".txt", ""}};
  for (const Case& c : cases) EXPECT_EQ(AddDefaultExtension(c.name, c.ext), c.result) << c.name;
}

TEST(Forms, AcceptDroppedFilesWhenAllowed) {
  auto* form = new TForm(nullptr, "TNoDescription");
  TStrArray got;
  form->OnDropFiles = [&](TComponent* s, const TStrArray& names) {
    EXPECT_EQ(s, form);
    got = names;
  };
  // Having a handler is not enough: until the property is set, the form refuses the drop.
  EXPECT_FALSE(SimulateDropFiles(form, {"/tmp/x"}));
  ASSERT_TRUE(form->SetProperty("AllowDropFiles", "True"));
  EXPECT_TRUE(SimulateDropFiles(form, {"/tmp/x", "/tmp/y"}));
  EXPECT_EQ(got, (TStrArray{"/tmp/x", "/tmp/y"}));
  form->Destroy();
  VxRunPendingEvents();
}

namespace {
// Goes up by 1 for an event on a whole form and by 100 for one on a form already taken apart, so
// the sum tells both how often and in what state it ran.
int gDestroyedWhole = 0;
class TDestroyProbe : public TForm {
 public:
  explicit TDestroyProbe(TComponent* AOwner) : TForm(AOwner, "TDestroyProbe") {
    OnDestroy = [this](TComponent*) { gDestroyedWhole += Marker == 1234 ? 1 : 100; };
  }
  // This runs before the destructor of TForm, so an OnDestroy fired from there would no longer
  // find 1234.
  ~TDestroyProbe() override { Marker = 0; }
  int Marker = 1234;
};
}  // namespace

TEST(Forms, OnDestroyRunsOnceWhileTheFormIsWhole) {
  gDestroyedWhole = 0;
  auto* f = new TDestroyProbe(nullptr);
  f->Destroy();
  // A second request before the deletion has happened must neither fire the event again nor free
  // the form twice.
  f->Destroy();
  VxRunPendingEvents();
  EXPECT_EQ(gDestroyedWhole, 1);
  {
    // The other way to go: the form is freed by its owner without a call to Destroy, and the event
    // must still come once, taking the sum from 1 to 2.
    TComponent owner;
    new TDestroyProbe(&owner);
  }
  EXPECT_EQ(gDestroyedWhole, 2);
}

// Freeing a page control with pages must not report page changes to a
// handler of the half-destroyed control.
// A check box measured right after it got its caption is as wide as the
// toolkit lays it out later, whatever its state when the caption came: one
// checked while its caption was still empty (its label hidden by the
// toolkit) measured 8 pixels short, and the toolkit reported its layout at
// that width as a critical.
TEST(CheckBox, MeasuredRightAfterItsCaptionAsTheToolkitLaysItOut) {
  for (const bool checked : {false, true})
    for (const char* first : {"", "x"}) {
      SCOPED_TRACE(std::string(checked ? "checked" : "unchecked") + ", first caption \"" + first + "\"");
      Host h;
      // Made without an owner, so the test deletes it itself at the end of each pass, before the
      // host goes.
      auto* c = new TCheckBox(nullptr, h.box);
      c->SetCaption(first);
      c->SetSize(c->GetBestSize());
      c->SetChecked(checked);
      VxRunPendingEvents(100);  // the toolkit lays the box out as it is
      c->SetCaption("Save Window Size and Window Position");
      const wxSize measured = c->GetBestSize();
      c->SetSize(measured);
      VxRunPendingEvents(100);
      // Drops the size the toolkit wrapper has cached; without this the comparison would read back
      // the stored value instead of measuring again.
      c->InvalidateBestSize();
      EXPECT_EQ(c->GetBestSize(), measured);
      delete c;
    }
}

// A page control that is given pages and no size stands as large as its
// tabs need: made at the toolkit's size for a page control without pages, it
// stayed narrower than its tabs, and the toolkit reported every layout of it.
TEST(PageControl, MadeWithoutASizeHoldsItsTabs) {
  using TPreferredWidth = void (*)(void*, int*, int*);
  // Looked up by name at run time, so the test can ask GTK itself for the width it needs and does
  // not rely on the wrapper's cached sizes.
  static const auto preferredWidth = ToolkitFunction<TPreferredWidth>("gtk_widget_get_preferred_width");
  ASSERT_NE(preferredWidth, nullptr);
  Host h;
  TComponent owner;
  auto* pc = new TPageControl(&owner, h.box);
  for (const char* caption : {"General", "Creator", "Counter"}) (new TTabSheet(&owner, pc))->SetCaption(caption);
  EXPECT_TRUE(VxWaitControlPlaced(pc));
  int minimum = 0, natural = 0;
  preferredWidth(pc->GetHandle(), &minimum, &natural);
  // GTK complains when a widget is laid out below its minimum width, so the minimum is the bound
  // here, not the natural width.
  EXPECT_GE(pc->GetSize().x, minimum);
  delete pc;
}

TEST(PageControl, FreeingItWithPagesFiresNothing) {
  Host h;
  TComponent owner;
  auto* pc = new TPageControl(&owner, h.box);
  new TTabSheet(&owner, pc);
  new TTabSheet(&owner, pc);
  int changes = 0;
  pc->OnChange = [&](TComponent*) { ++changes; };
  // Leaves the control with a page other than the first in front. The final count of 0 covers this
  // step as well: changing the page from code fires no OnChange.
  pc->SetActivePageIndex(1);
  VxRunPendingEvents(50);
  delete pc;
  EXPECT_EQ(changes, 0);
  // Deleting the control also freed both pages, and all three signed off from the owner; entries
  // left behind would be freed a second time with it.
  EXPECT_EQ(owner.ComponentCount(), 0);
}

// The test input checks where its click would land: a control that another
// window covers is not clicked (the click would reach that window), and the
// same control clicked once its window is on top gets the click.
TEST(InputDriver, AClickOnACoveredControlFailsAndReachesItOnceOnTop) {
  auto* under = new wxFrame(nullptr, wxID_ANY, "under", wxPoint(100, 100), wxSize(300, 200));
  auto* button = new wxButton(under, wxID_ANY, "Press", wxPoint(20, 20), wxSize(120, 40));
  int pressed = 0;
  button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++pressed; });
  under->Show();
  // Placed 20 pixels up and left of the other frame with the same size, so it covers the button
  // completely.
  auto* over = new wxFrame(nullptr, wxID_ANY, "over", wxPoint(80, 80), wxSize(300, 200));
  over->Show();
  ASSERT_TRUE(VxWaitWindowSettled(under));
  ASSERT_TRUE(VxRaiseAndWait(over));
  // One failure is expected, the one VxClickOn reports. Had it returned true, the inner check
  // would add a second and the macro would fail.
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(VxClickOn(button)), "is covered by wxFrame");
  EXPECT_EQ(pressed, 0);
  ASSERT_TRUE(VxRaiseAndWait(under));
  EXPECT_TRUE(VxClickOn(button));
  // The wait ends at the first press; the check after it makes sure there was not more than one.
  EXPECT_TRUE(VxWaitFor([&] { return pressed > 0; }, 30000));
  EXPECT_EQ(pressed, 1);
  over->Destroy();
  under->Destroy();
  VxRunPendingEvents();
}

// A window that moves while the test's pointer goes to its control (the
// program's start-up centring, a window manager's placement): a click, a
// wheel notch or the press that starts a drag follows the control instead
// of landing where it was, is sent once, and the test fails where it cannot
// reach the control. The neighbour lies where the target's middle comes to
// be after the move.
TEST(InputDriver, AClickAWheelAndADragFollowAControlWhoseWindowMovesBeforeThePress) {
  enum TAction { Click, Wheel, Drag };
  // When the window moves: the first time the pointer is over the target, each time it is, or
  // between the driver's last look at the position and the press.
  enum TMover { OnceOnArrival, OnEveryArrival, BeforeThePress };
  struct TCase {
    TAction action;
    TMover mover;
    const char* failure;  // nullptr: the click, notch or press reaches the target
    int targetHits;
    int neighbourHits;
  };
  const char* const actions[] = {"click", "wheel", "drag"};
  const char* const movers[] = {"moves once as the pointer arrives", "moves each time the pointer arrives",
                                "moves after the last look, before the press"};
  std::vector<TCase> cases;
  for (TAction a : {Click, Wheel, Drag}) {
    // One move is followed and the target is hit once. A window that keeps fleeing gets no press
    // at all. A move after the last look cannot be followed: the press lands on the neighbour and
    // has to be reported.
    cases.push_back({a, OnceOnArrival, nullptr, 1, 0});
    cases.push_back({a, OnEveryArrival, "moved away each time the pointer came", 0, 0});
    cases.push_back({a, BeforeThePress, "beside the control", 0, 1});
  }
  // Equals the distance between the two controls. The target's middle is at y = 20 + 20 = 40 in
  // the frame; after a move up by 50 the same screen point is at y = 90, the neighbour's middle
  // (70 + 20).
  constexpr int kMove = 50;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(actions[c.action]) + ", " + movers[c.mover]);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "moving", wxPoint(200, 400), wxSize(300, 250));
    // A click is judged by the button's own event; a notch and a drag's
    // press by the mouse event the control gets.
    wxWindow *target, *neighbour;
    if (c.action == Click) {
      target = new wxButton(frame, wxID_ANY, "Target", wxPoint(20, 20), wxSize(120, 40));
      neighbour = new wxButton(frame, wxID_ANY, "Neighbour", wxPoint(20, 70), wxSize(120, 40));
    } else {
      target = new wxWindow(frame, wxID_ANY, wxPoint(20, 20), wxSize(120, 40));
      neighbour = new wxWindow(frame, wxID_ANY, wxPoint(20, 70), wxSize(120, 40));
    }
    new wxWindow(frame, wxID_ANY, wxPoint(200, 200), wxSize(5, 5));
    int targetHits = 0, neighbourHits = 0, moves = 0;
    // Binds the event that counts as a hit for this action. The counter is held by reference, so
    // it has to outlive the window's events.
    auto count = [&](wxWindow* AWindow, int& AHits) {
      if (c.action == Click) {
        AWindow->Bind(wxEVT_BUTTON, [&AHits](wxCommandEvent&) { ++AHits; });
        return;
      }
      const wxEventTypeTag<wxMouseEvent> hit(c.action == Wheel ? wxEVT_MOUSEWHEEL : wxEVT_LEFT_DOWN);
      AWindow->Bind(hit, [&AHits](wxMouseEvent& AEvent) {
        AEvent.Skip();
        ++AHits;
      });
    };
    count(target, targetHits);
    count(neighbour, neighbourHits);
    auto moveUp = [&] {
      frame->Move(frame->GetPosition().x, frame->GetPosition().y - kMove);
      ++moves;
    };
    frame->Show();
    ASSERT_TRUE(VxWaitWindowSettled(frame));
    // The pointer starts away from the window.
    ASSERT_TRUE(VxMovePointer(wxPoint(5, 5)));
    // The program moves its window as it handles the pointer's arrival over
    // the control, or right before the press.
    if (c.mover != BeforeThePress)
      frame->Bind(wxEVT_IDLE, [&, mover = c.mover](wxIdleEvent& AEvent) {
        AEvent.Skip();
        // After a move the resting pointer is over the neighbour, so the condition turns false
        // until the driver brings the pointer back; the window moves once per arrival and not in
        // every idle round.
        if ((mover == OnEveryArrival || moves == 0) && VxScreenRectOf(target).Contains(wxGetMousePosition())) moveUp();
      });
    else
      vx_input_detail::BeforePress() = [&] {
        moveUp();
        // The move has to reach the display before the press is sent, or the press could still
        // find the window at its old place.
        VxSyncToolkitDisplay();
      };
    const wxSize s = target->GetClientSize();
    const wxPoint middle(s.x / 2, s.y / 2);
    auto act = [&] {
      if (c.action == Click) return VxClickOn(target);
      if (c.action == Wheel) return VxWheelAt(target, middle, false);
      // A drag takes screen points and not a window, so the start is worked out after the target
      // has come to rest; computed earlier, it would be the old place.
      vx_input_detail::SettledScreenRect(target);
      const wxPoint from = target->ClientToScreen(middle);
      return VxDragMouse(from, from + wxPoint(30, 0), 2);
    };
    if (c.failure) {
      // Starts as true so that the check for false proves that the action ran and returned
      // failure.
      bool done = true;
      EXPECT_NONFATAL_FAILURE(done = act(), c.failure);
      EXPECT_FALSE(done);
    } else {
      EXPECT_TRUE(act());
    }
    // The hook is program-wide and refers to locals of this pass; left in place, it would run on a
    // destroyed frame at the next press.
    vx_input_detail::BeforePress() = nullptr;
    // Guards the test itself: if the window had stayed still, the hit counts would say nothing
    // about following it.
    EXPECT_GE(moves, 1) << "the window never moved";
    VxWaitFor([&] { return targetHits == c.targetHits && neighbourHits == c.neighbourHits; });
    EXPECT_EQ(targetHits, c.targetHits);
    EXPECT_EQ(neighbourHits, c.neighbourHits);
    frame->Destroy();
    VxRunPendingEvents();
  }
}
