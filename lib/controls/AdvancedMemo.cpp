#include "AdvancedMemo.h"

#include <algorithm>
#include <type_traits>

#include <wx/toplevel.h>

#include "VxApplication.h"
#include "VxForms.h"
#include "VxLayout.h"
#include "VxMenus.h"
#include "VxServices.h"

namespace {

// The toolkit's text buffer, as the memo's history needs it. Types are
// opaque pointers; a text iterator is kept in a buffer larger than the
// toolkit's (80 bytes on this toolkit).
using P = void*;
struct TBufferFns {
  P (*GetBuffer)(P) = nullptr;                                 // gtk_text_view_get_buffer
  unsigned long (*Connect)(P, const char*, P, P, P, int) = nullptr;  // g_signal_connect_data
  void (*Disconnect)(P, unsigned long) = nullptr;              // g_signal_handler_disconnect
  int (*IterOffset)(const void*) = nullptr;                    // gtk_text_iter_get_offset
  void (*IterAtOffset)(P, P, int) = nullptr;                   // gtk_text_buffer_get_iter_at_offset
  char* (*GetText)(P, const void*, const void*, int) = nullptr;  // gtk_text_buffer_get_text
  void (*Free)(P) = nullptr;                                   // g_free
  void (*Delete)(P, P, P) = nullptr;                           // gtk_text_buffer_delete
  void (*Insert)(P, P, const char*, int) = nullptr;            // gtk_text_buffer_insert
  void (*SelectRange)(P, const void*, const void*) = nullptr;  // gtk_text_buffer_select_range
  P (*GetInsert)(P) = nullptr;                                 // gtk_text_buffer_get_insert
  P (*GetSelectionBound)(P) = nullptr;                         // gtk_text_buffer_get_selection_bound
  void (*BeginUserAction)(P) = nullptr;                        // gtk_text_buffer_begin_user_action
  void (*EndUserAction)(P) = nullptr;                          // gtk_text_buffer_end_user_action
  bool Ok = false;
};

const TBufferFns& BufferFns() {
  static const TBufferFns f = [] {
    TBufferFns t;
    auto get = [](auto& AFn, const char* AName) { AFn = ToolkitFunction<std::remove_reference_t<decltype(AFn)>>(AName); };
    get(t.GetBuffer, "gtk_text_view_get_buffer");
    get(t.Connect, "g_signal_connect_data");
    get(t.Disconnect, "g_signal_handler_disconnect");
    get(t.IterOffset, "gtk_text_iter_get_offset");
    get(t.IterAtOffset, "gtk_text_buffer_get_iter_at_offset");
    get(t.GetText, "gtk_text_buffer_get_text");
    get(t.Free, "g_free");
    get(t.Delete, "gtk_text_buffer_delete");
    get(t.Insert, "gtk_text_buffer_insert");
    get(t.SelectRange, "gtk_text_buffer_select_range");
    get(t.GetInsert, "gtk_text_buffer_get_insert");
    get(t.GetSelectionBound, "gtk_text_buffer_get_selection_bound");
    get(t.BeginUserAction, "gtk_text_buffer_begin_user_action");
    get(t.EndUserAction, "gtk_text_buffer_end_user_action");
    t.Ok = t.GetBuffer && t.Connect && t.Disconnect && t.IterOffset && t.IterAtOffset && t.GetText && t.Free &&
           t.Delete && t.Insert && t.SelectRange && t.GetInsert && t.GetSelectionBound && t.BeginUserAction &&
           t.EndUserAction;
    return t;
  }();
  return f;
}

struct alignas(16) TIterSpace {
  unsigned char Bytes[256] = {};
};

int CharOffset(size_t AOffset) { return static_cast<int>(std::min<size_t>(AOffset, INT32_MAX)); }

}  // namespace

