#include "kestro_server_app/kestro_server_app.h"

#include "application_logger/application_logger.h"
#include "attachment_file_storage/impl/attachment_file_system.h"
#include "engine/impl/engine_impl.h"
#include "http_request_processor/impl/http_request_processor_impl.h"
#include "http_request_processor/impl/websockets/web_socket_limits.h"
#include "http_request_processor/impl/websockets/web_socket_server.h"
#include "initial_data_filler/fill_initial_data_if_needed.h"
#include "kestro_server_app/command_line_args.h"
#include "kestro_server_app/command_line_args_handler.h"
#include "kestro_server_app/impl/listen_address_resolver.h"
#include "kestro_server_app/impl/open_file_limit.h"
#include "kestro_server_app/impl/quit_signal_watcher.h"
#include "kestro_server_app/impl/start_up_threads.h"
#include "kestro_server_app/impl/storage_access.h"
#include "kestro_server_app/v8_to_v9_database_convertor.h"
#include "kestro_server_control_executor/kestro_server_control_executor.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/kestro_server_idle_detector.h"
#include "kestro_server_core/kestro_server_settings.h"
#include "network_message_processor/network_message_processor.h"
#include "qtaux/qtaux_core/timers/event_loop_freeze_logger.h"
#include "qtaux/qtaux_core/values/version.h"
#include "qtaux/qtaux_network/ca_certificate_loader.h"
#include "storage/storage_cache/storage_cache.h"
#include "storage/storage_interface/storage.h"
#include "storage/storage_interface/storage_exception.h"
#include "storage/storage_impl/storage_impl.h"
#include "tcp_connection/impl/tcp_socket_worker_thread.h"
// Complete, so the processor's slot can take it through a signal.
#include "tcp_connection/tcp_connection.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpSocket>

#include <cerrno>

namespace kestro_server_app_impl {

const Version kApplicationVersion(2, 6, 1, 25081917);
constexpr int kDatabaseFormat = 9;
constexpr qint64 kMaxLogFileSize = 104857600;
constexpr qint32 kMaxLogFileCount = 50;

// Ends the event loop with the code in its first turn.
void queueExit(int exitCode)
{
    QTimer::singleShot(0, QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); });
}

} // namespace kestro_server_app_impl

