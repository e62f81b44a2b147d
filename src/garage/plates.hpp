#pragma once
// Number plates from the player's own pictures. The plate folder lies on external storage
// (the device's "Bayline/Plate/" folder; on a desktop a folder under the data folder).
// Only regular .png, .jpg and .jpeg files directly inside it count, in name order; each is
// opened by its path, refused above a file size and picture size cap before it is decoded,
// and a file that fails a check or does not decode leaves the designed plate (or preview)
// in place with one log line naming it. A missing folder, or fewer files than the index
// asks for, changes nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/result.hpp"

namespace bayline::device {
class Device;
}
namespace bayline::render {
class Texture2D;
}
namespace bayline::ui {
class Image;
}

namespace bayline::garage {

inline constexpr const char* kPlateFolder = "/mnt/sdcard/Bayline/Plate/";

struct PlateLimits {
    std::uintmax_t maxBytes = 4u * 1024u * 1024u;
    int maxWidth = 2048;
    int maxHeight = 2048;
};

// The plate pictures of `folder`, full paths in name order.
[[nodiscard]] std::vector<std::string> plateFiles(const device::Device& device, const std::string& folder);
// Reads and decodes one of them within the limits; the error names the file and the reason.
[[nodiscard]] Result<std::shared_ptr<render::Texture2D>> loadPlate(const device::Device& device, const std::string& file,
                                                                   const PlateLimits& limits = {});

// On each car: shows file FileIndex of the plate folder on both plates.
class PlateLoader final : public Component {
public:
    Ref<GameObject> target1, target2;   // front and rear plates
    int FileIndex = 0;
    std::string path = kPlateFolder;

    void start() override;
};

// The garage's plate preview: shows the first file of the plate folder, making the folder
// first when it is missing so the player finds where to copy pictures.
class ImageLoader final : public Component {
public:
    Ref<ui::Image> Plate;
    std::string path = kPlateFolder;

    void start() override;
};

}  // namespace bayline::garage
