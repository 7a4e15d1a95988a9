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
// texts to answer a few of them. A caller whose answers write a message in a
// form of their own (escaped, say) counts it with a measure of that form, so
// that it reads no more texts than that form can send.
//
// A budget is passed by value to the reads, each counting on its own copy.
class TextMessageWindowBudget
{
public:
    // What a message counts: never less than bytesOf gives.
    using Measure = qint64 (*)(const TextMessage &textMessage);

    // A budget that no window reaches.
    static constexpr qint64 kUnbounded = std::numeric_limits<qint64>::max();

    // Not explicit: a byte count is the budget of nearly every window.
    TextMessageWindowBudget(qint64 maxBytes, Measure measure = &bytesOf) : m_maxBytes(maxBytes), m_measure(measure) { }

    qint64 maxBytes() const { return m_maxBytes; }

    // Counts a message read; false once the messages counted are past the
    // budget: the selection ends with this one.
    bool take(const TextMessage &textMessage);

    // What a message counts: the UTF-16 code units of its text (each at least
    // one byte once written as UTF-8) and the bytes of its properties.
    static qint64 bytesOf(const TextMessage &textMessage);

private:
    qint64 m_maxBytes;
    Measure m_measure;
    qint64 m_bytes = 0;
    bool m_isPast = false;
};
