#include "htmlview_library.h"

#include "../../runtime/ids.h"
#include "../core/runtime_state.h"
#include "htmlviewer_unit.h"
#include "server_preload.h"

namespace htmlview {

void ConnectLibrary() {
    // The window is made before its units: the control's server loads meanwhile.
    PreloadBrowserServer();
    // An empty record stands for all defaults, so the box's record has a reader of its own.
    core::Runtime::Get().RegisterUnitType(rt::kTypeHtmlViewer,
                                          &core::MakeUnit<HtmlViewerUnit, HtmlViewerSettings, &ReadHtmlViewerSettings>);
}

}  // namespace htmlview
