#include "persistent_data_entities/text_message/text_message_user_reaction.h"

TextMessageUserReaction::TextMessageUserReaction(const QString &reaction, qint64 userId, qint64 reactionUtcMillis)
    : m_reaction(reaction)
    , m_userId(userId)
    , m_reactionUtcMillis(reactionUtcMillis)
{
}

bool operator==(const TextMessageUserReaction &a, const TextMessageUserReaction &b)
{
    const bool aIsNull = a.isNull();
    if (aIsNull || b.isNull()) {
        return aIsNull && b.isNull();
    }
    // QString's == holds a null and an empty text equal; a non-null reaction
    // never has a null text, so this compares the texts exactly.
    return a.m_reaction == b.m_reaction && a.m_userId == b.m_userId
        && a.m_reactionUtcMillis == b.m_reactionUtcMillis;
}
