/*
 * Supplies message texts by first walking the text folders once for their ".txt" paths and then
 * reading those files line by line, keeping one file open at a time. TextSource asks TextFileList
 * for the next path each time its stream reaches the end, so the files repeat without end. A file
 * that fails to open leaves no stream, and nextText then returns empty.
 */
#include "initial_data_filler/impl/text_source.h"

#include "initial_data_filler/impl/file_tree_walker.h"

#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QTextStream>

namespace initial_data_filler_impl {

namespace {

// Caps one nextText call: each file end and each blank line uses one try, so a run of empty files
// cannot loop forever.
constexpr int kMaxTextAttempts = 10;

} // namespace

TextFileList::TextFileList(const QStringList &textsDirs)
{
    FileTreeWalker walker(textsDirs);
    // The walker marks the end of the walk with an entry whose path is empty.
    for (QFileInfo entry = walker.next(); !entry.filePath().isEmpty(); entry = walker.next()) {
        const QString path = entry.absoluteFilePath();
        // The extension is compared in lower case, so "notes.TXT" counts too.
        if (path.toLower().endsWith(QStringLiteral(".txt"))) {
            m_paths.append(path);
        }
    }
}

QString TextFileList::nextFilePath()
{
    if (m_paths.isEmpty()) {
        return QString();
    }
    ++m_cursor;
    // The first call moves the cursor from -1 to 0. After the last path it wraps back to 0, so
    // three files are handed out as 0, 1, 2, 0, 1.
    if (m_cursor < 0 || m_cursor >= m_paths.size()) {
        m_cursor = 0;
    }
    return m_paths.at(m_cursor);
}

TextSource::TextSource(const QStringList &textsDirs)
    : m_textFileList(textsDirs)
{
    switchToNextTextFile();
}

TextSource::~TextSource() = default;

void TextSource::switchToNextTextFile()
{
    // The stream is released before the QFile it reads from, so it never points at a freed file.
    m_stream.reset();
    m_file.reset();
    const QString path = m_textFileList.nextFilePath();
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        qCritical() << "Cannot open file for reading:" << path;
        return;
    }
    m_file = std::move(file);
    m_stream = std::make_unique<QTextStream>(m_file.get());
    m_stream->setEncoding(QStringConverter::Utf8);
}

QString TextSource::nextText()
{
    for (int attempt = 0; attempt < kMaxTextAttempts && m_stream; ++attempt) {
        if (m_stream->atEnd()) {
            switchToNextTextFile();
            continue;
        }
        const QString line = m_stream->readLine().trimmed();
        if (!line.isEmpty()) {
            return line;
        }
    }
    return QString();
}

} // namespace initial_data_filler_impl
