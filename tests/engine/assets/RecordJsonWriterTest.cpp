// The streamed record text is the tree writer's byte for byte (json::Print over the record's JSON tree):
// on the game's own files (the project settings, the grid a bot run saves), on every kind of field, on
// strings the JSON library escapes or repairs, on floats at the edges of their spelling, and on arrays
// at the line width where Print breaks them. One Writer serves every case, as the game's save keeps one.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/assets/ProjectSettings.h"
#include "engine/assets/RecordJson.h"
#include "engine/assets/detail/RecordText.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace ks::test {
namespace {

// Writes records in two ways and requires identical text: detail::WriteRecordText is the
// reference, and RecordJson's writer, kept or one-off, has to match it. Register describes the
// Stream types to the registry, ExpectSameText makes the comparison, and the tests only supply
// records. No expected text is spelled out here, so a change to the reference output moves the
// expectation with it. The fixture's writer is used again for each record of a test, which brings
// out anything left over from the one before.
enum class Tone { Low = 0, High = 7 };

// One string field named "asset" or "ref": Print writes such an object on one line.
struct StreamAsset {
    std::string asset;
};
struct StreamRef {
    std::string ref;
};
struct StreamNothing {};
// Used both as a field and as a list element, so its marks array appears at different depths and
// indents.
struct StreamPoint {
    float weight = 0.f;
    Vector3 at;
    std::vector<int> marks;
};

// Holds the field kinds under comparison, alone and in lists. A member takes part only if Register
// lists it too; one that is left out is written by neither side, and the comparison still passes.
struct StreamAll {
    bool flag = false;
    int number = 0;
    float amount = 0.f;
    std::string text;
    Tone tone = Tone::Low;
    Vector2 size;
    Vector2Int cell;
    Vector3 offset;
    Color tint;
    Quaternion turn;
    LayerMask mask;
    Ref<GameObject> object;
    Ref<Transform> anchor;
    AssetRef<Template> prefab;
    StreamAsset inlineAsset;
    StreamRef inlineRef;
    StreamNothing nothing;
    StreamPoint point;
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<std::string> texts;
    // std::vector<bool> packs its elements and hands out proxies instead of bool references, so a
    // writer cannot take the address of an element as it can with the other lists.
    std::vector<bool> bits;
    std::vector<Tone> tones;
    std::vector<Vector3> offsets;
    std::vector<StreamPoint> points;
    std::vector<StreamAsset> assets;
    std::vector<AssetRef<Template>> prefabs;
    std::vector<Ref<GameObject>> objects;
    std::vector<std::vector<int>> grid;
    std::vector<StreamNothing> nothings;
};

enum class Kind { Weapon = 0, Outfit = 1 };
struct StreamSlot {
    bool emptySlot = true;
    int slotIndex = 0;
    int dragableLevel = 0;
    Kind mergableType = Kind::Weapon;
};
struct StreamGrid {
    std::vector<StreamSlot> slotsData;
};

void Register() {
    RegisterTestTypes();
    // The names given to the registry start with "Stream", which keeps them apart from names such
    // as "Kind" that the plain RecordJson tests register.
    TypeRegistry& r = TypeRegistry::Instance();
    r.Enum<Tone>("StreamTone", {{"Low", 0}, {"High", 7}});
    r.Enum<Kind>("StreamKind", {{"Weapon", 0}, {"Outfit", 1}});
    r.Record<StreamAsset>("StreamAsset").Field("asset", &StreamAsset::asset);
    r.Record<StreamRef>("StreamRef").Field("ref", &StreamRef::ref);
    // Registered although it has no fields, because StreamAll uses it as a field and as a list
    // element.
    r.Record<StreamNothing>("StreamNothing");
    r.Record<StreamPoint>("StreamPoint")
        .Field("weight", &StreamPoint::weight)
        .Field("at", &StreamPoint::at)
        .Field("marks", &StreamPoint::marks);
    r.Record<StreamAll>("StreamAll")
        .Field("flag", &StreamAll::flag)
        .Field("number", &StreamAll::number)
        .Field("amount", &StreamAll::amount)
        .Field("text", &StreamAll::text)
        .Field("tone", &StreamAll::tone)
        .Field("size", &StreamAll::size)
        .Field("cell", &StreamAll::cell)
        .Field("offset", &StreamAll::offset)
        .Field("tint", &StreamAll::tint)
        .Field("turn", &StreamAll::turn)
        .Field("mask", &StreamAll::mask)
        .Field("object", &StreamAll::object)
        .Field("anchor", &StreamAll::anchor)
        .Field("prefab", &StreamAll::prefab)
        .Field("inlineAsset", &StreamAll::inlineAsset)
        .Field("inlineRef", &StreamAll::inlineRef)
        .Field("nothing", &StreamAll::nothing)
        .Field("point", &StreamAll::point)
        .Field("ints", &StreamAll::ints)
        .Field("floats", &StreamAll::floats)
        .Field("texts", &StreamAll::texts)
        .Field("bits", &StreamAll::bits)
        .Field("tones", &StreamAll::tones)
        .Field("offsets", &StreamAll::offsets)
        .Field("points", &StreamAll::points)
        .Field("assets", &StreamAll::assets)
        .Field("prefabs", &StreamAll::prefabs)
        .Field("objects", &StreamAll::objects)
        .Field("grid", &StreamAll::grid)
        .Field("nothings", &StreamAll::nothings);
    r.Record<StreamSlot>("StreamSlot")
        .Field("emptySlot", &StreamSlot::emptySlot)
        .Field("slotIndex", &StreamSlot::slotIndex)
        .Field("dragableLevel", &StreamSlot::dragableLevel)
        .Field("mergableType", &StreamSlot::mergableType);
    r.Record<StreamGrid>("StreamGrid").Field("slotsData", &StreamGrid::slotsData);
}

class RecordJsonWriterTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        Register();
    }
    void TearDown() override {
        // The test on the game's files makes the shipped settings current through SetRoot; they
        // are process-wide and would otherwise reach later tests.
        ProjectSettings::SetCurrent(ProjectSettings::BuiltIn());
        AssetTest::TearDown();
    }

    // The streamed text equals the tree's (the kept writer's and a one-off WriteErased's).
    template <class T>
    void ExpectSameText(const T& record, const std::string& name) {
        SCOPED_TRACE(name);
        const TypeInfo* type = TypeRegistry::Instance().Find<T>();
        // Ends only this function when the type is not registered; the calling test goes on with
        // its next record.
        ASSERT_NE(type, nullptr);
        const std::string tree = detail::WriteRecordText(*type, &record);
        // The kept writer has already handled the earlier records of the test, so stale text,
        // indent or nesting would make the two differ here while the one-off call below still
        // matches.
        EXPECT_EQ(std::string(writer.WriteErased(*type, &record)), tree);
        EXPECT_EQ(RecordJson::WriteErased(*type, &record), tree);
    }

    // GoogleTest builds a new fixture for each test, so the writer is shared by the cases within a
    // test but not between tests.
    RecordJson::Writer writer;
};

