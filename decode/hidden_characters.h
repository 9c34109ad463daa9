#pragma once

namespace hidden_detail {

// The characters below, range by range.
constexpr bool ChangesHowTextIsShownAt(unsigned codePoint) {
    constexpr unsigned kFirstC1 = 0x80;
    constexpr unsigned kLastC1 = 0x9F;
    constexpr unsigned kSoftHyphen = 0xAD;
    constexpr unsigned kArabicLetterMark = 0x61C;
    constexpr unsigned kHangulFillers[] = {0x115F, 0x1160, 0x3164};
    constexpr unsigned kFirstGeneralPunctuation = 0x2000;
    constexpr unsigned kLastGeneralPunctuation = 0x206F;
    constexpr unsigned kFirstArabicNoncharacter = 0xFDD0;
    constexpr unsigned kLastArabicNoncharacter = 0xFDEF;
    constexpr unsigned kByteOrderMark = 0xFEFF;
    const auto in = [codePoint](unsigned first, unsigned last) {
        return codePoint >= first && codePoint <= last;
    };
    if (codePoint < kFirstC1) return false;
    if (codePoint < kFirstGeneralPunctuation)
        return codePoint <= kLastC1 || codePoint == kSoftHyphen || codePoint == kArabicLetterMark ||
               codePoint == kHangulFillers[0] || codePoint == kHangulFillers[1];
    if (codePoint <= kLastGeneralPunctuation)
        // Zero width space; LRM, RLM; line and paragraph separators, LRE to RLO; word joiner
        // to invisible plus; LRI to PDI and the deprecated format characters.
        return codePoint == 0x200B || in(0x200E, 0x200F) || in(0x2028, 0x202E) ||
               in(0x2060, 0x2064) || in(0x2066, 0x206F);
    if (codePoint < kFirstArabicNoncharacter) return codePoint == kHangulFillers[2];
    // The interlinear annotation characters, and U+xFFFE and U+xFFFF in every plane.
    return in(kFirstArabicNoncharacter, kLastArabicNoncharacter) || codePoint == kByteOrderMark ||
           in(0xFFF9, 0xFFFB) || (codePoint & 0xFFFE) == 0xFFFE;
}

// Whether a block of 256 code points of the first plane holds any such character: most text
// (kana, kanji, full-width forms but their block's last) is answered by one load.
constexpr unsigned kBlockShift = 8;
constexpr unsigned kFirstPlaneBlocks = 0x100;
struct BlockMap {
    bool holds[kFirstPlaneBlocks];
};
constexpr BlockMap BuildBlockMap() {
    BlockMap map{};
    for (unsigned c = 0; c < kFirstPlaneBlocks << kBlockShift; ++c)
        if (ChangesHowTextIsShownAt(c)) map.holds[c >> kBlockShift] = true;
    return map;
}
inline constexpr BlockMap kBlocks = BuildBlockMap();

}  // namespace hidden_detail

// Characters that change how a line is shown rather than what it says: a decoded one could
// reverse the rest of a line on a terminal, break it in an editor or hide text, so that a
// request passes for another. Their escapes stay as written. The joiners U+200C and U+200D and
// the variation selectors, which scripts and emoji need, are ordinary characters.
//
// True for the C1 controls (U+0080-U+009F, which some terminals obey), the bidirectional
// controls, the invisible characters, U+2028, U+2029, U+FEFF and the noncharacters.
constexpr bool ChangesHowTextIsShown(unsigned codePoint) {
    if ((codePoint >> hidden_detail::kBlockShift) < hidden_detail::kFirstPlaneBlocks &&
        !hidden_detail::kBlocks.holds[codePoint >> hidden_detail::kBlockShift])
        return false;
    return hidden_detail::ChangesHowTextIsShownAt(codePoint);
}