TAdvancedMemo::TAdvancedMemo(TComponent* AOwner, wxWindow* AParent, bool AWordWrap)
    : TWinControl<wxTextCtrl>(AOwner, AParent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | (AWordWrap ? 0 : (wxTE_DONTWRAP | wxHSCROLL))) {
  FDefaultPointSize = FontPointSize(GetFont());
  // A step taken back or done again is one change, announced once it is done.
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    if (FApplying == 0) FireEvent(OnChange, this);
  });
  FUndo.CountCharacters = true;  // the toolkit's places are characters
  ConnectTextBuffer();
  Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
    const int key = e.GetKeyCode();
    const bool ctrl = e.ControlDown(), alt = e.AltDown(), shift = e.ShiftDown();
    if (ctrl && !alt && (key == 'Z' || key == 'z' || (!shift && (key == 'Y' || key == 'y')))) {
      GuardedCall([&] {
        if (shift || key == 'Y' || key == 'y')
          Redo();
        else
          Undo();
      });
      return;
    }
    long from = 0, to = 0;
    GetSelection(&from, &to);
    const bool removal = key == WXK_BACK || key == WXK_DELETE || key == WXK_NUMPAD_DELETE;
    FKeyKind = removal && !ctrl && !alt && from == to ? TLineUndo::ukRemoval : TLineUndo::ukOther;
    e.Skip();
  });
  // A typed character (not a control character, not a key with Ctrl or Alt
  // alone) where nothing is selected continues a run of typing.
  Bind(wxEVT_CHAR, [this](wxKeyEvent& e) {
    const wxChar c = e.GetUnicodeKey();
    long from = 0, to = 0;
    GetSelection(&from, &to);
    if (c != WXK_NONE && c >= 32 && c != 127 && e.ControlDown() == e.AltDown() && from == to)
      FKeyKind = TLineUndo::ukTyping;
    e.Skip();
  });
  Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
    FUndo.Break();
    e.Skip();
  });
  auto pressed = [this](wxMouseEvent& e) {
    FKeyKind = TLineUndo::ukOther;
    e.Skip();
  };
  Bind(wxEVT_LEFT_DOWN, pressed);
  Bind(wxEVT_MIDDLE_DOWN, pressed);
  Bind(wxEVT_RIGHT_DOWN, pressed);
  Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) {
    const int delta = e.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL ? e.GetWheelRotation() : 0;
    if (e.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || !DoMouseWheel(ShiftStateOf(e), delta)) e.Skip();
  });
  BindCaretAndLineReports(this);
  Bind(wxEVT_TEXT_COPY, [this](wxClipboardTextEvent& e) { ClipboardEvent(e, false); });
  Bind(wxEVT_TEXT_CUT, [this](wxClipboardTextEvent& e) { ClipboardEvent(e, true); });
  // A paste that makes the text large goes to the line view as a whole,
  // instead of making the toolkit lay out every line of it.
  Bind(wxEVT_TEXT_PASTE, [this](wxClipboardTextEvent& e) {
    e.Skip();
    if (!IsEditable()) return;
    const std::string clip = ClipboardGetText();
    if (clip.size() < 4096 && std::count(clip.begin(), clip.end(), '\n') < 64) return;
    long from = 0, to = 0;
    GetSelection(&from, &to);
    const wxString value = GetValue();
    std::string text = WxToStr(value.Left(static_cast<size_t>(from)));
    const size_t caret = text.size() + clip.size();
    text += clip;
    text += WxToStr(value.Mid(static_cast<size_t>(to)));
    if (!IsLarge(text)) return;
    e.Skip(false);
    SetText(text);
    if (FLarge && FLargeView) {
      FLargeView->SetSelection(caret, caret);
      FLargeView->ScrollToCaret();
    }
  });
}

std::string TAdvancedMemo::ReplaceZeroCharacters(const std::string& AText, size_t& ACount) {
  ACount = static_cast<size_t>(std::count(AText.begin(), AText.end(), '\0'));
  if (ACount == 0) return AText;
  std::string r;
  r.reserve(AText.size() + 2 * ACount);
  for (const char c : AText) {
    if (c == '\0')
      r += "\xEF\xBF\xBD";
    else
      r += c;
  }
  return r;
}

TAdvancedMemo::~TAdvancedMemo() {
  DisconnectTextBuffer();
  // The line view is a sibling owned by the memo: it goes with it.
  TLineView* view = FLargeView;
  FLargeView = nullptr;
  delete view;
}

// ---- the history of the toolkit's memo -----------------------------------------------------

void* TAdvancedMemo::TextBuffer() {
  const TBufferFns& f = BufferFns();
  return f.Ok && GetConnectWidget() ? f.GetBuffer(GetConnectWidget()) : nullptr;
}

void TAdvancedMemo::ConnectTextBuffer() {
  const TBufferFns& f = BufferFns();
  P buffer = TextBuffer();
  if (!buffer) return;
  auto connect = [&](const char* ASignal, P AHandler) {
    FBufferHandlers.push_back(f.Connect(buffer, ASignal, AHandler, this, nullptr, 0));
  };
  // Before the buffer's own handlers: an edit is heard before it is made,
  // where the text it removes can still be read.
  connect("begin-user-action", reinterpret_cast<P>(&BufferActionBegins));
  connect("end-user-action", reinterpret_cast<P>(&BufferActionEnds));
  connect("insert-text", reinterpret_cast<P>(&BufferInserts));
  connect("delete-range", reinterpret_cast<P>(&BufferDeletes));
  connect("mark-set", reinterpret_cast<P>(&BufferMarkSet));
}

