// The FLTK dialogs of platform/dialogs.h: the file chooser (the system's
// where FLTK finds one, FLTK's own otherwise) and a form of fields. Both
// work by keyboard alone: the first field has the focus, Enter accepts,
// Escape cancels.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs.h"

class Fl_Window;

namespace tandor {

// True with Dialog.FileName and FilterIndex set when a file was chosen.
bool RunFileDialog(TFileDialog& Dialog);

// True with the fields' values set when the form was accepted. Centred
// over Owner when it is shown.
bool RunFormDialog(const std::string& Caption, std::vector<TDialogField>& Fields, Fl_Window* Owner);

}  // namespace tandor
