// SPDX-License-Identifier: MIT
// The continuity of one PID's packets and the sections of its tables put
// together from them, for the transport stream's reports and its stream list.
#pragma once

#include "TransportPacket.h"

#include <cstddef>
#include <vector>

// Follows the continuity counter of one PID. Result of a packet with payload:
// in order, a duplicate to drop, or a gap (packets were lost).
enum class Continuity { InOrder, Duplicate, Gap };

class ContinuityCheck {
public:
    Continuity Next(const TransportPacket& packet) {
        Continuity c = Continuity::InOrder;
        if (m_nLast >= 0 && !packet.bDiscontinuity) {
            if (packet.nContinuity == m_nLast) return Continuity::Duplicate;
            if (packet.nContinuity != ((m_nLast + 1) & 0x0F)) c = Continuity::Gap;
        }
        m_nLast = packet.nContinuity;
        return c;
    }

private:
    int m_nLast = -1;
};

// Puts together the sections of one PID: a section may begin anywhere
// (pointer_field), span packets, and be followed by another in the same one.
// Sections whose CRC does not match are dropped.
class SectionAssembler {
public:
    template <typename OnSection>
    void Feed(const TransportPacket& packet, OnSection onSection) {
        if (packet.nPayload == 0) return;
        switch (m_continuity.Next(packet)) {
        case Continuity::Duplicate: return;
        case Continuity::Gap: Reset(); break;
        case Continuity::InOrder: break;
        }
        const unsigned char* p = packet.pPayload;
        size_t n = packet.nPayload;
        if (packet.bPayloadStart) {
            const size_t nPointer = p[0];
            ++p, --n;
            if (nPointer > n) {
                Reset();
                return;
            }
            if (m_bCollecting) {  // the end of the section before
                Append(p, nPointer, onSection);
            }
            Reset();
            m_bCollecting = true;
            Append(p + nPointer, n - nPointer, onSection);
        } else if (m_bCollecting) {
            Append(p, n, onSection);
        }
    }

private:
    void Reset() {
        m_ab.clear();
        m_bCollecting = false;
    }

    template <typename OnSection>
    void Append(const unsigned char* p, size_t n, OnSection& onSection) {
        m_ab.insert(m_ab.end(), p, p + n);
        while (m_bCollecting && m_ab.size() >= 3) {
            if (m_ab[0] == 0xFF) {  // stuffing fills the rest of the packet
                Reset();
                return;
            }
            const size_t nTotal = 3 + (((m_ab[1] & 0x0F) << 8) | m_ab[2]);
            if (m_ab.size() < nTotal) return;
            if ((m_ab[1] & 0x80) && nTotal >= 12 && SectionCrc32(m_ab.data(), nTotal) == 0)
                onSection(m_ab.data(), nTotal);
            m_ab.erase(m_ab.begin(), m_ab.begin() + static_cast<std::ptrdiff_t>(nTotal));
        }
    }

    std::vector<unsigned char> m_ab;
    bool m_bCollecting = false;
    ContinuityCheck m_continuity;
};
