// TAdvancedMemo: the multi-line text box. Adds to the toolkit's memo a zoom
// by Ctrl + mouse wheel, a report of the caret's line and column, a report
// of the first visible line, and a hook on cut and copy that can veto the
// operation or supply the text that goes to the clipboard.
//
// A large text (more than LargeTextBytes bytes or LargeTextLines lines, or a
// line longer than LargeLineBytes bytes) is shown in a TLineView put in the
// memo's place, which lays out only the rows on screen: the toolkit's text
// view lays out every line and needs minutes and hundreds of megabytes for a
// million lines, and in a time that grows with the square of a line's
// length, minutes for one line of some hundred thousand characters (10,000
// bytes take a tenth of a second, 30,000 about a second). The line view is
// edited as the memo is (typing, input methods, Backspace, Delete, cut,
// copy, paste, Ctrl+Z, selection, the popup menu, zoom); the memo's events
// (OnChange, the caret and first-line reports, OnKeyUp) come from whichever
// of the two shows the text. Setting a small text brings the toolkit's memo
// back.
//
// Ctrl+Z takes back the user's last step and Ctrl+Shift+Z or Ctrl+Y does it
// again, in the same steps at every size: the line view keeps its own
// history, and the memo keeps one for the toolkit's memo (which has none)
// grouped as the view groups its own: a run of typed characters, or of
// Backspaces or of Deletes, is one step; Return, a paste, a cut, a typed
// character that replaces a selection each make one; a move of the caret or
// the focus leaving ends a run. A text the program writes leaves nothing to
// take back.
//
// A memo of table rows (SetTableRows) shows its text in the line view at
// every size: the toolkit's view gives each line the reading direction of
// its first letter (no tag or setting of it changes that, only marks put
// into the text), so a row of a table that begins with a Hebrew word showed
// its columns the other way round.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <wx/textctrl.h>

#include "QNKTypes.h"
#include "VxInput.h"
#include "VxLineView.h"
#include "VxWinControl.h"

class TAdvancedMemo;
using TAdvancedMemoCaretChangeNotification = std::function<void(TComponent* Sender, int ALine, int APos)>;
using TAdvancedMemoFirstVisibleLineChangeNotification = std::function<void(TComponent* Sender, int AFirstVisibleLine)>;
using TAdvancedMemoCopyToClipboardProc =
    std::function<void(TComponent* Sender, std::string& AClipboardText, bool& ACanCopy)>;
using TAdvancedMemoZoomNotification = std::function<void(TComponent* Sender, int ANewFontSize)>;
using TAdvancedMemoKeyNotification = std::function<void(TComponent* Sender, int AKey, TShiftState AShift)>;

class TAdvancedMemo : public TWinControl<wxTextCtrl> {
 public:
  // AWordWrap false: long lines scroll horizontally instead of wrapping.
  TAdvancedMemo(TComponent* AOwner, wxWindow* AParent, bool AWordWrap = true);
  ~TAdvancedMemo() override;

  TAdvancedMemoCaretChangeNotification OnCaretChange;
  TAdvancedMemoFirstVisibleLineChangeNotification OnFirstVisibleLineChange;
  TAdvancedMemoCopyToClipboardProc OnCopyToClipboard;
  TAdvancedMemoZoomNotification OnZoom;
  TNotifyEvent OnChange;  // the text changed (also when set by the program)
  // A key was released in the memo (after the caret and first-line reports).
  TAdvancedMemoKeyNotification OnKeyUp;
  bool DoFirstVisibleLineChangeNotificationOnMouseDown = true;
  bool DoFirstVisibleLineChangeNotificationOnKeyUp = true;
  bool AllowFontSizeChangeWithMouseWheel = true;

  // Texts beyond any of these limits go to the line view.
  size_t LargeTextBytes = 1u << 20;
  size_t LargeTextLines = 20000;
  // A line beyond this many bytes goes to the line view. An edit a user types
  // or pastes into keeps paragraphs of some thousand words editable; a box
  // the program fills with results may take a lower bound.
  size_t LargeLineBytes = 30000;

  std::string Text() const;
  // Fires OnChange when it differs. The toolkit's text view cannot hold the
  // character 0: each is shown as U+FFFD, the rest of the text unchanged.
  // Returns the number of characters 0 replaced.
  size_t SetText(const std::string& AText);
  // AText with every character 0 replaced by U+FFFD; ACount receives how many.
  static std::string ReplaceZeroCharacters(const std::string& AText, size_t& ACount);
  // The lines of the text (split at LF, CR LF or CR); SetLines joins with LF.
  TStrArray Lines() const;
  void SetLines(const TStrArray& ALines);
  // The caret in characters from the start of the text.
  int SelStart() const;
  void SetSelStart(int APos);
  // Shows the start / the end of the text (the caret goes there).
  void ScrollToStart();
  void ScrollToEnd();
  // True while the text is shown in the line view.
  bool IsLargeText() const { return FLarge; }
  // The line view (created on first use; hidden while the text is small).
  TLineView* LargeTextView();
  // Rows of a padded table (cells apart by two or more blanks): each row
  // reads in the memo's direction, its cells each in their own; the text is
  // shown in the line view at every size.
  void SetTableRows(bool AValue);
  bool TableRows() const { return FTableRows; }
  // Every line starts at the memo's reading side, also while it reads left
  // to right (SetLinesAtReadingSide of VxBiDi.h, for both views).
  void SetLinesAtReadingSide();
  bool WordWrap() const { return !HasFlag(wxTE_DONTWRAP); }
  void SetWordWrap(bool AWrap);

