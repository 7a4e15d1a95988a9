#include "web_server_kit/http_server_core/impl/read_ahead_window.h"

#include <QtCore/QIODevice>

namespace http_server_core_impl {

qint64 ReadAheadWindow::fill(QIODevice *device, qint64 wanted)
{
    const qint64 held = size();
    if (held >= wanted)
        return held;
    // Nothing new since the last refill: no copy again. Consumed bytes are
    // always skipped before waiting, so that a socket with a capped read
    // buffer never waits full of bytes it no longer needs.
    if (m_position == 0 && device->bytesAvailable() <= held)
        return held;
    if (m_size >= m_span && m_position == m_size)
        m_span = qMin(kCapacity, 2 * m_span);
    if (!skipConsumed(device))
        return -1;
    const qint64 span = qMin(kCapacity, qMax(wanted, m_span));
    // The window grows up to its capacity only as far as the device holds bytes.
    const qint64 needed = qMin(span, qMax(wanted, device->bytesAvailable()));
    if (m_capacity < needed) {
        m_capacity = qMin(kCapacity, qMax(needed, 2 * m_capacity));
        m_buffer = std::make_unique_for_overwrite<char[]>(size_t(m_capacity));
    }
    // A device may hand out its bytes in pieces: peek again while it gives
    // more, never asking for more than it holds.
    const qint64 limit = qMin(qMin(span, m_capacity), device->bytesAvailable());
    for (;;) {
        const qint64 count = device->peek(m_buffer.get(), limit);
        if (count < 0)
            return -1;
        if (count <= m_size)
            break;
        m_size = count;
        if (m_size >= limit || m_size >= device->bytesAvailable())
            break;
    }
    return m_size;
}

bool ReadAheadWindow::commit(QIODevice *device)
{
    m_span = kFirstSpan;
    return skipConsumed(device);
}

bool ReadAheadWindow::skipConsumed(QIODevice *device)
{
    const qint64 consumed = m_position;
    m_size = 0;
    m_position = 0;
    return consumed == 0 || device->skip(consumed) == consumed;
}

} // namespace http_server_core_impl
