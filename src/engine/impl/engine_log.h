#pragma once

#include "engine/engine_refusal_watch.h"

#include <QtCore/QDebug>
#include <QtCore/QMessageLogger>

namespace engine_impl {

// Engine log lines go to the "default" category without a source position,
// whatever QT_MESSAGELOGCONTEXT says: the text alone identifies them.
inline QMessageLogger engineLogger()
{
    return QMessageLogger(nullptr, 0, nullptr, "default");
}

inline QDebug engineCritical()
{
    return engineLogger().critical();
}

inline QDebug engineWarning()
{
    return engineLogger().warning();
}

inline QDebug engineDebug()
{
    return engineLogger().debug();
}

// An operation refuses what only a fault of the server can bring about (an
// id the server handed out that is taken already, a cascade that left a row
// behind): the reason goes to the log at critical level (as a quoted string,
// as the engine has always written its standard texts) and to the callers
// watching for refusals.
inline void engineRefusal(const QString &reason)
{
    engineCritical() << reason;
    EngineRefusalWatch::hear(reason);
}

// The same for a refusal that a caller's request can cause: an id of
// something that was just deleted or never there (a client acting on a stale
// view), a comment on a comment. The server is not at fault, so the line is a
// warning.
inline void engineRequestRefusal(const QString &reason)
{
    engineWarning() << reason;
    EngineRefusalWatch::hear(reason);
}

} // namespace engine_impl
