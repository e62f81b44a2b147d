/*
 * Describes the UI components to the registry, pairing each field or operation name with a member
 * pointer, and installs the UI service. Fields inherited from Graphic and Selectable are added by
 * shared templates, so the types built on them expose the same names. installUi() puts the input
 * service and the component types in place before it creates the UiSystem, whose presence then
 * marks the work as done.
 */
#include "platform/ui/register.hpp"

#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/event_trigger.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_system.hpp"

namespace bayline::ui {
namespace {

// A base-class member seen as a member of the registered type.
template <typename C, typename M, typename Base>
M C::*member(M Base::*m) {
    // &Graphic::color has type Color Graphic::*, even when written as &Image::color. The language
    // allows this conversion to the derived type as long as the base is unambiguous, accessible
    // and not virtual.
    return static_cast<M C::*>(m);
}

// The tint is left out because it is run-time state that Selectable::refreshTint() overwrites.
template <typename C>
void graphicFields(ComponentTypeBuilder<C>& b) {
    b.field("color", member<C>(&Graphic::color)).field("raycastTarget", member<C>(&Graphic::raycastTarget));
}

// Used by all four pressable controls. The lists of pressing and hovering pointers stay
// unregistered, as they follow live events.
template <typename C>
void selectableFields(ComponentTypeBuilder<C>& b) {
    b.field("interactable", member<C>(&Selectable::interactable))
        .field("targetGraphic", member<C>(&Selectable::targetGraphic))
        .field("normalColor", member<C>(&Selectable::normalColor))
        .field("pressedColor", member<C>(&Selectable::pressedColor))
        .field("disabledColor", member<C>(&Selectable::disabledColor));
}

}  // namespace

// Has no guard of its own against a second call on the same registry; installUi() provides one for
// its runtime.
void registerUiComponents(Registry& registry) {
    registry.add<Canvas>("Canvas")
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);

    registry.add<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);

    // The builder gets a name because graphicFields() takes it by non-const reference, which a
    // temporary could not bind to.
    auto image = registry.add<Image>("Image");
    graphicFields(image);
    // The texture member has no field here, so of the two picture sources only the sprite name is
    // registered.
    image.field("sprite", &Image::sprite)
        .field("imageType", &Image::type)   // "type" names the component in scene files
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect);

    auto text = registry.add<Text>("Text");
    graphicFields(text);
    text.field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("fontStyle", &Text::fontStyle)
        .field("alignment", &Text::alignment)
        .field("lineSpacing", &Text::lineSpacing)
        .field("horizontalOverflow", &Text::horizontalOverflow)
        .field("verticalOverflow", &Text::verticalOverflow);

    auto button = registry.add<Button>("Button");
    selectableFields(button);
    button.field("onClick", &Button::onClick);

    auto toggle = registry.add<Toggle>("Toggle");
    selectableFields(toggle);
    toggle.field("isOn", &Toggle::isOn_)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChanged)
        .op("setIsOn", &Toggle::setIsOn);

    auto slider = registry.add<Slider>("Slider");
    selectableFields(slider);
    // The fields point straight at the members, so writing one does not pass through clampValue()
    // or fire an event. value_ is private, and naming it here relies on Slider declaring this
    // function a friend.
    slider.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::value_)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .op("setValue", &Slider::setValue);

    auto dropdown = registry.add<Dropdown>("Dropdown");
    selectableFields(dropdown);
    dropdown.field("options", &Dropdown::options)
        .field("value", &Dropdown::value_)
        .field("captionText", &Dropdown::captionText)
        .field("onValueChanged", &Dropdown::onValueChanged)
        .op("setValue", &Dropdown::setValue);

    registry.add<EventTrigger>("EventTrigger").field("triggers", &EventTrigger::triggers);
}

void installUi(Runtime& runtime) {
    // The service is added last, so finding it means that the earlier steps have already run for
    // this runtime.
    if (runtime.service<UiSystem>()) return;
    input::installInput(runtime);
    registerUiComponents(runtime.registry());
    runtime.addService(std::make_unique<UiSystem>(runtime));
}

}  // namespace bayline::ui
