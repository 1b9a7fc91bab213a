// Recognition of characters written with stroke-order faults, on a fixed-seed set derived from KanjiVG,
// with the models and shape templates of the runtime folder. The thresholds are a margin below the
// measured accuracy; Zinnia alone reaches about 89 / 67 / 13 / 80 per cent
// top-1 on these sets (measured with templates: 99.7 / 98.7 / 96.7 / 97.3, top-10 at least 99.7).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "hostile_ink.h"
#include "samples.h"
#include "sanitized_subset.h"
#include "scribeng/recognizer.h"

namespace {

namespace fs = std::filesystem;
using namespace sw;
using templategen::Fault;

constexpr size_t kClasses = 300;
constexpr uint64_t kSeed = 99;

struct Shared {
    std::vector<modelgen::Glyph> glyphs;
    std::unique_ptr<scribeng::Recognizer> recognizer;
};

const Shared& shared() {
    static const Shared s = [] {
        Shared out;
        std::string error;
        auto glyphs = templategen::readTemplateGlyphs(SCRIBENG_KANJIVG_DIR, SCRIBENG_MODELGEN_TEMPLATES,
                                                      SCRIBENG_MODELGEN_TWINS, &error);
        EXPECT_TRUE(glyphs.has_value()) << error;
        if (glyphs) out.glyphs = std::move(*glyphs);
        const std::vector<fs::path> folders{SCRIBENG_MODEL_DIR};
        out.recognizer = std::make_unique<scribeng::Recognizer>(folders);
        return out;
    }();
    return s;
}

// Each run of `run` strokes (pairs: the first and second, the third and fourth...) written without lifting
// the pen: the pen's straight way from one to the next, a point every unit.
std::vector<scribeng::Stroke> pairsJoined(const std::vector<scribeng::Stroke>& strokes, size_t run = 2) {
    std::vector<scribeng::Stroke> out;
    for (size_t i = 0; i < strokes.size(); ++i) {
        if (i % run == 0 || out.back().empty() || strokes[i].empty()) {
            out.push_back(strokes[i]);
            continue;
        }
        const auto from = out.back().back(), to = strokes[i].front();
        const int steps = static_cast<int>(std::hypot(to.x - from.x, to.y - from.y));
        for (int k = 1; k < steps; ++k) {
            out.back().push_back(
                {from.x + (to.x - from.x) * k / steps, from.y + (to.y - from.y) * k / steps});
        }
        out.back().insert(out.back().end(), strokes[i].begin(), strokes[i].end());
    }
    return out;
}

// The stroke with a point on every pixel of its path between its points, a step at a time.
scribeng::Stroke onEveryPixel(const scribeng::Stroke& stroke) {
    scribeng::Stroke out;
    for (size_t i = 0; i < stroke.size(); ++i) {
        if (i > 0) {
            const auto from = stroke[i - 1], to = stroke[i];
            const int steps = std::abs(to.x - from.x) + std::abs(to.y - from.y);
            for (int k = 1; k < steps; ++k)
                out.push_back({from.x + (to.x - from.x) * k / steps, from.y + (to.y - from.y) * k / steps});
        }
        out.push_back(stroke[i]);
    }
    return out;
}

struct Row {
    Fault fault;
    double top1;   // per cent, at least
    double top10;  // per cent, at least
};

class Robustness : public ::testing::TestWithParam<Row> {};

TEST_P(Robustness, FusedScorerRecognisesFaultyStrokes) {
    const auto& [glyphs, recognizer] = shared();
    ASSERT_TRUE(recognizer->ready());
    ASSERT_TRUE(recognizer->hasTemplates());
    const auto samples = templategen::makeSamples(glyphs, kClasses, kSeed, GetParam().fault);
    ASSERT_EQ(samples.size(), kClasses);
    size_t n = 0, top1 = 0, top10 = 0;
    for (size_t i = 0; i < samples.size(); i += scribeng::testing::kSubsetEvery) {
        const auto& s = samples[i];
        const auto code = scribeng::codeOfLabel(modelgen::toUtf8(s.label));
        ASSERT_TRUE(code.has_value());
        ++n;
        const auto found = recognizer->recognize(s.strokes, scribeng::Box{}, 0x1FF, 10);
        for (size_t i = 0; i < found.size(); ++i) {
            if (found[i].code != *code) continue;
            top1 += i == 0;
            ++top10;
        }
    }
    if (!scribeng::testing::kCheckFloors) return;
    EXPECT_GE(100.0 * static_cast<double>(top1) / static_cast<double>(n), GetParam().top1);
    EXPECT_GE(100.0 * static_cast<double>(top10) / static_cast<double>(n), GetParam().top10);
}

INSTANTIATE_TEST_SUITE_P(Faults, Robustness,
                         ::testing::Values(Row{Fault::None, 97, 99}, Row{Fault::Swapped, 96, 99},
                                           Row{Fault::Joined, 93, 99}, Row{Fault::Reversed, 96, 99}),
                         [](const auto& info) {
                             return std::string(templategen::faultName(info.param.fault));
                         });

// The category mask applies to the shortlist: a kanji written under a hiragana-only mask gives hiragana
// only, and a mask that allows nothing gives nothing.
TEST(Robustness, MaskAppliesToTheShortlist) {
    const auto& [glyphs, recognizer] = shared();
    const auto samples = templategen::makeSamples(glyphs, 20, kSeed, Fault::None);
    for (const auto& s : samples) {
        const auto found = recognizer->recognize(s.strokes, scribeng::Box{}, SCRIBENG_CAT_HIRAGANA, 10);
        EXPECT_EQ(found.size(), 10u);
        for (const auto& c : found) EXPECT_TRUE(scribeng::allowedBy(c.code, SCRIBENG_CAT_HIRAGANA)) << c.code;
        EXPECT_TRUE(recognizer->recognize(s.strokes, scribeng::Box{}, 0, 10).empty());
    }
}

// A tap has no shape to compare: Zinnia ranks every class for it, so it still gets candidates.
TEST(Robustness, InkWithoutExtentStillGetsCandidates) {
    const auto& recognizer = *shared().recognizer;
    const std::vector<scribeng::Stroke> tap = {{{40, 60}}, {{40, 60}, {40, 60}}};
    EXPECT_EQ(recognizer.recognize(tap, scribeng::Box{0, 0, 100, 100}, 0x1FF, 10).size(), 10u);
    EXPECT_TRUE(recognizer.scoreShortlist(tap, scribeng::Box{0, 0, 100, 100}, 0x1FF, 10).empty());
}

// A character written in one stroke is read as a class that can be written so: one stroke once read as a
// kanji of 16. Every kanji of many strokes written without lifting the pen, a cursive e and a stroke
// doubling back over itself come back as a class of at most four strokes (each written stroke joining four).
TEST(Robustness, OneStrokeIsNeverAKanjiOfManyStrokes) {
    const auto& [glyphs, recognizer] = shared();
    ASSERT_TRUE(recognizer->templates().hasWritingFacts());
    std::vector<std::pair<std::string, scribeng::Stroke>> inputs;
    for (const auto& s : templategen::makeSamples(glyphs, 200, kSeed, Fault::None)) {
        if (s.strokes.size() < 12 || inputs.size() == 30) continue;
        scribeng::Stroke joined;
        for (const auto& stroke : s.strokes) joined.insert(joined.end(), stroke.begin(), stroke.end());
        inputs.emplace_back(modelgen::toUtf8(s.label) + " joined", std::move(joined));
    }
    ASSERT_EQ(inputs.size(), 30u);
    scribeng::Stroke e;
    for (int i = 0; i <= 10; ++i) e.push_back({20 + 6 * i, 60});
    for (int i = 0; i < 40; ++i) {
        const double a = 2 * M_PI * 0.85 * i / 40;
        e.push_back({static_cast<int32_t>(std::lround(50 + 30 * std::cos(a))),
                     static_cast<int32_t>(std::lround(60 - 30 * std::sin(a)))});
    }
    inputs.emplace_back("cursive e", e);
    inputs.emplace_back("doubling back", scribeng::hostile::doublingBack(60).front());
    for (const auto& [name, stroke] : inputs) {
        const auto found =
            recognizer->recognize(std::vector<scribeng::Stroke>{stroke}, scribeng::Box{}, 0x1FF, 1);
        ASSERT_EQ(found.size(), 1u) << name;
        const auto* facts = recognizer->templates().factsOf(found.front().code);
        ASSERT_NE(facts, nullptr) << name;
        EXPECT_LE(facts->minStrokes, 4) << name << " read as " << found.front().code;
    }
}

// Strokes written without lifting the pen are also read with the pen's way taken out, which can only raise a
// class's scores, and raises the right class's Zinnia score for two joined characters in three. A single
// stroke is taken apart for kana only: the cursive letters, digits and one-stroke kanji score every other
// class as written.
TEST(Robustness, JoinsAreTakenApartOnlyWhereTheyMayBe) {
    const auto& [glyphs, recognizer] = shared();
    scribeng::RecognizerOptions asWrittenOptions;
    asWrittenOptions.readJoined = false;
    const std::vector<fs::path> folders{SCRIBENG_MODEL_DIR};
    const scribeng::Recognizer asWritten(folders, asWrittenOptions);
    ASSERT_TRUE(asWritten.ready());
    struct Input {
        std::string name;
        std::vector<scribeng::Stroke> strokes;
        scribeng::CharCode code;
    };
    std::vector<Input> joined, single;
    for (const auto& s : templategen::makeSamples(glyphs, 100, kSeed, Fault::Joined)) {
        const auto code = scribeng::codeOfLabel(modelgen::toUtf8(s.label));
        ASSERT_TRUE(code.has_value());
        (s.strokes.size() >= 2 ? joined : single).push_back({modelgen::toUtf8(s.label), s.strokes, *code});
    }
    for (const auto& s : templategen::makeLatinSamples(glyphs, 1, kSeed, Fault::None)) {
        if (s.strokes.size() == 1) single.push_back({modelgen::toUtf8(s.label), s.strokes, 0});
    }
    ASSERT_GE(joined.size(), 60u);
    ASSERT_GE(single.size(), 40u);
    const auto scores = [](const scribeng::Recognizer& r, const Input& in) {
        return r.scoreShortlist(in.strokes, scribeng::Box{}, 0x1FF, 300);
    };
    size_t raised = 0;
    for (const auto& in : joined) {
        const auto with = scores(*recognizer, in), without = scores(asWritten, in);
        ASSERT_EQ(with.size(), without.size()) << in.name;
        for (size_t k = 0; k < with.size(); ++k) {
            ASSERT_EQ(with[k].code, without[k].code) << in.name;
            EXPECT_GE(with[k].zinnia, without[k].zinnia) << in.name << " " << with[k].code;
            EXPECT_GE(with[k].shape, without[k].shape) << in.name << " " << with[k].code;
            raised += with[k].code == in.code && with[k].zinnia > without[k].zinnia;
        }
    }
    EXPECT_GE(raised, joined.size() * 3 / 5);  // 64 of 96
    for (const auto& in : single) {
        const auto with = scores(*recognizer, in), without = scores(asWritten, in);
        ASSERT_EQ(with.size(), without.size()) << in.name;
        for (size_t k = 0; k < with.size(); ++k) {
            if ((scribeng::categoryOf(with[k].code) & (SCRIBENG_CAT_HIRAGANA | SCRIBENG_CAT_KATAKANA)) != 0)
                continue;
            EXPECT_EQ(with[k].zinnia, without[k].zinnia) << in.name << " " << with[k].code;
            EXPECT_EQ(with[k].shape, without[k].shape) << in.name << " " << with[k].code;
        }
    }
}

// Where the ways taken out are long and go where the pen goes between strokes, or the pen turns sharply at
// both ends of each, the version with them taken out costs less: per row, the right class's Zinnia score of
// some joined characters rises, never falls, and ink of one stroke reads as before.
TEST(Robustness, SurelyJoinedStrokesCostLessTakenApart) {
    const auto& glyphs = shared().glyphs;
    scribeng::RecognizerOptions unsharp;  // no way turns that far
    unsharp.sharpWayTurn = unsharp.sharpOneWayTurn = 1000.0F;
    scribeng::RecognizerOptions unlikely = unsharp;
    unlikely.likelyWayCost = unlikely.unjoinedCost;
    unlikely.likelyWayShapeGap = unlikely.unjoinedShapeGap;
    const struct {
        const char* name;
        scribeng::RecognizerOptions with, without;
        size_t leastRaisedOf96;
    } rows[] = {
        {"ways going where the pen goes between strokes", unsharp, unlikely, 48},  // 85 of 96
        {"ways turning sharply at both ends", {}, unsharp, 20},                    // 31 of 96
    };
    const std::vector<fs::path> folders{SCRIBENG_MODEL_DIR};
    const auto samples = templategen::makeSamples(glyphs, 100, kSeed, Fault::Joined);
    for (const auto& row : rows) {
        const scribeng::Recognizer with(folders, row.with), without(folders, row.without);
        ASSERT_TRUE(with.ready() && without.ready());
        size_t raised = 0, joined = 0;
        for (const auto& s : samples) {
            const auto code = scribeng::codeOfLabel(modelgen::toUtf8(s.label));
            ASSERT_TRUE(code.has_value());
            const auto a = with.scoreShortlist(s.strokes, scribeng::Box{}, 0x1FF, 300);
            const auto b = without.scoreShortlist(s.strokes, scribeng::Box{}, 0x1FF, 300);
            ASSERT_EQ(a.size(), b.size()) << row.name << " " << modelgen::toUtf8(s.label);
            for (size_t k = 0; k < a.size(); ++k) {
                ASSERT_EQ(a[k].code, b[k].code);
                if (s.strokes.size() < 2) {
                    EXPECT_EQ(a[k].zinnia, b[k].zinnia) << row.name << " " << modelgen::toUtf8(s.label);
                    EXPECT_EQ(a[k].shape, b[k].shape) << row.name << " " << modelgen::toUtf8(s.label);
                    continue;
                }
                EXPECT_GE(a[k].zinnia, b[k].zinnia) << row.name << " " << modelgen::toUtf8(s.label);
                EXPECT_GE(a[k].shape, b[k].shape) << row.name << " " << modelgen::toUtf8(s.label);
                raised += a[k].code == *code && a[k].zinnia > b[k].zinnia;
            }
            joined += s.strokes.size() >= 2;
        }
        EXPECT_EQ(joined, 96U) << row.name;
        EXPECT_GE(raised, row.leastRaisedOf96) << row.name;
    }
}

// Versions with three ways or more taken out cost less than those with fewer: per shortlisted class, by how
// many strokes it needs beyond the written ones, its scores stay as they were (two or fewer: it is read from
// versions of at most two ways), or never fall and rise for the right class of some joined characters.
TEST(Robustness, ManyJoinsCostLessTakenApart) {
    const auto& [glyphs, recognizer] = shared();
    scribeng::RecognizerOptions evenOptions;
    evenOptions.manyWaysCost = evenOptions.unjoinedCost;
    evenOptions.manyWaysShapeGap = evenOptions.unjoinedShapeGap;
    evenOptions.manyWaysLikelyCost = evenOptions.likelyWayCost;
    evenOptions.manyWaysLikelyShapeGap = evenOptions.likelyWayShapeGap;
    const std::vector<fs::path> folders{SCRIBENG_MODEL_DIR};
    const scribeng::Recognizer even(folders, evenOptions);
    ASSERT_TRUE(even.ready());
    struct Row {
        const char* name;
        size_t missingFrom, missingTo;  // strokes the class needs beyond the written ones
        bool same;                      // scores as before; else never lower, the right class's raised
        size_t leastRaised;
        size_t raised = 0;
    };
    std::vector<Row> rows = {
        {"two strokes missing or fewer", 0, 2, true, 0},
        {"three strokes missing or more", 3, 1000, false, 5},
    };
    for (const auto& s : templategen::makeSamples(glyphs, 100, kSeed, Fault::None)) {
        const auto code = scribeng::codeOfLabel(modelgen::toUtf8(s.label));
        ASSERT_TRUE(code.has_value());
        const auto strokes = pairsJoined(s.strokes);
        const auto with = recognizer->scoreShortlist(strokes, scribeng::Box{}, 0x1FF, 300);
        const auto without = even.scoreShortlist(strokes, scribeng::Box{}, 0x1FF, 300);
        ASSERT_EQ(with.size(), without.size()) << modelgen::toUtf8(s.label);
        for (size_t k = 0; k < with.size(); ++k) {
            ASSERT_EQ(with[k].code, without[k].code);
            const auto* facts = recognizer->templates().factsOf(with[k].code);
            const size_t missing =
                facts && facts->minStrokes > strokes.size() ? facts->minStrokes - strokes.size() : 0;
            for (auto& row : rows) {
                if (missing < row.missingFrom || missing > row.missingTo) continue;
                const std::string at = std::string(row.name) + " " + modelgen::toUtf8(s.label);
                if (row.same) {
                    EXPECT_EQ(with[k].zinnia, without[k].zinnia) << at;
                    EXPECT_EQ(with[k].shape, without[k].shape) << at;
                } else {
                    EXPECT_GE(with[k].zinnia, without[k].zinnia) << at;
                    EXPECT_GE(with[k].shape, without[k].shape) << at;
                }
                row.raised += with[k].code == *code && with[k].zinnia > without[k].zinnia;
            }
        }
    }
    for (const auto& row : rows) EXPECT_GE(row.raised, row.leastRaised) << row.name;
}

// A kanji joined into runs of strokes and taken apart at the pen's ways has the shape of the kanji written
// apart: with no gap on a version's similarity, the right class's shape comes back to within 0.01 of the
// kanji's written apart, for most kanji joined in pairs or threes, and for kanji written small, whose slants
// are staircases of pixels (measured: 52 / 49 / 42 of 56; with the versions' shape read from Zinnia's
// vertices alone 4 / 0 of the first two, from every point with the pixel steps left in 51 / 49 / 35).
TEST(Robustness, JoinedStrokesTakenApartLookAsWrittenApart) {
    const auto& [glyphs, recognizer] = shared();
    scribeng::RecognizerOptions noGap;
    noGap.unjoinedShapeGap = noGap.likelyWayShapeGap = 0;
    noGap.manyWaysShapeGap = noGap.manyWaysLikelyShapeGap = 0;
    const scribeng::Recognizer even(std::vector<fs::path>{SCRIBENG_MODEL_DIR}, noGap);
    ASSERT_TRUE(even.ready());
    struct Case {
        const char* name;
        size_t run;           // strokes joined in runs of this many
        int thirds;           // the size in thirds of the synthesised; smaller: a point on every pixel of
                              // the pen's path (slants are staircases of pixels)
        size_t leastAsApart;  // kanji whose right class's shape comes back, at least
    };
    const Case cases[] = {{"joined in pairs", 2, 3, 45},
                          {"joined in threes", 3, 3, 43},
                          {"two thirds of the size on every pixel, joined in pairs", 2, 2, 39}};
    const auto samples = templategen::makeSamples(glyphs, 100, kSeed, Fault::None);
    const auto shapeOf = [&](std::span<const scribeng::Stroke> strokes, scribeng::CharCode code) {
        const auto list = even.scoreShortlist(strokes, scribeng::Box{}, 0x1FF, 300);
        const auto it = std::ranges::find(list, code, &scribeng::ScoredCandidate::code);
        return it == list.end() ? -1.0F : it->shape;
    };
    for (const auto& c : cases) {
        size_t asApart = 0;
        for (const auto& s : samples) {
            const auto code = scribeng::codeOfLabel(modelgen::toUtf8(s.label));
            ASSERT_TRUE(code.has_value());
            if (s.strokes.size() < 2 || (scribeng::categoryOf(*code) & SCRIBENG_CAT_KANJI1) == 0) continue;
            std::vector<scribeng::Stroke> apart = s.strokes;
            if (c.thirds < 3) {
                for (auto& stroke : apart) {
                    for (auto& p : stroke) p = {p.x * c.thirds / 3, p.y * c.thirds / 3};
                    stroke = onEveryPixel(stroke);
                }
            }
            const float written = shapeOf(apart, *code);
            asApart += written > 0 && shapeOf(pairsJoined(apart, c.run), *code) >= written - 0.01F;
        }
        EXPECT_GE(asApart, c.leastAsApart) << c.name;
    }
}

// A joined character read in a writing box larger than its ink finds its joins as read in its own frame: the
// ways are told by their length in Zinnia's space, where the box shrinks the ink. Per box (its side a
// multiple of the ink's), characters of three strokes or more joined in runs of three read guided right about
// as often as free (91; measured beside the rows, with the ways looked for in the box alone in brackets).
TEST(Robustness, JoinsInAWritingBoxAreFoundAsInTheInksFrame) {
    const auto& [glyphs, recognizer] = shared();
    const struct {
        double side;                    // of the box, times the ink's longer side
        size_t leastOf;                 // guided right at least, in samples
    } rows[] = {{1.5, 88}, {2.5, 88}};  // 90 (86), 90 (78)
    const auto samples = templategen::makeSamples(glyphs, 100, kSeed, Fault::None);
    for (const auto& row : rows) {
        size_t right = 0;
        for (const auto& s : samples) {
            const auto code = scribeng::codeOfLabel(modelgen::toUtf8(s.label));
            ASSERT_TRUE(code.has_value());
            if (s.strokes.size() < 3) continue;
            const auto strokes = pairsJoined(s.strokes, 3);
            const scribeng::Box ink = scribeng::boundsOf(strokes);
            const double cx = (ink.left + ink.right) / 2.0, cy = (ink.top + ink.bottom) / 2.0;
            const double half = row.side * std::max(ink.width(), ink.height()) / 2.0;
            const scribeng::Box box{
                static_cast<int32_t>(std::lround(cx - half)), static_cast<int32_t>(std::lround(cy - half)),
                static_cast<int32_t>(std::lround(cx + half)), static_cast<int32_t>(std::lround(cy + half))};
            const auto guided = recognizer->recognizeInBox(strokes, box, 0x1FF, 1, 300);
            right += !guided.empty() && guided.front().code == *code;
        }
        EXPECT_GE(right, row.leastOf) << row.side;
    }
}

// Fault: a kanji whose strokes were joined by long ways the pen takes between strokes read as a simpler kanji
// with those joins left in. Kanji joined in runs of three or four strokes read right more often than without
// the cost of sure ways left in, at least five more of the two runs together and at least one more of each,
// and no fewer than their floors (150 / 138 against 149 / 130 without the cost, of 157: the models' bounded
// mean mends many of the readings the cost mends, kanjiZinniaOfModels); written apart, every one reads as
// before. (Of the first 56 kanji, 46 / 37 against 44 / 32 while the versions' shape came from Zinnia's
// vertices alone; from every point they read as many right without the cost, 51 / 48, hence the larger set.)
TEST(Robustness, SureJoinsLeftInCost) {
    const auto& [glyphs, recognizer] = shared();
    scribeng::RecognizerOptions freeOptions;
    freeOptions.sureWayLeftCost = 0;
    const std::vector<fs::path> folders{SCRIBENG_MODEL_DIR};
    const scribeng::Recognizer free(folders, freeOptions);
    ASSERT_TRUE(free.ready());
    struct Case {
        const char* name;
        size_t run;          // strokes joined in runs of this many
        size_t leastRight;   // read right with the cost, at least
        size_t leastGained;  // more right than without the cost, at least; 0: every reading the same
    };
    const Case cases[] = {
        {"joined in threes", 3, 148, 1}, {"joined in fours", 4, 136, 1}, {"written apart", 1, 0, 0}};
    long gainedJoined = 0;  // more right than without the cost, of both runs of joined strokes
    const auto samples = templategen::makeSamples(glyphs, 300, kSeed, Fault::None);
    for (const auto& c : cases) {
        size_t right = 0, rightFree = 0;
        for (const auto& s : samples) {
            const auto code = scribeng::codeOfLabel(modelgen::toUtf8(s.label));
            ASSERT_TRUE(code.has_value());
            if (s.strokes.size() < 2 || (scribeng::categoryOf(*code) & SCRIBENG_CAT_KANJI1) == 0) continue;
            const auto strokes = pairsJoined(s.strokes, c.run);
            const auto with = recognizer->recognize(strokes, scribeng::Box{}, 0x1FF, 1);
            const auto without = free.recognize(strokes, scribeng::Box{}, 0x1FF, 1);
            ASSERT_FALSE(with.empty() || without.empty()) << c.name << " " << modelgen::toUtf8(s.label);
            right += with.front().code == *code;
            rightFree += without.front().code == *code;
            if (c.leastGained == 0) {
                EXPECT_EQ(with.front().code, without.front().code)
                    << c.name << " " << modelgen::toUtf8(s.label);
            }
        }
        EXPECT_GE(right, rightFree + c.leastGained) << c.name;
        EXPECT_GE(right, c.leastRight) << c.name;
        if (c.leastGained > 0) gainedJoined += static_cast<long>(right) - static_cast<long>(rightFree);
    }
    EXPECT_GE(gainedJoined, 5);
}

// A version whose ways all turn sharply at both ends costs less where they are long, and for a kanji where
// they are shorter too: in kana a piece of a mark (プ's circle) turns as sharply.
TEST(Robustness, SharpWaysPassForJoinsByLengthAndClass) {
    const scribeng::RecognizerOptions options;
    struct Row {
        const char* name;
        size_t cuts;
        float shortest, leastTurn;
        size_t written;
        bool kanji, sharp;
    };
    const Row rows[] = {
        {"a long way, any class", 1, 100, 120, 3, false, true},
        {"a shorter way, a kanji", 1, 70, 120, 3, true, true},
        {"a shorter way, a kana", 1, 70, 120, 3, false, false},
        {"a short way, a kanji", 1, 50, 120, 3, true, false},
        {"two shorter ways turning by 60 degrees, a kanji", 2, 65, 65, 3, true, true},
        {"one shorter way turning by 60 degrees, a kanji", 1, 65, 65, 3, true, false},
        {"ink of one stroke", 1, 100, 120, 1, true, false},
    };
    for (const auto& row : rows) {
        scribeng::UnjoinedVersion version;
        version.cuts = row.cuts;
        version.shortest = row.shortest;
        version.leastTurn = row.leastTurn;
        EXPECT_EQ(scribeng::sharplyJoined(version, row.written, row.kanji, options), row.sharp) << row.name;
    }
}

// The ways a kanji's reading leaves in the ink count by how surely each is the pen's, and only where the
// ink's ways are sure enough together: a half-sure way weighs half, a piece barely like a way nothing.
TEST(Robustness, WaysLeftCountBySureness) {
    struct Row {
        const char* name;
        std::vector<float> sureAt;  // per number of ways taken out
        size_t missing;
        float left;
    };
    const Row rows[] = {
        {"no ways", {}, 0, 0},
        {"two sure ways, none taken out", {0, 1, 1}, 0, 2},
        {"two sure ways, one taken out", {0, 1, 1}, 1, 1},
        {"two sure ways, both taken out", {0, 1, 1}, 2, 0},
        {"half-sure ways weigh their sureness", {0, 1, 0.6f, 0.3f}, 1, 0.9f},
        {"too few sure ways together", {0, 1, 0.4f}, 0, 0},
        {"a class needing more than the ways found", {0, 1, 1}, 5, 0},
    };
    for (const auto& row : rows) {
        EXPECT_NEAR(scribeng::sureWaysLeft(row.sureAt, row.missing, 1.5f), row.left, 1e-5) << row.name;
    }
}

}  // namespace
