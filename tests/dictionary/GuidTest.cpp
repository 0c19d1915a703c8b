/*
 * Pins the text form of a GUID: printing gives braces and upper-case digits, and parsing takes
 * either case, with or without braces.
 */
#include "Guid.h"

#include <gtest/gtest.h>

using platform::GUID;

namespace {

TEST(Guid, ReadsAndWritesThePlatformsSpelling)
{
    const GUID wordvault { 0x757EFA9D, 0x1DA9, 0x11D2, { 0x8E, 0xFD, 0, 0, 0, 0, 0, 0x03 } };
    EXPECT_EQ(platform::guidToString(wordvault), u"{757EFA9D-1DA9-11D2-8EFD-000000000003}"_qs);

    // An all-zero GUID is a valid value, distinct from nullopt. One rejected text is a single
    // digit short in its last group, another has digits but no dashes.
    const std::pair<const char *, std::optional<GUID>> cases[] = {
        { "{757EFA9D-1DA9-11D2-8EFD-000000000003}", wordvault },
        { "757efa9d-1da9-11d2-8efd-000000000003", wordvault },
        { "{00000000-0000-0000-0000-000000000000}", GUID {} },
        { "00000000-0000-0000-0000-000000000000", GUID {} },
        { "", std::nullopt },
        { "Wordvualt.Wordvault", std::nullopt },
        { "{757EFA9D-1DA9-11D2-8EFD-00000000000}", std::nullopt },
        { "0000000000000000000000000000000000000000", std::nullopt },
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(platform::guidFromString(QString::fromLatin1(text)), expected) << text;
}

} // namespace
