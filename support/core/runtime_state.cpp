#include "runtime_state.h"

#include <ole2.h>

#include <algorithm>
#include <string>

#include "../format/error_text.h"
#include "../format/messages.h"
#include "../format/template_codec.h"
#include "gbk.h"
#include "window_unit.h"

namespace core {
namespace {

constexpr wchar_t kHiddenOwnerClass[] = L"QuorvaneRuntimeOwner";

HWND CreateHiddenOwner() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kHiddenOwnerClass;
    RegisterClassExW(&wc);
    return CreateWindowExW(WS_EX_TOOLWINDOW, kHiddenOwnerClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           wc.hInstance, nullptr);
}

// Makes the folder that holds the executable the working directory.
void EnterExecutableFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    std::wstring folder(path, length);
    const std::size_t slash = folder.find_last_of(L'\\');
    if (slash == std::wstring::npos) return;
    folder.resize(slash == 2 && folder[1] == L':' ? slash + 1 : slash);  // keep "C:\" a root
    SetCurrentDirectoryW(folder.c_str());
}

}  // namespace

Runtime& Runtime::Get() {
    static Runtime runtime;
    return runtime;
}

void Runtime::Start(const rt::ProgramImage& image) {
    // Each start begins a run of its own (a test may run several in one process).
    image_ = image;
    windows_.clear();
    loopStarted_ = false;
    quitCode_ = 0;
    suppression_ = 0;
    if (!oleInitialised_) {
        OleInitialize(nullptr);
        oleInitialised_ = true;
    }
    // What the libraries begin on threads of their own overlaps the rest of the
    // start. Not before OLE: initialising it sets the window system up for the
    // process, which a library's thread must not race this thread to do.
    for (std::size_t i = 0; i < image.libraryCount; ++i)
        if (image.libraries[i].prepare != nullptr) image.libraries[i].prepare();
    EnterExecutableFolder();
    hiddenOwner_.reset(CreateHiddenOwner());
    uiThread_ = GetCurrentThreadId();

    ConnectCoreLibrary();
    for (std::size_t i = 0; i < image.libraryCount; ++i) image.libraries[i].connect();

    std::optional<ProgramTemplate> loaded = ReadTemplate(image.templateData, image.templateSize);
    if (!loaded) ReportRuntimeError(0, messages::kTemplateLoadFailed);
    template_ = std::move(*loaded);
}

void Runtime::RegisterExitRoutine(void (*routine)()) {
    if (std::find(exitRoutines_.begin(), exitRoutines_.end(), routine) == exitRoutines_.end())
        exitRoutines_.push_back(routine);
}

void Runtime::RegisterUnitType(rt::UnitDataType type, UnitFactory factory) { unitTypes_[type] = factory; }

UnitFactory Runtime::FactoryFor(rt::UnitDataType type) const {
    const auto it = unitTypes_.find(type);
    return it == unitTypes_.end() ? nullptr : it->second;
}

void Runtime::LoadStartupWindow(rt::WindowId id) {
    const WindowDefinition* definition = template_.Find(id);
    if (definition == nullptr) ReportRuntimeError(0, messages::kStartupWindowLoadFailed);
    windows_.push_back(std::make_unique<LoadedWindow>(*definition, *this));
    windows_.back()->Build();
}

LoadedWindow* Runtime::FindWindow(rt::WindowId id) const {
    for (const auto& w : windows_)
        if (w->id() == id) return w.get();
    return nullptr;
}

bool Runtime::AnyWindowAlive() const {
    return std::any_of(windows_.begin(), windows_.end(), [](const auto& w) { return w->IsAlive(); });
}

void Runtime::OnWindowDestroyed() {
    // The clean-up destroys what is left after the loop has ended: no quit message then.
    if (loopStarted_ && !cleaningUp_ && !AnyWindowAlive()) PostQuitMessage(0);
}

