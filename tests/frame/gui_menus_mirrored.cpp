// The program's menus in the Arabic interface, beside a window manager
// (openbox), opened with real clicks and pointer moves as a user opens them:
// every menu reads right to left as the mirrored menu bar does. The menus
// of the menu bar and their submenus (File → Save Result as, Syllable Lists
// → the languages) show their rows at their right edge, and a submenu opens
// to the left of its menu; the popup menus of the text boxes too, hanging to
// the left of the pointer. Back in English every menu reads left to right
// again.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "../platform/VxGuiTestMain.h"
#include "../platform/VxWindowManager.h"
#include "../app/gui_program_fixture.h"
#include "../app/gui_settings_window_driver.h"
#include "SprResGlobal.h"
#include "VxBiDi.h"
#include "VxForms.h"
#include "VxMenus.h"
#include "VxServices.h"
#include "u_prog.h"

namespace fs = std::filesystem;

namespace {

class MirroredMenus : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(VxWindowManagerRunning()); }
  void TearDown() override { VxEndProgram(); }
};

constexpr int kRightToLeft = 2;  // GTK_TEXT_DIR_RTL

wxRect ScreenRectOf(void* AWidget) {
  int x = 0, y = 0, w = 0, h = 0;
  if (!VxWidgetScreenRect(AWidget, x, y, w, h)) return wxRect();
  return wxRect(x, y, w, h);
}

// The menu items of the GTK menu AMenu shown on the screen, in order.
std::vector<void*> ShownRows(void* AMenu) {
  std::vector<void*> rows;
  for (void* w : VxWidgetTree(AMenu))
    if (VxWidgetParent(w) == AMenu && (VxWidgetTypeName(w) == "GtkMenuItem" || VxWidgetTypeName(w) == "GtkCheckMenuItem") &&
        !ScreenRectOf(w).IsEmpty())
      rows.push_back(w);
  return rows;
}

// The text of the row ARow as the toolkit draws it.
std::string RowText(void* ARow) {
  static const auto labelText = ToolkitFunction<const char* (*)(void*)>("gtk_label_get_text");
  std::string text;
  for (void* w : VxWidgetTree(ARow))
    if ((VxWidgetTypeName(w) == "GtkAccelLabel" || VxWidgetTypeName(w) == "GtkLabel") && labelText) text += labelText(w);
  return text;
}

// Where the toolkit draws the text of the label ALabel, on the screen.
wxRect DrawnText(void* ALabel) {
  using P = void*;
  static const auto offsets = ToolkitFunction<void (*)(P, int*, int*)>("gtk_label_get_layout_offsets");
  static const auto layout = ToolkitFunction<P (*)(P)>("gtk_label_get_layout");
  static const auto extents = ToolkitFunction<void (*)(P, int*, int*)>("pango_layout_get_pixel_extents");
  static const auto allocation = ToolkitFunction<void (*)(P, int*)>("gtk_widget_get_allocation");
  const wxRect widget = ScreenRectOf(ALabel);
  if (!offsets || !layout || !extents || !allocation || widget.IsEmpty()) return wxRect();
  int ox = 0, oy = 0, a[4] = {0, 0, 0, 0}, ink[4] = {0, 0, 0, 0}, logical[4] = {0, 0, 0, 0};
  offsets(ALabel, &ox, &oy);  // in the coordinates the allocation is given in
  allocation(ALabel, a);
  extents(layout(ALabel), ink, logical);
  return wxRect(widget.x + ox - a[0] + logical[0], widget.y, logical[2], widget.height);
}

// What is wrong with how the open menu AMenu reads, for a reader in the
// direction ARightToLeft: the menu's direction, and where the text of each
// row is drawn (at the row's right end, or its left end).
std::string ReadingProblem(void* AMenu, bool ARightToLeft) {
  std::string problems;
  if ((VxWidgetDirection(AMenu) == kRightToLeft) != ARightToLeft) problems += "the menu reads the other way; ";
  int rows = 0;
  for (void* row : ShownRows(AMenu)) {
    const wxRect r = ScreenRectOf(row);
    for (void* w : VxWidgetTree(row)) {
      if (VxWidgetTypeName(w) != "GtkAccelLabel" && VxWidgetTypeName(w) != "GtkLabel") continue;
      const wxRect t = DrawnText(w);
      if (t.IsEmpty()) continue;
      ++rows;
      const int left = t.x - r.x, right = r.GetRight() - t.GetRight();
      if (ARightToLeft ? right > left : left > right)
        problems += "'" + RowText(row) + "' stands at the " + (ARightToLeft ? "left" : "right") + "; ";
    }
  }
  if (rows == 0) problems += "no row is shown; ";
  return problems;
}

