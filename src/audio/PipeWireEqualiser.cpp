// SPDX-License-Identifier: GPL-2.0-or-later
#include "audio/PipeWireEqualiser.h"

#include <pipewire/impl.h>
#include <pipewire/pipewire.h>
#include <spa/param/audio/format-utils.h>
#include <spa/param/props.h>
#include <spa/pod/builder.h>
#include <spa/utils/result.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <locale>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/DebugLog.h"

namespace vestra::audio {
namespace {

// Used as the seconds argument of pw_thread_loop_timed_wait in RoundTrip. Each single wait that
// runs out without a signal makes the round trip fail.
constexpr int kReplySeconds = 2;  // how long one round trip to the server may take
// The filter-chain's streams and ports come up asynchronously: this many round trips, a short
// pause apart, before giving up on them.
constexpr int kSettleRounds = 100;
// If a Settle never becomes ready, it sleeps at least 100 × 10 ms = 1 s in total, plus the round
// trips themselves, before it reports failure.
constexpr auto kSettlePause = std::chrono::milliseconds(10);

// pw_init runs once per process however many equalisers are opened, and std::call_once also covers
// two threads opening at the same time.
void InitPipeWire() {
    static std::once_flag once;
    std::call_once(once, [] { pw_init(nullptr, nullptr); });
}

// Filter names are 1-based: band 0 gives "eq1" and band 9 gives "eq10". The links in
// FilterArguments and the gain names in ApplyGains address the filters by these names.
std::string Band(int band) {
    return "eq" + std::to_string(band + 1);
}

// The module's arguments (SPA JSON): ten bq_peaking filters in a row, duplicated per channel,
// between a sink of the given name and an output stream that waits to be linked by us. The
// module makes its own connection to the server.
std::string FilterArguments(const std::string& sinkName, const std::string& server) {
    std::ostringstream args;
    // The classic locale writes the centre frequencies and Q with a dot and without digit
    // grouping, whatever the process's global locale is.
    args.imbue(std::locale::classic());
    args << "{ ";
    // An empty server leaves remote.name out, as BuildLocked leaves its own connection's
    // properties null in that case.
    if (!server.empty()) args << "remote.name = \"" << server << "\" ";
    args << "node.description = \"Headset equaliser\" media.name = \"Headset equaliser\""
         << " audio.channels = 2 audio.position = [ FL FR ] filter.graph = { nodes = [";
    // Every filter starts at Gain 0.0, so the chain changes nothing until ApplyGains sends the
    // stored gains.
    for (int band = 0; band < kEqualiserBands; ++band) {
        args << " { type = builtin name = " << Band(band)
             << " label = bq_peaking control = { Freq = " << kBandCentres[band] << " Q = " << kBandQ
             << " Gain = 0.0 } }";
    }
    args << " ] links = [";
    // Starting at 1 gives nine links for ten filters, from eq1:Out → eq2:In up to eq9:Out →
    // eq10:In. The chain therefore enters at eq1 and leaves at eq10.
    for (int band = 1; band < kEqualiserBands; ++band) {
        args << " { output = \"" << Band(band - 1) << ":Out\" input = \"" << Band(band)
             << ":In\" }";
    }
    // The sink gets the unique name, and the stream gets that name plus ".output". BuildLocked
    // looks up both nodes by exactly these names. node.autoconnect = false leaves the output
    // unlinked, so LinkInto can link it to the headset's sink.
    args << " ] } capture.props = { node.name = \"" << sinkName << "\" media.class = Audio/Sink }"
         << " playback.props = { node.name = \"" << sinkName << ".output\" node.passive = true"
         << " node.autoconnect = false node.dont-reconnect = true } }";
    return args.str();
}

// The process id and a per-process counter make each Open's name distinct: the second Open in
// process 4711 gets "vestra_equaliser_4711_2".
std::string UniqueSinkName() {
    static std::atomic<int> count{0};
    return "vestra_equaliser_" + std::to_string(getpid()) + "_" + std::to_string(++count);
}

}  // namespace

// Everything of one connection. Its members are touched by the PipeWire thread's callbacks and,
// under the thread loop's lock, by the caller.
struct PipeWireEqualiser::Graph {
    // One registry global as it was announced: its interface type string and a copy of its
    // properties.
    struct Object {
        std::string type;
        std::map<std::string, std::string> props;

