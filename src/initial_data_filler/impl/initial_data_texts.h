#pragma once

#include <QtCore/QString>

namespace initial_data_filler_impl {

// The HTML of the built-in messages: fragments that begin and end with a line
// feed, with list items indented by one tab.

// A test user's introduction of itself, with the account's login and password.
QString testUserIntroductionHtml(const QString &userName, const QString &password);

// The greeting posted into the public room "Welcome!".
QString welcomeHtml();

} // namespace initial_data_filler_impl
