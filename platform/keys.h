// Virtual-key codes of the keys the forms use, with the values of the
// Windows virtual-key code table (WinUser.h), so that handlers read as on
// that platform. Letters and digits are their upper-case ASCII codes.
#pragma once

#include <cstdint>

namespace tandor {

constexpr uint16_t VK_RETURN = 0x0D;
constexpr uint16_t VK_ESCAPE = 0x1B;
constexpr uint16_t VK_SPACE = 0x20;
constexpr uint16_t VK_PRIOR = 0x21;  // Page Up
constexpr uint16_t VK_NEXT = 0x22;   // Page Down
constexpr uint16_t VK_INSERT = 0x2D;
constexpr uint16_t VK_LEFT = 0x25;
constexpr uint16_t VK_UP = 0x26;
constexpr uint16_t VK_RIGHT = 0x27;
constexpr uint16_t VK_DOWN = 0x28;
constexpr uint16_t VK_DELETE = 0x2E;
constexpr uint16_t VK_ADD = 0x6B;       // keypad +
constexpr uint16_t VK_SUBTRACT = 0x6D;  // keypad -
constexpr uint16_t VK_F1 = 0x70;
constexpr uint16_t VK_OEM_PLUS = 0xBB;    // the "=" / "+" key
constexpr uint16_t VK_OEM_COMMA = 0xBC;   // the "," key
constexpr uint16_t VK_OEM_MINUS = 0xBD;   // the "-" / "_" key
constexpr uint16_t VK_OEM_PERIOD = 0xBE;  // the "." key

}  // namespace tandor