  // The font size in points; 0 while the memo uses the toolkit's default
  // size (setting 0 brings that size back).
  int FontSize() const { return FFontSize; }
  void SetFontSize(int APoints);

  // The wheel step: true when the memo handled it (Ctrl held and zooming
  // allowed: it never scrolls then), false when it scrolls as usual.
  bool DoMouseWheel(TShiftState AShift, int AWheelDelta);
  // The index (from 0) of the topmost visible line.
  int GetFirstVisibleLine() const;
  // Brings line ALine (from 0) to the top of the view once the text is laid
  // out (as far as the text reaches); the caret stays where it is.
  void SetFirstVisibleLine(int ALine);
  // Line and column of a caret at ASelStart characters into AText: CR, LF and
  // CR LF each end a line as long as one kind is used throughout.
  static void CaretLineAndPos(const wxString& AText, long ASelStart, int& ALine, int& APos);

  // The user's steps, taken back and done again (the keys above).
  void Undo() override;
  void Redo() override;
  bool CanUndo() const override;
  bool CanRedo() const override;

  bool SetFont(const wxFont& AFont) override;
  bool SetBackgroundColour(const wxColour& AColour) override;
  bool SetForegroundColour(const wxColour& AColour) override;
  void SetEditable(bool AEditable) override;
  bool Show(bool AShow = true) override;
  bool Enable(bool AEnable = true) override;
  void SetFocus() override;
  bool IsVisibleMemo() const { return FWantShown; }

  TNotifyEvent* FindNotifyEvent(const std::string& AName) override;
  bool SetProperty(const std::string& AName, const std::string& AValue) override;

 private:
  // Reports the caret and tests the first visible line after a key release
  // and a mouse press in AWindow (the memo, or the line view in its place).
  void BindCaretAndLineReports(wxWindow* AWindow);
  void DoCaretChangeNotification();
  void DoFirstVisibleLineChangeNotification();
  void ClipboardEvent(wxClipboardTextEvent& AEvent, bool ACut);
  bool IsLarge(const std::string& AText) const;
  void ShowLargeView(bool ALarge);
  void CaretOfLargeView(int& ALine, int& APos) const;
  // The history of the toolkit's memo: every change of its text, heard from
  // the toolkit's text buffer (the signal handlers take the memo as their
  // data; they are connected for the memo's life).
  void ConnectTextBuffer();
  void DisconnectTextBuffer();
  static void BufferActionBegins(void* ABuffer, void* AMemo);
  static void BufferActionEnds(void* ABuffer, void* AMemo);
  static void BufferInserts(void* ABuffer, void* AIter, const char* AText, int ALength, void* AMemo);
  static void BufferDeletes(void* ABuffer, void* AStart, void* AEnd, void* AMemo);
  static void BufferMarkSet(void* ABuffer, void* AIter, void* AMark, void* AMemo);
  // An edit heard from the buffer: a part of the user's step under way, or
  // a write by the program, which leaves nothing to take back.
  void BufferEdit(TLineEdit AEdit);
  // Replaces the characters [AFrom, ATo) by AText, then puts the anchor and
  // the caret (character offsets) and shows the caret; none of it is heard as
  // a change of the user.
  void ReplaceChars(size_t AFrom, size_t ATo, const std::string& AText);
  void SelectChars(size_t AAnchor, size_t ACaret);
  // The toolkit's text buffer of the memo (nullptr without the toolkit's
  // functions); the memo's text view keeps one buffer for its whole life.
  void* TextBuffer();
  std::vector<unsigned long> FBufferHandlers;
  TLineUndo FUndo;
  int FUserAction = 0;   // depth of the toolkit's user actions under way
  int FApplying = 0;     // the memo writes a step taken back or done again
  std::vector<TLineEdit> FActionEdits;  // the edits of the user action under way
  size_t FActionAnchor = 0, FActionCaret = 0;
  // What the key just pressed does to the text: types a character, removes
  // one, or anything else (the runs of a step are made of the first two).
  TLineUndo::TKind FKeyKind = TLineUndo::ukOther;
  int FLastFirstVisibleLine = -1;
  int FFontSize = 0;
  int FDefaultPointSize = 0;  // the toolkit's size, taken at creation
  TLineView* FLargeView = nullptr;
  bool FLarge = false;
  bool FWantShown = true;
  bool FTableRows = false;
  bool FLinesAtReadingSide = false;
};