TEST_F(RecordJsonWriterTest, TheGamesOwnFilesAreWrittenAsTheTreeWritesThem) {
    // The project settings the game ships with.
    const char* shipped = std::getenv("KS_ASSETS");
    // Stops the test before a null pointer from getenv is passed on to SetRoot.
    ASSERT_NE(shipped, nullptr) << "KS_ASSETS names the bundled assets";
    AssetError error;
    // Loading the root also replaces the current project settings, and those are what the next
    // comparison writes.
    ASSERT_TRUE(AssetDatabase::SetRoot(shipped, &error)) << error.Message();
    ExpectSameText(ProjectSettings::Current(), "project settings");
    ExpectSameText(ProjectSettings::BuiltIn(), "built-in settings");

    // The grid a two-level bot run saves: the merge slots, then the weapon and outfit slots.
    StreamGrid grid;
    // Columns are emptySlot, slotIndex, dragableLevel and mergableType: {0, 13, 2, 1} becomes a
    // filled slot with index 13, level 2 and kind Outfit.
    const int saved[][4] = {{0, 0, 0, 0},  {1, 1, 1, 1},  {1, 2, 0, 1},  {1, 3, 0, 1}, {1, 4, 0, 0},
                            {1, 5, 0, 0},  {1, 6, 0, 0},  {1, 7, 0, 0},  {1, 8, 0, 0}, {1, 9, 0, 0},
                            {1, 10, 0, 0}, {1, 11, 0, 0}, {0, 12, 1, 0}, {0, 13, 2, 1}};
    for (const auto& s : saved) grid.slotsData.push_back({s[0] != 0, s[1], s[2], static_cast<Kind>(s[3])});
    ExpectSameText(grid, "a saved grid");
    ExpectSameText(StreamGrid{}, "an empty grid");

    LevelData level;
    level.title = "Back Alley";
    level.number = 3;
    level.prefab = AssetRef<Template>("Levels/Prefabs/Back Alley.template.json");
    // The second loot entry is left at its defaults, so a filled and an untouched record stand
    // side by side in one list.
    level.loot = {{2, 0.5f, Faction::Red, {}, {1, 2, 3}}, {}};
    ExpectSameText(level, "a data asset as a record");
}

