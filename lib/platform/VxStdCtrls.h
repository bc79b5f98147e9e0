// The standard windows of the component set as components: forms, labels,
// buttons, edits, combo boxes, check boxes, radio buttons and page controls.
// Their events are std::function members. Setting a text fires the change
// event; setting an index or a page does not; setting the checked state of a
// check box or radio button fires OnChange and then OnClick, as a click does.
#pragma once
#include <functional>
#include <map>
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "QNKTypes.h"
#include "VxDropDownList.h"
#include "VxServices.h"
#include "VxWinControl.h"

using TCloseQueryEvent = std::function<void(TComponent* Sender, bool& CanClose)>;

// A top-level window streamed from its stored form description (see
// VxForms.h). Handlers named in the description are declared by the form
// class in its constructor with DeclareHandler.
class TForm : public TWinControl<wxFrame> {
 public:
  // AFormClass names the stored description, e.g. "Tprog".
  TForm(TComponent* AOwner, const std::string& AFormClass);
  ~TForm() override;
  const std::string& FormClass() const { return FFormClass; }

  void DeclareHandler(const std::string& AName, TNotifyEvent AHandler);
  const TNotifyEvent* FindHandler(const std::string& AName) const;

  int ClientWidth() const { return GetClientSize().x; }
  int ClientHeight() const { return GetClientSize().y; }
  void SetCaption(const std::string& ACaption) { SetTitle(StrToWx(ACaption)); }
  std::string Caption() const { return WxToStr(GetTitle()); }

  TNotifyEvent OnCreate, OnDestroy, OnShow, OnResize;
  TCloseQueryEvent OnCloseQuery;
  // Files dropped on the form while AllowDropFiles is on.
  TDropFilesEvent OnDropFiles;
  void SetAllowDropFiles(bool AAllow);
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;
  bool SetProperty(const std::string& AName, const std::string& AValue) override;
  // Fires OnDestroy (once) while the whole form still exists, then lets the
  // toolkit delete the window when it is idle.
  bool Destroy() override;
  // Applies the design client size again (a menu bar added later takes
  // room from the client area) and keeps the least client size below it.
  void RestoreDesignClientSize();
  // The least size of the client area (SetMinClientSize) is the area below
  // the menu bar: the window manager is asked for that plus the menu bar and
  // the frame's decorations, renewed whenever either changes (TFrameSizing).

 protected:
  void BeforeDestruction() override { FireDestroyOnce(); }

 private:
  void FireDestroyOnce();
  wxSize FDesignClientSize{-1, -1};
  std::string FFormClass;
  std::map<std::string, TNotifyEvent> FHandlers;
  bool FDestroyFired = false;
};

// A label sizes itself to its caption. One that is aligned takes the width
// (or height) its alignment gives and is laid out again when its caption
// changes. With WordWrap on, its caption is broken at blanks into lines that
// fit its width, and its height follows the lines, whenever the caption or
// the width changes; Caption() stays the unbroken text.
class TLabel : public TWinControl<wxStaticText> {
 public:
  TLabel(TComponent* AOwner, wxWindow* AParent);
  std::string Caption() const { return FWordWrap ? FCaption : WxToStr(GetLabel()); }
  void SetCaption(const std::string& A);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValue);
  TNotifyEvent OnClick;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;
  bool SetProperty(const std::string& AName, const std::string& AValue) override;

 private:
  void FitCaption();
  std::string FCaption;
  bool FWordWrap = false;
  bool FFitting = false;
  int FFittedWidth = -1;
};

// A button; with AutoSize on it is as wide as its caption needs, and never
// narrower than its least width (Constraints.MinWidth), whenever its caption
// changes.
class TButton : public TWinControl<wxButton> {
 public:
  TButton(TComponent* AOwner, wxWindow* AParent);
  std::string Caption() const { return WxToStr(GetLabel()); }
  void SetCaption(const std::string& A);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValue);
  void Click();  // as a click by the user
  TNotifyEvent OnClick;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;
  bool SetProperty(const std::string& AName, const std::string& AValue) override;

 private:
  void FitCaption();
  bool FAutoSize = false;
};

