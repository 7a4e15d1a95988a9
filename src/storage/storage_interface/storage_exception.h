#pragma once

#include <QtCore/QString>

// The one exception type of the storage. Every storage failure is reported by
// throwing it by value; callers catch it by reference. It deliberately has no
// base class: nothing outside the storage is expected to catch it generically.
class StorageException
{
public:
    // where: the throwing operation's qualified name, ":" and the source line
    // ("storage_impl::UserDaoImpl::findUserByUserId:42").
    // what: the SQLite text of the failing result code, or a fixed message.
    StorageException(const QString &where, const QString &what);

    const QString &where() const { return m_where; }
    const QString &what() const { return m_what; }

    // "StorageException at " + where + " - " + what, nothing else added.
    QString toString() const;

private:
    QString m_where;
    QString m_what;
};
