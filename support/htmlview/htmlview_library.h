#pragma once
// The HTML browser box support library.

namespace htmlview {

// Connects the library to the runtime: registers the `HtmlViewer` unit type.
void ConnectLibrary();

}  // namespace htmlview
