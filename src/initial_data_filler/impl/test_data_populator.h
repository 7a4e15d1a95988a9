#pragma once

#include "initial_data_filler/impl/progress_meter.h"

#include <QtCore/QObject>
#include <QtCore/QString>

class Engine;
class GreenTimer;

namespace initial_data_filler_impl {

class TestDataFillerContext;

// The frame every populator of the test data filler shares: started once, it
// makes its items in batches of about one second, one batch per tick of a
// green timer, so the server serves its clients between batches; each batch
// logs a progress line. When the populator's end condition holds it logs
// "Done.", stops, emits done() and deletes itself later. A child of the
// context.
//
// A StorageException in a batch ends that batch only: the batch runs from a
// queued call, so the exception reaches the application's event delivery,
// which logs it, and the next tick starts a new batch. Main thread only.
class TestDataPopulator : public QObject
{
    Q_OBJECT

public:
    ~TestDataPopulator() override;

    // Logs the start line, prepares the material and starts the batches. A
    // second call logs "Already started" at critical level and changes
    // nothing.
    void startAndDeleteLaterWhenDone();

signals:
    void done();

protected:
    // startLine is logged by the start; intervalMs is the timer's interval.
    // Without logsProgressWhenDone the batch that ends with "Done." logs no
    // progress line.
    TestDataPopulator(TestDataFillerContext *context, const QString &startLine, qint64 intervalMs,
                      bool logsProgressWhenDone);

    // Prepares the material and sets the meter, at start.
    virtual void prepare() = 0;
    virtual bool isDone() const = 0;
    virtual void createNextItem() = 0;

    Engine *engine() const;

    TestDataFillerContext *m_context;
    ProgressMeter m_progressMeter;

private slots:
    void createNextBatch();

private:
    QString m_startLine;
    qint64 m_intervalMs;
    bool m_logsProgressWhenDone;
    GreenTimer *m_timer = nullptr;
};

} // namespace initial_data_filler_impl
