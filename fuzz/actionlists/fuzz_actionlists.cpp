// Arbitrary text as an action list: parse it with line-break decoding, or
// put it into rows, edit the rows, write them back and parse the written
// text again. The parsed records must agree with the type table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "QNKActionLists.h"

namespace {

TActionListObj& Table() {
  static TActionListObj* obj = [] {
    auto* a = new TActionListObj;
    TActionListActionTypeRecord t;
    t.Name = "Comment";
    t.ScopeKind = 5;
    t.Param1Kind = alParamLine;
    a->AddActionType(t);
    const int32_t kinds[][5] = {
        // scope kind, scope count, param 1 kind, param 2 kind, swap
        {1, 1, 1, 2, 1}, {0, 0, 3, 0, 0}, {3, 2, 4, 5, 1}, {0, 0, 6, 1, 0}, {2, 1, 6, 4, 0}, {4, 2, 2, 3, 1}};
    const char* names[] = {"Replace", "Sort", "Copy", "Case", "Pick", "Move"};
    for (int i = 0; i < 6; ++i) {
      t = {};
      t.Name = names[i];
      t.ScopeKind = kinds[i][0];
      t.ScopeCount = kinds[i][1];
      t.Param1Kind = kinds[i][2];
      t.Param2Kind = kinds[i][3];
      t.CanSwapParameters = kinds[i][4] != 0;
      t.AllowedOptions = (i % 2 == 0) ? 0x1FFFu : 0x0C09u;
      if (t.Param1Kind == alParamChoice)
        t.Choices = {{1, "A", "", -1, 0, -1}, {1, "B", "", -1, 3, -1}, {1, "C", "", -1, 1, -1}};
      a->AddActionType(t);
    }
    return a;
  }();
  return *obj;
}

void CheckRecords(const TActionListObj& A) {
  for (const auto& r : A.Actions) {
    if (!A.IsTypeIndex(r.ActionType)) abort();
    const auto& t = A.ActionTypes[r.ActionType];
    const size_t n = t.ScopeCount < 1 ? 0 : size_t(t.ScopeCount);
    if (r.ScopeIntLists.size() != n || r.ScopeTexts.size() != n) abort();
    if (r.OptionMask != GetOptionMask(r.Options)) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  if (ASize > 64 * 1024) return 0;
  const std::string text(reinterpret_cast<const char*>(AData), ASize);
  TActionListObj& a = Table();
  // Each input is parsed once (a range such as 1-999999 makes a parse
  // costly): with line-break decoding as a list, or into rows.
  TActionListRowTable rows;
  if (ASize & 4) {
    a.LoadFromText(text, true);
    CheckRecords(a);
    a.ClearActions();
    return 0;
  }
  ActionListTextToRows(rows, a, text, (ASize & 8) != 0);
  CheckRecords(a);
  if (!rows.Items.empty()) rows.Items[ASize % rows.Items.size()].Selected = (ASize & 1) != 0;
  int32_t canAdd = 0, present = 0;
  ActionListGetOptionStates(rows, a, (ASize & 2) != 0, canAdd, present);
  ActionListAddOption(rows, a, int32_t(ASize % 7));
  ActionListRemoveOption(rows, a, int32_t((ASize / 7) % 7));
  ActionListSwapParameters(rows, a);
  std::string out;
  ActionListRowsToText(out, rows, a, false);
  a.LoadFromText(out, false);
  CheckRecords(a);
  a.ClearActions();
  return 0;
}
