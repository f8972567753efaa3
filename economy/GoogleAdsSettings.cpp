/*
 * Packs the build's id macros into one struct; their order must follow its members.
 */
#include "economy/GoogleAdsSettings.h"

namespace mamori {

GoogleAdsIds BuiltGoogleAdsIds() {
  return {MAMORI_ADS_ANDROID_APP_ID,   MAMORI_ADS_IOS_APP_ID,        MAMORI_ADS_ANDROID_UNIT,
          MAMORI_ADS_IOS_UNIT,         MAMORI_ADS_ANDROID_TEST_UNIT, MAMORI_ADS_IOS_TEST_UNIT};
}

}  // namespace mamori
