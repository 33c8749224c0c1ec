/*
 * Turns the JSON form of an animation state machine into a checked controller object, and offers
 * the name lookups that checking and binding rely on. Loading runs in one direction: the file is
 * read, the tree is parsed into parameters and layers with names kept as plain strings, and only
 * then are those names checked against each other. Clips are resolved during parsing through a
 * callback, so the parser itself does not need to know where they are stored. Faults found while
 * parsing or checking leave as std::runtime_error with the source's name in front, and no
 * half-built controller is returned.
 */
#include "engine/anim/AnimatorController.h"
#include "engine/core/JsonFile.h"

#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

[[noreturn]] void FailController(std::string_view where, const std::string& what) {
    throw std::runtime_error("animator controller " + std::string(where) + ": " + what);
}

std::string Where(std::string_view where) { return "animator controller " + std::string(where); }

// Needs no return after the last test because FailController is [[noreturn]]. The match is exact,
// so "Int" is rejected.
AnimatorParameterType ParseType(const std::string& s, std::string_view where) {
    if (s == "int") return AnimatorParameterType::Int;
    if (s == "float") return AnimatorParameterType::Float;
    if (s == "bool") return AnimatorParameterType::Bool;
    if (s == "trigger") return AnimatorParameterType::Trigger;
    FailController(where, "unknown parameter type '" + s + "' (int, float, bool or trigger)");
}

// The array's length picks the form, and the operator then decides whether a value must follow.
// ["State", "==", 1] becomes mode Equals with threshold 1.
AnimatorCondition ParseCondition(const nlohmann::json& j, std::string_view where) {
    // ["Trigger"], ["Flag", "ifnot"] or ["State", "==", 1].
    if (!j.is_array() || j.empty() || j.size() > 3 || !j[0].is_string()) {
        FailController(where,
             "a condition must be [parameter], [parameter, op] or [parameter, op, value]: " + j.dump());
    }
    AnimatorCondition c;
    c.parameter = j[0].get<std::string>();
    // The short form keeps the struct's defaults, mode If and threshold 0, so ["Jump"] means "Jump
    // is set".
    if (j.size() == 1) return c;
    static const std::map<std::string, AnimatorConditionMode> modes = {
        {"==", AnimatorConditionMode::Equals}, {"!=", AnimatorConditionMode::NotEqual},
        {">", AnimatorConditionMode::Greater}, {"<", AnimatorConditionMode::Less},
        {"if", AnimatorConditionMode::If},     {"ifnot", AnimatorConditionMode::IfNot}};
    // An operator that is not a string is sent to end() as well, so it gets the same message as an
    // unknown word instead of a JSON type error.
    const auto it = j[1].is_string() ? modes.find(j[1].get<std::string>()) : modes.end();
    if (it == modes.end()) FailController(where, "unknown condition operator in " + j.dump());
    c.mode = it->second;
    const bool needsValue = c.mode != AnimatorConditionMode::If && c.mode != AnimatorConditionMode::IfNot;
    // The size is 2 or 3 here, so one comparison catches both mistakes: ["Speed", ">"] lacks its
    // value, and ["Flag", "if", 1] has one too many.
    if (needsValue != (j.size() == 3))
        FailController(where, "condition " + j.dump() + (needsValue ? " needs a value" : " takes no value"));
    if (needsValue) {
        if (!j[2].is_number()) FailController(where, "condition value must be a number in " + j.dump());
        // Whole numbers up to a million are exact in a float, so the narrowing does not disturb ==
        // and != tests against integers.
        c.threshold = static_cast<float>(JsonNumber(j[2], -1e6, 1e6, Where(where), "transitions.when: condition value"));
    }
    return c;
}

// A number the file may leave out, within its span when it is there.
float Optional(const nlohmann::json& obj, const char* key, float absent, double min, double max, std::string_view where,
               const char* field) {
    // Only a missing key gives the default, which is returned without a range check. A key that is
    // present but null still goes to JsonNumber.
    if (!obj.contains(key)) return absent;
    return static_cast<float>(JsonNumber(obj.at(key), min, max, Where(where), field));
}

}  // namespace

int AnimatorLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

