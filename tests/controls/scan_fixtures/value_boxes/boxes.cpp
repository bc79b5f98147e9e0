// Controls that show a value, however their base is named (classes named
// Member...), beside windows that show none (Clean...).
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

using TEditBase = wxTextCtrl;

class TEdit : public TEditBase {};

class MemberEditSubclass : public TEdit {};

class MemberSlider : public wxSlider {};

class MemberSpin : public wxSpinCtrl {};

template <typename T>
class TWithCaption : public T {};
class MemberChoiceThroughTemplate : public TWithCaption<wxChoice> {};

class CleanButton : public wxButton {};

class CleanPanel : public wxPanel {};
