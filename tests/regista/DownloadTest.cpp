#include "Download.h"
#include "TinyHttpServer.h"

#include <QTcpServer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using regista::Download;
using wirs::test::TinyHttpServer;

namespace {

const QByteArray Register =
    "PID;IMIE;NAZWISKO;WK;OKREG;INFO;KLUB;ZNIZKA;SKLADKA\r\n12;Jan;Nowak;0;MA;;;;\r\n";

TEST(DownloadTest, BodyComesBackUnchanged)
{
    TinyHttpServer server;
    server.serve("/zavav/download/baza.csv", Register + "\xA3\xF3\r\n");
    const Download::Result result = Download().get(server.url("/zavav/download/baza.csv"));
    EXPECT_EQ(result.status, Download::Status::Body);
    EXPECT_EQ(result.body, Register + "\xA3\xF3\r\n");
}

TEST(DownloadTest, RedirectIsFollowed)
{
    TinyHttpServer server;
    server.serve("/baza.csv", Register);
    server.serve("/old", {}, "302 Found", "Location: /baza.csv\r\n");
    const Download::Result result = Download().get(server.url("/old"));
    EXPECT_EQ(result.status, Download::Status::Body);
    EXPECT_EQ(result.body, Register);
}

struct FailureCase {
    const char *name;
    QByteArray path;
    Download::Status status;
};

class DownloadFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(DownloadFailureTest, GivesNoBody)
{
    TinyHttpServer server;
    server.serve("/error", "<html><body>Internal error</body></html>", "500 Internal Server Error",
                 "Content-Type: text/html\r\n");
    server.serve("/loop", {}, "302 Found", "Location: /loop\r\n");
    server.serve("/binary", QByteArray("PK\x03\x04\x00\x00zip", 9), "200 OK",
                 "Content-Type: application/zip\r\n");
    server.serve("/big", QByteArray(4096, 'x'));
    server.serve("/empty", {});
    Download download;
    download.setMaxBytes(1000);
    const Download::Result result = download.get(server.url(GetParam().path));
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_TRUE(result.body.isEmpty());
    EXPECT_GT(server.requests(), 0);
}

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
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    const Download::Result result = Download().get(u"http://127.0.0.1:%1/baza.csv"_s.arg(port));
    EXPECT_EQ(result.status, Download::Status::NoConnection);
    EXPECT_FALSE(result.detail.isEmpty());
}

TEST(DownloadTest, NotAnAddressIsNoConnection)
{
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
    EXPECT_EQ(last, Register.size());
}

} // namespace