void TAdvancedMemo::DisconnectTextBuffer() {
  const TBufferFns& f = BufferFns();
  if (P buffer = FBufferHandlers.empty() ? nullptr : TextBuffer())
    for (const unsigned long id : FBufferHandlers)
      if (id) f.Disconnect(buffer, id);
  FBufferHandlers.clear();
}

void TAdvancedMemo::BufferActionBegins(void*, void* AMemo) {
  auto* m = static_cast<TAdvancedMemo*>(AMemo);
  if (m->FUserAction++ > 0) return;
  m->FActionEdits.clear();
  long from = 0, to = 0;
  m->GetSelection(&from, &to);
  const long caret = m->GetInsertionPoint();
  m->FActionCaret = static_cast<size_t>(std::max<long>(caret, 0));
  m->FActionAnchor = static_cast<size_t>(std::max<long>(caret == from ? to : from, 0));
}

void TAdvancedMemo::BufferActionEnds(void*, void* AMemo) {
  auto* m = static_cast<TAdvancedMemo*>(AMemo);
  if (m->FUserAction == 0 || --m->FUserAction > 0) return;
  // The edits of one user action make one step where they join up (a
  // typed character over a selection removes it, then inserts itself);
  // others, each a step of its own.
  std::vector<TLineEdit> steps;
  for (TLineEdit& e : m->FActionEdits) {
    if (!steps.empty()) {
      TLineEdit& last = steps.back();
      if (e.Removed.empty() && e.At == last.At + m->FUndo.LengthOf(last.Inserted)) {
        last.Inserted += e.Inserted;
        continue;
      }
      if (e.Inserted.empty() && last.Inserted.empty()) {
        if (e.At + m->FUndo.LengthOf(e.Removed) == last.At) {
          last.Removed.insert(0, e.Removed);
          last.At = e.At;
          continue;
        }
        if (e.At == last.At) {
          last.Removed += e.Removed;
          continue;
        }
      }
    }
    e.AnchorBefore = m->FActionAnchor;
    e.CaretBefore = m->FActionCaret;
    steps.push_back(std::move(e));
  }
  m->FActionEdits.clear();
  // A step continues a run of typing or of removals when the key that made
  // it typed one character or removed one; anything else stands alone.
  TLineUndo::TKind kind = steps.size() == 1 ? m->FKeyKind : TLineUndo::ukOther;
  if (kind == TLineUndo::ukTyping && (!steps[0].Removed.empty() || steps[0].Inserted.empty()))
    kind = TLineUndo::ukOther;
  if (kind == TLineUndo::ukRemoval && (!steps[0].Inserted.empty() || steps[0].Removed.empty()))
    kind = TLineUndo::ukOther;
  for (TLineEdit& e : steps) m->FUndo.Record(std::move(e), kind);
  m->FKeyKind = TLineUndo::ukOther;
}

void TAdvancedMemo::BufferInserts(void*, void* AIter, const char* AText, int ALength, void* AMemo) {
  auto* m = static_cast<TAdvancedMemo*>(AMemo);
  if (m->FApplying > 0 || m->FUserAction == 0) return m->BufferEdit(TLineEdit());
  TLineEdit e;
  e.At = static_cast<size_t>(std::max(BufferFns().IterOffset(AIter), 0));
  if (AText) e.Inserted = ALength >= 0 ? std::string(AText, static_cast<size_t>(ALength)) : std::string(AText);
  m->BufferEdit(std::move(e));
}

void TAdvancedMemo::BufferDeletes(void* ABuffer, void* AStart, void* AEnd, void* AMemo) {
  auto* m = static_cast<TAdvancedMemo*>(AMemo);
  if (m->FApplying > 0 || m->FUserAction == 0) return m->BufferEdit(TLineEdit());
  const TBufferFns& f = BufferFns();
  TLineEdit e;
  e.At = static_cast<size_t>(std::max(f.IterOffset(AStart), 0));
  if (char* removed = f.GetText(ABuffer, AStart, AEnd, 1)) {
    e.Removed = removed;
    f.Free(removed);
  }
  m->BufferEdit(std::move(e));
}

void TAdvancedMemo::BufferEdit(TLineEdit AEdit) {
  if (FApplying > 0) return;
  if (FUserAction == 0) {
    // The program wrote the text (SetText, a switch of the views): there is
    // nothing to take back, as in the line view.
    FUndo.Clear();
    FActionEdits.clear();
    return;
  }
  if (AEdit.Removed.empty() && AEdit.Inserted.empty()) return;
  FActionEdits.push_back(std::move(AEdit));
}

void TAdvancedMemo::BufferMarkSet(void* ABuffer, void*, void* AMark, void* AMemo) {
  auto* m = static_cast<TAdvancedMemo*>(AMemo);
  if (m->FUserAction > 0 || m->FApplying > 0) return;
  const TBufferFns& f = BufferFns();
  // The caret or the selection moved: the next edit starts a step of its own.
  if (AMark == f.GetInsert(ABuffer) || AMark == f.GetSelectionBound(ABuffer)) m->FUndo.Break();
}

