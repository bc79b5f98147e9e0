// TRadioButtonML: the radio button whose caption wraps onto several lines to
// fit the control's width; the same control as TCheckBoxML (see CheckBoxML.h)
// on a radio button.
#pragma once
#include "CheckBoxML.h"

using TRadioButtonML = TMultiLineButton<TRadioButton>;

extern template class TMultiLineButton<TRadioButton>;
