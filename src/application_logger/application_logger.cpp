/*
 * Hands out the one logger: instance() returns a Qt global static of the implementation class,
 * whose constructor installs the message handler.
 */
#include "application_logger/application_logger.h"

#include "application_logger/impl/application_logger_impl.h"

#include <QtCore/QGlobalStatic>

namespace {

Q_GLOBAL_STATIC(application_logger_impl::ApplicationLoggerImpl, g_logger)

} // namespace

ApplicationLogger::ApplicationLogger(QObject *parent)
    : QObject(parent)
{
}

ApplicationLogger::~ApplicationLogger() = default;

ApplicationLogger *ApplicationLogger::instance()
{
    return g_logger();
}
