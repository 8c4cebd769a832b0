// Our own modal message box: the text, an optional icon and the buttons in
// Windows order (Yes | No | Cancel, Yes | No, or OK). Enter answers the
// button that has the focus, the first one when the box opens; Escape and the window's close button answer Cancel, or
// No in a box without Cancel, or OK in a box with OK alone.
#pragma once

#include <string>

class Fl_Window;

namespace tandor {

// Flags as for IBackend::MessageBox; returns IDYES, IDNO, IDCANCEL or IDOK.
// The box is centred over Owner when it is shown, else on the screen.
int RunMessageDialog(const std::string& Text, const std::string& Caption, unsigned Flags, Fl_Window* Owner);

// The standard error box: the message, an error icon and OK.
void RunErrorDialog(const std::string& Message, Fl_Window* Owner);

}  // namespace tandor
