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
#include "QNKDirSelectDialog.h"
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

}  // namespace