        // A missing key reads as the empty string, so lookups by id or name simply do not match
        // objects that lack the key.
        std::string Prop(const std::string& key) const {
            const auto found = props.find(key);
            return found == props.end() ? std::string() : found->second;
        }
    };

    pw_thread_loop* loop = nullptr;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
    pw_registry* registry = nullptr;
    pw_impl_module* module = nullptr;
    pw_node* input = nullptr;   // the equaliser's sink: its Props hold the gains
    pw_node* output = nullptr;  // the stream that plays into the target
    // These ids are found during Build. The destructor waits until the input and output ids have
    // left the registry.
    std::optional<uint32_t> inputId;
    std::optional<uint32_t> outputId;
    std::optional<uint32_t> targetId;  // the headset's sink
    // The proxies of the links created by LinkInto; ~Graph destroys them.
    std::vector<pw_proxy*> links;
    spa_hook coreListener{};
    spa_hook registryListener{};
    spa_hook moduleListener{};
    // Filled by OnGlobal and emptied by OnGlobalRemove, so the searches below see the server's
    // state as of the last completed round trip.
    std::map<uint32_t, Object> objects;  // the registry: nodes, ports, devices and links
    // The sequence number of the latest core done event, which RoundTrip compares with the number
    // from pw_core_sync.
    int doneSeq = -1;
    bool lost = false;      // the server went away
    std::string lastError;  // the server's last error message

    ~Graph();
    // Connects, loads the filter-chain in front of the target and links it; error says why not.
    EqualiserState Build(const EqualiserTarget& target, const std::string& sinkName,
                         std::string& error);
    // Runs under the loop's lock and stops at the first step that fails. What was made up to that
    // point is left for ~Graph to take down.
    EqualiserState BuildLocked(const EqualiserTarget& target, const std::string& sinkName,
                               std::string& error);
    // A connection lost with EPIPE counts as no sound server; any other failure after connecting
    // counts as a failed filter.
    EqualiserState Broken() const {
        return lost ? EqualiserState::NoSoundServer : EqualiserState::FilterFailed;
    }
    pw_node* BindNode(uint32_t id) {
        return static_cast<pw_node*>(
            pw_registry_bind(registry, id, PW_TYPE_INTERFACE_Node, PW_VERSION_NODE, 0));
    }
    bool RoundTrip();
    // Round trips until `ready` holds.
    template <typename Ready>
    bool Settle(Ready ready);
    std::optional<uint32_t> FindSink(const EqualiserTarget& target) const;
    std::optional<uint32_t> FindNode(const std::string& name) const;
    std::vector<std::pair<uint32_t, std::string>> Ports(uint32_t node, const char* direction) const;
    bool Linked(uint32_t from, uint32_t to) const;
    void ConfigureOutputPorts();
    bool LinkInto(uint32_t from, uint32_t to);
    EqualiserState ApplyGains(const EqualiserGains& gains, std::string& error);

