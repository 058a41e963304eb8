// Windows, processes and the machine: centring a dialog, starting a program
// and waiting for it, the size of the physical memory.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

namespace kv {

// Moves the window to the centre of the screen; its size is unchanged.
void CenterForm(QWidget& form);

// Starts the program (a name of the program folder or a path) with its
// arguments as a list and returns when it has ended; the calling program
// does not react meanwhile. A program that cannot be started returns at
// once; nothing is reported.
void RunAndWait(const QString& program, const QStringList& args = QStringList());

// Total physical memory in KiB; at most the largest 32-bit signed number,
// 0 when the system does not tell.
int32_t PhysicalMemoryKB();

}  // namespace kv
