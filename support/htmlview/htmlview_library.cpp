#include "htmlview_library.h"

#include "../../runtime/ids.h"
#include "../core/runtime_state.h"
#include "htmlviewer_unit.h"
#include "server_preload.h"

namespace htmlview {

void PrepareLibrary() { PreloadBrowserServer(); }

void ConnectLibrary() {
    // An empty record stands for all defaults, so the box's record has a reader of its own.
    core::Runtime::Get().RegisterUnitType(rt::kTypeHtmlViewer,
                                          &core::MakeUnit<HtmlViewerUnit, HtmlViewerSettings, &ReadHtmlViewerSettings>);
}

}  // namespace htmlview