    static void OnGlobal(void* data, uint32_t id, uint32_t, const char* type, uint32_t,
                         const spa_dict* props);
    static void OnGlobalRemove(void* data, uint32_t id);
    static void OnDone(void* data, uint32_t id, int seq);
    static void OnError(void* data, uint32_t id, int, int result, const char* message);
    static void OnModuleDestroy(void* data);
    static const pw_registry_events kRegistryEvents;
    static const pw_core_events kCoreEvents;
    static const pw_impl_module_events kModuleEvents;
};

using Graph = PipeWireEqualiser::Graph;

// Runs on the PipeWire thread for each announced global. A repeated announcement of an id replaces
// the earlier entry.
void Graph::OnGlobal(void* data, uint32_t id, uint32_t, const char* type, uint32_t,
                     const spa_dict* props) {
    Graph::Object object{type, {}};
    if (props) {
        const spa_dict_item* item;
        spa_dict_for_each(item, props) object.props[item->key] = item->value;
    }
    static_cast<Graph*>(data)->objects[id] = std::move(object);
}

// Erasing the entry is how Linked notices a link that the server dropped, which ApplyGains uses to
// detect an unplugged headset.
void Graph::OnGlobalRemove(void* data, uint32_t id) {
    static_cast<Graph*>(data)->objects.erase(id);
}

void Graph::OnDone(void* data, uint32_t id, int seq) {
    auto* graph = static_cast<Graph*>(data);
    // Done events for other ids are ignored. A core done wakes the waiter in RoundTrip, which then
    // checks whether the sequence is its own.
    if (id != PW_ID_CORE) return;
    graph->doneSeq = seq;
    pw_thread_loop_signal(graph->loop, false);
}

// Every error is kept for messages and wakes the waiter. Only EPIPE on the core marks the
// connection lost, which ends RoundTrip's waiting at once.
void Graph::OnError(void* data, uint32_t id, int, int result, const char* message) {
    auto* graph = static_cast<Graph*>(data);
    graph->lastError = message ? message : spa_strerror(result);
    if (id == PW_ID_CORE && result == -EPIPE) graph->lost = true;
    pw_thread_loop_signal(graph->loop, false);
}

// The module takes itself away when its streams fail or the connection breaks.
void Graph::OnModuleDestroy(void* data) {
    auto* graph = static_cast<Graph*>(data);
    // Clearing module keeps ~Graph from destroying the module a second time, and lets ApplyGains
    // report the equaliser as stopped.
    spa_hook_remove(&graph->moduleListener);
    graph->module = nullptr;
}

const pw_registry_events Graph::kRegistryEvents = {
    .version = PW_VERSION_REGISTRY_EVENTS, .global = OnGlobal, .global_remove = OnGlobalRemove};
const pw_core_events Graph::kCoreEvents = {.version = PW_VERSION_CORE_EVENTS,
                                           .info = nullptr,
                                           .done = OnDone,
                                           .ping = nullptr,
                                           .error = OnError,
                                           .remove_id = nullptr,
                                           .bound_id = nullptr,
                                           .add_mem = nullptr,
                                           .remove_mem = nullptr};
const pw_impl_module_events Graph::kModuleEvents = {.version = PW_VERSION_IMPL_MODULE_EVENTS,
                                                    .destroy = OnModuleDestroy,
                                                    .free = nullptr,
                                                    .initialized = nullptr,
                                                    .registered = nullptr};

// The context is made before the thread starts. Every later step runs under the loop's lock, which
// the timed waits in RoundTrip release so the thread can deliver events.
EqualiserState Graph::Build(const EqualiserTarget& target, const std::string& sinkName,
                            std::string& error) {
    loop = pw_thread_loop_new("vestra-eq", nullptr);
    if (loop) context = pw_context_new(pw_thread_loop_get_loop(loop), nullptr, 0);
    if (!context || pw_thread_loop_start(loop) != 0) {
        error = std::string("PipeWire cannot start here: ") + std::strerror(errno);
        return EqualiserState::NoSoundServer;
    }
    pw_thread_loop_lock(loop);
    const EqualiserState state = BuildLocked(target, sinkName, error);
    pw_thread_loop_unlock(loop);
    return state;
}

EqualiserState Graph::BuildLocked(const EqualiserTarget& target, const std::string& sinkName,
                                  std::string& error) {
    pw_properties* props =
        target.server.empty()
            ? nullptr
            : pw_properties_new(PW_KEY_REMOTE_NAME, target.server.c_str(), nullptr);
    core = pw_context_connect(context, props, 0);  // takes props
    if (!core) {
        error = std::string("no PipeWire server: ") + std::strerror(errno);
        return EqualiserState::NoSoundServer;
    }
    // The listeners are attached before the first round trip, so the registry's existing globals
    // are all in objects once it completes.
    pw_core_add_listener(core, &coreListener, &kCoreEvents, this);
    registry = pw_core_get_registry(core, PW_VERSION_REGISTRY, 0);
    pw_registry_add_listener(registry, &registryListener, &kRegistryEvents, this);
    if (!RoundTrip()) {
        error = "the PipeWire server does not answer: " + lastError;
        return EqualiserState::NoSoundServer;
    }
    // FindSink runs only after that round trip, so every sink and device that already existed is
    // in objects.
    targetId = FindSink(target);
    if (!targetId) {
        error = "PipeWire has no sink of the headset";
        return EqualiserState::NoHeadsetOutput;
    }

    // The module is loaded into this process's context but connects on its own. Its nodes reach
    // this connection's registry only after later round trips, hence the Settle loops that follow.
    module = pw_context_load_module(context, "libpipewire-module-filter-chain",
                                    FilterArguments(sinkName, target.server).c_str(), nullptr);
    if (!module) {
        error = std::string("the filter-chain module does not load: ") + std::strerror(errno);
        return EqualiserState::FilterFailed;
    }
    pw_impl_module_add_listener(module, &moduleListener, &kModuleEvents, this);
    if (!Settle([&] {
            inputId = FindNode(sinkName);
            outputId = FindNode(sinkName + ".output");
            return inputId && outputId;
        })) {
        error = "the equaliser's nodes do not come up: " + lastError;
        return Broken();
    }
    input = BindNode(*inputId);
    output = BindNode(*outputId);
    // Without this port configuration the output stream shows no ports. Build then waits for
    // exactly two output ports, one per channel.
    ConfigureOutputPorts();
    if (!Settle([&] { return Ports(*outputId, "out").size() == 2; })) {
        error = "the equaliser's output has no ports: " + lastError;
        return Broken();
    }
    if (!LinkInto(*outputId, *targetId)) {
        error = "the equaliser cannot be linked to the headset's sink: " + lastError;
        return Broken();
    }
    return EqualiserState::Playing;
}

// Tears down in reverse order, all under the loop's lock: links, node proxies, module, registry,
// core. It then stops the thread before the context is destroyed. A Graph whose loop was never
// made has nothing else to free.
Graph::~Graph() {
    if (!loop) return;
    if (context) {
        pw_thread_loop_lock(loop);
        for (pw_proxy* link : links) pw_proxy_destroy(link);
        if (input) pw_proxy_destroy(reinterpret_cast<pw_proxy*>(input));
        if (output) pw_proxy_destroy(reinterpret_cast<pw_proxy*>(output));
        if (module) {
            pw_impl_module_destroy(module);
            // The module's nodes go with its own connection: wait until the server has dropped
            // them, so that they are gone when this returns.
            if (core) {
                // An id that was never found is looked up as PW_ID_ANY. The result of Settle is
                // not checked, so teardown goes on after the rounds run out.
                Settle([&] {
                    return !objects.contains(inputId.value_or(PW_ID_ANY)) &&
                           !objects.contains(outputId.value_or(PW_ID_ANY));
                });
            }
        }
        if (registry) {
            spa_hook_remove(&registryListener);
            pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry));
        }
        if (core) {
            spa_hook_remove(&coreListener);
            pw_core_disconnect(core);
        }
        pw_thread_loop_unlock(loop);
        pw_thread_loop_stop(loop);
        pw_context_destroy(context);
    }
    pw_thread_loop_destroy(loop);
}

