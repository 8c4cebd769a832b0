// The X key symbols the window turns into the forms' key codes.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "platform/fltk/key_map.h"
#include "platform/keys.h"

namespace tandor {
namespace {

// One row of the table: VirtualKeyOf(KeySym) must equal Code, where 0 stands for a symbol without
// a key code, such as F5 here.
struct TKeyCase {
  // Ends up in the test's name, so it must be unique in the table and hold only letters, digits or
  // underscores.
  const char* Name;
  unsigned long KeySym;
  uint16_t Code;
};

class KeyMap : public ::testing::TestWithParam<TKeyCase> {};

TEST_P(KeyMap, GivesTheVirtualKey) { EXPECT_EQ(VirtualKeyOf(GetParam().KeySym), GetParam().Code); }

// Both cases of a letter expect the capital: XK_z (0x7A) and XK_Z (0x5A) give 'Z'. Equal and plus
// likewise share VK_OEM_PLUS, while the keypad's plus has its own VK_ADD. Underscore expects 0
// although minus has a code.
INSTANTIATE_TEST_SUITE_P(
    Fltk, KeyMap,
    ::testing::Values(TKeyCase{"LowerZ", XK_z, 'Z'}, TKeyCase{"UpperZ", XK_Z, 'Z'}, TKeyCase{"LowerA", XK_a, 'A'},
                      TKeyCase{"Digit", XK_7, '7'}, TKeyCase{"Equal", XK_equal, VK_OEM_PLUS},
                      TKeyCase{"Plus", XK_plus, VK_OEM_PLUS}, TKeyCase{"Minus", XK_minus, VK_OEM_MINUS},
                      TKeyCase{"KeypadPlus", XK_KP_Add, VK_ADD}, TKeyCase{"KeypadMinus", XK_KP_Subtract, VK_SUBTRACT},
                      TKeyCase{"PageUp", XK_Prior, VK_PRIOR}, TKeyCase{"PageDown", XK_Next, VK_NEXT},
                      TKeyCase{"KeypadPageUp", XK_KP_Prior, VK_PRIOR}, TKeyCase{"Insert", XK_Insert, VK_INSERT},
                      TKeyCase{"Delete", XK_Delete, VK_DELETE}, TKeyCase{"Space", XK_space, VK_SPACE},
                      TKeyCase{"Comma", XK_comma, VK_OEM_COMMA}, TKeyCase{"Period", XK_period, VK_OEM_PERIOD},
                      TKeyCase{"Escape", XK_Escape, VK_ESCAPE}, TKeyCase{"Left", XK_Left, VK_LEFT},
                      TKeyCase{"Down", XK_Down, VK_DOWN}, TKeyCase{"F5", XK_F5, 0},
                      TKeyCase{"Underscore", XK_underscore, 0}, TKeyCase{"NoSymbol", 0, 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace tandor
