// The two check-box pictures of the desktop theme, for lists that show a
// check mark per row as an image: index 0 an unticked box, index 1 a ticked
// one, each drawn on white.
#pragma once

class wxImageList;
class wxWindow;

// Appends the two pictures to AImageList (callers pass an empty list). An
// image list that holds nothing yet is first created at the theme's check-box
// size for AWindow (its screen and scale). False when the list could not take
// the pictures.
bool FillCheckMarkImageList(wxImageList& AImageList, wxWindow* AWindow);
