#pragma once
// A stand-in for a full disk while a WriteLimit lives, where the system has one.
#if defined(_WIN32)
#include "write_limit_windows.h"
#else
#include "write_limit_posix.h"
#endif
