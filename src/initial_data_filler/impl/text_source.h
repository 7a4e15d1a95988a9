#pragma once

#include <QtCore/QStringList>

#include <memory>

class QFile;
class QTextStream;

namespace initial_data_filler_impl {

// The ".txt" files below the text folders, in walk order, handed out one
// after the other and again from the first after the last.
class TextFileList
{
public:
    explicit TextFileList(const QStringList &textsDirs);

    // The next path in turn (the first call gives the first file); empty when
    // there is no file.
    QString nextFilePath();

    const QStringList &paths() const { return m_paths; }

private:
    QStringList m_paths;
    int m_cursor = -1;
};

// Message texts: the non-empty lines of the text files, trimmed, read one at
// a time from one open file, the files in turn without end. Owns the open
// file.
class TextSource
{
public:
    explicit TextSource(const QStringList &textsDirs);
    ~TextSource();
    TextSource(const TextSource &) = delete;
    TextSource &operator=(const TextSource &) = delete;

    // The next non-empty line; empty when no file could be opened or ten
    // tries (file ends and blank lines) found none.
    QString nextText();
    // Closes the current file and opens the next one; one that does not open
    // is logged ("Cannot open file for reading:") and leaves the source
    // without a file.
    void switchToNextTextFile();

private:
    TextFileList m_textFileList;
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QTextStream> m_stream;
};

} // namespace initial_data_filler_impl
