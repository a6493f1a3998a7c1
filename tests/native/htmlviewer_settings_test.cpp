// The browser box's own settings: its record (layout, defaults, refusals),
// the text-size steps and the command-state argument.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "support/format/htmlviewer_settings.h"

namespace {

using htmlview::HtmlViewerSettings;

// Checks the browser box's settings record, first against exact bytes and then in round trips,
// followed by two small value rules. Records are built with core::WriteSettingsRecord and read
// with htmlview::ReadHtmlViewerSettings, which gives no value when it refuses. Empty input is
// accepted and yields the defaults, whereas a record cut short is refused.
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
    // Numbers and flags alike take four bytes, low byte first. The text is its length followed by
    // its bytes with no terminator, so the record is 5 * 4 + 2 = 22 bytes.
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
    // The four bytes above 0x7F are two GBK characters and must come back unchanged.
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
    // The second argument replaces the version, which is 1 when left out.
    EXPECT_FALSE(htmlview::ReadHtmlViewerSettings(core::WriteSettingsRecord(settings, 2)).has_value());

    const core::Bytes whole = core::WriteSettingsRecord(settings);
    // Starts at 1 because length 0 is the empty record, which reads as all defaults.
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
    // Values outside the range go to its nearer end: 5 and INT_MAX give 4, -1 and INT_MIN give 0.
    for (const Case& c : {Case{7, 4}, Case{-3, 0}, Case{0, 0}, Case{2, 2}, Case{4, 4}, Case{5, 4}, Case{-1, 0},
                          Case{INT_MIN, 0}, Case{INT_MAX, 4}})
        EXPECT_EQ(htmlview::LimitFontSize(c.written), c.stored) << "written " << c.written;
}

TEST(HtmlViewerCommandState, OnlyForwardAndBackRaiseTheEvent) {
    EXPECT_EQ(htmlview::CommandStateArgument(1), 0);  // forward
    EXPECT_EQ(htmlview::CommandStateArgument(2), 1);  // back
    // No value is distinct from 0, which is the argument for forward.
    for (long other : {-1L, 0L, 3L, 100L}) EXPECT_FALSE(htmlview::CommandStateArgument(other).has_value()) << other;
}

}  // namespace
