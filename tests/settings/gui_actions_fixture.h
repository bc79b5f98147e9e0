// A small action-type table shared by the action-list window tests: every
// scope kind the windows treat differently, every parameter kind they show
// differently, a choice parameter whose choices use one or two parameters,
// and a group of each style.
#pragma once
#include <memory>

#include "QNKActionLists.h"

enum : int32_t { tReplace = 0, tInsert = 1, tColumns = 2, tMode = 3, tComment = 4 };

inline std::unique_ptr<TActionListObj> MakeActionTypes() {
  auto a = std::make_unique<TActionListObj>();
  a->Groups = {TActionListGroupRecord{}, TActionListGroupRecord{10, 0}, TActionListGroupRecord{132, 1}};
  TActionListActionTypeRecord t;
  t.Name = "replace";
  t.CaptionText = 36;
  t.Group = 1;
  t.ScopeCount = 1;
  t.ScopeKind = 1;
  t.Param1Kind = alParamLine;
  t.Param2Kind = alParamLine;
  t.CanSwapParameters = true;
  t.AllowedOptions = ActionListOptionSetOf({alOptTypeCase, alOptTypeRegex, alOptTypeScopeAll1, alOptTypeScopeSelected1,
                                            alOptTypeParam2CanBeEmptyString});
  t.Param1CaptionText = 747;  // "Parameter"
  t.Scope1CaptionText = 751;     // "Scope"
  t.Scope1AllCaptionText = 395;  // "All"
  a->AddActionType(t);

  t = {};
  t.Name = "insert";
  t.CaptionText = 546;
  t.Group = 1;
  t.ScopeKind = 0;
  t.Param1Kind = alParamLines;
  t.AllowedOptions = ActionListOptionSetOf({alOptTypeRepeat});
  t.SectionOrder = 1;
  a->AddActionType(t);

  t = {};
  t.Name = "columns";
  t.CaptionText = 271;
  t.Group = 2;
  t.ScopeCount = 2;
  t.ScopeKind = 3;
  t.Param1Kind = alParamInt;
  t.AllowedOptions = ActionListOptionSetOf({alOptTypeScopeAll1, alOptTypeScopeAll2, alOptTypeScopeSelected1});
  a->AddActionType(t);

  t = {};
  t.Name = "mode";
  t.CaptionText = 132;
  t.Group = 0;
  t.ScopeCount = 1;
  t.ScopeKind = 1;
  t.Param1Kind = alParamChoice;
  t.Param2Kind = alParamLine;
  t.Choices = {TActionListChoiceRecord{1, "upper", "Upper", -1, 1, -1},
               TActionListChoiceRecord{1, "wrap", "Wrap", -1, 2, 747}};
  t.AllowedOptions = ActionListOptionSetOf({alOptTypeScopeAll1, alOptTypeFirstOptOmit});
  a->AddActionType(t);

  t = {};
  t.Name = "comment";
  t.CaptionText = 763;
  t.Group = 0;
  t.ScopeKind = alScopeComment;
  t.Param1Kind = alParamLine;
  t.AllowedOptions = ActionListOptionSetOf({alOptTypeParam1CanBeEmptyString});
  a->AddActionType(t);
  return a;
}
