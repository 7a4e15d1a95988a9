/*
 * Supplies the default clock: one shared QElapsedTimer, started on the first system() call, whose
 * readings count milliseconds since then.
 */
#include "kestro_server_core/svc_video_quality_clock.h"

#include <QtCore/QElapsedTimer>

namespace {

class SvcVideoQualitySystemClock : public SvcVideoQualityClock
{
public:
    SvcVideoQualitySystemClock() { m_timer.start(); }

    qint64 nowMillis() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};

} // namespace

const SvcVideoQualityClock *SvcVideoQualityClock::system()
{
    static const SvcVideoQualitySystemClock clock;
    return &clock;
}
