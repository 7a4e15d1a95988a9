#pragma once

#include "client_server_protocol/core/network_message_type.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QObject>

class QTimer;

namespace network_message_processor_impl {

// Times the synchronous processing of each received message: a message that
// takes 51 ms or more is logged at once as a warning
// (`75 millis elapsed by "LoginRequest"`), and every 60 s the count and summed
// time per type of the past window go to the debug log, largest time first,
// after which the window starts empty.
//
// Main thread only: the dump timer fires between messages, never inside one.
class NetworkMessageProcessorStats : public QObject
{
public:
    // One message type's figures in the current window.
    struct Counter
    {
        qint32 m_type = 0;
        qint64 m_count = 0;
        qint64 m_totalNanoseconds = 0;

        void add(qint64 nanoseconds)
        {
            ++m_count;
            m_totalNanoseconds += nanoseconds;
        }
        qint64 totalMilliseconds() const { return m_totalNanoseconds / 1000000; }
    };

    static constexpr qint64 kLongProcessingNanoseconds = 51000000;
    static constexpr int kDumpIntervalMillis = 60000;

    explicit NetworkMessageProcessorStats(QObject *parent);
    ~NetworkMessageProcessorStats() override;

    // Right before a message is processed.
    void onProcessingStarted();
    // Right after: takes the time since onProcessingStarted.
    void onProcessingFinished(const client_server_protocol::NetworkMessageType &type);
    // Warns about a long message and counts it.
    void addProcessingTime(const client_server_protocol::NetworkMessageType &type, qint64 nanoseconds);
    // Logs the window and starts a new one. Called by the timer.
    void dump();

    // The text dump() logs, for the current window.
    QString windowText() const;

private:
    QElapsedTimer m_elapsedTimer;
    QHash<int, Counter *> m_counters;
    QTimer *m_dumpTimer;
};

} // namespace network_message_processor_impl
