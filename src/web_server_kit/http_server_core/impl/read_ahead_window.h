#pragma once

#include <QtCore/QtGlobal>

#include <memory>

class QIODevice;

namespace http_server_core_impl {

// A copy of the first bytes a device holds, taken with peek so that nothing is
// removed from it before it is known to belong to the current part: bytes
// after a form's end stay in the device for the next request. Consumed bytes
// are skipped on the device when the window is refilled and on commit.
class ReadAheadWindow
{
public:
    // The most bytes the window holds at once.
    static constexpr qint64 kCapacity = 524288;
    // The most bytes a part's first look copies: a small form field does not
    // copy the whole buffered rest of the body, and each look that is used up
    // whole doubles the next one, so a large part soon goes a full window at a time.
    static constexpr qint64 kFirstSpan = 4096;

    // Makes at least `wanted` unconsumed bytes visible when the device has
    // them and returns how many are visible (fewer only when the device holds
    // no more); -1 when skipping or peeking fails.
    qint64 fill(QIODevice *device, qint64 wanted);
    const char *data() const { return m_buffer.get() + m_position; }
    qint64 size() const { return m_size - m_position; }
    // The bytes copied from the device's read position on, consumed ones included.
    qint64 copied() const { return m_size; }
    void consume(qint64 count) { m_position += qMin(count, size()); }
    // Removes every consumed byte from the device and empties the window;
    // the next look starts small again.
    bool commit(QIODevice *device);

private:
    bool skipConsumed(QIODevice *device);

    std::unique_ptr<char[]> m_buffer;
    qint64 m_capacity = 0;
    qint64 m_size = 0;
    qint64 m_position = 0;
    // How many bytes the next look copies at most, wanted ones aside.
    qint64 m_span = kFirstSpan;
};

} // namespace http_server_core_impl
