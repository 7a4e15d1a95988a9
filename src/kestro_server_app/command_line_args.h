#pragma once

#include "qtaux/qtaux_core/values/host_port.h"

#include <QtCore/QString>

class QCoreApplication;

// The parsed command line: a plain record read field by field by the start-up
// and copied whole by the administrator commands.
//
// The switch "--cloud" (exactly that word, any number of times) turns on cloud
// mode, in which the options control-server (then required) and
// idle-timeout-in-sec exist. Options may be written with one dash or two.
class CommandLineArgs
{
public:
    // Every field at its value for an absent option; for building a record
    // without a command line.
    CommandLineArgs() = default;

    // Reads QCoreApplication::arguments() of the application, whose name and
    // version must be set. Returns only with an accepted command line: no
    // arguments prints the help and ends the process with exit code 1; help
    // and version print and end it with 0; an unknown option, a missing value
    // or a refused value prints why and ends it with 1. Nothing is created on
    // disk before that.
    explicit CommandLineArgs(QCoreApplication &application);

    bool m_isCloudModeEnabled = false;
    HostPort m_listen;
    QString m_storageDir = QStringLiteral("./storage");
    bool m_createAdmin = false;
    bool m_changePassword = false;
    QString m_userName;
    QString m_password;
    // Null outside cloud mode.
    HostPort m_controlServer;
    qint32 m_idleTimeoutInSec = 0;
    qint32 m_webApiSessionTimeout = 1800;
    qint32 m_mobileSessionTimeout = 604800;
    QString m_testDataFillerConfig;
    QString m_webRootDir;
    QString m_logDir;
};
