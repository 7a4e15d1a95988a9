#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QtGlobal>

class Engine;

// The directory pictures that the user picture engine refused (past its
// pixel bound), remembered by user so that every later synchronisation of the
// same picture skips it instead of being refused, and logged, again. A
// picture that changes in the directory is tried anew.
//
// One per engine, a child of the facade found or created on demand; it keeps
// one digest per user whose directory picture was refused. Main thread only.
class RefusedDirectoryPictures : public QObject
{
    Q_OBJECT

public:
    static RefusedDirectoryPictures *of(Engine *engine);

    // Whether exactly these bytes were refused for the user last time.
    bool isRefused(qint64 userId, const QByteArray &imageData) const;
    void remember(qint64 userId, const QByteArray &imageData);
    void forget(qint64 userId);

private:
    explicit RefusedDirectoryPictures(QObject *parent);

    static QByteArray digest(const QByteArray &imageData);

    QHash<qint64, QByteArray> m_digests;
};
