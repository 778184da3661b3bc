// Golden response guard: the module's magnitude response, measured through its
// VST 3 exports as a host loads it, must stay within 0.05 dB of the table in
// golden_response_table.txt at every point of a fixed grid (60 frequencies a sixth
// of an octave apart from 20 Hz), for a fresh instance (all bands flat) and three
// factory programs, at 44.1 and 48 kHz, in both output channels: the channels share
// their gains, so the table's one response per setting is each channel's. The table
// must hold exactly one row per setting and grid frequency, so that a row lost or
// left over in an edit shows. An optimisation that changes the sound fails here.
//
// How the table was produced: make_golden_response (built beside this test from
// the same golden_response.cpp) measured the Release module as it was before the
// tree was reorganised into its present layers and wrote the table to a file;
// the reorganised module measures byte for byte the same table. Nothing in it was
// copied from a test's output by hand. When a change of the sound is intended,
// regenerate it from the build directory:
//
//   tests/vst3/golden/make_golden_response > ../tests/vst3/golden/golden_response_table.txt
//
// and say in the commit why the sound changed.
#include "golden_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace golden {

void PrintTo(const Setting& setting, std::ostream* out)
{
    *out << setting.sampleRate << " Hz, program " << setting.program;
}

} // namespace golden

namespace {

constexpr double kToleranceDb = 0.05;

using Key = std::tuple<int, int, int>; // rate, program, grid position

std::string describe(const Key& key)
{
    const auto [rate, program, position] = key;
    return std::to_string(rate) + " Hz, program " + std::to_string(program) + ", "
           + std::to_string(golden::frequencyGrid()[static_cast<size_t>(position)]) + " Hz";
}

/// The table's rows by setting and grid position, and what is wrong with its lines.
struct GoldenTable
{
    std::map<Key, double> rows;
    std::vector<std::string> faults;
};

GoldenTable readTable()
{
    GoldenTable table;
    std::ifstream file(GOLDEN_RESPONSE_TABLE);
    std::stringstream text;
    text << file.rdbuf();
    std::vector<golden::Point> points;
    if (!file)
        table.faults.push_back(std::string("cannot read ") + GOLDEN_RESPONSE_TABLE);
    else if (!golden::parse(text.str(), points))
        table.faults.push_back(std::string("malformed line in ") + GOLDEN_RESPONSE_TABLE);

    const std::vector<double> grid = golden::frequencyGrid();
    for (const golden::Point& p : points)
    {
        int position = -1;
        for (size_t i = 0; i < grid.size(); ++i)
            if (std::fabs(grid[i] - p.freqHz) < 1e-3)
                position = static_cast<int>(i);
        if (position < 0)
        {
            table.faults.push_back(std::to_string(p.freqHz) + " Hz is not on the grid");
            continue;
        }
        const Key key(static_cast<int>(p.sampleRate), p.program, position);
        if (!table.rows.emplace(key, p.magnitudeDb).second)
            table.faults.push_back("a second row for " + describe(key));
    }
    return table;
}

const GoldenTable& goldenTable()
{
    static const GoldenTable table = readTable();
    return table;
}

TEST(GoldenResponseTable, HoldsOneRowPerSettingAndGridFrequency)
{
    const GoldenTable& table = goldenTable();
    for (const std::string& fault : table.faults)
        ADD_FAILURE() << fault;

    std::set<Key> expected;
    for (const golden::Setting& s : golden::settings())
        for (size_t i = 0; i < golden::frequencyGrid().size(); ++i)
            expected.insert(Key(static_cast<int>(s.sampleRate), s.program, static_cast<int>(i)));
    for (const Key& key : expected)
        EXPECT_EQ(table.rows.count(key), 1u) << "no row for " << describe(key);
    for (const auto& row : table.rows)
        EXPECT_EQ(expected.count(row.first), 1u)
            << "a row for no measured setting: " << describe(row.first);
}

class GoldenResponse : public ::testing::TestWithParam<golden::Setting>
{};

TEST_P(GoldenResponse, BothChannelsStayWithinTheTable)
{
    const std::map<Key, double>& table = goldenTable().rows;
    const golden::Setting setting = GetParam();
    golden::ChannelPoints channels;
    std::string error;
    ASSERT_TRUE(golden::measure(CORVALE_BUNDLE_PATH, setting, channels, error)) << error;
    for (size_t c = 0; c < channels.size(); ++c)
    {
        const char* channel = c == 0 ? "left" : "right";
        const std::vector<golden::Point>& measured = channels[c];
        ASSERT_EQ(measured.size(), golden::frequencyGrid().size()) << channel;
        for (size_t i = 0; i < measured.size(); ++i)
        {
            const golden::Point& p = measured[i];
            const auto row = table.find(
                Key(static_cast<int>(setting.sampleRate), setting.program, static_cast<int>(i)));
            ASSERT_NE(row, table.end()) << "the table has no point for " << p.freqHz << " Hz";
            EXPECT_NEAR(p.magnitudeDb, row->second, kToleranceDb)
                << channel << ", " << p.freqHz << " Hz";
        }
    }
}

std::string name(const ::testing::TestParamInfo<golden::Setting>& info)
{
    const std::string rate = std::to_string(static_cast<int>(info.param.sampleRate));
    return "rate" + rate
           + (info.param.program < 0 ? "_flat" : "_program" + std::to_string(info.param.program));
}

INSTANTIATE_TEST_SUITE_P(Settings, GoldenResponse, ::testing::ValuesIn(golden::settings()), name);

} // namespace
