#pragma once

class QThreadPool;

namespace network_message_processor_impl {

// The threads that read windows of messages off the main thread. Two: a
// small window is read beside one large read, and the texts read at once
// (up to a window's byte budget each) stay within two windows, as the
// fitting budget expects of what is read and not yet fitted.
class WindowReadPool
{
public:
    static QThreadPool *instance();
};

} // namespace network_message_processor_impl
