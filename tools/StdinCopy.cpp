// SPDX-License-Identifier: MIT
#include "StdinCopy.h"

#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

StdinCopy::~StdinCopy() {
    if (m_fd >= 0) close(m_fd);
}

const char* StdinCopy::OpenName() {
    if (!m_bTried) {
        m_bTried = true;
        m_fd = memfd_create("orvane-info-stdin", MFD_CLOEXEC);
        if (m_fd < 0) {
            m_strError = std::strerror(errno);
            return nullptr;
        }
        std::vector<char> buf(1 << 20);
        size_t nTotal = 0;
        while (nTotal < kMaxBytes) {
            const ssize_t n = read(STDIN_FILENO, buf.data(), std::min(buf.size(), kMaxBytes - nTotal));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;  // a read error ends the input like its end
            for (ssize_t nDone = 0; nDone < n;) {
                const ssize_t w = write(m_fd, buf.data() + nDone, static_cast<size_t>(n - nDone));
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) {
                    m_strError = std::strerror(w < 0 ? errno : ENOSPC);
                    close(m_fd);
                    m_fd = -1;
                    return nullptr;
                }
                nDone += w;
            }
            nTotal += static_cast<size_t>(n);
        }
        m_strName = "/proc/self/fd/" + std::to_string(m_fd);
    }
    return m_fd >= 0 ? m_strName.c_str() : nullptr;
}
