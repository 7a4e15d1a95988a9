#pragma once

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

} // namespace engine_impl
