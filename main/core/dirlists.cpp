/*
 * Maps folders to the roots a user starts from and shows them in a drive combo box and a
 * one-branch folder tree. The path helpers at the top serve both boxes: Clean turns an empty
 * result into "/", AbsoluteOnDisk fixes letter case through the platform, and Holds tests
 * containment by whole path components. DriveListBox emits driveChanged for outside changes only,
 * never while it fills itself. DirListBox keeps path_ as its one current folder and rebuilds the
 * whole tree from it on each setPath or refresh. FollowDrive and SetDriveQuietly tie the two boxes
 * together for the dialogs that own them.
 */
#include "main/core/dirlists.h"

#include "common/files.h"
#include "platform/core/files.h"
#include "platform/qt/strings.h"
#include "platform/qt/ui.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeWidgetItemIterator>

#include <QSignalBlocker>

#include <algorithm>
#include <cerrno>

namespace kv {

namespace {

// QDir::cleanPath folds ".", ".." and doubled slashes. Falling back to "/" means no caller ever
// gets an empty path, which the tree's climb to the root relies on.
QString Clean(const QString& path) {
    QString p = QDir::cleanPath(path);
    return p.isEmpty() ? QStringLiteral("/") : p;
}

// An absolute path, cleaned, with every folder on the way that exists in
// any letter case spelled as the disk spells it: a folder typed or stored
// in another case (the data folder's setting) is shown and listed as the
// folder it names.
QString AbsoluteOnDisk(const QString& path) {
    // A relative path is taken from the process's current directory first, so ResolveForCreate
    // always receives an absolute, cleaned path.
    const QString p = Clean(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    return Clean(QString::fromStdString(plat::ResolveForCreate(p.toStdString())));
}

// Containment by whole components: root "/home/a" holds "/home/a" and "/home/a/x" but not
// "/home/ab". Root "/" holds every absolute path.
bool Holds(const QString& root, const QString& path) {
    if (root == QLatin1String("/")) return path.startsWith(QLatin1Char('/'));
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

}  // namespace

// ------------------------------------------------------------ DriveListBox

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent) {
    refresh();
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) emit driveChanged();
    });
}

// "/" always comes first, and duplicates are skipped. A home folder that is "/" itself, or a
// volume mounted at a root already listed, appears only once.
QStringList DriveListBox::Roots() {
    QStringList roots{QStringLiteral("/")};
    const QString home = Clean(QDir::homePath());
    if (!roots.contains(home)) roots << home;
    // Volumes the user mounted (removable media, network shares); the
    // system's own mounts are no places to keep tasks.
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString r = Clean(v.rootPath());
        // Invalid volume entries are skipped; of the rest, only those under /media, /mnt or
        // /run/media are added.
        if (!v.isValid() || roots.contains(r)) continue;
        if (r.startsWith(QLatin1String("/media/")) || r.startsWith(QLatin1String("/mnt/")) ||
            r.startsWith(QLatin1String("/run/media/")))
            roots << r;
    }
    return roots;
}

// The longest holding root wins. With the roots "/", "/home/u" and "/media/u/stick",
// "/media/u/stick/tasks" gives "/media/u/stick" and "/etc" gives "/". Starting best at "/" covers
// a path that no listed root holds.
QString DriveListBox::DriveOf(const QString& path) {
    const QString p = AbsoluteOnDisk(path);
    QString best = QStringLiteral("/");
    for (const QString& r : Roots())
        if (Holds(r, p) && r.size() > best.size()) best = r;
    return best;
}

QString DriveListBox::drive() const { return currentText(); }

// A root missing from the box, such as a volume mounted after the last refresh, is appended under
// filling_ so that adding it fires no signal. The setCurrentIndex that follows emits driveChanged
// only if the index really moves.
void DriveListBox::setDrive(const QString& path) {
    const QString root = DriveOf(path);
    int i = findText(root);
    if (i < 0) {
        filling_ = true;
        addItem(root);
        filling_ = false;
        i = count() - 1;
    }
    setCurrentIndex(i);
}

// The choice is carried over by its text; if that root is gone, index 0 ("/") is taken. filling_
// is still set when setCurrentIndex runs, so a refresh never emits driveChanged, even when the
// choice falls back.
void DriveListBox::refresh() {
    const QString kept = currentText();
    filling_ = true;
    clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const QString& r : Roots()) addItem(icon, r);
    const int i = findText(kept);
    setCurrentIndex(i >= 0 ? i : 0);
    filling_ = false;
}

// ------------------------------------------------------------ DirListBox

DirListBox::DirListBox(QWidget* parent) : QTreeWidget(parent) {
    // A flat tree without expand arrows: rebuild alone decides what is expanded, and double-click
    // expansion is off so a double-click cannot fold the chain.
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setIndentation(12);
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(false);
    // A click and an activation both go to choose. choose ignores the current folder, so a second
    // signal for the same item does nothing.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { choose(item); });
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) { choose(item); });
}

