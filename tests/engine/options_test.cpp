// The command line and the canvas size.
#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

// The words are taken by value, so this function owns the strings that argv points into, and they
// live until parseOptions returns. argv gets no closing null pointer, so the parser has to go by
// the count. The result is the parser's own code: in these tests 0 for success, 1 for help and 2
// for a bad command line.
int parse(std::vector<std::string> args, engine::Options& o, std::string& error) {
    // The program name fills argv[0]. It has to go in before the pointers are taken, because an
    // insertion moves the strings and may reallocate the vector.
    args.insert(args.begin(), "brindlemoor");
    std::vector<char*> argv;
    // The loop variable must be a reference. With a copy, the pointer would refer to a string that
    // dies at the end of each step.
    for (auto& a : args) argv.push_back(a.data());
    return engine::parseOptions(static_cast<int>(argv.size()), argv.data(), o, error);
}

TEST(Options, DefaultsWithNoArguments) {
    engine::Options o;
    std::string error;
    ASSERT_EQ(parse({}, o, error), 0);
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.frames, -1);
    EXPECT_EQ(o.seed, 1u);
    // The default seed is 1, so only this flag tells a plain start from an explicit "--seed 1".
    EXPECT_FALSE(o.seedGiven);
    EXPECT_EQ(o.deviceWidth, 1138);
    EXPECT_EQ(o.deviceHeight, 640);
}

TEST(Options, EveryOptionIsRead) {
    engine::Options o;
    std::string error;
    // The frame count, seed and device size here differ from the defaults tested above, so an
    // option that is accepted but not stored shows up.
    ASSERT_EQ(parse({"--headless", "--frames", "90", "--screenshot", "out.png", "--data-dir", "/tmp/d", "--lang", "it-IT",
                     "--scene", "cap1_basement", "--seed", "18446744073709551615", "--record", "r.txt", "--replay", "p.txt",
                     "--log", "l.txt", "--resources", "/res", "--device", "1024x768", "--platform", "ios", "--dev", "--silent"},
                    o, error),
              0)
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 90);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.lang, "it-IT");
    EXPECT_EQ(o.scene, "cap1_basement");
    // This is 2^64 - 1, the largest 64-bit unsigned value. Reading the seed through a signed type
    // would refuse or change it.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.record, "r.txt");
    EXPECT_EQ(o.replay, "p.txt");
    EXPECT_EQ(o.log, "l.txt");
    EXPECT_EQ(o.resourceDir, "/res");
    EXPECT_EQ(o.deviceWidth, 1024);
    EXPECT_EQ(o.deviceHeight, 768);
    EXPECT_EQ(o.platform, "ios");
    EXPECT_TRUE(o.development);
    EXPECT_TRUE(o.silent);
}

TEST(Options, ValuesMayFollowAnEqualsSign) {
    engine::Options o;
    std::string error;
    // The form with an equals sign must give the same result as two separate words.
    ASSERT_EQ(parse({"--frames=3", "--scene=menu"}, o, error), 0) << error;
    EXPECT_EQ(o.frames, 3);
    EXPECT_EQ(o.scene, "menu");
}

TEST(Options, HelpGivesTheUsage) {
    engine::Options o;
    std::string error;
    // Help has its own code, 1, so a caller can tell it from success and from an error. The usage
    // text comes back through the error string.
    EXPECT_EQ(parse({"--help"}, o, error), 1);
    EXPECT_NE(error.find("--replay FILE"), std::string::npos);
    EXPECT_NE(error.find("--headless"), std::string::npos);
}

// One refused command line, with a fragment that its message must contain. Only the fragment is
// searched for, so the rest of the wording may change.
struct BadCase {
    std::vector<std::string> args;
    const char* says;
};

