/*
 * Converts the server's error notice between an argument list and an object. The only argument is
 * the explanation String at index 0, and the notice carries no request id. The null flag passed to
 * NetworkMessage tells the event built from bad arguments apart from a real one.
 */
#include "client_server_protocol/src/server_error_event.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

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
    QString explanation;
    // Anything other than a String at index 0, including an empty list, gives the null event.
    if (!args.getString(0, &explanation)) {
        qCritical() << "Wrong args:" << args.toString();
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
    DebugStringBuilder builder(type().name());
    // The null flag is logged explicitly so that a failed read is visible next to its empty
    // explanation.
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_explanation"), m_explanation);
    return builder.toString();
}

} // namespace client_server_protocol