TEST_F(RecordJsonWriterTest, EveryKindOfFieldIsWrittenAsTheTreeWritesIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        // Receives a record with default values and changes only what the case is about, so a
        // mismatch points at those fields.
        std::function<void(StreamAll&)> fill;
    };
    const Case cases[] = {
        {"defaults", [](StreamAll&) {}},
        {"scalars and vectors",
         [](StreamAll& r) {
             r.flag = true;
             r.number = -42;
             r.amount = 1500.f;
             r.text = "plain";
             r.tone = Tone::High;
             r.size = {0.5f, -2.f};
             r.cell = {-3, 7};
             r.offset = {1.f, 2.5f, -0.125f};
             r.tint = {0.1f, 0.2f, 0.3f, 1.f};
             r.turn = Quaternion::Euler(10.f, 20.f, 30.f);
             r.mask = LayerMask(-1);
             r.prefab = AssetRef<Template>("templates/guns/Pistol.template.json");
             r.inlineAsset.asset = "a \"quoted\" path";
             r.inlineRef.ref = "Root/Child";
         }},
        {"an enumeration value without a name", [](StreamAll& r) { r.tone = static_cast<Tone>(42); }},
        {"integers at their ends",
         [](StreamAll& r) {
             // The smallest int has no positive counterpart, so code that negates before printing
             // the digits would overflow on it.
             r.number = std::numeric_limits<int>::min();
             r.ints = {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 0, -1};
             r.cell = {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
         }},
        {"floats at the edges of their spelling",
         [&](StreamAll& r) {
             // JSON has no number for NaN or infinity. The test does not say what should appear
             // instead, only that both writers choose the same text.
             r.amount = nan;
             r.size = {inf, -inf};
             // Negative zero has to keep whatever sign the tree gives it; the other two are the
             // smallest normal and the smallest subnormal float.
             r.offset = {-0.f, FLT_MIN, std::numeric_limits<float>::denorm_min()};
             // Several literals are rounded before they are written: 16777217.f is 2^24 + 1, which
             // a float cannot hold, so it becomes 16777216, and 2e-45f becomes the smallest
             // subnormal. The powers of ten, small and large, cover values written plainly and
             // with an exponent.
             r.floats = {0.f,         -0.f,       nan,    inf,     -inf,    FLT_MAX, -FLT_MAX, FLT_MIN,
                         1e-7f,       1e-5f,      1e-4f,  0.1f,    0.3f,    1.f / 3, -2.5f,    1500.f,
                         16777216.f,  16777217.f, 1e15f,  1e16f,   1e17f,   1e21f,   3.4e38f,  123456.789f,
                         0.2f + 0.1f, 100.f,      2e-45f, -1e-38f, 7.0e-10f};
         }},
        {"strings the library escapes or repairs",
         [](StreamAll& r) {
             // The nul is appended as a character because building a std::string from a literal
             // stops at the first nul.
             r.text =
                 std::string("quote \" backslash \\ slash / \b\f\n\r\t \x01\x1f\x7f nul ") + '\0' + " end";
             // "a\xff" and "b" are separate literals because b is a hex digit and would be taken
             // into the escape. The last entry grows a lot: a control character without a short
             // form takes six characters in JSON, so 600 of them become 3600.
             r.texts = {"",
                        "é ✓ 😀",
                        "\xff",
                        "a\xff"
                        "b",
                        "\x80 lone continuation",
                        "truncated at the end \xc3",
                        "truncated three \xe2\x9c",
                        "overlong \xc0\xaf",
                        "surrogate \xed\xa0\x80",
                        "\xf4\x90\x80\x80 past U+10FFFF",
                        "\xe2\x9c\x93\xff\xe2\x9c\x93",
                        std::string(600, '\x01')};
             // The same kind of input inside a one-line object, whose text could take a different
             // path through the writer than a plain string field.
             r.inlineAsset.asset = "\xff\n";
             r.prefabs = {AssetRef<Template>("a\\b"), AssetRef<Template>(), AssetRef<Template>("\xc3")};
         }},
        {"lists of every element kind",
         [](StreamAll& r) {
             r.bits = {true, false, true};
             r.tones = {Tone::Low, Tone::High};
             r.offsets = {{1.f, 2.f, 3.f}, {}, {-1.f, 0.5f, 1e10f}};
             r.points = {{0.25f, {1.f, 2.f, 3.f}, {1, 2}}, {}};
             r.assets = {{"x"}, {""}, {"templates/ui/Button.template.json"}};
             r.prefabs = {AssetRef<Template>("templates/a.template.json"), AssetRef<Template>()};
             r.objects = {{}, {}};
             // Empty, longer and single-element inner lists together, so the separators between
             // lists are compared as well as those inside them.
             r.grid = {{}, {1, 2, 3}, {4}};
             r.nothings = {{}, {}};
         }},
        {"long lists broken one element a line",
         [](StreamAll& r) {
             // Forty numbers up to 39000 are far too long for one line; with ", " between them
             // they take over 250 characters.
             for (int i = 0; i < 40; ++i) r.ints.push_back(i * 1000);
             for (int i = 0; i < 40; ++i) r.bits.push_back(i % 3 == 0);
             for (int i = 0; i < 12; ++i) r.floats.push_back(0.1f * static_cast<float>(i));
             for (int i = 0; i < 6; ++i) r.assets.push_back({"templates/enemies/Enemy " + std::to_string(i)});
             // A broken inner list followed by an empty one, so the writer has to return to the
             // outer indent before it writes the empty brackets.
             r.grid = {std::vector<int>(50, 7), {}};
             r.point.marks = std::vector<int>(30, 12345);
             // A long array in a record in a list, the deepest indent of this case.
             r.points = {{1.f, {}, std::vector<int>(30, -1)}};
         }},
    };
    for (const Case& c : cases) {
        StreamAll record;
        c.fill(record);
        ExpectSameText(record, c.name);
    }
    // Here the one-line object is the whole document instead of a field's value, so it has no key
    // before it and no parent's indent.
    ExpectSameText(StreamAsset{"on its own"}, "a one-line record on its own");
    ExpectSameText(StreamNothing{}, "a record without fields");
}

