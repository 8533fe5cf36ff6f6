// A fight drawn headless: the bot plays the first level, and at a moment when its view rests on an enemy
// (found in a first run's trace: the crosshair's event says so for a while), a second run with the same
// seed draws the frame. The crosshair at the screen's centre is red, over a body.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/GameRegistration.h"
#include "autoplay/AutoplayBot.h"
#include "engine/camera/Screen.h"
#include "engine/platform/Window.h"
#include "engine/runner/GameRunner.h"

namespace ks::autoplay {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kAssets = getenv("KS_ASSETS") ? getenv("KS_ASSETS") : "assets";

// Plays the first level with seed 1 in a fresh data folder; the trace and an optional screenshot.
std::vector<Json> PlayFirstLevel(const fs::path& dir, std::optional<ScreenshotOption> shot) {
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    RunOptions options;
    options.headless = true;
    options.autoplay = true;
    options.levels = 1;
    options.seed = 1;
    options.dataDir = (dir / "data").string();
    options.assets = kAssets.string();
    options.trace = (dir / "trace.jsonl").string();
    if (shot) options.screenshots = {*shot};
    GameHooks hooks;
    hooks.registerTypes = RegisterGameTypes;
    hooks.autoplay = [](const RunOptions& o) -> std::unique_ptr<RunPilot> {
        return std::make_unique<AutoplayBot>(o.levels, false, [](const std::vector<LevelRow>&) {});
    };
    EXPECT_EQ(RunGame(options, hooks), 0);
    std::vector<Json> trace;
    std::ifstream in(options.trace);
    for (std::string line; std::getline(in, line);) trace.push_back(Json::parse(line));
    return trace;
}

// The middle of the first stretch of at least `seconds` in which the crosshair stays on an enemy.
std::optional<double> SteadyAimOnEnemy(const std::vector<Json>& trace, double seconds) {
    double since = -1.0;  // when the crosshair last went onto an enemy; negative: it is off
    for (const Json& e : trace) {
        if (e["kind"] != "hub" || e["slot"] != "CrossOnEnemy") continue;
        const double t = e["t"].get<double>();
        if (e["args"][0].get<bool>()) {
            since = t;
        } else {
            if (since >= 0.0 && t - since >= seconds) return since + 0.5 * (t - since);
            since = -1.0;
        }
    }
    return std::nullopt;
}

TEST(FightScreenshotTest, TheCrosshairIsRedAtTheCentreWhileTheViewRestsOnAnEnemy) {
    {
        WindowOptions probe;
        probe.hidden = true;
        probe.offscreen = true;
        std::string why;
        if (!Window::Open(probe, why)) GTEST_SKIP() << "no offscreen GL context here: " << why;
    }
    const fs::path dir = fs::temp_directory_path() / ("ks-fight-shot-" + std::to_string(::getpid()));
    const std::optional<double> at = SteadyAimOnEnemy(PlayFirstLevel(dir, std::nullopt), 0.3);
    ASSERT_TRUE(at.has_value()) << "the bot's view rests on an enemy for 0.3 s at some point";
    PlayFirstLevel(dir, ScreenshotOption{(dir / "fight.png").string(), *at});

    int width = 0, height = 0, channels = 0;
    unsigned char* data = stbi_load((dir / "fight.png").c_str(), &width, &height, &channels, 4);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(width, Screen::Width());
    ASSERT_EQ(height, Screen::Height());
    // The crosshair's arms lie within 60 pixels of the centre.
    int red = 0;
    for (int y = height / 2 - 60; y < height / 2 + 60; ++y)
        for (int x = width / 2 - 60; x < width / 2 + 60; ++x) {
            const unsigned char* p = data + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
            if (p[0] > 180 && p[1] < 70 && p[2] < 70) ++red;
        }
    stbi_image_free(data);
    fs::remove_all(dir);
    EXPECT_GT(red, 200) << "red crosshair pixels around the centre at " << *at << " s";
}

}  // namespace
}  // namespace ks::autoplay
