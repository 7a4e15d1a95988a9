/*
 * Builds the TLS certificates the control-executor tests need by running the openssl command-line
 * tool, found at the path in the KESTRO_OPENSSL_TOOL macro, inside a temporary directory. The PEM
 * files it writes are then read back into a CertificateAndKey. Each public accessor makes its
 * certificate on first call and keeps it in a function-local static, so the tool runs at most once
 * per certificate in a test run. Failures are reported through gtest expectations and assertions
 * rather than returned.
 */
#include "test_certificates.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace kestro_server_control_executor_test {

namespace {

// Uses EXPECT rather than ASSERT because the function returns a value; if the file cannot be
// opened it yields empty bytes, which the null checks in load then report.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void runOpenssl(const QString &workingDirectory, const QStringList &arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(workingDirectory);
    // Merging stderr into stdout lets the failure message below show openssl's own error text.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral(KESTRO_OPENSSL_TOOL), arguments);
    // Waits up to 60 s, which must cover the RSA key generation.
    ASSERT_TRUE(openssl.waitForFinished(60000)) << openssl.errorString().toStdString();
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAll().toStdString();
}

CertificateAndKey load(const QString &directory)
{
    CertificateAndKey result;
    result.certificate = QSslCertificate(readFile(directory + QStringLiteral("/cert.pem")), QSsl::Pem);
    // Read as an RSA PEM key, matching the rsa:2048 keys both makers ask for.
    result.key = QSslKey(readFile(directory + QStringLiteral("/key.pem")), QSsl::Rsa, QSsl::Pem);
    EXPECT_FALSE(result.certificate.isNull());
    EXPECT_FALSE(result.key.isNull());
    return result;
}

CertificateAndKey makeSelfSignedForOtherHost()
{
    // The directory and its files are removed when dir goes out of scope, which happens only after
    // load has read both files into memory.
    QTemporaryDir dir;
    runOpenssl(dir.path(), {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                            QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                            QStringLiteral("key.pem"), QStringLiteral("-out"), QStringLiteral("cert.pem"),
                            QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-subj"),
                            QStringLiteral("/CN=control.example")});
    return load(dir.path());
}

// "openssl req" cannot date a certificate in the past; "openssl ca" can sign
// the key's own request with any validity.
CertificateAndKey makeExpiredSelfSigned()
{
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("ca.cnf")));
    EXPECT_TRUE(config.open(QIODevice::WriteOnly));
    // A minimal openssl ca setup. The CA section points at the index database and serial file made
    // below, and the policy asks only for a supplied common name. prompt = no makes req take the
    // subject from the dn section without asking.
    config.write("[ca]\ndefault_ca = expired_ca\n"
                 "[expired_ca]\ndatabase = index.txt\nnew_certs_dir = .\nserial = serial\ndefault_md = sha256\n"
                 "policy = any_policy\nunique_subject = no\n"
                 "[any_policy]\ncommonName = supplied\n"
                 "[req]\ndistinguished_name = dn\nprompt = no\n"
                 "[dn]\nCN = control.example\n");
    config.close();
    // openssl ca will not run unless its index database exists, even empty, and its serial file
    // holds a starting serial.
    QFile index(dir.filePath(QStringLiteral("index.txt")));
    EXPECT_TRUE(index.open(QIODevice::WriteOnly));
    index.close();
    QFile serial(dir.filePath(QStringLiteral("serial")));
    EXPECT_TRUE(serial.open(QIODevice::WriteOnly));
    serial.write("01\n");
    serial.close();

    // Makes a fresh key and a signing request for it; the subject comes from the config.
    runOpenssl(dir.path(), {QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-newkey"),
                            QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                            QStringLiteral("key.pem"), QStringLiteral("-out"), QStringLiteral("request.csr"),
                            QStringLiteral("-config"), QStringLiteral("ca.cnf")});
    // -selfsign signs the request with its own key and -batch answers every prompt. The start and
    // end dates give a one-day validity long in the past.
    runOpenssl(dir.path(), {QStringLiteral("ca"), QStringLiteral("-batch"), QStringLiteral("-config"),
                            QStringLiteral("ca.cnf"), QStringLiteral("-selfsign"), QStringLiteral("-keyfile"),
                            QStringLiteral("key.pem"), QStringLiteral("-in"), QStringLiteral("request.csr"),
                            QStringLiteral("-out"), QStringLiteral("cert.pem"), QStringLiteral("-notext"),
                            QStringLiteral("-startdate"), QStringLiteral("20200101000000Z"),
                            QStringLiteral("-enddate"), QStringLiteral("20200102000000Z")});
    return load(dir.path());
}

} // namespace

const CertificateAndKey &selfSignedForOtherHost()
{
    // A function-local static: made on first use, initialised once even under concurrent calls,
    // and shared by every later caller.
    static const CertificateAndKey certificate = makeSelfSignedForOtherHost();
    return certificate;
}

const CertificateAndKey &expiredSelfSigned()
{
    static const CertificateAndKey certificate = makeExpiredSelfSigned();
    return certificate;
}

} // namespace kestro_server_control_executor_test
