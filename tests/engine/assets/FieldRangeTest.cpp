// Fields with a documented range: a value outside it is refused by the loader, in every place the field
// is read (a data asset, a record in a list, a component, a plain record), with the file and JSON path;
// the ends themselves are accepted.
#include <gtest/gtest.h>

#include "engine/assets/RecordJson.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace ks::test {
namespace {

// Registers small types whose fields carry ranges and feeds them JSON at, inside and beyond the
// limits. The fixture registers the types before a test body runs, since loading depends on the
// registry. The table test writes its text to a temporary asset, loads it as a data asset or a
// template and compares the path and message of the error; the last test reads a record straight
// from text, without files.
struct Batch {
    int startingCount = 0;
    float step = 0.02f;
};

struct BatchList {
    std::vector<Batch> batches;
};

class BatchMaker : public Component {
public:
    int startingCount = 0;
};

void RegisterRangeTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // Range applies to the Field just before it in the chain, so a range has to follow its own
    // field and come before the next one.
    r.Record<Batch>("Batch")
        .Field("startingCount", &Batch::startingCount)
        .Range(0, 10000)
        .Field("step", &Batch::step)
        .Range(0.001, 0.1);
    r.DataAsset<BatchList>("BatchList").Field("batches", &BatchList::batches);
    // The component registers its own range; the one on Batch::startingCount does not carry over
    // to a field of the same name.
    r.Component<BatchMaker>("BatchMaker").Field("startingCount", &BatchMaker::startingCount).Range(0, 10000);
}

class FieldRangeTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        RegisterRangeTypes();
    }
};

TEST_F(FieldRangeTest, ValuesOutsideTheRangeAreRefusedWhereverTheFieldIsRead) {
    struct Case {
        const char* name;
        bool data;  // a data asset, else a template
        const char* text;
        const char* jsonPath;  // "" when the value is accepted
        const char* expected;
    };
    // 2147483648 is one more than an int holds, yet the message must show it as written, so the
    // range has to be checked before the value is narrowed. That case also puts an empty record
    // first, so the path must say batches[1]. Data assets keep their values under "fields" while a
    // template's components sit at the top, hence the different path prefixes. "many" fails on its
    // kind before any range applies, so its message names no limits.
    const Case cases[] = {
        {"a count of 2^31 - 1", true,
         R"({"type": "BatchList", "fields": {"batches": [{"startingCount": 2147483647}]}})",
         "fields.batches[0].startingCount", "expected an integer from 0 to 10000, got 2147483647"},
        {"a count of 2^31", true,
         R"({"type": "BatchList", "fields": {"batches": [{}, {"startingCount": 2147483648}]}})",
         "fields.batches[1].startingCount", "expected an integer from 0 to 10000, got 2147483648"},
        {"a negative count", true, R"({"type": "BatchList", "fields": {"batches": [{"startingCount": -1}]}})",
         "fields.batches[0].startingCount", "expected an integer from 0 to 10000, got -1"},
        {"a step of a nanosecond", true, R"({"type": "BatchList", "fields": {"batches": [{"step": 1e-9}]}})",
         "fields.batches[0].step", "expected a number from 0.001 to 0.1, got 1e-09"},
        {"the ends", true,
         R"({"type": "BatchList", "fields": {"batches": [{"startingCount": 0, "step": 0.001}, {"startingCount": 10000, "step": 0.1}]}})",
         "", ""},
        {"a component's count", false,
         R"({"name": "A", "components": [{"type": "BatchMaker", "startingCount": 10001}]})",
         "components[0].startingCount", "expected an integer from 0 to 10000, got 10001"},
        {"a count that is no integer stays a kind error", false,
         R"({"name": "A", "components": [{"type": "BatchMaker", "startingCount": "many"}]})",
         "components[0].startingCount", "expected an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the same asset paths, so a cached result from the case before could
        // otherwise answer for the new text.
        AssetDatabase::ClearCache();
        AssetError error;
        bool ok = false;
        if (c.data) {
            assets.Write("batches/A.asset.json", c.text);
            ok = AssetDatabase::LoadDataAnyType("batches/A", nullptr, &error) != nullptr;
        } else {
            assets.Write("templates/A.template.json", c.text);
            ok = AssetDatabase::LoadTemplate("templates/A", &error) != nullptr;
        }
        // An empty jsonPath means the load should succeed. The checks below then also require that
        // a successful load leaves the fresh error's path and expectation empty.
        EXPECT_EQ(ok, std::string(c.jsonPath).empty()) << error.Message();
        EXPECT_EQ(error.jsonPath, c.jsonPath);
        EXPECT_EQ(error.expected, c.expected);
    }
}

TEST_F(FieldRangeTest, APlainRecordIsHeldToTheRangeTooAndLeftUntouched) {
    Batch batch;
    // Neither the default 0 nor the refused 20000, so both a reset and a partial write would be
    // noticed.
    batch.startingCount = 5;
    std::string error;
    EXPECT_FALSE(RecordJson::Read(R"({"startingCount": 20000})", batch, &error));
    // Without an asset around it the path starts at the record's own field: no file name and no
    // "fields." prefix.
    EXPECT_EQ(error, "startingCount: expected an integer from 0 to 10000, got 20000");
    EXPECT_EQ(batch.startingCount, 5);
}

}  // namespace
}  // namespace ks::test