// Opened menus, as the frame or a text box reports them.
class TOpenedMenus {
 public:
  explicit TOpenedMenus(wxWindow* AWindow) : FWindow(AWindow) {
    FWindow->Bind(wxEVT_MENU_OPEN, &TOpenedMenus::OnOpen, this);
  }
  ~TOpenedMenus() { FWindow->Unbind(wxEVT_MENU_OPEN, &TOpenedMenus::OnOpen, this); }
  TOpenedMenus(const TOpenedMenus&) = delete;
  TOpenedMenus& operator=(const TOpenedMenus&) = delete;
  std::vector<wxMenu*> Menus;

 private:
  void OnOpen(wxMenuEvent& e) {
    if (e.GetMenu()) Menus.push_back(e.GetMenu());
    e.Skip();
  }
  wxWindow* FWindow;
};

// The GTK menu of a wxMenu.
void* GtkMenuOf(wxMenu* AMenu) { return AMenu ? AMenu->m_menu : nullptr; }

// Opens the menu bar's menu of AMenuName by a click on its title, then its
// submenu of ASubmenuName by moving the pointer onto the submenu's row, and
// checks how both read and where the submenu opens. Escape closes them.
void CheckMenuAndSubmenu(const std::string& AMenuName, const std::string& ASubmenuName, bool ARightToLeft) {
  SCOPED_TRACE(AMenuName + " > " + ASubmenuName);
  auto* top = dynamic_cast<TMenuItem*>(prog->FindComponent(AMenuName));
  auto* sub = dynamic_cast<TMenuItem*>(prog->FindComponent(ASubmenuName));
  ASSERT_TRUE(top && sub);
  int index = 0;
  for (int i = 0; i < prog->MainMenu->Count() && prog->MainMenu->Items(i) != top; ++i)
    if (prog->MainMenu->Items(i)->Visible && !prog->MainMenu->Items(i)->IsSeparator()) ++index;
  wxMenuBar* bar = prog->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  std::vector<void*> titles;
  for (void* w : VxWidgetTree(bar->GetHandle()))
    if (VxWidgetParent(w) == bar->GetHandle() && VxWidgetTypeName(w) == "GtkMenuItem") titles.push_back(w);
  ASSERT_LT(static_cast<size_t>(index), titles.size());
  TOpenedMenus opened(prog);
  wxUIActionSimulator sim;
  ASSERT_TRUE(VxMovePointer(ScreenRectOf(titles[static_cast<size_t>(index)]).GetPosition() + wxPoint(8, 8)));
  sim.MouseClick();
  ASSERT_TRUE(VxWaitFor([&] { return !opened.Menus.empty(); }, 30000)) << "the click opened no menu";
  void* menu = GtkMenuOf(opened.Menus.back());
  ASSERT_TRUE(VxWaitFor([&] { return !ShownRows(menu).empty(); }, 30000)) << "the menu shows no rows";
  VxRunPendingEvents(200);
  EXPECT_EQ(ReadingProblem(menu, ARightToLeft), "");
  // The pointer onto the submenu's row.
  void* row = nullptr;
  for (void* r : ShownRows(menu))
    if (RowText(r) == sub->Caption) row = r;
  ASSERT_NE(row, nullptr) << "no row '" << sub->Caption << "'";
  const size_t before = opened.Menus.size();
  ASSERT_TRUE(VxMovePointer(ScreenRectOf(row).GetPosition() + wxPoint(ScreenRectOf(row).width / 2, 4)));
  ASSERT_TRUE(VxWaitFor([&] { return opened.Menus.size() > before; }, 30000)) << "the submenu did not open";
  void* submenu = GtkMenuOf(opened.Menus.back());
  ASSERT_TRUE(VxWaitFor([&] { return !ShownRows(submenu).empty(); }, 30000)) << "the submenu shows no rows";
  VxRunPendingEvents(200);
  EXPECT_EQ(ReadingProblem(submenu, ARightToLeft), "");
  // Beside its menu, on the reading side's far end: to the left of it
  // (right to left) or to the right of it (the frames may overlap a few
  // pixels).
  const wxRect m = ScreenRectOf(menu), s = ScreenRectOf(submenu);
  if (ARightToLeft) {
    EXPECT_LE(s.GetRight(), m.x + 12) << "the submenu opened at " << s.x << ".." << s.GetRight() << ", its menu at "
                                      << m.x << ".." << m.GetRight();
  } else {
    EXPECT_GE(s.x, m.GetRight() - 12) << "the submenu opened at " << s.x << ".." << s.GetRight()
                                      << ", its menu at " << m.x << ".." << m.GetRight();
  }
  // Escape closes the submenu and its menu.
  sim.Char(WXK_ESCAPE);
  EXPECT_TRUE(VxWaitFor([&] { return ShownRows(menu).empty(); }, 30000)) << "the menu stayed open";
  VxRunPendingEvents(200);
}

