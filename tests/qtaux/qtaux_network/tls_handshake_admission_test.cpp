#include "qtaux/qtaux_network/impl/tls_handshake_admission.h"

#include <QtNetwork/QHostAddress>

#include <gtest/gtest.h>

#include <vector>

using qtaux_network_impl::TlsHandshakeAdmission;

namespace {

class RecordingWaiter final : public TlsHandshakeAdmission::Waiter
{
public:
    void admitted(quint64 ticket) override { tickets.push_back(ticket); }
    std::vector<quint64> tickets;
};

QByteArray source(const char *address)
{
    return TlsHandshakeAdmission::sourceOf(QHostAddress(QString::fromLatin1(address)));
}

struct SourceCase
{
    const char *first;
    const char *second;
    bool same;
};

} // namespace

TEST(TlsHandshakeAdmission, SourcesAreIpv4AddressesAndIpv6Prefixes)
{
    const SourceCase cases[] = {
        {"127.0.0.1", "127.0.0.1", true},
        {"127.0.0.1", "127.0.0.2", false},
        {"10.1.2.3", "::ffff:10.1.2.3", true},
        // One host usually holds a whole /64.
        {"2001:db8:1:2::1", "2001:db8:1:2:ffff::9", true},
        {"2001:db8:1:2::1", "2001:db8:1:3::1", false},
        {"::1", "0.0.0.1", false},
    };
    for (const SourceCase &row : cases) {
        SCOPED_TRACE(std::string(row.first) + " / " + row.second);
        EXPECT_FALSE(source(row.first).isEmpty());
        EXPECT_EQ(source(row.first) == source(row.second), row.same);
    }
    EXPECT_TRUE(TlsHandshakeAdmission::sourceOf(QHostAddress()).isEmpty());
}

// One source at its bound waits for its own handshakes only; another starts
// at once, and the waiting ones start in order as places free.
TEST(TlsHandshakeAdmission, OneSourceAtItsBoundWaitsAloneAndInOrder)
{
    RecordingWaiter waiter;
    TlsHandshakeAdmission admission(2, 100);
    const QByteArray busy = source("127.0.0.1");
    EXPECT_TRUE(admission.enter(busy, 1, &waiter));
    EXPECT_TRUE(admission.enter(busy, 2, &waiter));
    EXPECT_FALSE(admission.enter(busy, 3, &waiter));
    EXPECT_FALSE(admission.enter(busy, 4, &waiter));
    EXPECT_TRUE(admission.enter(source("127.0.0.2"), 5, &waiter));
    EXPECT_EQ(admission.handshakes(), 3);
    EXPECT_EQ(admission.waiting(), 2);

    // A later socket of the busy source never passes one that waits.
    admission.leave(busy);
    EXPECT_EQ(waiter.tickets, std::vector<quint64>{3});
    EXPECT_FALSE(admission.enter(busy, 6, &waiter));
    admission.leave(source("127.0.0.2"));
    EXPECT_EQ(waiter.tickets, std::vector<quint64>{3});
    admission.leave(busy);
    admission.leave(busy);
    EXPECT_EQ(waiter.tickets, (std::vector<quint64>{3, 4, 6}));
    EXPECT_EQ(admission.handshakes(), 2);
    EXPECT_EQ(admission.waiting(), 0);
}

// When the total is the bound, the sources that wait take the freed places in
// turn, however many sockets each of them has waiting.
TEST(TlsHandshakeAdmission, SourcesTakeTurnsForTheTotal)
{
    RecordingWaiter waiter;
    TlsHandshakeAdmission admission(3, 3);
    const QByteArray crowd = source("10.0.0.1");
    for (quint64 ticket = 1; ticket <= 3; ++ticket) {
        EXPECT_TRUE(admission.enter(crowd, ticket, &waiter));
    }
    for (quint64 ticket = 4; ticket <= 8; ++ticket) {
        EXPECT_FALSE(admission.enter(crowd, ticket, &waiter));
    }
    EXPECT_FALSE(admission.enter(source("10.0.0.2"), 20, &waiter));
    EXPECT_FALSE(admission.enter(source("10.0.0.3"), 30, &waiter));
    EXPECT_FALSE(admission.enter(source("10.0.0.3"), 31, &waiter));

    for (int i = 0; i < 3; ++i) {
        admission.leave(crowd);
    }
    EXPECT_EQ(waiter.tickets, (std::vector<quint64>{20, 30, 4}));
    admission.leave(source("10.0.0.2"));
    admission.leave(source("10.0.0.3"));
    EXPECT_EQ(waiter.tickets, (std::vector<quint64>{20, 30, 4, 31, 5}));
    EXPECT_EQ(admission.handshakes(), 3);
}

// A ticket that goes while waiting is never admitted; one whose admission is
// on its way cannot be withdrawn, and its place comes back by leave().
TEST(TlsHandshakeAdmission, WithdrawnTicketsAreSkippedAndAdmittedOnesLeave)
{
    RecordingWaiter waiter;
    TlsHandshakeAdmission admission(1, 10);
    const QByteArray host = source("192.0.2.7");
    EXPECT_TRUE(admission.enter(host, 1, &waiter));
    EXPECT_FALSE(admission.enter(host, 2, &waiter));
    EXPECT_FALSE(admission.enter(host, 3, &waiter));
    EXPECT_TRUE(admission.withdraw(host, 2));
    EXPECT_FALSE(admission.withdraw(host, 2));
    admission.leave(host);
    EXPECT_EQ(waiter.tickets, std::vector<quint64>{3});
    EXPECT_FALSE(admission.withdraw(host, 3));
    admission.leave(host);
    EXPECT_EQ(admission.handshakes(), 0);
    EXPECT_EQ(admission.waiting(), 0);
    // A source with nothing left is forgotten: the next socket starts at once.
    EXPECT_TRUE(admission.enter(host, 4, &waiter));
}

TEST(TlsHandshakeAdmission, ClosedAdmissionTellsNoWaiter)
{
    RecordingWaiter waiter;
    TlsHandshakeAdmission admission(1, 10);
    const QByteArray host = source("192.0.2.7");
    EXPECT_TRUE(admission.enter(host, 1, &waiter));
    EXPECT_FALSE(admission.enter(host, 2, &waiter));
    admission.close();
    admission.leave(host);
    EXPECT_TRUE(waiter.tickets.empty());
}
