// Where the program may load DLLs from: its own folder (Qt, the MinGW runtime, the plugins
// beside it) and the system folder, never the current folder or PATH, where anyone who can
// write a file there could plant one. Run before main() and before any of our static
// initialisers, so that nothing of ours loads a library earlier; the DLLs the program imports
// are resolved by the loader before that, from its own folder first.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00  // Qt 6 needs Windows 10 anyway
#endif
#include <windows.h>

namespace {

[[gnu::constructor(101)]] void RestrictDllSearch() {
  // For every later LoadLibrary and LoadLibraryEx without search flags, and for the
  // dependencies of a DLL loaded by its full path (Qt's plugins).
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  // The legacy search order too: an empty string takes the current folder out of it.
  SetDllDirectoryW(L"");
  SetSearchPathMode(BASE_SEARCH_PATH_ENABLE_SAFE_SEARCHMODE | BASE_SEARCH_PATH_PERMANENT);
}

}  // namespace
