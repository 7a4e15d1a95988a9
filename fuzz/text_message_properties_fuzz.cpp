// Text-message property blobs as they come from the database and from
// clients: the whole properties, the read marks alone, the reactions and the
// meeting time. Each is read, written and read again; the second write must
// equal the first, and setting reactions on what was read must keep the
// reactions' order rules. The strict readers of what clients send log
// nothing, and what they accept is what the lenient readers give.
#include "persistent_data_entities/text_message/date_time_duration.h"
#include "persistent_data_entities/text_message/text_message_properties.h"
#include "persistent_data_entities/text_message/text_message_read_timestamps.h"
#include "persistent_data_entities/text_message/text_message_user_reactions.h"

#include <QtCore/QByteArray>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <cstdint>
#include <cstdlib>

namespace {

int loggedLines = 0;

void silence(QtMsgType, const QMessageLogContext &, const QString &)
{
    ++loggedLines;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// usersSet: the users whose reaction was set since reading; a blob may hold
// other users more than once.
void checkReactionRules(const TextMessageUserReactions &reactions, qint64 usersSet)
{
    QSet<qint64> users;
    qsizetype previousCount = -1;
    for (const TextMessageUserReactions::Group &group : reactions.groups()) {
        check(!group.isEmpty());
        check(previousCount < 0 || group.size() <= previousCount);
        previousCount = group.size();
        for (qsizetype i = 0; i < group.size(); ++i) {
            check(!group.at(i).isNull());
            check(group.at(i).reaction() == group.constFirst().reaction());
            check(i == 0 || group.at(i - 1).reactionUtcMillis() <= group.at(i).reactionUtcMillis());
            const qint64 userId = group.at(i).userId();
            if (userId < usersSet) {
                check(!users.contains(userId));
                users.insert(userId);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(silence), true);
    (void)quiet;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const int linesBefore = loggedLines;
    TextMessageProperties received;
    received.setLastEditedUtcMillis(-7);
    const bool isReceived = TextMessageProperties::fromReceivedByteArray(bytes, &received);
    TextMessageUserReactions receivedReactions;
    receivedReactions.setUserReaction(1, QStringLiteral("untouched"));
    const QByteArray untouchedReactions = receivedReactions.toByteArray();
    const bool areReactionsReceived = TextMessageUserReactions::fromByteArray(bytes, &receivedReactions);
    check(loggedLines == linesBefore);
    if (isReceived) {
        check(received == TextMessageProperties::fromByteArray(bytes));
    } else {
        check(received.lastEditedUtcMillis() == -7);
    }
    check(loggedLines == linesBefore);
    if (areReactionsReceived) {
        check(receivedReactions.toByteArray() == TextMessageUserReactions::fromByteArray(bytes).toByteArray());
        check(loggedLines == linesBefore);
    } else {
        check(receivedReactions.toByteArray() == untouchedReactions);
    }

    const TextMessageProperties properties = TextMessageProperties::fromByteArray(bytes);
    const QByteArray written = properties.toByteArray();
    const TextMessageProperties reread = TextMessageProperties::fromByteArray(written);
    check(reread.toByteArray() == written);
    check(TextMessageProperties::readTimestampsFromByteArray(bytes) == properties.textMessageReadTimestamps());
    (void)properties.toString();

    const TextMessageReadTimestamps timestamps = TextMessageReadTimestamps::fromByteArray(bytes);
    check(timestamps.toByteArray().size() == timestamps.size() * 16);
    check(TextMessageReadTimestamps::fromByteArray(timestamps.toByteArray()) == timestamps);

    const DateTimeDuration duration = DateTimeDuration::fromByteArray(bytes);
    check(DateTimeDuration::fromByteArray(duration.toByteArray()) == duration);
    (void)duration.toDebugString();

    TextMessageUserReactions reactions = TextMessageUserReactions::fromByteArray(bytes);
    const QByteArray reactionBytes = reactions.toByteArray();
    check(TextMessageUserReactions::fromByteArray(reactionBytes).toByteArray() == reactionBytes);
    // One change tidies whatever was read; the rules then hold after each change.
    const QString texts[] = {QStringLiteral("A"), QStringLiteral("B"), QString()};
    for (qint64 userId = 0; userId < 4; ++userId) {
        reactions.setUserReaction(userId, texts[userId % 3]);
        checkReactionRules(reactions, userId + 1);
    }
    return 0;
}
