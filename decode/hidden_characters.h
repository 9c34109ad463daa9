#pragma once

namespace hidden_detail {

struct CodePointRange {
    unsigned first;
    unsigned last;
};

// The characters of the first plane that ChangesHowTextIsShown names, range by range.
constexpr CodePointRange kFirstPlaneRanges[] = {
    {0x0080, 0x009F},  // C1 controls
    {0x00AD, 0x00AD},  // soft hyphen
    {0x061C, 0x061C},  // Arabic letter mark
    {0x115F, 0x1160},  // Hangul fillers
    {0x200B, 0x200B},  // zero width space
    {0x200E, 0x200F},  // left-to-right and right-to-left marks
    {0x2028, 0x202E},  // line and paragraph separators; embeddings and overrides
    {0x2060, 0x2064},  // word joiner to invisible plus
    {0x2066, 0x206F},  // isolates; deprecated format characters
    {0x3164, 0x3164},  // Hangul filler
    {0xFDD0, 0xFDEF},  // noncharacters
    {0xFEFF, 0xFEFF},  // byte order mark, zero width no-break space
    {0xFFF9, 0xFFFB},  // interlinear annotation
    {0xFFFE, 0xFFFF},  // noncharacters
};

constexpr unsigned kPlaneSize = 0x10000;
constexpr unsigned kNoncharacterMask = 0xFFFE;  // U+xFFFE and U+xFFFF in every plane

// Whether a group of 16 code points of the first plane holds any of them: most text (kana,
// kanji, full-width forms) is answered by one load.
constexpr unsigned kGroupShift = 4;
struct GroupMap {
    bool holds[kPlaneSize >> kGroupShift];
};
constexpr GroupMap BuildGroupMap() {
    GroupMap map{};
    for (const CodePointRange& range : kFirstPlaneRanges)
        for (unsigned g = range.first >> kGroupShift; g <= range.last >> kGroupShift; ++g)
            map.holds[g] = true;
    return map;
}
inline constexpr GroupMap kGroups = BuildGroupMap();

constexpr bool InFirstPlaneRanges(unsigned codePoint) {
    for (const CodePointRange& range : kFirstPlaneRanges)
        if (codePoint >= range.first && codePoint <= range.last) return true;
    return false;
}

}  // namespace hidden_detail

// Characters that change how a line is shown rather than what it says: a decoded one could
// reverse the rest of a line on a terminal, break it in an editor or hide text, so that a
// request passes for another. Their escapes stay as written. The joiners U+200C and U+200D and
// the variation selectors, which scripts and emoji need, are ordinary characters.
//
// True for the C1 controls (U+0080-U+009F, which some terminals obey), the bidirectional
// controls, the invisible characters, U+2028, U+2029, U+FEFF and the noncharacters.
constexpr bool ChangesHowTextIsShown(unsigned codePoint) {
    using namespace hidden_detail;
    if (codePoint >= kPlaneSize) return (codePoint & kNoncharacterMask) == kNoncharacterMask;
    return kGroups.holds[codePoint >> kGroupShift] && InFirstPlaneRanges(codePoint);
}