void TAdvancedMemo::ReplaceChars(size_t AFrom, size_t ATo, const std::string& AText) {
  const TBufferFns& f = BufferFns();
  P buffer = TextBuffer();
  TIterSpace a, b;
  if (ATo > AFrom) {
    f.IterAtOffset(buffer, a.Bytes, CharOffset(AFrom));
    f.IterAtOffset(buffer, b.Bytes, CharOffset(ATo));
    f.Delete(buffer, a.Bytes, b.Bytes);
  }
  if (!AText.empty()) {
    f.IterAtOffset(buffer, a.Bytes, CharOffset(AFrom));
    f.Insert(buffer, a.Bytes, AText.data(), static_cast<int>(AText.size()));
  }
}

void TAdvancedMemo::SelectChars(size_t AAnchor, size_t ACaret) {
  const TBufferFns& f = BufferFns();
  P buffer = TextBuffer();
  TIterSpace caret, anchor;
  f.IterAtOffset(buffer, caret.Bytes, CharOffset(ACaret));
  f.IterAtOffset(buffer, anchor.Bytes, CharOffset(AAnchor));
  f.SelectRange(buffer, caret.Bytes, anchor.Bytes);
  ShowPosition(CharOffset(ACaret));
}

void TAdvancedMemo::Undo() {
  if (FLarge && FLargeView) return FLargeView->Undo();
  if (!IsEditable() || !TextBuffer()) return;
  const std::vector<TLineEdit> group = FUndo.TakeUndo();
  if (group.empty()) return;
  ++FApplying;
  for (auto it = group.rbegin(); it != group.rend(); ++it)
    ReplaceChars(it->At, it->At + FUndo.LengthOf(it->Inserted), it->Removed);
  SelectChars(group.front().AnchorBefore, group.front().CaretBefore);
  --FApplying;
  FireEvent(OnChange, this);
}

void TAdvancedMemo::Redo() {
  if (FLarge && FLargeView) return FLargeView->Redo();
  if (!IsEditable() || !TextBuffer()) return;
  const std::vector<TLineEdit> group = FUndo.TakeRedo();
  if (group.empty()) return;
  ++FApplying;
  for (const TLineEdit& e : group) ReplaceChars(e.At, e.At + FUndo.LengthOf(e.Removed), e.Inserted);
  const size_t end = group.back().At + FUndo.LengthOf(group.back().Inserted);
  SelectChars(end, end);
  --FApplying;
  FireEvent(OnChange, this);
}

bool TAdvancedMemo::CanUndo() const {
  if (FLarge && FLargeView) return !FLargeView->ReadOnly && FLargeView->CanUndo();
  return IsEditable() && FUndo.CanUndo();
}

bool TAdvancedMemo::CanRedo() const {
  if (FLarge && FLargeView) return !FLargeView->ReadOnly && FLargeView->CanRedo();
  return IsEditable() && FUndo.CanRedo();
}

std::string TAdvancedMemo::Text() const { return FLarge && FLargeView ? FLargeView->Text() : WxToStr(GetValue()); }

bool TAdvancedMemo::IsLarge(const std::string& AText) const {
  if (FTableRows || AText.size() > LargeTextBytes) return true;
  // A long line goes to the line view as well: the toolkit lays out a line
  // as a whole, in a time that grows faster than its length (one word of
  // 490,000 characters held the window for more than five minutes, and
  // again on every return to its tab), while the line view lays out only
  // the piece of it on screen.
  size_t breaks = 0, lineStart = 0;
  for (size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] == '\n' || (AText[i] == '\r' && (i + 1 == AText.size() || AText[i + 1] != '\n'))) {
      if (++breaks >= LargeTextLines) return true;
      lineStart = i + 1;
    } else if (AText[i] != '\r' && i - lineStart >= LargeLineBytes) {
      return true;
    }
  }
  return false;
}

size_t TAdvancedMemo::SetText(const std::string& AText) {
  size_t replaced = 0;
  const bool hasZero = AText.find('\0') != std::string::npos;
  std::string clean = hasZero ? ReplaceZeroCharacters(AText, replaced) : std::string();
  const std::string& text = hasZero ? clean : AText;
  if (IsLarge(text)) {
    if (FLarge && FLargeView && FLargeView->Text() == text) return replaced;
    LargeTextView()->SetText(hasZero ? std::string_view(clean) : std::string_view(AText));
    if (!FLarge) {
      ChangeValue(wxString());  // the toolkit's view keeps nothing of the old text
      ShowLargeView(true);
    }
    FireEvent(OnChange, this);
    return replaced;
  }
  if (FLarge) {
    FLargeView->SetText(std::string());
    ShowLargeView(false);
    SetValue(StrToWx(text));  // sends the text event, also for an empty text
    return replaced;
  }
  const wxString w = StrToWx(text);
  if (w != GetValue()) SetValue(w);  // sends the text event
  return replaced;
}