class TEdit : public TWinControl<wxTextCtrl> {
 public:
  TEdit(TComponent* AOwner, wxWindow* AParent);
  std::string Text() const { return WxToStr(GetValue()); }
  void SetText(const std::string& A);  // fires OnChange when the text differs
  TNotifyEvent OnChange;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;
};

// Its rows inserted many at a time (SetItems, the toolkit's Append or Set of
// a list of rows) or cleared are taken into the drop-down list once.
class TComboBox : public TWinControl<TComboRowsHeldOnFill<wxComboBox>> {
 public:
  TComboBox(TComponent* AOwner, wxWindow* AParent);
  std::string Text() const { return WxToStr(GetValue()); }
  void SetText(const std::string& A);  // fires OnChange when the text differs
  int ItemIndex() const { return GetSelection(); }
  void SetItemIndex(int AIndex);  // fires nothing
  void SetItems(const TStrArray& AItems);
  TStrArray Items() const;
  TNotifyEvent OnChange;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;
  bool SetProperty(const std::string& AName, const std::string& AValue) override;

 private:
  int FQuiet = 0;
};

class TCheckBox : public TWinControl<wxCheckBox> {
 public:
  TCheckBox(TComponent* AOwner, wxWindow* AParent);
  bool Checked() const { return GetValue(); }
  void SetChecked(bool A);
  std::string Caption() const { return WxToStr(GetLabel()); }
  void SetCaption(const std::string& A) { SetLabel(StrToWx(A)); }
  // The label stays shown with an empty caption too (see the source).
  void SetLabel(const wxString& ALabel) override;
  TNotifyEvent OnClick, OnChange;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;
  bool SetProperty(const std::string& AName, const std::string& AValue) override;

 private:
  void KeepLabelShown();
};

class TRadioButton : public TWinControl<wxRadioButton> {
 public:
  // AStyle: wxRB_GROUP starts a group of its own, wxRB_SINGLE stands alone;
  // without either the button joins the group of the radio button made
  // before it on the same parent.
  TRadioButton(TComponent* AOwner, wxWindow* AParent, long AStyle = 0);
  ~TRadioButton() override;
  bool Checked() const { return GetValue(); }
  // Checks or unchecks the button and reports a change. Unchecked, no
  // button of its group is checked (the toolkit unchecks a radio button
  // only by checking another one of its group: a hidden button of the
  // group takes the check).
  void SetChecked(bool A);
  std::string Caption() const { return WxToStr(GetLabel()); }
  void SetCaption(const std::string& A) { SetLabel(StrToWx(A)); }
  TNotifyEvent OnClick, OnChange;
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;
  bool SetProperty(const std::string& AName, const std::string& AValue) override;

 private:
  void Uncheck();
  wxRadioButton* FNone = nullptr;  // the hidden button of the group that takes the check away
};

class TTabSheet;
class TPageControl : public TWinControl<wxNotebook> {
 public:
  TPageControl(TComponent* AOwner, wxWindow* AParent);
  ~TPageControl() override;
  int ActivePageIndex() const { return GetSelection(); }
  void SetActivePageIndex(int AIndex);  // fires nothing
  TNotifyEvent OnChange;  // the user chose another page
  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;

 private:
  int FQuiet = 0;
};

// A page of a page control: created with the page control as parent, it adds
// itself as the last page.
class TTabSheet : public TWinControl<TFocusContainer<wxPanel>> {
 public:
  TTabSheet(TComponent* AOwner, wxWindow* AParent);
  std::string Caption() const;
  void SetCaption(const std::string& A);
  bool SetProperty(const std::string& AName, const std::string& AValue) override;
};
