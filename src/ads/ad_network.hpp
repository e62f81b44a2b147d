/*
 * Defines the values that rotations and banner settings are written in, together with tables that
 * pair each value with its name. nameOf() searches the AdNetwork table for the log, so values and
 * tables have to be changed together.
 */
#pragma once
// The ad sources a rotation names, and the AdMob banner sizes and positions designers pick.
#include <array>
#include <utility>

#include "platform/ads/ad_clients.hpp"
#include "platform/core/field_declarations.hpp"

namespace bayline::ads {

enum class AdNetwork {
    // Being negative, EMPTY cannot serve as an index: it sits in row 0 of the name table, so names
    // are found by comparing values.
    EMPTY = -1,
    ADMOBINTERSTITIAL = 0,
    CHARTBOOST = 1,
    VORNADS = 2,
    VORNADSREWARDEDVIDEO = 3,
    CHARTBOOSTREWARDEDVIDEO = 4,
};

// AdManager::requestBanner() maps each size to AdMob's own; a new one without a case there would
// give no banner.
enum class BannerSize { Banner = 0, MediumRectangle = 1, IABBanner = 2, Leaderboard = 3, SmartBanner = 4 };

[[nodiscard]] const char* nameOf(AdNetwork network);

}  // namespace bayline::ads

namespace bayline {
template <>
struct EnumNames<ads::AdNetwork> {
    // The row count is written by hand. Raising it without adding a row leaves a null name, and a
    // source without a row is logged as "EMPTY".
    static constexpr std::array<std::pair<ads::AdNetwork, const char*>, 6> entries{{
        {ads::AdNetwork::EMPTY, "EMPTY"},
        {ads::AdNetwork::ADMOBINTERSTITIAL, "ADMOBINTERSTITIAL"},
        {ads::AdNetwork::CHARTBOOST, "CHARTBOOST"},
        {ads::AdNetwork::VORNADS, "VORNADS"},
        {ads::AdNetwork::VORNADSREWARDEDVIDEO, "VORNADSREWARDEDVIDEO"},
        {ads::AdNetwork::CHARTBOOSTREWARDEDVIDEO, "CHARTBOOSTREWARDEDVIDEO"},
    }};
};
template <>
struct EnumNames<ads::BannerSize> {
    static constexpr std::array<std::pair<ads::BannerSize, const char*>, 5> entries{{
        {ads::BannerSize::Banner, "Banner"},
        {ads::BannerSize::MediumRectangle, "MediumRectangle"},
        {ads::BannerSize::IABBanner, "IABBanner"},
        {ads::BannerSize::Leaderboard, "Leaderboard"},
        {ads::BannerSize::SmartBanner, "SmartBanner"},
    }};
};
template <>
struct EnumNames<adclients::admob::AdPosition> {
    using P = adclients::admob::AdPosition;
    static constexpr std::array<std::pair<P, const char*>, 7> entries{{
        {P::Top, "Top"}, {P::Bottom, "Bottom"}, {P::TopLeft, "TopLeft"}, {P::TopRight, "TopRight"},
        {P::BottomLeft, "BottomLeft"}, {P::BottomRight, "BottomRight"}, {P::Center, "Center"},
    }};
};
}  // namespace bayline
