#pragma once

#include "storage/storage_interface/storage_exception.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>

// The calls the forwarding DAOs of one storage (or one DAO) pass on, counted
// per operation name, and the failures to inject into them. A failing call
// throws StorageException without reaching the inner DAO, as a failed
// statement would.
class DaoCallLog
{
public:
    // Calls of the operation since the last reset().
    int count(const QString &operation) const { return m_counts.value(operation); }
    // Calls of every operation since the last reset().
    int totalCount() const
    {
        int total = 0;
        for (const int count : m_counts)
            total += count;
        return total;
    }
    void reset() { m_counts.clear(); }

    // The next call of the operation fails.
    void failNext(const QString &operation) { m_failingOnce = operation; }
    // Every call of the operation fails until heal().
    void fail(const QString &operation) { m_failingAlways.insert(operation); }
    void heal(const QString &operation) { m_failingAlways.remove(operation); }

    // Counts the call, then throws when it is to fail.
    void called(const QString &operation)
    {
        ++m_counts[operation];
        if (operation == m_failingOnce) {
            m_failingOnce.clear();
            throwInjected(operation);
        }
        if (m_failingAlways.contains(operation))
            throwInjected(operation);
    }

private:
    [[noreturn]] static void throwInjected(const QString &operation)
    {
        throw StorageException(QStringLiteral("test_support::") + operation + QStringLiteral(":1"),
                               QStringLiteral("injected failure"));
    }

    QHash<QString, int> m_counts;
    QString m_failingOnce;
    QSet<QString> m_failingAlways;
};
