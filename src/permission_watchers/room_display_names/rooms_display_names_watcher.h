#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>

class Engine;
class EngineEvent;
class Room;

// The name under which a room is shown to one viewing user: a public room's
// own name when it has one, otherwise the display names of the room's users
// (in a private room all but the viewer), or the room id when there are none.
// A viewer who may not see other users' personal details gets the display
// names as the stripped user records give them (UserSetForRequester), so
// that no hidden name reaches it through a room's name; in a public room its
// own too, so that all such viewers share one name.
//
// One instance per engine, a named child of the engine made on first use. It
// caches each (room, viewer) pair asked for, recomputes the cached entries of
// a room's members when a user, the room, its membership or the basic global
// permissions change, and reports each cached name that changed. A member who
// leaves a room loses his entry of it, and a deleted room all of its entries,
// silently; the whole cache goes when the engine reports its latest writes
// lost.
//
// Main thread only, like the engine.
class RoomsDisplayNamesWatcher : public QObject
{
    Q_OBJECT

public:
    // The engine's watcher, created with the engine as parent when there is none.
    static RoomsDisplayNamesWatcher *instance(Engine *engine);

    // The cached name of the pair, computed and cached on a miss.
    QString roomDisplayName(qint64 roomId, qint64 myUserId);

    // The naming rule without the cache. A missing room is logged at critical
    // level and named by its id.
    static QString computeRoomDisplayName(qint64 roomId, qint64 myUserId, Engine *engine);

    // Recomputes the room's cached entries of its members and reports each
    // one that changed, viewers in descending id. Entries of viewers who are
    // no members stay as they are.
    void updateRoomDisplayNames(qint64 roomId);

    // The number of (room, viewer) pairs cached.
    qsizetype cachedNameCount() const;

signals:
    void roomDisplayNameChanged(qint64 roomId, qint64 myUserId);

public slots:
    // Handling an event a second time changes and reports nothing, so a
    // reader that listens to the same events may hand one over before this
    // watcher's own turn comes (listeners run in connection order).
    void onEngineEvent(const EngineEvent &engineEvent);

private:
    explicit RoomsDisplayNamesWatcher(Engine *engine);

    static QString computeRoomDisplayName(const Room &room, qint64 myUserId, Engine *engine);

    Engine *m_engine;
    // Room id to viewing user id to display name; only pairs asked for.
    QHash<qint64, QHash<qint64, QString>> m_roomDisplayNames;
};
