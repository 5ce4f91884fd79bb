/*
 * Tests regista::Download against a local TinyHttpServer. Options are set on a Download and then
 * get() is called with an address. get() returns a Result carrying a status, the body, a detail
 * text and the reason it stopped. A good answer comes back byte for byte and a redirect is
 * followed. Failing answers give an empty body with BadFormat or NoConnection. The cases also
 * cover the progress callback, the overall time limit and its default, and cancel() from inside a
 * running download, after which the object is used again.
 */
#include "Download.h"
#include "TinyHttpServer.h"

#include <QTcpServer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using regista::Download;
using wirs::test::TinyHttpServer;

namespace {

// A header line and one record, CRLF-ended and semicolon-separated: 53 + 23 = 76 bytes.
const QByteArray Register =
    "PID;IMIE;NAZWISKO;WK;OKREG;INFO;KLUB;ZNIZKA;SKLADKA\r\n12;Jan;Nowak;0;MA;;;;\r\n";

TEST(DownloadTest, BodyComesBackUnchanged)
{
    TinyHttpServer server;
    // Bytes above 0x7F are appended, so any decoding or re-encoding of the body would break the
    // comparison.
    server.serve("/zavav/download/baza.csv", Register + "\xA3\xF3\r\n");
    const Download::Result result = Download().get(server.url("/zavav/download/baza.csv"));
    EXPECT_EQ(result.status, Download::Status::Body);
    EXPECT_EQ(result.body, Register + "\xA3\xF3\r\n");
}

TEST(DownloadTest, RedirectIsFollowed)
{
    TinyHttpServer server;
    server.serve("/baza.csv", Register);
    // /old has an empty body and only a Location header, so the body can come only from /baza.csv.
    server.serve("/old", {}, "302 Found", "Location: /baza.csv\r\n");
    const Download::Result result = Download().get(server.url("/old"));
    EXPECT_EQ(result.status, Download::Status::Body);
    EXPECT_EQ(result.body, Register);
}

// `name` becomes the test name suffix, so it must be a valid gtest identifier.
struct FailureCase {
    const char *name;
    QByteArray path;
    Download::Status status;
};

class DownloadFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(DownloadFailureTest, GivesNoBody)
{
    TinyHttpServer server;
    // Every failure route is served on each run, and the parameter picks which path is fetched.
    server.serve("/error", "<html><body>Internal error</body></html>", "500 Internal Server Error",
                 "Content-Type: text/html\r\n");
    server.serve("/loop", {}, "302 Found", "Location: /loop\r\n");
    // The length is given because the data holds zero bytes: built from the pointer alone, the
    // array would end at the first zero after "PK\x03\x04".
    server.serve("/binary", QByteArray("PK\x03\x04\x00\x00zip", 9), "200 OK",
                 "Content-Type: application/zip\r\n");
    // 4096 bytes against the 1000-byte limit set below, so this answer counts as oversized.
    server.serve("/big", QByteArray(4096, 'x'));
    server.serve("/empty", {});
    Download download;
    download.setMaxBytes(1000);
    const Download::Result result = download.get(server.url(GetParam().path));
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_TRUE(result.body.isEmpty());
    // Every case, even the path nobody serves, reaches the server, so each status comes from a
    // real answer.
    EXPECT_GT(server.requests(), 0);
}

// Error page, unserved path, zip body and oversized body give BadFormat. The self-redirect and the
// empty body give NoConnection.
INSTANTIATE_TEST_SUITE_P(Answers, DownloadFailureTest,
                         ::testing::Values(FailureCase{"error_page", "/error", Download::Status::BadFormat},
                                           FailureCase{"not_found", "/missing", Download::Status::BadFormat},
                                           FailureCase{"binary", "/binary", Download::Status::BadFormat},
                                           FailureCase{"oversized", "/big", Download::Status::BadFormat},
                                           FailureCase{"redirect_loop", "/loop",
                                                       Download::Status::NoConnection},
                                           FailureCase{"empty", "/empty", Download::Status::NoConnection}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DownloadTest, RefusedConnectionIsNoConnection)
{
    // Listening on port 0 gets a free port, and closing it at once leaves nothing there, so the
    // connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    const Download::Result result = Download().get(u"http://127.0.0.1:%1/baza.csv"_s.arg(port));
    EXPECT_EQ(result.status, Download::Status::NoConnection);
    // A refused connection still carries an explanatory detail.
    EXPECT_FALSE(result.detail.isEmpty());
}

TEST(DownloadTest, NotAnAddressIsNoConnection)
{
    // A non-http scheme and an empty address both fail with NoConnection, with no server involved.
    EXPECT_EQ(Download().get(u"ftp://127.0.0.1/baza.csv"_s).status, Download::Status::NoConnection);
    EXPECT_EQ(Download().get(QString()).status, Download::Status::NoConnection);
}

TEST(DownloadTest, ProgressIsReported)
{
    TinyHttpServer server;
    server.serve("/baza.csv", Register);
    qint64 last = -1;
    Download download;
    download.setProgress([&](qint64 received, qint64) { last = received; });
    EXPECT_EQ(download.get(server.url("/baza.csv")).status, Download::Status::Body);
    // The last report equals the full 76 bytes, so progress is reported up to the final byte.
    EXPECT_EQ(last, Register.size());
}

// A server that sends a byte now and then never stalls; the overall limit ends it. The same
// trickle, short enough to end within the limit, is taken whole.
struct TrickleCase {
    // Fields are the case name, the body sent, the pause between sends, the overall limit given to
    // the download, and the expected status and stop reason.
    const char *name;
    QByteArray body;
    std::chrono::milliseconds interval;
    std::chrono::seconds limit;
    Download::Status status;
    Download::Stop stop;
};

class DownloadTrickleTest : public ::testing::TestWithParam<TrickleCase> {};

TEST_P(DownloadTrickleTest, EndsAtTheOverallLimit)
{
    const TrickleCase &c = GetParam();
    TinyHttpServer server;
    server.serveSlowly("/baza.csv", c.body, c.interval);
    const QString address = server.url("/baza.csv");
    Download download;
    download.setOverallTimeout(c.limit);
    qint64 received = 0;
    download.setProgress([&](qint64 bytes, qint64) { received = bytes; });
    const Download::Result result = download.get(address);

    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.stop, c.stop);
    EXPECT_GT(received, 0); // bytes kept coming: no stall ended it
    // A timed-out download keeps nothing it received and names the address and the limit in
    // seconds.
    if (c.stop == Download::Stop::TimedOut) {
        EXPECT_TRUE(result.body.isEmpty());
        EXPECT_LT(received, c.body.size());
        EXPECT_EQ(result.detail, u"Pobieranie z "_s + address +
                                     u" trwało dłużej niż %1 s i zostało przerwane."_s.arg(c.limit.count()));
    } else {
        EXPECT_EQ(result.body, c.body);
    }
}

// If each interval brings one byte, the 76-byte body needs about 3.8 s at 50 ms, past the 1 s
// limit, and about 0.38 s at 5 ms, well inside 20 s.
INSTANTIATE_TEST_SUITE_P(Trickles, DownloadTrickleTest,
                         ::testing::Values(TrickleCase{"past_the_limit", Register, 50ms, 1s,
                                                       Download::Status::NoConnection,
                                                       Download::Stop::TimedOut},
                                           TrickleCase{"within_the_limit", Register, 5ms, 20s,
                                                       Download::Status::Body, Download::Stop::None}),
                         [](const auto &info) { return std::string(info.param.name); });

// Zero and negative limits do not keep the previous value. After 45 s, setting −5 s gives back the
// 10-minute default.
TEST(DownloadTest, OverallLimitIsTenMinutesUnlessSetPositive)
{
    Download download;
    EXPECT_EQ(download.overallTimeout(), 10min);
    download.setOverallTimeout(45s);
    EXPECT_EQ(download.overallTimeout(), 45s);
    download.setOverallTimeout(0s);
    EXPECT_EQ(download.overallTimeout(), 10min);
    download.setOverallTimeout(45s);
    download.setOverallTimeout(-5s);
    EXPECT_EQ(download.overallTimeout(), 10min);
}

TEST(DownloadTest, CancelEndsTheRunningDownloadOnly)
{
    TinyHttpServer server;
    server.serve("/baza.csv", Register);
    // 50 copies make 3800 bytes sent slowly, so the download is still running when the first
    // progress report comes.
    server.serveSlowly("/slow", Register.repeated(50), 50ms);

    Download download;
    download.cancel(); // nothing runs: the next download is not affected
    EXPECT_EQ(download.get(server.url("/baza.csv")).status, Download::Status::Body);

    // The first bytes arrive, and the user ends it.
    download.setProgress([&](qint64 received, qint64) {
        // cancel() is called from the progress callback, that is, from inside the running get().
        if (received > 0)
            download.cancel();
    });
    const Download::Result result = download.get(server.url("/slow"));
    EXPECT_EQ(result.status, Download::Status::NoConnection);
    EXPECT_EQ(result.stop, Download::Stop::Cancelled);
    EXPECT_TRUE(result.body.isEmpty());

    // A cancelled download leaves the object fit for the next one.
    download.setProgress({});
    const Download::Result again = download.get(server.url("/baza.csv"));
    EXPECT_EQ(again.status, Download::Status::Body);
    EXPECT_EQ(again.stop, Download::Stop::None);
    EXPECT_EQ(again.body, Register);
}

} // namespace
