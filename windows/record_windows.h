#pragma once
// The window a practice of the missed questions ends with when no question is left to
// practise: a zooming, shadowed PopupWindow that gives back what it covered.

#include "screen/text_screen.h"

namespace quorvex {

// Says that every question's last answer is right; returns after one key press.
void ShowNoneMissed(TextScreen& screen);

}  // namespace quorvex
