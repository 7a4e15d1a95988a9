// Shared GoogleTest main: keeps a QCoreApplication alive for the whole run so
// tests can pump the event loop, and points HOME and the standard locations at
// a throw-away directory so no test writes into the real home directory. The
// main thread runs the server's own epoll event dispatcher, as the server does.
#include "qtaux/qtaux_core/event_dispatcher/epoll_event_dispatcher.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Death tests fork; "threadsafe" re-executes the binary, which is safe with Qt threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");

    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    // Every server a test builds makes its own push sender: it must never
    // reach the real push services. A closed loopback port refuses at once;
    // tests of the push path set their own endpoints.
    for (const char *name : {"KESTRO_PUSH_TOKEN_BASE_URL", "KESTRO_APNS_PRODUCTION_URL", "KESTRO_APNS_SANDBOX_URL",
                             "KESTRO_FCM_SEND_URL"}) {
        if (qEnvironmentVariableIsEmpty(name))
            qputenv(name, "https://127.0.0.1:1");
    }

    QCoreApplication::setEventDispatcher(new EpollEventDispatcher);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
