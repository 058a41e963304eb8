// The drive box and the folder tree of the start dialog and the directory
// dialogs. Linux has no drive letters: the "drives" are the roots a user
// starts from (the root folder, the home folder and mounted volumes), and a
// folder's drive is the longest of them that holds it.
#pragma once

#include <QComboBox>
#include <QStringList>
#include <QTreeWidget>

#include "platform/core/fileerror.h"

namespace kv {

class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);

    // The roots offered: "/", the home folder, mounted volumes.
    static QStringList Roots();
    // The root that holds `path` (the longest matching one; "/" at least),
    // the path taken as it leads on disk.
    static QString DriveOf(const QString& path);

    // The chosen root.
    QString drive() const;
    // Chooses the root of `path` (adding it when it is not listed); emits
    // driveChanged when the choice changes.
    void setDrive(const QString& path);
    // Lists the roots again, keeping the choice.
    void refresh();

signals:
    void driveChanged();

private:
    bool filling_ = false;
};

// A folder tree as a directory list box shows it: the folders from the root
// down to the current one, and the sub-folders of the current one. Choosing
// a folder (a click or Enter) makes it the current one.
class DirListBox : public QTreeWidget {
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);

    QString path() const { return path_; }
    // Makes `dir` the current folder, found without regard to case and
    // spelled as on disk from then on (path()). A folder that does not
    // exist in any case or cannot be listed is refused with the kind of the error; the list then
    // stays where it was. Emits changed when the folder changes.
    plat::FileErrorKind setPath(const QString& dir);
    // Lists the current folder again (a folder made or removed meanwhile).
    void refresh();

    // The item of a listed folder (tests and keyboard); null when not listed.
    QTreeWidgetItem* itemOf(const QString& dir) const;
    static QString PathOf(const QTreeWidgetItem* item);

signals:
    void changed();

private:
    void rebuild();
    void choose(QTreeWidgetItem* item);
    QString path_;
};

// A change of the drive box: the tree goes to the chosen drive. A drive that
// cannot be shown is reported with the file-error box; Retry tries again,
// any other answer puts the drive box back to the drive of the process's
// current directory (and the tree there).
void FollowDrive(DriveListBox& drive, DirListBox& tree);

// Points the drive box at the drive of `dir` without its change event.
void SetDriveQuietly(DriveListBox& drive, const QString& dir);

}  // namespace kv