bool Graph::RoundTrip() {
    // The server answers the sync with a done event carrying seq after the requests sent before
    // it. Waits release the lock; a wake from another signal, such as an error with doneSeq still
    // behind, simply waits again.
    const int seq = pw_core_sync(core, PW_ID_CORE, 0);
    while (doneSeq != seq && !lost) {
        if (pw_thread_loop_timed_wait(loop, kReplySeconds) != 0) return false;
    }
    return !lost;
}

template <typename Ready>
bool Graph::Settle(Ready ready) {
    // Each round first brings objects up to date, then tests ready. The sleep releases the lock so
    // the PipeWire thread can process what the server sends meanwhile.
    for (int round = 0; round < kSettleRounds; ++round) {
        if (!RoundTrip()) return false;
        if (ready()) return true;
        pw_thread_loop_unlock(loop);
        std::this_thread::sleep_for(kSettlePause);
        pw_thread_loop_lock(loop);
    }
    return false;
}

std::optional<uint32_t> Graph::FindSink(const EqualiserTarget& target) const {
    // Without a USB id, the sink is matched by node name alone.
    if (target.usbId.empty()) return FindNode(target.nodeName);
    // PipeWire's ALSA devices carry the USB ids as "0x" and four hexadecimal digits.
    const size_t colon = target.usbId.find(':');
    const std::string vendor = "0x" + target.usbId.substr(0, colon);
    const std::string product =
        colon == std::string::npos ? std::string() : "0x" + target.usbId.substr(colon + 1);
    // Returns the first sink in ascending id order whose device object, found by the sink's
    // device.id property, carries both ids.
    for (const auto& [id, object] : objects) {
        if (object.type != PW_TYPE_INTERFACE_Node ||
            object.Prop(PW_KEY_MEDIA_CLASS) != "Audio/Sink")
            continue;
        const std::string deviceId = object.Prop(PW_KEY_DEVICE_ID);
        for (const auto& [otherId, device] : objects) {
            if (device.type == PW_TYPE_INTERFACE_Device && std::to_string(otherId) == deviceId &&
                device.Prop(PW_KEY_DEVICE_VENDOR_ID) == vendor &&
                device.Prop(PW_KEY_DEVICE_PRODUCT_ID) == product)
                return id;
        }
    }
    return std::nullopt;
}

