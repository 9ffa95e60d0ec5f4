/*
 * Turns authored nodes into shared Material objects, each built when first asked for. The Library
 * reads every file in the materials folder up front but keeps plain nodes. Named and ReadValue
 * both end in BuildOnce, which calls Build, and Build comes back through ReadValue for the
 * material named by `like`.
 */
#include "engine/render/material.h"

#include "engine/base/application.h"
#include "engine/base/process_wide.h"
#include "engine/content/fields.h"
#include "engine/render/texture_recipe.h"

namespace pimlet {
namespace {

struct Library {
    Library() {
        for (const std::string& file : Node::FilesIn("materials")) {
            for (const Node& entry : Node::Load(file).Entries()) {
                // Names are shared by all the files, so a repeat in another file is refused as
                // well.
                if (!authored.emplace(entry.Key(), entry).second) entry.Fail("another material has this name");
            }
        }
    }

    std::map<std::string, Node, std::less<>> authored;
    // Keyed by the node's identity, so a material written in place is also built once, however
    // often its node is read.
    std::unordered_map<const void*, MaterialPtr> built;
};

ProcessWide<Library> s_library;

void ReadShaderName(const Node& node, const std::string& folder, std::string& name) {
    // Without the key, the name inherited through `like` or the default stays.
    if (!node) return;
    name = node.Text();
    if (!std::filesystem::exists(Application::ContentDir() / folder / (name + ".glsl"))) {
        node.Fail("there is no such shader");
    }
}

// A map is a texture's recipe, a list a vector, a number a number, and any other text a colour.
void ReadProperty(const Node& node, PropertySet& properties) {
    if (node.IsMap()) return properties.SetTexture(node.Key(), node.As<TextureRecipe>().MakeTexture());
    if (node.IsList()) return properties.SetVector(node.Key(), node.As<Vec4>());
    // The first character decides: "0.5" and "-2" are numbers, "white" is a colour. No colour may
    // therefore start with a digit, a dot or a minus.
    if (node.Text().find_first_of("-.0123456789") == 0) return properties.SetFloat(node.Key(), node.As<float>());
    properties.SetColor(node.Key(), node.As<Color>());
}

MaterialPtr Build(const Node& node) {
    const Node& like = node["like"];
    // A copy, because the settings below would otherwise change the material it is like.
    auto material = like ? like.As<MaterialPtr>()->Copy({}) : std::make_shared<Material>();
    material->name = node.Key();
    // This and the queue are set ahead of fields.Read, so an explicit `merges` or `queue` has the
    // last word.
    if (node["shader"]) material->merges = false;
    if (node["blend"])
        material->queue = node["blend"].As<BlendMode>() == BlendMode::Opaque ? OPAQUE_QUEUE : BLENDED_QUEUE;

    std::vector<Node> settings;
    for (const Node& entry : node.Entries()) {
        if (entry.Key().starts_with('_')) {
            ReadProperty(entry, *material);
        } else {
            settings.push_back(entry);
        }
    }
    Fields fields;
    fields("shader", material->shader)("displace", material->displace)("blend", material->blend);
    fields("queue", material->queue)("twoSided", material->twoSided)("depthTest", material->depthTest);
    fields("castsShadows", material->castsShadows)("merges", material->merges)("depthBias", material->depthBias);
    fields.Read(node.WithEntries(settings), "like");
    ReadShaderName(node["shader"], "shaders", material->shader);
    ReadShaderName(node["displace"], "shaders/displace", material->displace);
    if (!material->Has("_BaseColor")) material->SetColor("_BaseColor", Color::White());
    return material;
}

MaterialPtr BuildOnce(const Node& node) {
    // The entry exists, still null, while Build runs. If a is like b and b is like a, the second
    // visit to a finds that null and fails instead of recursing forever.
    const auto [entry, isNew] = s_library->built.try_emplace(node.Identity());
    // References into an unordered_map survive the insertions that nested builds make; iterators
    // might not.
    MaterialPtr& material = entry->second;
    if (isNew) material = Build(node);
    if (!material) node.Fail("is like itself");
    return material;
}

} // namespace

MaterialPtr Material::Named(std::string_view name) {
    const auto found = s_library->authored.find(name.empty() ? "default" : name);
    return found == s_library->authored.end() ? nullptr : BuildOnce(found->second);
}

MaterialPtr Material::Copy(std::string copyName) const {
    auto copy = std::make_shared<Material>(*this);
    copy->name = std::move(copyName);
    return copy;
}

void ReadValue(const Node& node, MaterialPtr& material) {
    material = !node ? nullptr : node.IsMap() ? BuildOnce(node) : Material::Named(node.Text());
    // A missing node just means no material. Only a name that was given and not found is an error.
    if (node && !material) node.Fail("there is no such material");
}

void ReadValue(const Node& node, std::vector<MaterialPtr>& materials) {
    materials.clear();
    // A single node is treated as a list of one.
    for (const Node& item : node.IsList() ? node.Items() : std::span(&node, 1))
        materials.push_back(item.As<MaterialPtr>());
}

} // namespace pimlet
