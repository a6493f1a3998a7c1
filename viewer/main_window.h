#pragma once
// The viewer program: its start routine, the start-up window's ids and the
// three event handlers.

#include <cstdint>

#include "../runtime/ids.h"

namespace viewer {

constexpr rt::WindowId kStartupWindowId = 0x52010001;

// Units of the start-up window.
constexpr rt::UnitId kWindowUnit = rt::kWindowUnitId;
constexpr rt::UnitId kHtmlViewer1 = 0x16010004;    // 超文本浏览框1
constexpr rt::UnitId kLabel1 = 0x16010006;         // 标签1
constexpr rt::UnitId kTimer1 = 0x16010007;         // 时钟1
constexpr rt::UnitId kLabel2 = 0x16010009;         // 标签2
constexpr rt::UnitId kHyperLinker1 = 0x1601000B;   // 超级链接框1
constexpr rt::UnitId kTimer2 = 0x1601000C;         // 时钟2

// Handlers, numbered as the window template names them.
constexpr rt::HandlerNumber kHandlerOnWindowCreated = 1;
constexpr rt::HandlerNumber kHandlerOnTimer1Tick = 2;
constexpr rt::HandlerNumber kHandlerOnTimer2Tick = 3;

std::int32_t ProgramStart();
void InitGlobals();
void FreeGlobals();

void OnWindowCreated();
void OnTimer1Tick();
void OnTimer2Tick();

}  // namespace viewer
