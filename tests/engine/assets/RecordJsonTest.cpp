// Plain records as JSON: the documented layout exactly, tolerant reading, and errors that leave the
// record untouched.
#include <gtest/gtest.h>

#include "engine/assets/RecordJson.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace ks::test {
namespace {

// Converts a list of slot records to JSON text and back through RecordJson. Register has to run
// first in every test, because the field names, the enumeration names and the layout come from the
// registry. kTwoSlots is the shared reference text: one test expects Write to produce it, another
// reads it and writes it again. The remaining tests cover what Read accepts beyond that text and
// what it refuses.
enum class Kind { Weapon = 0, Outfit = 1 };

// The initialisers are also the values for keys absent from the JSON, so changing one changes how
// incomplete files are read.
struct Slot {
    bool emptySlot = true;
    int slotIndex = 0;
    int dragableLevel = 0;
    Kind mergableType = Kind::Weapon;
};

struct Grid {
    std::vector<Slot> slotsData;
};

// The tests have no fixture, so each calls this itself and can run alone; in a full run the same
// types are registered repeatedly.
void Register() {
    TypeRegistry& r = TypeRegistry::Instance();
    // The names are accepted when reading and listed in error messages; writing uses the number,
    // as kTwoSlots shows.
    r.Enum<Kind>("Kind", {{"Weapon", 0}, {"Outfit", 1}});
    r.Record<Slot>("Slot")
        .Field("emptySlot", &Slot::emptySlot)
        .Field("slotIndex", &Slot::slotIndex)
        .Field("dragableLevel", &Slot::dragableLevel)
        .Field("mergableType", &Slot::mergableType);
    r.Record<Grid>("Grid").Field("slotsData", &Grid::slotsData);
}

// Compared byte for byte, so the four-space indent, the key order of the registration and the
// final newline are all part of the expectation.
constexpr const char* kTwoSlots = R"({
    "slotsData": [
        {
            "emptySlot": false,
            "slotIndex": 0,
            "dragableLevel": 2,
            "mergableType": 0
        },
        {
            "emptySlot": true,
            "slotIndex": 1,
            "dragableLevel": 0,
            "mergableType": 1
        }
    ]
}
)";

TEST(RecordJson, WritesTheDocumentedLayout) {
    Register();
    Grid grid;
    // Values follow the member order of Slot: {false, 0, 2, Weapon} is a filled slot with index 0
    // and level 2.
    grid.slotsData = {{false, 0, 2, Kind::Weapon}, {true, 1, 0, Kind::Outfit}};
    EXPECT_EQ(RecordJson::Write(grid), kTwoSlots);
    EXPECT_EQ(RecordJson::Write(Grid{}), "{\n    \"slotsData\": []\n}\n");
}

TEST(RecordJson, ReadsBackWhatItWrites) {
    Register();
    Grid grid;
    ASSERT_TRUE(RecordJson::Read(kTwoSlots, grid));
    ASSERT_EQ(grid.slotsData.size(), 2u);
    EXPECT_FALSE(grid.slotsData[0].emptySlot);
    EXPECT_EQ(grid.slotsData[0].dragableLevel, 2);
    EXPECT_EQ(grid.slotsData[1].mergableType, Kind::Outfit);
    EXPECT_EQ(RecordJson::Write(grid), kTwoSlots);
}

TEST(RecordJson, ToleratesExtraKeysAndFillsMissingOnesWithDefaults) {
    Register();
    Grid grid;
    grid.slotsData = {{false, 9, 9, Kind::Outfit}};  // replaced wholesale by the read
    // "version" and "x" are unknown keys at two depths and are skipped. The missing emptySlot and
    // dragableLevel come back as true and 0, the defaults of Slot, not as the false and 9 the grid
    // held before.
    ASSERT_TRUE(RecordJson::Read(
        R"({"version": 2, "slotsData": [{"slotIndex": 4, "mergableType": "Outfit", "x": []}]})", grid));
    ASSERT_EQ(grid.slotsData.size(), 1u);
    EXPECT_TRUE(grid.slotsData[0].emptySlot);
    EXPECT_EQ(grid.slotsData[0].slotIndex, 4);
    EXPECT_EQ(grid.slotsData[0].dragableLevel, 0);
    EXPECT_EQ(grid.slotsData[0].mergableType, Kind::Outfit);
    Grid empty;
    ASSERT_TRUE(RecordJson::Read("{}", empty));
    EXPECT_TRUE(empty.slotsData.empty());
}

TEST(RecordJson, WholeNumberFloatsAreReadAsIntegers) {
    // Hand edits and other writers spell integers as 1.0; the value is the same whole number.
    Register();
    struct Case {
        const char* name;
        const char* number;
        int expected;
    };
    // The last two are the ends of int, which must survive the way through a floating-point
    // number. The minimum is spelled -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus is applied.
    const Case cases[] = {
        {"one point zero", "1.0", 1},
        {"negative", "-3.0", -3},
        {"negative zero", "-0.0", 0},
        {"exponent", "2e1", 20},
        {"largest int", "2147483647.0", 2147483647},
        {"smallest int", "-2147483648.0", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid;
        std::string error;
        // The other two integer-like fields are floats as well: 4.0 must become level 4, and 1.0
        // must become the enumeration value Outfit.
        const std::string text = std::string(R"({"slotsData": [{"slotIndex": )") + c.number +
                                 R"(, "dragableLevel": 4.0, "mergableType": 1.0}]})";
        ASSERT_TRUE(RecordJson::Read(text, grid, &error)) << error;
        ASSERT_EQ(grid.slotsData.size(), 1u);
        EXPECT_EQ(grid.slotsData[0].slotIndex, c.expected);
        EXPECT_EQ(grid.slotsData[0].dragableLevel, 4);
        EXPECT_EQ(grid.slotsData[0].mergableType, Kind::Outfit);
    }
}

TEST(RecordJson, ErrorsNameThePathAndLeaveTheRecordUntouched) {
    Register();
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    // 2147483648.0 is a whole number but one past the largest int, so it gets the same message as
    // a fraction. Errors about the whole text have no path in front. The text "{" is one byte
    // long, and its error is placed at byte 2, where the input ends.
    const Case cases[] = {
        {"wrong kind", R"({"slotsData": [{}, {"slotIndex": "one"}]})",
         "slotsData[1].slotIndex: expected an integer"},
        {"a fraction", R"({"slotsData": [{"slotIndex": 1.5}]})",
         "slotsData[0].slotIndex: expected an integer"},
        {"past the int range", R"({"slotsData": [{"dragableLevel": 2147483648.0}]})",
         "slotsData[0].dragableLevel: expected an integer"},
        {"a fraction for an enumeration", R"({"slotsData": [{"mergableType": 0.5}]})",
         "slotsData[0].mergableType: expected one of the Kind names (Weapon, Outfit) or an integer"},
        {"not a list", R"({"slotsData": {}})", "slotsData: expected an array"},
        {"not an object", "[]", "expected an object (Grid)"},
        {"syntax", "{", "expected valid JSON (syntax error at byte 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid;
        // Values that differ from the defaults, so clearing the list or storing part of the input
        // would show. In the first case a good element precedes the bad one and still must not
        // reach the grid.
        grid.slotsData = {{false, 3, 3, Kind::Outfit}};
        std::string error;
        EXPECT_FALSE(RecordJson::Read(c.text, grid, &error));
        EXPECT_EQ(error, c.error);
        ASSERT_EQ(grid.slotsData.size(), 1u);
        EXPECT_EQ(grid.slotsData[0].slotIndex, 3);
    }
}

}  // namespace
}  // namespace ks::test
