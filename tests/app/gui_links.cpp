// Every link between objects: one object keeps a pointer to, or puts a
// handler on, an object it does not own. For each link both orders are run
// (under AddressSanitizer): the linked object freed first, then the other
// used; the linking object freed first, then the linked one used. A handler
// that the host set itself after the link must be left alone.
//
// The members that may make a link are listed from the code by
// links_from_code.py (every public setter, registration and link that is
// handed a pointer to another object); each must name the case that runs it
// or why it keeps no link, so a new one nobody classified fails the check.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/panel.h>
#include <wx/weakref.h>

#include "../platform/VxCommandLines.h"
#include "../platform/VxGuiTestMain.h"
#include "../platform/VxMenuDriver.h"
#include "CollapsiblePanel.h"
#include "FileListView.h"
#include "QNDProgObj.h"
#include "QNDProgObjMenus.h"
#include "QNKProgressDialogs.h"
#include "QNKSORawPanel.h"
#include "QNKSettingsObject.h"
#include "QNKSettingsWindow.h"
#include "SettingsContainer.h"
#include "SplitterPanel.h"
#include "SprResProg.h"
#include "VirtualListView.h"
#include "VxLayout.h"
#include "VxMenus.h"
#include "../platform/VxInputDriver.h"
#include "VxStdCtrls.h"

namespace fs = std::filesystem;

