// Saving the game data allocates nothing once warm: the first save grows the kept text, path and
// temporary name (and so shows that the counter counts), and every later save of a grid of that size,
// the same or changed in place as the merge manager changes it, allocates nothing. The file still holds
// the whole record each time. A kept record writer does the same for floats and strings (the project
// settings), whose spelling and escaping go through the JSON library's scalar serializer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/RecordJson.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Files.h"
#include "persistence/DataJson.h"
#include "persistence/GameData.h"
#include "persistence/PersistenceTypes.h"
#include "tests/allocations/AllocationCount.h"

namespace ks::test {
namespace {

// A data folder of its own, removed at the end.
class SaveTest : public ::testing::Test {
protected:
    SaveTest() {
        RegisterEngineTypes(TypeRegistry::Instance());
        RegisterPersistenceTypes(TypeRegistry::Instance());
        char pattern[] = "/tmp/ks-save-XXXXXX";
        folder_ = mkdtemp(pattern);
        DataFolder::SetOverride(folder_);
    }
    ~SaveTest() override {
        DataFolder::SetOverride("");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The file holds exactly the record's text.
    void ExpectSaved(const GameData& data) {
        std::string text;
        ASSERT_TRUE(Files::ReadText(DataJson::GetFile(), text));
        EXPECT_EQ(text, RecordJson::Write(data));
    }

private:
    std::string folder_;
};

TEST_F(SaveTest, OnlyTheFirstSaveOfAGridAllocates) {
    // The merge grid and the weapon and outfit slots, as a fight has them.
    GameData data;
    for (int i = 0; i < 14; ++i) data.slotsData.push_back({i % 3 != 0, i, i % 4, MergableType::Weapon});
    struct Step {
        const char* name;
        std::function<void(GameData&)> change;
    };
    const Step steps[] = {
        {"the same grid again", [](GameData&) {}},
        {"two items merged",
         [](GameData& d) {
             d.slotsData[0].emptySlot = true;
             d.slotsData[1] = {false, 1, 5, MergableType::Outfit};
         }},
        {"every slot emptied",
         [](GameData& d) {
             for (SlotData& slot : d.slotsData) slot.emptySlot = true;
         }},
    };
    EXPECT_GT(AllocationsOf([&] { DataJson::WriteToJson(data); }), 0) << "the first save grows its storage";
    ExpectSaved(data);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(data);
        EXPECT_EQ(AllocationsOf([&] { DataJson::WriteToJson(data); }), 0);
        ExpectSaved(data);
    }
}

TEST_F(SaveTest, AKeptRecordWriterWritesFloatsAndStringsAgainWithoutAllocating) {
    const TypeInfo* type = TypeRegistry::Instance().Find<ProjectSettings>();
    ASSERT_NE(type, nullptr);
    ProjectSettings settings = ProjectSettings::BuiltIn();
    settings.tags.push_back("a \"quoted\" tag\n\xff");
    settings.fixedTimestep = 1.f / 60;
    RecordJson::Writer writer;
    const std::string expected = RecordJson::WriteErased(*type, &settings);
    EXPECT_GT(AllocationsOf([&] { writer.WriteErased(*type, &settings); }), 0);
    std::string_view text;
    EXPECT_EQ(AllocationsOf([&] { text = writer.WriteErased(*type, &settings); }), 0);
    EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace ks::test
