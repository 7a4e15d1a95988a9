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
    if (!commit(device))
        return -1;
    // The window grows up to its capacity only as far as the device holds bytes.
    const qint64 needed = qMin(kCapacity, qMax(wanted, device->bytesAvailable()));
    if (m_capacity < needed) {
        m_capacity = qMin(kCapacity, qMax(needed, 2 * m_capacity));
        m_buffer = std::make_unique_for_overwrite<char[]>(size_t(m_capacity));
    }
    // A device may hand out its bytes in pieces: peek again while it gives more.
    for (;;) {
        const qint64 count = device->peek(m_buffer.get(), m_capacity);
        if (count < 0)
            return -1;
        if (count <= m_size)
            break;
        m_size = count;
        if (m_size >= m_capacity || m_size >= device->bytesAvailable())
            break;
    }
    return m_size;
}

bool ReadAheadWindow::commit(QIODevice *device)
{
    const qint64 consumed = m_position;
    m_size = 0;
    m_position = 0;
    return consumed == 0 || device->skip(consumed) == consumed;
}

} // namespace http_server_core_impl