// Each item keeps its full cleaned path in Qt::UserRole; the visible text is only the last
// component.
QString DirListBox::PathOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

// Both checks come before any state change, so a refused folder leaves path_ and the tree
// untouched. The tree is rebuilt even for the same folder, which picks up new sub-folders, but
// changed is emitted only when the path differs.
plat::FileErrorKind DirListBox::setPath(const QString& dir) {
    const QString p = AbsoluteOnDisk(dir);
    const QFileInfo info(p);
    if (!info.isDir()) return plat::FileErrorKind::PathNotFound;
    if (!QDir(p).isReadable()) return plat::FileErrorKind::PermissionDenied;
    const bool moved = p != path_;
    path_ = p;
    rebuild();
    if (moved) emit changed();
    return plat::FileErrorKind::None;
}

void DirListBox::refresh() {
    // A current folder that vanished gives way to the nearest one left.
    QString p = path_;
    while (!p.isEmpty() && p != QLatin1String("/") && !QFileInfo(p).isDir()) p = Clean(p + QStringLiteral("/.."));
    // Example: if "/a/b/c" was removed and "/a/b" still exists, setPath moves there and emits
    // changed. If nothing vanished, the same folder is simply listed again.
    if (p != path_ && !p.isEmpty()) {
        setPath(p);
        return;
    }
    rebuild();
}

QTreeWidgetItem* DirListBox::itemOf(const QString& dir) const {
    const QString p = Clean(dir);
    // This is a linear walk over every item. The const_cast is there only because
    // QTreeWidgetItemIterator takes a non-const tree; nothing is changed.
    for (QTreeWidgetItemIterator it(const_cast<DirListBox*>(this)); *it; ++it)
        if (PathOf(*it) == p) return *it;
    return nullptr;
}

void DirListBox::choose(QTreeWidgetItem* item) {
    const QString p = PathOf(item);
    if (p.isEmpty() || p == path_) return;
    // A folder that vanished since it was listed is dropped from the list.
    if (setPath(p) != plat::FileErrorKind::None) rebuild();
}

// clear() deletes every item, so item pointers, including those from itemOf, are dead after a
// rebuild.
void DirListBox::rebuild() {
    clear();
    if (path_.isEmpty()) return;
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    // The chain from the root down to the current folder.
    QStringList chain;
    // Climbs by appending "/.." and cleaning: "/home/u/t" gives the chain "/", "/home", "/home/u",
    // "/home/u/t". The loop stops at "/", because Clean turns "/.." back into "/".
    for (QString p = path_;; p = Clean(p + QStringLiteral("/.."))) {
        chain.prepend(p);
        if (p == QLatin1String("/")) break;
    }
    QTreeWidgetItem* parent = nullptr;
    for (const QString& p : chain) {
        const QString name = p == QLatin1String("/") ? p : QFileInfo(p).fileName();
        auto* item = parent ? new QTreeWidgetItem(parent, {name}) : new QTreeWidgetItem(this, {name});
        item->setData(0, Qt::UserRole, p);
        item->setIcon(0, open);
        item->setExpanded(true);
        parent = item;
    }
    // Only sub-folders are listed, without "." and "..". They are sorted without regard to case,
    // so "abc" comes before "Bcd".
    QStringList subs = QDir(path_).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(subs.begin(), subs.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    for (const QString& s : subs) {
        auto* item = new QTreeWidgetItem(parent, {s});
        // Clean also removes the double slash that "/" + "/" + name would give when path_ is the
        // root.
        item->setData(0, Qt::UserRole, Clean(path_ + QLatin1Char('/') + s));
        item->setIcon(0, closed);
    }
    // Each ancestor is expanded again after the sub-folders are added, so the whole branch down to
    // the current folder stays open.
    for (QTreeWidgetItem* it = parent; it; it = it->parent()) it->setExpanded(true);
    setCurrentItem(parent);
}

// QSignalBlocker silences every signal of the box, driveChanged included, for this call only. It
// restores the earlier blocking state when it leaves scope.
void SetDriveQuietly(DriveListBox& drive, const QString& dir) {
    const QSignalBlocker block(&drive);
    drive.setDrive(dir);
}

// Only the Retry answer loops. The fallback to the process's current directory is tried once, and
// its result is not checked.
void FollowDrive(DriveListBox& drive, DirListBox& tree) {
    for (;;) {
        const plat::FileErrorKind err = tree.setPath(drive.drive());
        if (err == plat::FileErrorKind::None) return;
        const int16_t answer = FileErrorMessage(err);
        if (answer == kFileRetry) continue;
        // When FileErrorMessage answers kFileNoMessage, the box of string 91 is shown here
        // instead.
        if (answer == kFileNoMessage)
            plat::MsgBox(plat::LoadResString(91), plat::vbOKOnly | plat::vbCritical, plat::LoadResString(28));
        // The drive box is moved quietly so that this fallback cannot call FollowDrive again.
        SetDriveQuietly(drive, QDir::currentPath());
        tree.setPath(drive.drive());
        return;
    }
}

}  // namespace kv
