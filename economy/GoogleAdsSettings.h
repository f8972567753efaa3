#pragma once
// The game's ids at the ad network, set by the build (CMake cache variables
// MAMORI_ADS_*); only GoogleAdsSettings.cpp sees them. Read by GoogleAds.
#include <string>

namespace mamori {

struct GoogleAdsIds {
  std::string androidAppID, iosAppID;
  std::string androidAdUnitID, iosAdUnitID;
  std::string androidAdUnitIDTest, iosAdUnitIDTest;  // the network's published sample units
};

GoogleAdsIds BuiltGoogleAdsIds();

}  // namespace mamori
