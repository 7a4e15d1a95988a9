#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QString>

namespace initial_data_filler_impl {

// Counts what a populator made, overall and in its current batch, and keeps
// the batch's time budget of one second.
class ProgressMeter
{
public:
    ProgressMeter() = default;
    ProgressMeter(const QString &name, int total);

    void startBatch();
    // True while the batch has run for less than 1000 ms.
    bool hasBatchTimeLeft() const;
    void increment();

    int count() const { return m_count; }
    int total() const { return m_total; }

    // "<count> (<percent>) <name> created; <rate>/sec": the percentage only
    // with a total, the batch rate only once the batch took a millisecond.
    QString toString() const;

private:
    QElapsedTimer m_stopwatch;
    QString m_name;
    int m_total = 0;
    int m_count = 0;
    int m_batchCount = 0;
};

} // namespace initial_data_filler_impl
