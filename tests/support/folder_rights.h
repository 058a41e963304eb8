// Folder rights that bind a test run by root as they bind a user. Root
// searches, lists and writes any folder, so a test of a folder the user may
// not search would meet nothing under root; while a FolderRightsScope
// lives, the calling thread sets aside the two capabilities that pass those
// rights by (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), and it takes them back
// when the scope ends. Root still owns what it made, so a folder of the
// test's own with mode 0 is closed to it as to its owning user.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kvtest {

class FolderRightsScope {
public:
    FolderRightsScope() {
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        for (const unsigned cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            lowered[cap / 32].effective &= ~(1u << (cap % 32));
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~FolderRightsScope() {
        if (lowered_) ::syscall(SYS_capset, &header_, saved_);
    }
    FolderRightsScope(const FolderRightsScope&) = delete;
    FolderRightsScope& operator=(const FolderRightsScope&) = delete;

    // Whether folder rights bind this thread now; a test of them skips
    // itself where they do not.
    bool binds() const { return lowered_ || ::geteuid() != 0; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

}  // namespace kvtest
