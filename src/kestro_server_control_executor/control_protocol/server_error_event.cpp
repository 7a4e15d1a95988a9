/*
 * Serializes an error report made of a single string explanation. fromArgs reads that one string;
 * if it cannot, it returns the null event after a "Wrong args:" critical line. toArgs writes it
 * back as a one-item list.
 */
#include "kestro_server_control_executor/control_protocol/server_error_event.h"

#include "qtaux/qtaux_core/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace kestro_server_control_protocol {

ServerErrorEvent::ServerErrorEvent()
    : NetworkMessage(NetworkMessageType::ServerErrorEvent, true)
{
}

ServerErrorEvent::ServerErrorEvent(const QString &explanation)
    : NetworkMessage(NetworkMessageType::ServerErrorEvent, false)
    , m_explanation(explanation)
{
}

ServerErrorEvent ServerErrorEvent::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const QString explanation = reader.readString();
    // No partial event is kept: any read error yields the null event, which readMessage then turns
    // into nullptr.
    if (reader.hasError()) {
        qCritical().noquote() << "Wrong args:" << args.toString();
        return ServerErrorEvent();
    }
    return ServerErrorEvent(explanation);
}

ArgList ServerErrorEvent::toArgs() const
{
    ArgList args;
    args.appendString(m_explanation);
    return args;
}

QString ServerErrorEvent::toString() const
{
    // Goes through debugText, so a null event prints "ServerErrorEvent[Null]", and the explanation
    // text is appended as it is.
    return debugText(QStringLiteral("m_explanation=") + m_explanation);
}

} // namespace kestro_server_control_protocol