std::optional<uint32_t> Graph::FindNode(const std::string& name) const {
    for (const auto& [id, object] : objects) {
        if (object.type == PW_TYPE_INTERFACE_Node && object.Prop(PW_KEY_NODE_NAME) == name)
            return id;
    }
    return std::nullopt;
}

// Port ids with their channel names, in registry order.
std::vector<std::pair<uint32_t, std::string>> Graph::Ports(uint32_t node,
                                                           const char* direction) const {
    // Registry order here is ascending id order, as objects is a std::map.
    std::vector<std::pair<uint32_t, std::string>> ports;
    for (const auto& [id, object] : objects) {
        if (object.type == PW_TYPE_INTERFACE_Port &&
            object.Prop(PW_KEY_NODE_ID) == std::to_string(node) &&
            object.Prop(PW_KEY_PORT_DIRECTION) == direction)
            ports.emplace_back(id, object.Prop(PW_KEY_AUDIO_CHANNEL));
    }
    return ports;
}

bool Graph::Linked(uint32_t from, uint32_t to) const {
    for (const auto& [id, object] : objects) {
        if (object.type == PW_TYPE_INTERFACE_Link &&
            object.Prop(PW_KEY_LINK_OUTPUT_NODE) == std::to_string(from) &&
            object.Prop(PW_KEY_LINK_INPUT_NODE) == std::to_string(to))
            return true;
    }
    return false;
}

// A stream's ports appear once it is told their layout, which is otherwise the session
// manager's job: one port per channel.
void Graph::ConfigureOutputPorts() {
    // The format is built in its own buffer because the PortConfig object embeds that pod.
    uint8_t formatBuffer[512];
    spa_pod_builder formatBuilder = SPA_POD_BUILDER_INIT(formatBuffer, sizeof formatBuffer);
    spa_audio_info_raw info{};
    // Planar float with two channels in dsp mode gives one output port per channel, FL and FR.
    info.format = SPA_AUDIO_FORMAT_F32P;
    info.rate = 48000;
    info.channels = 2;
    info.position[0] = SPA_AUDIO_CHANNEL_FL;
    info.position[1] = SPA_AUDIO_CHANNEL_FR;
    const spa_pod* format = spa_format_audio_raw_build(&formatBuilder, SPA_PARAM_Format, &info);

    uint8_t buffer[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof buffer);
    const auto* config = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamPortConfig, SPA_PARAM_PortConfig,
        SPA_PARAM_PORT_CONFIG_direction, SPA_POD_Id(SPA_DIRECTION_OUTPUT),
        SPA_PARAM_PORT_CONFIG_mode, SPA_POD_Id(SPA_PARAM_PORT_CONFIG_MODE_dsp),
        SPA_PARAM_PORT_CONFIG_format, SPA_POD_Pod(format)));
    pw_node_set_param(output, SPA_PARAM_PortConfig, 0, config);
}

// Links each output port to the input port of the same channel, or else of the same place.
bool Graph::LinkInto(uint32_t from, uint32_t to) {
    const auto outputs = Ports(from, "out");
    const auto inputs = Ports(to, "in");
    // Among inputs with the same channel name, the last one wins. Without such an input, the input
    // at the same index is used; an output with neither stays unlinked. Example: outputs FL and FR
    // into inputs named AUX0 and AUX1 link by position.
    for (size_t i = 0; i < outputs.size(); ++i) {
        std::optional<uint32_t> input;
        for (const auto& [id, channel] : inputs) {
            if (channel == outputs[i].second) input = id;
        }
        if (!input && i < inputs.size()) input = inputs[i].first;
        if (!input) continue;
        pw_properties* props = pw_properties_new(
            PW_KEY_LINK_OUTPUT_NODE, std::to_string(from).c_str(), PW_KEY_LINK_OUTPUT_PORT,
            std::to_string(outputs[i].first).c_str(), PW_KEY_LINK_INPUT_NODE,
            std::to_string(to).c_str(), PW_KEY_LINK_INPUT_PORT, std::to_string(*input).c_str(),
            PW_KEY_OBJECT_LINGER, "false", nullptr);
        auto* link = static_cast<pw_proxy*>(pw_core_create_object(
            core, "link-factory", PW_TYPE_INTERFACE_Link, PW_VERSION_LINK, &props->dict, 0));
        pw_properties_free(props);
        if (link) links.push_back(link);
    }
    // One link between the two nodes showing up in the registry is enough for success.
    return Settle([&] { return Linked(from, to); });
}

