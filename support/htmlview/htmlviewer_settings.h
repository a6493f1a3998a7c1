#pragma once
// Own settings of an `HtmlViewer` unit (properties 8 to 14) and their record.
// Only the first four are carried by the record; an empty record leaves every
// setting at its default.

#include <cstdint>
#include <optional>
#include <string>

#include "../core/settings_record.h"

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
