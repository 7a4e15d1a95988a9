/*
 * Checks each EngineError text builder against the exact string it must produce. Every case pairs
 * a name, a lambda that builds the text, and the expected text. One parameterized test compares
 * them, and the name becomes the test's suffix. The ids cover zero, negatives and both ends of the
 * qint64 range.
 */
#include "engine/engine_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

struct EngineErrorCase
{
    const char *name;
    // A lambda delays the call until the test body runs, so a throwing builder fails only its own
    // case.
    std::function<QString()> make;
    const char *expected;
};

class EngineErrorTest : public testing::TestWithParam<EngineErrorCase>
{
};

TEST_P(EngineErrorTest, WritesTheTextWithTheIdInDecimalAndAFullStop)
{
    // Both sides are compared as std::string, so a mismatch shows the two texts as plain strings.
    EXPECT_EQ(GetParam().make().toStdString(), GetParam().expected);
}

// The extremes check that the whole range is written in decimal, e.g. the minimum as
// -9223372036854775808 with its sign and no overflow.
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

INSTANTIATE_TEST_SUITE_P(
    Texts, EngineErrorTest,
    testing::Values(
        EngineErrorCase{"AttachmentNotFound", [] { return EngineError::attachmentNotFound(3); },
                        "Attachment not found by attachmentId=3."},
        EngineErrorCase{"RoomNotFound", [] { return EngineError::roomNotFound(7); }, "Room not found by roomId=7."},
        EngineErrorCase{"RoomNotFoundNegative", [] { return EngineError::roomNotFound(-7); },
                        "Room not found by roomId=-7."},
        EngineErrorCase{"TextMessageAlreadyExists", [] { return EngineError::textMessageAlreadyExists(0); },
                        "TextMessage already exists with textMessageId=0."},
        EngineErrorCase{"TextMessageNotFound", [] { return EngineError::textMessageNotFound(kMax); },
                        "TextMessage not found by textMessageId=9223372036854775807."},
        EngineErrorCase{"TopLevelTextMessageExpected", [] { return EngineError::topLevelTextMessageExpected(42); },
                        "Top level TextMessage expected by textMessageId=42."},
        EngineErrorCase{"UserNotFound", [] { return EngineError::userNotFound(kMin); },
                        "User not found by userId=-9223372036854775808."},
        EngineErrorCase{"UserToRoomRelationAlreadyExists",
                        [] { return EngineError::userToRoomRelationAlreadyExists(5, 12); },
                        "UserToRoomRelation already exists with userId=5 and roomId=12."},
        EngineErrorCase{"UserToRoomRelationNotFound", [] { return EngineError::userToRoomRelationNotFound(5, 12); },
                        "UserToRoomRelation not found by userId=5 and roomId=12."},
        EngineErrorCase{"UserToRoomRelationNotFoundNegative",
                        [] { return EngineError::userToRoomRelationNotFound(-1, -2); },
                        "UserToRoomRelation not found by userId=-1 and roomId=-2."}),
    [](const testing::TestParamInfo<EngineErrorCase> &info) { return std::string(info.param.name); });

} // namespace
