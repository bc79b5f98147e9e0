// The folder selection dialog beside a window manager, which frames it with
// a title bar: dragged smaller by its frame's corner, the form keeps a client
// area of 400 x 390 pixels (400 x 540 with the file-type section), the title
// bar not taken from it.
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "../platform/VxGuiTestMain.h"
#include "../platform/VxWindowManager.h"
#include <wx/display.h>
#include <wx/scrolwin.h>

#include "CheckBoxML.h"
#include "QNKDirSelectDialog.h"
#include "VxWxString.h"
#include "VxLayout.h"

namespace {

// Runs the dialog; AWork works the open form and closes it.
bool RunDialog(TDirSelectDialog& ADialog, std::function<void(TDirSelectDialog*)> AWork) {
  auto previous = TDirSelectDialog::SetShowHook([&](TDirSelectDialog* d) {
    d->Form->CallAfter([d, AWork] {
      AWork(d);
      if (d->Form && d->Form->IsModal()) {
        ADD_FAILURE() << "the folder dialog stayed open";
        d->Form->EndModal(wxID_CANCEL);
      }
    });
  });
  const bool result = ADialog.Execute();
  TDirSelectDialog::SetShowHook(std::move(previous));
  return result;
}

TEST(FolderDialogDesktop, TheLeastSizeIsTheClientAreasWithTheTitleBarAround) {
  for (const bool fileTypes : {false, true}) {
    SCOPED_TRACE(fileTypes ? "with file types" : "plain");
    TDirSelectDialog d(fileTypes);
    d.ShowFilterFileType = fileTypes;
    d.SetInitialDir(std::filesystem::temp_directory_path().string());
    RunDialog(d, [&](TDirSelectDialog* dlg) {
      wxWindow* form = dlg->Form;
      // Framed by the window manager: the frame is larger than the form.
      const auto frameRect = [form] {
        int x = 0, y = 0, w = 0, h = 0;
        VxXWindowRect(VxXFrameOf(VxXWindowOf(form->GetHandle())), x, y, w, h);
        return wxRect(x, y, w, h);
      };
      ASSERT_TRUE(VxWaitFor([&] { return frameRect().height > form->GetClientSize().y; }, 30000))
          << "the window manager put no title bar around the form";
      const wxSize least(ScaleDesign(400), ScaleDesign(fileTypes ? 540 : 390));
      EXPECT_GT(form->GetClientSize().y, least.y) << "the form starts taller than its least size";
      // The user drags the frame's corner far up and to the left.
      const wxRect frame = frameRect();
      ASSERT_TRUE(VxDragFrameCorner(form, frame.GetTopLeft() + wxPoint(60, 60)));
      EXPECT_TRUE(VxWaitFor([&] { return form->GetClientSize() == least; }, 30000))
          << "client area " << form->GetClientSize().x << "x" << form->GetClientSize().y;
      EXPECT_TRUE(VxClickOn(dlg->CancelButton));
    });
  }
}

// The part of the filter panel a check box is seen in: the scrolled area
// that holds the filter controls, or the panel it lies on.
wxWindow* ViewOf(wxWindow* ABox) {
  for (wxWindow* w = ABox->GetParent(); w; w = w->GetParent())
    if (dynamic_cast<wxScrolledWindow*>(w)) return w;
  return ABox->GetParent();
}

// The file-search variant with its filter panel open from the start, the
// only-text-files option and many formats: every option can be reached and
// set with the mouse, the form staying inside the work area. (The entry
// gui_files_folder_dialog_1366 runs this case on a 1366x768 screen, where the
// options lay below the panel's edge: with 24 formats "Only Text Files", with
// 45 "Include Hidden Files and Folders" too, and nothing scrolled to them.)
TEST(FolderDialogDesktop, EveryFilterOptionCanBeReached) {
  for (const int formats : {24, 45}) {
    SCOPED_TRACE(std::to_string(formats) + " formats");
    TDirSelectDialog d(true);
    d.FilterOptions = dsfoVisible;
    d.ShowOptionOnlyTextFiles = true;
    std::string general;
    for (int i = 1; i <= formats; ++i) general += (i > 1 ? "," : "") + std::string("FMT") + std::to_string(i);
    d.FilterExtensionGeneral = general;
    d.SetInitialDir(std::filesystem::temp_directory_path().string());
    const bool subDirs = d.SearchSubDirs, hidden = d.AddHiddenFiles, onlyText = d.AddOnlyTextFiles;
    const bool ok = RunDialog(d, [&](TDirSelectDialog* dlg) {
      ASSERT_TRUE(VxWaitWindowSettled(dlg->Form)) << "the folder dialog did not come on the screen";
      VxRunPendingEvents(100);
      const wxRect work = wxDisplay(dlg->Form).GetClientArea();
      int fx = 0, fy = 0, fw = 0, fh = 0;
      ASSERT_TRUE(VxXWindowRect(VxXFrameOf(VxXWindowOf(dlg->Form->GetHandle())), fx, fy, fw, fh));
      EXPECT_TRUE(work.Contains(wxRect(fx, fy, fw, fh)))
          << "the form (" << fx << "," << fy << " " << fw << "x" << fh << ") reaches past the work area";
      for (TCheckBoxML* c : {dlg->SubFoldersCheckBox2, dlg->HiddenCheckBox, dlg->OnlyTextCheckBox}) {
        const std::string caption = WxToStr(c->GetLabel());
        wxWindow* view = ViewOf(c);
        const auto inView = [&] {
          const wxRect a = view->GetScreenRect(), b = c->GetScreenRect();
          return b.y >= a.y && b.GetBottom() <= a.GetBottom();
        };
        // Out of sight: the wheel over the panel scrolls down to it.
        while (!inView()) {
          const int before = c->GetScreenRect().y;
          ASSERT_TRUE(VxWheelAt(view, wxPoint(view->GetClientSize().x / 2, view->GetClientSize().y / 2), false));
          ASSERT_TRUE(VxWaitFor([&] { return c->GetScreenRect().y != before; }))
              << "the wheel did not scroll the filter panel; \"" << caption << "\" lies at " << c->GetScreenRect().y
              << "+" << c->GetScreenRect().height << ", the panel shows " << view->GetScreenRect().y << "+"
              << view->GetScreenRect().height;
        }
        const bool was = c->GetValue();
        const wxSize s = c->GetSize();
        ASSERT_TRUE(VxClickAt(c, wxPoint(8, s.y / 2)));
        EXPECT_TRUE(VxWaitFor([&] { return c->GetValue() != was; })) << "a click did not set \"" << caption << "\"";
      }
      VxScreenshotOf(dlg->Form, "folder_dialog_" + std::to_string(formats) + "_formats.png");
      EXPECT_TRUE(VxClickOn(dlg->OkButton));
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(d.SearchSubDirs, !subDirs);
    EXPECT_EQ(d.AddHiddenFiles, !hidden);
    EXPECT_EQ(d.AddOnlyTextFiles, !onlyText);
  }
}

}  // namespace
