#include "common/system.h"

#include "platform/qt/launcher.h"
#include "platform/qt/twips.h"

#include <sys/sysinfo.h>

namespace kv {

void CenterForm(QWidget& form) { plat::CenterForm(form); }

void RunAndWait(const QString& program, const QStringList& args) {
    plat::RunAndWait(program, args);
}

int32_t PhysicalMemoryKB() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    const unsigned long long bytes =
        static_cast<unsigned long long>(info.totalram) * (info.mem_unit ? info.mem_unit : 1);
    const unsigned long long kb = bytes / 1024;
    return kb > 2147483647ULL ? 2147483647 : int32_t(kb);
}

}  // namespace kv
