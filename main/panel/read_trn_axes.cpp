// The task panel's reading of the axis intervals (see trn_axes.h).
#include "common/texts.h"
#include "main/core/opentasks.h"
#include "main/core/shared_state.h"
#include "main/panel/mdichildmerid.h"
#include "main/panel/trn_axes.h"
#include "platform/qt/forms.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

enum TrnAxesText {
    kTaCannotOpen = 6505,
    kTaAttention = 28,
    kTaDamaged = 24620,
    kTaTooMany = 24621,
    kTaDirectionX = 24622,
};

}  // namespace

void MDIchildMerid::ReadTrnAxes() {
    TrnAxesResult r;
    {
        // The hourglass is scoped to the read alone, so it is gone before any message box below
        // appears.
        plat::HourglassGuard hourglass;
        r = ReadTrnAxisSteps((WorkingTaskStem(*this) + QStringLiteral("TRN")).toStdString());
    }
    switch (r.status) {
    // Without a TRN file nothing is reported and the panel keeps its current axis steps and
    // counts.
    case TrnAxesStatus::NoFile: return;
    case TrnAxesStatus::CannotOpen:
        plat::Beep();
        plat::MsgBox(T(kTaCannotOpen), plat::vbCritical | plat::vbOKOnly, T(kTaAttention));
        return;
    case TrnAxesStatus::Damaged:
        plat::Beep();
        plat::MsgBox(T(kTaDamaged) + kCrLf + QString::fromStdString(trn::TrnErrorText(r.error)), plat::vbCritical | plat::vbOKOnly,
                     T(kTaAttention));
        return;
    case TrnAxesStatus::TooManyIntervals:
        plat::Beep();
        // The text of the axis is picked by offset: direction 0 gives 24622, and any other
        // direction reads the text numbered that far beyond it.
        plat::MsgBox(T(kTaDirectionX + r.direction) + kCrLf + T(kTaTooMany), plat::vbCritical | plat::vbOKOnly,
                     T(kTaAttention));
        return;
    case TrnAxesStatus::Read: break;
    }
    // Only a full read reaches here, so the tables are never left half replaced; indices 0, 1 and
    // 2 are X, Y and Z.
    AxisStepsX = r.tables.steps[0];
    AxisStepsY = r.tables.steps[1];
    AxisStepsZ = r.tables.steps[2];
    AxisStepCountX = r.tables.counts[0];
    AxisStepCountY = r.tables.counts[1];
    AxisStepCountZ = r.tables.counts[2];
}

}  // namespace kv
