// Rows used after a call that may run a host's handler (functions named
// Member...), whatever the row is named and wherever the class lives, beside
// places where no row is used after such a call (Clean...).
#include <functional>
#include <string>
#include <vector>

#include <wx/listbox.h>
#include <wx/panel.h>

using TNotify = std::function<void(int)>;

template <class F, class... A>
void Fire(const F& AEvent, A&&... AArgs) {
  if (AEvent) AEvent(std::forward<A>(AArgs)...);
}

// A list box: a handler, then the row the caller gave, named as any number.
class TRowBox : public wxListBox {
 public:
  TNotify OnChange;
  void MemberPick(int APos) {
    if (OnChange) OnChange(APos);
    SetSelection(APos);
  }
  // Through a helper that is handed the handler.
  void MemberPickThroughHelper(unsigned APos) {
    Fire(OnChange, static_cast<int>(APos));
    Delete(APos);
  }
  // Through a function that runs the handler.
  void Notify() { Fire(OnChange, 0); }
  void MemberPickAfterNotify(int APos) {
    Notify();
    SetSelection(APos);
  }
  // Through two such functions.
  void NotifyAll() { Notify(); }
  void MemberPickAfterNotifyAll(int APos) {
    NotifyAll();
    SetSelection(APos);
  }
  // Every round of a loop comes after the handler of the round before.
  void MemberEachRow(int ACount) {
    for (int k = 0; k < ACount; ++k) {
      SetSelection(k);
      Fire(OnChange, k);
    }
  }
  // The row is read before the handler only; the count after it is no row.
  int CleanBefore(int APos) {
    SetSelection(APos);
    Fire(OnChange, APos);
    return APos + 1;
  }
};

// A settings page (no window class with rows of its own) whose lists sit in
// a vector: the index names another list once a handler changed them.
struct TListSlot {
  TRowBox* Box = nullptr;
};
class MemberSettingsPage : public wxPanel {
 public:
  std::function<void()> OnListsChange;
  std::vector<TListSlot> FSlots;
  void MemberToggle(size_t ASlot) {
    if (OnListsChange) OnListsChange();
    FSlots[ASlot].Box->SetSelection(0);
  }
  // The index is taken anew after the handler.
  void CleanToggleAfresh(const TRowBox* ABox) {
    if (OnListsChange) OnListsChange();
    for (size_t i = 0; i < FSlots.size(); ++i)
      if (FSlots[i].Box == ABox) FSlots[i].Box->SetSelection(0);
  }
};

// A row the loop's body takes anew each round, before the handler.
inline void CleanEachRoundAfresh(TRowBox& ABox, const std::vector<int>& ARows) {
  for (size_t k = 0; k < ARows.size(); ++k) {
    const int row = ARows.at(0);
    ABox.SetSelection(row);
    Fire(ABox.OnChange, row);
  }
}

// A model of rows that holds no window: its methods take rows too.
class TItemModel {
 public:
  std::vector<std::string> FItems;
  const std::string& Item(int I) const { return FItems[static_cast<size_t>(I)]; }
};

class TModelBox : public wxListBox {
 public:
  TNotify OnChange;
  TNotify OnData;
  TItemModel FModel;
  int FLanguage = 0;
  void Notify() { Fire(OnChange, 0); }
  // A row of the model, read after the handler.
  std::string MemberModelRowAfterNotify(int APos) {
    Notify();
    return FModel.Item(APos);
  }
  // A row only compared after the handler.
  bool MemberComparedAfterNotify(int APos) {
    SetSelection(APos);
    Notify();
    return APos == GetSelection();
  }
  // A row handed to a second handler after the first one.
  void MemberHandedToTheNextHandler(int APos) {
    SetSelection(APos);
    if (OnChange) OnChange(APos);
    if (OnData) OnData(APos);
  }
  // A number that is no row: it is only kept.
  void SetLanguage(int ALanguage) { FLanguage = ALanguage; }
  void CleanLanguageAfterNotify(int ALanguage) {
    Notify();
    SetLanguage(ALanguage);
  }
  // A lambda made after the handler runs when its caller runs it, with a
  // row of its own.
  std::function<void(int)> Later;
  void CleanLambdaMadeAfterNotify() {
    Notify();
    Later = [this](int ARow) { SetSelection(ARow); };
  }
};

// An event object of the code: it runs the handlers it holds.
class TEvent {
 public:
  std::function<void()> FHandler;
  void operator()() const {
    if (FHandler) FHandler();
  }
};

class TTabStrip : public wxPanel {
 public:
  TEvent OnTabsChange;
  TNotify OnTabClick;
  std::vector<std::string> FTabs;
  // A tab read after the event object ran its handlers.
  std::string MemberAfterAnEventObject(int ATab) {
    OnTabsChange();
    return FTabs[static_cast<size_t>(ATab)];
  }
  // A tab the handler is told, compared afterwards (it may have changed
  // the tabs).
  bool MemberToldToTheHandlerThenCompared(int ATab, int ANow) {
    Fire(OnTabClick, ATab);
    return ATab == ANow;
  }
};

// An event object made from a template: its handler's type depends on the
// template's arguments.
template <typename... TArgs>
class TEventOf {
 public:
  using THandler = std::function<void(TArgs...)>;
  THandler FHandler;
  void operator()(TArgs... AArgs) const {
    if (FHandler) FHandler(AArgs...);
  }
};

class TModelOfRows {
 public:
  TEventOf<> OnRowsChange;
  std::vector<int> FRows;
  int MemberAfterATemplateEvent(int ARow) {
    OnRowsChange();
    return FRows[static_cast<size_t>(ARow)];
  }
};
