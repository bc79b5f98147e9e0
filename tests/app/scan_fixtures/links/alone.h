// A header that no source of its folder includes (a host includes it): its
// code is read too.
#pragma once
#include <functional>

struct TAloneButton {
  std::function<void()> OnClick;
};

inline void HookAlone(TAloneButton& MemberButton, int* ACounted) {
  MemberButton.OnClick = [ACounted] { ++*ACounted; };
}
