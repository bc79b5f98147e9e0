// The X server repeats a key held down past its repeat delay, and to the
// server a simulated key is held from its press until its release. On a
// loaded machine the program may take longer than that delay to handle the
// press, and a typed "text" arrives as "texxxxxxt". GUI tests turn the
// server's key repeat off before their first key press; the setting holds
// while the test program stays connected. True when it is off.
#pragma once

bool VxTurnOffKeyRepeat();
