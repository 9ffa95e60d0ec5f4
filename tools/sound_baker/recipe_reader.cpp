/*
 * Fills a Recipe from its authored node. Recipe::Read takes the keys that concern the whole sound
 * first and then reads each layer, whose building block is recognised by a key that names an
 * instrument. Numbers pass through Bounded with a fallback and a range, mostly using the struct's
 * own default as the fallback, so defaults are changed in the header. Texts that make no sense are
 * reported through the node they came from.
 */
#include "sound_baker/bounded.h"
#include "sound_baker/notation.h"
#include "sound_baker/recipe.h"

namespace pimlet::baker {
namespace {

constexpr float LONGEST = 120;

// "C4+E4 . 440" gives three steps: two frequencies together, an empty one, and a single one.
std::vector<std::vector<float>> ReadSteps(const Node& node) {
    std::vector<std::vector<float>> steps;
    for (std::string_view step : Pieces(node.Text(), ' ')) {
        // Added before the test for a rest, so that the rest keeps its place in the sequence.
        std::vector<float>& frequencies = steps.emplace_back();
        if (step == ".") continue;
        for (std::string_view pitch : Pieces(step, '+')) {
            const std::optional<float> frequency = ParseFrequency(pitch);
            // Relies on Fail not returning, since the next line reads the optional.
            if (!frequency) node.Fail(fmt::format("'{}' is neither a note nor 20 to 16000 hertz", pitch));
            frequencies.push_back(*frequency);
        }
    }
    if (steps.empty()) node.Fail("expected at least one pitch");
    return steps;
}

// Leaves the frequency unset, because Strike fills it in for every sound. Only Babble needs words,
// and for it they are required.
Stroke ReadStroke(const Node& node, const Instrument& instrument) {
    return {.glide = Bounded(node["glide"], 1.0f, 0.01f, 100.0f),
            .length = Bounded(node["length"], instrument.defaultLength, 0.005f, LONGEST),
            .vibrato = Bounded(node["vibrato"], 0.0f, 0.0f, 12.0f),
            .swell = Bounded(node["swell"], 0.0f, 0.0f, 1.0f),
            .words = instrument.play == Babble ? node.Require("words").As<std::string>() : ""};
}

RecipeLayer ReadLayer(const Node& node, float loop) {
    // The block's key does two jobs: its name picks the instrument and its value holds the steps.
    const auto block = std::ranges::find_if(node.Entries(), [](const Node& key) { return FindInstrument(key.Key()); });
    if (block == node.Entries().end()) node.Fail("names no building block, such as bell or thud");
    // Lists only the block that was found, so a second one in the same layer is not among the
    // allowed keys.
    node.AllowOnly({block->Key(), "at", "step", "repeat", "length", "gain", "pan", "attack", "glide", "vibrato",
                    "lowpass", "highpass", "swell", "scatter", "over", "words"});

    RecipeLayer layer;
    layer.instrument = FindInstrument(block->Key());
    layer.stroke = ReadStroke(node, *layer.instrument);
    layer.steps = ReadSteps(*block);
    layer.start = Bounded(node["at"], layer.start, 0.0f, LONGEST);
    layer.stepTime = Bounded(node["step"], layer.stepTime, 0.0f, 10.0f);
    layer.repeat = Bounded(node["repeat"], layer.repeat, 1, 1000);
    layer.scatter = Bounded(node["scatter"], layer.scatter, 0, 5000);
    // In a looping recipe the scatter covers the whole loop unless told otherwise.
    layer.scatterTime = Bounded(node["over"], loop > 0 ? loop : layer.scatterTime, 0.0f, LONGEST);
    layer.gain = Bounded(node["gain"], layer.gain, 0.0f, 10.0f);
    layer.pan = Bounded(node["pan"], layer.pan, -1.0f, 1.0f);
    layer.attack = Bounded(node["attack"], layer.attack, 0.001f, LONGEST);
    // The fallback of 0 means no filter, while the range is for written values.
    layer.lowpass = Bounded(node["lowpass"], layer.lowpass, 20.0f, 20000.0f);
    layer.highpass = Bounded(node["highpass"], layer.highpass, 20.0f, 20000.0f);
    return layer;
}

} // namespace

void Recipe::Read(const Node& node, Fields& fields) {
    Node readBelow;
    // These keys have to be listed before fields.Read runs. The node they are bound to is a
    // throwaway, and the values are read from `node` below.
    for (const char* key : {"layers", "loop", "reverb", "reverbDecay", "variations"}) fields(key, readBelow);
    fields.Read(node);

    // Must be read before the layers, which take the loop's length as the fallback for "over".
    loop = Bounded(node["loop"], loop, 0.1f, LONGEST);
    reverb = Bounded(node["reverb"], reverb, 0.0f, 2.0f);
    reverbDecay = Bounded(node["reverbDecay"], reverbDecay, 0.1f, 10.0f);
    variations = Bounded(node["variations"], variations, 1, 8);
    // Appends, so reading into a recipe that already has layers keeps them.
    for (const Node& layer : node["layers"].Items()) layers.push_back(ReadLayer(layer, loop));
}

} // namespace pimlet::baker
