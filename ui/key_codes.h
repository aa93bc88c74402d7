// SPDX-License-Identifier: MIT
// Key codes as the program sees them: an ordinary key gives its character
// code (1-255), an extended key 256 times its PC scan code, no key 0.
#ifndef LINDEN_UI_KEY_CODES_H_
#define LINDEN_UI_KEY_CODES_H_

#include <cstdint>

using KeyCode = int32_t;

constexpr KeyCode kKeyNone = 0;
constexpr KeyCode kKeyBackspace = 8;
constexpr KeyCode kKeyTab = 9;
constexpr KeyCode kKeyEnter = 13;
constexpr KeyCode kKeyEscape = 27;

constexpr KeyCode ExtendedKey(int scanCode) { return 256 * scanCode; }

constexpr KeyCode kKeyShiftTab = ExtendedKey(15);   // 3840
constexpr KeyCode kKeyF1 = ExtendedKey(59);         // 15104
constexpr KeyCode kKeyF2 = ExtendedKey(60);         // 15360
constexpr KeyCode kKeyF3 = ExtendedKey(61);
constexpr KeyCode kKeyF4 = ExtendedKey(62);
constexpr KeyCode kKeyF5 = ExtendedKey(63);
constexpr KeyCode kKeyF6 = ExtendedKey(64);
constexpr KeyCode kKeyF7 = ExtendedKey(65);
constexpr KeyCode kKeyF8 = ExtendedKey(66);
constexpr KeyCode kKeyF9 = ExtendedKey(67);
constexpr KeyCode kKeyF10 = ExtendedKey(68);
constexpr KeyCode kKeyF11 = ExtendedKey(133);
constexpr KeyCode kKeyF12 = ExtendedKey(134);
constexpr KeyCode kKeyHome = ExtendedKey(71);       // 18176
constexpr KeyCode kKeyUp = ExtendedKey(72);         // 18432
constexpr KeyCode kKeyPageUp = ExtendedKey(73);
constexpr KeyCode kKeyLeft = ExtendedKey(75);       // 19200
constexpr KeyCode kKeyRight = ExtendedKey(77);      // 19712
constexpr KeyCode kKeyEnd = ExtendedKey(79);        // 20224
constexpr KeyCode kKeyDown = ExtendedKey(80);       // 20480
constexpr KeyCode kKeyPageDown = ExtendedKey(81);
constexpr KeyCode kKeyInsert = ExtendedKey(82);     // 20992
constexpr KeyCode kKeyDelete = ExtendedKey(83);
constexpr KeyCode kKeyCtrlLeft = ExtendedKey(115);
constexpr KeyCode kKeyCtrlRight = ExtendedKey(116);
constexpr KeyCode kKeyCtrlEnd = ExtendedKey(117);
constexpr KeyCode kKeyCtrlHome = ExtendedKey(119);

// Control characters typed with Ctrl.
constexpr KeyCode CtrlKey(char letter) { return letter - 'A' + 1; }

#endif  // LINDEN_UI_KEY_CODES_H_
