#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QtGlobal>

#include <functional>

class RequestHandler;

namespace client_server_protocol {
class NetworkMessage;
class Response;
} // namespace client_server_protocol

namespace network_message_processor_impl {

class CompressedRecordCache;

// Cuts a list answer so that it travels in one frame: the answer holds as
// many of its entries as fit, counted from the end the client paged from, so
// that the client can ask on from the last entry it got and reach them all.
//
// The fit is measured on the form that travels. The plain form is measured
// from its bytes; for a client that takes compressed messages, a plain form
// far enough below the limit fits compressed too, so nothing is compressed to
// find out. Only buildCompressed lets more entries in than fit plainly: it
// compresses each large record once, adds up the sizes, and writes the
// compressed form from those pieces, so its cost is one pass over the bytes
// of the answer; it belongs on a pool thread, not on the main thread.
//
// Stateless; any thread. Build and Records are called on the calling thread.
class FrameFittedAnswer
{
public:
    FrameFittedAnswer() = delete;

    // Builds the answer with the given number of entries (0 to entryCount),
    // taken from the kept end; ownership passes to the caller.
    using Build = std::function<client_server_protocol::Response *(qsizetype count)>;

    // One record of an entry as the answer writes it: its byte form, written
    // as one ByteArray element of the list `list`. The answer writes its lists
    // in ascending list number, each in ascending id.
    struct Record
    {
        int list = 0;
        qint64 id = 0;
        QByteArray bytes;
    };
    // The records of the entry at index (0 is the one nearest the kept end).
    using Records = std::function<QList<Record>(qsizetype index)>;

    // The answer with the most entries whose plain form fits (with room for
    // compression's growth when compressed), never null: build(entryCount)
    // when it fits. When entries are left out, logs at info level how many.
    // Serializes about one frame's worth of entries a few times over.
    static client_server_protocol::Response *build(qsizetype entryCount, const Build &build, bool compressed);

    // The same for the handler's answer, measured in the form its connection
    // sends; an answer to a request made in process (no connection, as the
    // web API's) never travels as a frame and is built whole.
    static client_server_protocol::Response *build(const RequestHandler &handler, qsizetype entryCount,
                                                   const Build &build);

    // The number of entries, from the kept end, whose plain form fits as
    // build() measures it. Reads the records of at most one frame's worth of
    // entries (and one more).
    static qsizetype plainFitCount(qsizetype entryCount, const Build &build, const Records &records, bool compressed);
    // The answer with count entries, count as plainFitCount found it; checked
    // once more on its plain form, which it keeps.
    static client_server_protocol::Response *buildPlain(qsizetype entryCount, qsizetype count, const Build &build,
                                                        bool compressed);

    // The answer with the most entries whose compressed form fits one frame
    // and whose plain form a reader may inflate, its compressed form made and
    // kept in the answer, never null. Costly: one compression of the records
    // read, of at most twice a frame.
    // Records compressed before are taken from the cache, when given, and
    // those compressed now are kept there.
    static client_server_protocol::Response *buildCompressed(qsizetype entryCount, const Build &build,
                                                             const Records &records,
                                                             CompressedRecordCache *cache = nullptr);

    // Whether the message's byte form, compressed or plain, fits one frame.
    // Compresses when asked about the compressed form.
    static bool fits(const client_server_protocol::NetworkMessage &message, bool compressed);
};

} // namespace network_message_processor_impl
