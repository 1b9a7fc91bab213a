/*
 * Turns the written ink and a class's stored facts into prior costs, and into bounds on how far a
 * Zinnia score may count. relativeInk measures the ink the same way the templates measure their
 * forms, so writingCost can compare the two. The Zinnia functions hold a score against the shape
 * similarity, the stroke count, or what rival kana, capitals and models score. Every function is
 * stateless, reading only its arguments and the weights.
 */
#include "scribeng/prior.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "contracts/scribeng.h"

namespace sw::scribeng {

float relativeInk(std::span<const InkStroke> strokes) {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    double length = 0;
    for (const auto& stroke : strokes) {
        for (size_t i = 0; i < stroke.size(); ++i) {
            const InkPoint& p = stroke[i];
            // A single non-finite point makes the whole measure 0, the same result as ink without
            // extent.
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return 0;
            // The box starts at the first point, so the origin never widens it.
            if (!any) {
                left = right = p.x;
                top = bottom = p.y;
                any = true;
            }
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
            // Only steps within a stroke add length; the pen's move between strokes adds none.
            if (i > 0) length += std::hypot(p.x - stroke[i - 1].x, p.y - stroke[i - 1].y);
        }
    }
    const float side = std::max(right - left, bottom - top);
    // A stroke from (0,0) to (10,0) has length 10 and side 10, so its ink is 1; coincident points
    // give side 0 and thus 0.
    return side > 0 ? static_cast<float>(length / side) : 0.0f;
}

uint32_t mostStrokesFor(size_t written) {
    // Clamping before the multiply keeps the product within uint32, e.g. 3 strokes give 12 and 0
    // strokes give 0.
    return static_cast<uint32_t>(
        std::min<size_t>(written, std::numeric_limits<uint32_t>::max() / kJoinedAtMost) * kJoinedAtMost);
}

float freeStrokesUpTo(uint32_t maxStrokes, const PriorWeights& w) {
    const auto most = static_cast<float>(maxStrokes);
    // maxStrokes 8 gives 8 + 2 = 10; maxStrokes 2 gives 2 + max(1, 0.5) = 3.
    return most + std::max(1.0f, w.extraShare * most);
}

namespace {

bool oneStrokeKanji(const WrittenInk& written, const ClassFacts& facts, bool kanji) {
    return kanji && written.strokes == 1 && facts.minStrokes >= 2;
}

}  // namespace

float writingCost(const WrittenInk& written, const ClassFacts& facts, const PriorWeights& w, bool kanji,
                  bool symbol) {
    // A minStrokes of 0 means the facts say nothing of strokes.
    if (facts.minStrokes == 0 || written.strokes <= 0) return 0;
    float cost = oneStrokeKanji(written, facts, kanji) ? w.oneStrokeKanjiCost : 0.0f;
    // minStrokes 6 gives fewest 3, so 2 written strokes cost 0.5 × 1; a symbol's fewest stays 6.
    const float fewest = (symbol ? w.symbolJoinShare : w.joinShare) * static_cast<float>(facts.minStrokes);
    const auto strokes = static_cast<float>(written.strokes);
    if (strokes < fewest) cost += w.fewerStrokeCost * (fewest - strokes);
    const float most = freeStrokesUpTo(facts.maxStrokes, w);
    // maxStrokes 4 gives most 5, so 7 strokes cost 0.5 × 2 = 1.
    if (strokes > most) cost += w.extraStrokeCost * (strokes - most);
    if (facts.ink > 0 && w.inkShare > 0) {
        const float share = written.ink / facts.ink;
        // A share of 0.3 costs 2 × 0.3 / 0.6 = 1; no ink costs the full inkCost.
        if (share < w.inkShare) cost += w.inkCost * (w.inkShare - share) / w.inkShare;
    }
    return cost;
}

float plausibleZinnia(float zinnia, float shape, const WrittenInk& written, const ClassFacts& facts,
                      const PriorWeights& w, bool kanji, float atLeast) {
    // The caps below come after the floor, so they prevail over it.
    zinnia = std::max(zinnia, atLeast);
    if (!kanji) return zinnia;
    if (oneStrokeKanji(written, facts, kanji)) zinnia = std::min(zinnia, w.oneStrokeKanjiZinnia);
    if (shape < w.kanjiShapeBelow) zinnia = std::min(zinnia, w.kanjiZinnia);
    return zinnia;
}

float letterZinniaFloor(float shapeRatio, float clearest, const PriorWeights& w) {
    if (clearest >= w.letterClearZinnia) return std::numeric_limits<float>::lowest();
    return -w.letterShapeShare * shapeRatio;
}

float letterZinnia(float best, float own, float clearest, const PriorWeights& w) {
    if (own == std::numeric_limits<float>::lowest() || clearest < w.letterClearZinnia) return best;
    return std::min(best, own);
}

float kanjiZinniaBeside(float withKana, float withoutKana, float bestKana, const PriorWeights& w) {
    constexpr float kNone = std::numeric_limits<float>::lowest();
    // The negated test also fails when bestKana is the lowest float. Example: withKana -1,
    // withoutKana 2, bestKana 0 give max(-1, min(2, -0.5)) = -0.5.
    if (withKana == kNone || withoutKana == kNone || !(bestKana >= std::max(w.plausibleKanaZinnia, withKana)))
        return std::max(withKana, withoutKana);
    return std::max(withKana, std::min(withoutKana, withKana + w.kanaKanjiLead));
}

float kanjiZinniaOfModels(float withKana, float withoutKana, const PriorWeights& w) {
    constexpr float kNone = std::numeric_limits<float>::lowest();
    if (withKana == kNone || withoutKana == kNone) return std::max(withKana, withoutKana);
    // Scores 0.2 and -2.1 differ by 2.3; half of that is 1.15, capped at 0.75, giving -0.55.
    return std::max(withKana, withoutKana) -
           std::min(w.kanjiModelsMost, w.kanjiModelsShare * std::abs(withKana - withoutKana));
}

float symbolZinniaBeside(float symbol, float bestKana, const PriorWeights& w) {
    if (!(bestKana >= w.plausibleKanaZinnia)) return symbol;
    // A symbol at 2 beside a kana at 0 counts 0.5.
    return std::min(symbol, bestKana + w.kanaSymbolLead);
}

float commonnessCost(CharCode code, const ClassFacts* facts, bool withFrequency, const PriorWeights& w) {
    const int32_t category = categoryOf(code);
    if ((category & SCRIBENG_CAT_OTHER) == SCRIBENG_CAT_OTHER) return w.symbolCost;
    const bool level2 = (category & SCRIBENG_CAT_KANJI2) != 0;
    if ((category & (SCRIBENG_CAT_KANJI1 | SCRIBENG_CAT_KANJI2)) == 0) return 0;
    // Without grades or ranks only the JIS level decides.
    if (!withFrequency || facts == nullptr) return level2 ? w.rareLevel2Cost : 0.0f;
    if (facts->grade >= 1 && facts->grade <= 6) return 0;
    if (facts->grade == 8) return w.otherCommonCost;
    // Grade 0 or 7 counts as frequent only with a rank.
    if (facts->grade >= 9 || facts->frequencyRank != 0) return w.frequentCost;
    return level2 ? w.rareLevel2Cost : w.rareLevel1Cost;
}

}  // namespace sw::scribeng
