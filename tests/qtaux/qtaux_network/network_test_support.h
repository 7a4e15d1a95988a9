#pragma once

#include "qtaux/qtaux_network/ssl_certificate_and_key.h"
#include "qtaux/qtaux_network/ssl_certificate_factory.h"

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtTest/QTest>

#include <gtest/gtest.h>

// One self-signed certificate for the whole test run: RSA-4096 generation
// takes seconds.
inline const SslCertificateAndKey &sharedSelfSignedCertificate()
{
    static const SslCertificateAndKey certificate = [] {
        QStringList errors;
        SslCertificateAndKey result = SslCertificateFactory::createSelfSigned(&errors);
        EXPECT_FALSE(result.isNull()) << errors.join(QLatin1Char('\n')).toStdString();
        return result;
    }();
    return certificate;
}

struct ProcessResult
{
    int exitCode = -1;
    bool finished = false;
    QByteArray output; // stdout and stderr merged
};

// Runs a tool to completion without an event loop; for tools that need no
// answer from this process.
inline ProcessResult runTool(const QString &program, const QStringList &arguments,
                             const QByteArray &input = QByteArray())
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ProcessResult result;
    if (!process.waitForStarted(30000))
        return result;
    process.write(input);
    process.closeWriteChannel();
    result.finished = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = process.readAll();
    return result;
}

// Reads what the device gives until `expected` bytes have arrived, or 30 s
// have passed.
inline QByteArray readExactly(QIODevice *device, qsizetype expected)
{
    QByteArray received;
    (void)QTest::qWaitFor(
        [&] {
            received += device->readAll();
            return received.size() >= expected;
        },
        30000);
    return received;
}
