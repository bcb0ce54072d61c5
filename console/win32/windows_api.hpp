#pragma once
// <windows.h> as the Windows layer includes it: without the rarely used parts of the API
// (WIN32_LEAN_AND_MEAN), and without its macros min and max, which would replace std::min and
// std::max (NOMINMAX).

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
