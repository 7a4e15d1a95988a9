/*
 * Checks the text sslErrorListText builds: braces around comma-separated entries, each naming the
 * error by its enumerator, or by its number when it has none, followed by Qt's own errorString.
 */
#include "push_notification_sender/impl/ssl_error_list_text.h"

#include <gtest/gtest.h>

namespace ssl_error_list_text_test {

using push_notification_sender_impl::sslErrorListText;

TEST(SslErrorListTextTest, NamesEachErrorAndNumbersOnesWithoutAName)
{
    const QSslError hostName(QSslError::HostNameMismatch);
    const QSslError unspecified(QSslError::UnspecifiedError);
    // 99 is cast in unchecked, and the expected text below shows it printed as the bare number.
    const QSslError unnamed(static_cast<QSslError::SslError>(99));
    EXPECT_EQ(sslErrorListText({}), "{}");
    EXPECT_EQ(sslErrorListText({hostName, unspecified, unnamed}),
              QStringLiteral("{QSslError[error=HostNameMismatch, errorString=%1], "
                             "QSslError[error=UnspecifiedError, errorString=%2], "
                             "QSslError[error=99, errorString=%3]}")
                  .arg(hostName.errorString(), unspecified.errorString(), unnamed.errorString()));
    EXPECT_TRUE(sslErrorListText({QSslError(QSslError::OcspSigRequred)}).contains("error=OcspSigRequred"));
}

} // namespace ssl_error_list_text_test
