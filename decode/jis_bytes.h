#pragma once

// The byte ranges of Shift_JIS and EUC-JP pairs, shared by the readers, the writers and the
// code table's check.

constexpr bool InRange(int b, int first, int last) { return b >= first && b <= last; }

// Shift_JIS: a lead 81-9F or E0-FC, then a trail 40-7E or 80-FC.
constexpr bool IsSjisLead(int b) { return InRange(b, 0x81, 0x9F) || InRange(b, 0xE0, 0xFC); }
constexpr bool IsSjisTrail(int b) { return InRange(b, 0x40, 0x7E) || InRange(b, 0x80, 0xFC); }
constexpr int kLastSjisLeadWithEucForm = 0xEF;  // leads F0-FC are user-defined

// EUC-JP: both bytes of a JIS X 0208 pair in A1-FE, the 7-bit JIS bytes with their top bits
// set; a half-width katakana A1-DF follows the single shift 8E.
constexpr unsigned kEucTopBits = 0x80;
constexpr bool IsEucByte(int b) { return InRange(b, 0xA1, 0xFE); }
constexpr int kEucKanaLead = 0x8E;
// Whether a byte can start an EUC-JP pair: a JIS X 0208 pair's or a half-width katakana's.
constexpr bool StartsEucPair(int b) { return IsEucByte(b) || b == kEucKanaLead; }
constexpr int kFirstKana = 0xA1;
constexpr int kLastKana = 0xDF;

// JIS X 0208 row and cell bytes, 7-bit.
constexpr bool IsJisByte(int b) { return InRange(b, 0x21, 0x7E); }

// The EUC-JP bytes of a Shift_JIS pair of the JIS X 0208 area (lead 81-9F or E0-EF). The EUC-JP
// output writes one for every Shift_JIS pair it reads.
inline void SjisToEuc(unsigned char lead, unsigned char trail, unsigned char* euc) {
    const auto t = static_cast<unsigned char>(lead * 2);
    if (trail < 0x9F) {
        euc[0] = static_cast<unsigned char>(t < 0x3F ? t - 0x61 : t + 0x1F);
        euc[1] = static_cast<unsigned char>(trail <= 0x7E ? trail + 0x61 : trail + 0x60);
    } else {
        euc[0] = static_cast<unsigned char>(t < 0x3F ? t - 0x60 : t + 0x20);
        euc[1] = static_cast<unsigned char>(trail + 2);
    }
}
