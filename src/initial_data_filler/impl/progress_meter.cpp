/*
 * Tracks a populator's progress: one count since construction and one within the current batch. A
 * stopwatch restarted by startBatch times the batch. hasBatchTimeLeft bounds each batch to one
 * second, and toString formats the log line.
 */
#include "initial_data_filler/impl/progress_meter.h"

#include "qtaux/qtaux_core/text/string_util.h"

namespace initial_data_filler_impl {

namespace {

// The budget is checked before each item, so a single slow item can overrun it.
constexpr qint64 kBatchBudgetMillis = 1000;

} // namespace

ProgressMeter::ProgressMeter(const QString &name, int total)
    : m_name(name)
    , m_total(total)
{
}

void ProgressMeter::startBatch()
{
    m_stopwatch.start();
    m_batchCount = 0;
}

bool ProgressMeter::hasBatchTimeLeft() const
{
    return m_stopwatch.elapsed() < kBatchBudgetMillis;
}

void ProgressMeter::increment()
{
    ++m_count;
    ++m_batchCount;
}

QString ProgressMeter::toString() const
{
    QString text = QString::number(m_count);
    if (m_total != 0) {
        text += QStringLiteral(" (") + StringUtil::toPercentString(m_count, m_total) + QLatin1Char(')');
    }
    text += QLatin1Char(' ') + m_name + QStringLiteral(" created;");
    // Before any batch the stopwatch is invalid; this counts as zero elapsed time, and no rate is
    // printed.
    const qint64 elapsed = m_stopwatch.isValid() ? m_stopwatch.elapsed() : 0;
    if (elapsed != 0) {
        // Example: 250 items in 500 ms gives 250 * 1000 / 500 = 500/sec. The product is taken in
        // 64 bits so that a large batch count cannot overflow int.
        text += QLatin1Char(' ') + QString::number(qint64(m_batchCount) * 1000 / elapsed) + QStringLiteral("/sec");
    }
    return text;
}

} // namespace initial_data_filler_impl
