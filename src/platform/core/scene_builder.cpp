/*
 * Turns parsed scene and template documents into trees of game objects, in two stages. First the
 * JSON is walked recursively: each object is created or made from a template, then given its
 * properties, components, children and overrides, while references are queued as deferred steps.
 * Finishing runs those steps and then checks the limits of the built components. One BuildState
 * carries the queue and context of one document, and a template used inside it gets a nested state
 * that finishes with the outer one. A SceneBuild must be driven in order: validateHeader,
 * buildNext for each root, finish.
 */
#include "platform/core/scene_builder.hpp"

#include <fmt/format.h>

#include "platform/core/field_codec.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"

namespace bayline {
namespace {

// Scenes and templates are both checked against this number, so raising it refuses every file of
// either kind that still carries the old one.
constexpr int kSchemaVersion = 1;

struct BuildState {
    Runtime& runtime;
    std::string file;
    std::vector<std::function<std::optional<FieldError>()>> deferred;
    // Each component is kept with the path it was read from, so a limit refused at the end can
    // still name its place in the document.
    std::vector<std::pair<Component*, JsonPath>> built;
    FieldContext ctx;

    // Templates built inside this build: their references may name objects of the scene
    // around them, so they resolve when this build finishes, not when they are made.
    std::vector<std::unique_ptr<BuildState>> nested;

    // Which deferred steps each field's value queued. An override that sets the field again
    // drops the template's steps: they would resolve a value that no longer counts, through
    // pointers into storage the new value has replaced.
    struct FieldSteps {
        const Component* component;
        std::string field;
        // Half-open range of positions in `deferred`: with 5 steps already queued, a field that
        // queues two more gets 5 and 7. A field that queues none gets an empty range.
        std::size_t begin, end;
    };
    std::vector<FieldSteps> fieldSteps;

    BuildState(Runtime& rt, std::string f) : runtime(rt), file(std::move(f)), ctx(rt) { ctx.deferred = &deferred; }
    // ctx points at this object's own `deferred`; a copy would go on queueing its steps in the
    // original's list.
    BuildState(const BuildState&) = delete;
    BuildState& operator=(const BuildState&) = delete;

    // The message names this state's file, so a fault inside a template is reported against the
    // template and not the scene using it. An empty path is shown as (top).
    [[nodiscard]] Error fail(const std::string& path, const std::string& expected) const {
        return Error{fmt::format("{}: at {}: expected {}", file, path.empty() ? "(top)" : path, expected)};
    }
    [[nodiscard]] Error fail(const JsonPath& path, const std::string& expected) const { return fail(path.str(), expected); }
    [[nodiscard]] Error fail(const FieldError& e) const { return fail(e.path, e.expected); }

    // Reads one field's value, replacing whatever this build or a template inside it set before.
    std::optional<FieldError> setField(Component& component, const FieldEntry<Component>& field, const Value& value,
                                       const JsonPath& p) {
        // Has to come before the push below, or the new value's own steps would match the
        // component and field and be dropped too.
        forgetSteps(component, field.name);
        const std::size_t begin = deferred.size();
        auto e = field.set(component, value, ctx, p);
        fieldSteps.push_back({&component, field.name, begin, deferred.size()});
        return e;
    }
    // Steps are set to null and not erased, because erasing would shift the positions held by
    // other entries. For a range of 5 to 7, steps 5 and 6 are blanked. The search goes down
    // through the nested states, as the value being replaced may have been set by a template at
    // any depth.
    void forgetSteps(const Component& component, const std::string& field) {
        for (const auto& steps : fieldSteps)
            if (steps.component == &component && steps.field == field)
                for (std::size_t i = steps.begin; i < steps.end; ++i) deferred[i] = nullptr;
        for (auto& inner : nested) inner->forgetSteps(component, field);
    }

