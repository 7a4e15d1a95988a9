/*
 * Writes crash reports in two ways. prepare() copies into fixed buffers the report directory,
 * application name, version, platform and UTC offset. writeFromFaultHandler() builds the file name
 * and header from those copies without allocating, using POSIX calls, and records the file it
 * made. write() is the Qt path: if a recorded file is pending, it replaces that file whole with a
 * Qt-built header and the given text; otherwise it creates a new file in the directory. Both paths
 * create owner-only files exclusively, adding "-2", "-3" and so on to a taken name.
 */
#include "application_logger/impl/crash_report_file.h"

#include "application_logger/impl/owner_only_directory.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileDevice>
#include <QtCore/QMutex>
#include <QtCore/QSysInfo>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

namespace application_logger_impl {

namespace {

// The number of names tried per second of time stamp: the bare name, then suffixes "-2" up to
// "-1000"; after that a write gives up.
constexpr int kMaxCrashReportNameAttempts = 1000;
// Room for a directory path plus its terminating nul; prepare() publishes nothing for a longer
// path.
constexpr std::size_t kPathCapacity = 4096;

// A report holds a call stack and what the server logged: its user's alone.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Shared by both header builders, so a fault-handler report and its replacement start alike.
const char kHeaderFirstLine[] = "Please, send this crash report to application manufacturer.\r\n\r\n";

// What a report written from a fault handler needs, taken beforehand.
struct PreparedValues
{
    char directory[kPathCapacity];
    char application[256];
    char version[128];
    char platform[256];
    // This is the offset in force at the last prepare(), so a later change of zone or daylight
    // saving does not reach a fault-handler time stamp.
    long utcOffsetSeconds;
};

// Two slots, so that prepare() never changes the one a fault handler may be reading.
PreparedValues g_slots[2];
// Null until the first successful prepare(). The release store pairs with the acquire loads, so a
// reader sees the slot's fields complete.
std::atomic<const PreparedValues *> g_prepared{nullptr};
// Serializes prepare() calls so that two never fill a slot at once.
QBasicMutex g_prepareMutex;
// The slot the next prepare() fills. It is always the unpublished one, because it flips only after
// a publication.
int g_nextSlot = 0;

// The file written by the fault handler, to be replaced by the next write().
char g_pendingPath[kPathCapacity + 64];
// Set only after g_pendingPath is complete. write() takes it with an exchange, so a pending file
// is replaced at most once.
std::atomic<bool> g_hasPendingPath{false};

// Appends to a fixed buffer; never allocates, silently cuts what does not fit.
class FixedText
{
public:
    // The capacity must be at least one: the buffer is nul-terminated from the start and after
    // every append.
    FixedText(char *buffer, std::size_t capacity)
        : m_buffer(buffer)
        , m_capacity(capacity)
    {
        m_buffer[0] = '\0';
    }

    void append(const char *text, std::size_t size)
    {
        // m_size never exceeds capacity-1, so room cannot wrap. Example: capacity 8 holding
        // "abcde" leaves room 2, so appending "xyz" keeps "xy" and marks the text truncated.
        const std::size_t room = m_capacity - 1 - m_size;
        if (size > room) {
            size = room;
            m_truncated = true;
        }
        std::memcpy(m_buffer + m_size, text, size);
        m_size += size;
        m_buffer[m_size] = '\0';
    }
    void append(const char *text) { append(text, std::strlen(text)); }

