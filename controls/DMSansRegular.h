#pragma once

namespace tarnwell::fonts
{
// DM Sans Regular as TrueType, converted at build time from the pinned
// package (see controls/CMakeLists.txt) and compiled in. One copy per binary.
extern const unsigned char dmSansRegular[];
extern const int dmSansRegularSize;
} // namespace tarnwell::fonts
