// SPDX-License-Identifier: GPL-2.0-or-later
// The equaliser against a PipeWire server of the test's own, looked at from outside (pw-dump):
// where its filters sit, which gains they play, and that they go with the library.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "audio/AudioProperty.h"
#include "audio/HeadsetAudioLibrary.h"
#include "audio/SimulatedAudioLibrary.h"
#include "support/PrivatePipeWire.h"

namespace vestra::audio {
namespace {

using test::PrivatePipeWire;

// Returns the first node with that name, as a pointer into the dump, so the dump must outlive the
// result.
const Json::Value* FindNode(const Json::Value& dump, const std::string& name) {
    for (const Json::Value& object : dump) {
        if (object["type"].asString() == "PipeWire:Interface:Node" &&
            object["info"]["props"]["node.name"].asString() == name)
            return &object;
    }
    return nullptr;
}

// Counts link objects whose input node id equals the sink's id.
int LinksInto(const Json::Value& dump, const Json::Value& sink) {
    int count = 0;
    for (const Json::Value& object : dump) {
        if (object["type"].asString() == "PipeWire:Interface:Link" &&
            object["info"]["input-node-id"] == sink["id"])
            ++count;
    }
    return count;
}

// Counts links that run from one node's output to the other node's input.
int LinksFromTo(const Json::Value& dump, const Json::Value& from, const Json::Value& to) {
    int count = 0;
    for (const Json::Value& object : dump) {
        if (object["type"].asString() == "PipeWire:Interface:Link" &&
            object["info"]["output-node-id"] == from["id"] &&
            object["info"]["input-node-id"] == to["id"])
            ++count;
    }
    return count;
}

// The filter controls a node's Props list: "eq1:Freq" 31.0 "eq1:Q" 1.41 "eq1:Gain" 0.0 ...
std::map<std::string, double> Controls(const Json::Value& node) {
    std::map<std::string, double> controls;
    for (const Json::Value& props : node["info"]["params"]["Props"]) {
        const Json::Value& params = props["params"];
        for (Json::ArrayIndex i = 0; i + 1 < params.size(); i += 2) {
            if (params[i + 1].isNumeric())
                controls[params[i].asString()] = params[i + 1].asDouble();
        }
    }
    return controls;
}

// Gives one value per band, 1 to kEqualiserBands; a missing control becomes -999 so that a
// comparison fails visibly rather than the vector coming out shorter.
std::vector<double> Bands(const std::map<std::string, double>& controls, const std::string& what) {
    std::vector<double> values;
    for (int band = 1; band <= kEqualiserBands; ++band) {
        const auto found = controls.find("eq" + std::to_string(band) + ":" + what);
        values.push_back(found == controls.end() ? -999.0 : found->second);
    }
    return values;
}

// Band indices start at 0 here and slider names at 1: band 3 is EQ_Slider4.
std::string Slider(int band) {
    return "EQ_Slider" + std::to_string(band + 1);
}

class HeadsetAudioLibraryTest : public ::testing::Test {
protected:
    // An empty error means the private server started.
    void SetUp() override {
        // Where PipeWire cannot run, the equaliser cannot be shown: that is a failure.
        ASSERT_TRUE(server.Error().empty())
            << "PipeWire does not start on this machine: " << server.Error();
    }

    // The mixer's raw pointer stays valid as long as the returned library owns it; return codes
    // are not checked here, since the tests check Equaliser() and the records afterwards.
    std::unique_ptr<HeadsetAudioLibrary> Open(const std::string& sink, const std::string& socket) {
        auto simulated = std::make_unique<SimulatedAudioLibrary>();
        mixer = simulated.get();
        auto library = std::make_unique<HeadsetAudioLibrary>(std::move(simulated),
                                                             EqualiserTarget{{}, sink, socket});
        library->ConfLibInit();
        library->CreateDeviceList();
        library->GetDeviceById(AudioFlow::Playback, 0, playback);
        library->GetDeviceById(AudioFlow::Capture, 0, capture);
        return library;
    }

    // Takes a fresh dump on each call, and gives an empty vector when the node is gone, which
    // differs from a flat result of zeros.
    std::vector<double> GainsOf(const std::string& sinkName) {
        const Json::Value dump = server.Dump();
        const Json::Value* node = FindNode(dump, sinkName);
        return node ? Bands(Controls(*node), "Gain") : std::vector<double>{};
    }