// Opens ABox's popup menu by a right click and checks, inside the menu's
// own loop, how it reads and on which side of the pointer it hangs.
void CheckPopupMenu(wxWindow* ABox, bool ARightToLeft) {
  struct TState {
    bool Seen = false, Done = false;
    std::string Problem;
    wxRect Menu;
  };
  auto state = std::make_shared<TState>();
  auto onOpen = [state, ABox, ARightToLeft](wxMenuEvent& e) {
    e.Skip();
    if (state->Seen || !e.GetMenu()) return;
    state->Seen = true;
    void* menu = GtkMenuOf(e.GetMenu());
    ABox->CallAfter([state, menu, ARightToLeft] {
      VxWaitFor([menu] { return !ShownRows(menu).empty(); }, 30000);
      VxRunPendingEvents(200);
      state->Problem = ReadingProblem(menu, ARightToLeft);
      state->Menu = ScreenRectOf(menu);
      wxUIActionSimulator().Char(WXK_ESCAPE);
      state->Done = true;
    });
  };
  ABox->Bind(wxEVT_MENU_OPEN, onOpen);
  const wxPoint at(ABox->GetSize().x / 2, ABox->GetSize().y / 3);
  const wxPoint pointer = ABox->ClientToScreen(at);
  EXPECT_TRUE(VxRightClickOn(ABox, at));
  EXPECT_TRUE(VxWaitFor([&] { return state->Done; }, 30000)) << "no popup menu opened";
  ABox->Unbind(wxEVT_MENU_OPEN, onOpen);
  EXPECT_EQ(state->Problem, "");
  // It hangs from the pointer towards the reading side's far end.
  if (ARightToLeft) {
    EXPECT_LE(state->Menu.GetRight(), pointer.x + 4) << "the menu at " << state->Menu.x << ".."
                                                     << state->Menu.GetRight() << ", the pointer at " << pointer.x;
  } else {
    EXPECT_GE(state->Menu.x, pointer.x - 4) << "the menu at " << state->Menu.x << ".." << state->Menu.GetRight()
                                            << ", the pointer at " << pointer.x;
  }
  VxRunPendingEvents(200);
}

}  // namespace

TEST_F(MirroredMenus, EveryMenuReadsAsTheMenuBar) {
  fs::remove_all(VxProgramConfigHome());
  ASSERT_NE(VxStartProgram(), nullptr);
  for (const SprLanguageId language : {SprLanguageId(13), SprLanguageId(0)}) {
    const bool rtl = language == 13;
    SCOPED_TRACE(rtl ? "Arabic" : "English");
    ChooseLanguageInTheSettingsWindow(language);
    // Room on both sides of the window for submenus.
    const wxRect screen = wxDisplay(0u).GetClientArea();
    const wxPoint place(screen.x + (screen.width - prog->GetSize().x) / 2, screen.y + 40);
    prog->Move(place);
    ASSERT_TRUE(VxWaitFor([&] { return prog->GetPosition() == place && VxWindowSettled(prog); }, 30000));
    ASSERT_TRUE(VxWaitFor([] { return prog->IsActive(); }, 30000));
    CheckMenuAndSubmenu("m_file", "m_save_result", rtl);
    CheckMenuAndSubmenu("m_silbenliste", "m_silbenliste_sprachen_neu", rtl);
    ASSERT_TRUE(VxClickTab(prog->pc, 0));
    CheckPopupMenu(prog->m_silben, rtl);
    CheckPopupMenu(prog->m_creator_out, rtl);
  }
}

// A window whose reading direction changes while its menu bar stands (no
// new bar is built): its menus and their submenus follow it at once.
TEST_F(MirroredMenus, MenusFollowTheirWindowsDirection) {
  TForm* form = new TForm(nullptr, "TMenuHost");
  auto* bar = new TMainMenu(form);
  auto* file = new TMenuItem(form);
  file->Caption = "File";
  auto* saveAs = new TMenuItem(form);
  saveAs->Caption = "Save as";
  auto* text = new TMenuItem(form);
  text->Caption = "Text";
  saveAs->Add(text);
  file->Add(saveAs);
  bar->Add(file);
  bar->Apply(form);
  // Sized by its inside before its first showing, as the program's windows
  // with a menu bar are: shown with only the toolkit's outer default size,
  // the window was laid out in 1x1 pixels once the toolkit learnt the size
  // of its frame, less than the menu bar needs (the toolkit's critical).
  form->SetClientSize(400, 220);
  form->Show();
  ASSERT_TRUE(VxWaitFor([&] { return VxXShown(form); }));
  wxMenu* menu = form->GetMenuBar()->GetMenu(0);
  wxMenu* submenu = menu->FindItemByPosition(0)->GetSubMenu();
  ASSERT_NE(submenu, nullptr);
  for (const TBiDiMode mode : {bdRightToLeft, bdLeftToRight}) {
    SetBiDiMode(form, mode);
    const int expected = mode == bdRightToLeft ? kRightToLeft : 1;
    EXPECT_EQ(VxWidgetDirection(GtkMenuOf(menu)), expected);
    EXPECT_EQ(VxWidgetDirection(GtkMenuOf(submenu)), expected);
  }
  form->Destroy();
  VxRunPendingEvents();
}