// The gains go in one Props object whose params struct alternates names and floats: "eq1:Gain",
// 6.0, "eq2:Gain", 0.0, and so on for all ten filters.
EqualiserState Graph::ApplyGains(const EqualiserGains& gains, std::string& error) {
    uint8_t buffer[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof buffer);
    spa_pod_frame object;
    spa_pod_frame params;
    spa_pod_builder_push_object(&builder, &object, SPA_TYPE_OBJECT_Props, SPA_PARAM_Props);
    spa_pod_builder_prop(&builder, SPA_PROP_params, 0);
    spa_pod_builder_push_struct(&builder, &params);
    for (int band = 0; band < kEqualiserBands; ++band) {
        spa_pod_builder_string(&builder, (Band(band) + ":Gain").c_str());
        spa_pod_builder_float(&builder, gains[band]);
    }
    spa_pod_builder_pop(&builder, &params);
    const auto* props = static_cast<const spa_pod*>(spa_pod_builder_pop(&builder, &object));
    pw_node_set_param(input, SPA_PARAM_Props, 0, props);
    // The round trip lets errors caused by set_param and a destroyed module arrive before the
    // state is judged.
    if (!RoundTrip() || !module) {
        error = "the equaliser stopped: " + lastError;
        return Broken();
    }
    // Unplugged, the headset's sink goes and the links into it with it (a new sink may come
    // back under the same id).
    if (!Linked(*outputId, *targetId)) {
        error = "the headset's sink went away";
        return EqualiserState::NoHeadsetOutput;
    }
    return EqualiserState::Playing;
}

PipeWireEqualiser::PipeWireEqualiser() = default;

PipeWireEqualiser::~PipeWireEqualiser() {
    Close();
}

// Dropping the graph takes its connection, filters and links off the server. The state and message
// stay behind for State and Error.
EqualiserState PipeWireEqualiser::Fail(EqualiserState state, std::string error) {
    DebugLog::Write("equaliser: " + error);
    m_graph.reset();
    m_state = state;
    m_error = std::move(error);
    m_sinkName.clear();
    return state;
}

EqualiserState PipeWireEqualiser::Open(const EqualiserTarget& target) {
    // Each Open starts from nothing: any previous graph is taken down first, and a fresh sink name
    // is used.
    Close();
    InitPipeWire();
    m_graph = std::make_unique<Graph>();
    const std::string sinkName = UniqueSinkName();
    std::string error;
    const EqualiserState state = m_graph->Build(target, sinkName, error);
    if (state != EqualiserState::Playing) return Fail(state, error);
    m_state = state;
    m_sinkName = sinkName;
    return state;
}

void PipeWireEqualiser::Close() {
    m_graph.reset();
    m_state = EqualiserState::NotStarted;
    m_error.clear();
    m_sinkName.clear();
}

bool PipeWireEqualiser::SetGains(const EqualiserGains& gains) {
    // Any failure below goes through Fail and drops the graph. After that, SetGains keeps
    // returning false until Open succeeds again, which HeadsetAudioLibrary's StartEqualiser does.
    if (!m_graph || m_state != EqualiserState::Playing) return false;
    std::string error;
    // The loop lock keeps the registry map from changing under ApplyGains while PipeWire callbacks
    // run on the loop's thread.
    pw_thread_loop_lock(m_graph->loop);
    const EqualiserState state = m_graph->ApplyGains(gains, error);
    pw_thread_loop_unlock(m_graph->loop);
    if (state == EqualiserState::Playing) return true;
    Fail(state, error);
    return false;
}

}  // namespace vestra::audio
