// Window classes that show rows, however their base is named (classes named
// Member...), beside windows that show none (Clean...).
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/vlbox.h>

using TListBase = wxListBox;
namespace ui {
using TList = wxListCtrl;
}

class MemberListBox : public wxListBox {};

class MemberThroughAlias : public TListBase {};

class MemberThroughNamespaceAlias : public ui::TList {};

template <typename TBase>
class TDecorated : public TBase {};
class MemberThroughTemplate : public TDecorated<wxVListBox> {};

class MemberDerivedAgain : public MemberThroughAlias {};

// A panel around a list that hands its rows on.
class MemberFrameAroundAList : public wxPanel {
  MemberListBox* FList = nullptr;
};

class CleanButton : public wxButton {};

class CleanPanel : public wxPanel {
  wxButton* FOk = nullptr;
};
