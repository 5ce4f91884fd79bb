#include "Download.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace regista {

namespace {

bool isServerError(const QNetworkReply &reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && status.toInt() >= 400;
}

// An interchange file is text; a NUL byte says it is something else.
bool looksLikeText(const QByteArray &body)
{
    return !body.contains('\0');
}

// QTimer counts in int milliseconds; a limit beyond that (some 24 days) is as good as none.
int timerMilliseconds(std::chrono::seconds limit)
{
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(limit).count();
    return int(std::min<qint64>(milliseconds, std::numeric_limits<int>::max()));
}

} // namespace

void Download::setOverallTimeout(std::chrono::seconds limit)
{
    m_overallTimeout = limit.count() > 0 ? limit : DefaultOverallTimeout;
}

QString Download::timedOutMessage(const QString &address, std::chrono::seconds limit)
{
    return u"Pobieranie z %1 trwało dłużej niż %2 s i zostało przerwane."_s.arg(address).arg(limit.count());
}

void Download::cancel()
{
    if (!m_running)
        return;
    m_cancelled = true;
    m_running->abort();
}

Download::Result Download::get(const QString &address)
{
    Result result;
    const QUrl url(address);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) {
        result.detail = u"Niepoprawny adres"_s;
        return result;
    }

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(DefaultMaxRedirects);
    request.setTransferTimeout(m_stallMilliseconds);
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    m_cancelled = false;
    m_running = reply.get();
    const auto notRunning = qScopeGuard([this] { m_running = nullptr; });

    // The body is taken in as it arrives, so that an oversized one is stopped at the limit
    // rather than after it has filled the memory.
    QByteArray body;
    bool oversized = false;
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        if (oversized)
            return;
        body.append(reply->readAll());
        if (body.size() > m_maxBytes) {
            oversized = true;
            body.clear();
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop,
                     [&](qint64 received, qint64 total) {
                         if (total > m_maxBytes && !oversized) {
                             oversized = true;
                             body.clear();
                             reply->abort();
                             return;
                         }
                         if (m_progress)
                             m_progress(received, total);
                     });
    // The stall timeout of the request only sees silence; a byte every few seconds resets it.
    bool timedOut = false;
    QTimer overall;
    overall.setSingleShot(true);
    QObject::connect(&overall, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) {
        overall.start(timerMilliseconds(m_overallTimeout));
        loop.exec();
    }
    // A transfer ended here yields nothing, as a stall does, whatever had arrived by then.
    if (m_cancelled) {
        result.stop = Stop::Cancelled;
        result.detail = reply->errorString();
        return result;
    }
    if (timedOut) {
        result.stop = Stop::TimedOut;
        result.detail = timedOutMessage(address, m_overallTimeout);
        return result;
    }
    // A transfer that failed (a stall, a refused connection) has closed the reply: nothing is
    // left to read, and reading it would only make Qt complain on the console.
    if (!oversized && reply->isOpen())
        body.append(reply->readAll());

    if (oversized) {
        result.status = Status::BadFormat;
        result.detail = u"Plik jest za duży"_s;
        return result;
    }
    if (isServerError(*reply)) {
        result.status = Status::BadFormat;
        result.detail = reply->errorString();
        return result;
    }
    if (reply->error() != QNetworkReply::NoError) {
        result.detail = reply->errorString();
        return result;
    }
    if (body.isEmpty())
        return result;
    if (!looksLikeText(body)) {
        result.status = Status::BadFormat;
        return result;
    }
    result.status = Status::Body;
    result.body = std::move(body);
    return result;
}

} // namespace regista
