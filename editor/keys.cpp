// The hints that name the window's keys; the keys themselves are the menu
// items' shortcuts (menu_bar.cpp).
#include "editor/form1.h"

namespace tandor {

void TForm1::AddKeyHints() {
  ZoomOutButton->Hint = "Zoom out (-)";
  ZoomInButton->Hint = "Zoom in (+)";
  ShowGrid->Hint = "Show the grid (G)";
  EntryUpDown->Hint = "Previous / next entry (Page Up / Page Down)";
  EntryCounter->Hint = "Ctrl+Z undo, Ctrl+Y redo, Ctrl+S save, Ctrl+W close";
}

}  // namespace tandor
