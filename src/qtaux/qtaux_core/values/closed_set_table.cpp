/*
 * Logs through a QMessageLogger built from the caller's site, so the line carries that site.
 */
#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QDebug>

namespace qtaux {

void logUnexpectedValue(const char *text, int value, const LogSite &site)
{
    QMessageLogger(site.file, site.line, site.function).critical() << text << value;
}

} // namespace qtaux
