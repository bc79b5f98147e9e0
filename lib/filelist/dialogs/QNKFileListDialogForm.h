// The frame the file list's tabbed dialogs (filter options, columns) share:
// a resizable form in the list's reading direction with a page control over
// a row of buttons, OK and Cancel that end it, and the way it is shown.
#pragma once
#include <functional>
#include <string>

#include "QNKDirSelectDialog.h"
#include "QNKTypes.h"

class TPageControl;
class TTabSheet;
class TRawPanel;
class TButton;

// Creates AForm (title, client size AWidth x AHeight in screen pixels, least
// client size) and APages filling it above the returned button row. With
// AKeepOnScreen the size is cut to what the screen holds.
TRawPanel* BuildFileListTabbedForm(TDirSelectFormRef& AForm, TPageControl*& APages, TBiDiMode ABidiMode,
                                   const std::string& ATitle, int AWidth, int AHeight, int AMinWidth,
                                   int AMinHeight, bool AKeepOnScreen);
// A new page of APages with its caption, as large as the page control's client area.
TTabSheet* AddFileListDialogPage(TDirSelectForm* AForm, TPageControl* APages, const std::string& ACaption);
// OK and Cancel from the left of the row, then the button AMakeExtra makes
// (when given) on its other side, in this order of the focus; OK ends the
// form with mrOk, Cancel with mrCancel.
void AddFileListDialogButtons(TDirSelectForm* AForm, TRawPanel* AButtons, const std::string& AOk,
                              const std::string& ACancel, TButton*& AOkButton, TButton*& ACancelButton,
                              const std::function<TButton*()>& AMakeExtra = nullptr);
// Centres the form, gives OK the focus, runs ABeforeShow (the test hook) and
// shows the form modally: mrOk from OK, mrCancel from any other end.
int ShowFileListTabbedForm(TDirSelectForm* AForm, TButton* AOkButton, const std::function<void()>& ABeforeShow);
