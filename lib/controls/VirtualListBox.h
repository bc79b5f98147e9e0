// TVirtualListBox: a list box whose items live in the control's own array of
// records (caption, string id, integer id, enabled flag, data) and which draws
// every line itself; the toolkit's list only knows the number of lines and
// asks for the visible ones. The Delete key deletes the selected items and a
// drag moves them; both go through events by which the owner can refuse.
// The order can be saved as the sequence of integer ids and restored.
//
// The reordering and deletion rules are free functions, so they run without
// a screen.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <wx/vlbox.h>

#include "QNKTypes.h"
#include "VxWinControl.h"

struct TVirtualListBoxItem {
  int32_t Data = 0;
  std::string StrId;
  int32_t IntId = 0;
  std::string Caption;
  bool Enabled = true;
  // Given by the box, one per item added: an item is found again by it after
  // an owner's handler added, removed or moved items.
  uint64_t Key = 0;
};
using TVirtualListBoxItems = std::vector<TVirtualListBoxItem>;

using TVirtualListBoxDeleteItemProc = std::function<void(TComponent* Sender, int AItemIndex, int32_t AIntID,
                                                         const std::string& AStrID, bool& ACanDelete)>;
using TVirtualListBoxRearrangingInitProc =
    std::function<void(TComponent* Sender, const TIntArray& ANewOrder, bool& ACanRearrange)>;

// The order after dropping the selected lines on line ATarget (-1: below the
// last line): the unselected lines before the target, the selected lines,
// then the other unselected lines. NewOrder[i] is the index of the item that
// goes to position i.
TIntArray VirtualListBoxDropOrder(const std::vector<bool>& ASelected, int ATarget);
// Rearranges AItems so that position i holds the item at ANewOrder[i].
void ApplyItemOrder(TVirtualListBoxItems& AItems, const TIntArray& ANewOrder);
// Index of the first item with AIntId, -1 when none.
int IndexOfIntId(const TVirtualListBoxItems& AItems, int32_t AIntId);
// Puts AItems into the order of AIds (see TVirtualListBox::SetOrderByIntIds).
bool SetItemOrderByIntIds(TVirtualListBoxItems& AItems, TIntArray& AIds);

class TVirtualListBox : public TWinControl<wxVListBox> {
 public:
  TVirtualListBox(TComponent* AOwner, wxWindow* AParent);
  ~TVirtualListBox() override;

  int AddItem(const std::string& ACaption, int32_t AIntId, const std::string& AStrId, bool AEnabled,
              int32_t AData);
  // Removes every item and raises OnDeletionDone.
  void Clear();
  void DeleteSelected();
  void GetIntIdArray(TIntArray& AIds) const;
  // Rearranges the items to the order of AIds: ids that match no item are
  // dropped and ids of items missing from AIds are appended first; false
  // (items unchanged) when the numbers still differ, an id matches no item,
  // or two ids name the same item.
  bool SetOrderByIntIds(TIntArray& AIds);
  int IndexOfIntId(int32_t AIntId) const { return ::IndexOfIntId(FItems, AIntId); }
  int Count() const { return static_cast<int>(FItems.size()); }
  const TVirtualListBoxItems& Items() const { return FItems; }
  // While an update runs, the line count follows the items only at its end
  // (adding many items stays cheap).
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();

  bool AllowDelKey = true;
  bool AllowItemRearranging = true;
  // Several lines may be selected (Ctrl and Shift clicks, Ctrl+A); off by
  // default: one line at most.
  bool MultiSelect = false;
  // Line height in pixels; 0 or less: the text height of "Wg".
  int ItemHeight = 0;
  wxColour ColorHighlight;
  wxColour ColorFontEnabled;
  wxColour ColorFontDisabled;
  wxColour ColorFontHighlightEnabled;
  wxColour ColorFontHighlightDisabled;

  TVirtualListBoxDeleteItemProc OnDeleteItem;
  TNotifyEvent OnDeletionDone;
  TVirtualListBoxRearrangingInitProc OnRearrangingInit;
  TNotifyEvent OnRearrangingDone;
  TNotifyEvent OnSelectionChange;
  std::function<void(TComponent* Sender, int& AKey, uint32_t AShift)> OnKeyDown;

  int LineHeight() const;
  // The client height the box asks for: one empty line below the last item.
  int PreferredHeight() const { return LineHeight() * (Count() + 1); }
  std::vector<bool> SelectedLines() const;
  // Drops the selected lines at the point (X, Y) as a finished drag does.
  void DragDrop(int X, int Y);
  // Handles a key as a key press does (Ctrl+A, Delete).
  void KeyDown(int AKey, uint32_t AShift);
  // Draws the visible lines into ADC as the paint handler does.
  void PaintVisibleTo(wxDC& ADC) const;
  // How many lines were drawn since creation (the toolkit asks only for the
  // visible ones).
  long long DrawnLines() const { return FDrawnLines; }
  // The lowest and highest line index drawn since the last reset (-1: none).
  long long FirstDrawnLine() const { return FFirstDrawn; }
  long long LastDrawnLine() const { return FLastDrawn; }
  void ResetDrawnLines() {
    FDrawnLines = 0;
    FFirstDrawn = FLastDrawn = -1;
  }

 protected:
  void OnDrawItem(wxDC& ADC, const wxRect& ARect, size_t AIndex) const override;
  void OnDrawBackground(wxDC& ADC, const wxRect& ARect, size_t AIndex) const override;
  wxCoord OnMeasureItem(size_t AIndex) const override;
  wxSize DoGetBestClientSize() const override;

 private:
  void AdjustLineCount();
  void ClearSelectionMarks();
  TVirtualListBoxItems FItems;
  uint64_t FNextKey = 0;
  uint64_t FChanges = 0;  // counts every change of the items
  int FUpdateCount = 0;
  mutable long long FDrawnLines = 0;
  mutable long long FFirstDrawn = -1;
  mutable long long FLastDrawn = -1;
  // Mouse dragging of the selection.
  bool FPressed = false;
  bool FDragging = false;
  bool FPendingSingleSelect = false;
  int FPressItem = -1;
  wxPoint FPressPoint;
  // Ends a press or a drag: a drag drops at (X, Y) when ADrop.
  void EndDrag(bool ADrop, int X, int Y);
};
