#include "ole_host.h"

#include <ocidl.h>

#include <atomic>

namespace htmlview {
namespace {

std::atomic<long> liveHostObjects{0};

// Dispatch identifiers of the control's event interface DWebBrowserEvents2.
constexpr DISPID kStatusTextChange = 102;
constexpr DISPID kDownloadComplete = 104;
constexpr DISPID kCommandStateChange = 105;
constexpr DISPID kDownloadBegin = 106;
constexpr DISPID kProgressChange = 108;
constexpr DISPID kTitleChange = 113;
constexpr DISPID kBeforeNavigate2 = 250;
constexpr DISPID kNewWindow2 = 251;
constexpr DISPID kNavigateComplete2 = 252;
constexpr DISPID kDocumentComplete = 259;
// OnQuit (253), OnVisible (254) and PropertyChange (112) are heard and ignored.

constexpr LONG kControlStyle = WS_CHILD | WS_VISIBLE;

RECT ClientArea(HWND window) {
    RECT area{};
    GetClientRect(window, &area);
    return area;
}

// Reference counting shared by the host's COM objects.
class RefCounted {
protected:
    RefCounted() { ++liveHostObjects; }
    virtual ~RefCounted() { --liveHostObjects; }

    ULONG AddReference() { return ++references_; }
    ULONG DropReference() {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

private:
    std::atomic<ULONG> references_{1};
};

// Argument `n` of a notification, counted in the order in which the event
// interface lists them (DISPPARAMS holds them last first), with variant
// references followed to the value they point at.
const VARIANT* Argument(const DISPPARAMS* params, UINT n) {
    if (params == nullptr || params->rgvarg == nullptr || n >= params->cArgs) return nullptr;
    const VARIANT* value = &params->rgvarg[params->cArgs - 1 - n];
    while (value != nullptr && V_VT(value) == (VT_BYREF | VT_VARIANT)) value = V_VARIANTREF(value);
    return value;
}

// The argument converted to `type`; empty when it cannot be.
UniqueVariant ArgumentAs(const DISPPARAMS* params, UINT n, VARTYPE type) {
    UniqueVariant converted;
    if (const VARIANT* value = Argument(params, n))
        VariantChangeType(converted.get(), const_cast<VARIANT*>(value), 0, type);
    return converted;
}

std::wstring TextArgument(const DISPPARAMS* params, UINT n) {
    UniqueVariant text = ArgumentAs(params, n, VT_BSTR);
    if (V_VT(text.get()) != VT_BSTR || V_BSTR(text.get()) == nullptr) return {};
    return std::wstring(V_BSTR(text.get()), SysStringLen(V_BSTR(text.get())));
}

long IntegerArgument(const DISPPARAMS* params, UINT n) {
    UniqueVariant number = ArgumentAs(params, n, VT_I4);
    return V_VT(number.get()) == VT_I4 ? V_I4(number.get()) : 0;
}

bool BooleanArgument(const DISPPARAMS* params, UINT n) {
    UniqueVariant flag = ArgumentAs(params, n, VT_BOOL);
    return V_VT(flag.get()) == VT_BOOL && V_BOOL(flag.get()) != VARIANT_FALSE;
}

// Sets the notification's Cancel out-argument (a VARIANT_BOOL by reference).
void Cancel(const DISPPARAMS* params, UINT n) {
    const VARIANT* cancel = Argument(params, n);
    if (cancel != nullptr && V_VT(cancel) == (VT_BYREF | VT_BOOL) && V_BOOLREF(cancel) != nullptr)
        *V_BOOLREF(cancel) = VARIANT_TRUE;
}

}  // namespace

// The container's side of the control: client site, in-place site and
// in-place frame in one object. It names the host window as the control's
// parent and hands out the host's client area as the control's place.
class ControlSite final : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame, private RefCounted {
public:
    explicit ControlSite(HWND host) : host_(host) {}

