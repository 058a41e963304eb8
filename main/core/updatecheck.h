// Asking the maker's web server whether this installation is current.
#pragma once

#include <QString>

namespace kv {

// The requests of the update check give up after this many milliseconds.
// A dead network must not hold the start-up (the splash stays on top
// meanwhile), so every request has a bound, name resolution included.
inline constexpr int kUpdateTimeoutMs = 5000;

// One plain HTTP/1.1 GET of `url`, no body, no headers of our own; returns
// only when the answer came or the request failed. True exactly when the
// reason phrase of the status line is "OK" (case-sensitive); the status code
// and the content are not looked at. Every failure (no network, unknown name,
// refused connection, time-out, bad address) gives false.
bool UrlIsOk(const QString& url, int timeoutMs = kUpdateTimeoutMs);

enum class UpdateState {
    NotReachable,   // the home page did not answer "OK" (or no address is set)
    Current,        // the version page answered "OK"
    NewerVersion,   // home page OK, version page not
};

// The maker's server as the settings name it ("Settings" \ "UpdateServer"):
// a host name, host:port or a full http:// address. Empty: no server known.
QString UpdateServerSetting();

// The home page (the server's root) and the version page of this
// installation ("versions/Korvex2017_0.html" below the root) for a server
// setting; empty when the setting is empty.
QString UpdateHomeUrl(const QString& server);
QString UpdateVersionUrl(const QString& server);

// At most two requests: the version page is asked only after the home page
// answered. An empty server setting sends nothing and gives NotReachable.
UpdateState CheckVersion(const QString& server, int timeoutMs = kUpdateTimeoutMs);

}  // namespace kv
