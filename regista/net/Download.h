#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>

class QNetworkReply;

namespace regista {

// One HTTP(S) GET of the federation register file, run inside the command: the caller's event
// loop keeps turning while it waits, so the window repaints and shows progress.
class Download {
public:
    enum class Status {
        Body,         // a body that may be an interchange file
        NoConnection, // no answer, a redirect loop, a stall or an empty body: nothing to tell
        BadFormat,    // the server answered with something else (an error page, binary, too much)
    };
    // Why a download without a body was ended on this side rather than by the server.
    enum class Stop {
        None,
        TimedOut,  // still running at the overall limit; the detail is a message for the user
        Cancelled, // cancel() was called while it ran
    };
    struct Result {
        Status status = Status::NoConnection;
        Stop stop = Stop::None; // TimedOut and Cancelled come with Status::NoConnection
        QByteArray body;        // only with Status::Body
        QString detail;         // why it failed, for a console
    };

    static constexpr qint64 DefaultMaxBytes = 64 * 1024 * 1024;
    static constexpr int DefaultStallMilliseconds = 30 * 1000;
    static constexpr int DefaultMaxRedirects = 10;
    // A server that trickles a byte now and then never stalls; this bounds the whole transfer.
    static constexpr std::chrono::seconds DefaultOverallTimeout = std::chrono::minutes(10);

    Download() = default;
    Download(const Download &) = delete;
    Download &operator=(const Download &) = delete;

    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }
    void setStallMilliseconds(int milliseconds) { m_stallMilliseconds = milliseconds; }
    // The whole transfer, redirects included, from the request to the last byte. A limit that
    // is not positive restores the default.
    void setOverallTimeout(std::chrono::seconds limit);
    std::chrono::seconds overallTimeout() const { return m_overallTimeout; }
    // Called as bytes arrive: received so far, and the total when the server named it (else -1).
    void setProgress(std::function<void(qint64, qint64)> progress) { m_progress = std::move(progress); }

    Result get(const QString &address);
    // Ends a get() that is running (called from its event loop: a button, a timer); get() then
    // returns Stop::Cancelled. Does nothing when no get() runs.
    void cancel();

    // "Pobieranie z <address> trwało dłużej niż <limit> s i zostało przerwane."
    static QString timedOutMessage(const QString &address, std::chrono::seconds limit);

private:
    qint64 m_maxBytes = DefaultMaxBytes;
    int m_stallMilliseconds = DefaultStallMilliseconds;
    std::chrono::seconds m_overallTimeout = DefaultOverallTimeout;
    std::function<void(qint64, qint64)> m_progress;
    QNetworkReply *m_running = nullptr; // the reply of the get() in progress, for cancel()
    bool m_cancelled = false;
};

} // namespace regista
