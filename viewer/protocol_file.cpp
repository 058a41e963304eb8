#include "viewer/protocol_file.h"

#include "common/texts.h"
#include "platform/core/files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace kv {

namespace {

QByteArray ProtocolDigest(std::string_view bytes) {
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                    QCryptographicHash::Sha256);
}

// The file as it stands on the disk, or the path as given when there is none.
std::string ProtocolTarget(const QString& path) {
    const std::string given = U8(path);
    return plat::ResolveNoCase(given).value_or(given);
}

std::string AbsoluteFolder(const QString& path) {
    return U8(QDir::cleanPath(QFileInfo(path).absolutePath()));
}

}  // namespace

ProtocolFolder::ProtocolFolder(const QString& protocolPath)
    : held_(plat::DirName(U8(protocolPath))), absolute_(AbsoluteFolder(protocolPath)) {}

plat::FileErrorKind ProtocolFolder::WhyNotHeld() const {
    const std::string& folder = held_.Name();
    return folder.empty() || plat::DirExistsNoCase(folder) ? plat::FileErrorKind::PermissionDenied
                                                           : plat::FileErrorKind::PathNotFound;
}

bool ProtocolFolder::Holds(const QString& path) const {
    return plat::EqualNoCase(AbsoluteFolder(path), absolute_);
}

QString ProtocolFolder::Through(const QString& path) const {
    const std::string name = plat::BaseName(U8(path));
    if (!IsHeld() || name.empty()) return QString();
    return QString::fromStdString(plat::JoinPath(held_.Path(), name));
}

QString ProtocolFolder::Shown() const {
    return QDir::toNativeSeparators(QString::fromStdString(plat::ShownPath(held_.Path())));
}

std::string ProtocolFileBytes(std::string_view rtf) {
    std::string bytes(rtf);
    bytes += "\r\n";
    return bytes;
}

plat::FileErrorKind WriteProtocolFile(const QString& path, std::string_view rtf) {
    if (path.isEmpty()) return plat::FileErrorKind::BadFileName;
    const std::string target = ProtocolTarget(path);
    // The replacement by rename would not ask the file's own permission.
    if (plat::IsWriteProtected(target)) return plat::FileErrorKind::PermissionDenied;
    plat::SafeFileWriter out;
    if (const auto k = out.Open(target); k != plat::FileErrorKind::None) return k;
    if (const auto k = out.Write(rtf); k != plat::FileErrorKind::None) return k;
    if (const auto k = out.Write("\r\n"); k != plat::FileErrorKind::None) return k;
    return out.Commit();
}

int SaveFailureTextId(plat::FileErrorKind kind) {
    using K = plat::FileErrorKind;
    switch (kind) {
    case K::DeviceUnavailable: return 155;
    case K::DiskNotReady: return 156;
    case K::DiskFull: return 157;
    case K::BadFileName:
    case K::BadFileNameOrNumber: return 158;
    case K::PathNotFound:
    case K::FileNotFound: return 159;
    case K::BadFileMode: return 160;
    case K::FileAlreadyOpen: return 161;
    case K::PermissionDenied: return 184;
    default: return 185;
    }
}

void ProtocolStamp::Remember(const QString& path, std::string_view bytes) {
    file_ = ProtocolTarget(path);
    digest_ = ProtocolDigest(bytes);
}

bool ProtocolStamp::ChangedOnDisk(const QString& path) const {
    if (file_.empty()) return false;
    const auto found = plat::ResolveNoCase(U8(path));
    // A new calculation may write the name in another case.
    if (!found || !plat::EqualNoCase(*found, file_)) return false;
    std::string now;
    if (plat::ReadWholeFile(*found, now) != plat::FileErrorKind::None) return false;
    return ProtocolDigest(now) != digest_;
}

}  // namespace kv
