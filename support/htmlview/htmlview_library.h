#pragma once
// The HTML browser box support library.

namespace htmlview {

// Starts loading the web-browser control's server on a worker thread
// (server_preload.h), so that the first browser box finds it in memory.
void PrepareLibrary();

// Connects the library to the runtime: registers the `HtmlViewer` unit type.
void ConnectLibrary();

}  // namespace htmlview
