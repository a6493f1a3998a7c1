/*
 * Shows web pages by hosting a browser control in a child window and joins the two sides: property
 * writes are stored in `own_` and pushed to the control, while the control's notifications are
 * raised as unit events. `host_` exists only between a successful `CreateUnitWindow` and the end
 * of the window, so code that reaches the control checks it first. Settings written before that
 * wait in `own_` and are applied on creation. While an address or title event runs, a temporary
 * value stands in for what the control reports.
 */
#include "htmlviewer_unit.h"

#include <utility>

#include "../../runtime/ids.h"
#include "../core/gbk.h"

namespace htmlview {
namespace {

constexpr UINT kClassStyle = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;

// Gives a value a new content for the lifetime of the owner and restores
// the old one afterwards (events may nest: a handler may navigate).
template <class T>
class ScopedOverride {
public:
    // The exchange puts the new value in place and keeps the old one. With nested events, address
    // A is replaced by B for the inner event, A returns when that ends, and the outer owner then
    // restores the empty state.
    ScopedOverride(T& target, T value) : target_(target), saved_(std::exchange(target, std::move(value))) {}
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;
    ~ScopedOverride() { target_ = std::move(saved_); }

private:
    T& target_;
    T saved_;
};

// VARIANT_TRUE is -1, not 1, so a plain conversion from `bool` would not give it.
VARIANT_BOOL VariantBool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

using core::BooleanValue;
using core::TextValue;

// A handler cancels by giving the value false; no handler, or any other
// outcome, lets the control go on.
bool LetsProceed(const rt::EventResult& result) { return !(result.present && result.value == 0); }

// Takes the length stored with the BSTR instead of looking for a terminator; a null BSTR counts as
// an empty string.
std::string FromControl(BSTR text) {
    return text != nullptr ? core::WideToGbk(std::wstring_view(text, SysStringLen(text))) : std::string();
}

}  // namespace

HtmlViewerUnit::HtmlViewerUnit(core::LoadedWindow& window, const core::UnitDefinition& definition,
                               HtmlViewerSettings settings)
    : Unit(window, definition), own_(std::move(settings)) {}

// The control goes before the box's window, which the base destroys.
HtmlViewerUnit::~HtmlViewerUnit() { host_.reset(); }

bool HtmlViewerUnit::CreateUnitWindow(HWND parent, DWORD style) {
    RegisterUnitClass(kClassName, kClassStyle, LoadCursorW(nullptr, IDC_ARROW),
                      static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const core::UnitDefinition& place = settings();
    if (CreateOwnedWindow(0, kClassName, L"", style, place.left, place.top, place.width, place.height, parent) ==
        nullptr)
        return false;

    // The host needs an existing window as the control's parent, so it comes second; if it fails,
    // the window just made is taken down again.
    host_ = BrowserHost::Create(hwnd(), *this);
    if (!host_) {
        DestroyWindow(hwnd());
        return false;
    }
    // Offline and silent go in before the first navigation, so that the first page already loads
    // under them.
    ApplyOffline();
    ApplySilent();
    // A size from the record has not been limited yet, unlike one written through
    // `WriteOwnProperty`.
    own_.fontSize = LimitFontSize(own_.fontSize);
    ApplyFontSize();
    if (!own_.url.empty()) Navigate();
    return true;
}

void HtmlViewerUnit::ApplyOffline() {
    if (host_) host_->browser().put_Offline(VariantBool(own_.offline));
}

void HtmlViewerUnit::ApplySilent() {
    if (host_) host_->browser().put_Silent(VariantBool(own_.silent));
}

void HtmlViewerUnit::ApplyFontSize() {
    if (!host_) return;
    UniqueVariant step = UniqueVariant::Int32(own_.fontSize);
    host_->browser().ExecWB(OLECMDID_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, step.get(), nullptr);
}

// The stored address alone: no flags, target frame, post data or headers.
// Whatever the control makes of it is its own affair.
void HtmlViewerUnit::Navigate() {
    if (!host_) return;
    // SysAllocString copies the text, so the temporary wide string may go at the end of this
    // statement.
    const UniqueBstr address(core::GbkToWide(own_.url).c_str());
    UniqueVariant flags = UniqueVariant::Int32(0);
    UniqueVariant targetFrame = UniqueVariant::NoString();
    // Left as VT_EMPTY, which means no post data.
    UniqueVariant postData;
    UniqueVariant headers = UniqueVariant::NoString();
    host_->browser().Navigate(address.get(), flags.get(), targetFrame.get(), postData.get(), headers.get());
}

// Falls back to the stored address when there is no control or it fails to answer; `CurrentTitle`
// has no stored value to use and gives an empty text.
std::string HtmlViewerUnit::CurrentUrl() {
    UniqueBstr url;
    if (!host_ || FAILED(host_->browser().get_LocationURL(url.put()))) return own_.url;
    return FromControl(url.get());
}

std::string HtmlViewerUnit::CurrentTitle() {
    UniqueBstr title;
    if (!host_ || FAILED(host_->browser().get_LocationName(title.put()))) return {};
    return FromControl(title.get());
}

void HtmlViewerUnit::WriteOwnProperty(int index, int /*subIndex*/, core::PropertyValue value) {
    switch (index) {
    case kFontSize:
        own_.fontSize = LimitFontSize(static_cast<std::int32_t>(value.low));
        ApplyFontSize();
        break;
    case kOffline:
        own_.offline = value.low != 0;
        ApplyOffline();
        break;
    case kSilent:
        own_.silent = value.low != 0;
        ApplySilent();
        break;
    case kUrl:
        // Stored first: without a control `Navigate` returns at once, and `CreateUnitWindow` later
        // opens the stored address if it is not empty.
        own_.url = core::TextOf(value);
        Navigate();
        break;
    default:  // StatusText, Caption and PreviewInDesignMode take no writes
        break;
    }
}

core::PropertyValue HtmlViewerUnit::ReadOwnProperty(int index, int /*subIndex*/) {
    VARIANT_BOOL state = VARIANT_FALSE;
    switch (index) {
    case kFontSize:
        return core::IntegerValue(own_.fontSize);
    case kOffline:
        // The control is asked, not `own_`; without one the answer stays false.
        if (host_) host_->browser().get_Offline(&state);
        return BooleanValue(state == VARIANT_TRUE);
    case kSilent:
        if (host_) host_->browser().get_Silent(&state);
        return BooleanValue(state == VARIANT_TRUE);
    case kUrl:
        // During an address event the control may still report the previous page, so the event's
        // own address wins. Otherwise reading also replaces the stored address with the current
        // one.
        if (eventUrl_) return TextValue(*eventUrl_);
        own_.url = CurrentUrl();
        return TextValue(own_.url);
    case kStatusText:
        return TextValue(statusText_);
    case kCaption:
        if (eventTitle_) return TextValue(*eventTitle_);
        caption_ = CurrentTitle();
        return TextValue(caption_);
    case kPreviewInDesignMode:
        return BooleanValue(false);
    default:
        return {};
    }
}

// Offers keyboard messages to the control before normal dispatch, since it handles its shortcut
// keys only when asked this way. True means the control has used up the message.
bool HtmlViewerUnit::PreTranslateMessage(MSG& message) {
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return false;
    return host_ && host_->TranslateAccelerator(message);
}

LRESULT HtmlViewerUnit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE: {
        const LRESULT result = Default(message, wParam, lParam);
        OnSize();
        return result;
    }
    case WM_SETFOCUS: {
        const LRESULT result = Default(message, wParam, lParam);
        OnSetFocus();
        return result;
    }
    case WM_DESTROY:
        // WM_DESTROY reaches a parent before its children are destroyed, so the control can still
        // be deactivated and closed while its window exists.
        OnDestroy();
        return Default(message, wParam, lParam);
    default:  // WM_PAINT among them: the control draws itself, the class brush the rest
        return Default(message, wParam, lParam);
    }
}

