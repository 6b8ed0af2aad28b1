/*
 * Holds fixed strings and one number, without state or behaviour, so that code sharing a key
 * spells it the same way. Changing a value changes the key itself, and whatever was stored or set
 * up under the old spelling is no longer found.
 */
#pragma once

namespace sdk {

// Constants of the SDK layer: its version and the keys it shares with the outside services.
struct TL_Config {
    static constexpr const char* VERSION_NAME = "1.1.10";
    static constexpr int VERSION_CODE = 10;
    static constexpr const char* EXTERNAL_DEPENDENCY_VERSION = "1.2.175";
    static constexpr const char* RELEASE_DATE = "17:00 09/08/2024 GMT+7";
    static constexpr const char* FIREBASE_ADS_INTER_TIME = "ads_interval";
    static constexpr const char* FIREBASE_RESUME_ADS = "resume_ads";
    static constexpr const char* FIREBASE_RATING_POPUP = "rating_popup";
    static constexpr const char* FIREBASE_RATING_LOCATION = "rating_location";
    static constexpr const char* AF_INTER_ELIGIBLE = "af_inters_ad_eligible";
    static constexpr const char* AF_INTER_API_CALLED = "af_inters_api_called";
    static constexpr const char* AF_INTER_DISPLAYED = "af_inters_displayed";
    static constexpr const char* AF_REWARD_ELIGIBLE = "af_rewarded_ad_eligible";
    static constexpr const char* AF_REWARD_API_CALLED = "af_rewarded_api_called";
    static constexpr const char* AF_REWARD_DISPLAYED = "af_rewarded_ad_displayed";
    // TL_Data keeps its count in the preference store under this key; with another spelling the
    // count would start again from 0.
    static constexpr const char* AF_INTER_DISPLAYED_TIMES = "af_inters_displayed_times";
    static constexpr const char* TL_MEDIATION_INTERGRATED = "TL_MEDIATION_INTERGRATED";
    static constexpr const char* TL_MEDIATION_APS_INTERGRATED = "TL_MEDIATION_APS_INTERGRATED";
    // Also a preference key of TL_Data. Its default is on, so renaming it would undo a stored
    // "off".
    static constexpr const char* MEDIATION_ENABLE_AD = "mediation_enable_ad";
};

} // namespace sdk
