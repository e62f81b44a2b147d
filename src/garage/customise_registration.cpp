// The customisation types of the garage as scene-file types: the parts shop and its part
// holders, paint, neon and number plates.
#include "garage/customise_registration.hpp"

#include "garage/paint.hpp"
#include "garage/part_holders.hpp"
#include "garage/part_selection.hpp"
#include "garage/plates.hpp"
#include "garage/t_money.hpp"
#include "garage/t_shop.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/registry.hpp"
#include "platform/render/material.hpp"
#include "platform/ui/graphic.hpp"

namespace bayline::garage {

namespace {

// Binds the two members that the rings, roof and spoiler holders have in common. The casts give
// each member pointer the type of Holder itself; for a member inherited from a base,
// &Holder::carID alone would have the base's type. Builder&& accepts a named builder as well as
// the direct result of registry.add.
template <typename Holder, typename Builder>
void holderFields(Builder&& builder) {
    builder.field("carID", static_cast<int Holder::*>(&Holder::carID))
        .field("stockItem", static_cast<int Holder::*>(&Holder::stockItem));
}

// The part shared by the three selection panels; each panel adds its own holder reference and its
// Select operation afterwards. The cast on UpdateLocks also fixes its signature, so a change to
// its parameters stops the build here.
template <typename Panel, typename Builder>
void panelFields(Builder&& builder) {
    builder.state("tShop", static_cast<Ref<T_Shop> Panel::*>(&Panel::tShop))
        .field("fittedMarks", static_cast<std::vector<Ref<GameObject>> Panel::*>(&Panel::fittedMarks))
        .op("UpdateLocks", static_cast<void (Panel::*)()>(&Panel::UpdateLocks));
}

// Completes the registration of a paint or neon loader, limits included, so callers add nothing
// more. The limits lambda takes the concrete Loader, whose checkLimits must be callable on a const
// object.
template <typename Loader, typename Builder>
void loaderFields(Builder&& builder) {
    builder.field("Colors", static_cast<std::vector<Color> Loader::*>(&Loader::Colors))
        .field("mat", static_cast<std::shared_ptr<render::Material> Loader::*>(&Loader::mat))
        .field("CarID", static_cast<std::string Loader::*>(&Loader::CarID))
        .limits([](const Loader& c) { return c.checkLimits(); });
}

// SetColor is bound as an operation with one int, which fits what a button binding can pass.
template <typename Picker, typename Builder>
void pickerFields(Builder&& builder) {
    builder.field("Colors", static_cast<std::vector<Color> Picker::*>(&Picker::Colors))
        .op("SetColor", static_cast<void (Picker::*)(int)>(&Picker::SetColor));
}

}  // namespace

// The quoted names are what scene files use, so they must stay the same even when a member is
// renamed.
void registerCustomiseComponents(Registry& registry) {
    registry.add<T_Shop>("T_Shop")
        .field("shopWindow", &T_Shop::shopWindow)
        .state("carID", &T_Shop::carID)
        .state("itemID", &T_Shop::itemID)
        .state("itemType", &T_Shop::itemType)
        .field("boxSound", &T_Shop::boxSound)
        .field("ringPrice", &T_Shop::ringPrice)
        .field("ringLocks", &T_Shop::ringLocks)
        .field("ringPriceTexts", &T_Shop::ringPriceTexts)
        .field("roofPrice", &T_Shop::roofPrice)
        .field("roofLocks", &T_Shop::roofLocks)
        .field("roofPriceTexts", &T_Shop::roofPriceTexts)
        .field("spoilerPrice", &T_Shop::spoilerPrice)
        .field("spoilerLocks", &T_Shop::spoilerLocks)
        .field("spoilerPriceTexts", &T_Shop::spoilerPriceTexts)
        .state("tMoney", &T_Shop::tMoney)
        .field("offerPriceText", &T_Shop::offerPriceText)
        .op("ShowWindow", &T_Shop::ShowWindow)
        .op("BuyItem", &T_Shop::BuyItem)
        .limits([](const T_Shop& c) { return c.checkLimits(); });

    // The builder is kept in a variable because holderFields returns nothing, so the type's own
    // fields cannot be chained onto that call. The type is named explicitly since Holder cannot be
    // deduced from the builder argument.
    auto rings = registry.add<T_Rings>("T_Rings");
    holderFields<T_Rings>(rings);
    // Rings are eleven separate members, Ring_0 to Ring_10, where roofs and spoilers each have one
    // member; a twelfth ring would need its own field here.
    rings.field("Ring_0", &T_Rings::Ring_0).field("Ring_1", &T_Rings::Ring_1).field("Ring_2", &T_Rings::Ring_2)
        .field("Ring_3", &T_Rings::Ring_3).field("Ring_4", &T_Rings::Ring_4).field("Ring_5", &T_Rings::Ring_5)
        .field("Ring_6", &T_Rings::Ring_6).field("Ring_7", &T_Rings::Ring_7).field("Ring_8", &T_Rings::Ring_8)
        .field("Ring_9", &T_Rings::Ring_9).field("Ring_10", &T_Rings::Ring_10);
    auto roofs = registry.add<T_Roof>("T_Roof");
    holderFields<T_Roof>(roofs);
    roofs.field("Roofs", &T_Roof::Roofs);
    auto spoilers = registry.add<T_Spoiler>("T_Spoiler");
    holderFields<T_Spoiler>(spoilers);
    // SetSpoiler(id, state) takes two arguments, which a button binding cannot pass.
    spoilers.field("Spoilers", &T_Spoiler::Spoilers);

    // Each panel pairs with the holder registered above for the same kind of part: rings with
    // T_Rings, roofs with T_Roof, spoilers with T_Spoiler.
    auto ringPanel = registry.add<T_RingSelection>("T_RingSelection");
    panelFields<T_RingSelection>(ringPanel);
    ringPanel.state("rings", &T_RingSelection::rings).op("SelectRing", &T_RingSelection::SelectRing);
    auto roofPanel = registry.add<T_RoofSelection>("T_RoofSelection");
    panelFields<T_RoofSelection>(roofPanel);
    roofPanel.state("roofs", &T_RoofSelection::roofs).op("SelectRoof", &T_RoofSelection::SelectRoof);
    auto spoilerPanel = registry.add<T_SpoilerSelection>("T_SpoilerSelection");
    panelFields<T_SpoilerSelection>(spoilerPanel);
    spoilerPanel.state("spoilers", &T_SpoilerSelection::spoilers).op("SelectSpoiler", &T_SpoilerSelection::SelectSpoiler);

    // Paint and neon have the same scene fields but stay distinct types, so a scene can hold both
    // on one car.
    loaderFields<ColorLoader>(registry.add<ColorLoader>("ColorLoader"));
    loaderFields<NeonColorLoader>(registry.add<NeonColorLoader>("NeonColorLoader"));
    pickerFields<ColorPicker>(registry.add<ColorPicker>("ColorPicker"));
    pickerFields<NeonColorPicker>(registry.add<NeonColorPicker>("NeonColorPicker"));

    // The plate types share no helper: path is the one name they have in common.
    registry.add<PlateLoader>("PlateLoader")
        .field("target1", &PlateLoader::target1)
        .field("target2", &PlateLoader::target2)
        .field("FileIndex", &PlateLoader::FileIndex)
        .field("path", &PlateLoader::path);
    registry.add<ImageLoader>("ImageLoader").field("Plate", &ImageLoader::Plate).field("path", &ImageLoader::path);
}

}  // namespace bayline::garage
