/*
 * Caps a text message set's serialised bytes at a byte budget and logs a warning with the number
 * of messages left out.
 */
#include "client_server_protocol/impl/text_message_window_writer.h"

#include "client_server_protocol/impl/text_message_serializer.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <limits>

namespace client_server_protocol_impl {

namespace text_message_window_writer {

// The set within the budget; *writtenCount receives the number written.
QByteArray writeWithinBudget(const TextMessageSet &textMessages, qint64 byteBudget, int *writtenCount)
{
    // Narrows the budget to int: values above the int maximum become that maximum, and any
    // negative one becomes -1. Each element costs at least five bytes, so a budget of 0 or -1
    // writes nothing.
    const int budget = int(std::clamp<qint64>(byteBudget, -1, std::numeric_limits<int>::max()));
    const QByteArray bytes = client_server_protocol::TextMessageSerializer::toByteArray(textMessages, budget,
                                                                                        writtenCount);
    // Relies on the serializer having set *writtenCount, so writtenCount must not be null.
    const qsizetype leftOut = textMessages.size() - *writtenCount;
    if (leftOut > 0)
        qWarning() << leftOut << "TextMessages were not serialized due to buffer overflow.";
    return bytes;
}

} // namespace text_message_window_writer

QByteArray TextMessageWindowWriter::textMessages(const TextMessageSet &textMessages, int byteBudget)
{
    int writtenCount = 0;
    return text_message_window_writer::writeWithinBudget(textMessages, byteBudget, &writtenCount);
}

} // namespace client_server_protocol_impl
