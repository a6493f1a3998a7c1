#pragma once
// Own settings of an `HtmlViewer` unit (properties 8 to 14) and their record.
// Only the first four are carried by the record; an empty record leaves every
// setting at its default.

#include <cstdint>
#include <optional>
#include <string>

#include "settings_record.h"

namespace htmlview {

enum HtmlViewerProperty : int {
    kFontSize = 8,             // 字体大小
    kOffline = 9,              // 离线浏览
    kSilent = 10,              // 静默
    kUrl = 11,                 // 地址
    kStatusText = 12,          // 状态条文本
    kCaption = 13,             // 标题
    kPreviewInDesignMode = 14, // 允许设计时预览
};

constexpr std::int32_t kSmallestFontSize = 0;
constexpr std::int32_t kLargestFontSize = 4;

// A written text size is brought into the steps 0 (smallest) to 4 (largest).
constexpr std::int32_t LimitFontSize(std::int32_t step) {
    return core::ClampChoice(step, kSmallestFontSize, kLargestFontSize);
}

// Events of a browser box, raised from the hosted control's notifications.
enum HtmlViewerEvent : int {
    kEventBeforeNavigate = 0,      // 即将跳转: a handler's false cancels the navigation
    kEventNavigateComplete = 1,    // 跳转完毕
    kEventDownloadBegin = 2,       // 载入开始
    kEventProgressChange = 3,      // 载入进度改变 (进度百分比)
    kEventDownloadComplete = 4,    // 载入完毕
    kEventDocumentComplete = 5,    // 已就绪
    kEventStatusTextChange = 6,    // 状态文本被改变
    kEventTitleChange = 7,         // 标题被改变
    kEventCommandStateChange = 8,  // 命令状态被改变 (命令, 是否被允许)
    kEventNewWindow = 9,           // 即将打开新窗口: a handler's false cancels the new window
};

// The control's command numbers in its command-state notification.
constexpr long kCommandNavigateForward = 1;
constexpr long kCommandNavigateBack = 2;

// The `命令` argument of event 8: 0 forward, 1 back; other commands raise
// no event.
constexpr std::optional<std::int32_t> CommandStateArgument(long command) {
    if (command == kCommandNavigateForward) return 0;
    if (command == kCommandNavigateBack) return 1;
    return std::nullopt;
}

struct HtmlViewerSettings {
    static constexpr std::uint32_t kVersion = 1;

    std::int32_t fontSize = 2;  // 中等
    bool offline = false;
    bool silent = false;
    std::string url;

    template <class Io>
    void VisitFields(Io& io, std::uint32_t /*version*/) {
        io.I32(fontSize);
        io.Bool(offline);
        io.Bool(silent);
        io.Text(url);
    }
};

// The empty record stands for all defaults; anything else is a normal record.
inline std::optional<HtmlViewerSettings> ReadHtmlViewerSettings(const core::Bytes& record) {
    if (record.empty()) return HtmlViewerSettings{};
    return core::ReadSettingsRecord<HtmlViewerSettings>(record);
}

}  // namespace htmlview
