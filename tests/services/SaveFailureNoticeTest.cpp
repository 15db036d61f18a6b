// A save that fails is shown to the player: one toast per kind of save while it keeps
// failing, again once a save of that kind landed and then failed anew, and a failure of
// the save service's own load shown as soon as a toast can be.

#include "services/SaveFailureNotice.h"

#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "services/SaveService.h"

namespace gv::test {
namespace {

class SaveFailureNoticeTest : public ServiceTestBase {
protected:
    ScratchDir Dir;
    FaultyFileSystem Fs;
    std::vector<std::string> Toasts;

    void Connect(SaveFailureNotice& notice) {
        notice.Connect([this](const std::string& message, const std::string& key) { Toasts.push_back(message + "|" + key); },
                       [] { return std::string("Fortschritt konnte nicht gespeichert werden"); });
    }
};

constexpr const char* Shown = "Fortschritt konnte nicht gespeichert werden|save_failed";

TEST_F(SaveFailureNoticeTest, EachKindOfSaveThatStartsFailingIsShownOnceUntilItLandsAgain) {
    struct Disk {
        const char* name;
        std::function<void(SaveService&, bool failing)> set;
    };
    const std::vector<Disk> disks = {
        {"full", [this](SaveService&, bool failing) {
             Fs.FailWrite = failing ? std::function<bool(const std::string&)>([](const std::string&) { return true; }) : nullptr;
         }},
        {"refusing every change", [this](SaveService&, bool failing) {
             auto all = [](const std::string&) { return true; };
             Fs.FailWrite = failing ? std::function<bool(const std::string&)>(all) : nullptr;
             Fs.FailDelete = failing ? std::function<bool(const std::string&)>(all) : nullptr;
             Fs.FailMove = failing ? std::function<bool(const std::string&, const std::string&)>(
                                         [](const std::string&, const std::string&) { return true; })
                                   : nullptr;
         }},
        {"simulated", [](SaveService& save, bool failing) { save.SimulateWriteFailure = failing; }},
    };
    for (const Disk& disk : disks) {
        SCOPED_TRACE(disk.name);
        std::filesystem::remove_all(Dir.Path());
        std::filesystem::create_directories(Dir.Path());
        Toasts.clear();
        SaveFailureNotice notice;
        Connect(notice);
        SaveService save(Dir.Path(), &Fs, Clock());
        save.LoadAll();
        ASSERT_TRUE(Toasts.empty());

        disk.set(save, true);
        for (int frame = 0; frame < 5; ++frame) {  // a save every frame: still one toast per kind
            save.Profile().orbs = 10 + frame;
            EXPECT_FALSE(save.SaveProfile());
        }
        EXPECT_EQ(Toasts, std::vector<std::string>{Shown});
        EXPECT_TRUE(notice.IsFailing("Profile"));
        EXPECT_FALSE(save.SaveGlobalSettings());
        EXPECT_FALSE(save.SaveGlobalSettings());
        EXPECT_EQ(Toasts.size(), 2u) << "the settings failed too";

        disk.set(save, false);
        EXPECT_TRUE(save.SaveProfile());
        EXPECT_FALSE(notice.IsFailing("Profile"));
        EXPECT_TRUE(notice.IsFailing("GlobalSettings")) << "until a settings save of its own lands";
        EXPECT_TRUE(save.SaveGlobalSettings());
        EXPECT_FALSE(notice.IsFailing("GlobalSettings"));
        EXPECT_EQ(Toasts.size(), 2u);

        disk.set(save, true);
        save.Profile().orbs = 99;
        EXPECT_FALSE(save.SaveProfile());
        EXPECT_EQ(Toasts.size(), 3u) << "failing anew after a save landed";
        disk.set(save, false);
    }
}

TEST_F(SaveFailureNoticeTest, AFailureOfTheLoadIsShownOnceTheToastCanBe) {
    Fs.FailWrite = [](const std::string&) { return true; };
    {
        SaveFailureNotice notice;
        SaveService save(Dir.Path(), &Fs, Clock());
        save.LoadAll();  // its new profile and its settings cannot be written
        EXPECT_TRUE(notice.IsFailing("GlobalSettings"));
        Connect(notice);
        EXPECT_EQ(Toasts, std::vector<std::string>{Shown});
    }
    // One that landed a save before the toast could be shown is no news any more.
    Toasts.clear();
    Fs.FailWrite = nullptr;
    SaveFailureNotice notice;
    SaveService save(Dir.Path(), &Fs, Clock());
    save.LoadAll();
    save.SimulateWriteFailure = true;
    save.SaveProfile();
    save.SimulateWriteFailure = false;
    save.SaveProfile();
    Connect(notice);
    EXPECT_TRUE(Toasts.empty());
}

}  // namespace
}  // namespace gv::test
