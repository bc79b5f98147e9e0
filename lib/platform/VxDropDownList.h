// TDropDownList: the toolkit's combo box without a text field, for every box
// whose lines can only be chosen, never typed. It looks like a button showing
// the selected line; a click anywhere on it opens the list; with the list
// closed the arrow keys choose the line above or below, a typed letter
// jumps to the next line that begins with it, and Return presses the
// window's default button. A choice by the user, by mouse
// or by key, comes as the toolkit's wxEVT_COMBOBOX; setting the selection in
// code sends nothing.
//
// It is a wxComboBox (with wxCB_READONLY always set), so code written for
// the toolkit's combo box works with it unchanged. The plain combo box keeps
// a text field with a caret even when it is made read-only, which looks
// editable; this one has none.
#pragma once
#include <wx/bmpcbox.h>

class TDropDownList : public wxBitmapComboBox {
 public:
  // The toolkit combo box's own constructor arguments; the style always
  // gains wxCB_READONLY.
  TDropDownList(wxWindow* AParent, wxWindowID AId = wxID_ANY, const wxString& AValue = wxString(),
                const wxPoint& APos = wxDefaultPosition, const wxSize& ASize = wxDefaultSize, int ACount = 0,
                const wxString AChoices[] = nullptr, long AStyle = 0);
  TDropDownList(wxWindow* AParent, wxWindowID AId, const wxString& AValue, const wxPoint& APos, const wxSize& ASize,
                const wxArrayString& ALines, long AStyle = 0);
  ~TDropDownList() override;

 protected:
  // Its key presses go to the input method of the window, not of a text
  // field it does not have.
  int GTKIMFilterKeypress(GdkEventKey* AEvent) const override { return wxWindow::GTKIMFilterKeypress(AEvent); }

 private:
  void Init();
  // A typed letter: the next line that begins with it.
  void OnLetter(wxKeyEvent& AEvent);
  // Return or Enter: the window's default button.
  void OnEnter(wxKeyEvent& AEvent);
  static void WatchChild(void* AChild, void* ASelf);
  static int FocusIn(void*, void*, void* ASelf);
  static int FocusOut(void*, void*, void* ASelf);

  void* FButton = nullptr;  // the inner button that holds the focus
  unsigned long FFocusIn = 0, FFocusOut = 0;
};
