// Dialog fields: their makers and their values from typed text.
#include "platform/dialogs.h"

#include <cerrno>
#include <cstdlib>

namespace tandor {

// Value is stored as given; Min and Max are checked only in SetFromText.
TDialogField TDialogField::Integer(std::string Label, int Value, int Min, int Max) {
  TDialogField field;
  field.Kind = TKind::Integer;
  field.Label = std::move(Label);
  field.Value = Value;
  field.Min = Min;
  field.Max = Max;
  return field;
}

TDialogField TDialogField::Choice(std::string Label, std::vector<std::string> Choices, int Value) {
  TDialogField field;
  field.Kind = TKind::Choice;
  field.Label = std::move(Label);
  field.Choices = std::move(Choices);
  field.Value = Value;
  return field;
}

TDialogField TDialogField::TextField(std::string Label, std::string Text) {
  TDialogField field;
  field.Kind = TKind::Text;
  field.Label = std::move(Label);
  field.Text = std::move(Text);
  return field;
}

bool TDialogField::SetFromText(const std::string& Typed) {
  switch (Kind) {
    case TKind::Integer: {
      if (Typed.empty() || Typed.size() > 10) return false;
      char* end = nullptr;
      // strtol sets errno on overflow but never resets it, so an older error would otherwise
      // reject a good number.
      errno = 0;
      const long value = std::strtol(Typed.c_str(), &end, 10);
      // Text left after the digits is refused, as in "12px". The range is checked on the long,
      // before the cast to int can lose anything.
      if (errno != 0 || *end != '\0' || value < Min || value > Max) return false;
      Value = static_cast<int>(value);
      return true;
    }
    case TKind::Choice:
      // The match is exact, including case; of two equal names the first one's index is taken.
      for (size_t i = 0; i < Choices.size(); ++i) {
        if (Choices[i] == Typed) {
          Value = static_cast<int>(i);
          return true;
        }
      }
      return false;
    case TKind::Text:
      Text = Typed;
      return true;
  }
  return false;
}

}  // namespace tandor
