#pragma once
// The phone-like services the game asks of the device: vibration, the busy indicator,
// opening a web address, quitting, the system language, the local clock and reading
// files on external storage. Every call is written to the debug log, so a headless run
// shows what a phone would have done. The window runner plugs in the real effects
// (gamepad rumble, the system browser) through DeviceBackend.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/result.hpp"
#include "platform/core/service.hpp"

namespace bayline::device {

struct Culture;

struct DeviceBackend {
    std::function<void()> vibrate;                         // e.g. a short gamepad rumble
    std::function<bool(const std::string&)> openUrl;       // a checked http(s) address
};

struct LocalTime {
    int year = 0, month = 0, day = 0;      // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;
    int dayOfYear = 0;                     // 1..366
};

// Where "external storage" lives on this machine. Phone paths under the card root
// ("/mnt/sdcard/...") are mapped below `root`; nothing outside `root` is ever read.
struct StorageSettings {
    std::filesystem::path root;
    std::string cardPrefix = "/mnt/sdcard/";
};

class Device final : public Service {
public:
    explicit Device(StorageSettings storage = {});

    void setBackend(DeviceBackend backend) { backend_ = std::move(backend); }

    void vibrate();

    void startBusyIndicator();
    void stopBusyIndicator();
    [[nodiscard]] bool busyIndicatorShown() const { return busy_; }

    // Opens an absolute http or https address in the browser. Anything else (another
    // scheme, spaces, control characters) is refused and logged, so a bound address can
    // never run a program or open a local file.
    bool openUrl(const std::string& url);
    [[nodiscard]] static bool isSafeWebAddress(const std::string& url);

    void quit(Runtime& runtime);

    // Two-letter lower-case ISO 639-1 code and English name of the user's language, from
    // LC_ALL, LC_MESSAGES or LANG; "en" / "English" when none is set or it is unknown.
    [[nodiscard]] std::string systemLanguageCode() const;
    [[nodiscard]] std::string systemLanguageName() const;
    void setLanguageOverride(std::optional<std::string> code) { languageOverride_ = std::move(code); }

    // The developer setting, like a phone's developer options: off unless the program was
    // started with --developer. Debug shortcuts (erasing the saved state, free coins) work
    // only while it is on, so a player can never reach them.
    [[nodiscard]] bool developerMode() const { return developerMode_; }
    void setDeveloperMode(bool on) { developerMode_ = on; }

    // How numbers and dates are written (culture.hpp): from LC_ALL, else LANG, unless a
    // locale name ("de_DE") overrides it.
    [[nodiscard]] const Culture& culture() const;
    void setCultureOverride(std::optional<std::string> locale) { cultureOverride_ = std::move(locale); }

    // The local wall clock; tests pin it.
    [[nodiscard]] LocalTime localNow() const;
    void setClockOverride(std::optional<std::chrono::system_clock::time_point> t) { clockOverride_ = t; }

    // Files of a folder on external storage, sorted by name; full device-side paths.
    // A folder outside the storage root, or missing, lists nothing (and says why).
    [[nodiscard]] std::vector<std::string> listFiles(const std::string& folder) const;
    // Makes a folder on external storage (and its parents) unless it is there; false when
    // it lies outside the root or cannot be made (logged).
    bool makeFolder(const std::string& folder) const;
    // Reads a file on external storage, by path or "file://" address.
    [[nodiscard]] Result<std::string> readFile(const std::string& pathOrAddress) const;
    // The real location of a device-side path, or nothing when it falls outside the root.
    [[nodiscard]] std::optional<std::filesystem::path> resolve(const std::string& devicePath) const;

private:
    StorageSettings storage_;
    DeviceBackend backend_;
    bool busy_ = false;
    bool developerMode_ = false;
    std::optional<std::string> languageOverride_;
    std::optional<std::string> cultureOverride_;
    std::optional<std::chrono::system_clock::time_point> clockOverride_;
};

// Adds the device service; external storage lives in dataFolder/"sdcard".
void installDevice(Runtime& runtime, const std::filesystem::path& dataFolder);

}  // namespace bayline::device
