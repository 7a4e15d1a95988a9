/*
 * Posts the configured number of text messages into rooms that have members, with texts from a
 * TextSource opened in prepare. The constructor collects and shuffles those rooms. Each item picks
 * a room skewed toward the front of that list and backdates its creation over the last year by the
 * message's index. It may add edit and modification delays, read times, a parent and issue fields.
 * Per-room lists of recent top-level messages and active parents persist across items, so replies
 * gather into threads. Batches run every 10 ms.
 */
#include "initial_data_filler/impl/text_message_populator.h"

#include "engine/engine.h"
#include "engine/room_engine.h"
#include "engine/text_message_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "initial_data_filler/impl/test_data_filler_context.h"
#include "initial_data_filler/impl/test_data_text_util.h"
#include "initial_data_filler/impl/text_source.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "qtaux/qtaux_core/random/random_util.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace initial_data_filler_impl {

namespace {

// A year of 365 days and a week, both in milliseconds.
constexpr double kYearMillis = 31536000000.0;
constexpr double kWeekMillis = 604800000.0;
constexpr qint64 kHourMillis = 3600000;
constexpr double kTwoTo32 = 4294967296.0;
// Per-room caps: the recent top-level list and the active-parent list drop their oldest ids beyond
// these sizes.
constexpr qsizetype kMaxRecentTopLevel = 100;
constexpr qsizetype kMaxActiveParents = 50;

// Up to a week, from one 32-bit draw.
qint64 randomDelayUpToAWeek()
{
    // generate() lies in [0, 2^32), so the delay lies in [0, one week).
    return qint64(std::floor(QRandomGenerator::global()->generate() * kWeekMillis / kTwoTo32));
}

template<typename T>
T randomElement(const QList<T> &list)
{
    // A uniform draw; the list must not be empty.
    return list.at(QRandomGenerator::global()->bounded(list.size()));
}

} // namespace

TextMessagePopulator::TextMessagePopulator(TestDataFillerContext *context)
    : TestDataPopulator(context, QStringLiteral("### Creating text messages..."), 10, false)
{
    m_progressMeter =
        ProgressMeter(QStringLiteral("text messages"), context->config().m_totalNumberOfTextMessages);
    // A room without members could only get messages from nobody.
    QList<qint64> roomIds;
    // Read when the populator is constructed, which is after the public rooms are made.
    const FlatSet<qint64> allRoomIds = engine()->roomEngine()->selectAllRooms().roomIds();
    for (const qint64 roomId : allRoomIds.values()) {
        if (!engine()->userToRoomRelationEngine()->userIdsByRoomId(roomId).values().isEmpty()) {
            roomIds.append(roomId);
        }
    }
    m_roomIds = shuffled(roomIds);
}

TextMessagePopulator::~TextMessagePopulator() = default;

void TextMessagePopulator::prepare()
{
    m_textSource = std::make_unique<TextSource>(m_context->config().m_textsDirs);
}

bool TextMessagePopulator::isDone() const
{
    // A total of 0 is done at once. m_createdCount counts attempts, even one that found no room.
    return m_hasNoRoomLeft || m_createdCount >= m_progressMeter.total();
}

void TextMessagePopulator::createNextItem()
{
    // Incremented first, so k runs 1..total in createTextMessage, and the last message is dated
    // now.
    ++m_createdCount;
    if (!createTextMessage(m_textSource->nextText())) {
        qCritical() << "No rooms with members to post text messages in";
        m_hasNoRoomLeft = true;
    }
}

