#pragma once
// Window messages, virtual keys, keystroke flags and colours as plain numbers, with the values
// Windows gives them. The portable core uses these names and never includes <windows.h>.
#include <cstdint>

namespace tastiera {

// An opaque window handle of the window system; 0 means "no window".
using WindowHandle = std::uintptr_t;

namespace wm {
constexpr unsigned kMove = 0x0003;
constexpr unsigned kActivate = 0x0006;
constexpr unsigned kSetText = 0x000C;
constexpr unsigned kGetText = 0x000D;
constexpr unsigned kGetTextLength = 0x000E;
constexpr unsigned kKeyDown = 0x0100;
constexpr unsigned kKeyUp = 0x0101;
constexpr unsigned kChar = 0x0102;
constexpr unsigned kCopy = 0x0301;
constexpr unsigned kPaste = 0x0302;
constexpr unsigned kBmClick = 0x00F5;
constexpr unsigned kEmGetLineCount = 0x00BA;
constexpr unsigned kEmGetTextMode = 0x0400 + 90;  // WM_USER + 90: rich edits only
}  // namespace wm

namespace vk {
constexpr unsigned kBack = 8;
constexpr unsigned kReturn = 13;
constexpr unsigned kShift = 16;
constexpr unsigned kControl = 17;
constexpr unsigned kMenu = 18;  // Alt
constexpr unsigned kCapital = 20;
constexpr unsigned kSpace = 32;
constexpr unsigned kNext = 34;  // Page Down
constexpr unsigned kEnd = 35;
constexpr unsigned kLeft = 37;
constexpr unsigned kUp = 38;
constexpr unsigned kRight = 39;
constexpr unsigned kDown = 40;
constexpr unsigned kDelete = 46;
constexpr unsigned k0 = 48;        // digits '0'..'9' are 48..57, letters 'A'..'Z' are 65..90
constexpr unsigned kMultiply = 106;  // numeric pad
constexpr unsigned kAdd = 107;
constexpr unsigned kSubtract = 109;
constexpr unsigned kDivide = 111;
constexpr unsigned kF1 = 112;  // F1..F12 are 112..123
constexpr unsigned kRMenu = 165;  // right Alt (AltGr on the Italian layout)
// The keys whose character depends on the layout. The comments give the Italian layout's
// characters, unshifted / shifted, as the keyboard's table uses them.
constexpr unsigned kOemPlus = 187;    // + *
constexpr unsigned kOemComma = 188;   // , ;
constexpr unsigned kOemMinus = 189;   // - _
constexpr unsigned kOemPeriod = 190;  // . :
constexpr unsigned kOem3 = 192;       // ò ç  (AltGr: @)
constexpr unsigned kOem4 = 219;       // ' ?
constexpr unsigned kOem5 = 220;       // \ |
constexpr unsigned kOem6 = 221;       // ì ^
constexpr unsigned kOem102 = 226;     // < >
}  // namespace vk

// keybd_event flags.
namespace kef {
constexpr unsigned kExtendedKey = 1;
constexpr unsigned kKeyUp = 2;
}  // namespace kef

// Shift state of a mouse press: the bits of the form library's shift-state set.
namespace shift {
constexpr unsigned kShift = 1u << 0;
constexpr unsigned kAlt = 1u << 1;
constexpr unsigned kCtrl = 1u << 2;
constexpr unsigned kLeft = 1u << 3;
constexpr unsigned kRight = 1u << 4;
constexpr unsigned kMiddle = 1u << 5;
constexpr unsigned kDouble = 1u << 6;
}  // namespace shift
using ShiftState = unsigned;

// Colours: 0x00BBGGRR as Windows stores them; system colours are 0xFF000000 | COLOR_xxx index,
// resolved by the shell with GetSysColor.
using Color = std::uint32_t;
namespace clr {
constexpr Color kBlack = 0x000000;
constexpr Color kMaroon = 0x000080;
constexpr Color kNavy = 0x800000;
constexpr Color kPurple = 0x800080;
constexpr Color kRed = 0x0000FF;
constexpr Color kSilver = 0xC0C0C0;
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kYellow = 0x00FFFF;
constexpr Color kSystemFlag = 0xFF000000;
constexpr Color kMenu = kSystemFlag | 4;
constexpr Color kWindow = kSystemFlag | 5;
constexpr Color kWindowText = kSystemFlag | 8;
constexpr Color kBtnFace = kSystemFlag | 15;
constexpr Color kInfoBk = kSystemFlag | 24;
constexpr Color kDefault = kBtnFace;
constexpr bool IsSystem(Color c) { return (c & kSystemFlag) == kSystemFlag; }
}  // namespace clr

}  // namespace tastiera