// The cache lives for this one call: states naming the same clip share one object, while a second
// LoadFile reads the clips again. The lambda may capture locals by reference because FromJson
// calls it only while parsing and does not keep it.
std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::filesystem::path& file) {
    const nlohmann::json json = ReadJsonFile(file, "animator controller");
    const std::filesystem::path dir = file.parent_path();
    std::map<std::string, std::shared_ptr<const AnimationClip>> cache;
    return FromJson(
        json, file.string(), [&](const std::string& clipName) -> std::shared_ptr<const AnimationClip> {
            auto it = cache.find(clipName);
            if (it != cache.end()) return it->second;
            auto clip = AnimationClip::LoadFile(dir / (clipName + ".json"));
            // The name inside the clip must equal the file's stem. This is tested before caching,
            // so a mismatched clip never enters the cache.
            if (clip->name != clipName) {
                throw std::runtime_error("animation clip " + (dir / (clipName + ".json")).string() +
                                         ": its name is '" + clip->name + "', not '" + clipName + "'");
            }
            cache[clipName] = clip;
            return clip;
        });
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(
    const nlohmann::json& json, std::string_view where,
    const std::function<std::shared_ptr<const AnimationClip>(const std::string&)>& clip) {
    if (!json.is_object()) FailController(where, "the controller must be a JSON object");
    auto c = std::make_shared<AnimatorController>();
    // Only JSON library errors are caught below, such as a missing "layers" key or a wrong type.
    // Errors from FailController or the clip callback are not of that type and pass through with
    // their own message, without a second prefix.
    try {
        c->name = json.value("name", std::string());
        for (const auto& p : json.value("parameters", nlohmann::json::array())) {
            AnimatorParameter param;
            param.name = p.at("name").get<std::string>();
            param.type = ParseType(p.at("type").get<std::string>(), where);
            if (p.contains("default")) {
                const auto& d = p.at("default");
                // Values are held as floats whatever the parameter's type, so true is stored as 1
                // and false as 0.
                param.defaultValue = d.is_boolean() ? (d.get<bool>() ? 1.0f : 0.0f)
                                                    : static_cast<float>(JsonNumber(d, -1e6, 1e6, Where(where),
                                                                                    "parameters.default"));
            }
            c->parameters.push_back(std::move(param));
        }
        for (const auto& l : json.at("layers")) {
            AnimatorLayer layer;
            layer.name = l.at("name").get<std::string>();
            layer.defaultWeight = Optional(l, "weight", 1.0f, 0, 1, where, "layers.weight");
            layer.mask = l.value("mask", std::vector<std::string>());
            layer.defaultState = l.value("default", std::string());
            for (const auto& s : l.at("states")) {
                AnimatorState state;
                state.name = s.at("name").get<std::string>();
                state.speed = Optional(s, "speed", 1.0f, -100, 100, where, "states.speed");
                // Without a "clip" key the pointer stays null, which is a valid state that poses
                // nothing.
                if (s.contains("clip")) state.clip = clip(s.at("clip").get<std::string>());
                layer.states.push_back(std::move(state));
            }
            for (const auto& t : l.value("transitions", nlohmann::json::array())) {
                AnimatorTransition tr;
                const std::string from = t.at("from").get<std::string>();
                // The word "any" is stored as an empty source name, the form Validate tests for. A
                // state actually called "any" therefore cannot be named as a source in JSON.
                tr.from = from == "any" ? std::string() : from;
                tr.to = t.at("to").get<std::string>();
                const auto when = t.value("when", nlohmann::json::array());
                // Each condition is itself a list, so one test is still written nested:
                // [["Jump"]], or [["Jump"], ["Speed", ">", 2]] for two.
                if (!when.is_array()) FailController(where, "conditions ('when') must be a list: " + when.dump());
                for (const auto& cond : when) tr.conditions.push_back(ParseCondition(cond, where));
                // The key's presence sets the flag, so an exit time of 0 still counts as one.
                // Values above 1 count passes: 2.5 is halfway through the third.
                if (t.contains("exitTime")) {
                    tr.hasExitTime = true;
                    tr.exitTime = Optional(t, "exitTime", 0.0f, 0, 100, where, "transitions.exitTime");
                }
                tr.duration = Optional(t, "duration", 0.1f, 0, 60, where, "transitions.duration");
                tr.offset = Optional(t, "offset", 0.0f, 0, 1, where, "transitions.offset");
                tr.canTransitionToSelf = t.value("toSelf", false);
                layer.transitions.push_back(std::move(tr));
            }
            c->layers.push_back(std::move(layer));
        }
    } catch (const nlohmann::json::exception& e) {
        FailController(where, std::string("malformed: ") + e.what());
    }
    // Checking waits until everything is parsed. The rethrow puts the source in front of
    // Validate's message, which knows only the controller's name.
    try {
        c->Validate();
    } catch (const std::runtime_error& e) {
        FailController(where, e.what());
    }
    return c;
}

// Stops at the first fault. The fail lambda always throws, and later lines depend on that:
// parameters[p] below is reached only when the lookup succeeded.
void AnimatorController::Validate() const {
    auto fail = [this](const std::string& what) {
        throw std::runtime_error("controller '" + name + "': " + what);
    };
    std::set<std::string> names;
    for (const auto& p : parameters) {
        if (p.name.empty()) fail("a parameter has no name");
        if (!names.insert(p.name).second) fail("parameter '" + p.name + "' is declared twice");
    }
    if (layers.empty()) fail("no layers");
    for (const auto& layer : layers) {
        const std::string in = " in layer '" + layer.name + "'";
        if (layer.states.empty()) fail("no states" + in);
        // Written as a negated range so that NaN fails too, since every comparison with NaN is
        // false. The duration test below uses the same form.
        if (!(layer.defaultWeight >= 0 && layer.defaultWeight <= 1)) fail("weight outside [0, 1]" + in);
        std::set<std::string> states;
        for (const auto& s : layer.states) {
            if (!states.insert(s.name).second) fail("state '" + s.name + "' appears twice" + in);
        }
        // An empty default is allowed and stands for the first state, which exists because a layer
        // without states was rejected above.
        if (!layer.defaultState.empty() && layer.FindState(layer.defaultState) < 0) {
            fail("default state '" + layer.defaultState + "' does not exist" + in);
        }
        for (const auto& t : layer.transitions) {
            const std::string what =
                "transition " + (t.from.empty() ? std::string("any") : t.from) + " -> " + t.to + in;
            if (!t.from.empty() && layer.FindState(t.from) < 0) fail(what + ": no state '" + t.from + "'");
            if (layer.FindState(t.to) < 0) fail(what + ": no state '" + t.to + "'");
            // With neither a condition nor an exit time, nothing would hold the transition back.
            if (t.conditions.empty() && !t.hasExitTime) fail(what + ": needs a condition or an exit time");
            // Stricter than the test before it: an exit time alone is enough when leaving a named
            // state, but not when the source is any state.
            if (t.conditions.empty() && t.from.empty())
                fail(what + ": a transition from any state needs a condition");
            if (!(t.duration >= 0)) fail(what + ": negative duration");
            for (const auto& cond : t.conditions) {
                const int p = FindParameter(cond.parameter);
                if (p < 0) fail(what + ": no parameter '" + cond.parameter + "'");
                const auto type = parameters[p].type;
                const bool boolish =
                    cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
                // These three tests pair modes with types. The short form ["Jump"] parses as If,
                // so it suits a trigger or a bool, while ["Speed"] on a number fails as needing a
                // comparison.
                if (type == AnimatorParameterType::Trigger && cond.mode != AnimatorConditionMode::If) {
                    fail(what + ": trigger '" + cond.parameter + "' can only be tested as set");
                }
                if (type == AnimatorParameterType::Bool && !boolish)
                    fail(what + ": bool '" + cond.parameter + "' needs if or ifnot");
                if ((type == AnimatorParameterType::Int || type == AnimatorParameterType::Float) && boolish) {
                    fail(what + ": number '" + cond.parameter + "' needs a comparison");
                }
            }
        }
    }
}

// All checks come before the push_back, so a throw leaves the controller unchanged. The factory is
// stored, not called, and factories on one state keep the order they were added in.
void AnimatorController::AddBehaviour(int layer, std::string_view stateName,
                                      StateMachineBehaviourFactory factory) {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) {
        throw std::invalid_argument("controller '" + name + "': no layer " + std::to_string(layer));
    }
    const int s = layers[layer].FindState(stateName);
    if (s < 0) {
        throw std::invalid_argument("controller '" + name + "': no state '" + std::string(stateName) +
                                    "' in layer '" + layers[layer].name + "'");
    }
    if (!factory) throw std::invalid_argument("controller '" + name + "': empty behaviour factory");
    layers[layer].states[s].behaviours.push_back(std::move(factory));
}

// Matches the exact name and returns a position in the vector, so the result holds only while the
// parameters are not reordered or removed.
int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    }
    return -1;
}

// Validate does not require layer names to be unique; when two are equal, the lower index is
// returned.
int AnimatorController::FindLayer(std::string_view layerName) const {
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].name == layerName) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
