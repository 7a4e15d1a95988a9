#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace execution_monitor_impl {

// Text in a caller's fixed buffer, for use in a signal handler: no allocation,
// no locks; what does not fit is cut off. The text is always NUL-terminated.
class SignalSafeText
{
public:
    SignalSafeText(char *buffer, std::size_t capacity)
        : m_buffer(buffer)
        , m_capacity(capacity)
    {
        m_buffer[0] = '\0';
    }

    void append(const char *text, std::size_t size)
    {
        const std::size_t room = m_capacity - 1 - m_size;
        if (size > room)
            size = room;
        std::memcpy(m_buffer + m_size, text, size);
        m_size += size;
        m_buffer[m_size] = '\0';
    }

    void append(const char *text)
    {
        if (text)
            append(text, std::strlen(text));
    }

    // At most maxSize bytes of text.
    void appendCut(const char *text, std::size_t maxSize)
    {
        if (text)
            append(text, strnlen(text, maxSize));
    }

    // Lower-case hexadecimal, zero-padded to minDigits.
    void appendHex(std::uint64_t value, int minDigits)
    {
        char digits[16];
        int count = 0;
        do {
            digits[count++] = "0123456789abcdef"[value & 0xF];
            value >>= 4;
        } while (value != 0 && count < 16);
        while (count < minDigits && count < 16)
            digits[count++] = '0';
        while (count > 0)
            append(&digits[--count], 1);
    }

    const char *data() const { return m_buffer; }
    std::size_t size() const { return m_size; }

private:
    char *m_buffer;
    std::size_t m_capacity;
    std::size_t m_size = 0;
};

} // namespace execution_monitor_impl
