// The bundle a module benchmark measures: the one this build made, or any other
// built bundle named by the environment variable CORVALE_BUNDLE (to measure an
// older or differently built module with the same benchmark).
#pragma once

#include <cstdlib>
#include <string>

inline std::string benchBundlePath()
{
    const char* chosen = std::getenv("CORVALE_BUNDLE");
    return chosen && *chosen ? chosen : CORVALE_BUNDLE_PATH;
}
