// The data folder: --data-dir, else $XDG_DATA_HOME/kerbside, else ~/.local/share/kerbside; made on first use.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/services/DataFolder.h"
#include "engine/services/Files.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace ks::test {
namespace {

// Sets one environment variable for the length of a scope and puts the earlier state back when the
// scope ends, so the tests can steer the data folder through XDG_DATA_HOME and HOME without
// touching later tests. A null value unsets the variable.
class Env {
public:
    Env(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because the setenv below may invalidate the
        // pointer getenv returned; had_ tells a variable that was unset from one that was empty.
        if (const char* old = getenv(name)) old_ = old, had_ = true;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~Env() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(DataFolder, ResolvesInTheDocumentedOrder) {
    struct Case {
        const char* name;
        const char* override;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"the override wins", "/tmp/mine", "/xdg", "/home/me", "/tmp/mine"},
        {"XDG_DATA_HOME next", "", "/xdg", "/home/me", "/xdg/kerbside"},
        {"a relative XDG_DATA_HOME is ignored", "", "relative", "/home/me", "/home/me/.local/share/kerbside"},
        {"then the home folder", "", nullptr, "/home/me", "/home/me/.local/share/kerbside"},
        {"no home at all", "", nullptr, nullptr, "data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both are restored at the end of each pass, so no case sees another's variables.
        Env xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        DataFolder::SetOverride(c.override);
        EXPECT_EQ(DataFolder::Resolve(), c.expected);
    }
    DataFolder::SetOverride("");
}

TEST(DataFolder, IsCreatedOnFirstUse) {
    TempFolder temp;
    Env xdg("XDG_DATA_HOME", temp.Path().c_str());
    DataFolder::SetOverride("");
    // Checked before Path(), the call that makes the folder.
    EXPECT_FALSE(Files::Exists(temp.File("kerbside")));
    EXPECT_EQ(DataFolder::Path(), temp.File("kerbside"));
    EXPECT_TRUE(Files::Exists(temp.File("kerbside")));
    EXPECT_EQ(DataFolder::File("GameData.json"), temp.File("kerbside/GameData.json"));
    DataFolder::SetOverride("");
}

}  // namespace
}  // namespace ks::test