void HtmlViewerUnit::OnSize() {
    if (host_) host_->FitToHost();
}

void HtmlViewerUnit::OnSetFocus() {
    if (host_) host_->Focus();
}

// `reset` clears the pointer before it deletes the host, so messages arriving during the teardown
// already find `host_` null. A later reset, as in the destructor, does nothing.
void HtmlViewerUnit::OnDestroy() { host_.reset(); }

void HtmlViewerUnit::OnSystemWindowGone() { host_.reset(); }

// The override lasts exactly as long as `RaiseEvent`, so a handler reading the address property
// gets `url`; afterwards the control is asked again.
rt::EventResult HtmlViewerUnit::RaiseWithUrl(int eventIndex, const std::wstring& url) {
    const ScopedOverride<std::optional<std::string>> during(eventUrl_, core::WideToGbk(url));
    return RaiseEvent(eventIndex);
}

// Returning false makes the event sink set the notification's Cancel argument, which stops the
// navigation.
bool HtmlViewerUnit::OnBeforeNavigate(const std::wstring& url) {
    return LetsProceed(RaiseWithUrl(kEventBeforeNavigate, url));
}

void HtmlViewerUnit::OnNavigateComplete(const std::wstring& url) { RaiseWithUrl(kEventNavigateComplete, url); }

void HtmlViewerUnit::OnDownloadBegin() { RaiseEvent(kEventDownloadBegin); }

void HtmlViewerUnit::OnProgressChange(long progress, long maximum) {
    // MulDiv rounds to the nearest whole number: 50 of 200 gives 25, 2 of 3 gives 67. A maximum of
    // 0 is reported as 100, because MulDiv would return -1 for it.
    const std::int32_t percent = maximum == 0 ? 100 : MulDiv(progress, 100, maximum);
    const rt::ArgumentRecord args[] = {rt::IntegerRecord(percent)};
    RaiseEvent(kEventProgressChange, args, 1);
}

void HtmlViewerUnit::OnDownloadComplete() { RaiseEvent(kEventDownloadComplete); }

void HtmlViewerUnit::OnDocumentComplete(const std::wstring& url) { RaiseWithUrl(kEventDocumentComplete, url); }

void HtmlViewerUnit::OnStatusTextChange(const std::wstring& text) {
    // Kept after the event, unlike the event address and title, because reads of the status text
    // are answered from this member alone.
    statusText_ = core::WideToGbk(text);
    RaiseEvent(kEventStatusTextChange);
}

void HtmlViewerUnit::OnTitleChange(const std::wstring& title) {
    const ScopedOverride<std::optional<std::string>> during(eventTitle_, core::WideToGbk(title));
    RaiseEvent(kEventTitleChange);
}

void HtmlViewerUnit::OnCommandStateChange(long command, bool enabled) {
    const std::optional<std::int32_t> which = CommandStateArgument(command);
    // A command with no matching argument value raises no event.
    if (!which) return;
    const rt::ArgumentRecord args[] = {rt::IntegerRecord(*which), rt::IntegerRecord(enabled ? 1 : 0)};
    RaiseEvent(kEventCommandStateChange, args, 2);
}

// No address is set for this event, so a handler reading the address property gets the current
// page's, not that of the window to be opened.
bool HtmlViewerUnit::OnNewWindow() { return LetsProceed(RaiseEvent(kEventNewWindow)); }

}  // namespace htmlview
