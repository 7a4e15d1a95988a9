#pragma once

#include "initial_data_filler/test_data_filler_config.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace initial_data_filler_impl {

// One person the test accounts are made from, taken from a picture file name:
// Anna_Maria_Lopez.jpg gives the user name "anna" and the display name
// "Anna Maria Lopez". A null entry has three empty texts.
struct CharacterEntry
{
    bool isNull = true;
    QString userName;
    QString displayName;
    QString picturePath;
};

// The characters found as ".jpg" files (any case) below the configured
// character folders, in a fixed random order that repeats for as long as
// entries are asked for.
class CharacterList
{
public:
    explicit CharacterList(const TestDataFillerConfig &config);

    // Fills the list from the folders, in walk order.
    void load();
    // Reorders the list at random (a Mersenne twister seeded from the clock).
    void shuffle();
    // The next entry in turn; a null entry when there is none at all.
    CharacterEntry next();

    const QList<CharacterEntry> &entries() const { return m_entries; }

private:
    QStringList m_charactersDirs;
    QList<CharacterEntry> m_entries;
    int m_cursor = 0;
};

} // namespace initial_data_filler_impl
