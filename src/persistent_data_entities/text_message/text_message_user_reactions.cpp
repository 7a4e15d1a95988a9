/*
 * Reads, writes and edits the reaction groups of one message. read parses the ArgList form group
 * by group. The two fromByteArray overloads wrap read and differ only in logging and in how they
 * report failure, and toByteArray writes the same layout back. setUserReaction first removes the
 * user's existing reactions with takeUserReactions, then adds the new reaction to its group, and
 * finally calls tidy to restore the group order.
 */
#include "persistent_data_entities/text_message/text_message_user_reactions.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>

#include <algorithm>

namespace {

// Compares times only, so stable_sort and upper_bound keep reactions of equal time in their
// existing order.
bool isEarlier(const TextMessageUserReaction &a, const TextMessageUserReaction &b)
{
    return a.reactionUtcMillis() < b.reactionUtcMillis();
}

} // namespace

TextMessageUserReactions TextMessageUserReactions::fromByteArray(const QByteArray &bytes)
{
    TextMessageUserReactions result;
    QString errorText;
    if (!read(bytes, &result, &errorText)) {
        qCritical() << errorText;
        // On a read error the result is a fresh empty list, not the groups parsed before the
        // error.
        return TextMessageUserReactions();
    }
    return result;
}

bool TextMessageUserReactions::fromByteArray(const QByteArray &bytes, TextMessageUserReactions *reactions)
{
    TextMessageUserReactions result;
    QString errorText;
    if (!read(bytes, &result, &errorText)) {
        return false;
    }
    *reactions = result;
    return true;
}

bool TextMessageUserReactions::read(const QByteArray &bytes, TextMessageUserReactions *result, QString *errorText)
{
    if (bytes.isEmpty()) {
        return true;
    }
    ArgReader reader(bytes);
    const qint32 groupCount = reader.readInt32();
    for (qint32 groupIndex = 0; groupIndex < groupCount && !reader.hasError(); ++groupIndex) {
        const QString reaction = reader.readString();
        const qint32 reactionCount = reader.readInt32();
        if (reader.hasError()) {
            break;
        }
        // The counts come from outside: the list grows only with what is read.
        Group group;
        // A zero or negative count reads no reactions, and the empty group is still appended.
        for (qint32 reactionIndex = 0; reactionIndex < reactionCount; ++reactionIndex) {
            const qint64 userId = reader.readInt64();
            const qint64 reactionUtcMillis = reader.readInt64();
            if (reader.hasError()) {
                break;
            }
            group.append(TextMessageUserReaction(reaction, userId, reactionUtcMillis));
        }
        if (reader.hasError()) {
            break;
        }
        // Drops reactions with a negative user id. If the group text was read as a null string, it
        // drops every reaction in the group.
        group.removeIf([](const TextMessageUserReaction &r) { return r.isNull(); });
        std::stable_sort(group.begin(), group.end(), isEarlier);
        result->m_groups.append(group);
    }
    if (reader.hasError()) {
        *errorText = reader.errorText();
        return false;
    }
    return true;
}

QByteArray TextMessageUserReactions::toByteArray() const
{
    if (m_groups.isEmpty()) {
        return QByteArray();
    }
    ArgList args;
    args.appendInt32(qint32(m_groups.size()));
    for (const Group &group : m_groups) {
        // An empty group has no reaction to take its text from, so it is written with a null text
        // and a count of 0.
        args.appendString(group.isEmpty() ? QString() : group.constFirst().reaction());
        args.appendInt32(qint32(group.size()));
        for (const TextMessageUserReaction &r : group) {
            args.appendInt64(r.userId());
            args.appendInt64(r.reactionUtcMillis());
        }
    }
    return args.toByteArray();
}

void TextMessageUserReactions::setUserReaction(qint64 userId, const QString &reaction)
{
    if (userId < 0) {
        return;
    }
    const TextMessageUserReaction previous = takeUserReactions(userId);
    // Example: a user whose reaction is +1 who sends +1 again ends with no reaction.
    if (reaction.isEmpty() || (!previous.isNull() && previous.reaction() == reaction)) {
        tidy();
        return;
    }

    const TextMessageUserReaction newReaction(reaction, userId, QDateTime::currentMSecsSinceEpoch());
    const auto groupIt = std::find_if(m_groups.begin(), m_groups.end(), [&reaction](const Group &group) {
        return !group.isEmpty() && group.constFirst().reaction() == reaction;
    });
    if (groupIt == m_groups.end()) {
        m_groups.append(Group{newReaction});
    } else {
        // After every reaction of the same or an earlier time, so that
        // reactions given within one millisecond keep the order in which they
        // came.
        const auto pos = std::upper_bound(groupIt->cbegin(), groupIt->cend(), newReaction, isEarlier);
        // Example: times 10, 20, 20, 30 and a new time 20 give position 3.
        groupIt->insert(pos - groupIt->cbegin(), newReaction);
    }
    tidy();
}

TextMessageUserReaction TextMessageUserReactions::takeUserReactions(qint64 userId)
{
    TextMessageUserReaction first;
    bool found = false;
    for (Group &group : m_groups) {
        for (qsizetype i = 0; i < group.size();) {
            if (group.at(i).userId() != userId) {
                ++i;
                continue;
            }
            if (!found) {
                first = group.at(i);
                found = true;
            }
            // removeAt shifts the next reaction into index i, so i is not advanced.
            group.removeAt(i);
        }
    }
    return first;
}

void TextMessageUserReactions::tidy()
{
    // Example: groups of sizes 1, 3, 1 become 3, 1, 1, with the two single groups in their former
    // order.
    m_groups.removeIf([](const Group &group) { return group.isEmpty(); });
    std::stable_sort(m_groups.begin(), m_groups.end(),
                     [](const Group &a, const Group &b) { return a.size() > b.size(); });
}
