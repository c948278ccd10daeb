// UTF-8 and Windows' wide strings, both ways: paths are UTF-8 inside the game.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

// Converts text between UTF-8 and UTF-16 for the wide Windows calls. Both directions measure
// first, then fill a string of exactly that size; empty input returns early because the system
// calls reject a zero length.
inline std::string utf8Of(const std::wstring& wide)
{
    if (wide.empty()) return "";
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(), size, nullptr,
                        nullptr);
    return narrow;
}

inline std::wstring wideOf(const std::string& narrow)
{
    if (narrow.empty()) return L"";
    // The explicit length leaves out the terminator, so size counts text alone: two bytes of é
    // give 1.
    const int size = MultiByteToWideChar(CP_UTF8, 0, narrow.data(), static_cast<int>(narrow.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, narrow.data(), static_cast<int>(narrow.size()), wide.data(), size);
    return wide;
}