const rt::EventHandler* Runtime::FindEventHandler(rt::WindowId windowId, rt::UnitId unitId, int eventIndex) {
    if (EventsHeld()) return nullptr;
    LoadedWindow* window = FindWindow(windowId);
    if (window == nullptr) ReportRuntimeError(0, messages::kEventWindowNotFound);
    Unit* unit = window->FindUnit(unitId);
    if (unit == nullptr) ReportRuntimeError(0, messages::kEventUnitNotFound);
    // A linked unit lends its bindings to units of its own type. A window
    // whose links come back round is refused when built; the walk stays
    // bounded all the same, at one step per unit of the window.
    std::size_t stepsLeft = window->units().size();
    for (rt::UnitId link = unit->settings().linkedUnit; link != 0 && stepsLeft > 0; --stepsLeft) {
        Unit* linked = window->FindUnit(link);
        if (linked == nullptr || linked == unit || linked->dataType() != unit->dataType()) break;
        unit = linked;
        link = unit->settings().linkedUnit;
    }
    if (FactoryFor(unit->dataType()) == nullptr) ReportRuntimeError(0, messages::kEventUnitInvalid);
    for (const EventBinding& binding : unit->settings().bindings) {
        if (binding.eventIndex != eventIndex) continue;
        if (binding.handler == 0 || binding.handler > image_.handlerCount) return nullptr;
        const rt::EventHandler& handler = image_.handlers[binding.handler - 1];
        return handler.plain != nullptr || handler.withArguments != nullptr ? &handler : nullptr;
    }
    return nullptr;
}

rt::EventResult Runtime::RaiseEvent(rt::WindowId window, rt::UnitId unit, int eventIndex, const rt::ArgumentRecord* args,
                                    int count) {
    const rt::EventHandler* handler = FindEventHandler(window, unit, eventIndex);
    if (handler == nullptr) return {};
    if (handler->withArguments != nullptr) return handler->withArguments(args, count);
    handler->plain();
    return {};
}

bool Runtime::PreTranslate(MSG& message) {
    // Units look at keyboard messages only (key settings, the browser control's
    // accelerators): timer and paint messages, most of the loop's traffic, go
    // straight on without a walk over the windows.
    if (message.hwnd == nullptr || message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return false;
    for (const auto& window : windows_) {
        if (!window->IsAlive()) continue;
        HWND top = window->hwnd();
        if (message.hwnd != top && !IsChild(top, message.hwnd)) continue;
        // The unit whose window holds the message's window looks first, then the window's key settings.
        for (const auto& unit : window->units()) {
            HWND h = unit->hwnd();
            if (unit.get() == window->units().front().get() || h == nullptr) continue;
            if ((message.hwnd == h || IsChild(h, message.hwnd)) && unit->PreTranslateMessage(message)) return true;
        }
        return window->units().front()->PreTranslateMessage(message);
    }
    return false;
}

void Runtime::RunMessageLoop() {
    loopStarted_ = true;
    if (!AnyWindowAlive()) return;
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (PreTranslate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    quitCode_ = static_cast<int>(message.wParam);
}

void Runtime::CleanUp() {
    EventHold hold(*this);
    cleaningUp_ = true;
    const std::vector<void (*)()> routines = std::move(exitRoutines_);
    exitRoutines_.clear();
    for (void (*routine)() : routines) routine();
    for (const auto& window : windows_) window->Destroy();
    windows_.clear();
    hiddenOwner_.reset();
    if (oleInitialised_) {
        OleUninitialize();
        oleInitialised_ = false;
    }
    cleaningUp_ = false;
}

int Runtime::ExitStep() {
    CleanUp();
    return quitCode_;
}

void Runtime::EndWithRuntimeError(std::int32_t code, const char* message) {
    HoldEvents();  // for the rest of the process's life
    const std::wstring text = GbkToWide(ComposeErrorText(code, message != nullptr ? message : ""));
    const std::wstring caption = GbkToWide(messages::kErrorBoxCaption);
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP);
    exitRoutines_.clear();
    CleanUp();
    ExitProcess(static_cast<UINT>(-1));
}

}  // namespace core
