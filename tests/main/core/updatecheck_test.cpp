// The update check against a small HTTP server on 127.0.0.1.
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolTip>

#include "common/statusbar.h"
#include "main/core/updatecheck.h"
#include "platform/qt/test_seams.h"
#include "tests/main/core/korvex_fixture.h"

using kvtest::KorvexTest;

namespace {

// Answers each request with the status line that `statusFor` gives for its
// path; an empty status line means: keep the connection open, say nothing.
class TinyHttpServer : public QObject {
public:
    // Called with the request path, the second space-separated token of the request line. When
    // unset, answer() replies "HTTP/1.1 200 OK". When it returns an empty array, the socket is
    // left open without a reply, which the time-out test relies on.
    std::function<QByteArray(const QByteArray& path)> statusFor;
    // Holds the first line of every complete request in arrival order, e.g. "GET / HTTP/1.1".
    // Tests clear it between calls so they can count the requests made by one check.
    QList<QByteArray> requests;

    TinyHttpServer() {
        // Port 0 lets the system pick a free port, so several servers can run side by side; port()
        // and address() read the chosen number back.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several queued connections, so the loop
            // drains them all.
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                // readyRead can fire with only part of a request, so answer() collects the bytes
                // per socket until the headers are complete.
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { answer(s); });
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }

private:
    // Replies only once the blank line ending the headers has arrived. take() then removes the
    // socket's buffer, so a later readyRead on the same socket starts from empty.
    void answer(QTcpSocket* s) {
        buffer_[s] += s->readAll();
        if (!buffer_[s].contains("\r\n\r\n")) return;
        const QByteArray request = buffer_.take(s);
        requests << request.left(request.indexOf("\r\n"));
        // For "GET /versions/Korvex2017_0.html HTTP/1.1" index 1 is the path. value(1) gives an
        // empty array when the line has no space.
        const QByteArray path = request.split(' ').value(1);
        const QByteArray status = statusFor ? statusFor(path) : QByteArray("HTTP/1.1 200 OK");
        if (status.isEmpty()) return;
        // A fixed two-byte body with a matching Content-Length and "Connection: close" makes a
        // complete response, and the client also sees the server end the connection.
        s->write(status + "\r\nContent-Length: 2\r\nConnection: close\r\n\r\nhi");
        s->disconnectFromHost();
    }
    QTcpServer server_;
    // Keyed by socket pointer. An entry lives only while that socket's headers are incomplete.
    QMap<QTcpSocket*, QByteArray> buffer_;
};

// A port on which nobody listens.
quint16 ClosedPort() {
    // Binds to a port the system just reported free, then closes it, so a connection attempt there
    // finds no listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace

// Together the cases show that only the reason phrase is compared, case-sensitively: "500 OK"
// passes while "200 Ok" and "200 Alright" fail.
TEST(UrlIsOk, OnlyTheReasonPhraseOkCounts) {
    struct Case { const char* status; bool ok; };
    const Case cases[] = {
        {"HTTP/1.1 200 OK", true},
        {"HTTP/1.0 200 OK", true},
        {"HTTP/1.1 404 Not Found", false},
        {"HTTP/1.1 200 Ok", false},           // compared with regard to case
        {"HTTP/1.1 200 Alright", false},      // a success code alone is not enough
        {"HTTP/1.1 500 OK", true},            // the code is not looked at
        {"HTTP/1.1 302 Found", false},        // redirects are not followed
    };
    TinyHttpServer server;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The lambda captures c by reference and is replaced on every pass, so each request sees
        // the current case. All requests go to one server and pile up in requests.
        server.statusFor = [&](const QByteArray&) { return QByteArray(c.status); };
        EXPECT_EQ(kv::UrlIsOk(QStringLiteral("http://%1/").arg(server.address()), 3000), c.ok);
    }
    ASSERT_FALSE(server.requests.isEmpty());
    // A URL ending in "/" is fetched with a GET of "/" over HTTP/1.1.
    EXPECT_TRUE(server.requests[0].startsWith("GET / HTTP/1.1"));
}

