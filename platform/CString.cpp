// SPDX-License-Identifier: MIT
#include "CString.h"

#include <QString>

#include <cstdarg>
#include <cstdio>

CString CString::FromLatin1(const std::string& bytes) {
    return CString(QString::fromLatin1(bytes.data(), qsizetype(bytes.size())).toStdString());
}

CString CString::FromQString(const QString& str) { return CString(str.toStdString()); }

QString CString::ToQString() const { return QString::fromUtf8(m_str.data(), qsizetype(m_str.size())); }

std::string CString::ToLatin1() const {
    QByteArray bytes = ToQString().toLatin1();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

void CString::Format(LPCTSTR pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, pszFormat, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        m_str.clear();
        return;
    }
    std::string out(size_t(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), pszFormat, again);
    va_end(again);
    out.resize(size_t(n));
    m_str = std::move(out);
}
