// A disk that fills: every file this process writes stops growing at a
// size, its next write failing as a full disk's does (the file-size limit
// of the process, whose signal is ignored meanwhile, so the write fails
// with EFBIG instead of ending the process). Tests of what the programs say
// and leave when a disk fills, without a disk of their own.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace kvtest {

class FullDiskScope {
public:
    explicit FullDiskScope(rlim_t bytesPerFile) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &savedAction_);
        ::getrlimit(RLIMIT_FSIZE, &savedLimit_);
        struct rlimit limit = savedLimit_;
        limit.rlim_cur = bytesPerFile;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDiskScope() {
        ::setrlimit(RLIMIT_FSIZE, &savedLimit_);
        ::sigaction(SIGXFSZ, &savedAction_, nullptr);
    }
    FullDiskScope(const FullDiskScope&) = delete;
    FullDiskScope& operator=(const FullDiskScope&) = delete;

private:
    struct rlimit savedLimit_ {};
    struct sigaction savedAction_ {};
};

}  // namespace kvtest
