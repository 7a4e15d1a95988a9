#pragma once

#include "kestro_server_app/impl/start_up_footprint.h"

#include <QtCore/QCoreApplication>

class CommandLineArgsHandler;
class Engine;
class QLockFile;
class KestroServer;

namespace http_request_processor_impl {
class HttpRequestProcessorImpl;
}

// The application object of the server. Its constructor runs the whole
// start-up in the main thread before the event loop starts: command line,
// logger, storage directory and its lock, the administrator command, storage,
// cache and engine, the server object with its request processing and
// listener, and the first data of a new database.
// A start-up failure is logged at critical level and queues its exit code (1,
// or -1 when the port cannot be listened on), so the event loop ends in its
// first turn, after what the failed start created in the storage directory
// was removed again; a refused command line ends the process at once. The
// destructor tears everything down after the loop: the web event streams are
// closed with 1001 (Going Away) and given a bounded time to end, then the
// server, the engine (the storage cache saves its snapshot then) and the lock
// last; "Storage closed. Kestro Server stopped." is the last line logged.
class KestroServerApp : public QCoreApplication
{
public:
    KestroServerApp(int &argc, char **argv);
    ~KestroServerApp() override;

    // Delivers the event; a StorageException thrown while it is handled is
    // logged at critical level with its text and the event counts as not
    // handled. Other exceptions pass.
    bool notify(QObject *receiver, QEvent *event) override;

private:
    // Creates, with its missing parents, the folder that holds the storage
    // directory; on failure logs "Cannot create storage folder:" with the
    // folder and returns false.
    bool ensureStorageDir(const QString &storageDir);
    // Runs the account command of the command line on the database, before
    // the server's storage opens; false when it was refused (a refused one
    // leaves the file as it was) or its change could not be written.
    static bool runAccountCommand(const CommandLineArgsHandler &handler, const QString &databaseFilePath);
    // Ends a start that failed before the server listens: releases what was
    // built, removes what the start created in the storage directory and
    // queues the exit code.
    void failStart(int exitCode);
    // Releases what start-up built, in teardown order; safe on a half-built
    // application.
    void tearDown();
    // Closes every web event stream with 1001 and runs the event loop until
    // they are gone or their close time-out has passed.
    void closeEventStreams();

    QLockFile *m_lockFile = nullptr;
    Engine *m_engine = nullptr;
    KestroServer *m_server = nullptr;
    http_request_processor_impl::HttpRequestProcessorImpl *m_httpRequestProcessor = nullptr;
    kestro_server_app_impl::StartUpFootprint m_footprint;
};
