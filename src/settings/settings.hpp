#pragma once
// The settings panel: shows the stored choices in its toggles and drop-downs, puts them in
// force, and stores and applies every change (a toggle at the end of its frame, a list at
// once). The scene's SettingsLoader names the main camera whose image effects and
// frame-rate readout are switched.
//
// An engine setting the player never chose (its key absent) keeps the renderer's default
// and the panel shows that default, so what a panel shows is always what is in force. A
// stored resolution index outside the lists leaves the resolution as it is. Only a full
// screen stretches every camera to 16:9; a desktop window keeps its own shape.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/sequence.hpp"

namespace bayline::ui {
class Toggle;
class Dropdown;
}  // namespace bayline::ui

namespace bayline::settings {

class Settings final : public Component {
public:
    Ref<ui::Toggle> AmbientSound;
    Ref<ui::Toggle> Shaft;
    Ref<ui::Toggle> colorGrading;
    Ref<ui::Toggle> bloom;
    Ref<ui::Toggle> ShowFPS;
    Ref<ui::Toggle> vSync;
    Ref<ui::Dropdown> resolutionDrop;
    Ref<ui::Dropdown> qualityDrop;
    Ref<ui::Dropdown> antiAliasing;
    Ref<ui::Dropdown> textureSampler;
    std::vector<int> resolutionListWidth;
    std::vector<int> resolutionListHeight;

    void start() override;

    void Set_AmbientSound();
    void Set_Shaft();
    void Set_colorGrading();
    void Set_ShowFPS();
    void Set_bloom();
    void Set_vSync();
    void SetQualityLevel();
    void SetResolution();
    void SetAntiAliasing();
    void SetTextureSampler();
    // Applies one setting by name from the store: "ColorGrading", "ShowFPS", "Bloom",
    // "Resolution", "AntiAliasing", "TextureSampler" or "vSync"; other names apply nothing.
    void UpdateSettings(const std::string& name);
    // What start puts in force: every setting above from the store.
    void applyAll();

    // Sequences of the toggles: wait for the end of the frame, then store and apply.
    Sequence AmbiantSound_Save();
    Sequence Shaft_Save();
    Sequence colorGrading_Save();
    Sequence ShowFPS_Save();
    Sequence Bloom_Save();
    Sequence vSync_Save();

private:
    void showStored();
    Sequence saveSwitch(Ref<ui::Toggle> toggle, std::string key, std::string setting);
};

}  // namespace bayline::settings