TEST(UrlIsOk, FailuresGiveFalse) {
    // A refused connection, an unparsable text and an empty text all end in false rather than an
    // exception or a wait.
    EXPECT_FALSE(kv::UrlIsOk(QStringLiteral("http://127.0.0.1:%1/").arg(ClosedPort()), 3000));
    EXPECT_FALSE(kv::UrlIsOk(QStringLiteral("not an address"), 3000));
    EXPECT_FALSE(kv::UrlIsOk(QString(), 3000));

    // A server that accepts and never answers: the time-out ends the wait.
    TinyHttpServer silent;
    // An empty status line means the connection stays open and no reply ever arrives.
    silent.statusFor = [](const QByteArray&) { return QByteArray(); };
    QElapsedTimer clock;
    clock.start();
    // The 400 ms limit passed here, not some larger default, has to end the wait; the 3000 ms
    // bound on elapsed time checks that.
    EXPECT_FALSE(kv::UrlIsOk(QStringLiteral("http://%1/").arg(silent.address()), 400));
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(UpdateCheck, VersionPageIsAskedOnlyAfterTheHomePage) {
    TinyHttpServer server;
    // Both branches give 200 OK, so the home page and the version page both succeed, and the
    // result is Current.
    server.statusFor = [](const QByteArray& path) {
        return path == "/versions/Korvex2017_0.html" ? QByteArray("HTTP/1.1 200 OK")
                                                     : QByteArray("HTTP/1.1 200 OK");
    };
    // CheckVersion takes the bare "host:port" form. It first asks for "/" and then for the version
    // page, which makes two requests.
    EXPECT_EQ(kv::CheckVersion(server.address(), 3000), kv::UpdateState::Current);
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_EQ(server.requests[1], "GET /versions/Korvex2017_0.html HTTP/1.1");

    server.requests.clear();
    // Home page reachable but version page missing gives NewerVersion: no page for the running
    // version means an upgrade exists.
    server.statusFor = [](const QByteArray& path) {
        return path == "/" ? QByteArray("HTTP/1.1 200 OK") : QByteArray("HTTP/1.1 404 Not Found");
    };
    EXPECT_EQ(kv::CheckVersion(server.address(), 3000), kv::UpdateState::NewerVersion);

    server.requests.clear();
    // A failing home page gives NotReachable, and the single recorded request shows that the
    // version page is then never asked for.
    server.statusFor = [](const QByteArray&) { return QByteArray("HTTP/1.1 503 Service Unavailable"); };
    EXPECT_EQ(kv::CheckVersion(server.address(), 3000), kv::UpdateState::NotReachable);
    EXPECT_EQ(server.requests.size(), 1);

    EXPECT_EQ(kv::CheckVersion(QString(), 3000), kv::UpdateState::NotReachable);
    // UpdateVersionUrl appends the fixed version-page path to the base given.
    EXPECT_EQ(kv::UpdateVersionUrl("http://example.invalid"),
              "http://example.invalid/versions/Korvex2017_0.html");
}

// The window is built anew for every case, and its three update panels are checked straight after
// construction.
TEST_F(KorvexTest, UpdatePanelsShowTheOutcome) {
    // Panel texts are padded on both sides with these two spaces.
    const QString b = QStringLiteral("  ");
    TinyHttpServer server;
    struct Case {
        const char* what;
        std::function<QByteArray(const QByteArray&)> status;
        // When false, UpdateServer is stored empty, which gives the "no address" case.
        bool serverSet;
    };
    const Case cases[] = {
        {"current", [](const QByteArray&) { return QByteArray("HTTP/1.1 200 OK"); }, true},
        {"newer version",
         [](const QByteArray& p) { return p == "/" ? QByteArray("HTTP/1.1 200 OK") : QByteArray("HTTP/1.1 404 Not Found"); },
         true},
        {"server down", [](const QByteArray&) { return QByteArray("HTTP/1.1 404 Not Found"); }, true},
        {"refused", nullptr, true},
        {"no address", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases without a status function point at a closed port, so the connection is refused.
        const QString addr = c.status ? server.address() : QStringLiteral("127.0.0.1:%1").arg(ClosedPort());
        // The setting has to be written before the window exists, because the panels already show
        // the outcome right after construction.
        Set("Settings", "UpdateServer", c.serverSet ? addr : QString());
        server.statusFor = c.status;
        // The unique_ptr destroys each window at the end of its pass, before the next case builds
        // its own.
        std::unique_ptr<kv::MDIMerid> m(new kv::MDIMerid());
        kv::StatusPanel* u1 = m->Status->Panels("PNLUPG1");
        kv::StatusPanel* u2 = m->Status->Panels("PNLUPG2");
        kv::StatusPanel* u3 = m->Status->Panels("PNLUPG3");
        const std::string what = c.what;
        if (what == "current") {
            // A width of 1 twip keeps the first two panels collapsed when there is nothing to
            // offer.
            EXPECT_EQ(u1->widthTwips(), 1);
            EXPECT_EQ(u2->widthTwips(), 1);
            EXPECT_EQ(u3->text(), b + "Stav programu: verze 2017.0, program je aktuální." + b);
            EXPECT_EQ(u3->toolTip(), "Neexistuje novější verze programu.");
        } else if (what == "newer version") {
            // A newer version widens the first panel to 1000 twips and gives it a picture; the
            // second panel then names the server address.
            EXPECT_EQ(u1->widthTwips(), 1000);
            EXPECT_TRUE(u1->hasPicture());
            EXPECT_TRUE(u3->hasPicture());
            EXPECT_FALSE(u2->bevel());
            EXPECT_TRUE(u2->autoSize());
            EXPECT_EQ(u2->text(), b + "Program není aktuální, na " + addr + " je k dispozici upgrade." + b);
            EXPECT_EQ(u2->toolTip(), "Proveďte prosím aktualizaci programu.");
        } else {
            EXPECT_EQ(u1->widthTwips(), 1);
            EXPECT_EQ(u2->widthTwips(), 1);
            EXPECT_FALSE(u1->hasPicture());
            EXPECT_TRUE(u3->text().startsWith(b + "Není možné zkontrolovat verzi programu - stránka "));
            EXPECT_TRUE(u3->text().endsWith(" není dostupná." + b));
            // The network tooltip is checked only when an address was set.
            if (c.serverSet) { EXPECT_EQ(u3->toolTip(), "Připojení k síti není pravděpodobně k dispozici."); }
        }
    }
}
