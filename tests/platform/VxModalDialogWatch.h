// Works the next modal dialog of the program from inside its modal loop, as
// a user does: a timer of the event loop finds the dialog once it is shown
// and has the keyboard focus, and hands it to AWork, which may look at it and
// answer it with real keys and clicks (VxBoxKey, VxClickBoxCloseButton).
// A dialog that AWork left open is ended after a while (Closed tells), so
// that a failing test ends instead of waiting in the modal loop.
//
//   VxModalDialogWatch watch([](wxDialog* d) { VxBoxKey(WXK_ESCAPE); });
//   int r = MessageDlg(...);
//   EXPECT_TRUE(watch.Closed());
//
// Include after VxGuiTestMain.h.
#pragma once
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "VxGuiTestMain.h"
#include "VxServices.h"
#include "VxX11.h"

class VxModalDialogWatch : public wxTimer {
 public:
  using TWork = std::function<void(wxDialog* ADialog)>;
  explicit VxModalDialogWatch(TWork AWork) : FWork(std::move(AWork)) { Start(40); }
  ~VxModalDialogWatch() override { Stop(); }

  // A modal dialog was found and worked.
  bool Seen() const { return FSeen; }
  // ... and the work closed it.
  bool Closed() const { return FClosed; }
  // Its title.
  const std::string& Title() const { return FTitle; }

  void Notify() override {
    if (FSeen) return;
    wxDialog* found = nullptr;
    for (wxDialog* d : VxOpenModalDialogs())
      if (d->IsModal() && d->IsShownOnScreen()) found = d;
    if (!found) return;
    FSeen = true;
    Stop();
    // Keys go where the focus is: the dialog must have it first (a window
    // manager gives it; without one it is given by hand, as VxDialogDriver
    // does).
    if (!VxWindowManagerRunning() && !VxWaitFor([found] { return found->IsActive(); }, 1500))
      std::system(("xdotool windowfocus --sync " + std::to_string(VxXWindowOf(found->GetHandle())) +
                   " >/dev/null 2>&1")
                      .c_str());
    if (!VxWaitFor([found] { return found->IsActive(); }, 30000))
      ADD_FAILURE() << "the dialog '" << found->GetTitle().utf8_string() << "' did not get the keyboard focus";
    if (!VxWaitWindowSettled(found))
      ADD_FAILURE() << "the dialog '" << found->GetTitle().utf8_string() << "' did not settle on the screen";
    FTitle = found->GetTitle().utf8_string();
    if (FWork) FWork(found);
    // The dialog stays valid until this handler returns: its modal loop ends
    // only then.
    FClosed = VxWaitFor([found] { return !found->IsModal(); }, 30000);
    if (!FClosed) {
      ADD_FAILURE() << "the dialog '" << FTitle << "' stayed open";
      VxEndModalDialog(found);
    }
  }

 private:
  TWork FWork;
  bool FSeen = false;
  bool FClosed = false;
  std::string FTitle;
};

// A real key press (with modifiers) where the keyboard focus is; returns
// once the program has read it.
inline void VxBoxKey(int AKey, int AModifiers = wxMOD_NONE) { VxPressKey(AKey, AModifiers); }

// A real click on the close button of the frame the window manager put
// around ADialog (openbox: the button at the right end of the title bar).
// False (with a failure) when the frame is not on the screen.
inline bool VxClickBoxCloseButton(wxDialog* ADialog) {
  const unsigned long window = VxXWindowOf(ADialog->GetHandle());
  int fx = 0, fy = 0, fw = 0, fh = 0, cx = 0, cy = 0, cw = 0, ch = 0;
  if (!window || !VxXWindowRect(VxXFrameOf(window), fx, fy, fw, fh) || !VxXWindowRect(window, cx, cy, cw, ch) ||
      cy - fy < 10) {
    ADD_FAILURE() << "the dialog has no title bar on the screen";
    return false;
  }
  // The title bar is the band above the client area; the close button is
  // square, its height the bar's less the frame's borders, at the bar's end.
  const int bar = cy - fy;
  // The window manager takes the click, not the program: the pointer must be
  // on the button before it, then the caller waits for the dialog to end.
  if (!VxMovePointer(wxPoint(fx + fw - 1 - bar / 2, fy + bar / 2))) return false;
  wxUIActionSimulator sim;
  sim.MouseClick();
  VxRunPendingEvents();
  return true;
}

// The texts of the labels inside AWindow, in tree order, joined by LF.
inline std::string VxLabelTexts(wxWindow* AWindow) {
  std::string all;
  for (wxWindow* c : AWindow->GetChildren()) {
    if (auto* l = dynamic_cast<wxStaticText*>(c)) {
      if (!all.empty()) all += "\n";
      all += l->GetLabelText().utf8_string();
    }
    const std::string inner = VxLabelTexts(c);
    if (!inner.empty()) all += (all.empty() ? "" : "\n") + inner;
  }
  return all;
}

// The buttons of ADialog shown on the screen, each with the caption the
// toolkit draws on it (the text of the labels inside the button).
inline std::vector<std::pair<std::string, wxButton*>> VxShownButtons(wxWindow* ADialog) {
  using P = void*;
  static const auto labelType = ToolkitFunction<unsigned long (*)()>("gtk_label_get_type");
  static const auto isA = ToolkitFunction<int (*)(P, unsigned long)>("g_type_check_instance_is_a");
  static const auto labelText = ToolkitFunction<const char* (*)(P)>("gtk_label_get_text");
  static const auto mapped = ToolkitFunction<int (*)(P)>("gtk_widget_get_mapped");
  std::vector<std::pair<std::string, wxButton*>> out;
  if (!labelType || !isA || !labelText || !mapped) {
    ADD_FAILURE() << "the toolkit's label functions were not found";
    return out;
  }
  std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
    for (wxWindow* c : w->GetChildren()) {
      if (auto* b = dynamic_cast<wxButton*>(c); b && b->IsShownOnScreen()) {
        std::string caption;
        for (P widget : VxWidgetTree(b->GetHandle()))
          if (isA(widget, labelType()) && mapped(widget)) caption += labelText(widget);
        out.emplace_back(caption, b);
      }
      walk(c);
    }
  };
  walk(ADialog);
  return out;
}
