#include "windows/record_windows.h"

#include "windows/popup_window.h"

namespace quorvex {

void ShowNoneMissed(TextScreen& screen) {
  PopupWindow window(screen, 17, 9, 62, 14);
  window.SetZoom(20);
  window.SetTitle(" Missed questions ");
  window.AddDropShadow();
  window.Open();
  window.PutText(2, 2, "Every question's last answer is right:");
  window.PutText(3, 2, "no missed question is left to practise.");
  window.PutText(5, 2, "Press a key to end the session ...");
  screen.HideCursor();
  WaitKey(screen);
  screen.NormalCursor();
  window.Close();
}

}  // namespace quorvex
