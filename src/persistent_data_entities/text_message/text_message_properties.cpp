/*
 * Encodes a message's properties as an ArgMap keyed by small integers and decodes them two ways.
 * fromByteArray is lenient: each missing or unreadable entry falls back to its default.
 * fromReceivedByteArray validates the three enumeration keys, the meeting time and the reactions,
 * then hands the same blob to fromByteArray, so both readers share one decoding path. toByteArray
 * writes all nine keys; readTimestampsFromByteArray decodes only key 3.
 */
#include "persistent_data_entities/text_message/text_message_properties.h"

#include "qtaux/qtaux_core/serialization/arg_map.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"
#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <cstddef>

namespace {

// Keys of the properties blob. Stored in the database and carried by the
// protocol: never renumber.
enum TextMessagePropertyKey : qint16 {
    PriorityKey = 1,
    LastEditedUtcMillisKey = 2,
    ReadTimestampsKey = 3,
    IssueTypeKey = 4,
    IssueStatusKey = 5,
    IssueAssigneesKey = 6,
    DateTimeDurationKey = 7,
    RepliedToTextMessageIdKey = 8,
    UserReactionsKey = 9,
};

// What an absent enumeration key is read as: a number outside every
// enumeration, so fromInt() logs it and gives its fallback.
constexpr qint8 kAbsentEnumValue = -1;

// Used only for contains() in holdsMember, built from the same member macros as the value classes
// so membership here matches what fromInt accepts.
constexpr qtaux::ClosedSetTable kPriorities{{KESTRO_TEXT_MESSAGE_PRIORITY_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};
constexpr qtaux::ClosedSetTable kIssueTypes{{KESTRO_ISSUE_TYPE_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};
constexpr qtaux::ClosedSetTable kIssueStatuses{{KESTRO_ISSUE_STATUS_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};

// Whether the key holds an Int8 that is a member of the table.
template<std::size_t N>
bool holdsMember(const ArgMap &map, qint16 key, const qtaux::ClosedSetTable<N> &members)
{
    // The && makes a key that getInt8 cannot read fail the check, so in a received blob these
    // three keys are required, not optional.
    qint8 value = 0;
    return map.getInt8(key, &value) && members.contains(value);
}

} // namespace

TextMessageProperties TextMessageProperties::fromByteArray(const QByteArray &blob)
{
    ArgMap map;
    if (!ArgMap::fromByteArray(blob, &map)) {
        return TextMessageProperties();
    }
    TextMessageProperties properties;
    properties.m_priority = TextMessagePriority::fromInt(map.int8Value(PriorityKey, kAbsentEnumValue));
    properties.m_lastEditedUtcMillis = map.int64Value(LastEditedUtcMillisKey, 0);
    properties.m_textMessageReadTimestamps =
        TextMessageReadTimestamps::fromByteArray(map.byteArrayValue(ReadTimestampsKey, QByteArray()));
    properties.m_issueType = IssueType::fromInt(map.int8Value(IssueTypeKey, kAbsentEnumValue));
    properties.m_issueStatus = IssueStatus::fromInt(map.int8Value(IssueStatusKey, kAbsentEnumValue));
    properties.m_issueAssignees = FlatSet<qint64>(map.int64ListValue(IssueAssigneesKey, QList<qint64>()));
    properties.m_dateTimeDuration =
        DateTimeDuration::fromByteArray(map.byteArrayValue(DateTimeDurationKey, QByteArray()));
    // Each default here matches the member's initializer, so an absent key reads as the same value
    // a default-constructed object holds.
    properties.m_repliedToTextMessageId = map.int64Value(RepliedToTextMessageIdKey, -1);
    properties.m_textMessageUserReactions =
        TextMessageUserReactions::fromByteArray(map.byteArrayValue(UserReactionsKey, QByteArray()));
    return properties;
}

bool TextMessageProperties::fromReceivedByteArray(const QByteArray &blob, TextMessageProperties *properties)
{
    ArgMap map;
    if (!ArgMap::fromByteArray(blob, &map)) {
        return false;
    }
    // Refused here because the lenient reader would instead log and silently substitute a fallback
    // for a bad or absent value.
    if (!holdsMember(map, PriorityKey, kPriorities) || !holdsMember(map, IssueTypeKey, kIssueTypes)
        || !holdsMember(map, IssueStatusKey, kIssueStatuses)) {
        return false;
    }
    QByteArray bytes;
    // Meeting time and reactions are optional: each check runs only when getByteArray finds the
    // key. Only the length is tested, which is exactly what fromByteArray needs to read without
    // logging.
    if (map.getByteArray(DateTimeDurationKey, &bytes) && !DateTimeDuration::isSerializedForm(bytes)) {
        return false;
    }
    TextMessageUserReactions reactions;
    // The decoded reactions are discarded; this call only tests that the bytes parse, and
    // fromByteArray decodes them again below.
    if (map.getByteArray(UserReactionsKey, &bytes) && !TextMessageUserReactions::fromByteArray(bytes, &reactions)) {
        return false;
    }
    // Checked: the lenient reader has nothing left to complain about.
    *properties = fromByteArray(blob);
    return true;
}

QByteArray TextMessageProperties::toByteArray() const
{
    // A member at its default is still written; for a null meeting time that is an empty array,
    // which fromByteArray reads back as null.
    ArgMap map;
    map.setInt8(PriorityKey, m_priority.value());
    map.setInt64(LastEditedUtcMillisKey, m_lastEditedUtcMillis);
    map.setByteArray(ReadTimestampsKey, m_textMessageReadTimestamps.toByteArray());
    map.setInt8(IssueTypeKey, m_issueType.value());
    map.setInt8(IssueStatusKey, m_issueStatus.value());
    map.setInt64List(IssueAssigneesKey, m_issueAssignees.values());
    map.setByteArray(DateTimeDurationKey, m_dateTimeDuration.toByteArray());
    map.setInt64(RepliedToTextMessageIdKey, m_repliedToTextMessageId);
    map.setByteArray(UserReactionsKey, m_textMessageUserReactions.toByteArray());
    return map.toByteArray();
}

TextMessageReadTimestamps TextMessageProperties::readTimestampsFromByteArray(const QByteArray &blob)
{
    // The map is parsed whole but only key 3 is converted, so no enumeration falls back and
    // nothing is logged for the other keys.
    ArgMap map;
    if (!ArgMap::fromByteArray(blob, &map)) {
        return TextMessageReadTimestamps();
    }
    return TextMessageReadTimestamps::fromByteArray(map.byteArrayValue(ReadTimestampsKey, QByteArray()));
}

QString TextMessageProperties::toString() const
{
    // The label comes from this literal method name, so renaming the class means changing the
    // string too.
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("TextMessageProperties::toString")));
    builder.add(QStringLiteral("m_priority.name()"), m_priority.name());
    builder.add(QStringLiteral("m_lastEditedUtcMillis"), QString::number(m_lastEditedUtcMillis));
    builder.add(QStringLiteral("m_textMessageReadTimestamps.toString()"), m_textMessageReadTimestamps.toString());
    builder.add(QStringLiteral("m_issueType.name()"), m_issueType.name());
    builder.add(QStringLiteral("m_issueStatus.name()"), m_issueStatus.name());
    builder.addInt64List(QStringLiteral("m_issueAssignees"), m_issueAssignees.values());
    builder.add(QStringLiteral("m_dateTimeDuration.toDebugString()"), m_dateTimeDuration.toDebugString());
    builder.add(QStringLiteral("m_repliedToTextMessageId"), QString::number(m_repliedToTextMessageId));
    return builder.toString();
}