KestroServerApp::KestroServerApp(int &argc, char **argv)
    : QCoreApplication(argc, argv)
{
    namespace impl = kestro_server_app_impl;

    QThread::currentThread()->setObjectName(QStringLiteral("MainThread"));
    new impl::QuitSignalWatcher(this);
    new EventLoopFreezeLogger(this);

    setOrganizationName(QStringLiteral("Kestro"));
    setApplicationName(QStringLiteral("Kestro Server"));
    setApplicationVersion(impl::kApplicationVersion.toString());

    const CommandLineArgs args(*this);

    ApplicationLogger::instance()->setSettings(ApplicationLoggerSettings(true, !args.m_logDir.isEmpty(),
                                                                         LogLevel::Debug, impl::kMaxLogFileSize,
                                                                         impl::kMaxLogFileCount, false, QString(),
                                                                         args.m_logDir));
    qInfo() << "Starting Kestro Server...";
    qInfo().noquote() << QStringLiteral("Version: ") + impl::kApplicationVersion.toString();
    // Before any listener, whose bound on client connections follows it.
    impl::OpenFileLimit::log(impl::OpenFileLimit::raiseToHardLimit());

    const CommandLineArgsHandler commandLineArgsHandler(args);

    // Before anything is created on disk: a listen host that gives no
    // address of this machine ends the start like a port that cannot be
    // listened on.
    QString listenError;
    const HostPort listenHostPort = impl::ListenAddressResolver::resolve(args.m_listen, &listenError);
    if (listenHostPort.isNull()) {
        qCritical().noquote() << listenError;
        impl::queueExit(-1);
        return;
    }

    // A test-data configuration that cannot be used ends the start before
    // anything is created on disk.
    if (!args.m_testDataFillerConfig.isEmpty()
        && !initial_data_filler_impl::isTestDataFillerConfigUsable(args.m_testDataFillerConfig)) {
        impl::queueExit(1);
        return;
    }

    const QString storageDir = QDir(args.m_storageDir).absolutePath();
    m_footprint.noteDirectories(storageDir);
    if (!ensureStorageDir(args.m_storageDir)) {
        failStart(1);
        return;
    }
    // The directory holds the database with the server's private key and
    // every password hash: a new one is open to the server's user only. An
    // existing one keeps the mode it has.
    if (!QFileInfo(storageDir).isDir()
        && !QDir().mkdir(storageDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        qCritical().noquote() << QStringLiteral("Cannot create directory:") << storageDir;
        failStart(1);
        return;
    }

    const QString databaseFilePath = QFileInfo(storageDir + QStringLiteral("/kestro_server_database_v")
                                               + QString::number(impl::kDatabaseFormat) + QStringLiteral(".db"))
                                         .absoluteFilePath();
    const QString lockFilePath = databaseFilePath + QStringLiteral(".lock");
    for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"),
                                  QStringLiteral("-shm"), QStringLiteral(".lock")}) {
        m_footprint.noteFile(databaseFilePath + suffix);
    }
    m_footprint.noteDirectories(QFileInfo(databaseFilePath).absolutePath() + QStringLiteral("/attachments"));

    // Said as it is, before a lock that cannot be made looks like one that
    // another process holds.
    const QString accessProblem = impl::StorageAccess::problem(storageDir, databaseFilePath, lockFilePath);
    if (!accessProblem.isEmpty()) {
        qCritical().noquote() << accessProblem;
        failStart(1);
        return;
    }

    // A database of the previous format is converted before the current one is
    // opened; the converter has logged why when it fails.
    if (!V8ToV9DatabaseConvertor().tryToConvertIfNotExists(storageDir)) {
        failStart(1);
        return;
    }

    m_lockFile = new QLockFile(lockFilePath);
    m_lockFile->setStaleLockTime(0);
    m_lockFile->removeStaleLockFile();
    if (!m_lockFile->tryLock(0)) {
        if (m_lockFile->error() == QLockFile::LockFailedError) {
            qCritical() << "Database is locked by another process.";
        } else if (m_lockFile->error() == QLockFile::PermissionError) {
            qCritical().noquote() << QStringLiteral("Cannot write to the storage directory %1: %2")
                                         .arg(storageDir, qt_error_string(EACCES));
        } else {
            qCritical().noquote() << QStringLiteral("Cannot create the lock file %1.").arg(lockFilePath);
        }
        failStart(1);
        return;
    }
    // QLockFile makes it readable by everyone; it is nobody else's business.
    QFile::setPermissions(m_lockFile->fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    if (QFileInfo::exists(databaseFilePath)) {
        qInfo().noquote() << QStringLiteral("Using existing database: ") + databaseFilePath;
    }

    // From here on the storage may throw: a database that cannot be opened or
    // a failing write ends the start-up like any other failure, with the lock
    // released.
    try {
        // A refused account command ends the start: whoever gave it must not
        // find the server running as if it had been carried out.
        if (commandLineArgsHandler.hasCommand() && !runAccountCommand(commandLineArgsHandler, databaseFilePath)) {
            failStart(1);
            return;
        }

        StorageImpl *storage = new StorageImpl(databaseFilePath, nullptr);
        StorageCache *storageCache = StorageCache::create(storage, this);
        m_engine = new engine_impl::EngineImpl(storageCache, this);

        const QString attachmentsDir = QFileInfo(databaseFilePath).absolutePath() + QStringLiteral("/attachments");
        // An older server made its attachment directories readable by everyone.
        const int restricted = attachment_file_storage_impl::restrictDirectoryModes(attachmentsDir);
        if (restricted > 0) {
            qInfo().noquote() << QStringLiteral("Made %1 attachment directories owner-only (0700).").arg(restricted);
        }

        CaCertificateLoader::loadExtraCaCertificates();

        m_server = new KestroServer(KestroServerSettings(listenHostPort, args.m_isCloudModeEnabled, attachmentsDir,
                                                         args.m_webApiSessionTimeout, args.m_mobileSessionTimeout),
                                    m_engine, this);
        auto *networkMessageProcessor = new NetworkMessageProcessor(m_server, m_server);
        connect(m_server, &KestroServer::networkMessage, networkMessageProcessor,
                &NetworkMessageProcessor::onNetworkMessage);
        // The web front takes the HTTP sockets, with the web root directory.
        auto *httpRequestProcessor = new http_request_processor_impl::HttpRequestProcessorImpl(
            m_server, networkMessageProcessor, args.m_webRootDir, m_server);
        m_httpRequestProcessor = httpRequestProcessor;
        connect(m_server, &KestroServer::httpRequest, httpRequestProcessor,
                &HttpRequestProcessor::handleIncomingConnection);
        impl::StartUpThreads::start();
        m_server->restartTcpUdpListeners();
        if (m_server->listeningHostPort().isNull()) {
            failStart(-1);
            return;
        }

        // In cloud mode the idle detector (with a non-zero idle time-out) and
        // the control executor, on the control-server address and the address
        // the listener is bound to, are created and started here.
        if (args.m_isCloudModeEnabled && args.m_idleTimeoutInSec > 0) {
            new KestroServerIdleDetector(args.m_idleTimeoutInSec, m_server->tcpConnectionPool(), this);
        }
        if (args.m_isCloudModeEnabled && !args.m_controlServer.isNull()) {
            KestroServerControlExecutor::create(m_engine, args.m_controlServer, m_server->listeningHostPort(), this)
                ->start();
        }

        initial_data_filler_impl::fillInitialDataIfNeeded(args.m_testDataFillerConfig, args.m_isCloudModeEnabled,
                                                          m_server);
    } catch (const StorageException &exception) {
        qCritical().noquote() << exception.toString();
        failStart(1);
    }
}

