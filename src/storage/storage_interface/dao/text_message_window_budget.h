#pragma once

#include <QtCore/QtGlobal>

#include <limits>

class TextMessage;

// The byte budget of a window of a room's messages read from storage (the
// latest messages, a page before or after a boundary). The selection reads
// messages nearest its boundary and counts each one; it stops after the
// message whose bytes take the total past the budget. That message is part
// of the selection, so a caller sees the budget stopped it (the total is past
// the budget) and always gets at least one message when any is left.
//
// The bytes counted are never more than the message takes in any answer, so
// a budget as large as an answer can be leaves out nothing the answer could
// hold: answers stay the same, and no request reads a whole room of large
// texts to answer a few of them.
class TextMessageWindowBudget
{
public:
    // A budget that no window reaches.
    static constexpr qint64 kUnbounded = std::numeric_limits<qint64>::max();

    explicit TextMessageWindowBudget(qint64 maxBytes) : m_maxBytes(maxBytes) { }

    // Counts a message read; false once the messages counted are past the
    // budget: the selection ends with this one.
    bool take(const TextMessage &textMessage);

    // What a message counts: the UTF-16 code units of its text (each at least
    // one byte once written as UTF-8) and the bytes of its properties.
    static qint64 bytesOf(const TextMessage &textMessage);

private:
    qint64 m_maxBytes;
    qint64 m_bytes = 0;
    bool m_isPast = false;
};