TLineView* TAdvancedMemo::LargeTextView() {
  if (FLargeView) return FLargeView;
  auto* v = new TLineView(this, GetParent());
  FLargeView = v;
  v->Hide();
  v->FollowTopLevelDirection = true;
  v->ReadOnly = !IsEditable();
  v->SetTableRows(FTableRows);
  v->SetLinesAtReadingSide(FLinesAtReadingSide);
  v->SetFont(GetFont());
  if (UseBgCol()) v->SetBackgroundColour(GetBackgroundColour());
  if (UseForegroundColour()) v->SetForegroundColour(GetForegroundColour());
  v->OnCopy = [this](std::string& AText, bool& ACanCopy) {
    if (OnCopyToClipboard) OnCopyToClipboard(this, AText, ACanCopy);
  };
  v->OnWheel = [this](TShiftState AShift, int ADelta) { return DoMouseWheel(AShift, ADelta); };
  // An edit in the view is a change of the memo's text, as typing in the memo is.
  v->OnChange = [this] { FireEvent(OnChange, this); };
  // The view reports the caret and the first visible line as the memo does:
  // after a key release and a mouse press, not when it is scrolled or its
  // caret is set by the program.
  BindCaretAndLineReports(v);
  // The memo's popup menu serves the view as well.
  v->Bind(wxEVT_CONTEXT_MENU, [this, v](wxContextMenuEvent& e) {
    if (TMenuItem* menu = GetPopupMenu(this))
      PopupMenuAt(v, menu);
    else
      e.Skip();
  });
  v->Bind(wxEVT_DESTROY, [this, v](wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == v && FLargeView == v) {
      FLargeView = nullptr;
      FLarge = false;
    }
    e.Skip();
  });
  return v;
}

void TAdvancedMemo::SetTableRows(bool AValue) {
  if (AValue == FTableRows) return;
  FTableRows = AValue;
  LargeTextView()->SetTableRows(AValue);
  const std::string text = Text();
  if (AValue && !FLarge) {
    LargeTextView()->SetText(text);
    ChangeValue(wxString());
    ShowLargeView(true);
  } else if (!AValue && FLarge && !IsLarge(text)) {
    FLargeView->SetText(std::string());
    ShowLargeView(false);
    ChangeValue(StrToWx(text));
  }
}

void TAdvancedMemo::SetLinesAtReadingSide() {
  FLinesAtReadingSide = true;
  ::SetLinesAtReadingSide(this);
  if (FLargeView) FLargeView->SetLinesAtReadingSide(true);
}

void TAdvancedMemo::SetEditable(bool AEditable) {
  wxTextCtrl::SetEditable(AEditable);
  if (FLargeView) FLargeView->ReadOnly = !AEditable;
}

void TAdvancedMemo::ShowLargeView(bool ALarge) {
  TLineView* v = LargeTextView();
  const bool hadFocus = ALarge ? HasFocus() : v->HasFocus();
  FLarge = ALarge;
  if (ALarge) {
    // The view takes the memo's place in the parent's layout.
    if (const TLayoutInfo* mine = GetLayout(this)) {
      TLayoutInfo& its = ::Layout(v);
      const int index = its.CreationIndex;
      its = *mine;
      its.CreationIndex = index;
    }
    v->SetSize(GetRect());
    v->MoveAfterInTabOrder(this);
    const wxWindow* top = wxGetTopLevelParent(this);
    v->SetRightToLeft(GetLayoutDirection() == wxLayout_RightToLeft ||
                      (top && top->GetLayoutDirection() == wxLayout_RightToLeft));
    wxTextCtrl::Show(false);
    v->Show(FWantShown);
  } else {
    v->Show(false);
    wxTextCtrl::Show(FWantShown);
  }
  if (GetParent()) Realign(GetParent());
  if (hadFocus) SetFocus();
}

bool TAdvancedMemo::Show(bool AShow) {
  // A memo that goes while it has the focus hands it to the next control,
  // as every other control does: the toolkit left the focus nowhere, and no
  // key reached the window any more.
  if (!AShow) {
    MoveFocusFromGoing(this);
    if (FLargeView) MoveFocusFromGoing(FLargeView);
  }
  FWantShown = AShow;
  if (FLarge && FLargeView) {
    FLargeView->Show(AShow);
    return wxTextCtrl::Show(false);
  }
  return wxTextCtrl::Show(AShow);
}

