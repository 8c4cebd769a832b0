// X key symbols to the virtual-key codes forms receive (platform/keys.h).
#pragma once

#include <cstdint>

namespace tandor {

// The code of a key by its unshifted key symbol (X11 keysym), or 0 for a
// key the forms do not know. Letters give their upper-case code whatever
// the shift state; "=" and "+" both give VK_OEM_PLUS, so that the plus key
// works without Shift on every keyboard layout.
uint16_t VirtualKeyOf(unsigned long KeySym);

}  // namespace tandor
