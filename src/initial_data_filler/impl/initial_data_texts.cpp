/*
 * Builds the HTML of the built-in messages from string templates whose placeholders are filled by
 * QString::arg. The test user's login and password go through toHtmlEscaped first, so a "<" or "&"
 * in them shows as text instead of becoming markup. Both texts take their tutorial link from one
 * shared function.
 */
#include "initial_data_filler/impl/initial_data_texts.h"

namespace initial_data_filler_impl {

namespace {

// A function-local static: built on the first call and kept for the life of the process, so both
// texts always carry the same link.
const QString &initialDataTutorialVideoUrl()
{
    static const QString url = QStringLiteral("https://www.kestro-messenger.com/getting-started-video");
    return url;
}

} // namespace

// The three-string arg fills %1, %2 and %3 in a single pass. A "%2" inside the user name is
// therefore not replaced a second time.
QString testUserIntroductionHtml(const QString &userName, const QString &password)
{
    return QStringLiteral("\n<p>Hello, I'm a test user. You can log into my account to test chat functions</p>\n"
                          "<ul>\n"
                          "\t<li>Login: <b>%1</b>, password: <em>%2</em></li>\n"
                          "\t<li>Watch the <a href=\"%3\">getting started</a> tutorials\n"
                          " to learn how to use Kestro test users.</li>\n"
                          "</ul>\n")
        .arg(userName.toHtmlEscaped(), password.toHtmlEscaped(), initialDataTutorialVideoUrl());
}

QString welcomeHtml()
{
    // The character is one code point above U+FFFF, read from UCS-4 with a length of 1, so in the
    // UTF-16 QString it becomes a surrogate pair. It is joined outside the template, and .arg
    // applies only to the second literal, whose only placeholder %1 receives the tutorial link.
    return QStringLiteral("\n<h2>Welcome to Kestro Messenger! ") + QString::fromUcs4(U"\U0001F44B", 1)
        + QStringLiteral("</h2>\n"
                         "<p>You've successfully set up a new Kestro server and can now begin creating your\n"
                         " collaboration space. Here's what you can do next:</p>\n"
                         "<ul>\n"
                         "\t<li>Watch our getting-started <a href=\"%1\">video guide</a>\n"
                         "to get acquainted with Kestro setup and usage</li>\n"
                         "\t<li>Use the test users Alice and Bob to practice and explore the platform</li>\n"
                         "\t<li>Start setting up the collaboration environment for your team members when you're "
                         "ready</li>\n"
                         "\t<li>If you have any issues, contact our live 24/7 support via the live chat button on "
                         "<a href=\"https://www.kestro-messenger.com\">kestro-messenger.com</a></li>\n"
                         "\t<li>Let us know what could make Kestro better via the "
                         "<a href=\"https://www.kestro-messenger.com/feedback\">feedback</a> form</li>\n"
                         "</ul>\n")
              .arg(initialDataTutorialVideoUrl());
}

} // namespace initial_data_filler_impl