namespace {

// Which object goes first.
enum TOrder { LinkedFirst, LinkerFirst };

// An on-screen window for one case. wxWidgets does not free a top-level window inside Destroy()
// but queues it, so the destructor also runs the pending events; without that the frame and its
// children would be freed during a later case. Cases declare it before their other locals, so it
// goes last and the controls placed in it still have a parent while the case frees them.
struct Frame {
  wxFrame* F = new wxFrame(nullptr, wxID_ANY, "links");
  Frame() {
    F->SetClientSize(600, 400);
    F->Show();
  }
  ~Frame() {
    F->Destroy();
    VxRunPendingEvents();
  }
};

// The host's own click handler, counting its calls.
struct HostClick {
  // Handler() captures this object's address, so a HostClick must stay in place and alive for as
  // long as a control may still call the handler. The checks compare Count with an exact number: 1
  // shows that the host's handler ran once, 0 that it was not reached.
  int Count = 0;
  TNotifyEvent Handler() {
    return [this](TComponent*) { ++Count; };
  }
};

// The file list's links: a menu item or a button per command.
struct TFileListLink {
  // Name doubles as the name of the case, so kLinkOfMember must spell it the same way. Button
  // tells RunFileListLink which kind of control to make, and it must agree with the cast inside
  // Link: the cast is unchecked, and a menu item handed to a button setter would be used as the
  // wrong type.
  const char* Name;
  std::function<void(TFileListView*, TComponent*)> Link;
  bool Button;
};

// The table has to stay at namespace scope: the cases built from it in LinkCases keep references
// to its elements and run after that function has returned. A new entry also needs its member in
// kLinkOfMember, or the check over the listed members fails.
const TFileListLink kFileListLinks[] = {
    {"export item", [](TFileListView* L, TComponent* C) { L->SetMenuItemExport(static_cast<TMenuItem*>(C)); }, false},
    {"import item", [](TFileListView* L, TComponent* C) { L->SetMenuItemImport(static_cast<TMenuItem*>(C)); }, false},
    {"add-files item",
     [](TFileListView* L, TComponent* C) { L->SetMenuItemAddFiles(static_cast<TMenuItem*>(C)); }, false},
    {"search-folder item",
     [](TFileListView* L, TComponent* C) { L->SetMenuItemSearchFolder(static_cast<TMenuItem*>(C)); }, false},
    {"remove-all item",
     [](TFileListView* L, TComponent* C) { L->SetMenuItemRemoveAll(static_cast<TMenuItem*>(C)); }, false},
    {"remove-selected item",
     [](TFileListView* L, TComponent* C) { L->SetMenuItemRemoveSelected(static_cast<TMenuItem*>(C)); }, false},
    {"remove-not-selected item",
     [](TFileListView* L, TComponent* C) { L->SetMenuItemRemoveNotSelected(static_cast<TMenuItem*>(C)); }, false},
    {"add-files button", [](TFileListView* L, TComponent* C) { L->SetButtonAddFiles(static_cast<TButton*>(C)); }, true},
    {"search-folder button",
     [](TFileListView* L, TComponent* C) { L->SetButtonSearchFolder(static_cast<TButton*>(C)); }, true},
    {"remove-all button", [](TFileListView* L, TComponent* C) { L->SetButtonRemoveAll(static_cast<TButton*>(C)); }, true},
    {"filter button", [](TFileListView* L, TComponent* C) { L->SetButtonFilter(static_cast<TButton*>(C)); }, true},
};

// Returns the slot itself, not a copy, so a caller can test whether a handler is set and can also
// assign one of its own. What is not a TButton is taken for a TMenuItem without a check; pass just
// these two types.
TNotifyEvent& ClickOf(TComponent* C) {
  if (auto* b = dynamic_cast<TButton*>(C)) return b->OnClick;
  return static_cast<TMenuItem*>(C)->OnClick;
}

// Runs what a user's click on AControl runs: a real mouse click on a button;
// a menu item is put in the popup menu of a button in AFrame and chosen there
// with the mouse and keys.
void ClickLikeAUser(wxFrame* AFrame, TComponent* AControl) {
  // A failed ASSERT leaves this helper alone and the calling case goes on. The caller's comparison
  // of the click count then fails too, so a click that never happened is not taken for a pass.
  ASSERT_TRUE(VxRaiseAndWait(AFrame)) << "the window did not come on the screen";
  if (auto* b = dynamic_cast<TButton*>(AControl)) {
    // The button was made without a caption or a size, so it gets both here, with the design sizes
    // scaled by ScaleDesign. Raise lifts it above its sibling windows in the frame, so that the
    // mouse press lands on it and not on a control that covers the same spot.
    b->SetCaption("Linked");
    b->SetSize(ScaleDesign(20), ScaleDesign(20), ScaleDesign(120), ScaleDesign(32));
    b->Raise();
    ASSERT_TRUE(VxWaitControlPlaced(b)) << "the button did not come on the screen";
    ASSERT_TRUE(VxClickOn(b));
    return;
  }
  auto* item = static_cast<TMenuItem*>(AControl);
  item->Caption = "Linked";
  // The popup lives on the stack and borrows the item: the item has no owner, and the caller frees
  // it. So the item must be taken out again before this function returns.
  TMenuItem popup;
  popup.Add(item);
  auto* holder = new TButton(nullptr, AFrame);
  holder->SetCaption("Menu");
  holder->SetSize(ScaleDesign(200), ScaleDesign(20), ScaleDesign(120), ScaleDesign(32));
  holder->Raise();
  SetPopupMenu(holder, &popup);
  // EXPECT and not ASSERT from here on: an early return would skip the lines below that unlink the
  // popup, take the item out and free the button, and the case would go on with these still
  // joined.
  EXPECT_TRUE(VxWaitControlPlaced(holder)) << "the button did not come on the screen";
  EXPECT_TRUE(VxChoosePopupItem(holder, &popup, item));
  // Taken apart in the reverse order of building: the button lets go of the popup, the popup lets
  // go of the item, then the button is freed. The popup itself goes at the end of the function,
  // when nothing is linked to it.
  SetPopupMenu(holder, nullptr);
  popup.Remove(item);
  delete holder;
}

// Runs one row of kFileListLinks in one order. With the linked control first, the list is used and
// freed after its control went. With the list first, three lists in turn are linked to the same
// control, which shows whose handler a departing list may clear: its own, but neither that of a
// later list nor the host's.
void RunFileListLink(const TFileListLink& K, TOrder AOrder) {
  Frame f;
  auto* list = new TFileListView(nullptr, f.F);
  // Neither kind of control gets an owner, so this function frees it itself. The cast gives both
  // branches of the conditional one common type.
  TComponent* control = K.Button ? static_cast<TComponent*>(new TButton(nullptr, f.F)) : new TMenuItem;
  // Shared by both orders. The pointer is cleared after the delete, so no later line can reach the
  // freed control through it.
  auto freeControl = [&] {
    if (auto* b = dynamic_cast<TButton*>(control))
      delete b;
    else
      delete control;
    control = nullptr;
  };
  K.Link(list, control);
  // Without a handler on the control the checks below would show nothing: there would be no link
  // to break. So a missing one ends the case here.
  ASSERT_TRUE(ClickOf(control)) << "linking puts the list's handler on the control";
  if (AOrder == LinkedFirst) {
    freeControl();
    // The list forgets the control: linking another one and freeing the
    // list touch nothing freed.
    TMenuItem other;
    // A setter that is given a new item has to let go of the old one first, so a list that still
    // kept the freed item would touch it here. Buttons skip the step because other is a menu item
    // and the setter would cast it to TButton. The list is freed while other still stands.
    if (!K.Button) K.Link(list, &other);
    delete list;
    return;
  }
  // A second list linked to the same control after the first, and the host's
  // own handler on a control after its link.
  auto* second = new TFileListView(nullptr, f.F);
  // The second link replaces the handler of the first on the same control. When the first list
  // goes, it must see that the handler there is no longer its own and leave it; when the second
  // goes, the handler is its own and the slot must end up empty.
  K.Link(second, control);
  delete list;
  EXPECT_TRUE(ClickOf(control)) << "the first list cleared the second list's handler";
  delete second;
  EXPECT_FALSE(ClickOf(control)) << "the list's own handler stays after the list went";
  auto* third = new TFileListView(nullptr, f.F);
  K.Link(third, control);
  HostClick host;
  // The host writes over the third list's handler without telling the list. The list still counts
  // the control as linked, so its destructor has to compare what stands in the slot before
  // clearing it.
  ClickOf(control) = host.Handler();
  delete third;
  ASSERT_TRUE(ClickOf(control)) << "the host's own handler was erased";
  // Goes through the real window events and not through a direct call, so it also shows that the
  // control still passes a click on to the handler after three lists were linked to it and freed.
  ClickLikeAUser(f.F, control);
  EXPECT_EQ(host.Count, 1);
  freeControl();
}

// A configuration folder of its own for the program object.
struct ProgEnv {
  // The process id in the name keeps two test processes that run at the same time out of each
  // other's folder. Cases within one process share the name, which is why the constructor empties
  // the folder before it makes it.
  fs::path Root = fs::temp_directory_path() / ("vx_links_" + std::to_string(::getpid()));
  // Has to run before the program object is made, so that the object finds the texts hook, the
  // configuration folder, the language and the command line in place. The cases therefore declare
  // ProgEnv ahead of ProgWindow, and since locals go in reverse order, the folder is removed after
  // the program object is gone.
  ProgEnv() {
    ProgTextsInstallHook();
    fs::remove_all(Root);
    fs::create_directories(Root / "app");
    // XDG_CONFIG_HOME is the usual Linux variable for the folder of a user's settings. Pointed
    // into Root, it keeps the test away from the settings of whoever runs it. The fixed LANG keeps
    // the result from depending on the machine's language.
    setenv("XDG_CONFIG_HOME", (Root / "xdg").c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    SetCommandLineArgs({(Root / "app" / "vorlix").string()});
  }
  ~ProgEnv() {
    SetCommandLineArgs({});
    fs::remove_all(Root);
  }
};

// A main window with a settings menu, a donation label and the program object.
struct ProgWindow {
  // Members are made in the order written here, and the later ones are handed Form, so Form must
  // stay first. A case that frees Form or Prog itself has to set the pointer to nullptr, because
  // the destructor below frees what is still set.
  TForm* Form = new TForm(nullptr, "TLinksMain");
  TMainMenu* Menu = new TMainMenu(Form);
  TMenuItem* Settings = new TMenuItem(Form);
  TLabel* Donate = new TLabel(Form, Form);
  TQNDProgObj* Prog = new TQNDProgObj(Form);  // the window owns it
  ProgWindow() {
    Settings->Caption = "x";
    Settings->SetName("m_settings");
    Menu->Add(Settings);
    Menu->Apply(Form);
    // Names the program and its languages, but does not call Initialize: a case that needs the
    // settings menu's entries or the window's close handler calls it itself, and the label and
    // combo box cases run without it.
    Prog->ProgID = "VX";
    Prog->SetProgName("Vorlix");
    Prog->ProgNameDE = "Vorlix";
    Prog->SetProgFileExtSettings("vxs");
    Prog->SetLanguages(LanguageSetOf({langEN, langDE, langAR}));
    Prog->AddDonateLabel(Donate);
    // As the program does: the menus, tray icon and information dialog.
    Prog->SetFrameWindows(std::make_unique<TQNDFrameWindows>(*Prog, Form));
  }
  ~ProgWindow() {
    // Prog goes before Form because Form owns it: destroying the form first would free the program
    // object, and this delete would then free it a second time. After a case has set Prog to
    // nullptr the delete does nothing, while Form needs the test since a method is called on it.
    delete Prog;
    if (Form) Form->Destroy();
    VxRunPendingEvents();
  }
};

// Name is the key that ties a case to the tables: kLinkOfMember and the "case:" entries of
// links_members.txt must repeat it letter for letter, so renaming a case means changing it there
// as well. Run is called once per order and has to build its objects anew each time.
struct TLinkCase {
  const char* Name;
  std::function<void(TOrder)> Run;
};

// Builds the cases without running them, so the table check can call it just for the names. Each
// case makes its own objects and frees them before it returns, on both paths. An ASSERT inside a
// case returns from that case alone. A new case needs a name no other case has, as the names are
// gathered in a set.
std::vector<TLinkCase> LinkCases() {
  std::vector<TLinkCase> cases;
  // Capturing k by reference is sound because it refers to an element of the static table, not to
  // a local of this function.
  for (const TFileListLink& k : kFileListLinks)
    cases.push_back({k.Name, [&k](TOrder o) { RunFileListLink(k, o); }});

  // Two panels are linked to one item in turn, as with the file lists. Here the item is also gone
  // while the panel still works: the panel is opened or closed once more before it is freed.
  cases.push_back({"collapsible panel and its menu item", [](TOrder o) {
                     Frame f;
                     auto* panel = new TCollapsiblePanel(nullptr, f.F);
                     auto* item = new TMenuItem;
                     panel->SetMenuItem(item);
                     ASSERT_TRUE(item->OnClick);
                     if (o == LinkedFirst) {
                       delete item;
                       // Opening or closing is where a panel would look at its linked item again,
                       // so it is done once after the item was freed.
                       panel->SetOpen(!panel->Open());
                       delete panel;
                       return;
                     }
                     HostClick host;
                     auto* second = new TCollapsiblePanel(nullptr, f.F);
                     second->SetMenuItem(item);
                     delete panel;
                     EXPECT_TRUE(item->OnClick) << "the first panel cleared the second panel's handler";
                     item->OnClick = host.Handler();
                     delete second;
                     ASSERT_TRUE(item->OnClick) << "the host's own handler was erased";
                     ClickLikeAUser(f.F, item);
                     EXPECT_EQ(host.Count, 1);
                     delete item;
                   }});

  // The caller holds the raw pointer from Images() while check boxes are switched on, off and on.
  // The list view must therefore change that one image list in place: replacing it would leave the
  // caller with a freed object.
  cases.push_back({"list view and the image list a caller keeps", [](TOrder o) {
                     Frame f;
                     auto* list = new TVirtualListView(nullptr, f.F);
                     wxImageList* kept = list->Images();
                     list->SetCheckboxes(true);
                     list->SetCheckboxes(false);
                     list->SetCheckboxes(true);
                     // The kept list is the one the list view shows.
                     EXPECT_EQ(kept->GetImageCount(), 2);
                     EXPECT_EQ(list->Images(), kept);
                     // Both orders end with freeing the list view. The difference is that here the
                     // icons are switched off first, so the view is freed in that state too.
                     if (o == LinkerFirst) list->SetShowIcons(false);
                     delete list;
                   }});

  cases.push_back({"splitter panel and its sides", [](TOrder o) {
                     Frame f;
                     auto* split = new TSplitterPanel(nullptr, f.F);
                     split->SetSize(0, 0, 400, 300);
                     // A weak reference and not the raw pointer from GetSide: wxWidgets sets it to
                     // null when the window is destroyed, so the last check can ask whether the
                     // side is gone without touching freed memory.
                     wxWeakRef<wxWindow> sideA(split->GetSide(0));
                     ASSERT_TRUE(sideA);
                     if (o == LinkedFirst) {
                       sideA->Destroy();
                       VxRunPendingEvents();
                       // Moving the splitter and resizing the panel both lay out the sides, so a
                       // panel that still kept the destroyed side would use it in one of these two
                       // calls.
                       split->SetSplitterPosition(120);
                       split->SetSize(0, 0, 500, 300);
                       VxRunPendingEvents();
                     }
                     split->Destroy();
                     VxRunPendingEvents();
                     // Holds in both orders: the side was either destroyed on its own above or
                     // went along with the panel, its parent.
                     EXPECT_FALSE(sideA);
                   }});

  cases.push_back({"settings object and a registered raw panel", [](TOrder o) {
                     Frame f;
                     // Declared after the frame, so at the end of the case the settings object
                     // goes before the frame and the panel in it. That is the whole of the second
                     // order; no explicit delete is needed for it.
                     TSettingsObj settings(nullptr);
                     auto* panel = new wxPanel(f.F);
                     auto* child = new wxPanel(panel);
                     child->SetSize(10, 10, 50, 20);
                     settings.RegisterRawPanel(MakeSORawPanelControl(panel), true);
                     // Language 13 turns the panel to right-to-left and language 0 turns it back.
                     // Both are checked while the panel stands, so that the same call with 13
                     // after the panel went is known to be one that reaches registered panels.
                     settings.UpdateRegisteredControlsLanguage(13);
                     EXPECT_TRUE(IsMirrored(panel)) << "the panel follows the Arabic writing direction";
                     settings.UpdateRegisteredControlsLanguage(0);
                     EXPECT_FALSE(IsMirrored(panel));
                     if (o == LinkedFirst) {
                       panel->Destroy();
                       VxRunPendingEvents();
                       // The registration was never withdrawn. The update goes through the
                       // registered panels again and has to pass over the one that was destroyed.
                       settings.UpdateRegisteredControlsLanguage(13);
                     }
                   }});

  cases.push_back({"settings window's column button and its file list", [](TOrder o) {
                     Frame f;
                     auto* list = new TFileListView(nullptr, f.F);
                     // The setter returns the handler that was set before, so setting nullptr is
                     // the way to read it. The next line puts it back at once, as other users of
                     // the handler in this process need it.
                     TFileListButtonHandler handler = SetFileListButtonHandler(nullptr);
                     SetFileListButtonHandler(handler);
                     ASSERT_TRUE(handler);
                     if (o == LinkedFirst) {
                       delete list;
                       // The handler is given the address of a list that no longer exists. It may
                       // compare that address with the lists it knows but must not read through
                       // it; AddressSanitizer would report such a read.
                       handler(list);  // a record that still names the freed list
                     } else {
                       delete list;
                     }
                   }});

  cases.push_back({"program object and its donation label", [](TOrder o) {
                     ProgEnv env;
                     ProgWindow w;
                     // ProgWindow's constructor registered the label with AddDonateLabel, which is
                     // what put this handler on it.
                     ASSERT_TRUE(w.Donate->OnClick);
                     if (o == LinkedFirst) {
                       // The form owns the label, yet the label may be deleted ahead of it: a
                       // component that goes takes itself off its owner, so the form's own end
                       // does not free it again.
                       delete w.Donate;
                       w.Donate = nullptr;
                       w.Prog->SetLanguage(1);  // captions every label
                       return;
                     }
                     HostClick host;
                     w.Donate->OnClick = host.Handler();
                     // Set to nullptr right after the delete, so that ProgWindow's destructor does
                     // not delete the program object a second time. The same pair of lines stands
                     // in the other program object cases.
                     delete w.Prog;
                     w.Prog = nullptr;
                     ASSERT_TRUE(w.Donate->OnClick) << "the host's own handler was erased";
                     // The test's main window is never shown, so the label
                     // is on no screen: its handler is called directly.
                     w.Donate->OnClick(w.Donate);
                     EXPECT_EQ(host.Count, 1);
                   }});

  cases.push_back({"program object and its window's close and show handlers", [](TOrder o) {
                     ProgEnv env;
                     ProgWindow w;
                     // The handlers belong to an initialized program object, so this case has to
                     // call Initialize before there is a link to test. The check of OnCloseQuery
                     // confirms that it is there.
                     ASSERT_TRUE(w.Prog->Initialize());
                     ASSERT_TRUE(w.Form->OnCloseQuery);
                     if (o == LinkedFirst) {
                       // The window goes, and with it the program object it owns.
                       wxWeakRef<TForm> form(w.Form);
                       // Destroying the form frees the program object as well, since the form owns
                       // it. Both pointers are then cleared, because ProgWindow's destructor would
                       // otherwise free both again. The weak reference shows that the form really
                       // went, and not just that its end was queued.
                       w.Form->Destroy();
                       VxRunPendingEvents();
                       w.Form = nullptr;
                       w.Prog = nullptr;
                       EXPECT_FALSE(form);
                       return;
                     }
                     int ownClose = 0, ownShow = 0;
                     // Replaces both handlers while the program object still lives. Its destructor
                     // has to recognise that they are no longer its own and neither clear them nor
                     // put back what stood there before.
                     w.Form->OnCloseQuery = [&](TComponent*, bool&) { ++ownClose; };
                     w.Form->OnShow = [&](TComponent*) { ++ownShow; };
                     delete w.Prog;
                     w.Prog = nullptr;
                     ASSERT_TRUE(w.Form->OnCloseQuery) << "the host's own close handler was erased";
                     ASSERT_TRUE(w.Form->OnShow) << "the host's own show handler was erased";
                     bool can = true;
                     // Called directly, as the window is not shown in this case. Each counter must
                     // read exactly 1: 0 would mean that something else stands in the slot.
                     w.Form->OnCloseQuery(w.Form, can);
                     w.Form->OnShow(w.Form);
                     EXPECT_EQ(ownClose, 1) << "the host's close handler was replaced";
                     EXPECT_EQ(ownShow, 1) << "the host's show handler was replaced";
                   }});

  cases.push_back({"program object and the settings menu's entries", [](TOrder o) {
                     ProgEnv env;
                     ProgWindow w;
                     ASSERT_TRUE(w.Prog->Initialize());
                     // An entry of the settings menu that the program object made.
                     TMenuItem* reset = nullptr;
                     // Goes through every entry without stopping, so the last one with a handler
                     // is taken. The menu was empty when ProgWindow made it, so what is found here
                     // came from Initialize.
                     for (int i = 0; i < w.Settings->Count(); ++i)
                       if (w.Settings->Items(i)->OnClick) reset = w.Settings->Items(i);
                     // Gathers the names of the window's components for the failure message below,
                     // so that a run without a usable entry shows what the form held instead.
                     std::string names;
                     for (int i = 0; i < w.Form->ComponentCount(); ++i) names += w.Form->Components(i)->Name() + " ";
                     ASSERT_NE(reset, nullptr) << w.Settings->Count() << " entries; " << names;
                     ASSERT_TRUE(reset->OnClick);
                     if (o == LinkedFirst) {
                       // Takes the entry out of the menu before freeing it. UpdateProfilesMenu
                       // then works on the settings menu again, and a program object that had kept
                       // a pointer to the entry would use it there.
                       w.Settings->Remove(reset);
                       delete reset;
                       w.Prog->UpdateProfilesMenu();
                       return;
                     }
                     // The window shown, with a box that takes the keys, as
                     // a program's window has.
                     auto* box = new TEdit(w.Form, w.Form);
                     box->SetSize(ScaleDesign(20), ScaleDesign(20), ScaleDesign(160), ScaleDesign(28));
                     w.Form->SetClientSize(ScaleDesign(400), ScaleDesign(200));
                     w.Form->Show();
                     ASSERT_TRUE(VxRaiseAndWait(w.Form)) << "the window did not come on the screen";
                     delete w.Prog;
                     w.Prog = nullptr;
                     // The entry outlives the program object: chosen in the
                     // window's menu bar with the keys, it does nothing.
                     ASSERT_TRUE(VxWaitControlPlaced(box)) << "the box did not come on the screen";
                     ASSERT_TRUE(VxFocus(box));
                     // Counted before the entry is chosen and compared afterwards: an entry that
                     // still did its work could open a dialog, which would show as one more
                     // top-level window. The events are run in between so that a window opened
                     // late is counted too.
                     const size_t windows = wxTopLevelWindows.GetCount();
                     EXPECT_TRUE(VxChooseMenuBarItem(w.Form, w.Menu, reset));
                     VxRunPendingEvents();
                     EXPECT_EQ(wxTopLevelWindows.GetCount(), windows) << "choosing the entry opened a window";
                   }});

  cases.push_back({"settings container and its menu item", [](TOrder o) {
                     Frame f;
                     // Makes a container with one tab that fills the frame. Both orders use it,
                     // and the second order needs two containers built alike. The tab is opened in
                     // advance so that a click which closes tabs changes something the case can
                     // see.
                     auto makeContainer = [&] {
                       auto* c = new TSettingsContainer(nullptr, f.F);
                       ::SetAlign(c, alClient);
                       const int32_t t = c->AddTab("T", "t", scTabTypeHeader, true);
                       c->Tabs[t].Open = true;  // the item's click closes every tab
                       c->Arrange();
                       return c;
                     };
                     TSettingsContainer* c = makeContainer();
                     auto* item = new TMenuItem;
                     c->SetMenuItem(item);
                     ASSERT_TRUE(item->OnClick);
                     if (o == LinkedFirst) {
                       delete item;
                       // The item was deleted without a call to the container, so the container
                       // must have learned of it by itself. A pointer left here would be used at
                       // the next opening or closing of a tab.
                       EXPECT_EQ(c->MenuItem(), nullptr) << "the container still names the freed item";
                       // A tab opened with the mouse after the item went.
                       ASSERT_TRUE(VxRaiseAndWait(f.F));
                       const TSettingsContainerTabWindows* w = c->GetTabWindows(0);
                       ASSERT_NE(w, nullptr);
                       // The state is read and not assumed. If the tab starts open, the first
                       // click has to bring it to closed and the second back to open. Each click
                       // is followed by a wait, so the second is not sent before the first has
                       // taken effect.
                       const bool open = c->Tabs[0].Open;
                       ASSERT_TRUE(VxWaitControlPlaced(w->Marker));
                       EXPECT_TRUE(VxClickOn(w->Marker));
                       EXPECT_TRUE(VxWaitFor([&] { return c->Tabs[0].Open != open; }, 30000));
                       EXPECT_TRUE(VxClickOn(w->Marker));
                       EXPECT_TRUE(VxWaitFor([&] { return c->Tabs[0].Open == open; }, 30000));
                       delete c;
                       return;
                     }
                     // A second container linked to the item after the
                     // first: the first going leaves the second's handler.
                     TSettingsContainer* second = makeContainer();
                     // The item now works for the second container. Freeing the first must neither
                     // clear the handler nor leave one that still leads to the first.
                     second->SetMenuItem(item);
                     delete c;
                     ASSERT_TRUE(item->OnClick) << "the first container cleared the second container's handler";
                     // Read before the click, since the click changes it: the tab was made open,
                     // so a working link leaves it closed, and an equal value afterwards means the
                     // click did not reach the second container.
                     const bool open = second->Tabs[0].Open;
                     ClickLikeAUser(f.F, item);
                     EXPECT_NE(second->Tabs[0].Open, open) << "the item no longer opens or closes the second's tabs";
                     // The host's own handler after the link stays.
                     HostClick host;
                     item->OnClick = host.Handler();
                     delete second;
                     ASSERT_TRUE(item->OnClick) << "the host's own handler was erased";
                     ClickLikeAUser(f.F, item);
                     EXPECT_EQ(host.Count, 1);
                     delete item;
                   }});

  cases.push_back({"settings container and a dialog opened for it", [](TOrder o) {
                     Frame f;
                     auto* c = new TSettingsContainer(nullptr, f.F);
                     auto* d = new wxDialog(f.F, wxID_ANY, "dialog");
                     // The container is expected to take a registered dialog with it, so the case
                     // must be able to ask about the dialog after it is freed. The weak reference
                     // answers null then, where the raw pointer d would dangle.
                     wxWeakRef<wxDialog> dialog(d);
                     c->RegisterDialog(d);
                     if (o == LinkedFirst) {
                       d->Destroy();
                       VxRunPendingEvents();
                       // The dialog went by itself, so the container's destructor, which otherwise
                       // closes the dialogs registered with it, has to find that this one is gone.
                       delete c;
                       return;
                     }
                     delete c;
                     VxRunPendingEvents();
                     EXPECT_FALSE(dialog) << "the container's dialog outlived it";
                     // Runs only if the check above failed: the dialog that was left over is then
                     // removed, so that it does not stand in the way of later clicks.
                     if (dialog) dialog->Destroy();
                   }});

  cases.push_back({"menu item and a child it does not own", [](TOrder o) {
                     Frame f;
                     auto* parent = new TMenuItem;
                     auto* child = new TMenuItem;
                     // Neither item has an owner, so Add makes a link in both directions without
                     // passing ownership: the parent lists the child and the child names its
                     // parent. Whichever goes first has to undo the other's half.
                     parent->Add(child);
                     if (o == LinkedFirst) {
                       delete child;
                       EXPECT_EQ(parent->Count(), 0);
                       delete parent;
                       return;
                     }
                     delete parent;
                     // Freeing the parent must leave the child alive with no parent. The child is
                     // then put into another menu by ClickLikeAUser and chosen there, which shows
                     // that it is still fit for use.
                     EXPECT_EQ(child->Parent(), nullptr);
                     HostClick host;
                     child->OnClick = host.Handler();
                     ClickLikeAUser(f.F, child);
                     EXPECT_EQ(host.Count, 1);
                     delete child;
                   }});

  cases.push_back({"window and its popup menu", [](TOrder o) {
                     Frame f;
                     auto* button = new TButton(nullptr, f.F);
                     button->SetCaption("Popup");
                     button->SetSize(ScaleDesign(20), ScaleDesign(20), ScaleDesign(120), ScaleDesign(32));
                     auto* menu = new TMenuItem;
                     // Made with menu as its owner, so freeing the menu frees the entry too.
                     // Neither order may delete it separately.
                     auto* entry = new TMenuItem(menu);
                     entry->Caption = "Entry";
                     menu->Add(entry);
                     SetPopupMenu(button, menu);
                     ASSERT_EQ(GetPopupMenu(button), menu);
                     if (o == LinkedFirst) {
                       delete menu;
                       // The button was told nothing when the menu was deleted. A pointer left on
                       // it would be used at the next request for a popup menu.
                       EXPECT_EQ(GetPopupMenu(button), nullptr) << "the window still names the freed menu";
                       delete button;
                       return;
                     }
                     HostClick host;
                     entry->OnClick = host.Handler();
                     ASSERT_TRUE(VxRaiseAndWait(f.F));
                     ASSERT_TRUE(VxWaitControlPlaced(button));
                     EXPECT_TRUE(VxChoosePopupItem(button, menu, entry));
                     EXPECT_EQ(host.Count, 1);
                     // The menu was opened once from this button, so there was a real use of the
                     // link before it is broken. The pending events are run between the two
                     // deletes, so that what the button's end has queued is handled while the menu
                     // still stands.
                     delete button;
                     VxRunPendingEvents();
                     delete menu;
                   }});

  cases.push_back({"program object and a registered combo box", [](TOrder o) {
                     ProgEnv env;
                     ProgWindow w;
                     // Made without an owner, with the form as its parent window: the case frees
                     // it itself in both orders, and always before the form goes, as the form
                     // would free its child windows too.
                     auto* combo = new TComboBox(nullptr, w.Form);
                     // The user's text, typed into the box before it is registered.
                     w.Form->Show();
                     ASSERT_TRUE(VxRaiseAndWait(w.Form));
                     ASSERT_TRUE(VxWaitControlPlaced(combo));
                     ASSERT_TRUE(VxReplaceTextIn(combo, "2-5"));
                     ASSERT_TRUE(VxWaitFor([&] { return combo->Text() == "2-5"; }));
                     // Registered with the default "3-6" while the box already holds "2-5" from
                     // the keyboard, so the link is made on a box that is in use and not on an
                     // empty one.
                     w.Prog->RegisterSettingsComboBox(combo, "creator", "length", "3-6");
                     const fs::path file = env.Root / "s.vxs";
                     if (o == LinkedFirst) {
                       delete combo;
                       // Saving and loading after the box went.
                       EXPECT_TRUE(w.Prog->Settings().SaveSettings(2, file.string(), false));
                       w.Prog->Settings().LoadSettings(file.string(), false);
                       return;
                     }
                     ASSERT_TRUE(w.Prog->Settings().SaveSettings(2, file.string(), false));
                     delete w.Prog;
                     w.Prog = nullptr;
                     // Typing into the box after the program object went
                     // reaches nothing freed.
                     ASSERT_TRUE(VxReplaceTextIn(combo, "1-2"));
                     EXPECT_TRUE(VxWaitFor([&] { return combo->Text() == "1-2"; })) << combo->Text();
                     delete combo;
                   }});
  // The progress window stands over the program's top window; the top
  // window going first took the window with it, and the object's setters
  // and destructor then used the freed window.
  cases.push_back({"progress window and the top window it stands over", [](TOrder o) {
                     // The top window is a setting of the whole application, so the old one is
                     // kept and put back on both paths. Otherwise later cases would run with a top
                     // window that was freed here.
                     wxWindow* const previousTop = wxTheApp->GetTopWindow();
                     auto* top = new wxFrame(nullptr, wxID_ANY, "top", wxPoint(0, 0), wxSize(300, 200));
                     wxTheApp->SetTopWindow(top);
                     top->Show();
                     // The 10 is the total that the progress text shows after the slash. The
                     // labels and the refresh interval are set before Show, so that the window is
                     // built with the labels and the first setter already refreshes it.
                     auto p = std::make_unique<TBaseProgressDialogObj>(nullptr, 10);
                     p->ShowLabelStatus = p->ShowLabelCurrentFile = p->ShowLabelCurrentFolder = true;
                     p->RefreshGUIInterval = 0;  // every setter refreshes
                     p->Show();
                     ASSERT_NE(p->Form(), nullptr);
                     EXPECT_EQ(p->Form()->GetParent(), top) << "the window stands over the top window";
                     if (o == LinkedFirst) {
                       top->Destroy();
                       VxRunPendingEvents();
                       EXPECT_EQ(p->Form(), nullptr) << "the object still names the window that went";
                       p->SetCurrentFile("/tmp/a.txt");  // read the freed window
                       p->SetCurrentFolder("/tmp");
                       p->RefreshGUI();
                       // The count of files belongs to the object and not to its window, so it
                       // goes on while there is no window: a.txt makes it 1 here, and b.txt below
                       // makes it 2. The rebuilt window therefore has to show "2 / 10" and not
                       // start again at 1.
                       EXPECT_EQ(p->CurrentFileNumber(), 1);
                       // Shown again, the window is built anew.
                       wxTheApp->SetTopWindow(previousTop);
                       p->Show();
                       ASSERT_NE(p->Form(), nullptr);
                       p->SetCurrentFile("/tmp/b.txt");
                       EXPECT_EQ(WxToStr(p->ValueLabel(0)->GetLabel()), "2 / 10");
                       p.reset();  // freed the window a second time
                       return;
                     }
                     wxWeakRef<wxDialog> form(p->Form());
                     p.reset();
                     // Asked right after the reset, without running pending events: the object
                     // must free its window at once in its destructor, not queue it. The top
                     // window is still there at this point, so the dialog did not go with its
                     // parent.
                     EXPECT_FALSE(form) << "the window outlived its object";
                     top->Destroy();
                     VxRunPendingEvents();
                     wxTheApp->SetTopWindow(previousTop);
                   }});

  // A frame's menu bar renews the frame's least size when its height
  // changes (a handler on the bar that reads the frame). Handed back
  // (SetMenuBar(nullptr)), the bar belongs to the caller again: the frame
  // no longer counts its height, and the bar, kept past the frame, reads no
  // freed frame when it is sized. Replaced by another bar, the frame counts
  // the new one.
  cases.push_back({"frame and its menu bar handed back", [](TOrder o) {
                     auto* form = new TForm(nullptr, "TLinksBar");
                     form->SetMinClientSize(wxSize(200, 120));
                     auto makeBar = [] {
                       auto* bar = new wxMenuBar;
                       bar->Append(new wxMenu, "File");
                       return bar;
                     };
                     // The least height without a bar, taken as the base. The frame is then
                     // expected to be at bare plus the bar's height with a bar, and at exactly
                     // bare again once the bar is handed back.
                     const int bare = form->GetMinSize().y;
                     wxMenuBar* bar = makeBar();
                     form->SetMenuBar(bar);
                     form->Show();
                     ASSERT_TRUE(VxRaiseAndWait(form));
                     VxRunPendingEvents();
                     // The bar has a height only after the frame was shown and its events ran.
                     // With a height of 0 the comparison below would read bare == bare and hold
                     // even if the frame ignored its bar, so that ends the case.
                     ASSERT_GT(MenuBarHeightOf(bar), 0);
                     EXPECT_EQ(form->GetMinSize().y, bare + MenuBarHeightOf(bar));
                     form->SetMenuBar(nullptr);  // handed back: the caller owns the bar
                     EXPECT_EQ(form->GetMinSize().y, bare) << "the frame still counts a bar it no longer has";
                     // Sends the size event straight to the bar's own handlers, since a bar that
                     // is on no frame gets none from the toolkit. This is the event on which the
                     // frame's handler, if it were still attached, would read the frame.
                     auto sizeBar = [](wxMenuBar* ABar) {
                       wxSizeEvent e(wxSize(300, 40), ABar->GetId());
                       e.SetEventObject(ABar);
                       ABar->GetEventHandler()->ProcessEvent(e);
                     };
                     if (o == LinkedFirst) {
                       form->Destroy();
                       VxRunPendingEvents();
                       sizeBar(bar);  // read the freed frame
                       delete bar;
                       return;
                     }
                     // The bar was handed back above, so it is the case's to free, and the frame
                     // has to go on without it. The next bar stays on the frame and is freed with
                     // it, which is why it has no delete.
                     delete bar;
                     // Another bar: the frame counts it, and its sizes reach the frame.
                     wxMenuBar* next = makeBar();
                     form->SetMenuBar(next);
                     VxRunPendingEvents();
                     EXPECT_EQ(form->GetMinSize().y, bare + MenuBarHeightOf(next));
                     sizeBar(next);
                     form->Destroy();
                     VxRunPendingEvents();
                   }});

  // The host puts a bar of its own on the frame a main menu was applied to:
  // the menu's next Rebuild hands the host's bar back instead of freeing it
  // (the host still holds it), and frees the menu's own bar.
  cases.push_back({"main menu and a bar the host puts on its frame", [](TOrder o) {
                     auto* frame = new TForm(nullptr, "TLinksMenuBar");
                     // Held in a unique_ptr and given no owner, so the case decides when it goes:
                     // in the second order ahead of the frame, in the first at the end of the
                     // case, after the frame was destroyed.
                     auto menu = std::make_unique<TMainMenu>();
                     auto* file = new TMenuItem(menu.get());
                     file->Caption = "File";
                     menu->Add(file);
                     menu->Apply(frame);
                     auto* hostBar = new wxMenuBar;
                     // Two menus in the host's bar against one in the main menu's own: the number
                     // of menus tells the checks below which of the two bars they are looking at.
                     hostBar->Append(new wxMenu, "Host");
                     hostBar->Append(new wxMenu, "Second");
                     frame->SetMenuBar(hostBar);
                     if (o == LinkedFirst) {
                       // The bar is taken off the frame before it is deleted, as a frame keeps a
                       // plain pointer to its bar. Rebuild then finds a frame without a bar and
                       // has to put the menu's own there, recognised by its single entry.
                       frame->SetMenuBar(nullptr);
                       delete hostBar;
                       menu->Rebuild();
                       EXPECT_EQ(frame->GetMenuBar()->GetMenuCount(), 1u);
                     } else {
                       menu->Rebuild();  // freed the host's bar
                       EXPECT_EQ(hostBar->GetMenuCount(), 2u);
                       // Handed back means alive and detached: the bar still has its two menus and
                       // no longer names a frame, so the host can delete it without the frame
                       // noticing.
                       EXPECT_EQ(hostBar->GetFrame(), nullptr);
                       delete hostBar;
                       menu.reset();
                       // The main menu goes, but the bar it built stays with the frame, which
                       // frees it in its own time.
                       EXPECT_NE(frame->GetMenuBar(), nullptr);
                     }
                     frame->Destroy();
                     VxRunPendingEvents();
                   }});

  // A main menu applied to a frame that goes first: Rebuild read the freed
  // frame. The menu going first leaves the frame's keys to the frame.
  cases.push_back({"main menu and the frame it was applied to", [](TOrder o) {
                     auto* frame = new wxFrame(nullptr, wxID_ANY, "menu", wxPoint(0, 0), wxSize(300, 200));
                     auto* box = new TEdit(nullptr, frame);
                     box->SetSize(ScaleDesign(10), ScaleDesign(10), ScaleDesign(160), ScaleDesign(28));
                     auto menu = std::make_unique<TMainMenu>();
                     auto* file = new TMenuItem(menu.get());
                     file->Caption = "File";
                     menu->Add(file);
                     auto* entry = new TMenuItem(menu.get());
                     entry->Caption = "Entry";
                     entry->ShortCut = "Ctrl+E";
                     // Counts how often the shortcut reaches the entry. The first order expects 1
                     // after the menu was applied to a new frame, the second 0 after the menu was
                     // freed.
                     HostClick host;
                     entry->OnClick = host.Handler();
                     file->Add(entry);
                     menu->Apply(frame);
                     ASSERT_NE(frame->GetMenuBar(), nullptr);
                     if (o == LinkedFirst) {
                       frame->Destroy();
                       VxRunPendingEvents();
                       // Changes an entry and rebuilds while the menu has no frame. The menu has
                       // to have forgotten the destroyed frame, or Rebuild would set its bar
                       // there.
                       entry->Caption = "Renamed";
                       menu->Rebuild();  // read the freed frame
                       // Applied to another frame, the menu works there.
                       auto* next = new wxFrame(nullptr, wxID_ANY, "next", wxPoint(0, 0), wxSize(300, 200));
                       auto* edit = new TEdit(nullptr, next);
                       edit->SetSize(ScaleDesign(10), ScaleDesign(10), ScaleDesign(160), ScaleDesign(28));
                       menu->Apply(next);
                       next->Show();
                       ASSERT_TRUE(VxRaiseAndWait(next));
                       ASSERT_TRUE(VxWaitControlPlaced(edit));
                       ASSERT_TRUE(VxFocus(edit));
                       // A shortcut goes through the keys of the frame whose control has the
                       // focus, so the edit is focused first. Reaching the count of 1 shows that
                       // Apply attached the menu's keys to the new frame and not just its bar.
                       VxPressKey('E', wxMOD_CONTROL, edit);
                       EXPECT_TRUE(VxWaitFor([&] { return host.Count == 1; })) << "the shortcut did not reach the menu";
                       menu.reset();
                       next->Destroy();
                       VxRunPendingEvents();
                       return;
                     }
                     frame->Show();
                     ASSERT_TRUE(VxRaiseAndWait(frame));
                     // Freed while the frame is on the screen with its bar. The menu owns the
                     // entry, so pressing the shortcut afterwards must neither reach the freed
                     // entry nor call the host's handler.
                     menu.reset();
                     // The frame's keys after its menu went reach nothing freed.
                     ASSERT_TRUE(VxWaitControlPlaced(box));
                     ASSERT_TRUE(VxFocus(box));
                     VxPressKey('E', wxMOD_CONTROL, box);
                     EXPECT_EQ(host.Count, 0);
                     frame->Destroy();
                     VxRunPendingEvents();
                   }});
  // The order in the vector is the order in which the cases run; none of them builds on what an
  // earlier one left.
  return cases;
}

}  // namespace

namespace {

// The members the code lists (see links_from_code.py), each with the case
// that runs its link.
const std::map<std::string, const char*> kLinkOfMember = {
    {"TFileListView::SetMenuItemExport", "export item"},
    {"TFileListView::SetMenuItemImport", "import item"},
    {"TFileListView::SetMenuItemAddFiles", "add-files item"},
    {"TFileListView::SetMenuItemSearchFolder", "search-folder item"},
    {"TFileListView::SetMenuItemRemoveAll", "remove-all item"},
    {"TFileListView::SetMenuItemRemoveSelected", "remove-selected item"},
    {"TFileListView::SetMenuItemRemoveNotSelected", "remove-not-selected item"},
    {"TFileListView::SetButtonAddFiles", "add-files button"},
    {"TFileListView::SetButtonSearchFolder", "search-folder button"},
    {"TFileListView::SetButtonRemoveAll", "remove-all button"},
    {"TFileListView::SetButtonFilter", "filter button"},
    {"TLabelHeaderProperties::SetMenuItem", "collapsible panel and its menu item"},
    {"TSettingsContainer::SetMenuItem", "settings container and its menu item"},
    // The one link of a click handler onto a control, shared by the two above.
    {"TClickLink::Link", "settings container and its menu item"},
    {"TSettingsContainer::RegisterDialog", "settings container and a dialog opened for it"},
    {"TMenuItem::Add", "menu item and a child it does not own"},
    {"::SetPopupMenu", "window and its popup menu"},
    {"TQNDProgObj::AddDonateLabel", "program object and its donation label"},
    {"TQNDProgObjCore::SetOwnerForm", "program object and its window's close and show handlers"},
    {"TSettingsObj::RegisterRawPanel", "settings object and a registered raw panel"},
    {"TQNDProgObj::RegisterSettingsComboBox", "program object and a registered combo box"},
    // The registry keeps the adapter it is given; the program's adapter of a
    // combo box is the one that holds a window.
    {"TQNDProgObjCore::RegisterSettingsComboBox", "program object and a registered combo box"},
    {"TSettingsObj::RegisterComboBox", "program object and a registered combo box"},
    {"TSettingsObj::RegisterControl", "program object and a registered combo box"},
    {"TSettingsObj::AddStoredPanelPosition", "program object and a registered combo box"},
    {"TFrameSizing::SetMenuBar", "frame and its menu bar handed back"},
};

// The members the code lists that keep no link, and why.
const std::map<std::string, const char*> kNoLink = {
    {"::AddDOMNodeToArray", "collects nodes of one document into an array the caller holds for the call"},
    {"::AddFileListDialogButtons", "makes buttons owned by the form it is given"},
    {"::AddFileListDialogPage", "makes a page owned by the page control it is given"},
    {"::BindMousePresses", "binds a handler on the window itself, which owns it"},
    {"::SetAlign", "sets the window's own layout record"},
    {"::SetAnchors", "sets the window's own layout record"},
    {"::SetBorderSpacing", "sets the window's own layout record"},
    {"::SetDesignBorderSpacing", "sets the window's own layout record"},
    {"::SetConstraints", "sets the window's own layout record"},
    {"::SetBounds", "moves the window"},
    {"::SetBiDiMode", "sets the window's reading direction"},
    {"::SetParentBiDiMode", "sets the window's reading direction"},
    {"::SetMenuBiDiMode", "sets the menu's reading direction"},
    {"::SetLinesAtReadingSide", "marks the window's own toolkit widget; keeps no other object"},
    {"::SetCheckedSilently", "sets a check box's state"},
    {"::SetMonospaceFont", "sets the control's font"},
    {"::SetHeaderLabelBold", "sets the label's font"},
    {"::SettingsContainerEditorHost", "handlers for one editor the container opens and owns (RegisterDialog)"},
    {"ISORegisteredControl::SetRows", "sets values"},
    {"TComponent::SetOwner", "hands over ownership"},
    {"TControlArranger::AddBelow", "places the control; keeps nothing"},
    {"TControlArranger::AddBelowMany", "places the controls; keeps nothing"},
    {"TControlArranger::AddButtonBelow", "places the control; keeps nothing"},
    {"TControlArranger::AddButtonRowBelow", "places the controls; keeps nothing"},
    {"TControlArranger::AddRight", "places the control; keeps nothing"},
    {"TControlArranger::AddRowBelow", "places the controls; keeps nothing"},
    {"TControlArranger::AddRowRight", "places the controls; keeps nothing"},
    {"TControlArrangerAccess::SetAnchors", "sets the control's anchors"},
    {"TControlArrangerAccess::SetBounds", "moves the control"},
    {"TDocDOCX::AddParagraphStyle", "writes into the document's own XML tree"},
    {"TDocODT::AddParagraphStyle", "writes into the document's own XML tree"},
    {"TFileListView::AddFilesClick", "a click handler (the sender), not a setter"},
    {"TProgObjMenus::MenuLinkClick", "a click handler (the sender), not a setter"},
    {"TQNDProgObj::MenuLinkClick", "a click handler (the sender), not a setter"},
    {"TRawPanel::AddChild", "the toolkit's parent and child, freed with the parent"},
    {"TSettingsContainerActionListDialogActionConfigContainer::AddActionToList", "writes a row into the list"},
    {"TSettingsContainerActionListDialogActionConfigContainer::AddActionToMemo", "writes a line into the memo"},
    {"TSettingsContainerActionListDialogActionConfigContainer::SetData",
     "reads the action list's values into its own controls"},
    {"TSettingsObj::SetDialogs", "the dialog service the program object owns beside the registry for its whole life"},
    {"TSettingsObj::SetWindow", "takes the settings window's adapter over (owned)"},
    {"TQNDProgObjCore::SetFrameWindows", "takes the frame windows over (owned)"},
    {"TQNDProgObjCore::AttachBatchTargets",
     "interfaces of a batch file list and save panel the host keeps for the object's life; this program attaches none"},
};

// The list links_from_code.py gives: member, then where it is declared.
std::vector<std::pair<std::string, std::string>> MembersFromCode() {
  // Runs the script on the source tree and splits each line at its first tab, so "A::B", a tab and
  // a place become that pair. Lines without a tab are passed over. A script that fails or prints
  // nothing gives a short or empty list, which the caller catches by its least count.
  std::vector<std::pair<std::string, std::string>> list;
  const std::string cmd = std::string("/usr/bin/python3 ") + VX_SOURCE_DIR + "/tests/app/links_from_code.py " +
                          VX_SOURCE_DIR;
  for (const std::string& line : VxCommandLines(cmd)) {
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) list.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  return list;
}

// Why a member found by its type holds nothing it could outlive (the codes
// of links_members.txt).
const std::map<std::string, const char*> kMemberReason = {
    {"made-with-self", "made by the object with itself as parent or owner: it goes with the object"},
    {"on-self", "a handler the object stores in a callback of its own, capturing only itself"},
    {"weak", "a weak reference: it reads nullptr once its object went"},
    {"child", "a control or window the object made inside a window it made and frees with itself; "
              "used only while that window stands"},
    {"form-child", "a control of the dialog object's form, made with the form; the form is held by a weak "
                   "reference (nullptr once it went with the top window) and is built anew with all its "
                   "controls, and these are used only while it stands"},
    {"owned", "made by the object and freed in its destructor (a popup menu, an event handler it pushed)"},
    {"modal", "made and freed within one modal call of the object; nothing keeps it after the call"},
    {"own-window", "a window without a parent that the object makes and frees itself; closing the window "
                   "hands it back (the object forgets it)"},
    {"on-child", "a handler put on a control or object that the same code made and that is freed with the "
                 "object the handler captures (its child, or a control of its form)"},
    {"on-owned", "a handler put on an object the capturing object owns (a member or a unique pointer), "
                 "freed with it"},
    {"scoped", "a helper that lives within one call (on the stack, or a value handed back to the caller "
               "for that call); what it refers to outlives the call"},
    {"stream", "a stream or buffer the caller hands over for one read; the reader does not keep it past "
               "the read"},
    {"owner", "its owner or container, which frees it: the owner outlives what it owns"},
    {"parts", "links between parts of one container (nodes, sections, cells, styles of one document), "
              "all freed together by the container"},
    {"alias", "a reference to a field of an object the class owns (the file list's model), freed after "
              "the reference's object"},
    {"member-ptr", "a pointer to a member (an offset into the program object), not to an object"},
    {"main-window", "a component of the main window from its form description, owned by the window, as "
                    "is the code that uses it"},
    {"main-window-handler", "a handler the main window puts on a component it owns (the program object, "
                            "its engine, its menu items)"},
    {"prog-window", "the program object's window: the window owns the program object, and the object "
                    "owns these frame windows, so the window outlives them"},
    {"settings-window", "the settings window and the settings object: the object owns the window's handle "
                        "and clears the controls it registered when the window closes"},
    {"host", "an object the host keeps for the whole life of the object it hands it to (the action types, "
             "a batch list); this program hands none"},
    {"host-owner", "the program object's dialog service, owned beside the settings object for its whole life"},
    {"caller-call", "the file list's model, handed to a dialog the list creates, runs and frees within one "
                    "call"},
    {"copies", "a handler that captures copies of plain values (no pointer, no reference, not this)"},
    {"weak-capture", "a handler that captures only weak references (wxWeakRef, a model reference): once their "
                     "object has gone they read nullptr and the handler answers nothing"},
    {"os-handle", "a handle of the system or the toolkit (a folder listing, the icon theme) that the object "
                  "opened and closes itself"},
};

// The members found by their type: member, then kind, then where.
std::vector<std::vector<std::string>> MembersByTypeFromCode() {
  // Same script with --members, which prints three fields to a line. The caller reads the fields
  // by position, m[0] to m[2], so a line with any other number of fields is dropped here.
  std::vector<std::vector<std::string>> list;
  const std::string cmd = std::string("/usr/bin/python3 ") + VX_SOURCE_DIR + "/tests/app/links_from_code.py " +
                          VX_SOURCE_DIR + " --members";
  for (const std::string& line : VxCommandLines(cmd)) {
    std::vector<std::string> fields;
    size_t from = 0;
    // Takes the text up to each tab and goes on behind it; what follows the last tab is added
    // after the loop. For "a", tab, "b", tab, "c" the loop gives a and b, and the line below gives
    // c. A line without a tab ends up as one field and is dropped.
    for (size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
      fields.push_back(line.substr(from, tab - from));
    fields.push_back(line.substr(from));
    if (fields.size() == 3) list.push_back(fields);
  }
  return list;
}

// links_members.txt: member, then "case:" and a case's name or a reason code.
std::map<std::string, std::string> MemberTable() {
  std::map<std::string, std::string> table;
  FILE* f = std::fopen((std::string(VX_SOURCE_DIR) + "/tests/app/links_members.txt").c_str(), "r");
  // A file that cannot be opened gives an empty table. The test reports that once by its own
  // check, instead of naming hundreds of members as unclassified.
  if (!f) return table;
  // Fixes the longest line: fgets takes at most 2047 characters at a time, so an entry has to stay
  // below that to be read in one piece.
  char buf[2048];
  while (std::fgets(buf, sizeof buf, f)) {
    std::string line(buf);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    // The key is the text before the first tab and the value is the whole rest, spaces included,
    // so both must match exactly what they are compared with. If a member is listed twice, the
    // later line counts.
    if (tab != std::string::npos) table[line.substr(0, tab)] = line.substr(tab + 1);
  }
  std::fclose(f);
  return table;
}

}  // namespace

// Every member that holds a pointer, a reference or a capture of another
// object, found by its type (not by the name of a method): each runs in a
// case of the check below, or names why it cannot outlive what it holds.
TEST(Links, EveryMemberHoldingAnotherObjectHasACaseOrAReason) {
  const auto members = MembersByTypeFromCode();
  // A floor and not the exact number, so that members can come and go. It catches a script that
  // could not run: with an empty list the loop below would have nothing to check and the test
  // would pass.
  ASSERT_GT(members.size(), 300u) << "links_from_code.py --members listed nothing";
  const std::map<std::string, std::string> table = MemberTable();
  ASSERT_FALSE(table.empty()) << "links_members.txt could not be read";
  std::set<std::string> caseNames;
  for (const TLinkCase& c : LinkCases()) caseNames.insert(c.Name);
  std::set<std::string> listed;
  std::map<std::string, int> byReason;
  int cases = 0;
  for (const auto& m : members) {
    const std::string& member = m[0];
    const std::string& kind = m[1];
    listed.insert(member);
    // The table comes first, so an entry in it overrides what the script found. Without an entry,
    // three kinds explain themselves and get the reason code of their kind; every other kind has
    // to be classified by hand.
    const auto entry = table.find(member);
    std::string code;
    if (entry != table.end()) {
      code = entry->second;
    } else if (kind == "pointer made-with-self") {
      code = "made-with-self";
    } else if (kind == "callback on-self") {
      code = "on-self";
    } else if (kind == "weak") {
      code = "weak";
    } else {
      // Does not end the test: the loop goes on with the next member, so one run names all the
      // members that still need a case or a reason.
      ADD_FAILURE() << member << " (" << kind << ", " << m[2]
                    << ") holds another object: run it in a case, or give it a reason in links_members.txt";
      continue;
    }
    // rfind with position 0 tests whether the text starts with "case:". The prefix has 5
    // characters, so substr(5) leaves the name: "case:filter button" gives "filter button", which
    // must be the name of a case.
    if (code.rfind("case:", 0) == 0) {
      ++cases;
      EXPECT_TRUE(caseNames.count(code.substr(5))) << member << ": no case named \"" << code.substr(5) << "\"";
    } else {
      EXPECT_TRUE(kMemberReason.count(code)) << member << ": no reason named \"" << code << "\"";
      ++byReason[code];
    }
  }
  // The check in the other direction: an entry whose member the script no longer lists is an error
  // too. Otherwise a reason written for an old member would silently cover a new one that takes
  // the same name.
  for (const auto& [member, code] : table)
    EXPECT_TRUE(listed.count(member)) << member << " is no longer in the code: take it out of links_members.txt";
  std::printf("Members holding another object, from the code: %zu; in cases: %d\n", members.size(), cases);
  for (const auto& [code, n] : byReason) std::printf("  %4d %s\n", n, code.c_str());
}

// First compares the members listed by the script with the two tables, in both directions, then
// runs each case in both orders. The comparisons do not end the test, so the cases run even if a
// member is unclassified; just a list that is too short stops it at the start.
TEST(Links, EveryLinkSurvivesEitherSideGoingFirst) {
  const auto members = MembersFromCode();
  ASSERT_GT(members.size(), 20u) << "links_from_code.py listed nothing";
  // Built once and used twice: for the names the tables are checked against, and for the runs at
  // the end.
  const std::vector<TLinkCase> cases = LinkCases();
  std::set<std::string> caseNames;
  for (const TLinkCase& c : cases) caseNames.insert(c.Name);
  std::set<std::string> listed;
  std::string found;
  for (const auto& [member, where] : members) {
    listed.insert(member);
    const auto link = kLinkOfMember.find(member);
    // The table of links is asked first, so a member that stood in both tables would count as a
    // link and its entry in kNoLink would go unnoticed. Keep each member in one of them.
    if (link != kLinkOfMember.end()) {
      EXPECT_TRUE(caseNames.count(link->second)) << member << ": no case named \"" << link->second << "\"";
      found += "  link " + member + " (" + where + "): " + link->second + "\n";
    } else if (kNoLink.count(member)) {
      found += "  none " + member + " (" + where + "): " + kNoLink.at(member) + "\n";
    } else {
      ADD_FAILURE() << member << " (" << where
                    << ") is handed a pointer to another object: run its link in a case, or say why it keeps none";
    }
  }
  // Both tables are also checked the other way round, so they cannot keep members that the code
  // has dropped or renamed.
  for (const auto& m : kLinkOfMember)
    EXPECT_TRUE(listed.count(m.first)) << m.first << " is no longer in the code: take it out of the table";
  for (const auto& m : kNoLink)
    EXPECT_TRUE(listed.count(m.first)) << m.first << " is no longer in the code: take it out of the table";
  std::printf("Members that may link, from the code:\n%s", found.c_str());

  for (const TLinkCase& c : cases)
    for (TOrder o : {LinkedFirst, LinkerFirst}) {
      // The checks sit inside lambdas and shared helpers, so the line of a failure alone does not
      // tell which case or order it came from; RunFileListLink, for one, serves eleven cases. The
      // trace adds both to every failure raised while it is in scope.
      SCOPED_TRACE(std::string(c.Name) + (o == LinkedFirst ? ": the linked object first" : ": the linker first"));
      // A fatal failure inside Run returns from that lambda and not from this loop, so the other
      // order and the remaining cases are still run.
      c.Run(o);
    }
}