    // Every reference of this build and of the templates inside it that resolves to nothing,
    // one line each, so that one load (or one validator run) names them all.
    void resolveReferences(std::string& problems) {
        // Nested states come first, each wording its problems through its own fail, so every line
        // names the file the reference stands in.
        for (auto& inner : nested) inner->resolveReferences(problems);
        for (auto& step : deferred)
            if (step)
                if (auto e = step()) problems += (problems.empty() ? "" : "\n") + fail(*e).message;
        deferred.clear();
        // The ranges point into the list just emptied, so they have to go with it.
        fieldSteps.clear();
    }

    // Resolves references, then lets every component check its declared limits.
    Result<void> finish() {
        std::string unresolved;
        resolveReferences(unresolved);
        // No limit is checked while a reference is unresolved. Unresolved references come back
        // together, one per line, whereas checkLimits stops at the first component refused.
        if (!unresolved.empty()) return Error{unresolved};
        return checkLimits();
    }

    // Runs after all overrides have been applied, so the final values count: a template value
    // outside its limit passes here if the object using the template sets a good one. Nested
    // states are checked first.
    Result<void> checkLimits() {
        for (auto& inner : nested)
            if (auto r = inner->checkLimits(); !r) return r;
        nested.clear();
        for (auto& [component, path] : built) {
            const ComponentType* type = runtime.registry().typeOf(*component);
            if (!type) continue;
            auto problems = type->checkLimits(*component);
            if (!problems.empty())
                return Error{fmt::format("{}: at {}: {} on \"{}\" is refused: {}", file, path.str(), type->name,
                                         component->gameObject().name, problems.front())};
        }
        built.clear();
        return {};
    }
};

// Writes straight into the object's transform and leaves a missing key alone, so an override with
// only a position keeps the template's rotation and scale.
std::optional<FieldError> readTransform(GameObject& object, const Value& v, BuildState& s, const JsonPath& p) {
    if (!v.isObject()) return expect(p, "an object with position, rotation and scale", v);
    Transform& t = object.transform();
    for (const auto& [key, value] : v.asObject()) {
        std::optional<FieldError> e;
        if (key == "position") e = Codec<glm::vec3>::read(t.localPosition, value, s.ctx, p.key(key));
        else if (key == "rotation") e = Codec<glm::quat>::read(t.localRotation, value, s.ctx, p.key(key));
        else if (key == "scale") e = Codec<glm::vec3>::read(t.localScale, value, s.ctx, p.key(key));
        else e = FieldError{p.key(key).str(), "position, rotation or scale"};
        if (e) return e;
    }
    return std::nullopt;
}

// Fills a new component and also applies an override to an existing one; fields not named keep
// their values. `v` must already be known to be an object. `skip` lists keys that are not fields:
// "type" in a component list, none in an override. Fields set before a bad one stay set, so after
// an error the component is only partly filled.
Result<void> applyFields(Component& component, const ComponentType& type, const Value& v, BuildState& s,
                         const JsonPath& p, std::initializer_list<std::string_view> skip) {
    for (const auto& [key, value] : v.asObject()) {
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
        // Handled ahead of the field lookup because it goes through setEnabled and is not looked
        // up among the type's fields.
        if (key == "enabled") {
            bool enabled = true;
            if (auto e = Codec<bool>::read(enabled, value, s.ctx, p.key(key))) return s.fail(*e);
            component.setEnabled(enabled);
            continue;
        }
        const auto* field = type.findField(key);
        if (!field) return s.fail(p.key(key), fmt::format("a designer-set field of {} (it has no field \"{}\")", type.name, key));
        if (!field->designerSet)
            return s.fail(p.key(key), fmt::format("a designer-set field of {} (\"{}\" is working state)", type.name, key));
        if (auto e = s.setField(component, *field, value, p.key(key))) return s.fail(*e);
    }
    return {};
}

// Adds to whatever components the object already has, which lets buildObject and applyOverrides
// extend an object made from a template with the same code.
Result<void> addComponents(GameObject& object, const Value& list, BuildState& s, const JsonPath& p) {
    if (!list.isArray()) return s.fail(p, "an array of components");
    for (std::size_t i = 0; i < list.asArray().size(); ++i) {
        const Value& c = list.asArray()[i];
        const JsonPath cp = p.index(i);
        if (!c.isObject()) return s.fail(cp, "a component object with a \"type\"");
        const Value* typeName = c.find("type");
        if (!typeName || !typeName->isString()) return s.fail(cp.key("type"), "the component's type name");
        const ComponentType* type = s.runtime.registry().find(typeName->asString());
        if (!type) return s.fail(cp.key("type"), fmt::format("a known component type (unknown \"{}\")", typeName->asString()));
        // Attached before its fields are read, because setField and `built` keep its address; the
        // component has to stay in place until the build finishes.
        Component& component = object.attach(type->create(), type->name);
        if (auto r = applyFields(component, *type, c, s, cp, {"type"}); !r) return r;
        s.built.emplace_back(&component, cp);
    }
    return {};
}

// Declared ahead because the calls are circular: buildObject calls addChildren, which calls
// buildObject for each child.
Result<std::unique_ptr<GameObject>> buildObject(const Value& v, BuildState& s, const JsonPath& p);

// An object's own fields, the same in a scene object and in an override.
bool isObjectProperty(std::string_view key) {
    return key == "name" || key == "tag" || key == "layer" || key == "active" || key == "transform";
}

// The key must have passed isObjectProperty. The last branch does not test it, so any other key
// would be read as a transform; a key added to that list needs its own branch here.
Result<void> setObjectProperty(GameObject& object, std::string_view key, const Value& value, BuildState& s,
                               const JsonPath& p) {
    if (key == "name") {
        if (!value.isString()) return s.fail(p, "a string");
        object.name = value.asString();
    } else if (key == "tag") {
        if (!value.isString()) return s.fail(p, "a tag string");
        object.tag = value.asString();
    } else if (key == "layer") {
        if (auto e = Codec<int>::read(object.layer, value, s.ctx, p)) return s.fail(*e);
        // Both ends are allowed: 31 passes, 32 is refused.
        if (object.layer < 0 || object.layer > 31) return s.fail(p, "a layer from 0 to 31");
    } else if (key == "active") {
        bool active = true;
        if (auto e = Codec<bool>::read(active, value, s.ctx, p)) return s.fail(*e);
        object.setActive(active);
    } else if (auto e = readTransform(object, value, s, p)) {
        return s.fail(*e);
    }
    return {};
}

// Each child is built with its whole subtree before the parent adopts it. Nothing is removed, so
// in an override the template's own children stay beside the new ones.
Result<void> addChildren(GameObject& parent, const Value& list, BuildState& s, const JsonPath& p) {
    if (!list.isArray()) return s.fail(p, "an array of child objects");
    for (std::size_t i = 0; i < list.asArray().size(); ++i) {
        auto child = buildObject(list.asArray()[i], s, p.index(i));
        if (!child) return Error{child.error()};
        parent.adoptChild(std::move(child).value());
    }
    return {};
}

// One component's fields in an override: {"component": "Button", "index": 0, "fields": {...}}.
Result<void> overrideComponentFields(GameObject& target, const Value& o, BuildState& s, const JsonPath& op) {
    const Value* typeName = o.find("component");
    if (!typeName || !typeName->isString()) return s.fail(op.key("component"), "the type of the component whose fields change");
    // Without an "index" the first component of the type is meant.
    int index = 0;
    if (const Value* idx = o.find("index")) {
        // A negative index is refused here; one beyond the last match passes and is reported below
        // as a missing component.
        if (!idx->asWholeInt() || *idx->asWholeInt() < 0) return s.fail(op.key("index"), "a whole number from 0");
        index = *idx->asWholeInt();
    }
    Component* component = findComponentByType(target, typeName->asString(), index);
    if (!component)
        return s.fail(op.key("component"), index == 0 ? fmt::format("a {} component on \"{}\"", typeName->asString(), target.name)
                                                      : fmt::format("a {} component number {} on \"{}\"", typeName->asString(),
                                                                    index, target.name));
    const Value* fields = o.find("fields");
    if (!fields || !fields->isObject()) return s.fail(op.key("fields"), "an object of field values");
    const ComponentType* type = s.runtime.registry().typeOf(*component);
    return applyFields(*component, *type, *fields, s, op.key("fields"), {});
}

// The "overrides" of an object made from a template; scene_builder.hpp says what an entry holds.
Result<void> applyOverrides(GameObject& object, const Value& list, BuildState& s, const JsonPath& p) {
    if (!list.isArray()) return s.fail(p, "an array of overrides");
    // Entries work on the same tree one after another, so a later entry finds what earlier ones
    // have changed or added.
    for (std::size_t i = 0; i < list.asArray().size(); ++i) {
        const Value& o = list.asArray()[i];
        const JsonPath op = p.index(i);
        if (!o.isObject()) return s.fail(op, "an override object");
        // Without a path, or with an empty one, the entry applies to the root of the template.
        GameObject* target = &object;
        if (const Value* path = o.find("path")) {
            if (!path->isString()) return s.fail(op.key("path"), "the path of an object inside the template");
            if (!path->asString().empty()) target = object.findChild(path->asString());
            if (!target)
                return s.fail(op.key("path"), fmt::format("an object inside the template (\"{}\" has no \"{}\")", object.name,
                                                          path->asString()));
        }
        bool changes = false;
        // This pass sets the object's own properties and refuses unknown keys. The keys it skips
        // are handled afterwards in a fixed order: component fields, added components, children.
        // An entry therefore cannot reach, through "component", a component that it adds itself.
        for (const auto& [key, value] : o.asObject()) {
            if (key == "path" || key == "component" || key == "index" || key == "fields" || key == "components" ||
                key == "children")
                continue;
            if (!isObjectProperty(key))
                return s.fail(op.key(key), "one of path, name, tag, layer, active, transform, component, index, fields, "
                                           "components, children");
            if (auto r = setObjectProperty(*target, key, value, s, op.key(key)); !r) return r;
            changes = true;
        }
        // Any one of the three keys leads here, so an entry with "fields" but no "component" gets
        // an error and is not silently passed over.
        if (o.find("component") || o.find("index") || o.find("fields")) {
            if (auto r = overrideComponentFields(*target, o, s, op); !r) return r;
            changes = true;
        }
        if (const Value* added = o.find("components")) {
            if (auto r = addComponents(*target, *added, s, op.key("components")); !r) return r;
            changes = true;
        }
        if (const Value* children = o.find("children")) {
            if (auto r = addChildren(*target, *children, s, op.key("children")); !r) return r;
            changes = true;
        }
        // Catches an entry that is empty or holds nothing but a path.
        if (!changes)
            return s.fail(op, "something to change: the object's own fields, a component's fields, or added components "
                              "or children");
    }
    return {};
}

Result<void> checkHeader(const Value& doc, const BuildState& s, const char* listKey, const char* listExpected);

// Builds a template's objects; references resolve when `s` finishes, relative to the
// template's root first, then to the scene being built.
Result<std::unique_ptr<GameObject>> buildTemplateRoot(BuildState& s, const Value& document) {
    if (auto r = checkHeader(document, s, "object", "the template's root object"); !r) return Error{r.error()};
    for (const auto& [key, value] : document.asObject())
        if (key != "schemaVersion" && key != "object") return s.fail(JsonPath().key(key), "schemaVersion or object");
    // checkHeader has made sure that "object" is present, so the result of find can be used
    // directly.
    auto root = buildObject(*document.find("object"), s, JsonPath().key("object"));
    if (!root) return root;
    // The deferred steps run only when the state finishes, so it is early enough to set the root
    // now. Its name is recorded here, before buildObject can rename the object that uses the
    // template.
    s.ctx.localRoot = root.value().get();
    s.ctx.localRootName = root.value()->name;
    return root;
}

// Gives the template a state of its own, with its own file name and local root, and passes on the
// scene so that references can also reach objects around the template. The finished tree goes to
// the caller, while the state stays with `s`.
Result<std::unique_ptr<GameObject>> instantiateTemplateValue(const std::string& templateName, BuildState& s,
                                                              const JsonPath& p) {
    auto asset = s.runtime.assets().load<TemplateAsset>(templateName);
    if (!asset) return s.fail(p, fmt::format("a loadable template: {}", asset.error()));
    auto inner = std::make_unique<BuildState>(s.runtime, asset.value()->file);
    inner->ctx.scene = s.ctx.scene;
    auto tree = buildTemplateRoot(*inner, asset.value()->document);
    if (!tree) return Error{tree.error()};
    // The inner state has to outlive this call, since its references are still queued. It is held
    // by pointer because its ctx points into it, so it must not move when `nested` grows.
    s.nested.push_back(std::move(inner));
    return std::move(tree).value();
}

// A template is instantiated before anything else, so that the remaining keys of the entry apply
// on top of it. The new object belongs to the caller; on an error it is destroyed on the way out.
Result<std::unique_ptr<GameObject>> buildObject(const Value& v, BuildState& s, const JsonPath& p) {
    if (!v.isObject()) return s.fail(p, "an object");
    std::unique_ptr<GameObject> object;
    const Value* templateName = v.find("template");
    if (templateName) {
        if (!templateName->isString()) return s.fail(p.key("template"), "a template name");
        auto made = instantiateTemplateValue(templateName->asString(), s, p.key("template"));
        if (!made) return made;
        object = std::move(made).value();
    }
    // Needed only without a template, where the object is constructed with it. With a template it
    // is optional and renames the template's root.
    const Value* name = v.find("name");
    if (name && !name->isString()) return s.fail(p.key("name"), "a string");
    if (!object) {
        if (!name) return s.fail(p.key("name"), "the object's name");
        object = std::make_unique<GameObject>(s.runtime, name->asString());
    } else if (name) {
        object->name = name->asString();
    }
    // On an object made from a template, properties replace the template's values while components
    // and children are added to it. Only "overrides" reaches objects deeper inside.
    for (const auto& [key, value] : v.asObject()) {
        const JsonPath kp = p.key(key);
        if (key == "name" || key == "template") continue;
        if (isObjectProperty(key)) {
            if (auto r = setObjectProperty(*object, key, value, s, kp); !r) return Error{r.error()};
        } else if (key == "components") {
            if (auto r = addComponents(*object, value, s, kp); !r) return Error{r.error()};
        } else if (key == "children") {
            if (auto r = addChildren(*object, value, s, kp); !r) return Error{r.error()};
        } else if (key == "overrides") {
            if (!templateName) return s.fail(kp, "overrides only on an object made from a template");
            if (auto r = applyOverrides(*object, value, s, kp); !r) return Error{r.error()};
        } else {
            return s.fail(kp, "one of name, tag, layer, active, transform, components, children, template, overrides");
        }
    }
    return object;
}

// Serves scenes with the key "objects" and templates with "object". It tests only that the key is
// present; what it holds is checked later, by validateHeader for a scene and by buildObject for a
// template.
Result<void> checkHeader(const Value& doc, const BuildState& s, const char* listKey, const char* listExpected) {
    if (!doc.isObject()) return s.fail(JsonPath(), "an object with schemaVersion");
    const Value* version = doc.find("schemaVersion");
    if (!version || !version->isNumber()) return s.fail(JsonPath().key("schemaVersion"), "the schema version number");
    // asWholeInt gives an optional, and an empty one compares unequal, so it is refused like a
    // wrong version.
    if (version->asWholeInt() != kSchemaVersion)
        return s.fail(JsonPath().key("schemaVersion"), fmt::format("schema version {}", kSchemaVersion));
    if (!doc.find(listKey)) return s.fail(JsonPath().key(listKey), listExpected);
    return {};
}

}  // namespace

// Holds what must survive from one buildNext call to the next: the document still being read, the
// queued references and the scene being filled.
struct SceneBuild::State {
    State(Runtime& rt, Value d, std::string file, std::string name, int index)
        : build(rt, std::move(file)), document(std::move(d)), scene(std::make_unique<Scene>(std::move(name), index)) {
        // The scene exists before its first root, so references can be given a place to look from
        // the start. The pointer stays good when finish moves the scene out, as only its ownership
        // changes hands.
        build.ctx.scene = scene.get();
    }
    BuildState build;
    Value document;
    std::unique_ptr<Scene> scene;
};

SceneBuild::SceneBuild(Runtime& runtime, Value document, std::string file, std::string name, int buildIndex)
    : state_(std::make_unique<State>(runtime, std::move(document), std::move(file), std::move(name), buildIndex)) {}

// Defined here, where State is complete; the unique_ptr could not destroy it in a file that sees
// only the declaration.
SceneBuild::~SceneBuild() = default;

// Has to succeed before buildNext, which uses "objects" as an array without testing it.
Result<void> SceneBuild::validateHeader() {
    if (auto r = checkHeader(state_->document, state_->build, "objects", "an array of objects"); !r) return r;
    if (!state_->document.find("objects")->isArray()) return state_->build.fail(JsonPath().key("objects"), "an array of objects");
    for (const auto& [key, value] : state_->document.asObject())
        if (key != "schemaVersion" && key != "objects" && key != "name")
            return state_->build.fail(JsonPath().key(key), "schemaVersion, name or objects");
    return {};
}

// Gives 0 when "objects" is missing or not an array, so it does not depend on the header having
// been checked.
std::size_t SceneBuild::rootCount() const {
    const Value* objects = state_->document.find("objects");
    return objects && objects->isArray() ? objects->asArray().size() : 0;
}

// The caller must make sure a root is left, as next_ is not checked against the array here. The
// root joins the scene only once its whole tree is built, so a failure leaves no partial root in
// the list, and next_ does not move.
Result<void> SceneBuild::buildNext() {
    const Value& objects = *state_->document.find("objects");
    auto object = buildObject(objects.asArray()[next_], state_->build, JsonPath().key("objects").index(next_));
    if (!object) return Error{object.error()};
    object.value()->scene_ = state_->scene.get();
    state_->scene->roots_.push_back(std::move(object).value());
    ++next_;
    return {};
}

// Call it once, after the last root: on success the scene is moved out and the build no longer has
// one. On an error the scene stays here and is destroyed with the build.
Result<std::unique_ptr<Scene>> SceneBuild::finish() {
    if (auto r = state_->build.finish(); !r) return Error{r.error()};
    return std::move(state_->scene);
}

// Runs the steps of SceneBuild in one call, stopping at the first that fails. The build works on
// its own copy of the document, so the caller's stays as it was.
Result<std::unique_ptr<Scene>> buildScene(Runtime& runtime, const Value& document, const std::string& file,
                                          std::string name, int buildIndex) {
    SceneBuild build(runtime, document, file, std::move(name), buildIndex);
    if (auto r = build.validateHeader(); !r) return Error{r.error()};
    while (build.built() < build.rootCount())
        if (auto r = build.buildNext(); !r) return Error{r.error()};
    return build.finish();
}

// Builds a template on its own, with no scene set in the context, unlike one used inside a scene
// build.
Result<std::unique_ptr<GameObject>> buildTemplate(Runtime& runtime, const Value& document, const std::string& file) {
    BuildState s(runtime, file);
    auto root = buildTemplateRoot(s, document);
    if (!root) return root;
    // References must resolve before returning, since the queued steps are destroyed with the
    // local state.
    if (auto r = s.finish(); !r) return Error{r.error()};
    return root;
}

}  // namespace bayline
