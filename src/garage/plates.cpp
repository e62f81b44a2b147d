/*
 * Finds pictures in a device folder and puts them on number plates or in a preview. Both loaders
 * list the folder with plateFiles and pass one entry through loadPlate, which checks the file
 * before decoding it. On failure plateOrLog logs the reason and returns null, and the loaders then
 * leave the existing picture in place.
 */
#include "garage/plates.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/device/device.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/texture.hpp"
#include "platform/ui/graphic.hpp"

namespace bayline::garage {

namespace fs = std::filesystem;

namespace {

bool pictureName(const fs::path& file) {
    std::string ext = file.extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold. "A.PNG" therefore matches ".png".
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// The picture, or nothing with one log line naming the file.
std::shared_ptr<render::Texture2D> plateOrLog(const device::Device& device, const std::string& file) {
    auto loaded = loadPlate(device, file);
    if (loaded) return *loaded;
    log::warn("garage", "number plate {}: {}; the designed plate stays", file, loaded.error());
    return nullptr;
}

}  // namespace

std::vector<std::string> plateFiles(const device::Device& device, const std::string& folder) {
    std::vector<std::string> pictures;
    for (const std::string& file : device.listFiles(folder)) {
        std::error_code ec;
        // A link is not a regular file here, wherever it points.
        if (pictureName(file) && fs::symlink_status(file, ec).type() == fs::file_type::regular) pictures.push_back(file);
    }
    return pictures;   // listed in name order
}

Result<std::shared_ptr<render::Texture2D>> loadPlate(const device::Device& device, const std::string& file,
                                                    const PlateLimits& limits) {
    const auto real = device.resolve(file);
    if (!real) return Error{"not on external storage"};
    std::error_code ec;
    // A missing file stops here too, since its status is not_found rather than regular.
    if (fs::symlink_status(*real, ec).type() != fs::file_type::regular) return Error{"not a regular file"};
    const std::uintmax_t size = fs::file_size(*real, ec);
    if (ec) return Error{"cannot be read: " + ec.message()};
    // The size is compared before reading, so an oversized file is never loaded into memory. It is
    // compared again on the bytes read, because the file can change between the two steps.
    if (size > limits.maxBytes)
        return Error{std::to_string(size) + " bytes is over the cap of " + std::to_string(limits.maxBytes)};
    auto bytes = device.readFile(real->string());
    if (!bytes) return Error{bytes.error()};
    if (bytes->size() > limits.maxBytes) return Error{"grew over the size cap while read"};
    // The width and height limits go to the decoder, as a file small in bytes can still unpack to
    // a very large picture.
    auto texture = render::Texture2D::decodeWithin("plate " + real->filename().string(), *bytes, limits.maxWidth, limits.maxHeight);
    if (!texture) return Error{texture.error()};
    return *texture;
}

void PlateLoader::start() {
    const auto* device = runtime().service<device::Device>();
    if (!device || FileIndex < 0) return;
    const auto files = plateFiles(*device, path);
    // FileIndex counts within the filtered list, so other files in the folder do not shift it.
    // With three pictures, 0 to 2 are valid and 3 leaves the plates alone.
    if (static_cast<std::size_t>(FileIndex) >= files.size()) return;
    const std::string& file = files[static_cast<std::size_t>(FileIndex)];
    auto picture = plateOrLog(*device, file);
    if (!picture) return;
    for (const Ref<GameObject>* target : {&target1, &target2}) {
        GameObject* plate = target->get();
        auto* renderer = plate ? plate->getComponent<render::MeshRenderer>() : nullptr;
        if (!renderer) continue;
        // Each plate gets its own texture object, as each has its own material copy.
        auto own = std::make_shared<render::Texture2D>(picture->name, 0, 0);
        // The texture is created at 0 by 0 and gets its size together with the pixels here.
        own->setPixels(picture->width(), picture->height(), picture->pixels());
        if (auto material = renderer->material()) material->setMainTexture(std::move(own));
    }
}

void ImageLoader::start() {
    const auto* device = runtime().service<device::Device>();
    if (!device) return;
    // The folder is made before it is listed, so the player has a place to put pictures even when
    // none is found.
    device->makeFolder(path);
    const auto files = plateFiles(*device, path);
    if (files.empty()) return;
    ui::Image* preview = Plate.get();
    if (!preview) return;
    if (auto picture = plateOrLog(*device, files.front())) preview->texture = std::move(picture);
}

}  // namespace bayline::garage
