#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>

class DirectoryServerSession;
class Engine;
class EngineEvent;
class GreenTimer;
class KestroServer;
class LdapSearchResults;

// Imports the users of the configured directory server: one run binds as the
// administrator, searches every entry that has the naming attribute, creates
// or updates one local user per lower-cased name (the first entry of a name
// wins) and suspends the directory users that the directory no longer has.
// Suspension happens only after a search that the directory completed with
// success: a search cut short by a limit, refused, or lost suspends nobody.
//
// Runs start at the first timer tick after construction, every
// max(interval, kMinimumRunIntervalMs) counted from the start of the previous
// run, and at once when the directory options are stored anew. With the
// directory or the user sync disabled no connection is made. A new run first
// drops a run still in progress.
//
// A child of the server; main thread only.
class DirectoryServerSynchronizer : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMinimumRunIntervalMs = 30000;
    // The search's own time limit, in seconds.
    static constexpr qint32 kSearchTimeLimitSeconds = 30;

    DirectoryServerSynchronizer(Engine *engine, KestroServer *server);
    ~DirectoryServerSynchronizer() override;

    void synchronize();
    void discardDirectoryServerSession();

public slots:
    void onEngineEvent(const EngineEvent &event);
    void onDirectoryServerSessionStateChanged();
    void onDirectoryServerUsersSearchResultsStateChanged();

private:
    void importEntries(const LdapSearchResults &results, bool isSearchComplete);
    // Runs one step as its own engine operation; a storage failure is logged
    // and ends only that step.
    void runStep(const char *what, const std::function<void()> &step);

    Engine *m_engine;
    QPointer<DirectoryServerSession> m_session;
    QPointer<LdapSearchResults> m_searchResults;
    GreenTimer *m_runTimer;
};
