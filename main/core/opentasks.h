// The open-task table (TaskSlots, TaskWindows of the shared state): the
// choice of a slot and the task window of a slot.
#pragma once

#include <QString>

namespace kv {

class TaskWindow;

// Number of slots (the largest slot number).
int TaskSlotCount();

// The lowest free slot, taken (Free = 0); a new last slot when none is free.
int GetTaskSlot();

// Marks a slot free when its window closes; a number outside the table is
// ignored.
void FreeTaskSlot(int slot);

// The slot number held in a window's tag; 0 when the tag names no slot.
int SlotFromTag(const QString& tag);

// The task window of a slot in use; null for a free slot or a bad number.
TaskWindow* TaskWindowOfSlot(int slot);

// Empties the table (a fresh program run; tests).
void ResetTaskSlots();

}  // namespace kv
