// SPDX-License-Identifier: MIT
// The one open file of the program: read-only, positioned, with a read-ahead
// buffer so that the 2048-byte block reads and short seeks back of the
// start-code search do not each cost a system call.
#pragma once

#include <cstdint>
#include <string>

// Why an open failed, for callers that want to say so (the desktop program
// passes none and fails silently).
struct CFileError {
    int nErrno = 0;           // errno of the failing call
    std::string strReason;    // readable reason
};

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        shareDenyWrite = 0x0020,
    };
    enum SeekPosition : unsigned {
        begin = 0,
        current = 1,
    };

    CFile() = default;
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens an existing regular file for reading. Directories, FIFOs, sockets
    // and devices fail like a missing file. With shareDenyWrite the open takes
    // a shared advisory lock and fails while another process holds an
    // exclusive one. Returns nonzero on success.
    int Open(const char* pszFileName, unsigned nOpenFlags, CFileError* pError = nullptr);
    void Close();

    // Delivers up to nCount bytes; fewer only at the end of the file (a read
    // error ends the file too). Bytes not delivered are left untouched.
    uint32_t Read(void* pBuf, uint32_t nCount);

    // Moves the position and returns it. Offsets are 64-bit; a move before the
    // start stops at 0. Positions past the end are allowed: reads there
    // deliver nothing.
    uint64_t Seek(int64_t lOff, unsigned nFrom);

    uint64_t GetPosition() const { return m_nPos; }
    std::string GetFilePath() const { return m_strPath; }
    bool IsOpen() const { return m_fd >= 0; }

private:
#ifdef ORVANE_CFILE_BUFFER_SIZE  // the fuzz build makes it small, so refills happen
    static constexpr uint32_t kBufferSize = ORVANE_CFILE_BUFFER_SIZE;
#else
    static constexpr uint32_t kBufferSize = 256 * 1024;
#endif

    int m_fd = -1;
    std::string m_strPath;
    uint64_t m_nPos = 0;       // logical position
    uint64_t m_nBufStart = 0;  // file offset of m_pBuf[0]
    uint32_t m_nBufLen = 0;    // valid bytes in m_pBuf
    bool m_bEof = false;       // the file ended (or failed) at m_nBufStart + m_nBufLen
    unsigned char* m_pBuf = nullptr;
};
