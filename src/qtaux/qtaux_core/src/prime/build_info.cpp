/*
 * Wraps the KESTRO_VERSION text set by the build as a QString.
 */
#include "qtaux/qtaux_core/src/prime/build_info.h"

QString kestroVersionString()
{
    return QStringLiteral(KESTRO_VERSION);
}
