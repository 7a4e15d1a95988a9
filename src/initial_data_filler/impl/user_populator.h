#pragma once

#include "initial_data_filler/impl/character_list.h"
#include "initial_data_filler/impl/test_data_populator.h"

#include <QtCore/QHash>

namespace initial_data_filler_impl {

// Creates the administrator "admin" and then the configured number of test
// accounts from the characters in turn. Accounts made from the same character
// are numbered: anna, anna1, anna2 with the nicknames "Anna Lopez",
// "Anna Lopez 1", "Anna Lopez 2"; a character named admin makes
// administrators. Every account's password is its character's user name
// followed by "-pass" (all accounts of anna: "anna-pass"; the administrator:
// "admin-pass").
class UserPopulator : public TestDataPopulator
{
    Q_OBJECT

public:
    explicit UserPopulator(TestDataFillerContext *context);

    // The test password of the accounts made from a character.
    static QString testPassword(const CharacterEntry &entry);

    void createUser(const CharacterEntry &entry);

protected:
    void prepare() override;
    bool isDone() const override;
    void createNextItem() override;

private:
    CharacterList m_characterList;
    QHash<QString, int> m_userNameCounts;
};

} // namespace initial_data_filler_impl