bool TextMessagePopulator::createTextMessage(const QString &text)
{
    qint64 roomId = 0;
    QList<qint64> members;
    while (members.isEmpty()) {
        if (m_roomIds.isEmpty()) {
            return false;
        }
        roomId = pickRoomId();
        members = engine()->userToRoomRelationEngine()->userIdsByRoomId(roomId).values();
        if (members.isEmpty()) {
            // Its members left since: it gets no more messages.
            m_roomIds.removeOne(roomId);
        }
    }

    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const double k = m_createdCount;
    const double total = m_progressMeter.total();
    // Example: total 1000 and k 250 give created = now − 0.75 year; k 1000 gives now.
    const qint64 created = now - qint64((1.0 - k / total) * kYearMillis);
    qint64 edited = created;
    // One message in five is edited up to a week after its creation. Modification, also one in
    // five, adds up to another week to the edit time, so it is never earlier than the edit.
    if (RandomUtil::randomChance(0.2)) {
        edited += randomDelayUpToAWeek();
    }
    qint64 lastModified = edited;
    if (RandomUtil::randomChance(0.2)) {
        lastModified += randomDelayUpToAWeek();
    }

    TextMessageProperties properties;
    properties.setLastEditedUtcMillis(edited);
    // Nine members in ten read the message within an hour, never in the future.
    const qint64 readSpan = std::max<qint64>(1, std::min(kHourMillis, QDateTime::currentMSecsSinceEpoch() - created));
    TextMessageReadTimestamps readTimestamps;
    for (const qint64 memberId : members) {
        if (!RandomUtil::randomChance(0.1)) {
            readTimestamps.insert(memberId, created + QRandomGenerator::global()->bounded(readSpan));
        }
    }
    properties.setTextMessageReadTimestamps(readTimestamps);

    // Half the messages try to be replies; a 0 from pickParentTextMessageId leaves them top-level.
    const qint64 parentId = RandomUtil::randomChance(0.5) ? pickParentTextMessageId(roomId) : 0;
    // The sender is one member drawn anew; -1 appears only if the room lost all its members since
    // the read above.
    const qint64 senderId = randomUserIdsInRoom(roomId, 1, 1).value(0, -1);

    TextMessageEngine *textMessageEngine = engine()->textMessageEngine();
    TextMessage message(textMessageEngine->nextTextMessageId(), senderId, roomId, parentId, TextMessageType::Regular,
                        TextMarkupType::TextPlain, text, properties, created, lastModified);
    // Only top-level messages are remembered as future parents and may become issues. The issue
    // fields are set before createTextMessage writes the message.
    if (parentId == 0) {
        rememberTopLevelTextMessage(roomId, message.textMessageId());
        if (RandomUtil::randomChance(0.2)) {
            turnIntoIssue(message);
        }
    }
    textMessageEngine->createTextMessage(message);
    return true;
}

qint64 TextMessagePopulator::pickRoomId() const
{
    // The top 53 bits give u in [0, 1). Cubing skews the pick toward the front: u below 0.5 lands
    // in the first eighth. Example: with 80 rooms, u = 0.5 gives index 10.
    const double u = double(QRandomGenerator::global()->generate64() >> 11) * 0x1.0p-53;
    return m_roomIds.at(qsizetype(double(m_roomIds.size()) * u * u * u));
}

QList<qint64> TextMessagePopulator::randomUserIdsInRoom(qint64 roomId, int min, int max) const
{
    if (max <= 0) {
        return {};
    }
    QList<qint64> members = engine()->userToRoomRelationEngine()->userIdsByRoomId(roomId).values();
    if (members.isEmpty()) {
        return {};
    }
    const double r = QRandomGenerator::global()->generate();
    // Example: min 0 and max 5 give a count of 0..5.
    const qint64 count = min + qint64(std::floor(r * double(qint64(max) + 1 - min) / kTwoTo32));
    QList<qint64> result;
    // A room with fewer members than count yields all of them.
    for (qint64 i = 0; i < count && !members.isEmpty(); ++i) {
        result.append(members.takeAt(QRandomGenerator::global()->bounded(members.size())));
    }
    std::sort(result.begin(), result.end());
    return result;
}

qint64 TextMessagePopulator::pickParentTextMessageId(qint64 roomId)
{
    const QList<qint64> recent = m_recentTopLevel.value(roomId);
    QList<qint64> &active = m_activeParents[roomId];
    // One time in ten the candidates are the recent top-level messages, otherwise the threads that
    // already have replies.
    const QList<qint64> candidates = RandomUtil::randomChance(0.1) ? recent : active;
    if (candidates.isEmpty()) {
        return 0;
    }
    qint64 parentId = randomElement(candidates);
    // An active parent may have dropped out of the recent list; it is then replaced by a random
    // recent one.
    if (!recent.contains(parentId)) {
        // Aged out of the recent top-level messages.
        if (recent.isEmpty()) {
            return 0;
        }
        parentId = randomElement(recent);
    }
    if (!active.contains(parentId)) {
        active.append(parentId);
        // Keeps only the last kMaxActiveParents parents; the oldest leave first.
        while (active.size() > kMaxActiveParents) {
            active.removeFirst();
        }
    }
    return parentId;
}

void TextMessagePopulator::rememberTopLevelTextMessage(qint64 roomId, qint64 textMessageId)
{
    QList<qint64> &recent = m_recentTopLevel[roomId];
    recent.append(textMessageId);
    while (recent.size() > kMaxRecentTopLevel) {
        recent.removeFirst();
    }
}

void TextMessagePopulator::turnIntoIssue(TextMessage &textMessage) const
{
    textMessage.setTextMessageType(TextMessageType::Issue);
    TextMessageProperties &properties = textMessage.properties();
    properties.setIssueType(randomElement(IssueType::allValues().values()));
    properties.setIssueStatus(randomElement(IssueStatus::allValues().values()));
    // Zero to five distinct assignees drawn from the room's members.
    properties.setIssueAssignees(FlatSet<qint64>(randomUserIdsInRoom(textMessage.roomId(), 0, 5)));
}

} // namespace initial_data_filler_impl
