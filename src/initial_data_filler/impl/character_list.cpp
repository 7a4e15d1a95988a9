/*
 * Builds the list of test characters from .jpg files under the character folders, shuffles it once
 * and then hands entries out in a repeating cycle.
 */
#include "initial_data_filler/impl/character_list.h"

#include "initial_data_filler/impl/file_tree_walker.h"

#include <QtCore/QDateTime>

#include <algorithm>
#include <random>

namespace initial_data_filler_impl {

CharacterList::CharacterList(const TestDataFillerConfig &config)
    : m_charactersDirs(config.m_charactersDirs)
{
    load();
    shuffle();
}

void CharacterList::load()
{
    m_entries.clear();
    m_cursor = 0;
    FileTreeWalker walker(m_charactersDirs);
    // The walk ends at the empty QFileInfo, which has an empty file name.
    for (QFileInfo entry = walker.next(); !entry.fileName().isEmpty(); entry = walker.next()) {
        if (entry.suffix().compare(QStringLiteral("jpg"), Qt::CaseInsensitive) != 0) {
            continue;
        }
        // baseName drops everything from the first dot, so Anna_Lee.v2.jpg gives the parts Anna
        // and Lee.
        const QStringList parts = entry.baseName().split(QLatin1Char('_'));
        CharacterEntry character;
        character.isNull = false;
        character.userName = parts.first().toLower();
        character.displayName = parts.join(QLatin1Char(' '));
        character.picturePath = entry.absoluteFilePath();
        m_entries.append(character);
    }
}

void CharacterList::shuffle()
{
    // Seeded from the clock in milliseconds, so each run gets a different order.
    std::mt19937 generator(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    std::shuffle(m_entries.begin(), m_entries.end(), generator);
}

CharacterEntry CharacterList::next()
{
    if (m_entries.isEmpty()) {
        return CharacterEntry();
    }
    if (m_cursor < 0 || m_cursor >= m_entries.size()) {
        m_cursor = 0;
    }
    return m_entries.at(m_cursor++);
}

} // namespace initial_data_filler_impl
