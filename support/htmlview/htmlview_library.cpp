#include "htmlview_library.h"

#include "../../runtime/ids.h"
#include "../core/runtime_state.h"
#include "htmlviewer_unit.h"

namespace htmlview {

void ConnectLibrary() { core::Runtime::Get().RegisterUnitType(rt::kTypeHtmlViewer, &HtmlViewerUnit::Make); }

}  // namespace htmlview
