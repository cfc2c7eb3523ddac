#pragma once
// The chart of a run: balance against minutes of play, the cash balance above and the gift-card
// balance below; in each the median as a thick line, the 10th and 90th percentiles as thin lines
// with the band between them shaded. Drawn with the procedural-art canvas, written as PNG.
#include <string>
#include <vector>

#include "figures.h"

namespace economysim {

// False (logged) when the file cannot be written.
bool WriteBalanceChart(const std::vector<MinuteStats>& minutes, const std::string& path);

}  // namespace economysim