bool TAdvancedMemo::Enable(bool AEnable) {
  if (!AEnable) MoveFocusFromGoing(this);
  if (FLargeView) FLargeView->Enable(AEnable);
  return wxTextCtrl::Enable(AEnable);
}

void TAdvancedMemo::SetFocus() {
  if (FLarge && FLargeView)
    FLargeView->SetFocus();
  else
    wxTextCtrl::SetFocus();
}

namespace {

// The toolkit's text view, asked to bring a place of its text to the top
// line once it has laid the text out again. Types are opaque pointers.
using P = void*;
struct TTextViewFns {
  P (*GetBuffer)(P) = nullptr;                          // gtk_text_view_get_buffer
  void (*IterAtOffset)(P, P, int) = nullptr;            // gtk_text_buffer_get_iter_at_offset
  P (*GetMark)(P, const char*) = nullptr;               // gtk_text_buffer_get_mark
  P (*CreateMark)(P, const char*, P, int) = nullptr;    // gtk_text_buffer_create_mark
  void (*MoveMark)(P, P, P) = nullptr;                  // gtk_text_buffer_move_mark
  void (*ScrollToMark)(P, P, double, int, double, double) = nullptr;  // gtk_text_view_scroll_to_mark
  bool Ok = false;
};

const TTextViewFns& TextViewFns() {
  static const TTextViewFns f = [] {
    TTextViewFns t;
    t.GetBuffer = ToolkitFunction<decltype(t.GetBuffer)>("gtk_text_view_get_buffer");
    t.IterAtOffset = ToolkitFunction<decltype(t.IterAtOffset)>("gtk_text_buffer_get_iter_at_offset");
    t.GetMark = ToolkitFunction<decltype(t.GetMark)>("gtk_text_buffer_get_mark");
    t.CreateMark = ToolkitFunction<decltype(t.CreateMark)>("gtk_text_buffer_create_mark");
    t.MoveMark = ToolkitFunction<decltype(t.MoveMark)>("gtk_text_buffer_move_mark");
    t.ScrollToMark = ToolkitFunction<decltype(t.ScrollToMark)>("gtk_text_view_scroll_to_mark");
    t.Ok = t.GetBuffer && t.IterAtOffset && t.GetMark && t.CreateMark && t.MoveMark && t.ScrollToMark;
    return t;
  }();
  return f;
}

// Puts the text at character AOffset on the top line of AView (a text view
// widget) once the view has laid its text out.
void ScrollOffsetToTop(P AView, long AOffset) {
  const TTextViewFns& f = TextViewFns();
  if (!f.Ok || !AView) return;
  P buffer = f.GetBuffer(AView);
  if (!buffer) return;
  alignas(16) unsigned char iter[256] = {};  // a text iterator (80 bytes on this toolkit)
  f.IterAtOffset(buffer, iter, static_cast<int>(AOffset));
  static const char* const kMark = "vx-zoom-top";
  P mark = f.GetMark(buffer, kMark);
  if (mark)
    f.MoveMark(buffer, mark, iter);
  else
    mark = f.CreateMark(buffer, kMark, iter, 1);
  f.ScrollToMark(AView, mark, 0.0, 1, 0.0, 0.0);
}

}  // namespace

bool TAdvancedMemo::SetFont(const wxFont& AFont) {
  // The toolkit's multi-line text box takes a new font by setting its whole
  // text again (it empties itself and appends the old text, so that text
  // it gave a font of its own takes the new one): the selection was lost,
  // the caret and the view went to the end and a change of the text was
  // reported, on every zoom by Ctrl + wheel. This memo gives no part of its
  // text a font of its own, so only the view's font changes here: the text,
  // the selection and the caret stay, and the line at the top is brought
  // back there once the text is laid out in the new size.
  long top = -1;
  if (!FLarge && IsShown() && HitTest(wxPoint(2, 2), &top) == wxTE_HT_UNKNOWN) top = -1;
  // The toolkit is given the font as a style text "font:<size>pt <name>",
  // where a bare 100, 200, ... 900 is read as a weight and the rest of the
  // text refused: a memo set to 500 points kept its old size and the
  // toolkit warned. Such a size is given the toolkit's smallest step (1/1024
  // point) less: the style text then holds the whole point below (499 for
  // 500, a difference of a fifth of a percent nobody sees), which is read as
  // a size, and the font's size in whole points stays as chosen.
  wxFont font = AFont;
  if (font.IsOk()) {
    const double points = font.GetFractionalPointSize();
    if (points >= 100 && points <= 900 && points == static_cast<int>(points) && static_cast<int>(points) % 100 == 0)
      font.SetFractionalPointSize(points - 1.0 / 1024);
  }
  const bool r = wxControl::SetFont(font);
  if (FLargeView) FLargeView->SetFont(font);
  if (r && top >= 0) ScrollOffsetToTop(GetConnectWidget(), top);
  return r;
}

