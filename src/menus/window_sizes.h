#pragma once

#include <array>

namespace brambling {

// The window sizes offered in the View menu and the settings window, in percent.
inline constexpr std::array<int, 6> windowSizes{50, 60, 70, 80, 90, 100};

}  // namespace brambling