    PrivatePipeWire server;
    SimulatedAudioLibrary* mixer = nullptr;
    AudioDeviceRecord playback{};
    AudioDeviceRecord capture{};
};

// The filter input appears as an Audio/Sink node, and its output node feeds the headset sink over
// two links; every band has its centre frequency and kBandQ.
TEST_F(HeadsetAudioLibraryTest, FiltersSitInFrontOfTheSinkPlayTheBandsAndGoOnClose) {
    auto library = Open(PrivatePipeWire::kSinkName, server.Socket());
    ASSERT_EQ(library->Equaliser(), EqualiserState::Playing) << library->EqualiserError();
    const std::string name = library->EqualiserSinkName();

    const Json::Value dump = server.Dump();
    const Json::Value* input = FindNode(dump, name);
    const Json::Value* output = FindNode(dump, name + ".output");
    const Json::Value* sink = FindNode(dump, PrivatePipeWire::kSinkName);
    ASSERT_TRUE(input && output && sink) << dump.toStyledString();
    EXPECT_EQ((*input)["info"]["props"]["media.class"].asString(), "Audio/Sink");
    EXPECT_EQ(LinksFromTo(dump, *output, *sink), 2);  // left and right
    // A session manager must not link the output anywhere else as well.
    EXPECT_EQ((*output)["info"]["props"]["node.autoconnect"].asString(), "false");
    const std::map<std::string, double> controls = Controls(*input);
    EXPECT_EQ(Bands(controls, "Freq"),
              std::vector<double>(kBandCentres.begin(), kBandCentres.end()));
    for (double q : Bands(controls, "Q")) EXPECT_NEAR(q, kBandQ, 1e-5);

    // A preset as the headset selects it: the switch, then the ten bands.
    std::vector<double> expected = {7, 14, -13, -6, -1, 8, 13, 7, 2, 6};
    // The switch goes on first, then each slider, in the order a preset is applied.
    ASSERT_TRUE(WriteIntProperty(*library, playback, "Enable_EQ_GFX", 1));
    for (int band = 0; band < kEqualiserBands; ++band) {
        ASSERT_TRUE(WriteIntProperty(*library, playback, Slider(band),
                                     static_cast<int32_t>(expected[band])));
    }
    EXPECT_EQ(GainsOf(name), expected);

    // One band moved.
    ASSERT_TRUE(WriteIntProperty(*library, playback, Slider(3), 9));
    expected[3] = 9;
    EXPECT_EQ(GainsOf(name), expected);
    EXPECT_EQ(ReadIntProperty(*library, playback, Slider(3)), 9);

    // Switched off the filters play flat and keep the bands for switching on again.
    ASSERT_TRUE(WriteIntProperty(*library, playback, "Enable_EQ_GFX", 0));
    // With the switch off every gain plays 0, yet the slider values are kept, so switching on
    // brings them back.
    EXPECT_EQ(GainsOf(name), std::vector<double>(kEqualiserBands, 0.0));
    ASSERT_TRUE(WriteIntProperty(*library, playback, "Enable_EQ_GFX", 1));
    EXPECT_EQ(GainsOf(name), expected);

    // The equaliser never reaches the mixer; the mixer's own properties still do.
    EXPECT_FALSE(mixer->Value(AudioFlow::Playback, 0, "EQ_Slider1"));
    ASSERT_TRUE(WriteIntProperty(*library, capture, "MuteControl", 1));
    EXPECT_EQ(mixer->Value(AudioFlow::Capture, 0, "MuteControl"), "1");

    // Destroying the library removes both filter nodes and leaves no link into the sink; the dump
    // is still a non-empty array, so the server is still running.
    library.reset();
    const Json::Value after = server.Dump();
    ASSERT_TRUE(after.isArray() && after.size() > 0);
    EXPECT_FALSE(FindNode(after, name));
    EXPECT_FALSE(FindNode(after, name + ".output"));
    EXPECT_EQ(LinksInto(after, *FindNode(after, PrivatePipeWire::kSinkName)), 0);
}

// Nothing has been written yet, so the slider read fails; 21 for a slider and 2 for the switch are
// refused, and gain 5 stays in place.
TEST_F(HeadsetAudioLibraryTest, BadValuesAreRefusedAndChangeNothing) {
    auto library = Open(PrivatePipeWire::kSinkName, server.Socket());
    ASSERT_EQ(library->Equaliser(), EqualiserState::Playing) << library->EqualiserError();
    EXPECT_FALSE(ReadIntProperty(*library, playback, Slider(0)));  // nothing written yet
    ASSERT_TRUE(WriteIntProperty(*library, playback, "Enable_EQ_GFX", 1));
    ASSERT_TRUE(WriteIntProperty(*library, playback, Slider(0), 5));
    EXPECT_FALSE(WriteIntProperty(*library, playback, Slider(0), 21));
    EXPECT_FALSE(WriteIntProperty(*library, playback, "Enable_EQ_GFX", 2));
    EXPECT_EQ(ReadIntProperty(*library, playback, Slider(0)), 5);
    EXPECT_EQ(GainsOf(library->EqualiserSinkName())[0], 5.0);
}

// After the sink is replugged, the next slider write rebuilds the filters under a new name, linked
// to the sink again, and they play both the new band and the one written before.
TEST_F(HeadsetAudioLibraryTest, AfterTheSinkIsPluggedOutAndInTheNextChangeIsHeardAgain) {
    auto library = Open(PrivatePipeWire::kSinkName, server.Socket());
    ASSERT_EQ(library->Equaliser(), EqualiserState::Playing) << library->EqualiserError();
    ASSERT_TRUE(WriteIntProperty(*library, playback, "Enable_EQ_GFX", 1));
    ASSERT_TRUE(WriteIntProperty(*library, playback, Slider(9), -6));
    const std::string before = library->EqualiserSinkName();
    ASSERT_TRUE(server.ReplugSink());

    ASSERT_TRUE(WriteIntProperty(*library, playback, Slider(0), 4));
    ASSERT_EQ(library->Equaliser(), EqualiserState::Playing) << library->EqualiserError();
    const std::string name = library->EqualiserSinkName();
    const Json::Value dump = server.Dump();
    EXPECT_FALSE(FindNode(dump, before)) << "the stale filters stay";
    const Json::Value* output = FindNode(dump, name + ".output");
    const Json::Value* sink = FindNode(dump, PrivatePipeWire::kSinkName);
    ASSERT_TRUE(output && sink);
    EXPECT_EQ(LinksFromTo(dump, *output, *sink), 2);
    EXPECT_EQ(GainsOf(name), (std::vector<double>{4, 0, 0, 0, 0, 0, 0, 0, 0, -6}));
}

// Without a server, without the headset's sink, or with the server gone, the equaliser
// properties fail and the library says why; the mixer's properties are not affected.
TEST_F(HeadsetAudioLibraryTest, WithoutTheFiltersTheEqualiserFailsAndSaysWhy) {
    const struct {
        const char* what;
        std::string sink;
        std::string socket;
        EqualiserState state;
    } cases[] = {
        {"no server", PrivatePipeWire::kSinkName, server.Socket() + ".none",
         EqualiserState::NoSoundServer},
        {"no headset sink", "no_such_sink", server.Socket(), EqualiserState::NoHeadsetOutput},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto library = Open(c.sink, c.socket);
        EXPECT_EQ(library->Equaliser(), c.state);
        EXPECT_FALSE(library->EqualiserError().empty());
        PropertyBuffer value{};
        const std::u16string name = WidePropertyName("EQ_Slider1");
        EXPECT_EQ(library->PropertyControl(playback, name, value, nullptr, PropertyAccess::Write),
                  kAudioNoDevice);
        EXPECT_EQ(library->PropertyControl(playback, name, value, nullptr, PropertyAccess::Read),
                  kAudioNoDevice);
        EXPECT_TRUE(WriteIntProperty(*library, capture, "MuteControl", 1));
    }

    auto library = Open(PrivatePipeWire::kSinkName, server.Socket());
    ASSERT_EQ(library->Equaliser(), EqualiserState::Playing) << library->EqualiserError();
    // A server that stops after playing makes the next slider write fail, and the state changes to
    // NoSoundServer, while the mixer's properties still work.
    server.Stop();
    EXPECT_FALSE(WriteIntProperty(*library, playback, Slider(0), 3));
    EXPECT_EQ(library->Equaliser(), EqualiserState::NoSoundServer);
    EXPECT_TRUE(WriteIntProperty(*library, capture, "MuteControl", 0));
}

}  // namespace
}  // namespace vestra::audio
