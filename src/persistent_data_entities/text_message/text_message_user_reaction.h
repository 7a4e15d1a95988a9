#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// One user's reaction to a text message: a short text chosen by the user (an
// emoji, typically) and when it was given.
class TextMessageUserReaction
{
public:
    // The null reaction: null text, user id -1, time 0.
    TextMessageUserReaction() = default;
    TextMessageUserReaction(const QString &reaction, qint64 userId, qint64 reactionUtcMillis);

    // True when the text is a null string or the user id is negative.
    bool isNull() const { return m_reaction.isNull() || m_userId < 0; }
    const QString &reaction() const { return m_reaction; }
    qint64 userId() const { return m_userId; }
    qint64 reactionUtcMillis() const { return m_reactionUtcMillis; }

    // Two null reactions are equal whatever their members; otherwise text
    // (exactly, case-sensitive), user id and time must be equal.
    friend bool operator==(const TextMessageUserReaction &a, const TextMessageUserReaction &b);

private:
    QString m_reaction;
    qint64 m_userId = -1;
    qint64 m_reactionUtcMillis = 0;
};