    // Decimal, at least minDigits digits (zero-padded).
    void appendNumber(long value, int minDigits = 1)
    {
        char digits[24];
        int count = 0;
        const bool negative = value < 0;
        // Negating in unsigned arithmetic gives the magnitude even of the most negative long,
        // which has no positive long counterpart.
        unsigned long rest = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
        // Digits come out least significant first and are appended in reverse. Example: 7 with
        // minDigits 2 collects "7" then "0" and appends "07"; -42 appends "-42".
        do {
            digits[count++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0 && count < 20);
        while (count < minDigits && count < 20)
            digits[count++] = '0';
        if (negative)
            append("-", 1);
        while (count > 0)
            append(&digits[--count], 1);
    }

    const char *data() const { return m_buffer; }
    std::size_t size() const { return m_size; }
    bool truncated() const { return m_truncated; }

private:
    char *m_buffer;
    std::size_t m_capacity;
    std::size_t m_size = 0;
    bool m_truncated = false;
};

struct CivilTime
{
    long year;
    int month; // 1..12
    int day; // 1..31
    int hour;
    int minute;
    int second;
    int weekday; // 0 = Sunday
};

// Calendar fields of seconds since the epoch, without the C library's time
// zone machinery (which takes locks).
CivilTime civilTimeOf(long long seconds)
{
    // Division truncates toward zero, so a time before the epoch gets a negative remainder. It is
    // moved into 0..86399 and the day count lowered; for example, -1 becomes day -1 at 23:59:59.
    long long days = seconds / 86400;
    long long secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    CivilTime t{};
    t.hour = static_cast<int>(secondOfDay / 3600);
    t.minute = static_cast<int>(secondOfDay / 60 % 60);
    t.second = static_cast<int>(secondOfDay % 60);
    // The result is always 0..6. Example: day -1 gives (-1 + 11) % 7 = 3, Wednesday; day 0 gives
    // 4, Thursday.
    t.weekday = static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    // Years are counted from March, so month index 0 is March and indices 10 and 11 are January
    // and February, which bump the year. Traced for day 0: era 4, dayOfEra 135080, yearOfEra 369,
    // dayOfYear 306, monthIndex 10, giving 1 January 1970.
    const long long z = days + 719468;
    // For a negative z, the adjustment makes the division round down instead of toward zero.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    t.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    t.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    t.year = static_cast<long>(yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0));
    return t;
}

// Copies at most capacity-1 bytes and terminates them. The result tells whether the whole value
// fit; prepare() requires that only of the directory.
bool copyInto(char *target, std::size_t capacity, const QByteArray &value)
{
    const std::size_t size = qMin(static_cast<std::size_t>(value.size()), capacity - 1);
    std::memcpy(target, value.constData(), size);
    target[size] = '\0';
    return size == static_cast<std::size_t>(value.size());
}

// Loops over partial writes and retries a write interrupted by a signal. A zero-byte write counts
// as failure so the loop cannot spin.
bool writeFully(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

void CrashReportFile::prepare(const QDir &directory)
{
    // Everything that needs Qt or allocation happens before the lock is taken and a slot is
    // touched.
    const QByteArray directoryPath = QFile::encodeName(QDir::toNativeSeparators(directory.absolutePath()));
    const QByteArray application = QCoreApplication::applicationName().toUtf8();
    const QByteArray version = QCoreApplication::applicationVersion().toUtf8();
    const QByteArray platform = QSysInfo::prettyProductName().toUtf8();
    const long offset = QDateTime::currentDateTime().offsetFromUtc();

    QMutexLocker locker(&g_prepareMutex);
    PreparedValues &slot = g_slots[g_nextSlot];
    // If the directory path does not fit, the published slot and g_nextSlot stay as they were, and
    // the next call overwrites the half-filled slot. The other strings are kept even when cut.
    if (!copyInto(slot.directory, sizeof slot.directory, directoryPath))
        return;
    copyInto(slot.application, sizeof slot.application, application);
    copyInto(slot.version, sizeof slot.version, version);
    copyInto(slot.platform, sizeof slot.platform, platform);
    slot.utcOffsetSeconds = offset;
    // Published only after every field is filled.
    g_prepared.store(&slot, std::memory_order_release);
    g_nextSlot = 1 - g_nextSlot;
}

bool CrashReportFile::isPrepared()
{
    // Once any prepare() has published a slot this stays true, since g_prepared is never reset to
    // null.
    return g_prepared.load(std::memory_order_acquire) != nullptr;
}

bool CrashReportFile::writeFromFaultHandler(const char *text, std::size_t size)
{
    // Without a successful prepare() there is no directory or header data, so nothing is written.
    const PreparedValues *prepared = g_prepared.load(std::memory_order_acquire);
    if (!prepared)
        return false;

    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Local time is the UTC seconds plus the prepared offset, converted by civilTimeOf() rather
    // than the C library.
    const CivilTime t = civilTimeOf(static_cast<long long>(now.tv_sec) + prepared->utcOffsetSeconds);

    // The directory is made when the first report needs it, with mkdir(2)
    // alone (async-signal-safe), each missing level in turn.
    char directory[kPathCapacity];
    {
        FixedText text(directory, sizeof directory);
        text.append(prepared->directory);
        // Index 0 is skipped, so a leading '/' never becomes an empty path, and the terminating
        // nul makes the full path the last one tried. Example: "/a/b" runs mkdir on "/a", then
        // "/a/b". Errors, including an existing directory, are ignored; the open below fails if
        // the directory is still missing.
        for (std::size_t i = 1; i <= text.size(); ++i) {
            if (directory[i] == '/' || directory[i] == '\0') {
                const char kept = directory[i];
                directory[i] = '\0';
                ::mkdir(directory, 0700);
                directory[i] = kept;
            }
        }
    }

    char path[sizeof g_pendingPath];
    int fd = -1;
    // An open that is interrupted by a signal or hits an existing name moves on to the next
    // suffix; any other error ends the write.
    for (int attempt = 1; attempt <= kMaxCrashReportNameAttempts && fd < 0; ++attempt) {
        FixedText name(path, sizeof path);
        name.append(prepared->directory);
        name.append("/crash-");
        name.appendNumber(t.day, 2);
        name.append("-");
        name.appendNumber(t.month, 2);
        name.append("-");
        // The fields follow the crashReportFilePath() form, "crash-dd-MM-yyyy-hh-mm-ss", with zero
        // padding.
        name.appendNumber(t.year, 4);
        name.append("-");
        name.appendNumber(t.hour, 2);
        name.append("-");
        name.appendNumber(t.minute, 2);
        name.append("-");
        name.appendNumber(t.second, 2);
        if (attempt > 1) {
            name.append("-");
            name.appendNumber(attempt);
        }
        name.append(".log");
        // A cut name is never opened, so no report lands under a wrong name.
        if (name.truncated())
            return false;
        // O_EXCL never reuses an existing report, and mode 0600 matches write()'s owner-only
        // permissions.
        fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST && errno != EINTR)
            return false;
    }
    if (fd < 0)
        return false;

    static const char *const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char *const kMonths[] = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char headerBuffer[1024];
    FixedText header(headerBuffer, sizeof headerBuffer);
    header.append(kHeaderFirstLine);
    // The time stamp in the form of Qt's text date: "Wed Jan 3 04:05:06 2024".
    header.append("Timestamp: ");
    // weekday is 0..6 and month is 1..12 by civilTimeOf()'s arithmetic, so both index inside the
    // tables.
    header.append(kWeekdays[t.weekday]);
    header.append(" ");
    header.append(kMonths[t.month - 1]);
    header.append(" ");
    // The day is unpadded, as in Qt's text date; hour, minute and second are padded to two digits.
    header.appendNumber(t.day);
    header.append(" ");
    header.appendNumber(t.hour, 2);
    header.append(":");
    header.appendNumber(t.minute, 2);
    header.append(":");
    header.appendNumber(t.second, 2);
    header.append(" ");
    header.appendNumber(t.year);
    header.append("\r\nApplication: ");
    header.append(prepared->application);
    header.append("\r\nVersion: ");
    header.append(prepared->version);
    header.append("\r\nPlatform: ");
    header.append(prepared->platform);
    header.append("\r\n\r\n");

    // The text is written only after the whole header, and the descriptor is closed whether or not
    // both writes succeeded.
    const bool written = writeFully(fd, header.data(), header.size()) && writeFully(fd, text, size);
    ::close(fd);
    if (!written)
        return false;

    // Recorded only for a complete file, so write() never replaces a report whose writing failed.
    std::memcpy(g_pendingPath, path, sizeof path);
    g_hasPendingPath.store(true, std::memory_order_release);
    return true;
}

QByteArray CrashReportFile::header()
{
    // Holds the same fields as the fault handler's header, built with Qt in the current time zone.
    QByteArray header(kHeaderFirstLine);
    header += "Timestamp: " + QDateTime::currentDateTime().toString(Qt::TextDate).toUtf8() + "\r\n";
    header += "Application: " + QCoreApplication::applicationName().toUtf8() + "\r\n";
    header += "Version: " + QCoreApplication::applicationVersion().toUtf8() + "\r\n";
    header += "Platform: " + QSysInfo::prettyProductName().toUtf8() + "\r\n\r\n";
    return header;
}

QString CrashReportFile::write(const QDir &directory, const QString &bareName, const QString &text)
{
    const QByteArray content = header() + text.toUtf8();

    // The exchange clears the flag even if the replacement fails, so the next report makes a new
    // file. This branch ignores directory and bareName.
    if (g_hasPendingPath.exchange(false, std::memory_order_acq_rel)) {
        // Replace the fault handler's file as a whole, so that a failure here
        // leaves its text intact.
        const QByteArray pendingPath(g_pendingPath);
        // The temporary file sits beside the pending one, so rename() stays within one directory
        // and replaces the pending file in one step.
        const QByteArray temporaryPath = pendingPath + ".tmp";
        QFile file(QFile::decodeName(temporaryPath));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered, kOwnerOnly)) {
            const bool written = file.write(content) == content.size();
            file.close();
            // A short write or a failed rename removes the temporary file and leaves the fault
            // handler's report as it was.
            if (!written || ::rename(temporaryPath.constData(), pendingPath.constData()) != 0)
                file.remove();
        }
        // When the replacement failed, the fault handler's report stands: still one report.
        return QFile::decodeName(pendingPath);
    }

