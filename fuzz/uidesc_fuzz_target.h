// UIDescriptionFuzzTarget: any bytes read as a user-interface description, as
// the editor reads one: parsed, every template it names built for a controller
// that also answers custom views and sub-controllers, each result put in a frame
// and drawn into a small image at one and two device pixels per pixel. Shared by
// the fixed-seed test (tests/fuzz) and the libFuzzer executable (scripts/fuzz.sh).
// The bitmaps a description names are found among the binary's embedded resources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace corvale::fuzz {

class UIDescriptionFuzzTarget
{
public:
    /// What the inputs so far reached, so that a fixed-seed run can show it went
    /// past the parser.
    struct Reach
    {
        long parsed = 0;         ///< inputs read as a description
        long views = 0;          ///< templates that gave a view
        long customViews = 0;    ///< views the controller made for entries
        long subControllers = 0; ///< sub-controllers it made
    };

    /// Reads `data` as a description and builds and draws every template it names.
    /// Checks that a refused description says why and builds nothing, that every
    /// template named can be asked for, and that every view and sub-controller the
    /// controller handed out is gone once the frames are. Answers an empty text when
    /// all of that holds, else what broke. A crash or a sanitizer report is a finding
    /// too. [UI thread]
    std::string run(const uint8_t* data, size_t size);

    const Reach& reach() const { return reach_; }

private:
    Reach reach_;
};

} // namespace corvale::fuzz
