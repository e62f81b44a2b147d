/*
 * Puts a check in front of the disk and the browser, and an override in front of the environment.
 * File access goes through resolve, which turns a device-side path into a real one under the
 * storage root or gives nothing; listFiles, makeFolder and readFile call it before they touch the
 * disk. An address must pass isSafeWebAddress before openUrl hands it to the backend. Language,
 * culture and clock prefer a value set on the object and otherwise ask the locale variables or the
 * system clock.
 */
#include "platform/device/device.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/device/culture.hpp"
#include "platform/device/language_names.hpp"

namespace bayline::device {
namespace fs = std::filesystem;

namespace {
constexpr const char* kCategory = "device";
constexpr std::string_view kFileScheme = "file://";

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// "de_DE.UTF-8" -> "de"; "C" and "POSIX" name no language.
std::string codeFromLocale(const char* locale) {
    if (!locale || !*locale) return {};
    std::string code;
    // Reads up to three letters so that a longer code is rejected, not cut: "deu" yields three
    // letters and an empty result, while "de_DE" stops at the underscore with "de".
    for (const char* c = locale; *c && std::isalpha(static_cast<unsigned char>(*c)) && code.size() < 3; ++c)
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
    return code.size() == 2 ? code : std::string{};
}

// True when `inner` lies inside `outer` (both normalised).
bool isWithin(const fs::path& inner, const fs::path& outer) {
    // Compares whole path components, so "/data/sdcard2" is not inside "/data/sdcard" although the
    // text starts the same. A folder counts as inside itself.
    auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return o == outer.end();
}
}  // namespace

Device::Device(StorageSettings storage) : storage_(std::move(storage)) {}

void Device::vibrate() {
    log::info(kCategory, "vibrate");
    if (backend_.vibrate) backend_.vibrate();
}

void Device::startBusyIndicator() {
    // The state is a flag, not a counter: one stop hides the indicator however many starts came
    // before it.
    if (!busy_) log::info(kCategory, "busy indicator shown");
    busy_ = true;
}

void Device::stopBusyIndicator() {
    if (busy_) log::info(kCategory, "busy indicator hidden");
    busy_ = false;
}

bool Device::isSafeWebAddress(const std::string& url) {
    if (!startsWith(url, "https://") && !startsWith(url, "http://")) return false;
    const std::size_t hostStart = url.find("//") + 2;
    if (hostStart >= url.size() || url[hostStart] == '/') return false;   // no host
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Unsigned, because a UTF-8 byte above 0x7f can be negative as a plain char and would then
        // fall under the 0x20 limit.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || c == '"' || c == '\\' || c == '`';
    });
}

bool Device::openUrl(const std::string& url) {
    if (!isSafeWebAddress(url)) {
        log::warn(kCategory, "refused to open \"{}\": only http and https addresses open", url);
        return false;
    }
    log::info(kCategory, "open url {}", url);
    // With no backend the call reports success, so a headless run continues as if the browser had
    // opened.
    return backend_.openUrl ? backend_.openUrl(url) : true;
}

void Device::quit(Runtime& runtime) {
    log::info(kCategory, "quit");
    runtime.requestQuit();
}

std::string Device::systemLanguageCode() const {
    std::string code = languageOverride_.value_or("");
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // LC_ALL="C" yields no code, so LANG="de_DE" still gives "de". A two-letter code missing
        // from the name table ends the search and becomes "en".
        if (!code.empty()) break;
        code = codeFromLocale(std::getenv(var));
    }
    return !code.empty() && !languageName(code).empty() ? code : "en";
}

std::string Device::systemLanguageName() const { return std::string(languageName(systemLanguageCode())); }

const Culture& Device::culture() const {
    return cultureOverride_ ? cultureForLocale(*cultureOverride_) : systemCulture();
}

LocalTime Device::localNow() const {
    const auto now = clockOverride_.value_or(std::chrono::system_clock::now());
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900, and months and days of the year from 0: 124, 0 and 0 become 2024,
    // 1 and 1.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_yday + 1};
}

std::optional<fs::path> Device::resolve(const std::string& devicePath) const {
    std::string_view path = devicePath;
    if (startsWith(path, kFileScheme)) path.remove_prefix(kFileScheme.size());
    if (path.find('\0') != std::string_view::npos) return std::nullopt;
    fs::path relative;
    if (startsWith(path, storage_.cardPrefix)) relative = fs::path(path.substr(storage_.cardPrefix.size()));
    else if (!path.empty() && path.front() != '/') relative = fs::path(path);
    else if (const std::string root = storage_.root.string(); !root.empty() && startsWith(path, root)) {
        // Joining an absolute path to the root would discard the root, so leading slashes must go
        // first.
        std::string_view rest = path.substr(root.size());
        while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
        relative = fs::path(rest);
    } else {
        return std::nullopt;
    }
    std::error_code ec;
    // weakly_canonical accepts a tail that does not exist yet, which makeFolder needs for new
    // folders.
    const fs::path root = fs::weakly_canonical(storage_.root, ec);
    if (ec) return std::nullopt;
    // weakly_canonical follows symbolic links, so a link pointing out of the root is caught too.
    const fs::path full = fs::weakly_canonical(root / relative, ec);
    if (ec || !isWithin(full, root)) return std::nullopt;
    return full;
}

std::vector<std::string> Device::listFiles(const std::string& folder) const {
    std::vector<std::string> files;
    const auto dir = resolve(folder);
    std::error_code ec;
    if (!dir || !fs::is_directory(*dir, ec)) {
        log::info(kCategory, "list files of \"{}\": no such folder on external storage", folder);
        return files;
    }
    // Entries are resolved again so that a link to a file elsewhere is left out.
    for (const auto& entry : fs::directory_iterator(*dir, ec))
        if (entry.is_regular_file(ec) && resolve(entry.path().string())) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    log::info(kCategory, "list files of \"{}\": {} file(s)", folder, files.size());
    return files;
}

bool Device::makeFolder(const std::string& folder) const {
    const auto dir = resolve(folder);
    if (!dir) {
        log::warn(kCategory, "make folder \"{}\": not on external storage", folder);
        return false;
    }
    std::error_code ec;
    // The return value is false for a folder that already exists, so success is judged by the
    // error code.
    fs::create_directories(*dir, ec);
    if (ec) {
        log::warn(kCategory, "make folder \"{}\": {}", folder, ec.message());
        return false;
    }
    return true;
}

Result<std::string> Device::readFile(const std::string& pathOrAddress) const {
    const auto file = resolve(pathOrAddress);
    if (!file) return Error{fmt::format("\"{}\" is not on external storage", pathOrAddress)};
    std::ifstream in(*file, std::ios::binary);
    if (!in) return Error{fmt::format("cannot read \"{}\"", pathOrAddress)};
    std::ostringstream bytes;
    // An empty file sets the fail bit on `bytes` here, but str() still gives an empty string, so
    // it reads as a success.
    bytes << in.rdbuf();
    log::info(kCategory, "read file \"{}\"", pathOrAddress);
    return bytes.str();
}

void installDevice(Runtime& runtime, const fs::path& dataFolder) {
    runtime.addService(std::make_unique<Device>(StorageSettings{dataFolder / "sdcard"}));
}

}  // namespace bayline::device