    // Made with the first report, not before: a server that never crashes
    // leaves no directory behind.
    OwnerOnlyDirectory::makePath(directory.absolutePath());
    // Example: the bare name "crash-03-01-2024-04-05-06.log" gives the base
    // ".../crash-03-01-2024-04-05-06", tried with ".log", then "-2.log", and so on.
    QString base = directory.absolutePath() + QLatin1Char('/') + bareName;
    if (base.endsWith(QLatin1String(".log"), Qt::CaseInsensitive))
        base.chop(4);
    for (int attempt = 1; attempt <= kMaxCrashReportNameAttempts; ++attempt) {
        const QString suffix = attempt == 1 ? QString() : QLatin1Char('-') + QString::number(attempt);
        const QString path = QDir::toNativeSeparators(base + suffix + QLatin1String(".log"));
        QFile file(path);
        // NewOnly fails on an existing file; only that case moves on to the next suffix.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered, kOwnerOnly)) {
            const bool written = file.write(content) == content.size();
            file.close();
            if (written)
                return path;
            // A cut report (a full disk) would pass for a whole one.
            file.remove();
            return QString();
        }
        // The open failed for a reason other than a taken name, and another suffix would fail the
        // same way.
        if (!file.exists())
            return QString();
    }
    // All 1000 names were taken.
    return QString();
}

} // namespace application_logger_impl
