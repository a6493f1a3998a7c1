/*
 * Turns a window definition into live windows and then answers questions about them. Build makes
 * one unit for each entry of the definition, at the same index, with the window itself at index 0;
 * the lookups, focus order and property writes all work on that list. Events are held back until
 * every unit is created, parented, stacked and shown, and only then does the window raise its
 * first ones. The list outlives the system's windows, so code here checks that a handle is still
 * live.
 */
#include "loaded_window.h"

#include <algorithm>

#include "../format/messages.h"
#include "../format/property_limits.h"
#include "../format/unit_links.h"
#include "window_unit.h"

namespace core {
namespace {

// WS_VISIBLE is left out on purpose: Build shows the units only after their parents and stacking
// are settled. WS_CLIPSIBLINGS keeps overlapping units from painting over one another.
DWORD ChildStyle(const UnitDefinition& unit) {
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    if (unit.flags & kFlagDisabled) style |= WS_DISABLED;
    if (unit.flags & kFlagTabStop) style |= WS_TABSTOP;
    return style;
}

// The units on every page but the first of a unit's page lists.
std::vector<rt::UnitId> UnitsOnLaterPages(const UnitDefinition& unit) {
    // A zero ends a page. The list 5, 0, 6, 7, 0, 8 has unit 5 on the first page and yields 6, 7
    // and 8.
    std::vector<rt::UnitId> later;
    bool pastFirstPage = false;
    for (rt::UnitId id : unit.pageLists) {
        if (id == 0) {
            pastFirstPage = true;
        } else if (pastFirstPage) {
            later.push_back(id);
        }
    }
    return later;
}

}  // namespace

LoadedWindow::LoadedWindow(const WindowDefinition& definition, RuntimeServices& runtime)
    : definition_(definition), runtime_(runtime) {}

LoadedWindow::~LoadedWindow() {
    // Children go with the top-level window; drop them first so that no unit
    // outlives the window it belongs to.
    Destroy();
    units_.clear();
}

// Build relies on this not returning: right after its checks it uses the very thing that was
// checked.
void LoadedWindow::FailBuild() const { runtime_.ReportRuntimeError(0, messages::kStartupWindowLoadFailed); }

void LoadedWindow::Destroy() {
    if (HWND h = hwnd(); h != nullptr && IsWindow(h)) DestroyWindow(h);
}

WindowUnit* LoadedWindow::windowUnit() const {
    // The cast holds because Build accepts only a definition whose first entry has the window
    // type.
    return units_.empty() ? nullptr : static_cast<WindowUnit*>(units_.front().get());
}

// Build sizes the list before it makes any unit, so the first slot can still be null while the
// window is being created.
HWND LoadedWindow::hwnd() const { return units_.empty() || !units_.front() ? nullptr : units_.front()->hwnd(); }

bool LoadedWindow::IsAlive() const {
    HWND h = hwnd();
    return h != nullptr && IsWindow(h);
}

Unit* LoadedWindow::FindUnit(rt::UnitId id) const {
    if (id == 0) return units_.empty() ? nullptr : units_.front().get();
    for (const auto& unit : units_)
        if (unit && unit->id() == id) return unit.get();
    return nullptr;
}

HWND LoadedWindow::ContainerWindow(const Unit& unit) const {
    const rt::UnitId container = unit.settings().container;
    if (container == 0) return hwnd();
    const Unit* holder = FindUnit(container);
    // A container that is unknown, or is the unit itself, falls back to the window, so a unit is
    // never made its own parent.
    return holder != nullptr && holder != &unit ? holder->hwnd() : hwnd();
}

void LoadedWindow::Build() {
    const std::vector<UnitDefinition>& defs = definition_.units;
    if (defs.empty() || defs.front().dataType != rt::kTypeWindow) FailBuild();
    // The event lookup follows the links: a window whose links come back round cannot be read.
    if (LinksFormCycle(definition_)) FailBuild();
    {
        // Lives until the end of this block. The events raised after it have to stay outside, or
        // they would be held back too.
        EventHold hold(runtime_);
        // Sized at once because units are made last first, yet each must land at the index of its
        // definition.
        units_.resize(defs.size());
        auto make = [&](std::size_t i, HWND parent, DWORD style) {
            UnitFactory factory = runtime_.FactoryFor(defs[i].dataType);
            if (factory == nullptr) FailBuild();
            // Stored before its window is created, so that lookups made during creation can
            // already find the unit.
            units_[i] = factory(*this, defs[i]);
            if (!units_[i] || !units_[i]->CreateUnitWindow(parent, style)) FailBuild();
        };

        // The window first, still hidden; then its units, the last one first.
        make(0, nullptr, 0);
        for (std::size_t i = defs.size() - 1; i >= 1; --i) make(i, hwnd(), ChildStyle(defs[i]));

        // Parents: the window, or the unit named as container.
        std::vector<rt::UnitId> setAside;
        for (std::size_t i = 1; i < units_.size(); ++i) {
            Unit& unit = *units_[i];
            // Parents are set in a second pass because a container may be created after the units
            // it holds; until then they all sit directly in the window.
            HWND container = ContainerWindow(unit);
            if (container != hwnd()) SetParent(unit.hwnd(), container);
            const std::vector<rt::UnitId> later = UnitsOnLaterPages(unit.settings());
            setAside.insert(setAside.end(), later.begin(), later.end());
        }

        // Stacking: within one container, template order is the order from the top down.
        for (std::size_t i = 1; i < units_.size(); ++i) {
            // Each unit goes just below the nearest earlier one with the same container, and the
            // first in a container goes on top. For A and B in the window with C, in a group,
            // between them, B skips C and lands under A.
            HWND above = HWND_TOP;
            for (std::size_t j = i - 1; j >= 1; --j) {
                if (units_[j]->settings().container == units_[i]->settings().container) {
                    above = units_[j]->hwnd();
                    break;
                }
            }
            SetWindowPos(units_[i]->hwnd(), above, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        }

        for (const auto& unit : units_) unit->ApplyMousePointer();

        for (std::size_t i = 1; i < units_.size(); ++i) {
            Unit& unit = *units_[i];
            // Needs the complete list from the loop above, since the unit that holds the pages may
            // come after the units on them. Those on later pages stay hidden whatever their own
            // flag says.
            const bool aside = std::find(setAside.begin(), setAside.end(), unit.id()) != setAside.end();
            const bool show = (unit.settings().flags & kFlagVisible) && !unit.NeverShown() && !aside;
            ShowWindow(unit.hwnd(), show ? SW_SHOWNA : SW_HIDE);
        }

        // Whatever fell due during the build (a timer tick among them) is
        // handled now, while events are still held back, and so is lost.
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // The quit message has just been taken off the queue, so it is posted again for the
            // main loop. Without the break this loop would fetch it again and never end.
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                break;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    WindowUnit* window = windowUnit();
    window->RaiseEvent(rt::kEventWindowCreated);
    // An event handler may destroy the window, so each further step first checks that it still
    // exists.
    if (IsAlive()) window->RaiseEvent(rt::kEventWindowMoved);
    if (IsAlive()) window->RaiseEvent(rt::kEventWindowResized);
    if (IsAlive() && (window->settings().flags & kFlagVisible)) window->ShowAsSettingsSay();
}

std::vector<Unit*> LoadedWindow::FocusCandidates() const {
    std::vector<std::pair<std::size_t, Unit*>> found;
    for (std::size_t i = 1; i < units_.size(); ++i) {
        Unit* unit = units_[i].get();
        HWND h = unit->hwnd();
        // IsWindowVisible is also false when a parent is hidden, so units inside a hidden
        // container drop out without a check of their own.
        if (h != nullptr && IsWindowVisible(h) && IsWindowEnabled(h) && (unit->settings().flags & kFlagTabStop) &&
            unit->TakesFocus())
            found.emplace_back(i, unit);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        const std::int32_t ta = a.second->settings().tabOrder;
        const std::int32_t tb = b.second->settings().tabOrder;
        // Equal tab orders go by the higher index first: of units 2 and 5 with the same order, 5
        // comes before 2.
        return ta != tb ? ta < tb : a.first > b.first;
    });
    std::vector<Unit*> candidates;
    for (const auto& entry : found) candidates.push_back(entry.second);
    return candidates;
}

Unit* LoadedWindow::NextFocusCandidate(HWND from) const {
    const std::vector<Unit*> candidates = FocusCandidates();
    if (candidates.empty()) return nullptr;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        HWND h = candidates[i]->hwnd();
        // IsChild covers focus in a window nested inside the unit. The remainder wraps round:
        // after the last of three, (2 + 1) % 3 leads back to the first.
        if (from == h || IsChild(h, from)) return candidates[(i + 1) % candidates.size()];
    }
    return candidates.front();
}

void LoadedWindow::WriteCommonProperty(Unit& unit, int index, PropertyValue value) {
    UnitDefinition& stored = unit.mutableSettings();
    const auto integer = static_cast<std::int32_t>(value.low);
    // Without a live window h is null and the write changes only the stored settings.
    HWND h = unit.HasLiveWindow() ? unit.hwnd() : nullptr;

    // Outer rectangle, in the container's client coordinates (on the screen for the window).
    RECT outer{};
    if (h != nullptr) {
        GetWindowRect(h, &outer);
        // GetParent returns the owner for a top-level window, so the style is tested too;
        // otherwise screen coordinates would be mapped wrongly. Mapping two points converts both
        // corners of the rectangle.
        if (HWND parent = GetParent(h); parent != nullptr && (GetWindowLongW(h, GWL_STYLE) & WS_CHILD))
            MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&outer), 2);
    }
    // These flags make the system ignore the arguments passed as zero below. The side not being
    // written comes from the real rectangle, so a window that has moved or been resized since
    // keeps it.
    constexpr UINT kMove = SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE;
    constexpr UINT kSize = SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE;

    switch (index) {
    case rt::kPropLeft:
        stored.left = LimitPosition(integer);
        if (h != nullptr) SetWindowPos(h, nullptr, stored.left, outer.top, 0, 0, kMove);
        break;
    case rt::kPropTop:
        stored.top = LimitPosition(integer);
        if (h != nullptr) SetWindowPos(h, nullptr, outer.left, stored.top, 0, 0, kMove);
        break;
    case rt::kPropWidth:
        stored.width = LimitSize(integer);
        if (h != nullptr) SetWindowPos(h, nullptr, 0, 0, stored.width, outer.bottom - outer.top, kSize);
        break;
    case rt::kPropHeight:
        stored.height = LimitSize(integer);
        if (h != nullptr) SetWindowPos(h, nullptr, 0, 0, outer.right - outer.left, stored.height, kSize);
        break;
    case rt::kPropTag:
        stored.tag = TextOf(value);
        break;
    case rt::kPropVisible:
        // The flag records the wish even when the unit has to stay hidden, so a later read of the
        // settings still finds it.
        stored.flags = integer != 0 ? (stored.flags | kFlagVisible) : (stored.flags & ~kFlagVisible);
        if (h == nullptr) break;
        if (integer == 0) {
            ShowWindow(h, SW_HIDE);
        } else if (!unit.NeverShown() && !IsOnHiddenPage(unit)) {
            unit.ShowFromWrite();
        }
        break;
    case rt::kPropDisable:
        stored.flags = integer != 0 ? (stored.flags | kFlagDisabled) : (stored.flags & ~kFlagDisabled);
        // The property says disabled while the call asks for enabled, hence the inverted test.
        if (h != nullptr) EnableWindow(h, integer == 0);
        break;
    case rt::kPropMousePointer:
        stored.mousePointer = ByteSetOf(value);
        unit.ApplyMousePointer();
        break;
    default:
        break;
    }
}

// Applies the same page rule as Build, so a visible write cannot bring up a unit that Build had
// set aside.
bool LoadedWindow::IsOnHiddenPage(const Unit& unit) const {
    for (const auto& holder : units_) {
        const std::vector<rt::UnitId> later = UnitsOnLaterPages(holder->settings());
        if (std::find(later.begin(), later.end(), unit.id()) != later.end()) return true;
    }
    return false;
}

}  // namespace core