bool TAdvancedMemo::SetBackgroundColour(const wxColour& AColour) {
  const bool r = wxTextCtrl::SetBackgroundColour(AColour);
  if (FLargeView) FLargeView->SetBackgroundColour(AColour);
  return r;
}

bool TAdvancedMemo::SetForegroundColour(const wxColour& AColour) {
  const bool r = wxTextCtrl::SetForegroundColour(AColour);
  if (FLargeView) FLargeView->SetForegroundColour(AColour);
  return r;
}

int TAdvancedMemo::SelStart() const {
  if (FLarge && FLargeView)
    return static_cast<int>(std::min<size_t>(FLargeView->Lines().CharIndexOf(FLargeView->Caret()), INT32_MAX));
  return static_cast<int>(GetInsertionPoint());
}

void TAdvancedMemo::ScrollToStart() {
  if (FLarge && FLargeView) {
    FLargeView->SetSelection(0, 0);
    FLargeView->SetTopRow(0);
    return;
  }
  SetInsertionPoint(0);
  ShowPosition(0);
}

void TAdvancedMemo::ScrollToEnd() {
  // The caret stays where it is, as with the toolkit's memo.
  if (FLarge && FLargeView) return FLargeView->SetTopRow(FLargeView->Lines().RowCount());
  ShowPosition(GetLastPosition());
}

TStrArray TAdvancedMemo::Lines() const {
  TStrArray r;
  const std::string t = Text();
  if (t.empty()) return r;
  std::string cur;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' || t[i] == '\n') {
      r.push_back(cur);
      cur.clear();
      if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
    } else {
      cur += t[i];
    }
  }
  if (!cur.empty()) r.push_back(cur);
  return r;
}

void TAdvancedMemo::SetLines(const TStrArray& ALines) {
  std::string t;
  for (size_t i = 0; i < ALines.size(); ++i) t += (i ? "\n" : "") + ALines[i];
  SetText(t);
}

void TAdvancedMemo::SetSelStart(int APos) {
  if (APos < 0) APos = 0;
  if (FLarge && FLargeView) {
    const size_t at = FLargeView->Lines().OffsetOfCharIndex(static_cast<size_t>(APos));
    FLargeView->SetSelection(at, at);
    FLargeView->ScrollToCaret();
    return;
  }
  if (APos > GetLastPosition()) APos = static_cast<int>(GetLastPosition());
  SetInsertionPoint(APos);
}

void TAdvancedMemo::SetWordWrap(bool AWrap) {
  long style = GetWindowStyleFlag() & ~(wxTE_DONTWRAP | wxHSCROLL);
  if (!AWrap) style |= wxTE_DONTWRAP | wxHSCROLL;
  SetWindowStyleFlag(style);
}

void TAdvancedMemo::SetFontSize(int APoints) {
  if (APoints < 0) return;
  wxFont f = GetFont();
  f.SetPointSize(APoints > 0 ? APoints : FDefaultPointSize);
  SetFont(f);
  FFontSize = APoints;
}

bool TAdvancedMemo::DoMouseWheel(TShiftState AShift, int AWheelDelta) {
  if (!AllowFontSizeChangeWithMouseWheel || !(AShift & ssCtrl)) return false;
  int size = FFontSize;
  if (size == 0) size = FontPointSize(GetFont());  // still the default font
  const int newSize = AWheelDelta > 0 ? size + 1 : size - 1;
  if (newSize > 0) {
    SetFontSize(newSize);
    FireEvent(OnZoom, this, newSize);
  }
  return true;
}

void TAdvancedMemo::CaretLineAndPos(const wxString& AText, long ASelStart, int& ALine, int& APos) {
  ALine = 0;
  APos = 0;
  if (ASelStart <= 0) return;
  const size_t n = std::min(static_cast<size_t>(ASelStart), AText.length());
  int lf = 0, cr = 0;
  size_t afterBreak = 0;
  size_t i = 0;
  for (auto it = AText.begin(); i < n; ++it, ++i) {
    const wxUniChar c = *it;
    if (c == '\n') {
      ++lf;
      afterBreak = i + 1;
    } else if (c == '\r') {
      ++cr;
      afterBreak = i + 1;
    }
  }
  ALine = std::max(lf, cr);
  APos = static_cast<int>(n - afterBreak);
}

void TAdvancedMemo::CaretOfLargeView(int& ALine, int& APos) const {
  // Every row of the view is a whole line.
  const TLineText& t = FLargeView->Lines();
  const size_t caret = FLargeView->Caret();
  const size_t line = t.RowOf(caret);
  ALine = static_cast<int>(std::min<size_t>(line, INT32_MAX));
  size_t chars = 0;
  for (size_t i = t.RowStart(line); i < caret; ++i)
    if ((static_cast<unsigned char>(t.At(i)) & 0xC0) != 0x80) ++chars;
  APos = static_cast<int>(std::min<size_t>(chars, INT32_MAX));
}

