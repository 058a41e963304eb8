// Save as and the ZIP export of the active task panel's task, and the
// progress window of the export.
#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;

namespace kv {

// Copies the active task's file set to a new name and folder chosen in the
// save dialog and makes the panel work on the copy. The new task gets the
// whole set: each file keeps its whole suffix after the new name and dot,
// and files of the new stem that no copy replaces (results of the task that
// was there before, say) are removed, so the new task shows no data of
// another task as its own. Saving under the task's own name, or under the
// name of a task open in another panel, is refused, and so is a task whose
// folder is gone (named under 76 before the dialog, and again after the
// dialog or the question: nothing is copied or removed then, and the panel
// still stands for its task).
void SaveTaskAs(const QString& extension);

// Packs the active task's file set into a ZIP archive named in the save
// dialog, each file deflated under its bare name; the task is not changed.
// A name typed without an extension gets ".zip" in the dialog, which then
// asks before an existing file of that name is replaced; a file of the
// task's own set that is no archive is never replaced by one. Archives
// lying beside the task (stem.zip) are not of its set and are not packed.
// Files that could not be packed are reported. A file the archive replaces
// stays as it was until the new archive is whole. An archive that would
// hold none of the task's files is not written (nor reported as exported):
// a task whose folder is gone is named under 76 (before the dialog, after
// it, or when every file failed), else the files not packed.
void ExportTaskZip();

// The modeless progress window of the export.
class frmZip : public QDialog {
    Q_OBJECT
public:
    frmZip();
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;  // the file being packed
    QLabel* Picture1 = nullptr;
    QFrame* Panel3D2 = nullptr;
};

}  // namespace kv
