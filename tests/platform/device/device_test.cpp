/*
 * Checks what the device layer lets through to the host and what it reports back. Backend
 * callbacks are replaced by counting lambdas, so no browser or motor is involved, and language and
 * clock are pinned by overrides. The storage tests build a small directory tree in a temporary
 * directory, hand its root to a Device, and read through phone-style paths to see which files can
 * be reached.
 */
#include "platform/device/device.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "support/log_guard.hpp"
#include "support/temp_dir.hpp"

namespace bayline::device {
namespace {
namespace fs = std::filesystem;

struct UrlCase {
    const char* url;
    bool opens;
};

TEST(DeviceTest, OnlyPlainWebAddressesOpen) {
    const UrlCase cases[] = {
        {"https://example.com/app?id=1", true},
        {"http://example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"https://example.com/\"; rm -rf ~", false},
        {"", false},
    };
    Device device;
    int opened = 0;
    // The callback counts its calls, so the test can tell a refusal made before the backend from a
    // false returned by it.
    device.setBackend({.vibrate = {}, .openUrl = [&](const std::string&) { ++opened; return true; }});
    int expected = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(device.openUrl(c.url), c.opens) << c.url;
        // Adds up the rows that should open, two in this table, so the final comparison stays
        // right when rows are added.
        expected += c.opens ? 1 : 0;
    }
    EXPECT_EQ(opened, expected) << "a refused address never reaches the browser";
}

TEST(DeviceTest, CallsAreLogged) {
    // Created before the first device call, so that it is there to record every message checked
    // below.
    test::LogRecorder recorded;
    Device device;
    int rumbles = 0;
    device.setBackend({.vibrate = [&] { ++rumbles; }, .openUrl = {}});
    device.vibrate();
    device.startBusyIndicator();
    EXPECT_TRUE(device.busyIndicatorShown());
    device.stopBusyIndicator();
    EXPECT_FALSE(device.busyIndicatorShown());
    EXPECT_EQ(rumbles, 1);
    EXPECT_TRUE(recorded.contains("vibrate"));
    EXPECT_TRUE(recorded.contains("busy indicator shown"));
    EXPECT_TRUE(recorded.contains("busy indicator hidden"));
}

TEST(DeviceTest, SystemLanguageComesFromTheLocale) {
    Device device;
    device.setLanguageOverride("de");
    EXPECT_EQ(device.systemLanguageCode(), "de");
    EXPECT_EQ(device.systemLanguageName(), "German");
    device.setLanguageOverride("xx");
    EXPECT_EQ(device.systemLanguageCode(), "en") << "an unknown language falls back to English";
}

TEST(DeviceTest, LocalClockCanBePinned) {
    Device device;
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so 11 is December.
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 23;
    tm.tm_hour = 9;
    // A negative value makes mktime work out daylight saving itself. It reads the fields as local
    // time, so the hour comes back as 9 in the machine's own time zone.
    tm.tm_isdst = -1;
    device.setClockOverride(std::chrono::system_clock::from_time_t(std::mktime(&tm)));
    const LocalTime now = device.localNow();
    EXPECT_EQ(now.year, 2026);
    EXPECT_EQ(now.month, 12);
    EXPECT_EQ(now.day, 23);
    EXPECT_EQ(now.hour, 9);
    // 334 days come before December in a year without a leap day, plus 23.
    EXPECT_EQ(now.dayOfYear, 357);
}

class ExternalStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = dir.path() / "sdcard";
        fs::create_directories(root / "Bayline/Plate");
        // b.png is written before a.png, so a listing in order of creation would not pass. Each
        // stream is a temporary that closes at the end of its statement, so the contents are on
        // disk before a test reads them.
        std::ofstream(root / "Bayline/Plate/b.png") << "B";
        std::ofstream(root / "Bayline/Plate/a.png") << "A";
        std::ofstream(dir.path() / "secret.txt") << "outside";
        // The link sits inside the root but its target does not, which lets the tests tell a check
        // of the resolved path from a check of its text.
        fs::create_symlink(dir.path() / "secret.txt", root / "Bayline/Plate/link.png");
        device = std::make_unique<Device>(StorageSettings{root});
    }
    // Declared ahead of the device, so the directory object is destroyed after it.
    test::TempDir dir;
    fs::path root;
    std::unique_ptr<Device> device;
};

TEST_F(ExternalStorageTest, PhonePathsMapIntoTheStorageRoot) {
    const auto files = device->listFiles("/mnt/sdcard/Bayline/Plate/");
    ASSERT_EQ(files.size(), 2u) << "a link out of the root is not listed";
    EXPECT_EQ(fs::path(files[0]).filename(), "a.png");
    const auto bytes = device->readFile("file://" + files[0]);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    EXPECT_EQ(bytes.value(), "A");
    EXPECT_TRUE(device->listFiles("/mnt/sdcard/Nothing/").empty());
}

TEST_F(ExternalStorageTest, NothingOutsideTheRootIsRead) {
    // The paths leave the root in different ways: by climbing with "..", by an absolute path, with
    // or without a scheme, by a relative one, and through the link. Each must give an error result
    // rather than contents.
    for (const std::string path : {"/mnt/sdcard/../secret.txt", "/etc/passwd", "file:///etc/passwd",
                                   "../secret.txt", "/mnt/sdcard/Bayline/Plate/link.png"}) {
        const auto bytes = device->readFile(path);
        EXPECT_FALSE(bytes.ok()) << path;
    }
    EXPECT_TRUE(device->listFiles("/mnt/sdcard/..").empty());
}

}  // namespace
}  // namespace bayline::device
