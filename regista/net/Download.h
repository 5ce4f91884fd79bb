#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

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
    struct Result {
        Status status = Status::NoConnection;
        QByteArray body; // only with Status::Body
        QString detail;  // why it failed, for a console
    };

    static constexpr qint64 DefaultMaxBytes = 64 * 1024 * 1024;
    static constexpr int DefaultStallMilliseconds = 30 * 1000;
    static constexpr int DefaultMaxRedirects = 10;

    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }
    void setStallMilliseconds(int milliseconds) { m_stallMilliseconds = milliseconds; }
    // Called as bytes arrive: received so far, and the total when the server named it (else -1).
    void setProgress(std::function<void(qint64, qint64)> progress) { m_progress = std::move(progress); }

    Result get(const QString &address) const;

private:
    qint64 m_maxBytes = DefaultMaxBytes;
    int m_stallMilliseconds = DefaultStallMilliseconds;
    std::function<void(qint64, qint64)> m_progress;
};

} // namespace regista
