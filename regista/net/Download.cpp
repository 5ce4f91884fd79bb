#include "Download.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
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

} // namespace

Download::Result Download::get(const QString &address) const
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
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    if (!oversized)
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
