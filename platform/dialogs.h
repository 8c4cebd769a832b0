// The platform's modal dialogs as plain descriptions: file Open / Save
// choosers and a small form of fields. A backend shows them (FLTK: the
// system's chooser or FLTK's own, and a form window); the headless one
// answers them from a script. Every dialog works by keyboard alone: the
// first field has the focus, Enter accepts, Escape cancels.
#pragma once

#include <string>
#include <vector>

namespace tandor {

// A file type of a chooser: "Cursor files" with the pattern "*.cur".
struct TFileFilter {
  std::string Name;
  std::string Pattern;
};

struct TFileDialog {
  enum class TKind { Open, Save };
  TKind Kind = TKind::Open;
  std::string Title;
  std::vector<TFileFilter> Filters;
  // In: the filter shown first; out: the one the user chose (0-based).
  int FilterIndex = 0;
  // In: the name proposed (Save) or the folder to start in; out: the
  // file chosen.
  std::string FileName;
};

// One field of a form dialog. Integer: Value within Min..Max. Choice:
// Choices[Value]. Text: Text.
struct TDialogField {
  enum class TKind { Integer, Choice, Text };
  TKind Kind = TKind::Integer;
  std::string Label;
  int Value = 0;
  int Min = 0;
  int Max = 0;
  std::vector<std::string> Choices;
  std::string Text;

  static TDialogField Integer(std::string Label, int Value, int Min, int Max);
  static TDialogField Choice(std::string Label, std::vector<std::string> Choices, int Value);
  static TDialogField TextField(std::string Label, std::string Text);
  // Sets the field from its text as typed (a number, a choice's name or
  // text); false when that is no valid value (the field is unchanged).
  bool SetFromText(const std::string& Typed);
};

}  // namespace tandor