class BadOptions : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadOptions, GiveAClearMessageAndCodeTwo) {
    engine::Options o;
    o.frames = 77;  // untouched on failure
    std::string error;
    EXPECT_EQ(parse(GetParam().args, o, error), 2);
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
    // A number read halfway from "12x" would leave 12 here, and resetting the options to their
    // defaults would leave -1.
    EXPECT_EQ(o.frames, 77);
}

// "--frames --headless" counts as a missing value, while "-5" is taken as the value and refused
// for its content. The 23-digit seed exceeds 2^64 - 1 and must be refused, not wrapped. "--log="
// has an empty value, which counts as none. The last row joins two options that are each valid
// alone and fail only because both name one file.
INSTANTIATE_TEST_SUITE_P(Cases, BadOptions,
                         ::testing::Values(BadCase{{"--bogus"}, "unknown option \"--bogus\""},
                                           BadCase{{"stray"}, "unexpected argument \"stray\""},
                                           BadCase{{"--frames"}, "--frames needs a value"},
                                           BadCase{{"--frames", "--headless"}, "--frames needs a value"},
                                           BadCase{{"--frames", "ten"}, "not \"ten\""},
                                           BadCase{{"--frames", "-5"}, "not \"-5\""},
                                           BadCase{{"--frames", "12x"}, "not \"12x\""},
                                           BadCase{{"--seed", "-1"}, "--seed wants"},
                                           BadCase{{"--seed", "99999999999999999999999"}, "--seed wants"},
                                           BadCase{{"--device", "1138"}, "--device wants a size"},
                                           BadCase{{"--device", "0x640"}, "--device wants a size"},
                                           BadCase{{"--device", "axb"}, "--device wants a size"},
                                           BadCase{{"--platform", "windows"}, "--platform is android, ios or linux"},
                                           BadCase{{"--lang", "en GB"}, "--lang wants"},
                                           BadCase{{"--scene", "../menu"}, "--scene wants a scene name"},
                                           BadCase{{"--headless=yes"}, "--headless takes no value"},
                                           BadCase{{"--log="}, "--log needs a value"},
                                           BadCase{{"--record", "x.txt", "--replay", "x.txt"}, "name the same file"}));

// A screen size in pixels and the canvas size expected for it.
struct CanvasCase {
    int w, h, canvasW, canvasH;
};

class Canvas : public ::testing::TestWithParam<CanvasCase> {};

TEST_P(Canvas, SizeForTheScreen) {
    // Both start at 0, which no row expects, so an output left unwritten fails.
    int cw = 0, ch = 0;
    engine::canvasSizeFor(GetParam().w, GetParam().h, cw, ch);
    EXPECT_EQ(cw, GetParam().canvasW);
    EXPECT_EQ(ch, GetParam().canvasH);
}

// The rows fit one rule: take the longer side as the width, divide both sides by the smaller of
// width/480 and height/320, and round up. For 1920x1080 the ratios are 4 and 3.375, and dividing
// by 3.375 gives 568.9 by 320, so 569x320. For 1024x768 the ratio 2.133 wins and gives 480x360.
// The canvas is thus at least 480x320, and a screen of another shape gets more room on one axis.
INSTANTIATE_TEST_SUITE_P(Screens, Canvas,
                         ::testing::Values(CanvasCase{1138, 640, 569, 320},   // 16:9 phone
                                           CanvasCase{1920, 1080, 569, 320},  // ceil(568.9)
                                           CanvasCase{640, 1138, 569, 320},   // given in portrait
                                           CanvasCase{960, 640, 480, 320},    // exactly 3:2
                                           CanvasCase{1024, 768, 480, 360},   // 4:3 tablet
                                           CanvasCase{2732, 2048, 480, 360},  // ceil(359.8)
                                           CanvasCase{1280, 1024, 480, 384},  // 5:4
                                           CanvasCase{2560, 1600, 512, 320},  // 16:10
                                           CanvasCase{2400, 1080, 712, 320},  // 20:9
                                           CanvasCase{500, 500, 480, 480}));  // square

}  // namespace