    // The host is going: no more windows or rectangles to hand out.
    void Detach() {
        host_ = nullptr;
        activeObject_.reset();
    }
    // The object the control named as its active one, if any.
    ComPtr<IOleInPlaceActiveObject> activeObject() const { return activeObject_; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
            *out = static_cast<IOleClientSite*>(this);
        } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
            *out = static_cast<IOleInPlaceSite*>(this);
        } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
            *out = static_cast<IOleInPlaceFrame*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return AddReference(); }
    STDMETHODIMP_(ULONG) Release() override { return DropReference(); }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return S_OK; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
        if (moniker != nullptr) *moniker = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetContainer(IOleContainer** container) override {
        if (container != nullptr) *container = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow (for the in-place site and the frame alike)
    STDMETHODIMP GetWindow(HWND* window) override {
        if (window == nullptr) return E_POINTER;
        *window = host_;
        return host_ != nullptr ? S_OK : E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return host_ != nullptr ? S_OK : S_FALSE; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                  LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) override {
        if (frame == nullptr || document == nullptr || position == nullptr || clip == nullptr ||
            frameInfo == nullptr)
            return E_POINTER;
        if (host_ == nullptr) return E_FAIL;
        *frame = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
        *document = nullptr;  // the frame is the document window too
        *position = ClientArea(host_);
        *clip = *position;
        frameInfo->fMDIApp = FALSE;
        frameInfo->hwndFrame = GetAncestor(host_, GA_ROOT);
        frameInfo->haccel = nullptr;
        frameInfo->cAccelEntries = 0;
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override {
        activeObject_.reset();
        return S_OK;
    }
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
    // The control keeps the host's whole client area, whatever it asks for.
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow: no tool space to give.
    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS widths) override {
        if (widths == nullptr) return S_OK;
        const bool none = widths->left == 0 && widths->top == 0 && widths->right == 0 && widths->bottom == 0;
        return none ? S_OK : OLE_E_INVALIDRECT;
    }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) override {
        activeObject_ = host_ != nullptr ? ComPtr<IOleInPlaceActiveObject>::Share(object) : nullptr;
        return S_OK;
    }

    // IOleInPlaceFrame: no menus, no status bar, no accelerators of its own.
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return S_OK; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

private:
    ~ControlSite() override = default;

    HWND host_;
    ComPtr<IOleInPlaceActiveObject> activeObject_;
};

// Receives DWebBrowserEvents2 and passes each notification on.
class EventSink final : public IDispatch, private RefCounted {
public:
    explicit EventSink(BrowserEvents& events) : events_(&events) {}

    // No notification reaches the events' owner after this.
    void Disconnect() { events_ = nullptr; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != DIID_DWebBrowserEvents2) return E_NOINTERFACE;
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return AddReference(); }
    STDMETHODIMP_(ULONG) Release() override { return DropReference(); }

    // IDispatch: the notifications come by dispatch identifier alone.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info != nullptr) *info = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
        if (events_ == nullptr) return S_OK;
        // A handler may close the window and with it the host; stay alive to the end.
        const ComPtr<EventSink> keepAlive = ComPtr<EventSink>::Share(this);
        Notify(id, params);
        return S_OK;
    }