TEST_F(RecordJsonWriterTest, ArraysBreakAtTheTreeWritersLineWidth) {
    // Every length around the width, at three depths (a field, a nested record's field, a list's
    // element) and for one-line objects as well as scalars.
    for (size_t length = 60; length <= 110; ++length) {
        const std::string name = "length " + std::to_string(length);
        StreamAll record;
        record.texts = {std::string(length, 'a')};
        // Thirty ones joined by ", " take 88 characters at length 60, and every second length adds
        // 3 more.
        record.point.marks = std::vector<int>(length / 2, 1);
        // The division gives the same list for three lengths in a row, then adds one element of 4
        // characters: 20 tens take 78 characters at length 60.
        record.grid = {std::vector<int>(length / 3, 10)};
        // The loop must not start below 50, or this unsigned subtraction would wrap to a huge
        // string length. With 13 characters around each path, the list grows from about 41 to 91
        // characters on one line.
        record.assets = {{std::string(length - 50, 'p')}, {"q"}};
        ExpectSameText(record, name);
        StreamAll split;
        // Two strings share the line, so the separator and the second pair of quotes count towards
        // its width too. Odd lengths round down: 61 gives 30 characters in each.
        split.texts = {std::string(length / 2, 'b'), std::string(length / 2, 'c')};
        ExpectSameText(split, name + " in two elements");
    }
}

}  // namespace
}  // namespace ks::test