KestroServerApp::~KestroServerApp()
{
    tearDown();
}

bool KestroServerApp::notify(QObject *receiver, QEvent *event)
{
    try {
        return QCoreApplication::notify(receiver, event);
    } catch (const StorageException &exception) {
        qCritical().noquote() << exception.toString();
        return false;
    }
}

bool KestroServerApp::ensureStorageDir(const QString &storageDir)
{
    const QString parentPath = QFileInfo(QDir(storageDir).absolutePath()).absolutePath();
    if (QDir().mkpath(parentPath)) {
        return true;
    }
    qCritical().noquote() << QStringLiteral("Cannot create storage folder:") << parentPath;
    return false;
}

bool KestroServerApp::runAccountCommand(const CommandLineArgsHandler &handler, const QString &databaseFilePath)
{
    // On an engine of its own over the bare storage, closed before the
    // server's storage opens: the storage cache would delete its snapshot on
    // opening and save a new one (with a new id) on closing, so a refused
    // command, which writes nothing itself, leaves the database file byte for
    // byte as it was. A carried-out one is committed when its storage closes.
    bool carriedOut = false;
    bool writesLost = false;
    {
        auto *storage = new StorageImpl(databaseFilePath, nullptr);
        connect(storage, &Storage::writesLost, [&writesLost] { writesLost = true; });
        engine_impl::EngineImpl engine(storage, nullptr);
        carriedOut = handler.execute(&engine);
    }
    if (carriedOut && writesLost) {
        qCritical() << "The account command could not be written to the database.";
        return false;
    }
    return carriedOut;
}

void KestroServerApp::failStart(int exitCode)
{
    tearDown();
    m_footprint.undo();
    kestro_server_app_impl::queueExit(exitCode);
}

void KestroServerApp::tearDown()
{
    closeEventStreams();
    // The server first: its sessions are destroyed while the engine still
    // exists, and its connections' workers before their threads stop.
    m_httpRequestProcessor = nullptr;
    delete m_server;
    m_server = nullptr;
    tcp_connection_impl::TcpSocketWorkerThread::shutdownThreadPool();
    // The control executor uses the engine: it goes before it.
    delete findChild<KestroServerControlExecutor *>(QString(), Qt::FindDirectChildrenOnly);
    // The storage cache saves its snapshot while the lock is still held.
    const bool storageWasOpen = m_engine != nullptr;
    delete m_engine;
    m_engine = nullptr;
    delete m_lockFile;
    m_lockFile = nullptr;
    if (storageWasOpen) {
        qInfo() << "Storage closed. Kestro Server stopped.";
    }
}

void KestroServerApp::closeEventStreams()
{
    if (!m_httpRequestProcessor) {
        return;
    }
    http_request_processor_impl::WebSocketServer *streams = m_httpRequestProcessor->webSocketServer();
    if (streams->connectionCount() == 0) {
        return;
    }
    streams->closeAllStreams();
    // A client that does not answer is cut off after the close time-out; the
    // margin covers the turns that delete it.
    QElapsedTimer elapsed;
    elapsed.start();
    const qint64 deadlineMs = http_request_processor_impl::kWebSocketCloseTimeoutMs + 1000;
    // Wakes the wait below when nothing else happens.
    QTimer tick;
    tick.start(100);
    while (streams->connectionCount() > 0 && elapsed.elapsed() < deadlineMs) {
        processEvents(QEventLoop::WaitForMoreEvents);
    }
}
