// TRegExprU: the regular-expression engine on code points (UTF-32 strings).
//
// One unit is one character, also beyond U+FFFF: ".", a negated class, "\W",
// "\D" and "\S" always take a whole character, never half of a surrogate pair
// or one byte of a UTF-8 sequence. Otherwise it is the UTF-16 engine: the same
// word, space and line-separator sets, the same syntax, and "\x{...}" names
// any character up to U+10FFFF. The one-call functions run on it whenever a
// pattern deals in characters beyond ASCII (see QNKRegExprFuncs.h).
#pragma once
#include "QNKRegExprCore.h"

class TRegExprU : public TRegExprCore<char32_t> {
 public:
  TRegExprU() = default;
};
