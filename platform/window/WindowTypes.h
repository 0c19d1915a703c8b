#pragma once

#include <cstdint>

namespace platform {

// Window handles, message numbers, parameters and results are 32-bit signed values.
using HWND = std::int32_t;
using UINT = std::int32_t;
using WPARAM = std::int32_t;
using LPARAM = std::int32_t;
using LRESULT = std::int32_t;

constexpr UINT WM_MOVE = 3;
constexpr UINT WM_ACTIVATE = 6;
constexpr UINT WM_SYSCOLORCHANGE = 21;
constexpr UINT WM_SETCURSOR = 32;
constexpr UINT WM_NCACTIVATE = 134;
constexpr UINT WM_SYSCOMMAND = 274;
constexpr UINT WM_MOUSEMOVE = 512;
constexpr UINT WM_MOUSELEAVE = 675;
constexpr UINT WM_THEMECHANGED = 794;

constexpr WPARAM SC_CLOSE = 61536;

// wParam of WM_ACTIVATE.
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

// wParam bits of the mouse messages.
constexpr WPARAM MK_LBUTTON = 0x1;
constexpr WPARAM MK_RBUTTON = 0x2;
constexpr WPARAM MK_SHIFT = 0x4;
constexpr WPARAM MK_CONTROL = 0x8;
constexpr WPARAM MK_MBUTTON = 0x10;

// Last-error codes the window layer sets.
constexpr int ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr int ERROR_INVALID_WINDOW_HANDLE = 1400;

constexpr LPARAM makeLParam(int low, int high)
{
    return static_cast<LPARAM>(
        (static_cast<std::uint32_t>(high) << 16) | (static_cast<std::uint32_t>(low) & 0xFFFFu));
}
constexpr int loWord(LPARAM value)
{
    return static_cast<std::int16_t>(value & 0xFFFF);
}
constexpr int hiWord(LPARAM value)
{
    return static_cast<std::int16_t>((value >> 16) & 0xFFFF);
}

} // namespace platform
