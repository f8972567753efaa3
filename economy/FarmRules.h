#pragma once
// The bean farm's arithmetic: how many bean pictures show for the time left,
// how the time left reads, and the size of a harvest. Pure.
#include <string>

namespace mamori {

// 1 above 750 s left, one more per 150 s grown, 6 from 150 s left (or less, negative too).
int MameGraphicCount(int remainingSeconds);

// "MM:SS" of the time left: 15:00 right after planting, 00:01 a second
// before the harvest, 00:00 once the time is over. Whole minutes past the
// hour keep counting (a clock set back an hour reads 75:00), so the label
// never hides hours.
std::string RemainingTimeText(double remainingSeconds);

// A harvest for a draw from 1.2 to 2.2: 500 times it in single precision, truncated: 600 to 1100.
int HarvestAmount(float draw);

}  // namespace mamori
