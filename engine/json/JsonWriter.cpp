#include "engine/json/JsonWriter.h"

#include <cassert>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace ks::json {
namespace {

constexpr size_t kLineWidth = 100;  // Print's: a flat array wider than this goes one element a line
constexpr size_t kIndentStep = 4;

// Hands the serializer's output on to the writer's buffer.
class Appender final : public nlohmann::detail::output_adapter_protocol<char> {
public:
    explicit Appender(std::string& out) : out_(out) {}
    void write_character(char c) override { out_.push_back(c); }
    void write_characters(const char* s, std::size_t length) override { out_.append(s, length); }

private:
    std::string& out_;
};

}  // namespace

struct Writer::State {
    struct Frame {
        bool array = false;
        bool flat = false;
        size_t count = 0;   // members or elements so far
        size_t start = 0;   // where its '[' or '{' is in text
        size_t column = 0;  // of that bracket on its line
    };

    std::string text;
    size_t lineStart = 0;  // where the current line begins in text
    std::vector<Frame> frames;
    std::vector<size_t> elementStarts;  // of the open flat array (flat arrays hold no containers)
    std::string flatLine;               // a flat array that did not fit, while it is broken up
    // The library's scalar spelling, exactly as Print's dump(-1, ' ', false, replace) gives it.
    nlohmann::detail::serializer<Json> serializer{std::make_shared<Appender>(text), ' ',
                                                  Json::error_handler_t::replace};
    Json stringValue = Json(Json::value_t::string);

    void Scalar(const Json& value) { serializer.dump(value, false, false, 0); }
    void Quoted(std::string_view value) {
        stringValue.get_ref<std::string&>().assign(value);
        Scalar(stringValue);
    }
    void NewLine(size_t indent) {
        text += '\n';
        lineStart = text.size();
        text.append(indent, ' ');
    }
    // Elements and members are indented one step past their container.
    size_t Inner() const { return frames.size() * kIndentStep; }

    // The separator and indentation before a value; a member's were written by Key.
    void BeforeValue() {
        if (frames.empty() || !frames.back().array) return;
        Frame& array = frames.back();
        if (array.flat) {
            if (array.count) text += ", ";
            elementStarts.push_back(text.size());
        } else {
            if (array.count) text += ',';
            NewLine(Inner());
        }
        ++array.count;
    }

    void Open(bool array, bool flat, char bracket) {
        BeforeValue();
        assert(frames.empty() || !frames.back().flat);  // a flat array's elements are scalars
        frames.push_back({array, flat, 0, text.size(), text.size() - lineStart});
        text += bracket;
        if (flat) elementStarts.clear();
    }

    void Close(char bracket) {
        const Frame frame = frames.back();
        frames.pop_back();
        if (frame.count > 0 && !frame.flat) NewLine(Inner());
        text += bracket;
        if (frame.flat && frame.count > 0 && frame.column + (text.size() - frame.start) > kLineWidth)
            BreakFlat(frame);
    }

    // Rewrites the flat array that ends the text one element a line.
    void BreakFlat(const Frame& frame) {
        flatLine.assign(text, frame.start);
        text.resize(frame.start);
        text += '[';
        for (size_t i = 0; i < frame.count; ++i) {
            const size_t from = elementStarts[i] - frame.start;
            const size_t to =
                i + 1 < frame.count ? elementStarts[i + 1] - frame.start - 2 : flatLine.size() - 1;
            if (i) text += ',';
            NewLine(Inner() + kIndentStep);
            text.append(flatLine, from, to - from);
        }
        NewLine(Inner());
        text += ']';
    }
};

Writer::Writer() : state_(std::make_unique<State>()) {}
Writer::~Writer() = default;

void Writer::Begin() {
    state_->text.clear();
    state_->lineStart = 0;
    state_->frames.clear();
}

std::string_view Writer::End() {
    state_->text += '\n';
    return state_->text;
}

void Writer::BeginObject() {
    state_->Open(false, false, '{');
}

void Writer::Key(std::string_view key) {
    State& s = *state_;
    State::Frame& object = s.frames.back();
    if (object.count) s.text += ',';
    s.NewLine(s.Inner());
    s.Quoted(key);
    s.text += ": ";
    ++object.count;
}

void Writer::EndObject() {
    state_->Close('}');
}

void Writer::BeginArray(bool flat) {
    state_->Open(true, flat, '[');
}

void Writer::EndArray() {
    state_->Close(']');
}

void Writer::Null() {
    state_->BeforeValue();
    state_->text += "null";
}

void Writer::Bool(bool value) {
    state_->BeforeValue();
    state_->text += value ? "true" : "false";
}

void Writer::Int(int64_t value) {
    state_->BeforeValue();
    state_->Scalar(Json(value));
}

void Writer::Float(float value) {
    state_->BeforeValue();
    state_->Scalar(FloatValue(value));
}

void Writer::String(std::string_view value) {
    state_->BeforeValue();
    state_->Quoted(value);
}

void Writer::InlineObject(std::string_view key, std::string_view text) {
    State& s = *state_;
    s.BeforeValue();
    s.text += '{';
    s.Quoted(key);
    s.text += ": ";
    s.Quoted(text);
    s.text += '}';
}

}  // namespace ks::json