private:
    ~EventSink() override = default;

    void Notify(DISPID id, const DISPPARAMS* params) {
        BrowserEvents& events = *events_;
        switch (id) {
        case kBeforeNavigate2:  // (pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel)
            if (!events.OnBeforeNavigate(TextArgument(params, 1))) Cancel(params, 6);
            break;
        case kNavigateComplete2:  // (pDisp, URL)
            events.OnNavigateComplete(TextArgument(params, 1));
            break;
        case kDownloadBegin:
            events.OnDownloadBegin();
            break;
        case kProgressChange:  // (Progress, ProgressMax)
            events.OnProgressChange(IntegerArgument(params, 0), IntegerArgument(params, 1));
            break;
        case kDownloadComplete:
            events.OnDownloadComplete();
            break;
        case kDocumentComplete:  // (pDisp, URL)
            events.OnDocumentComplete(TextArgument(params, 1));
            break;
        case kStatusTextChange:  // (Text)
            events.OnStatusTextChange(TextArgument(params, 0));
            break;
        case kTitleChange:  // (Text)
            events.OnTitleChange(TextArgument(params, 0));
            break;
        case kCommandStateChange:  // (Command, Enable)
            events.OnCommandStateChange(IntegerArgument(params, 0), BooleanArgument(params, 1));
            break;
        case kNewWindow2:  // (ppDisp, Cancel)
            if (!events.OnNewWindow()) Cancel(params, 1);
            break;
        default:
            break;
        }
    }

    BrowserEvents* events_;
};

std::unique_ptr<BrowserHost> BrowserHost::Create(HWND host, BrowserEvents& events) {
    std::unique_ptr<BrowserHost> made(new BrowserHost);
    made->host_ = host;
    if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                made->object_.put_void())))
        return nullptr;
    made->site_ = ComPtr<ControlSite>::Adopt(new ControlSite(host));
    IOleClientSite* clientSite = made->site_.get();
    if (FAILED(made->object_->SetClientSite(clientSite))) return nullptr;

    RECT area = ClientArea(host);
    if (FAILED(made->object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, clientSite, 0, host, &area)))
        return nullptr;
    made->browser_ = made->object_.As<IWebBrowser2>();
    if (!made->browser_) return nullptr;
    made->inPlace_ = made->object_.As<IOleInPlaceObject>();
    if (!made->inPlace_ || FAILED(made->inPlace_->GetWindow(&made->control_)) || made->control_ == nullptr)
        return nullptr;
    // A plain visible child of the host: no tab stop or clipping of its own.
    SetWindowLongW(made->control_, GWL_STYLE, kControlStyle);
    SetWindowPos(made->control_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    // Without its notifications the control still browses; the box then raises no events.
    if (const auto container = made->object_.As<IConnectionPointContainer>()) {
        if (SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, made->connection_.put()))) {
            made->sink_ = ComPtr<EventSink>::Adopt(new EventSink(events));
            if (FAILED(made->connection_->Advise(static_cast<IDispatch*>(made->sink_.get()), &made->cookie_)))
                made->cookie_ = 0;
        }
    }
    return made;
}

BrowserHost::~BrowserHost() {
    if (sink_) sink_->Disconnect();
    if (connection_ && cookie_ != 0) connection_->Unadvise(cookie_);
    connection_.reset();
    sink_.reset();
    browser_.reset();
    if (inPlace_) inPlace_->InPlaceDeactivate();
    inPlace_.reset();
    if (object_) {
        object_->Close(OLECLOSE_NOSAVE);
        object_->SetClientSite(nullptr);
        object_.reset();
    }
    if (site_) site_->Detach();
    site_.reset();
    if (HWND control = controlWindow()) DestroyWindow(control);
}

HWND BrowserHost::controlWindow() const { return control_ != nullptr && IsWindow(control_) ? control_ : nullptr; }

void BrowserHost::FitToHost() {
    HWND control = controlWindow();
    if (control == nullptr) return;
    const RECT area = ClientArea(host_);
    if (inPlace_) inPlace_->SetObjectRects(&area, &area);
    SetWindowPos(control, nullptr, 0, 0, area.right, area.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

void BrowserHost::Focus() {
    if (HWND control = controlWindow()) SetFocus(control);
}

bool BrowserHost::TranslateAccelerator(MSG& message) {
    ComPtr<IOleInPlaceActiveObject> active = site_ ? site_->activeObject() : nullptr;
    if (!active) active = object_.As<IOleInPlaceActiveObject>();
    return active && active->TranslateAccelerator(&message) == S_OK;
}

long LiveHostObjects() { return liveHostObjects.load(); }

}  // namespace htmlview
