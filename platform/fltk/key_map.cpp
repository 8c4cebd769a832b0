/*
 * Maps an X keysym to a virtual-key code with three range checks, then a switch for single keys,
 * keeping no state.
 */
#include "platform/fltk/key_map.h"

#include <X11/keysym.h>

#include "platform/keys.h"

namespace tandor {

uint16_t VirtualKeyOf(unsigned long KeySym) {
  // Each range relies on consecutive keysyms and codes: XK_c lies 2 above XK_a, so it gives 'A' +
  // 2 = 'C', and XK_C gives the same.
  if (KeySym >= XK_a && KeySym <= XK_z) return static_cast<uint16_t>('A' + (KeySym - XK_a));
  if (KeySym >= XK_A && KeySym <= XK_Z) return static_cast<uint16_t>('A' + (KeySym - XK_A));
  if (KeySym >= XK_0 && KeySym <= XK_9) return static_cast<uint16_t>('0' + (KeySym - XK_0));
  switch (KeySym) {
    case XK_equal:
    case XK_plus:
      return VK_OEM_PLUS;
    case XK_minus:
      return VK_OEM_MINUS;
    // The keypad's plus and minus keep codes of their own, while its paging, insert and delete
    // keys share those of the main block.
    case XK_KP_Add:
      return VK_ADD;
    case XK_KP_Subtract:
      return VK_SUBTRACT;
    case XK_Prior:
    case XK_KP_Prior:
      return VK_PRIOR;
    case XK_Next:
    case XK_KP_Next:
      return VK_NEXT;
    case XK_Insert:
    case XK_KP_Insert:
      return VK_INSERT;
    case XK_Delete:
    case XK_KP_Delete:
      return VK_DELETE;
    case XK_space:
      return VK_SPACE;
    case XK_comma:
      return VK_OEM_COMMA;
    case XK_period:
      return VK_OEM_PERIOD;
    case XK_Left:
      return VK_LEFT;
    case XK_Right:
      return VK_RIGHT;
    case XK_Up:
      return VK_UP;
    case XK_Down:
      return VK_DOWN;
    case XK_Escape:
      return VK_ESCAPE;

    default:
      return 0;
  }
}

}  // namespace tandor