void TAdvancedMemo::BindCaretAndLineReports(wxWindow* AWindow) {
  AWindow->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) {
    DoCaretChangeNotification();
    if (DoFirstVisibleLineChangeNotificationOnKeyUp) DoFirstVisibleLineChangeNotification();
    FireEvent(OnKeyUp, this, e.GetKeyCode(), ShiftStateOf(e));
    e.Skip();
  });
  // The caret moves after the press is delivered: report once it has moved.
  auto press = [this](wxMouseEvent& e) {
    CallAfter([this] {
      GuardedCall([this] {
        if (DoFirstVisibleLineChangeNotificationOnMouseDown) DoFirstVisibleLineChangeNotification();
        DoCaretChangeNotification();
      });
    });
    e.Skip();
  };
  AWindow->Bind(wxEVT_LEFT_DOWN, press);
  AWindow->Bind(wxEVT_RIGHT_DOWN, press);
  AWindow->Bind(wxEVT_MIDDLE_DOWN, press);
}

void TAdvancedMemo::DoCaretChangeNotification() {
  if (!OnCaretChange) return;
  int line = 0, pos = 0;
  if (FLarge && FLargeView) {
    CaretOfLargeView(line, pos);
    OnCaretChange(this, line, pos);
    return;
  }
  CaretLineAndPos(GetValue(), GetInsertionPoint(), line, pos);
  OnCaretChange(this, line, pos);
}

int TAdvancedMemo::GetFirstVisibleLine() const {
  if (FLarge && FLargeView) return static_cast<int>(std::min<size_t>(FLargeView->TopRow(), INT32_MAX));
  wxTextCoord col = 0, row = 0;
  const wxTextCtrlHitTestResult r = HitTest(wxPoint(2, 2), &col, &row);
  if (r == wxTE_HT_UNKNOWN || row < 0) return 0;
  return static_cast<int>(row);
}

void TAdvancedMemo::SetFirstVisibleLine(int ALine) {
  if (ALine < 0) ALine = 0;
  if (FLarge && FLargeView) return FLargeView->SetTopRow(static_cast<size_t>(ALine));
  const long at = XYToPosition(0, ALine);
  ScrollOffsetToTop(GetConnectWidget(), at >= 0 ? at : GetLastPosition());
}

void TAdvancedMemo::DoFirstVisibleLineChangeNotification() {
  if (!OnFirstVisibleLineChange) return;
  const int line = GetFirstVisibleLine();
  if (line == FLastFirstVisibleLine) return;
  FLastFirstVisibleLine = line;
  OnFirstVisibleLineChange(this, line);
}

void TAdvancedMemo::ClipboardEvent(wxClipboardTextEvent& AEvent, bool ACut) {
  if (!OnCopyToClipboard) {
    AEvent.Skip();
    return;
  }
  std::string text;
  bool canCopy = true;
  OnCopyToClipboard(this, text, canCopy);
  if (!canCopy) return;  // not skipped: the toolkit neither copies nor cuts
  if (text.empty()) {
    AEvent.Skip();  // the ordinary cut or copy
    return;
  }
  // The hook's text goes to the clipboard; the native copy must not run
  // afterwards and replace it, so a cut removes the selection here.
  ClipboardSetText(text);
  if (ACut && IsEditable()) {
    long from = 0, to = 0;
    GetSelection(&from, &to);
    if (from != to) {
      // The user's cut, a step that Ctrl+Z takes back.
      const TBufferFns& f = BufferFns();
      P buffer = TextBuffer();
      if (buffer) f.BeginUserAction(buffer);
      wxTextCtrl::Remove(from, to);
      if (buffer) f.EndUserAction(buffer);
    }
  }
}

TNotifyEvent* TAdvancedMemo::FindNotifyEvent(const std::string& AName) {
  return AName == "OnChange" ? &OnChange : nullptr;
}

bool TAdvancedMemo::SetProperty(const std::string& AName, const std::string& AValue) {
  bool b = false;
  if (AName == "AllowFontSizeChangeWithMouseWheel" && ParseFormBool(AValue, b))
    return AllowFontSizeChangeWithMouseWheel = b, true;
  if (AName == "WordWrap" && ParseFormBool(AValue, b)) return SetWordWrap(b), true;
  int i = 0;
  if (AName == "Font.Size" && ParseFormInt(AValue, i) && i > 0) return SetFontSize(i), true;
  if (AName == "ReadOnly" && ParseFormBool(AValue, b)) return SetEditable(!b), true;
  if (AName == "Lines") return SetLines(SplitFormLines(AValue)), true;
  return false;
}
