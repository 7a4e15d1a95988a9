#pragma once

#include <QtCore/QString>

namespace network_message_processor_impl {

// The error of a create or edit request whose properties blob cannot be read
// whole (TextMessageProperties::fromReceivedByteArray): the request changes
// nothing.
inline QString malformedTextMessagePropertiesText()
{
    return QStringLiteral("The text message properties cannot be read.");
}

} // namespace network_message_processor_impl
