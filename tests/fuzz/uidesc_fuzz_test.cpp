// The UI description loader over inputs drawn with a fixed seed from the
// product's description and the tests' own: each as it is, then damaged the way
// a hand edit, a broken file or a hostile one damages it (bytes changed, cut or
// repeated; attribute values that are strange numbers, sizes, names of other
// things or nothing; entries that ask the controller for custom views and
// sub-controllers, name other templates or other classes; views repeated). The
// target's checks must hold for every one (fuzz/uidesc_fuzz_target.h).
#include "uidesc_fuzz_target.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// The product's description as the build generates it, then the tests' own.
const char* const kSeeds[] = {
    CORVALE_RESOURCE_DIR "/tarn.uidesc",
    CORVALE_SOURCE_DIR "/tests/gui/test.uidesc",
    CORVALE_SOURCE_DIR "/tests/gui/plugin/vst3_editor_test.uidesc",
    CORVALE_SOURCE_DIR "/tests/editor/framework_layout.uidesc",
};

std::string readSeed(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <class T, size_t N>
const T& pick(std::mt19937& random, const T (&items)[N])
{
    return items[random() % N];
}

const char* const kStrangeValues[] = {
    "",           "-1",         "0",           "1e308",         "-1e308",       "nan",
    "inf",        "4294967296", "0, 0",        "-5, -5",        "100000, 3",    "1, 2, 3, 4, 5",
    "#zzzzzz",    "#12345",     "~ NoSuchColor", "Editor",      "Main",         "vsbackground",
    "chickenhead2", "strip",    "frame",       "CViewContainer", "CSlider",     "CAnimKnob",
    "CTextEdit",  "CKickButton", "CVuMeter",   "CXYPad",        "CKnob",        "true",
    "false",      "left-to-right", "'abcd'",   "Level + 1",     "1000",         "25",
};

const char* const kEntryAttributes[] = {
    "custom-view-name=\"Custom%\"", "sub-controller=\"Sub%\"", "template=\"Editor\"",
    "template=\"Main\"",             "class=\"CAnimKnob\"",      "class=\"CViewContainer\"",
    "bitmap=\"chickenhead2\"",       "control-tag=\"Level\"",    "size=\"3000, 2\"",
};

/// Where each piece of `text` lies that starts with `open` and ends at the first `close`
/// after it: (first character after `open`, length up to `close`), or, with `whole`, the
/// piece from `open` through `close`.
std::vector<std::pair<size_t, size_t>> pieces(const std::string& text, const std::string& open,
                                              const std::string& close, bool whole = false)
{
    std::vector<std::pair<size_t, size_t>> found;
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1))
    {
        const size_t end = text.find(close, at + open.size());
        if (end == std::string::npos)
            break;
        if (whole)
            found.emplace_back(at, end + close.size() - at);
        else
            found.emplace_back(at + open.size(), end - at - open.size());
    }
    return found;
}

std::string damaged(const std::string& seed, std::mt19937& random)
{
    std::string text = seed;
    for (int edits = 1 + static_cast<int>(random() % 6); edits > 0 && !text.empty(); --edits)
    {
        const size_t at = random() % text.size();
        switch (random() % 16)
        {
        case 0: // bytes changed
            text[at] = "<>/=\"' ,.-#0123456789abcdefxyz\n"[random() % 31];
            break;
        case 1: // bytes cut out
            text.erase(at, 1 + random() % 40);
            break;
        case 2: // a piece repeated elsewhere
            text.insert(at, text.substr(random() % text.size(), 1 + random() % 80));
            break;
        case 3: // cut short
            text.resize(at);
            break;
        case 4:
        case 5:
        case 6:
        case 7:
        case 8: // an attribute value replaced
        {
            const auto values = pieces(text, "=\"", "\"");
            if (!values.empty())
            {
                const auto [where, length] = values[random() % values.size()];
                std::string value = random() % 8 == 0 ? std::string(400, 'a') : pick(random, kStrangeValues);
                text.replace(where, length, value);
            }
            break;
        }
        case 9:
        case 10:
        case 11:
        case 12: // an entry asking for something more
        {
            const auto entries = pieces(text, "<view ", ">");
            if (!entries.empty())
            {
                std::string attribute = pick(random, kEntryAttributes);
                const size_t mark = attribute.find('%');
                if (mark != std::string::npos)
                    attribute.replace(mark, 1, std::to_string(random() % 16));
                text.insert(entries[random() % entries.size()].first, attribute + " ");
            }
            break;
        }
        default: // an entry repeated
        {
            auto entries = pieces(text, "<view ", ">", true);
            entries.erase(std::remove_if(entries.begin(), entries.end(),
                                         [&](const auto& e) { return text[e.first + e.second - 2] != '/'; }),
                          entries.end());
            if (!entries.empty())
            {
                const auto [where, length] = entries[random() % entries.size()];
                const std::string entry = text.substr(where, length);
                for (int copies = 1 + static_cast<int>(random() % 3); copies > 0; --copies)
                    text.insert(where, entry);
            }
            break;
        }
        }
    }
    return text;
}

std::string run(corvale::fuzz::UIDescriptionFuzzTarget& target, const std::string& text)
{
    return target.run(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

} // namespace

TEST(UIDescriptionFuzz, TheSeedsThemselvesLoadAndDraw)
{
    corvale::fuzz::UIDescriptionFuzzTarget target;
    for (const char* seed : kSeeds)
    {
        const std::string text = readSeed(seed);
        ASSERT_FALSE(text.empty()) << seed;
        const long built = target.reach().views;
        EXPECT_EQ(run(target, text), "") << seed;
        EXPECT_GT(target.reach().views, built) << seed << " builds a view";
    }
}

TEST(UIDescriptionFuzz, DamagedDescriptionsAreRefusedOrBuildCleanly)
{
    corvale::fuzz::UIDescriptionFuzzTarget target;
    std::mt19937 random(20261212u);
    constexpr int kPerSeed = 300;
    for (const char* seed : kSeeds)
    {
        const std::string text = readSeed(seed);
        ASSERT_FALSE(text.empty()) << seed;
        for (int i = 0; i < kPerSeed; ++i)
        {
            const std::string input = damaged(text, random);
            ASSERT_EQ(run(target, input), "") << "input " << i << " from " << seed;
        }
    }
    // The inputs reach past the parser into the builder, the controller and the drawing.
    const auto& reach = target.reach();
    const long inputs = kPerSeed * static_cast<long>(std::size(kSeeds));
    EXPECT_GT(reach.parsed, inputs / 4);
    EXPECT_LT(reach.parsed, inputs);
    EXPECT_GT(reach.views, inputs / 5);
    EXPECT_GT(reach.customViews, 20);
    EXPECT_GT(reach.subControllers, 20);
}
