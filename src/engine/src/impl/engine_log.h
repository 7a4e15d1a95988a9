#pragma once

#include <QtCore/QDebug>
#include <QtCore/QMessageLogger>

namespace engine_impl {

// Engine log lines go to the "default" category without a source position,
// whatever QT_MESSAGELOGCONTEXT says: the text alone identifies them.
inline QDebug engineCritical()
{
    return QMessageLogger().critical();
}

inline QDebug engineWarning()
{
    return QMessageLogger().warning();
}

inline QDebug engineDebug()
{
    return QMessageLogger().debug();
}

} // namespace engine_impl
