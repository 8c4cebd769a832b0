// The window's keys, and the hints that name them.
#include "editor/form1.h"
#include "platform/keys.h"

namespace tandor {

void TForm1::AddKeyHints() {
  Button1->Hint = "Zoom out (-)";
  Button2->Hint = "Zoom in (+)";
  ShowGrid->Hint = "Show the grid (G)";
  Navigate->Hint = "Previous / next entry (Page Up / Page Down)";
  Label2->Hint = "Ctrl+Z undo, Ctrl+Y redo, Ctrl+S save, Ctrl+W close";
}

void TForm1::FormKeyDown(TObject* /*Sender*/, uint16_t& Key, TShiftState Shift) {
  if (!FCursors || FCursors->Count() == 0 || (Shift & ssAlt)) return;
  const uint16_t key = Key;
  Key = 0;  // taken, also when its action fails or keeps the window open
  if (Shift & ssCtrl) {
    switch (key) {
      case 'Z':
        if (Shift & ssShift)
          Redo();
        else
          Undo();
        break;
      case 'Y':
        Redo();
        break;
      case 'S':
        SaveDocument();
        break;
      case 'W':
      case 'Q':
        Close();
        break;
      default:
        Key = key;
        break;
    }
    return;
  }
  switch (key) {
    case VK_OEM_PLUS:
    case VK_ADD:
      Button2Click(Button2);
      break;
    case VK_OEM_MINUS:
    case VK_SUBTRACT:
      Button2Click(Button1);
      break;
    case 'G':
      ShowGrid->Click();
      break;
    case VK_PRIOR:
      EndStroke();
      Navigate->ArrowPress(TUDBtnType::btPrev);
      break;
    case VK_NEXT:
      EndStroke();
      Navigate->ArrowPress(TUDBtnType::btNext);
      break;
    default:
      Key = key;
      break;
  }
}

}  // namespace tandor
