// SPDX-License-Identifier: MIT
// Standard input as a file the analyses can open: copied into memory (an
// anonymous memory file), at most kMaxBytes of it; what lies beyond is
// left unread, as if the input ended there.
#pragma once

#include <cstddef>
#include <string>

class StdinCopy {
public:
    static constexpr size_t kMaxBytes = size_t{256} << 20;

    StdinCopy() = default;
    ~StdinCopy();
    StdinCopy(const StdinCopy&) = delete;
    StdinCopy& operator=(const StdinCopy&) = delete;

    // A name that opens the copy, made on the first call; nullptr when the
    // copy could not be made (then Error says why).
    const char* OpenName();
    const std::string& Error() const { return m_strError; }

private:
    bool m_bTried = false;
    int m_fd = -1;
    std::string m_strName;
    std::string m_strError;
};
