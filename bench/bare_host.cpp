// A plain Win32 program that does by hand what the viewer asks of its runtime,
// for the benchmarks to measure the viewer against: a window with the
// viewer's frame styles at 50, 50, as large as the screen less 100 pixels each
// way; the system's web-browser control in place in its client area less a
// 50-pixel strip, sent to the address given on the command line; the window
// shown once the control is in place; and a 360 x 40 panel and a 208 x 24
// caption box, where the viewer has its label and hyperlink box, repainted
// with a new colour every 500 ms.
//
//   bare_host.exe <address> [--ticks N <result file>]
//
// With --ticks the program, once shown, runs the tick timing of
// tick_timing.h N times on its own tick, writes the figures to the result file
// and ends.

#include <windows.h>
#include <exdisp.h>
#include <ole2.h>
#include <shellapi.h>
#include <wrl/client.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/tick_timing.h"
#include "support/core/win_handles.h"

namespace {

using Microsoft::WRL::ComPtr;

constexpr wchar_t kMainClass[] = L"BareHostWindow";
constexpr wchar_t kPanelClass[] = L"BareHostPanel";
constexpr wchar_t kCaptionClass[] = L"BareHostCaption";
constexpr wchar_t kCaption[] = L"Quorvane电视直播";
constexpr wchar_t kLinkText[] = L"给力一下！";
// The viewer's window: a fixed frame with a caption, system menu and minimise box.
constexpr DWORD kMainStyle = WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME | WS_MINIMIZEBOX;
constexpr DWORD kChildStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE;
constexpr int kScreenMargin = 100;
constexpr int kStripHeight = 50;
constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickInterval = 500;
// The viewer's label and hyperlink box, where its window definition puts them.
constexpr RECT kPanelPlace{0, 592, 360, 632};
constexpr RECT kCaptionPlace{408, 592, 616, 616};

COLORREF captionColour = RGB(0, 0, 255);

COLORREF RandomColour() { return RGB(std::rand() % 251, std::rand() % 251, std::rand() % 251); }

// The container side of the control, as little as in-place activation needs:
// client site, in-place site and frame in one object.
class Site final : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
public:
    Site(HWND host, RECT place) : host_(host), place_(place) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
            *out = static_cast<IOleClientSite*>(this);
        } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
            *out = static_cast<IOleInPlaceSite*>(this);
        } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
            *out = static_cast<IOleInPlaceFrame*>(this);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    // Lives as long as the program: the count plays no part.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP SaveObject() override { return S_OK; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
        *moniker = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetContainer(IOleContainer** container) override {
        *container = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    STDMETHODIMP GetWindow(HWND* window) override {
        *window = host_;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                  LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
        *frame = this;
        AddRef();
        *document = nullptr;
        *position = place_;
        *clip = place_;
        info->fMDIApp = FALSE;
        info->hwndFrame = host_;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }

    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return S_OK; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

private:
    HWND host_;
    RECT place_;
};

void FillWithButtonFace(HDC dc, const RECT& area) {
    core::UniqueBrush brush(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
    FillRect(dc, &area, brush.get());
}

LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(hwnd, message, wParam, lParam);
    core::PaintScope paint(hwnd);
    FillWithButtonFace(paint.dc(), paint.area());
    return 0;
}

LRESULT CALLBACK CaptionProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(hwnd, message, wParam, lParam);
    core::PaintScope paint(hwnd);
    FillWithButtonFace(paint.dc(), paint.area());
    SetBkMode(paint.dc(), TRANSPARENT);
    SetTextColor(paint.dc(), captionColour);
    core::SelectedObject font(paint.dc(), GetStockObject(DEFAULT_GUI_FONT));
    RECT client{};
    GetClientRect(hwnd, &client);
    DrawTextW(paint.dc(), kLinkText, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
    return 0;
}

HWND panel = nullptr;
HWND caption = nullptr;

void OnTick() {
    captionColour = RandomColour();
    InvalidateRect(panel, nullptr, FALSE);
    InvalidateRect(caption, nullptr, FALSE);
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        if (wParam == kTickTimer) OnTick();
        return 0;
    case WM_PAINT: {
        core::PaintScope paint(hwnd);
        FillWithButtonFace(paint.dc(), paint.area());
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void Register(const wchar_t* name, WNDPROC proc, UINT style, HCURSOR cursor) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = cursor;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

HWND Child(const wchar_t* className, HWND parent, const RECT& place) {
    return CreateWindowExW(0, className, L"", kChildStyle, place.left, place.top, place.right - place.left,
                           place.bottom - place.top, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    LARGE_INTEGER entered;
    QueryPerformanceCounter(&entered);
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 2) return 2;
    const std::wstring address = argv[1];
    const bool timing = argc >= 5 && std::wstring(argv[2]) == L"--ticks";

    OleInitialize(nullptr);
    Register(kMainClass, MainProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursorW(nullptr, IDC_ARROW));
    Register(kPanelClass, PanelProc, CS_HREDRAW | CS_VREDRAW, LoadCursorW(nullptr, IDC_ARROW));
    Register(kCaptionClass, CaptionProc, CS_DBLCLKS, LoadCursorW(nullptr, IDC_HAND));

    const int width = GetSystemMetrics(SM_CXSCREEN) - kScreenMargin;
    const int height = GetSystemMetrics(SM_CYSCREEN) - kScreenMargin;
    core::UniqueWindow window(CreateWindowExW(0, kMainClass, kCaption, kMainStyle, 50, 50, width, height, nullptr,
                                              nullptr, instance, nullptr));
    if (!window) return 1;
    RECT client{};
    GetClientRect(window.get(), &client);
    const RECT browserPlace{0, 0, client.right, client.bottom - kStripHeight};

    Site site(window.get(), browserPlace);
    ComPtr<IOleObject> object;
    if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&object)))) return 1;
    object->SetClientSite(&site);
    object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site, 0, window.get(), &browserPlace);
    ComPtr<IWebBrowser2> browser;
    if (FAILED(object.As(&browser))) return 1;
    BSTR url = SysAllocString(address.c_str());
    browser->Navigate(url, nullptr, nullptr, nullptr, nullptr);
    SysFreeString(url);

    // Above the control's window, which covers the client area but the strip.
    panel = Child(kPanelClass, window.get(), kPanelPlace);
    caption = Child(kCaptionClass, window.get(), kCaptionPlace);
    SetWindowPos(panel, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(caption, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetTimer(window.get(), kTickTimer, kTickInterval, nullptr);
    ShowWindow(window.get(), SW_SHOW);
    SetForegroundWindow(window.get());
    const double startUs = bench::MicrosecondsSince(entered);

    int result = 0;
    if (timing) {
        bench::SettleFor(1000);
        KillTimer(window.get(), kTickTimer);
        const int ticks = _wtoi(argv[3]);
        bench::TickFigures figures = bench::TimeTicks(window.get(), kTickTimer, ticks);
        figures.startUs = startUs;
        result = bench::WriteFigures(argv[4], figures) ? 0 : 1;
        DestroyWindow(window.release());
    }

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    object->Close(OLECLOSE_NOSAVE);
    object->SetClientSite(nullptr);
    browser.Reset();
    object.Reset();
    OleUninitialize();
    LocalFree(argv);
    return result;
}
