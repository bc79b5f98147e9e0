// What a screenshot of a window must show, checked from the windows
// themselves: every shown control lies inside its parent's client area, and
// every caption (of a button, check box, radio button or label) fits its
// control, line by line, in the control's own font, and no one-line text
// field or drop-down box stands lower than its text needs in its font (the
// toolkit's own height for it: its line with the frame around it).
//
//   EXPECT_EQ(VxLayoutProblems(frame), std::vector<std::string>{});
//
// The answer lists one line per problem, naming the control by class, name
// and caption, so that a failure says what a person would see cut.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/control.h>
#include <wx/radiobut.h>
#include <wx/renderer.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/window.h>

namespace vx_layout_detail {

inline std::string Describe(wxWindow* AWindow) {
  std::string s = AWindow->GetClassInfo() ? wxString(AWindow->GetClassInfo()->GetClassName()).utf8_string() : "window";
  const std::string name = AWindow->GetName().utf8_string();
  if (!name.empty()) s += " '" + name + "'";
  if (auto* c = dynamic_cast<wxControl*>(AWindow)) {
    const std::string label = c->GetLabelText().utf8_string();
    if (!label.empty()) s += " \"" + label.substr(0, 40) + (label.size() > 40 ? "..." : "") + "\"";
  }
  return s;
}

// The room a control of this kind leaves for its caption beside its own
// parts: a check box or radio button needs its mark, the space after it and
// its padding (what its best size adds to the caption's widest line), a
// button its frame.
inline int CaptionRoom(wxControl* AControl, int AWidestLine) {
  const int w = AControl->GetSize().x;
  if (dynamic_cast<wxCheckBox*>(AControl) || dynamic_cast<wxRadioButton*>(AControl))
    return w - std::max(AControl->GetBestSize().x - AWidestLine,
                        wxRendererNative::Get().GetCheckBoxSize(AControl).x);
  if (dynamic_cast<wxButton*>(AControl)) return w - 4;
  return w;
}

inline bool HasCaption(wxWindow* AWindow) {
  return dynamic_cast<wxButton*>(AWindow) || dynamic_cast<wxCheckBox*>(AWindow) ||
         dynamic_cast<wxRadioButton*>(AWindow) || dynamic_cast<wxStaticText*>(AWindow);
}

// A control that shows one line of text in a frame: a text field of one
// line, a drop-down box or a choice list.
inline bool IsOneLineTextControl(wxWindow* AWindow) {
  if (auto* t = dynamic_cast<wxTextCtrl*>(AWindow)) return !t->IsMultiLine();
  return dynamic_cast<wxComboBox*>(AWindow) || dynamic_cast<wxChoice*>(AWindow);
}

inline void Check(wxWindow* AWindow, std::vector<std::string>& AProblems) {
  for (wxWindow* child : AWindow->GetChildren()) {
    if (!child->IsShown() || child->IsTopLevel()) continue;
    // Inside the parent's client area (a scrolled parent shows a part of a
    // larger area on purpose; a book places its pages below or beside its
    // tabs itself, and GTK reports a page's place in the book's parent's
    // coordinates, not in the book's).
    if (!dynamic_cast<wxScrollHelperBase*>(AWindow) && !dynamic_cast<wxBookCtrlBase*>(AWindow)) {
      const wxRect r = child->GetRect();
      const wxSize room = AWindow->GetClientSize();
      if (r.width > 0 && r.height > 0 &&
          (r.x < 0 || r.y < 0 || r.GetRight() >= room.x || r.GetBottom() >= room.y))
        AProblems.push_back(Describe(child) + " at (" + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                            std::to_string(r.width) + "x" + std::to_string(r.height) + ") lies outside " +
                            Describe(AWindow) + " (" + std::to_string(room.x) + "x" + std::to_string(room.y) + ")");
    }
    if (HasCaption(child)) {
      auto* c = static_cast<wxControl*>(child);
      const wxString text = c->GetLabelText();
      int widest = 0, lines = 0, lineHeight = 0;
      wxStringTokenizer t(text, "\n", wxTOKEN_RET_EMPTY_ALL);
      while (t.HasMoreTokens()) {
        int w = 0, h = 0;
        c->GetTextExtent(t.GetNextToken(), &w, &h);
        widest = std::max(widest, w);
        lineHeight = std::max(lineHeight, h);
        ++lines;
      }
      const int room = CaptionRoom(c, widest);
      if (!text.empty() && widest > room)
        AProblems.push_back(Describe(child) + ": caption " + std::to_string(widest) + " px wide, room " +
                            std::to_string(room) + " px");
      if (!text.empty() && lines * lineHeight > c->GetClientSize().y + 2)
        AProblems.push_back(Describe(child) + ": " + std::to_string(lines) + " caption lines need " +
                            std::to_string(lines * lineHeight) + " px, height " +
                            std::to_string(c->GetClientSize().y) + " px");
    }
    if (IsOneLineTextControl(child)) {
      const int need = child->GetBestSize().y, height = child->GetSize().y;
      if (height < need)
        AProblems.push_back(Describe(child) + ": " + std::to_string(height) + " px high, its text needs " +
                            std::to_string(need) + " px");
    }
    Check(child, AProblems);
  }
}

}  // namespace vx_layout_detail

// The problems of the shown windows below ARoot (empty when none).
inline std::vector<std::string> VxLayoutProblems(wxWindow* ARoot) {
  std::vector<std::string> problems;
  if (ARoot) vx_layout_detail::Check(ARoot, problems);
  return problems;
}
