// Loads a DLL by its bare name, as Qt and the system libraries do with the ones they load on
// demand: exit code 0 when it was not found, 1 when something was loaded. Built with the
// program's own search restriction (app/windows/dll_search.cpp) and without it, to show that
// the test sees a planted DLL where nothing stops it.
#include <windows.h>

int main() {
  return LoadLibraryW(L"sveltara_probe.dll") == nullptr ? 0 : 1;
}
