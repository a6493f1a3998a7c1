// The browser box's own settings: its record (layout, defaults, refusals),
// the text-size steps, its property names and the command-state argument.

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "support/format/htmlviewer_settings.h"

namespace {

using htmlview::HtmlViewerSettings;

TEST(HtmlViewerRecord, EmptyRecordLeavesEveryDefault) {
    const std::optional<HtmlViewerSettings> settings = htmlview::ReadHtmlViewerSettings({});
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->fontSize, 2);
    EXPECT_FALSE(settings->offline);
    EXPECT_FALSE(settings->silent);
    EXPECT_EQ(settings->url, "");
}

TEST(HtmlViewerRecord, LayoutIsVersionThenFieldsInPropertyOrder) {
    HtmlViewerSettings settings;
    settings.fontSize = 3;
    settings.offline = true;
    settings.silent = false;
    settings.url = "ab";
    const core::Bytes expected = {
        1, 0, 0, 0,           // version
        3, 0, 0, 0,           // FontSize
        1, 0, 0, 0,           // Offline
        0, 0, 0, 0,           // Silent
        2, 0, 0, 0, 'a', 'b', // url
    };
    EXPECT_EQ(core::WriteSettingsRecord(settings), expected);

    const std::optional<HtmlViewerSettings> read = htmlview::ReadHtmlViewerSettings(expected);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->fontSize, 3);
    EXPECT_TRUE(read->offline);
    EXPECT_FALSE(read->silent);
    EXPECT_EQ(read->url, "ab");
}

TEST(HtmlViewerRecord, GbkAddressSurvivesTheRecord) {
    HtmlViewerSettings settings;
    settings.silent = true;
    settings.url = "http://127.0.0.1/\xB5\xE7\xCA\xD3";  // …/电视
    const std::optional<HtmlViewerSettings> read =
        htmlview::ReadHtmlViewerSettings(core::WriteSettingsRecord(settings));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->url, settings.url);
    EXPECT_TRUE(read->silent);
}

TEST(HtmlViewerRecord, HigherVersionOrShortRecordIsRefused) {
    HtmlViewerSettings settings;
    settings.url = "http://x/";
    EXPECT_FALSE(htmlview::ReadHtmlViewerSettings(core::WriteSettingsRecord(settings, 2)).has_value());

    const core::Bytes whole = core::WriteSettingsRecord(settings);
    for (std::size_t length = 1; length < whole.size(); ++length) {
        const core::Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(htmlview::ReadHtmlViewerSettings(cut).has_value()) << "cut to " << length << " bytes";
    }
}

TEST(HtmlViewerFontSize, WrittenStepsAreBroughtIntoZeroToFour) {
    struct Case {
        std::int32_t written;
        std::int32_t stored;
    };
    for (const Case& c : {Case{7, 4}, Case{-3, 0}, Case{0, 0}, Case{2, 2}, Case{4, 4}, Case{5, 4}, Case{-1, 0},
                          Case{INT_MIN, 0}, Case{INT_MAX, 4}})
        EXPECT_EQ(htmlview::LimitFontSize(c.written), c.stored) << "written " << c.written;
}

TEST(HtmlViewerPropertyNames, BothLanguagesNameEachProperty) {
    struct Case {
        const char* chinese;  // GBK
        const char* english;
        int index;
    };
    const Case cases[] = {
        {"\xD7\xD6\xCC\xE5\xB4\xF3\xD0\xA1", "FontSize", 8},                       // 字体大小
        {"\xC0\xEB\xCF\xDF\xE4\xAF\xC0\xC0", "Offline", 9},                        // 离线浏览
        {"\xBE\xB2\xC4\xAC", "Silent", 10},                                         // 静默
        {"\xB5\xD8\xD6\xB7", "url", 11},                                            // 地址
        {"\xD7\xB4\xCC\xAC\xCC\xF5\xCE\xC4\xB1\xBE", "StatusText", 12},             // 状态条文本
        {"\xB1\xEA\xCC\xE2", "Caption", 13},                                        // 标题
        {"\xD4\xCA\xD0\xED\xC9\xE8\xBC\xC6\xCA\xB1\xD4\xA4\xC0\xC0", "PreviewInDesignMode", 14},  // 允许设计时预览
    };
    for (const Case& c : cases) {
        EXPECT_EQ(htmlview::FindHtmlViewerProperty(c.chinese), c.index) << c.english;
        EXPECT_EQ(htmlview::FindHtmlViewerProperty(c.english), c.index) << c.english;
    }
    std::set<int> indices;
    for (const auto& entry : htmlview::kHtmlViewerPropertyNames) indices.insert(entry.index);
    EXPECT_EQ(indices.size(), htmlview::kHtmlViewerPropertyNames.size());
}

TEST(HtmlViewerPropertyNames, OtherNamesAreUnknown) {
    for (const char* name : {"", "URL", "fontsize", "Url ", "width", "Font", "\xB5\xD8"})
        EXPECT_FALSE(htmlview::FindHtmlViewerProperty(name).has_value()) << name;
}

TEST(HtmlViewerCommandState, OnlyForwardAndBackRaiseTheEvent) {
    EXPECT_EQ(htmlview::CommandStateArgument(1), 0);  // forward
    EXPECT_EQ(htmlview::CommandStateArgument(2), 1);  // back
    for (long other : {-1L, 0L, 3L, 100L}) EXPECT_FALSE(htmlview::CommandStateArgument(other).has_value()) << other;
}

}  // namespace
