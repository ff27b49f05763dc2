#pragma once
// A full disk without root: while one of these lives, this process cannot
// make any file larger than the given size (writes beyond it fail with
// EFBIG, SIGXFSZ being ignored), as a disk that fills up would.
#include <csignal>
#include <sys/resource.h>

namespace essai {

class DisquePlein {
public:
    explicit DisquePlein(rlim_t octets)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_avant);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = m_avant;
        r.rlim_cur = octets;
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    ~DisquePlein()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_avant);
        std::signal(SIGXFSZ, m_signal);
    }
    DisquePlein(const DisquePlein&) = delete;
    DisquePlein& operator=(const DisquePlein&) = delete;

private:
    rlimit m_avant {};
    void (*m_signal)(int) = SIG_DFL;
};

}
