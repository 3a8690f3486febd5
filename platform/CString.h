// SPDX-License-Identifier: MIT
// A text string. It holds bytes: the program's own texts and file names as
// the file system gives them (UTF-8 on our desktops). Bytes read from a file
// are Latin-1 characters and come in through FromLatin1.
#pragma once

#include "PlatformTypes.h"

#include <string>

class QString;

class CString {
public:
    CString() = default;
    CString(LPCTSTR psz) : m_str(psz ? psz : "") {}
    CString(const std::string& str) : m_str(str) {}

    static CString FromLatin1(const std::string& bytes);
    static CString FromQString(const QString& str);
    QString ToQString() const;
    // Back to Latin-1 bytes; characters outside it become '?'.
    std::string ToLatin1() const;

    // printf formatting.
    void Format(LPCTSTR pszFormat, ...) __attribute__((format(printf, 2, 3)));

    CString& operator=(LPCTSTR psz) {
        m_str = psz ? psz : "";
        return *this;
    }
    CString& operator+=(LPCTSTR psz) {
        if (psz) m_str += psz;
        return *this;
    }
    CString& operator+=(const CString& s) {
        m_str += s.m_str;
        return *this;
    }
    CString& operator+=(char ch) {
        m_str += ch;
        return *this;
    }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
    friend CString operator+(const CString& a, LPCTSTR b) { return CString(a.m_str + (b ? b : "")); }
    bool operator==(const CString& o) const { return m_str == o.m_str; }
    bool operator==(LPCTSTR psz) const { return m_str == (psz ? psz : ""); }

    int GetLength() const { return int(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    LPCTSTR GetString() const { return m_str.c_str(); }
    operator LPCTSTR() const { return m_str.c_str(); }
    const std::string& str() const { return m_str; }

private:
    std::string m_str;
};
