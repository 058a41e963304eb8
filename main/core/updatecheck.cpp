/*
 * Checks the update server with plain HTTP GETs, each run to completion in a local event loop that
 * a single-shot timer bounds. The server setting is read from the settings and turned by
 * ServerRoot into a root address ending in a slash; the home and version page addresses are built
 * from that root. CheckVersion asks the home page first and the version page only after it
 * answered "OK".
 */
#include "main/core/updatecheck.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "platform/qt/settings.h"

namespace kv {

bool UrlIsOk(const QString& url, int timeoutMs) {
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty() || u.scheme() != QLatin1String("http")) return false;

    QNetworkAccessManager manager;
    QNetworkRequest request(u);
    // The status line of this very answer counts, not that of a redirect target.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);

    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    // Aborting makes the reply emit finished, which quits the loop; timedOut keeps whatever
    // arrived by then from counting.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The status line is all we need: stop as soon as the headers are in.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) loop.quit();
    });
    timer.start(timeoutMs > 0 ? timeoutMs : kUpdateTimeoutMs);
    // A reply that has already finished will not emit finished again, so waiting on it would only
    // end at the timer.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    bool ok = false;
    if (!timedOut) {
        const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QVariant phrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute);
        // An HTTP error status still carries its status line; only a failure
        // below HTTP (no connection, no answer) leaves the code unset.
        if (code.isValid()) ok = phrase.toByteArray() == QByteArrayLiteral("OK");
    }
    // Disconnecting first keeps the lambdas, which capture locals of this call, from running while
    // the reply is aborted and deleted.
    reply->disconnect();
    if (!reply->isFinished()) reply->abort();
    delete reply;
    return ok;
}

QString UpdateServerSetting() {
    return plat::GetSetting(QString::fromLatin1(plat::kAppKey), QStringLiteral("Settings"),
                      QStringLiteral("UpdateServer"), QString()).trimmed();
}

static QString ServerRoot(const QString& server) {
    QString s = server.trimmed();
    if (s.isEmpty()) return {};
    if (!s.contains(QLatin1String("://"))) s.prepend(QLatin1String("http://"));
    if (!s.endsWith(QLatin1Char('/'))) s.append(QLatin1Char('/'));
    return s;
}

QString UpdateHomeUrl(const QString& server) { return ServerRoot(server); }

QString UpdateVersionUrl(const QString& server) {
    const QString root = ServerRoot(server);
    return root.isEmpty() ? QString() : root + QStringLiteral("versions/Korvex2017_0.html");
}

UpdateState CheckVersion(const QString& server, int timeoutMs) {
    const QString home = UpdateHomeUrl(server);
    // An empty setting or a home page not answering "OK" sends no second request.
    if (home.isEmpty() || !UrlIsOk(home, timeoutMs)) return UpdateState::NotReachable;
    return UrlIsOk(UpdateVersionUrl(server), timeoutMs) ? UpdateState::Current
                                                         : UpdateState::NewerVersion;
}

}  // namespace kv
