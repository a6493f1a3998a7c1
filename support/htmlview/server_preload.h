#pragma once
// The web-browser control's in-process server, loaded ahead of the first
// browser box. Loading it (and the libraries it pulls in) is most of what the
// first CoCreateInstance of the control costs; a worker thread does it while
// the user-interface thread goes on starting the runtime and making the
// window, so that the box finds the server in memory.

#include <windows.h>

#include <string>

namespace htmlview {

// The file that the registry names as the in-process server of `clsid`,
// environment strings expanded; empty when there is none.
std::wstring InprocServerFile(REFCLSID clsid);

// Starts loading the web-browser control's server on a worker thread, once per
// process; later calls do nothing. Only a server named by a full path is
// loaded ahead (a bare file name is left to COM's own search when the control
// is made). A failure is silent: making the control reports it. The server stays
// loaded for the life of the process.
void PreloadBrowserServer();

}  // namespace htmlview
